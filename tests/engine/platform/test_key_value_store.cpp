/*
 * Exercises the process-wide KeyValueStore: typed values with defaults, saving them to
 * settings.kv, and recovering what it can from a damaged file. Setters change values in memory,
 * flush() writes them out and reload() reads the file again, so a get after reload() shows what
 * the file really held. The damage tests flush a good file, overwrite it with altered bytes,
 * reload and look at what survived. The fixture moves the writable folder of FileUtils into a
 * temporary folder, from which the store derives its default file.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <thread>

#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"
#include "support/TempDir.h"

using engine::FileUtils;
using engine::KeyValueStore;

namespace {

class KeyValueStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder.path().empty());
    FileUtils::instance().setWritablePath(folder.path() + "writable");
  }
  static KeyValueStore& store() { return KeyValueStore::instance(); }
  // Spelled out here rather than asked of the store, so that comparing it with filePath() means
  // something.
  std::string storeFile() const { return folder.path() + "writable/settings.kv"; }
  engine::testing::TempDir folder;
};

TEST_F(KeyValueStoreTest, FileLivesInTheWritableFolder) {
  EXPECT_EQ(store().filePath(), storeFile());
  // An explicit path takes the place of the one derived from the writable folder.
  store().setFilePath(folder.path() + "other.kv");
  EXPECT_EQ(store().filePath(), folder.path() + "other.kv");
}

TEST_F(KeyValueStoreTest, EmptyOnFirstStartWithTheGivenDefaults) {
  EXPECT_EQ(store().getInt("AppLaunchCount"), 0);
  EXPECT_EQ(store().getInt("AppLaunchCount", 7), 7);
  EXPECT_FALSE(store().getBool("SoundOffFlag"));
  EXPECT_TRUE(store().getBool("SoundOffFlag", true));
  EXPECT_EQ(store().getString("CurrentBGM"), "");
  EXPECT_EQ(store().getString("CurrentBGM", "bgm_main"), "bgm_main");
  EXPECT_FALSE(std::filesystem::exists(storeFile())) << "reading alone writes nothing";
}

TEST_F(KeyValueStoreTest, KeyUnderAnotherTypeReadsAsTheDefault) {
  // Values are not converted between types: the string "1" is neither the number 1 nor true, and a
  // true flag read as a number gives the caller's default.
  store().setInt("number", 5);
  store().setBool("flag", true);
  store().setString("text", "1");
  EXPECT_FALSE(store().getBool("number"));
  EXPECT_EQ(store().getString("number", "d"), "d");
  EXPECT_EQ(store().getInt("flag", -1), -1);
  EXPECT_EQ(store().getString("flag"), "");
  EXPECT_EQ(store().getInt("text", -1), -1);
  EXPECT_FALSE(store().getBool("text"));
  // A later set under a new type replaces the old value.
  store().setBool("number", true);
  EXPECT_TRUE(store().getBool("number"));
  // A key holds one value whatever its type, so the earlier 5 is gone and not merely hidden behind
  // the bool.
  EXPECT_EQ(store().getInt("number", -1), -1);
}

TEST_F(KeyValueStoreTest, FlushedValuesSurviveAReload) {
  struct Case {
    const char* key;
    int number;
  };
  // The smallest int is written as a subtraction because 2147483648 does not fit an int, and the
  // negated wider literal would be a narrowing error inside braces.
  const std::array<Case, 4> ints{
      {{"zero", 0}, {"negative", -2147483647 - 1}, {"largest", 2147483647}, {"AppLaunchCount", 3}}};
  for (const Case& c : ints) store().setInt(c.key, c.number);
  store().setBool("AppLauncFlag", true);
  store().setBool("StoreReviewFlag", false);
  // Tabs and line breaks separate fields and entries in the file, so they must be escaped in
  // values, as must the escape character itself. The CR has to survive a reader that also accepts
  // CR LF line ends.
  const std::string awkward = "tab\there\nnew line\\back\r end";
  store().setString("text", awkward);
  store().setString("key with\ttab\nand line", "value");
  store().setString("empty", "");
  ASSERT_TRUE(store().flush());

  // Set after the flush, so reload() has to discard it.
  store().setInt("unflushed", 1);
  store().reload();
  for (const Case& c : ints) {
    SCOPED_TRACE(c.key);
    // The default 99 differs from each stored number, so a lost entry cannot pass for a kept one.
    EXPECT_EQ(store().getInt(c.key, 99), c.number);
  }
  EXPECT_TRUE(store().getBool("AppLauncFlag"));
  EXPECT_FALSE(store().getBool("StoreReviewFlag", true));
  EXPECT_EQ(store().getString("text"), awkward);
  EXPECT_EQ(store().getString("key with\ttab\nand line"), "value");
  // A stored empty string counts as present: the default "d" must not replace it.
  EXPECT_EQ(store().getString("empty", "d"), "");
  EXPECT_EQ(store().getInt("unflushed", 42), 42) << "a value never flushed is gone after reload";
}

TEST_F(KeyValueStoreTest, FlushReplacesTheFileAndLeavesNoTemporaryFile) {
  store().setInt("a", 1);
  ASSERT_TRUE(store().flush());
  store().setInt("a", 2);
  ASSERT_TRUE(store().flush());
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path() + "writable")) {
    names.push_back(entry.path().filename().string());
  }
  // The exact list rules out a leftover temporary file and also a .damaged copy, which a whole
  // file must not produce.
  EXPECT_EQ(names, std::vector<std::string>{"settings.kv"});
  store().reload();
  EXPECT_EQ(store().getInt("a"), 2);
}

TEST_F(KeyValueStoreTest, FlushFailureIsReportedAndKeepsTheValues) {
  std::filesystem::create_directories(folder.path() + "blocked");
  // A folder where the file should be: rename cannot replace it.
  store().setFilePath(folder.path() + "blocked");
  store().setInt("kept", 9);
  EXPECT_FALSE(store().flush());
  // A failed flush does not drop the values in memory, so a later one can still save them.
  EXPECT_EQ(store().getInt("kept"), 9);
  EXPECT_FALSE(std::filesystem::exists(folder.path() + "blocked.tmp"));
}

// Writes AppLaunchCount 42, CurrentBGM "bgm_main" and SoundOffFlag true; the file's bytes.
std::string writeThreeSettings(const std::string& file) {
  KeyValueStore& store = KeyValueStore::instance();
  store.setInt("AppLaunchCount", 42);
  store.setString("CurrentBGM", "bgm_main");
  store.setBool("SoundOffFlag", true);
  // An empty result means that the flush failed; the tests that cut the bytes at positions from
  // find() assert on it first.
  if (!store.flush()) return {};
  return FileUtils::instance().readAll(file);
}

// The bytes with one bit of the byte at the first occurrence of `at` flipped.
std::string flipped(std::string bytes, const std::string& at) {
  const std::size_t where = bytes.find(at);
  // Flipping this bit turns '4' into 't', a line break into 'J' and 's' into '3', so none of the
  // marks used below remains a valid one. When the text is not found, the bytes come back
  // unchanged.
  if (where != std::string::npos) bytes[where] = static_cast<char>(bytes[where] ^ 0x40);
  return bytes;
}

TEST_F(KeyValueStoreTest, DamagedFileKeepsTheEntriesThatStillParse) {
  const std::string good = writeThreeSettings(storeFile());
  ASSERT_FALSE(good.empty());
  struct Case {
    const char* name;
    std::string bytes;
    int launchCount;    // -1: lost
    const char* music;  // "": lost
    bool soundOff;
  };
  // The offsets rely on the entries standing in this order in the file, each starting with a type
  // letter and a tab.
  const std::size_t secondLine = good.find("s\tCurrentBGM");
  const std::size_t thirdLine = good.find("b\tSoundOffFlag");
  // Each entry stands or falls alone: "42" becomes "t2" and only the count is lost, while a
  // damaged header or end line costs nothing. A lost line break merges the count and the music
  // into one unreadable line, so both go. The cut inside the number leaves "4", which must read as
  // lost and not as 4.
  const std::array<Case, 9> cases{{
      {"a flipped byte in a number", flipped(good, "42"), -1, "bgm_main", true},
      {"a flipped byte in a type", flipped(good, "s\tCurrentBGM"), 42, "", true},
      {"a flipped byte in the header", flipped(good, "kv 1"), 42, "bgm_main", true},
      {"a flipped line break joins two entries", flipped(good, "\ns\t"), -1, "", true},
      {"a flipped byte in the end line", flipped(good, "end"), 42, "bgm_main", true},
      {"cut inside the last entry", good.substr(0, thirdLine + 5), 42, "bgm_main", false},
      {"cut inside a number", good.substr(0, good.find("42") + 1), -1, "", false},
      {"cut after a whole entry", good.substr(0, secondLine), 42, "", false},
      {"garbage", std::string("\x00\xff\x13garbage\n", 11), -1, "", false},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Fails if a search text was not found and the case would quietly test the undamaged file.
    ASSERT_NE(c.bytes, good);
    folder.write("writable/settings.kv", c.bytes);
    store().reload();
    EXPECT_EQ(store().getInt("AppLaunchCount", -1), c.launchCount);
    EXPECT_EQ(store().getString("CurrentBGM"), c.music);
    EXPECT_EQ(store().getBool("SoundOffFlag"), c.soundOff);
  }
}

// The bytes with every line break written as CR LF.
std::string withCrLf(const std::string& bytes) {
  std::string out;
  for (const char c : bytes) {
    // "a\nb" becomes "a\r\nb"; the bytes are otherwise copied as they are.
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

TEST_F(KeyValueStoreTest, OtherLineEndsAndALastLineCutAtItsBreakKeepTheirValues) {
  // The entries in the file's order: AppLaunchCount, CurrentBGM, then the bool SoundOffFlag.
  const std::string good = writeThreeSettings(storeFile());
  ASSERT_FALSE(good.empty());
  // Stops just before the end line, so the last entry keeps its own line break.
  const std::string entries = good.substr(0, good.find("end\n"));
  const std::string crlf = withCrLf(good);
  struct Case {
    const char* name;
    std::string bytes;
    // True for each case without a complete end line, even where all three values can still be
    // read: the end line is what shows that the file was not cut short.
    bool damaged;  // set aside at the next flush
    int launchCount;
    const char* music;
    bool soundOff;
  };
  const std::array<Case, 6> cases{{
      {"CR LF lines", crlf, false, 42, "bgm_main", true},
      {"no end line", entries, true, 42, "bgm_main", true},
      {"a last bool without its line break or end", good.substr(0, good.find("\nend")), true, 42,
       "bgm_main", true},
      {"CR LF, cut after the last bool's CR", crlf.substr(0, crlf.find("\nend")), true, 42,
       "bgm_main", true},
      {"CR LF, no end line", crlf.substr(0, crlf.find("end\r\n")), true, 42, "bgm_main", true},
      // A number cut at its line break may have lost digits before it: it is not trusted.
      {"a last number without its line break", good.substr(0, good.find("\ns\t")), true, -1, "",
       false},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    folder.write("writable/settings.kv", c.bytes);
    // Removes the copy made by the previous case, so the check after the flush speaks for this
    // case alone. Removing a file that does not exist is not an error.
    std::filesystem::remove(storeFile() + ".damaged");
    store().reload();
    EXPECT_EQ(store().getInt("AppLaunchCount", -1), c.launchCount);
    EXPECT_EQ(store().getString("CurrentBGM"), c.music);
    EXPECT_EQ(store().getBool("SoundOffFlag"), c.soundOff);
    // No value is set in between, so this flush must write the file from the reloaded entries
    // alone.
    ASSERT_TRUE(store().flush());
    EXPECT_EQ(std::filesystem::exists(storeFile() + ".damaged"), c.damaged);
    store().reload();
    EXPECT_EQ(store().getBool("SoundOffFlag"), c.soundOff) << "kept by the flush";
  }
}

TEST_F(KeyValueStoreTest, DamagedFileIsSetAsideBeforeTheNextFlush) {
  const std::string damaged = flipped(writeThreeSettings(storeFile()), "42");
  folder.write("writable/settings.kv", damaged);
  store().reload();
  EXPECT_FALSE(std::filesystem::exists(storeFile() + ".damaged")) << "reading alone moves nothing";

  store().setInt("AppLaunchCount", 1);
  ASSERT_TRUE(store().flush());
  EXPECT_EQ(folder.read("writable/settings.kv.damaged"), damaged);
  store().reload();
  EXPECT_EQ(store().getInt("AppLaunchCount"), 1);
  // The flush writes the entries rescued from the damaged file along with the new count.
  EXPECT_EQ(store().getString("CurrentBGM"), "bgm_main");
  EXPECT_TRUE(store().getBool("SoundOffFlag"));

  // The new file is whole: later flushes replace it and keep the damaged copy as it was.
  store().setInt("AppLaunchCount", 2);
  ASSERT_TRUE(store().flush());
  EXPECT_EQ(folder.read("writable/settings.kv.damaged"), damaged);
  store().reload();
  EXPECT_EQ(store().getInt("AppLaunchCount"), 2);
}

TEST_F(KeyValueStoreTest, AFailedFlushOfADamagedStoreLeavesTheStoreInPlace) {
  const std::string damaged = flipped(writeThreeSettings(storeFile()), "42");
  folder.write("writable/settings.kv", damaged);
  store().reload();
  store().setInt("AppLaunchCount", 1);
  // A folder where the temporary file goes: the write fails after the damaged file is set aside.
  std::filesystem::create_directories(storeFile() + ".tmp");
  EXPECT_FALSE(store().flush());
  // Both paths hold the damaged bytes after the failure, so setting the file aside must not take
  // the original away before its replacement is ready.
  EXPECT_EQ(folder.read("writable/settings.kv"), damaged) << "the damaged store is still the store";
  EXPECT_EQ(folder.read("writable/settings.kv.damaged"), damaged);
  store().reload();
  EXPECT_EQ(store().getString("CurrentBGM"), "bgm_main") << "what still parsed is still read";

  std::filesystem::remove(storeFile() + ".tmp");
  // The earlier value 1 was never saved and went with the reload, so a new one is set.
  store().setInt("AppLaunchCount", 2);
  ASSERT_TRUE(store().flush());
  store().reload();
  EXPECT_EQ(store().getInt("AppLaunchCount"), 2);
  EXPECT_TRUE(store().getBool("SoundOffFlag"));
}

TEST_F(KeyValueStoreTest, OutsideWriterIsSeenByTheNextGet) {
  // The host sets its flag from its own thread, through the same instance.
  EXPECT_FALSE(store().getBool("SaveImageFlag"));
  // The get above has already put the store to use, so the flag must become visible without a
  // reload.
  std::thread host([] {
    KeyValueStore::instance().setBool("SaveImageFlag", true);
    KeyValueStore::instance().flush();
  });
  // Joining first orders the host's write before the next get, so the result does not depend on
  // timing.
  host.join();
  EXPECT_TRUE(store().getBool("SaveImageFlag"));
  // Reading the file again shows that the host's flush saved the flag as well.
  store().reload();
  EXPECT_TRUE(store().getBool("SaveImageFlag"));
}

}  // namespace
