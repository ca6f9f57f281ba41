#pragma once
// The menu screens' harness with what the shop draws and reads on top of the
// toy screen's: its titles, category rows, banner, footer and exchange
// pictures, the area pictures, and the masters "area" (four areas, the last
// with no price) and "exchange". A loopback house-ad server of the test's own
// serves five icons of distinct sizes at the shop's paths, and the house-ad
// setting points the panel at it. Owned by one test.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "Classes/CellScreenFixture.h"
#include "Constants.h"
#include "LazySprite.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/services/HttpClient.h"
#include "engine/services/LoopbackServer.h"
#include "engine/services/UrlOpener.h"
#include "support/Images.h"

namespace gametest {

inline const std::vector<TestPicture>& shopPictures() {
  static const std::vector<TestPicture> pictures = {
      {"ttl_shop.png", 400, 60, {200, 90, 90, 255}},
      {"ttl_shop_2.png", 400, 60, {90, 200, 90, 255}},
      {"ttl_shop_3.png", 400, 60, {90, 90, 200, 255}},
      {"btn_list_shop1.png", 620, 150, {250, 200, 180, 255}},
      {"btn_list_shop2.png", 620, 150, {180, 250, 200, 255}},
      {"btn_list_shop3.png", 620, 150, {200, 180, 250, 255}},
      {"recommend.png", 600, 90, {150, 200, 240, 255}},
      {"btn_footer_back.png", 200, 90, {60, 160, 220, 255}},
      {"btn_footer_closemini.png", 200, 90, {160, 140, 120, 255}},
      {"btn_change.png", 120, 56, {170, 140, 220, 255}},
      {"shop/shop_change_nomal.png", 100, 100, {210, 160, 110, 255}},
      {"shop/shop_change_sp.png", 100, 100, {240, 190, 40, 255}},
  };
  return pictures;
}

// Width and height of served icon n (1 to 5): each its own, so a test sees which one shows.
inline int iconWidth(int n) {
  return 100 + 4 * n;
}
inline int iconHeight(int n) {
  return 90 + 2 * n;
}

// The shop's icon paths and page paths on the house-ad server.
inline std::string iconPath(int n) {
  return "/us/pelomira_android/img/homeicon" + std::to_string(n) + ".png";
}
inline std::string pagePath(int n) {
  return "/us/pelomira_android/homeicon" + std::to_string(n) + ".html";
}

inline bool writeShopAssets(const std::string& root) {
  using engine::testing::writePng;
  for (const TestPicture& p : shopPictures()) {
    if (!writePng(root + "ui/" + p.name, p.width, p.height, p.color)) return false;
  }
  for (int i = 1; i <= 4; ++i) {
    if (!writePng(root + "ui/shop/shop_area_" + std::to_string(i) + ".png", 120, 100,
                  {90, static_cast<std::uint8_t>(50 * i), 90, 255})) {
      return false;
    }
  }
  engine::FileUtils& files = engine::FileUtils::instance();
  return files.writeAtomically(root + "csv/area.csv",
                               "id,name,description,price_normal,price_golden\n"
                               "1,Front Garden,A sunny lawn,500,0\n"
                               "2,Flower Patio,Pots and tiles,1000,0\n"
                               "3,Moonlit Pond,Fireflies,0,20\n"
                               "4,Secret Corner,Not for sale,0,0\n") &&
         files.writeAtomically(root + "csv/exchange.csv",
                               "id,name,description,price_normal,price_golden,amount_normal,"
                               "amount_golden\n"
                               "1,Golden to Normal,One for a hundred,0,1,100,0\n"
                               "2,Normal to Golden,Three hundred for one,300,0,0,1\n");
}

class ShopTest : public CellScreenTest {
 protected:
  void SetUp() override {
    CellScreenTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(writeShopAssets(engine::FileUtils::instance().assetRoot()));
    ASSERT_NE(server.port(), 0);
    for (int n = 1; n <= 5; ++n) {
      std::string png;
      const std::string file = harness->writable().file("served" + std::to_string(n) + ".png");
      ASSERT_TRUE(engine::testing::writePng(file, iconWidth(n), iconHeight(n),
                                            {static_cast<std::uint8_t>(40 * n), 120, 60, 255}));
      icons.push_back(engine::FileUtils::instance().readAll(file));
    }
    engine::KeyValueStore::instance().setString(kHouseAdHostKey, serverHost());
    engine::HttpClient::instance().setStandIn(false);
    engine::UrlOpener::setLaunchEnabled(false);
    engine::UrlOpener::clearRecord();
  }

  // Lets every download still out come back and be handled while the harness stands, so that
  // no icon outlives the test.
  void TearDown() override {
    server.holdRoutes(false);
    settleDownloads();
    CellScreenTest::TearDown();
  }

  std::string serverHost() const { return "127.0.0.1:" + std::to_string(server.port()); }

  // The server starts to serve the icons (until then their requests find no reply).
  void serveIcons() {
    for (int n = 1; n <= 5; ++n) server.route(iconPath(n), icons[static_cast<std::size_t>(n - 1)]);
  }

  // Waits (bounded) for the HTTP workers, then runs the frames that hand over the responses
  // and the texture loads.
  void settleDownloads() {
    ASSERT_TRUE(engine::HttpClient::instance().waitUntilIdle(std::chrono::seconds(10)));
    harness->step();
    harness->step();
    harness->step();
  }

  // The house-ad icons on the running screen, in drawing order.
  std::vector<LazySprite*> shownIcons() const {
    std::vector<LazySprite*> found;
    for (engine::Node* node : engine::testing::findNodes(content(), [](const engine::Node* n) {
           return dynamic_cast<const LazySprite*>(n) != nullptr;
         })) {
      found.push_back(static_cast<LazySprite*>(node));
    }
    return found;
  }

  LoopbackServer server;
  std::vector<std::string> icons;
};

}  // namespace gametest
