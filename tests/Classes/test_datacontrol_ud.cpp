/*
 * Checks DataControlUD, whose static save and load calls sit on the engine's KeyValueStore. A save
 * must reach the file at once, and a load must give the default for a key that is absent or holds
 * another type. The tests call reload on the store to drop what is in memory, so that the loads
 * after it read the file.
 */
#include <gtest/gtest.h>

#include "DataControlUD.h"
#include "DataFixture.h"

namespace {

using gamedata::DataFixture;

class DataControlUDTest : public DataFixture {};

TEST_F(DataControlUDTest, AbsentKeysReadAsTheDefaults) {
  EXPECT_EQ(DataControlUD::loadInt("AppLaunchCount"), 0);
  EXPECT_FALSE(DataControlUD::loadBool("TutorialCompleteFlag"));
  EXPECT_FALSE(DataControlUD::loadBool("SaveImageFlag"));
  EXPECT_EQ(DataControlUD::loadString("CurrentBGM"), "");
}

TEST_F(DataControlUDTest, EverySaveIsOnDiskAtOnce) {
  DataControlUD::saveInt("AppLaunchCount", DataControlUD::loadInt("AppLaunchCount") + 1);
  DataControlUD::saveBool("AppLauncFlag", true);
  DataControlUD::saveString("CurrentBGM", "bgm_main");
  // What a new process would read from the file.
  engine::KeyValueStore::instance().reload();
  EXPECT_EQ(DataControlUD::loadInt("AppLaunchCount"), 1);
  EXPECT_TRUE(DataControlUD::loadBool("AppLauncFlag"));
  EXPECT_EQ(DataControlUD::loadString("CurrentBGM"), "bgm_main");
}

// The stored type counts as well as the key: the text "true" is no bool, and a stored true reads
// neither as 1 nor as text.
TEST_F(DataControlUDTest, AKeyOfAnotherTypeReadsAsTheDefault) {
  DataControlUD::saveString("SoundOffFlag", "true");
  DataControlUD::saveBool("AppLaunchCount", true);
  EXPECT_FALSE(DataControlUD::loadBool("SoundOffFlag"));
  EXPECT_EQ(DataControlUD::loadInt("AppLaunchCount"), 0);
  EXPECT_EQ(DataControlUD::loadString("AppLaunchCount"), "");
}

TEST_F(DataControlUDTest, TheHostsFlagIsSeenByTheNextLoad) {
  // The host sets the flag through the engine's store, not through this class.
  engine::KeyValueStore::instance().setBool("SaveImageFlag", true);
  EXPECT_TRUE(DataControlUD::loadBool("SaveImageFlag"));
  // Saving false must replace the host's true under the same key. The reload shows that it did so
  // in the file as well.
  DataControlUD::saveBool("SaveImageFlag", false);
  engine::KeyValueStore::instance().reload();
  EXPECT_FALSE(DataControlUD::loadBool("SaveImageFlag"));
}

}  // namespace
