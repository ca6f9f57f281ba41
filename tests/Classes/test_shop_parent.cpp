// The shop's category list on the real database and masters, driven by touches at design
// coordinates: its three rows and their selection events, the house-ad panel's icons downloaded
// from a loopback server of the test's own (cached, shown and tapped), a server that does not
// answer, leaving before the downloads end, and the ways out.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "Classes/ShopFixture.h"
#include "Common.h"
#include "Constants.h"
#include "GameTypes.h"
#include "LazySprite.h"
#include "Main.h"
#include "Purchase.h"
#include "ShopChild.h"
#include "ShopParent.h"
#include "engine/app/Director.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/services/UrlOpener.h"

namespace {

using gametest::ShopTest;

// The tests enter the screen through the fixture, touch it or step frames, and read back its
// nodes, the values in Common, the opened URLs and the cache files. For the icons the order
// counts: the server gets its routes before the screen is entered, because entering starts the
// five requests, and settleDownloads runs them to their end before files and textures are read.
// effects() hands over the sounds played since its last call and forgets them, so a call without a
// check clears what came before.
constexpr float kW = 640;
constexpr float kH = 1136;
// Centres as fractions of the width, 0.19 apart: icon 1 stands at 0.12 * 640 = 76.8 and icon 5 at
// 0.88 * 640 = 563.2.
constexpr std::array<float, 5> kIconX{0.12f, 0.31f, 0.50f, 0.69f, 0.88f};

class ShopParentTest : public ShopTest {
 protected:
  // The cache file of icon n as the panel names it.
  std::string cacheFile(int n) const {
    // serverHost() carries the port of the running server, so the name has to be built at run
    // time. It goes through the game's own conversion, which is why the download test also checks
    // one name letter by letter.
    return harness->writable().file(
        "LazySprite/" +
        LazySprite::replaceURLtoFilePath("http://" + serverHost() + gametest::iconPath(n)));
  }
};

TEST_F(ShopParentTest, ThreeCategoryRowsInAListThatNeverScrolls) {
  ASSERT_NE(enter<ShopParent>(), nullptr);
  engine::ListView* rows = list();
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(rows->localZOrder(), kZItemList);
  EXPECT_EQ(rows->anchorPoint(), engine::Vec2(0.5f, 1.0f));
  // The anchor is at the top, so the list hangs from 0.83 * 1136 = 942.88 and ends 568 lower, at
  // 374.88. Three rows of 159.04 and two margins of 32 take 541.12 of those 568, so there is
  // nothing to scroll.
  EXPECT_EQ(rows->position(), engine::Vec2(0.5f * kW, 0.83f * kH));
  EXPECT_EQ(rows->contentSize(), engine::Size(kW, 0.5f * kH));
  EXPECT_EQ(rows->itemsMargin(), 32);
  EXPECT_EQ(rows->gravity(), 5);
  EXPECT_FALSE(rows->isBounceEnabled());
  ASSERT_EQ(rows->itemCount(), 3u);
  const std::array<const char*, 3> kPictures{"btn_list_shop1.png", "btn_list_shop2.png",
                                             "btn_list_shop3.png"};
  for (std::size_t i = 0; i < kPictures.size(); ++i) {
    SCOPED_TRACE(kPictures[i]);
    engine::Layout* r = row(i);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->backgroundImage(), kPictures[i]);
    EXPECT_EQ(r->contentSize(), engine::Size(kW, 0.14f * kH));
    EXPECT_TRUE(r->isTouchEnabled());
  }
  // The frame around it: the title, the coin-plus and close buttons, the banner over the ad
  // frame.
  EXPECT_EQ(sprites(content(), "ttl_shop.png").size(), 1u);
  EXPECT_NE(button("btn_kakinplus.png"), nullptr);
  EXPECT_NE(button("btn_footer_close.png"), nullptr);
  EXPECT_EQ(sprites(content(), "bg_ad.png").size(), 1u);
  const auto banner = sprites(content(), "recommend.png");
  ASSERT_EQ(banner.size(), 1u);
  gametest::expectPlaced(banner[0],
                         {"recommend.png", kZAdFrame, {0.5f, 0.5f}, {0.5f * kW, 0.31f * kH}});
}

TEST_F(ShopParentTest, ARowChosenStoresItsCategoryAndOpensItsItemList) {
  const std::array<const char*, 3> kTitles{"ttl_shop_1.png", "ttl_shop_2.png", "ttl_shop_3.png"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(kTitles[static_cast<std::size_t>(i)]);
    // No row stores 0, so a value left by the round before cannot pass for this one.
    Common::getInstance()->shopCategory = 0;
    ASSERT_NE(enter<ShopParent>(), nullptr);
    effects();
    tap(row(static_cast<std::size_t>(i)));
    EXPECT_EQ(Common::getInstance()->shopCategory, i + 1);
    ASSERT_NE(shown<ShopChild>(), nullptr);
    EXPECT_EQ(sprites(content(), kTitles[static_cast<std::size_t>(i)]).size(), 1u);
    EXPECT_EQ(effects(), std::vector<std::string>{"se_kettei"});
  }
}

TEST_F(ShopParentTest, ASelectionThatEndsOffItsRowStoresTheCategoryOnly) {
  Common::getInstance()->shopCategory = 0;
  ShopParent* screen = enter<ShopParent>();
  ASSERT_NE(screen, nullptr);
  const engine::Rect box = engine::testing::worldBox(row(1));
  harness->touchBegan(0, box.midX(), box.midY());
  harness->step();
  EXPECT_EQ(Common::getInstance()->shopCategory, 2) << "the start of a selection stores it";
  // The release lies one row height, 159.04, below the centre of the second row. That is past its
  // half height of 79.52 and the margin of 32, so it falls inside the third row, which must
  // neither store 3 nor open its list.
  harness->touchEnded(0, box.midX(), box.midY() - box.size.height);
  harness->step();
  harness->step();
  EXPECT_EQ(shown<ShopParent>(), screen);
  EXPECT_EQ(Common::getInstance()->shopCategory, 2);
  EXPECT_TRUE(effects().empty());
}

TEST_F(ShopParentTest, IconsAreDownloadedCachedUnderTheirURLsAndShown) {
  serveIcons();
  ASSERT_NE(enter<ShopParent>(), nullptr);
  std::vector<LazySprite*> icons = shownIcons();
  ASSERT_EQ(icons.size(), 5u);
  for (LazySprite* icon : icons) EXPECT_EQ(icon->texture(), nullptr) << "empty until it arrives";
  settleDownloads();

  EXPECT_EQ(server.routedRequests(), 5);
  icons = shownIcons();
  ASSERT_EQ(icons.size(), 5u);
  for (int n = 1; n <= 5; ++n) {
    SCOPED_TRACE(n);
    LazySprite* icon = icons[static_cast<std::size_t>(n - 1)];
    EXPECT_EQ(icon->filePath(), cacheFile(n));
    // this->icons is the fixture's list of served bytes, hidden here by the local list of sprites.
    // The file has to hold the reply byte for byte.
    EXPECT_EQ(engine::FileUtils::instance().readAll(cacheFile(n)),
              this->icons[static_cast<std::size_t>(n - 1)]);
    ASSERT_NE(icon->texture(), nullptr);
    EXPECT_EQ(icon->contentSize(), engine::Size(gametest::iconWidth(n), gametest::iconHeight(n)));
    EXPECT_EQ(icon->scale(), 0.79f);
    EXPECT_EQ(icon->anchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_EQ(icon->position(),
              engine::Vec2(kIconX[static_cast<std::size_t>(n - 1)] * kW, 0.22f * kH));
    EXPECT_EQ(icon->localZOrder(), kZAdFrame);
    // A finished download that kept its reference would show as a count above 1 and hold the
    // sprite after the screen has gone.
    EXPECT_EQ(icon->referenceCount(), 1) << "only the screen holds it now";
  }
  // The cache file name is the whole URL with its separators turned into "_".
  EXPECT_EQ(std::filesystem::path(cacheFile(1)).filename().string(),
            "http___127_0_0_1_" + std::to_string(server.port()) +
                "_us_pelomira_android_img_homeicon1_png");

  // Each visit fetches the pictures again.
  enter<Main>();
  // The first visit has left its files in the cache, yet the new screen sends five more requests,
  // and the counter runs on from 5 to 10.
  ASSERT_NE(enter<ShopParent>(), nullptr);
  settleDownloads();
  EXPECT_EQ(server.routedRequests(), 10);
}

TEST_F(ShopParentTest, ATapOnAnIconOpensItsPageOnTheSameServer) {
  serveIcons();
  ShopParent* screen = enter<ShopParent>();
  ASSERT_NE(screen, nullptr);
  settleDownloads();
  const std::vector<LazySprite*> icons = shownIcons();
  ASSERT_EQ(icons.size(), 5u);
  effects();
  for (int n = 1; n <= 5; ++n) {
    SCOPED_TRACE(n);
    engine::UrlOpener::clearRecord();
    tap(icons[static_cast<std::size_t>(n - 1)]);
    EXPECT_EQ(engine::UrlOpener::openedURLs(),
              std::vector<std::string>{"http://" + serverHost() + gametest::pagePath(n)});
  }
  EXPECT_TRUE(effects().empty()) << "the icons play no sound";
  // Between two icons no icon claims a touch.
  const float between = (icons[0]->position().x + icons[1]->position().x) / 2;
  // The point is (76.8 + 198.4) / 2 = 137.6. Another node may claim the touch there, so the result
  // is tested for being an icon and not for being null.
  EXPECT_EQ(dynamic_cast<LazySprite*>(harness->whoWouldClaimNode(between, 0.22f * kH)), nullptr);
  EXPECT_EQ(shown<ShopParent>(), screen);

  // A touch that begins on an icon and ends off it opens nothing, and nothing under the icon
  // takes it.
  engine::UrlOpener::clearRecord();
  const engine::Rect box = engine::testing::worldBox(icons[2]);
  EXPECT_EQ(harness->whoWouldClaimNode(box.midX(), box.midY()), icons[2]);
  harness->touchBegan(0, box.midX(), box.midY());
  harness->step();
  // y grows upwards, so this is 20 units above the icon's top edge.
  harness->touchEnded(0, box.midX(), box.maxY() + 20);
  harness->step();
  EXPECT_TRUE(engine::UrlOpener::openedURLs().empty());
}

TEST_F(ShopParentTest, WithoutAnAnsweringServerTheIconsStayEmptyAndTheFailuresAreLogged) {
  std::mutex mutex;
  std::vector<engine::LogRecord> lines;
  engine::setLogSink([&](const engine::LogRecord& record) {
    std::lock_guard<std::mutex> lock(mutex);
    lines.push_back(record);
  });
  // No route: the server closes every connection without a reply.
  ASSERT_NE(enter<ShopParent>(), nullptr);
  settleDownloads();
  // The sink refers to the local mutex and list, so it has to be taken off before they go out of
  // scope. After this the list is read without the lock.
  engine::setLogSink(nullptr);

  const std::vector<LazySprite*> icons = shownIcons();
  ASSERT_EQ(icons.size(), 5u);
  int errors = 0;
  for (const engine::LogRecord& line : lines) {
    // Counts the platform's error lines that name the LazySprite source, one per failed icon;
    // lines from elsewhere do not disturb the count.
    if (line.platform && line.level == engine::LogLevel::Error &&
        line.message.find("Classes/LazySprite") != std::string::npos) {
      ++errors;
    }
  }
  EXPECT_EQ(errors, 5);
  for (LazySprite* icon : icons) {
    SCOPED_TRACE(icon->filePath());
    EXPECT_EQ(icon->texture(), nullptr);
    EXPECT_EQ(icon->contentSize(), engine::Size(0, 0));
    // Besides the error, a plain line holds the path of the icon's cache file. The paths differ by
    // icon number, so a match belongs to this icon.
    const bool pathLogged = std::any_of(lines.begin(), lines.end(), [icon](const auto& line) {
      return !line.platform && line.message == icon->filePath();
    });
    EXPECT_TRUE(pathLogged);
    // An icon without its picture has no size and takes no tap.
    EXPECT_NE(harness->whoWouldClaimNode(icon->position().x, icon->position().y), icon);
    harness->tap(icon->position().x, icon->position().y);
  }
  EXPECT_TRUE(engine::UrlOpener::openedURLs().empty());
  // The rest of the screen stands.
  EXPECT_EQ(list()->itemCount(), 3u);
  EXPECT_EQ(sprites(content(), "recommend.png").size(), 1u);
}

TEST_F(ShopParentTest, LeavingBeforeTheDownloadsEndWritesTheFilesAndLoadsNothing) {
  serveIcons();
  // The replies have to be held before the screen is entered; otherwise some could arrive before
  // the close button is tapped.
  server.holdRoutes(true);
  ASSERT_NE(enter<ShopParent>(), nullptr);
  ASSERT_EQ(shownIcons().size(), 5u);
  tap(button("btn_footer_close.png"));
  ASSERT_NE(shown<Main>(), nullptr);

  server.holdRoutes(false);
  settleDownloads();
  engine::TextureCache& textures = engine::Director::instance().textureCache();
  for (int n = 1; n <= 5; ++n) {
    SCOPED_TRACE(n);
    // The file is written although the screen has gone. Here icons is the fixture's list of bytes,
    // as no local name hides it.
    EXPECT_EQ(engine::FileUtils::instance().readAll(cacheFile(n)),
              icons[static_cast<std::size_t>(n - 1)]);
    EXPECT_FALSE(textures.contains(cacheFile(n))) << "no texture load once the screen is gone";
  }
  EXPECT_NE(shown<Main>(), nullptr);
}

TEST_F(ShopParentTest, TheHouseAdHostIsTheDefaultUnlessAHostSetsIt) {
  struct Case {
    const char* setting;
    std::string host;
  };
  const std::array<Case, 2> kCases{{{"", kHouseAdHost}, {"127.0.0.1:8123", "127.0.0.1:8123"}}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.setting);
    // The setting is read at each call: the second case changes it, and both URLs follow without a
    // screen being entered.
    engine::KeyValueStore::instance().setString(kHouseAdHostKey, c.setting);
    EXPECT_EQ(ShopParent::houseAdIconURL(4),
              "http://" + c.host + "/us/pelomira_android/img/homeicon4.png");
    EXPECT_EQ(ShopParent::houseAdPageURL(4),
              "http://" + c.host + "/us/pelomira_android/homeicon4.html");
  }
}

TEST_F(ShopParentTest, CloseGoesToTheYardAndCoinPlusComesBackHere) {
  Common* common = Common::getInstance();
  // A value other than 0 shows the difference between the two ways out: the trip to the purchase
  // screen keeps the 2, closing the list sets it to 0.
  common->placingSpotType = 2;
  ASSERT_NE(enter<ShopParent>(), nullptr);
  effects();
  tap(button("btn_kakinplus.png"));
  EXPECT_EQ(common->purchaseReferer, kPurchaseFromShopParent);
  ASSERT_NE(shown<Purchase>(), nullptr);
  tap(button("btn_footer_close.png"));
  ASSERT_NE(shown<ShopParent>(), nullptr) << "the purchase screen returns here";
  EXPECT_EQ(common->placingSpotType, 2);
  effects();

  tap(button("btn_footer_close.png"));
  EXPECT_NE(shown<Main>(), nullptr);
  EXPECT_EQ(common->placingSpotType, 0);
  EXPECT_EQ(effects(), std::vector<std::string>{"se_cancel"});
}

}  // namespace
