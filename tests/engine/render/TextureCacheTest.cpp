// The texture cache: one texture per resolved path, removal that makes the
// next load read the file again, the drop of unused pictures at a scene change, and asynchronous
// loads delivered in a later frame (decoded at once for tests, or on the real worker thread).

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/Director.h"
#include "engine/core/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/Harness.h"
#include "support/Images.h"

namespace engine::testing {
namespace {

constexpr Color4B kRed{255, 0, 0};
constexpr Color4B kBlue{0, 0, 255};

// The cache belongs to the director and is fetched anew at each use, after SetUp has checked that
// the harness booted.
class TextureCacheTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(harness.booted()); }
  TextureCache& cache() { return Director::instance().textureCache(); }

  Harness harness;
};

TEST_F(TextureCacheTest, OneTexturePerResolvedPath) {
  // Writing a small file first brings the ui folder into being, so that the picture can then be
  // saved into it.
  ASSERT_TRUE(harness.assets().write("ui/.keep", ""));
  ASSERT_TRUE(writePng(harness.assets().file("ui/icon.png"), 12, 8, kRed));
  // With ui as a search path, the bare name, the full path and the path from the asset root all
  // lead to one file. They must give the same pointer; a cache keyed on the text as given would
  // hold three textures.
  FileUtils::instance().setSearchPaths({"ui"});
  Texture* byName = cache().textureFor("icon.png");
  ASSERT_NE(byName, nullptr);
  EXPECT_EQ(byName->width(), 12);
  EXPECT_EQ(byName->height(), 8);
  const std::string full = harness.assets().file("ui/icon.png");
  EXPECT_TRUE(cache().contains(full));
  EXPECT_EQ(cache().textureFor(full), byName);
  EXPECT_EQ(cache().textureFor("ui/icon.png"), byName);
}

// A scene's pictures go with it: after the frame that replaces it, the cache keeps only what the
// new scene (or anything else) still holds, and a picture both use is neither dropped nor read
// again.
TEST_F(TextureCacheTest, SceneReplacementDropsThePicturesNoNodeUses) {
  ASSERT_TRUE(harness.assets().write("ui/.keep", ""));
  struct Picture {
    const char* name;
    int w, h;
  };
  const std::array<Picture, 4> pictures{
      {{"shared.png", 20, 10}, {"first.png", 40, 30}, {"second.png", 16, 16}, {"kept.png", 8, 8}}};
  for (const Picture& p : pictures) {
    ASSERT_TRUE(writePng(harness.assets().file(std::string("ui/") + p.name), p.w, p.h, kRed));
  }
  FileUtils::instance().setSearchPaths({"ui"});
  const auto sceneWith = [](std::vector<const char*> names) {
    Scene* scene = Scene::create();
    for (const char* name : names) scene->addChild(Sprite::create(name));
    return scene;
  };
  Director::instance().runWithScene(sceneWith({"shared.png", "first.png"}));
  harness.step();
  // Held outside any scene: it stays whatever the scenes do.
  RefPtr<Texture> held(cache().textureFor("kept.png"));
  EXPECT_EQ(cache().size(), 3u);
  EXPECT_EQ(cache().decodedBytes(), (20u * 10 + 40 * 30 + 8 * 8) * 4);
  Texture* shared = cache().textureFor("shared.png");

  Director::instance().replaceScene(sceneWith({"shared.png", "second.png"}));
  harness.step();
  EXPECT_FALSE(cache().contains(harness.assets().file("ui/first.png")));
  EXPECT_TRUE(cache().contains(harness.assets().file("ui/second.png")));
  EXPECT_TRUE(cache().contains(harness.assets().file("ui/kept.png")));
  EXPECT_EQ(cache().textureFor("shared.png"), shared) << "still in use: not read again";
  EXPECT_EQ(cache().decodedBytes(), (20u * 10 + 16 * 16 + 8 * 8) * 4);

  // Frames without a replacement keep even a picture nothing holds (a screen may ask again).
  cache().textureFor("first.png");
  harness.step();
  EXPECT_TRUE(cache().contains(harness.assets().file("ui/first.png")));
  EXPECT_EQ(cache().removeUnusedTextures(), 1u);
  held.reset();
  EXPECT_EQ(cache().removeUnusedTextures(), 1u);
  EXPECT_EQ(cache().size(), 2u);
}

TEST_F(TextureCacheTest, ARewrittenFileIsReadAgainWhileHoldersKeepTheOld) {
  const std::string path = harness.writable().file("screenshot.png");
  ASSERT_TRUE(writePng(path, 10, 10, kRed));
  Sprite* old = Sprite::create(path);
  // The sprite joins no scene, so the test holds a reference to keep it, and through it the old
  // texture, until the release at the end.
  old->retain();
  ASSERT_EQ(old->contentSize(), Size(10, 10));
  EXPECT_EQ(cache().textureFor(path), old->texture()) << "an unchanged file is loaded once";

  // The new picture differs in size as well as colour, so the content size tells which version was
  // loaded.
  ASSERT_TRUE(writePng(path, 30, 20, kBlue));
  Sprite* fresh = Sprite::create(path);
  EXPECT_EQ(fresh->contentSize(), Size(30, 20)) << "the rewrite shows at once";
  EXPECT_NE(fresh->texture(), old->texture());
  // The cache swaps its entry for a new texture and does not overwrite the old one in place, so a
  // sprite already on screen keeps its picture and its size.
  EXPECT_EQ(old->texture()->width(), 10);
  EXPECT_EQ(cache().textureFor(path), fresh->texture());

  cache().removeTexture(path);
  EXPECT_FALSE(cache().contains(path));
  // Removal drops the entry, not the file, so the next request loads it and enters it again.
  EXPECT_NE(cache().textureFor(path), nullptr);
  EXPECT_TRUE(cache().contains(path));

  // Rewritten with bytes that are no picture: no old picture is handed out for it.
  ASSERT_TRUE(harness.writable().write("screenshot.png", "<html>gone</html>"));
  EXPECT_EQ(cache().textureFor(path), nullptr);
  // A failed reload also takes the stale entry out, so contains() agrees with the null just
  // returned.
  EXPECT_FALSE(cache().contains(path));
  EXPECT_EQ(old->texture()->width(), 10);
  old->release();
}

TEST_F(TextureCacheTest, AsyncLoadOfARewrittenFileReadsTheNewBytes) {
  // A second download of one URL lands in the same file.
  const std::string path = harness.writable().file("http___host_icon");
  ASSERT_TRUE(writePng(path, 4, 4, kRed));
  Texture* first = cache().textureFor(path);
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(writePng(path, 6, 5, kBlue));
  // Holding a reference keeps the texture alive for the checks made after the frame that delivered
  // it.
  RefPtr<Texture> delivered;
  cache().loadAsync(path, [&](Texture* texture) { delivered = texture; });
  harness.step();
  ASSERT_TRUE(delivered);
  EXPECT_EQ(delivered->width(), 6);
  EXPECT_EQ(delivered->height(), 5);
  EXPECT_EQ(cache().textureFor(path), delivered.get());
}

TEST_F(TextureCacheTest, AsyncLoadDeliversInALaterFrame) {
  // A download keeps no extension; garbage and missing files give null.
  const std::string png = harness.writable().file("LazySprite/http___host_icon_1");
  ASSERT_TRUE(harness.writable().write("LazySprite/.keep", ""));
  ASSERT_TRUE(writePng(png, 57, 57, kRed));
  const std::string garbage = harness.writable().file("LazySprite/broken");
  ASSERT_TRUE(harness.writable().write("LazySprite/broken", "<html>not found</html>"));
  const std::string missing = harness.writable().file("LazySprite/missing");

  struct Case {
    const char* what;
    std::string path;
    bool picture;
  };
  const std::array<Case, 3> cases{{
      {"PNG without extension", png, true},
      {"not a picture", garbage, false},
      {"missing file", missing, false},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The callback captures these loop locals by reference, so the delivery has to happen before
    // the row ends, which the step below sees to.
    int calls = 0;
    Texture* delivered = nullptr;
    cache().loadAsync(c.path, [&](Texture* texture) {
      ++calls;
      delivered = texture;
    });
    // Even when decoding happens at once, the callback waits for a frame, so a caller can finish
    // its own setup after asking for the load.
    EXPECT_EQ(calls, 0);
    harness.step();
    ASSERT_EQ(calls, 1);
    EXPECT_EQ(delivered != nullptr, c.picture);
    // Failed loads leave no entry in the cache.
    EXPECT_EQ(cache().contains(c.path), c.picture);
    if (c.picture) {
      EXPECT_EQ(delivered->width(), 57);
      EXPECT_EQ(delivered->height(), 57);
    }
    // A further frame shows that a delivered callback is not run again.
    harness.step();
    EXPECT_EQ(calls, 1);
  }
}

TEST_F(TextureCacheTest, AsyncLoadOfACachedPathGivesTheSameTexture) {
  const std::string path = harness.writable().file("icon");
  ASSERT_TRUE(writePng(path, 4, 4, kBlue));
  Texture* first = cache().textureFor(path);
  Texture* delivered = nullptr;
  // A path that is already cached takes the same route, with its callback run in a frame, and no
  // second texture is made.
  cache().loadAsync(path, [&](Texture* texture) { delivered = texture; });
  harness.step();
  EXPECT_EQ(delivered, first);
}

TEST_F(TextureCacheTest, WorkerThreadLoadsOffTheMainThread) {
  // Leaves the decode-at-once mode, so that the loads below go through the worker thread.
  cache().setSynchronousAsync(false);
  std::vector<std::string> paths;
  for (int i = 0; i < 4; ++i) {
    paths.push_back(harness.writable().file("w" + std::to_string(i)));
    // Widths 8 to 11 serve as the identity of each file, so the recorded widths also show the
    // order of delivery.
    ASSERT_TRUE(writePng(paths.back(), 8 + i, 8, kRed));
  }
  paths.push_back(harness.writable().file("w-broken"));
  ASSERT_TRUE(harness.writable().write("w-broken", "not a picture"));
  std::vector<int> widths;
  for (const std::string& p : paths) {
    // Callbacks run inside a frame on the test's own thread, so the vector needs no lock. A null
    // texture is recorded as -1, which no real width can be.
    cache().loadAsync(p, [&widths](Texture* t) { widths.push_back(t ? t->width() : -1); });
  }
  EXPECT_TRUE(widths.empty());
  // A bounded wait for the real worker: frames until everything arrived, 10 s at most.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (widths.size() < paths.size() && std::chrono::steady_clock::now() < deadline) {
    harness.step();
    // A short sleep between frames gives the worker time to run instead of keeping this thread
    // spinning.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(widths.size(), paths.size());
  // One worker, first come first served; the broken file gives null and stays out of the cache.
  EXPECT_EQ(widths, (std::vector<int>{8, 9, 10, 11, -1}));
  for (std::size_t i = 0; i < paths.size(); ++i) {
    // i + 1 < size holds for each path but the last, which is the broken file.
    EXPECT_EQ(cache().contains(paths[i]), i + 1 < paths.size()) << paths[i];
  }
}

}  // namespace
}  // namespace engine::testing
