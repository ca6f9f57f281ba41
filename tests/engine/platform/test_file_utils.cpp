/*
 * Exercises the process-wide FileUtils against a temporary folder: finding assets through search
 * paths, reading them, making and removing folders and files, and replacing a file by way of a
 * temporary one. The fixture builds a small asset tree for each test and points the asset root at
 * it. A test whose result depends on search paths or on the writable folder sets those itself,
 * because the instance is shared by the whole process. Outcomes are checked on disk through
 * std::filesystem and stat as well as through FileUtils.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Platform.h"
#include "support/FileSizeLimit.h"
#include "support/TempDir.h"

using engine::FileUtils;

namespace {

class FileUtilsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here also keeps the test body from running, so no test works on paths built
    // from an empty prefix.
    ASSERT_FALSE(root.path().empty());
    files().setAssetRoot(root.path() + "assets");
    // The three files named both.png hold different text, so reading one tells which folder won
    // the lookup.
    root.write("assets/ui/both.png", "ui");
    root.write("assets/both.png", "root");
    root.write("assets/extra/both.png", "extra");
    root.write("assets/extra/only_extra.png", "extra");
    root.write("assets/csv/toy.csv", "id,name\n1,ball\n");
    // Outside the asset root, so it is reachable only by an absolute name or an absolute search
    // path.
    root.write("elsewhere/far.png", "far");
  }
  static FileUtils& files() { return FileUtils::instance(); }
  engine::testing::TempDir root;
};

TEST_F(FileUtilsTest, AssetRootGetsATrailingSlash) {
  EXPECT_EQ(files().assetRoot(), root.path() + "assets/");
  // A root that already ends in a slash must not gain a second one, since names are appended to it
  // directly.
  files().setAssetRoot(root.path() + "assets/");
  EXPECT_EQ(files().assetRoot(), root.path() + "assets/");
}

TEST_F(FileUtilsTest, SearchPathsInOrderThenTheAssetRoot) {
  struct Case {
    std::vector<std::string> paths;
    const char* name;
    std::string expected;  // relative to the temp folder; empty for "not found"
  };
  const std::string far = root.path() + "elsewhere";
  // The first search path holding the name wins, and the asset root itself is tried last: with
  // {"extra", "ui"} the copy in extra is found, with no paths the one in assets. only_extra.png
  // exists on disk but stays unfound while only ui is searched. The absolute path in far is used
  // as it stands, not placed under the asset root.
  const std::array<Case, 8> cases{{
      {{"ui"}, "both.png", "assets/ui/both.png"},
      {{"extra", "ui"}, "both.png", "assets/extra/both.png"},
      {{"ui", "extra"}, "both.png", "assets/ui/both.png"},
      {{"ui"}, "only_extra.png", ""},
      {{}, "both.png", "assets/both.png"},
      {{"ui"}, "csv/toy.csv", "assets/csv/toy.csv"},
      {{far, "ui"}, "far.png", "elsewhere/far.png"},
      {{"ui/"}, "missing.png", ""},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    files().setSearchPaths(c.paths);
    // The list reads back exactly as given, so "ui/" keeps its slash.
    EXPECT_EQ(files().searchPaths(), c.paths);
    const std::string found = files().fullPathFor(c.name);
    EXPECT_EQ(found, c.expected.empty() ? "" : root.path() + c.expected);
  }
}

TEST_F(FileUtilsTest, AbsoluteNamesAreReturnedUnchangedAndFoldersAreNoAssets) {
  files().setSearchPaths({"ui"});
  // Nothing exists at this path, so a non-empty result for an absolute name does not prove that
  // there is a file.
  EXPECT_EQ(files().fullPathFor("/no/such/file.png"), "/no/such/file.png");
  EXPECT_EQ(files().fullPathFor(""), "");
  EXPECT_EQ(files().fullPathFor("csv"), "") << "a folder is not a file to load";
}

TEST_F(FileUtilsTest, ReadAllAndExistsResolveAssetsAndTakeAbsolutePaths) {
  files().setSearchPaths({"ui"});
  EXPECT_EQ(files().readAll("csv/toy.csv"), "id,name\n1,ball\n");
  EXPECT_EQ(files().readAll("both.png"), "ui");
  EXPECT_EQ(files().readAll(root.path() + "elsewhere/far.png"), "far");
  // A missing file and an empty one both read as an empty string; exists() is what tells them
  // apart.
  EXPECT_EQ(files().readAll("missing.csv"), "");
  EXPECT_EQ(files().readAll(root.path() + "assets"), "") << "a folder reads as nothing";
  EXPECT_TRUE(files().exists("csv/toy.csv"));
  // exists() accepts a folder, unlike fullPathFor, which finds no asset for the folder name "csv".
  EXPECT_TRUE(files().exists(root.path() + "assets"));
  EXPECT_FALSE(files().exists("missing.csv"));
  EXPECT_FALSE(files().exists(root.path() + "nothing"));
}

TEST_F(FileUtilsTest, ReadAllKeepsBinaryBytes) {
  // The length is explicit because the literal holds zero bytes: without it the string would end
  // after the first four. The CR LF pair would show up any text-mode translation.
  const std::string bytes("\x89PNG\0\r\n\x1a\n\0\xff", 11);
  root.write("assets/db/blob.db", bytes);
  EXPECT_EQ(files().readAll("db/blob.db"), bytes);
}

TEST_F(FileUtilsTest, WritablePathEndsWithSlashAndIsCreated) {
  // Neither write nor deep exists yet, so setting the path has to create both levels.
  const std::string folder = root.path() + "write/deep";
  files().setWritablePath(folder);
  EXPECT_EQ(files().writablePath(), folder + "/");
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_EQ(files().writablePathFor("shots/a.png"), folder + "/shots/a.png");
  EXPECT_EQ(files().writablePathFor("/elsewhere/a.png"), "/elsewhere/a.png");
}

// The host's data folder, for a process whose host sets no writable folder itself.
class DataFolderPlatform final : public engine::Platform {
 public:
  explicit DataFolderPlatform(std::string folder) : folder_(std::move(folder)) {}
  std::string applicationName() const override { return "probe"; }
  std::string dataFolder() const override { return folder_; }
  bool openWebPage(const std::string&) override { return false; }

 private:
  std::string folder_;
};

TEST(FileUtilsDefaults, WritablePathIsThePlatformsDataFolder) {
  // Asked once, at the first use after a reset.
  engine::testing::TempDir data;
  // Given without a final slash and not yet created, so the test sees both being supplied by
  // FileUtils.
  DataFolderPlatform platform(data.path() + "share/probe");
  engine::Platform::install(&platform);
  // Drops a writable path left by an earlier test, which would otherwise be returned without
  // asking the platform.
  FileUtils::instance().reset();
  const std::string path = FileUtils::instance().writablePath();
  // The platform is a local object, so it is uninstalled before it goes out of scope.
  engine::Platform::install(nullptr);
  EXPECT_EQ(path, data.path() + "share/probe/");
  EXPECT_TRUE(std::filesystem::is_directory(path));
  // Keeps later tests from inheriting a path inside this test's temporary folder.
  FileUtils::instance().reset();
}

TEST_F(FileUtilsTest, WithoutAWritableFolderARelativeNameGoesNowhere) {
  files().setWritablePath("");
  EXPECT_EQ(files().writablePath(), "");
  EXPECT_EQ(files().writablePathFor("shots/a.png"), "") << "never the working folder";
  EXPECT_EQ(files().writablePathFor("/elsewhere/a.png"), "/elsewhere/a.png");
}

TEST_F(FileUtilsTest, CreateAndRemove) {
  const std::string folder = root.path() + "a/b/c";
  EXPECT_TRUE(files().createDirectory(folder));
  EXPECT_TRUE(files().createDirectory(folder + "/")) << "already there counts as success";
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  root.write("a/b/c/file.txt", "x");
  EXPECT_FALSE(files().createDirectory(folder + "/file.txt")) << "a file is in the way";
  EXPECT_TRUE(files().removeFile(folder + "/file.txt"));
  EXPECT_FALSE(files().exists(folder + "/file.txt"));
  EXPECT_FALSE(files().removeFile(folder + "/file.txt"));
  EXPECT_FALSE(files().removeFile(""));
}

TEST_F(FileUtilsTest, WriteAtomicallyReplacesAndLeavesNoTemporaryFile) {
  const std::string target = root.path() + "out.bin";
  ASSERT_TRUE(files().writeAtomically(target, "old"));
  // Nine bytes with a zero in the middle: a write that treated the data as a C string would store
  // only "new".
  ASSERT_TRUE(files().writeAtomically(target, std::string("new\0bytes", 9)));
  EXPECT_EQ(files().readAll(target), std::string("new\0bytes", 9));
  // Counting the entries also catches a leftover whose name does not contain .tmp.
  std::size_t entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(root.path())) {
    EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
    ++entries;
  }
  EXPECT_EQ(entries, 3u);  // assets, elsewhere, out.bin
}

TEST_F(FileUtilsTest, WriteAtomicallyIntoAMissingFolderFailsAndKeepsNothing) {
  // The parent folder is not created on the way; the caller has to make it first.
  EXPECT_FALSE(files().writeAtomically(root.path() + "missing/out.bin", "x"));
  EXPECT_FALSE(std::filesystem::exists(root.path() + "missing"));
  EXPECT_FALSE(files().writeAtomically("", "x"));
}

// The permission bits of path; -1 when it cannot be read.
int modeOf(const std::string& path) {
  struct stat info {};
  // The mask drops the file type bits, so a regular file gives 0600 rather than 0100600.
  return ::stat(path.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 07777) : -1;
}

TEST_F(FileUtilsTest, WrittenFilesAndMadeFoldersAreTheOwnersAloneWhateverTheUmask) {
  // A mask of 0 removes no permissions, so the narrow modes must be asked for explicitly; 077
  // would hide a mode that is too wide.
  for (const mode_t mask : {mode_t{0}, mode_t{022}, mode_t{077}}) {
    SCOPED_TRACE(mask);
    const std::string name = "m" + std::to_string(mask);
    // The umask belongs to the whole process. The results are stored in booleans and asserted only
    // after it is restored, so a failing assertion cannot leave it changed.
    const mode_t before = ::umask(mask);
    // A temporary file that a kill left behind, readable by all.
    root.write(name + "/left.bin.tmp", "stale");
    ::chmod(root.file(name + "/left.bin.tmp").c_str(), 0666);
    // The mode passed to open applies only when a file is created, so reusing the stale temporary
    // file as it is would carry its 0666 over to the target.
    const bool leftWritten = files().writeAtomically(root.file(name + "/left.bin"), "new");
    const bool freshWritten = files().writeAtomically(root.file(name + "/fresh.bin"), "new");
    const bool made = files().createDirectory(root.file(name + "/made/inner"));
    ::umask(before);
    ASSERT_TRUE(leftWritten && freshWritten && made);
    EXPECT_EQ(modeOf(root.file(name + "/left.bin")), 0600);
    EXPECT_EQ(modeOf(root.file(name + "/fresh.bin")), 0600);
    EXPECT_EQ(modeOf(root.file(name + "/made")), 0700);
    EXPECT_EQ(modeOf(root.file(name + "/made/inner")), 0700);
  }
}

TEST_F(FileUtilsTest, AWriteThatCannotStoreEveryByteOrFailsItsCheckKeepsTheOldFile) {
  const std::string target = root.file("out.bin");
  ASSERT_TRUE(files().writeAtomically(target, "old"));
  const std::string whole(4096, 'x');
  struct Case {
    const char* name;
    bool diskFull;
    bool checkSays;
  };
  // In the first case the check would accept the file, so the failure must come from the write. In
  // the second every byte is stored and only the check refuses.
  const std::array<Case, 2> cases{{
      {"the disk fills up mid-write", true, true},
      {"the check refuses the written file", false, false},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Stays empty unless the check runs, which shows that a short write fails before the check is
    // reached.
    std::string checked;
    const auto check = [&](const std::string& temporary) {
      checked = files().readAll(temporary);
      return c.checkSays;
    };
    bool written = true;
    {
      // The inner block ends the limit's lifetime before the files are read back and compared.
      std::optional<engine::testing::FileSizeLimit> limit;
      if (c.diskFull) limit.emplace(1000);
      // Without a working limit the 4096 bytes would fit and the case would test nothing.
      ASSERT_TRUE(!limit || limit->active());
      written = files().writeAtomically(target, whole, check);
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(files().readAll(target), "old");
    EXPECT_FALSE(std::filesystem::exists(target + ".tmp"));
    EXPECT_EQ(checked, c.diskFull ? "" : whole) << "the check sees the whole synced file";
  }
}

TEST_F(FileUtilsTest, MoveFileNeverReplacesAFileAlreadyThere) {
  root.write("from.bin", "from");
  root.write("taken.bin", "taken");
  // The refusal must leave both files as they were, so each is read back afterwards.
  EXPECT_FALSE(files().moveFile(root.file("from.bin"), root.file("taken.bin")));
  EXPECT_EQ(root.read("from.bin"), "from");
  EXPECT_EQ(root.read("taken.bin"), "taken");
  EXPECT_TRUE(files().moveFile(root.file("from.bin"), root.file("free.bin")));
  EXPECT_FALSE(std::filesystem::exists(root.file("from.bin")));
  EXPECT_EQ(root.read("free.bin"), "from");
  EXPECT_FALSE(files().moveFile(root.file("missing.bin"), root.file("other.bin")));
}

}  // namespace
