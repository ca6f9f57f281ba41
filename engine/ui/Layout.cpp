/*
 * Fills in a container widget that differs from its base in two ways: it starts with touch
 * disabled and draws an optional background, held as a texture beside its name.
 */
#include "engine/ui/Layout.h"

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Stage.h"

namespace engine {

Layout::Layout() = default;

Layout::~Layout() = default;

Layout* Layout::create() {
  return createAutoreleased<Layout>();
}

bool Layout::init() {
  if (!Widget::init()) return false;
  setTouchEnabled(false);
  return true;
}

void Layout::setBackgroundImage(const std::string& file) {
  backgroundName_ = file;
  // An empty name clears the background without a cache lookup; draw then paints nothing.
  background_ = file.empty() ? nullptr : Stage::current().textureCache().textureFor(file);
}

void Layout::draw(Renderer& renderer, const Affine& world) {
  if (!background_) return;
  // A picture narrower or wider than the row is not stretched.
  renderer.drawTextureCentred(*background_, world, contentSize(),
                              Color4B(255, 255, 255, opacity()));
}

}  // namespace engine
