// Picture sizes read from the file header before any decoding, and the limit
// that the texture cache enforces with them: a small file that claims a huge
// picture is refused without allocating its pixels.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/app/Director.h"
#include "engine/platform/Log.h"
#include "engine/render/PictureHeader.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "support/Harness.h"
#include "support/Images.h"

namespace engine::testing {
namespace {

// Writes small picture files, some broken or claiming false sizes, and checks what the header
// reader reports and which of them the cache loads. Two helpers build the inputs by hand or
// through SDL_image, and the fixture collects log messages in a list, because a refusal shows both
// as a null texture and as a message naming the two sizes. The limit is inclusive and holds for
// each side separately, in direct and asynchronous loads alike.
constexpr Color4B kRed{255, 0, 0};

// Appends v with its highest byte first, the order PNG uses: 20000 is 0x4E20 and becomes 00 00 4E
// 20.
void put32(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xff);
}

// The first 33 bytes of a PNG whose header claims w × h pixels, and no picture data after it.
std::string pngHeaderOnly(std::uint32_t w, std::uint32_t h) {
  std::string bytes("\x89PNG\r\n\x1a\n", 8);
  // 13 counts the header data after the type: 4 bytes of width, 4 of height and the 5 below. With
  // 8 of signature and 4 each for length, type and CRC, that makes 33.
  put32(bytes, 13);
  bytes += "IHDR";
  put32(bytes, w);
  put32(bytes, h);
  // The explicit length keeps the zero bytes; built from the bare literal, the string would end
  // after two.
  bytes += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA
  put32(bytes, 0);                                  // CRC, never checked by the header reader
  return bytes;
}

// A baseline JPEG made by SDL_image: its frame header follows a JFIF segment.
bool writeJpeg(const std::string& path, int w, int h) {
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
  if (!surface) return false;
  SDL_FillRect(surface.get(), nullptr, SDL_MapRGBA(surface->format, 200, 40, 40, 255));
  return IMG_SaveJPG(surface.get(), path.c_str(), 90) == 0;
}

class PictureSizeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(harness.booted());
    setLogSink([this](const LogRecord& record) { lines.push_back(record.message); });
  }
  // The sink writes to lines, which is destroyed before harness; it has to go here, before a
  // message logged during the harness's destruction could reach it.
  void TearDown() override { setLogSink(nullptr); }
  TextureCache& cache() { return Director::instance().textureCache(); }

  Harness harness;
  std::vector<std::string> lines;
};

TEST_F(PictureSizeTest, HeadersGiveFormatAndSizeWithoutDecoding) {
  ASSERT_TRUE(writePng(harness.writable().file("wide.png"), 300, 7, kRed));
  ASSERT_TRUE(writeJpeg(harness.writable().file("photo"), 33, 65));
  const std::string header = pngHeaderOnly(20000, 20000);
  ASSERT_TRUE(harness.writable().write("claims-huge", header));
  // 20 bytes end right after the width (8 + 4 + 4 + 4), so the height is missing and the reader
  // must not report half a size.
  ASSERT_TRUE(harness.writable().write("cut-short", header.substr(0, 20)));
  ASSERT_TRUE(harness.writable().write("zero-wide", pngHeaderOnly(0, 10)));
  ASSERT_TRUE(harness.writable().write("html", "<html>not found</html>"));
  // Just the start and end markers: a JPEG by its first bytes, but without a frame header to give
  // a size.
  ASSERT_TRUE(harness.writable().write("jpeg-no-frame", std::string("\xff\xd8\xff\xd9", 4)));

  struct Case {
    const char* file;
    PictureFormat format;
    int w, h;
  };
  const std::array<Case, 8> cases{{
      {"wide.png", PictureFormat::Png, 300, 7},
      {"photo", PictureFormat::Jpeg, 33, 65},
      {"claims-huge", PictureFormat::Png, 20000, 20000},
      {"cut-short", PictureFormat::Unknown, 0, 0},
      {"zero-wide", PictureFormat::Unknown, 0, 0},
      {"html", PictureFormat::Unknown, 0, 0},
      {"jpeg-no-frame", PictureFormat::Unknown, 0, 0},
      {"missing", PictureFormat::Unknown, 0, 0},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const PictureHeader got = readPictureHeader(harness.writable().file(c.file));
    EXPECT_EQ(got.format, c.format);
    EXPECT_EQ(got.size.width, c.w);
    EXPECT_EQ(got.size.height, c.h);
  }
  // The JPEG decodes too, by content.
  Texture* photo = cache().textureFor(harness.writable().file("photo"));
  ASSERT_NE(photo, nullptr);
  EXPECT_EQ(photo->width(), 33);
  EXPECT_EQ(photo->height(), 65);
}

TEST_F(PictureSizeTest, PicturesBeyondTheLimitAreRefusedByBothLoads) {
  const PictureSize limit{64, 32};
  struct Case {
    const char* file;
    int w, h;
    bool loads;
  };
  // Each refused case is over by one on a single side. A height of 33 is still below 64, so
  // checking it against the width's limit would show.
  const std::array<Case, 4> cases{{
      {"fits", 64, 32, true},
      {"one-too-wide", 65, 32, false},
      {"one-too-tall", 64, 33, false},
      {"tiny", 1, 1, true},
  }};
  cache().setPictureLimit(limit);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = harness.writable().file(c.file);
    ASSERT_TRUE(writePng(path, c.w, c.h, kRed));
    lines.clear();
    Texture* direct = cache().textureFor(path);
    EXPECT_EQ(direct != nullptr, c.loads);
    // Otherwise the asynchronous load could be answered from the cache, without putting its own
    // limit to the test.
    cache().removeTexture(path);

    Texture* delivered = nullptr;
    int calls = 0;
    cache().loadAsync(path, limit, [&](Texture* texture) {
      ++calls;
      delivered = texture;
    });
    harness.step();
    ASSERT_EQ(calls, 1);
    EXPECT_EQ(delivered != nullptr, c.loads);
    EXPECT_EQ(cache().contains(path), c.loads);
    if (c.loads) {
      EXPECT_TRUE(lines.empty());
      continue;
    }
    ASSERT_EQ(lines.size(), 2u) << "one line for each load";
    const std::string size = std::to_string(c.w) + "x" + std::to_string(c.h);
    for (const std::string& line : lines) {
      EXPECT_NE(line.find(size + ", larger than 64x32"), std::string::npos) << line;
    }
  }
}

TEST_F(PictureSizeTest, AHugeClaimIsRefusedFromItsHeaderUnderTheDefaultLimit) {
  EXPECT_EQ(cache().pictureLimit().width, 4096);
  EXPECT_EQ(cache().pictureLimit().height, 4096);
  ASSERT_TRUE(harness.writable().write("huge.png", pngHeaderOnly(20000, 20000)));
  Texture::DecodeError error = Texture::DecodeError::None;
  EXPECT_EQ(
      Texture::decodeFile(harness.writable().file("huge.png"), TextureCache::kDefaultLimit, &error),
      nullptr);
  // The file has no picture data, so decoding would fail for another reason; TooLarge shows that
  // the header decided. At 4 bytes a pixel the claim would need 1.6 GB.
  EXPECT_EQ(error, Texture::DecodeError::TooLarge);
  EXPECT_EQ(cache().textureFor(harness.writable().file("huge.png")), nullptr);
  // Two refusals, one message: decodeFile hands back its error without logging, and the cache's
  // load writes the line.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("20000x20000, larger than 4096x4096"), std::string::npos) << lines[0];

  // The area doesn't matter, each side does: 4097 × 1 is refused although it has far fewer pixels
  // than 4096 × 4096.
  ASSERT_TRUE(writePng(harness.writable().file("edge.png"), 4096, 1, kRed));
  EXPECT_NE(cache().textureFor(harness.writable().file("edge.png")), nullptr);
  ASSERT_TRUE(writePng(harness.writable().file("over.png"), 4097, 1, kRed));
  EXPECT_EQ(cache().textureFor(harness.writable().file("over.png")), nullptr);
}

}  // namespace
}  // namespace engine::testing
