#pragma once
// The menu screens' harness with what the login bonus draws on top of the
// frame: its board picture and a master "login" of three rows (50 normal
// coins by weight 70, 3 golden by 20, a row with both amounts by 10), the
// purchase plugin stopped after each test, and a time zone set for a part of
// a test and put back after it. Owned by one test.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "Classes/MenuFixture.h"
#include "DataControlUD.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/services/PurchasePlugin.h"
#include "support/Images.h"

namespace gametest {

inline constexpr const char* kLoginMaster =
    "id,amount_normal,amount_golden,weight\n"
    "1,50,0,70\n"
    "2,0,3,20\n"
    "3,7,9,10\n";

// TZ as given while it lives, with the C library told at each change; the zone before it, or
// none, comes back when it goes.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* tz) {
    if (const char* before = std::getenv("TZ")) before_ = before;
    setenv("TZ", tz, 1);
    tzset();
  }
  ~ScopedTimeZone() {
    if (before_) {
      setenv("TZ", before_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

 private:
  std::optional<std::string> before_;
};

class LoginTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    bootMenus();
    // The settings of earlier tests in this process stay behind otherwise.
    engine::KeyValueStore::instance().setFilePath("");
    const std::string root = engine::FileUtils::instance().assetRoot();
    ASSERT_TRUE(
        engine::testing::writePng(root + "ui/loginbord.png", 560, 440, {250, 210, 160, 255}));
    writeAsset("csv/login.csv", kLoginMaster);
    effects();
  }
  void TearDown() override {
    engine::KeyValueStore::instance().setFilePath("");
    engine::PurchasePlugin::instance().shutdown();
    engine::PurchasePlugin::instance().setListener(nullptr);
  }

  static void finishTutorial() { DataControlUD::saveBool("TutorialCompleteFlag", true); }

  void recordLogin(std::time_t at) {
    exec("DELETE FROM login; INSERT INTO login (login_time) VALUES (" + std::to_string(at) + ");");
  }
  std::vector<std::vector<long long>> logins() const {
    return query("SELECT login_time FROM login ORDER BY rowid;");
  }
  std::vector<std::vector<long long>> coinRows() const {
    return query("SELECT id, number FROM coin ORDER BY id;");
  }
};

}  // namespace gametest
