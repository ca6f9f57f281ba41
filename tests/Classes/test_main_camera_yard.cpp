// The yard's whole-yard camera on the headless engine and a real database:
// the switch from the one-cat mode, the capture without the camera's own
// buttons and the ad frame, the touch block and the 2.0 s look at the flag
// the host sets, the result popup and its share for one golden coin, and the
// cases that must not hide the way out or report a stale save.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/CameraFixture.h"
#include "Common.h"
#include "DataControlUD.h"
#include "engine/app/ScreenCapture.h"
#include "engine/platform/KeyValueStore.h"
#include "support/Images.h"

namespace {

using namespace cameratest;
using engine::testing::pngPixel;

// Points of the screen where a hidden node would show in the capture, and the yard there.
struct Probe {
  const char* what;
  float x;
  float y;
  Color4B shown;
};
const std::vector<Probe>& probes() {
  static const std::vector<Probe> all = {
      {"close button", kW * 0.5f, kH * 0.12f + 30, kCloseColour},
      {"ad frame", kW * 0.5f, 40, kAdColour},
      {"shutter", kW * 0.5f, kH * 0.5f, kShutterColour},
      // Beside the background's half see-through band.
      {"one-cat button", kW * 0.06f + 20, kH * 0.965f, {20, 120, 220, 255}},
      // The current mode's button shows its pressed picture.
      {"whole-yard button", kW * 0.17f, kH * 0.965f, {125, 50, 0, 255}},
  };
  return all;
}

class MainCameraYardTest : public CameraTest {
 protected:
  // The camera in whole-yard mode, switched to from the one-cat mode with a viewfinder up.
  Main* openWholeYard() {
    Main* yard = enterCameraYard();
    if (yard == nullptr) return nullptr;
    aimAtCat1(yard);
    tap(buttons(overlays(yard).at(0), "btn_capture_off.png").at(0));
    effects();
    return yard;
  }
  engine::Button* shutter(Main* yard) const {
    const auto found = buttons(yard, "camera_all.png");
    return found.empty() ? nullptr : found[0];
  }
  engine::Button* closeButton(Main* yard) const {
    const auto found = buttons(yard, "btn_footer_close.png");
    return found.empty() ? nullptr : found[0];
  }
  static void setFlag(bool on) { engine::KeyValueStore::instance().setBool("SaveImageFlag", on); }
  static bool flag() { return DataControlUD::loadBool("SaveImageFlag"); }
};

TEST_F(MainCameraYardTest, TheWholeYardModeDropsScopesAndViewfindersForTheShutter) {
  bootCamera();
  Main* yard = openWholeYard();
  ASSERT_NE(yard, nullptr);
  for (int tag : {kTagScopeBase + kAnime1, kTagScopeBase + kAnime3, kTagViewfinderBase + kAnime1}) {
    EXPECT_EQ(inYard(yard, tag), nullptr) << tag;
  }
  const auto overlay = overlays(yard);
  ASSERT_EQ(overlay.size(), 1u);
  engine::Button* shot = shutter(yard);
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->parent(), overlay[0]);
  EXPECT_EQ(shot->position(), engine::Vec2(kW * 0.5f, kH * 0.5f));
  EXPECT_EQ(shot->localZOrder(), kZPopupContent);
  engine::Button* oneCat = buttons(overlay[0], "btn_camera_off.png").at(0);
  engine::Button* wholeYard = buttons(overlay[0], "btn_capture_off.png").at(0);
  EXPECT_TRUE(wholeYard->isHighlighted());
  EXPECT_FALSE(wholeYard->isEnabled());
  EXPECT_FALSE(oneCat->isHighlighted());
  EXPECT_TRUE(oneCat->isEnabled());

  // Back to one cat: the scope buttons again, the shutter gone.
  tap(oneCat);
  EXPECT_EQ(effects(), std::vector<std::string>{"se_kettei"});
  EXPECT_EQ(shutter(yard), nullptr);
  EXPECT_NE(inYard(yard, kTagScopeBase + kAnime1), nullptr);
  EXPECT_EQ(overlays(yard).size(), 1u);
}

TEST_F(MainCameraYardTest, TheCaptureLacksTheCameraButtonsAndTheAdAndGoesToTheHostsCheck) {
  bootCamera();
  setCoins(10, 4);
  Main* yard = openWholeYard();
  ASSERT_NE(yard, nullptr);
  for (const Probe& p : probes()) {
    SCOPED_TRACE(p.what);
    EXPECT_EQ(harness->pixelAtDesign(p.x, p.y), p.shown) << "on screen before the shot";
  }
  tap(shutter(yard));
  EXPECT_EQ(effects(), std::vector<std::string>{"se_camera"});
  const std::string file = yardPictureFile();
  ASSERT_TRUE(exists(file));
  for (const Probe& p : probes()) {
    SCOPED_TRACE(p.what);
    const int x = static_cast<int>(p.x);
    const int y = static_cast<int>(kH - p.y);
    EXPECT_EQ(pngPixel(file, x, y), backgroundAt(x, y)) << "the yard under it";
  }
  // The hidden nodes are back once the capture reported; the block takes every touch.
  harness->step();
  for (const Probe& p : probes()) {
    SCOPED_TRACE(p.what);
    EXPECT_EQ(harness->pixelAtDesign(p.x, p.y), p.shown);
  }
  EXPECT_EQ(blockingLayers(yard), 1u);
  const engine::Node* claimer = harness->whoWouldClaimNode(kW * 0.5f, kH * 0.12f);
  EXPECT_NE(claimer, closeButton(yard));

  // The host stores the picture during the wait.
  harness->advance(1.0f);
  EXPECT_FALSE(flag()) << "cleared at the hand-over";
  setFlag(true);
  harness->advance(0.9f);
  EXPECT_TRUE(popups(yard).empty()) << "not before 2.0 s";
  harness->advance(0.2f);
  const auto open = popups(yard);
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(popupPicture(open[0])->pictureName(), file);
  EXPECT_FALSE(flag());
  EXPECT_EQ(blockingLayers(yard), 0u);

  tapInPopup(yard, "btn_tweet.png");
  EXPECT_EQ(effects(), std::vector<std::string>{"se_kettei"});
  EXPECT_TRUE(popups(yard).empty());
  EXPECT_EQ(Common::getInstance()->goldenCoins, 5);
  EXPECT_EQ(query("SELECT number FROM coin WHERE id = 2"),
            (std::vector<std::vector<long long>>{{5}}));
  EXPECT_EQ(Common::getInstance()->normalCoins, 10);
  EXPECT_NE(shutter(yard), nullptr) << "still in whole-yard mode";
}

TEST_F(MainCameraYardTest, WithoutTheHostsReportTheBlockGoesAndNothingShows) {
  struct Case {
    const char* what;
    bool flagBefore;
  };
  bootCamera();
  Main* yard = openWholeYard();
  ASSERT_NE(yard, nullptr);
  // A flag left over from an earlier picture that the host stored late must not report this one.
  for (const Case& c : {Case{"no flag", false}, Case{"a stale flag", true}}) {
    SCOPED_TRACE(c.what);
    setFlag(c.flagBefore);
    tap(shutter(yard));
    EXPECT_EQ(blockingLayers(yard), 1u);
    harness->advance(2.1f);
    EXPECT_EQ(blockingLayers(yard), 0u);
    EXPECT_TRUE(popups(yard).empty());
    EXPECT_NE(shutter(yard), nullptr);
    EXPECT_TRUE(exists(yardPictureFile()));
  }
}

TEST_F(MainCameraYardTest, ATouchThatLeavesTheShutterHidesNothingAndTakesNoPicture) {
  bootCamera();
  Main* yard = openWholeYard();
  ASSERT_NE(yard, nullptr);
  harness->touchBegan(0, kW * 0.5f, kH * 0.5f);
  harness->step();
  harness->touchMoved(0, kW * 0.5f, kH * 0.95f);
  harness->step();
  harness->touchEnded(0, kW * 0.5f, kH * 0.99f);
  harness->step();
  harness->touchBegan(1, kW * 0.5f, kH * 0.5f);
  harness->step();
  harness->touchCancelled(1, kW * 0.5f, kH * 0.5f);
  harness->step();
  EXPECT_FALSE(exists(yardPictureFile()));
  EXPECT_TRUE(effects().empty());
  for (const Probe& p : probes()) {
    SCOPED_TRACE(p.what);
    EXPECT_EQ(harness->pixelAtDesign(p.x, p.y), p.shown);
  }
  EXPECT_EQ(blockingLayers(yard), 0u);
  tap(closeButton(yard));
  harness->step();
  EXPECT_NE(shown<Main>(), nullptr) << "the way out still works";
}

TEST_F(MainCameraYardTest, AFailedCaptureShowsTheButtonsAgainAndDoesNothingElse) {
  bootCamera();
  Main* yard = openWholeYard();
  ASSERT_NE(yard, nullptr);
  setFlag(true);
  engine::ScreenCapture::setForcedFailure(true);
  tap(shutter(yard));
  engine::ScreenCapture::setForcedFailure(false);
  harness->step();
  for (const Probe& p : probes()) {
    SCOPED_TRACE(p.what);
    EXPECT_EQ(harness->pixelAtDesign(p.x, p.y), p.shown);
  }
  EXPECT_EQ(blockingLayers(yard), 0u);
  harness->advance(2.1f);
  EXPECT_TRUE(popups(yard).empty());
  EXPECT_TRUE(flag()) << "no hand-over, so nothing touched the flag";
}

}  // namespace
