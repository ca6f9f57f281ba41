/*
 * Checks how file names become paths, and how files are read, written, created and removed,
 * against a small tree in a temporary folder. The fixture points the shared FileUtils instance at
 * that tree before each of its tests, and a test then sets the search paths or writable folder it
 * needs. Lookups go through the search paths to the asset root, while relative output names go
 * through the writable folder. Absolute names bypass both.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Platform.h"
#include "support/TempDir.h"

using engine::FileUtils;

namespace {

class FileUtilsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // root.path() is put before names without a separator, so it has to end in a slash. If it were
    // empty, "assets" would be relative to the working folder.
    ASSERT_FALSE(root.path().empty());
    files().setAssetRoot(root.path() + "assets");
    // The same name in three folders with different contents lets a test tell from the path or the
    // bytes which copy was picked.
    root.write("assets/ui/both.png", "ui");
    root.write("assets/both.png", "root");
    root.write("assets/extra/both.png", "extra");
    root.write("assets/extra/only_extra.png", "extra");
    root.write("assets/csv/toy.csv", "id,name\n1,ball\n");
    root.write("elsewhere/far.png", "far");
  }
  static FileUtils& files() { return FileUtils::instance(); }
  engine::testing::TempDir root;
};

TEST_F(FileUtilsTest, AssetRootGetsATrailingSlash) {
  EXPECT_EQ(files().assetRoot(), root.path() + "assets/");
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
  // The first folder holding the name wins: with {"extra", "ui"} it is extra's both.png, with the
  // order swapped ui's. The asset root is tried last, so csv/toy.csv is found there although ui
  // lacks it. Subfolders are not searched, so only_extra.png stays unfound when extra is not
  // listed. An absolute search path such as far is used as it stands, not below the asset root.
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
    EXPECT_EQ(files().searchPaths(), c.paths);
    const std::string found = files().fullPathFor(c.name);
    EXPECT_EQ(found, c.expected.empty() ? "" : root.path() + c.expected);
  }
}

TEST_F(FileUtilsTest, AbsoluteNamesAreReturnedUnchangedAndFoldersAreNoAssets) {
  files().setSearchPaths({"ui"});
  // An absolute name is handed back without a check that the file exists.
  EXPECT_EQ(files().fullPathFor("/no/such/file.png"), "/no/such/file.png");
  EXPECT_EQ(files().fullPathFor(""), "");
  EXPECT_EQ(files().fullPathFor("csv"), "") << "a folder is not a file to load";
}

TEST_F(FileUtilsTest, ReadAllAndExistsResolveAssetsAndTakeAbsolutePaths) {
  files().setSearchPaths({"ui"});
  EXPECT_EQ(files().readAll("csv/toy.csv"), "id,name\n1,ball\n");
  EXPECT_EQ(files().readAll("both.png"), "ui");
  EXPECT_EQ(files().readAll(root.path() + "elsewhere/far.png"), "far");
  // A missing file and a folder both read as "", so an empty result does not prove that the file
  // was there. exists() accepts folders, as the checks below show.
  EXPECT_EQ(files().readAll("missing.csv"), "");
  EXPECT_EQ(files().readAll(root.path() + "assets"), "") << "a folder reads as nothing";
  EXPECT_TRUE(files().exists("csv/toy.csv"));
  EXPECT_TRUE(files().exists(root.path() + "assets"));
  EXPECT_FALSE(files().exists("missing.csv"));
  EXPECT_FALSE(files().exists(root.path() + "nothing"));
}

TEST_F(FileUtilsTest, ReadAllKeepsBinaryBytes) {
  // The explicit length of 11 keeps the embedded zero bytes. Built from the literal alone, the
  // string would end after the fourth byte.
  const std::string bytes("\x89PNG\0\r\n\x1a\n\0\xff", 11);
  root.write("assets/db/blob.db", bytes);
  EXPECT_EQ(files().readAll("db/blob.db"), bytes);
}

TEST_F(FileUtilsTest, WritablePathEndsWithSlashAndIsCreated) {
  // Neither level exists yet, so both write and deep have to be created.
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
  DataFolderPlatform platform(data.path() + "share/probe");
  // Install before the reset and the first use, or the default would be taken from another
  // platform. The object is local, so it is uninstalled again before it goes out of scope.
  engine::Platform::install(&platform);
  FileUtils::instance().reset();
  const std::string path = FileUtils::instance().writablePath();
  engine::Platform::install(nullptr);
  EXPECT_EQ(path, data.path() + "share/probe/");
  EXPECT_TRUE(std::filesystem::is_directory(path));
  // Drops the remembered path, which lies in this test's temporary folder.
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
  // Unlike createDirectory on an existing folder, removing a file that is already gone reports
  // failure.
  EXPECT_FALSE(files().removeFile(folder + "/file.txt"));
  EXPECT_FALSE(files().removeFile(""));
}

TEST_F(FileUtilsTest, WriteAtomicallyReplacesAndLeavesNoTemporaryFile) {
  const std::string target = root.path() + "out.bin";
  ASSERT_TRUE(files().writeAtomically(target, "old"));
  ASSERT_TRUE(files().writeAtomically(target, std::string("new\0bytes", 9)));
  EXPECT_EQ(files().readAll(target), std::string("new\0bytes", 9));
  std::size_t entries = 0;
  // The iterator does not descend, so it sees the top level alone. A leftover beside the target
  // fails the count of 3 even if its name lacks ".tmp".
  for (const auto& entry : std::filesystem::directory_iterator(root.path())) {
    EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
    ++entries;
  }
  EXPECT_EQ(entries, 3u);  // assets, elsewhere, out.bin
}

TEST_F(FileUtilsTest, WriteAtomicallyIntoAMissingFolderFailsAndKeepsNothing) {
  // The parent folder is not created on the way: the caller has to do that first.
  EXPECT_FALSE(files().writeAtomically(root.path() + "missing/out.bin", "x"));
  EXPECT_FALSE(std::filesystem::exists(root.path() + "missing"));
  EXPECT_FALSE(files().writeAtomically("", "x"));
}

}  // namespace
