// The library's constants against the files outside it that must agree with them: the desktop
// host's Java class at the class path the bridge calls, the house-ad setting the desktop host
// fills, and the purchase plugin's products, whose store identifiers carry the prefix that the
// pack's key follows.

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "Common.h"
#include "Constants.h"
#include "desktop/DesktopHost.h"
#include "engine/platform/FileUtils.h"

namespace {

std::string sourceDir() {
  const char* dir = std::getenv("TASSELFIN_SOURCE_DIR");
  return dir != nullptr ? dir : TASSELFIN_SOURCE_ROOT;
}

std::string readFile(const std::string& path) {
  return engine::FileUtils::instance().readAll(path);
}

TEST(ConstantsTest, TheHostClassPathNamesTheDesktopHostsJavaClass) {
  const std::string java =
      readFile(sourceDir() + "/desktop/java/" + kHostActivityClassPath + ".java");
  ASSERT_FALSE(java.empty()) << kHostActivityClassPath;
  EXPECT_NE(java.find("package org.tasselfin.host;"), std::string::npos);
  EXPECT_NE(java.find("class HostActivity"), std::string::npos);
}

TEST(ConstantsTest, TheDesktopHostFillsTheHouseAdSettingTheLibraryReads) {
  EXPECT_STREQ(desktop::kHouseAdHostSetting, kHouseAdHostKey);
  EXPECT_STREQ(desktop::kSkipTutorialSetting, kSkipTutorialKey);
  EXPECT_STREQ(desktop::kHostActivityClass, kHostActivityClassPath);
}

TEST(ConstantsTest, EveryPluginProductIsThePrefixFollowedByItsPacksKey) {
  std::istringstream config(readFile(sourceDir() + "/assets/plugin/purchase.cfg"));
  int products = 0;
  for (std::string line; std::getline(config, line);) {
    if (line.empty() || line[0] == '#') continue;
    SCOPED_TRACE(line);
    const std::vector<std::string> fields = Common::split(line, ",");
    ASSERT_GE(fields.size(), 2u);
    const std::string& name = fields[0];
    const std::string& identifier = fields[1];
    ASSERT_EQ(name.rfind("coin", 0), 0u);
    EXPECT_EQ(identifier.substr(0, kStoreIdentifierPrefixLength), kStoreIdentifierPrefix);
    EXPECT_EQ(identifier.substr(kStoreIdentifierPrefixLength), name.substr(4));
    ++products;
  }
  EXPECT_GT(products, 0);
}

}  // namespace
