// The yard's camera against the real host bridge: a real embedded VM with
// the recording host activity receives the whole-yard picture, reports it
// stored through the key-value store (at once, or never), and receives the
// shares of the yard's picture and of a kept album photo, each of which earns
// one golden coin.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/CameraFixture.h"
#include "Common.h"
#include "Constants.h"
#include "DataControlUD.h"
#include "app/RecordingHost.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/services/Jni.h"

namespace {

using namespace cameratest;

class CameraHostTest : public gametest::RecordingHostTest<CameraTest> {
 protected:
  // The delay is set through a static method on the host side, so it belongs to the VM and not to
  // one yard. With 0 the host reports a stored picture at once; with a negative value it sends no
  // report. A failed assertion here leaves this helper only, and the calling test runs on.
  static void setHostSaveDelay(int millis) {
    ASSERT_TRUE(
        engine::Jni::callStaticVoid(kHostActivityClassPath, "setSaveImageDelay", "(I)V", {millis}));
  }

  // The header camera brings up the overlay that holds the whole-yard button, so the order of the
  // taps matters. Null means the yard was not entered, and callers assert on that first; a missing
  // overlay or button makes at(0) throw, which fails the test.
  Main* openWholeYard() {
    Main* yard = enterCameraYard();
    if (yard == nullptr) return nullptr;
    tap(headerCamera(yard));
    tap(buttons(overlays(yard).at(0), "btn_capture_off.png").at(0));
    return yard;
  }

  void tapShutter(Main* yard) { tap(buttons(yard, "camera_all.png").at(0)); }
};

TEST_F(CameraHostTest, TheYardPictureGoesToTheHostWhoseReportOpensTheResultAndTheShare) {
  bootCamera();
  setCoins(0, 2);
  Main* yard = openWholeYard();
  ASSERT_NE(yard, nullptr);
  tapShutter(yard);
  const std::string file = yardPictureFile();
  EXPECT_EQ(recorded(), std::vector<std::string>{"saveImage " + file});
  EXPECT_TRUE(DataControlUD::loadBool("SaveImageFlag")) << "the host stored it at once";
  EXPECT_TRUE(popups(yard).empty()) << "the yard looks only after 2.0 s";

  // 2.1 s goes just past the yard's 2.0 s wait, so by now it has read the flag, cleared it and
  // opened the result.
  harness->advance(2.1f);
  const auto open = popups(yard);
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(popupPicture(open[0])->pictureName(), file);
  EXPECT_FALSE(DataControlUD::loadBool("SaveImageFlag"));

  tapInPopup(yard, "btn_tweet.png");
  EXPECT_EQ(recorded(),
            (std::vector<std::string>{"saveImage " + file, "tweet " + file + " " + shareText()}));
  // 2 coins plus 1 for the share; the balance in memory and row 2 of the coin table must agree.
  EXPECT_EQ(Common::getInstance()->goldenCoins, 3);
  EXPECT_EQ(query("SELECT number FROM coin WHERE id = 2"),
            (std::vector<std::vector<long long>>{{3}}));
}

TEST_F(CameraHostTest, AHostThatNeverReportsLeavesAStaleFlagWithoutEffect) {
  bootCamera();
  Main* yard = openWholeYard();
  ASSERT_NE(yard, nullptr);
  setHostSaveDelay(-1);
  // Stands for a flag left by an earlier picture. If it survived the shutter, the look after 2.0 s
  // would take it for a report and open the popup.
  engine::KeyValueStore::instance().setBool("SaveImageFlag", true);
  tapShutter(yard);
  EXPECT_EQ(recorded(), std::vector<std::string>{"saveImage " + yardPictureFile()});
  harness->advance(2.1f);
  EXPECT_TRUE(popups(yard).empty());
  EXPECT_FALSE(DataControlUD::loadBool("SaveImageFlag"));
  setHostSaveDelay(0);
}

TEST_F(CameraHostTest, AKeptAlbumPhotoIsSharedWithItsPathForOneGoldenCoin) {
  bootCamera();
  setCoins(0, 0);
  Main* yard = enterCameraYard();
  ASSERT_NE(yard, nullptr);
  aimAtCat1(yard);
  shoot(yard, kAnime1);
  tapInPopup(yard, "btn_yes.png");
  tapInPopup(yard, "btn_tweet.png");
  // The whole record is one tweet: keeping an album photo sends no saveImage.
  EXPECT_EQ(recorded(), std::vector<std::string>{"tweet " + photoFile(1) + " " + shareText()});
  EXPECT_EQ(Common::getInstance()->goldenCoins, 1);
  EXPECT_TRUE(popups(yard).empty());
}

}  // namespace
