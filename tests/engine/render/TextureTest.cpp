// A texture made straight from pixels (a label's picture, a decoded file before the cache
// files it): held only by the handle it comes in, and refused without pixels.

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Ref.h"
#include "engine/render/SdlHandle.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

TEST(TextureFromSurface, IsHeldOnlyByTheHandleItComesIn) {
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_RGBA32));
  ASSERT_NE(surface, nullptr);
  const std::size_t pendingBefore = AutoreleasePool::instance().pending();
  RefPtr<Texture> texture = Texture::fromSurface(std::move(surface), "made");
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->width(), 3);
  EXPECT_EQ(texture->height(), 2);
  EXPECT_EQ(texture->path(), "made");
  EXPECT_FALSE(texture->heldElsewhere()) << "a cache dropping its handle must free it";
  EXPECT_EQ(AutoreleasePool::instance().pending(), pendingBefore) << "no frame's pool holds it";
}

TEST(TextureFromSurface, WithoutPixelsIsRefused) {
  EXPECT_FALSE(Texture::fromSurface(nullptr, "none"));
}

}  // namespace
}  // namespace engine
