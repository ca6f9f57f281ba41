/*
 * Tests the test support that other tests stand on: the harness with its folders, fake clock and
 * frame stepping, the picture helpers, and the filter that picks tests by name. The harness tests
 * read results back through the engine's own singletons, so they show that the harness really set
 * those up and that its end undoes it.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/app/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/WallClock.h"
#include "support/Harness.h"
#include "support/Images.h"
#include "support/ProcessPerTest.h"

namespace engine {
namespace {

using testing::Harness;

TEST(Harness, BootsWithTemporaryFoldersAndAFakeClock) {
  // The paths outlive the harness so that they can still be looked up after the inner block has
  // destroyed it.
  std::string assets, writable;
  {
    Harness h;
    assets = h.assets().path();
    writable = h.writable().path();
    ASSERT_FALSE(assets.empty());
    EXPECT_EQ(FileUtils::instance().assetRoot(), assets);
    EXPECT_EQ(FileUtils::instance().writablePath(), writable);
    EXPECT_TRUE(WallClock::isFake());
    EXPECT_EQ(WallClock::now(), 1700000000);
    ASSERT_TRUE(h.assets().write("ui/a.txt", "abc"));
    EXPECT_EQ(h.assets().read("ui/a.txt"), "abc");
  }
  EXPECT_FALSE(FileUtils::instance().exists(assets + "ui/a.txt"));
  EXPECT_FALSE(WallClock::isFake());
}

TEST(Harness, AdvanceRunsWholeFramesAndRunUntilStopsAtItsLimit) {
  Harness h;
  Director& d = Director::instance();
  // A frame lasts 1/60 s: one second gives 60 frames and the next half second 30 more.
  h.advance(1.0f);
  EXPECT_EQ(d.frameCount(), 60u);
  h.advance(0.5f);
  EXPECT_EQ(d.frameCount(), 90u);

  // From frame 90 the condition holds at 100, well before the limit. The one that is never met
  // uses up its whole 0.5 s, 30 frames.
  EXPECT_TRUE(h.runUntil([&] { return d.frameCount() >= 100; }, 1.0f));
  EXPECT_EQ(d.frameCount(), 100u);
  EXPECT_FALSE(h.runUntil([] { return false; }, 0.5f));
  EXPECT_EQ(d.frameCount(), 130u);
}

TEST(Harness, GeneratedPicturesDecodeWithTheirSizeAndColour) {
  Harness h;
  const std::string path = h.assets().file("ui/cat.png");
  ASSERT_TRUE(testing::writePng(path, 30, 20, {10, 200, 30, 255}));
  EXPECT_EQ(testing::pngSize(path), Size(30, 20));
  // Pixels count from 0, so (29, 19) is the last one of a 30 by 20 picture.
  EXPECT_EQ(testing::pngPixel(path, 29, 19), Color4B(10, 200, 30, 255));
  EXPECT_EQ(testing::pngSize(h.assets().file("missing.png")), Size(0, 0));
  EXPECT_FALSE(testing::writePng(path, 0, 5, {}));
}

// A JVM executable run whole picks its tests itself: a wrong pick would drop tests unseen.
TEST(ProcessPerTest, PicksTheTestsGoogleTestsFilterPicks) {
  struct Case {
    const char* filter;
    const char* name;
    bool selected;
  };
  // Colons separate alternatives and a dash starts the exclusions, which run to the end: in
  // "*-Jvm.Calls:Bridge.*" the Bridge part is excluded too. With nothing before the dash, or an
  // empty filter, everything else is selected.
  constexpr std::array<Case, 12> kCases{{
      {"*", "Jvm.Calls", true},
      {"", "Jvm.Calls", true},
      {"Jvm.*", "Jvm.Calls", true},
      {"Jvm.*", "JvmOther.Calls", false},
      {"Jvm.Calls", "Jvm.CallsTwice", false},
      {"Jvm.Call?", "Jvm.Calls", true},
      {"Bridge.*:Jvm.*", "Jvm.Calls", true},
      {"-Jvm.*", "Jvm.Calls", false},
      {"-Jvm.*", "Bridge.Calls", true},
      {"*-Jvm.Calls:Bridge.*", "Bridge.Saves", false},
      {"*-Jvm.Calls:Bridge.*", "App.Launches", true},
      {"Cases/Notes.Hands/*", "Cases/Notes.Hands/NoFood", true},
  }};
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.filter) + " on " + c.name);
    EXPECT_EQ(testing::filterSelects(c.filter, c.name), c.selected);
  }
}

}  // namespace
}  // namespace engine
