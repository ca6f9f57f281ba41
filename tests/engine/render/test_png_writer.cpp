// Pictures stored whole: a PNG that reads back, the owner's mode, and a full disk or a missing
// folder leaving the name as it was.

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/render/PngWriter.h"
#include "engine/render/SdlHandle.h"
#include "support/FileSizeLimit.h"
#include "support/Images.h"
#include "support/TempDir.h"

namespace engine::testing {
namespace {

// 64 x 64 pixels of noise: its PNG is many kilobytes, far past the limit the tests set.
SurfacePtr noisePicture() {
  SurfacePtr picture(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32));
  // A null result reaches the caller, where ASSERT_TRUE(picture) ends the test before anything
  // dereferences it.
  if (!picture) return nullptr;
  // The fixed seed gives the same bytes on every run. The unsigned arithmetic below wraps modulo
  // 2^32, which the generator relies on.
  std::uint32_t state = 12345;
  auto* pixels = static_cast<std::uint8_t*>(picture->pixels);
  // The loop runs over pitch times height, so any row padding is filled too. At 256 bytes a row
  // that makes 16384 bytes.
  for (int i = 0; i < picture->pitch * picture->h; ++i) {
    state = state * 1664525u + 1013904223u;
    // The top byte is the random one: in a generator modulo 2^32 the low byte repeats at least
    // every 256 steps, which would let the picture compress well.
    pixels[i] = static_cast<std::uint8_t>(state >> 24);
  }
  return picture;
}

TEST(PngWriter, StoresAPictureThatReadsBackAsTheOwnersAlone) {
  TempDir dir;
  const SurfacePtr picture = noisePicture();
  ASSERT_TRUE(picture);
  const std::string path = dir.file("shot.png");
  ASSERT_TRUE(PngWriter::save(picture.get(), path));
  const SurfacePtr back = readPng(path);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->w, 64);
  EXPECT_EQ(back->h, 64);
  // The first and last pixels and one inside, whose unequal coordinates would show up swapped
  // axes. PNG is lossless, so the tolerance is zero.
  for (const auto& [x, y] : std::array<std::pair<int, int>, 3>{{{0, 0}, {17, 40}, {63, 63}}}) {
    EXPECT_TRUE(near(readPixel(back.get(), x, y), readPixel(picture.get(), x, y), 0));
  }
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  // The mask drops the file type bits that st_mode also carries.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST(PngWriter, AFullDiskOrAMissingFolderLeavesTheNameAsItWas) {
  const SurfacePtr picture = noisePicture();
  ASSERT_TRUE(picture);
  struct Case {
    const char* name;
    const char* file;
    const char* earlier;  // what the name held before, or null
    bool diskFull;
  };
  const std::array<Case, 3> cases{{
      {"a full disk, no earlier file", "photo.png", nullptr, true},
      {"a full disk over an earlier file", "photo.png", "earlier", true},
      {"a file where the folder should be", "blocker/photo.png", nullptr, false},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    // A plain file cannot serve as a directory, so "blocker/photo.png" cannot be opened even by a
    // root user, whom folder permissions would not stop.
    ASSERT_TRUE(dir.write("blocker", "a file"));
    if (c.earlier != nullptr) {
      ASSERT_TRUE(dir.write(c.file, c.earlier));
    }
    bool saved = true;
    {
      // The limit ends with this block, before the checks below. It stays empty in the third case,
      // which has to fail because of its path alone.
      std::optional<FileSizeLimit> limit;
      if (c.diskFull) limit.emplace(1000);
      ASSERT_TRUE(!limit || limit->active());
      saved = PngWriter::save(picture.get(), dir.file(c.file));
    }
    EXPECT_FALSE(saved);
    if (c.earlier != nullptr) {
      // Opening the target for truncation before the new picture is complete would lose these
      // bytes.
      EXPECT_EQ(dir.read(c.file), c.earlier);
    } else {
      EXPECT_FALSE(std::filesystem::exists(dir.file(c.file))) << "not even an empty file";
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file(std::string(c.file) + ".tmp")));
  }
}

TEST(PngWriter, NothingToEncodeIsAFailure) {
  TempDir dir;
  EXPECT_TRUE(PngWriter::encode(nullptr).empty());
  EXPECT_FALSE(PngWriter::save(nullptr, dir.file("none.png")));
  EXPECT_FALSE(std::filesystem::exists(dir.file("none.png")));
  const SurfacePtr picture = noisePicture();
  EXPECT_FALSE(PngWriter::save(picture.get(), ""));
}

}  // namespace
}  // namespace engine::testing
