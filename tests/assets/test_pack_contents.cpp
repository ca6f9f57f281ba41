// The generated pack holds every picture, sound and font the game looks up,
// decodable, with the sizes the layout relies on, and with the frames of each
// animation distinct where the player must see a change.

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Common.h"
#include "Constants.h"
#include "GameApplication.h"
#include "Masters.h"
#include "PackPaths.h"
#include "PictureInventory.h"
#include "ShopParent.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/PictureHeader.h"
#include "support/Images.h"

namespace assetcheck {
namespace {

using Surface = engine::SurfacePtr;
struct FreeMusic {
  void operator()(Mix_Music* m) const { Mix_FreeMusic(m); }
};
using Music = std::unique_ptr<Mix_Music, FreeMusic>;
struct FreeChunk {
  void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
};
using Chunk = std::unique_ptr<Mix_Chunk, FreeChunk>;

// The picture as RGBA32, or null when missing or not decodable.
Surface load(const std::string& name) {
  return engine::testing::readPng(packRoot() + "ui/" + name);
}

bool samePixels(SDL_Surface* a, SDL_Surface* b) {
  if (a->w != b->w || a->h != b->h) return false;
  for (int y = 0; y < a->h; ++y) {
    const auto* ra = static_cast<const unsigned char*>(a->pixels) + y * a->pitch;
    const auto* rb = static_cast<const unsigned char*>(b->pixels) + y * b->pitch;
    if (std::memcmp(ra, rb, static_cast<std::size_t>(a->w) * 4) != 0) return false;
  }
  return true;
}

// Share of pixels that are not fully transparent, in [0, 1].
double coverage(SDL_Surface* s) {
  long opaque = 0;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = static_cast<const unsigned char*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < s->w; ++x) opaque += row[x * 4 + 3] != 0;
  }
  return static_cast<double>(opaque) / (static_cast<double>(s->w) * s->h);
}

class Pack : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::FileUtils::instance().setAssetRoot(packRoot());
    engine::FileUtils::instance().setSearchPaths({"ui"});
  }
};

TEST_F(Pack, EveryPictureOfTheInventoryDecodesAndShowsSomething) {
  const std::vector<std::string> names = PictureInventory::names();
  // 113 fixed names plus the families of the masters.
  ASSERT_GE(names.size(), 124u);
  std::vector<std::string> bad;
  for (const std::string& name : names) {
    Surface s = load(name);
    if (!s) {
      bad.push_back(name + ": missing or not a picture");
    } else if (coverage(s.get()) < 0.01) {
      bad.push_back(name + ": (almost) fully transparent");
    }
  }
  EXPECT_TRUE(bad.empty()) << bad.size() << " bad pictures:" << joined(bad);
}

TEST_F(Pack, NoPictureIsLargerThanTheLaunchLetsDecode) {
  const engine::PictureSize limit = GameApplication::largestPicture();
  std::vector<std::string> bad;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(packRoot() + "ui")) {
    if (!entry.is_regular_file() || entry.path().extension() != ".png") continue;
    const engine::PictureHeader header = engine::readPictureHeader(entry.path().string());
    if (header.format != engine::PictureFormat::Png || !limit.holds(header.size)) {
      bad.push_back(entry.path().string() + ": " + std::to_string(header.size.width) + "x" +
                    std::to_string(header.size.height));
    }
  }
  EXPECT_TRUE(bad.empty()) << "beyond " << limit.width << "x" << limit.height << ":" << joined(bad);
}

TEST_F(Pack, PictureSizesFitTheLayout) {
  const int areas = static_cast<int>(Common::getCSV("area").size());
  struct Case {
    const char* name;
    int minW, maxW, minH, maxH;
  };
  const std::array<Case, 14> cases = {{
      {"background.png", 640 * areas, 640 * areas, 1136, 1136},  // one picture spans every area
      {"white.png", 640, 640, 1136, 1136},
      {"bg_splash.png", 640, 640, 1136, 1136},
      {"menu_background.png", 640, 640, 1136, 1136},
      {"bg_ad.png", 640, 640, 1, 90},         // stays under the footer close button
      {"header_main.png", 480, 480, 1, 79},   // its inner fractions meet the frame's
      {"list_shop.png", 640, 640, 159, 159},  // W x 0.14 H rows
      {"list_zukan.png", 1, 320, 1, 306},     // two cells per 0.27 H row
      {"btn_footer_1.png", 1, 160, 1, 140},   // four across the width
      {"btn_buy.png", 1, 133, 1, 98},         // place + 8 + buy fit beside the text
      {"number/number0.png", 1, 28, 1, 48},   // pitch 28
      {"number/spnumber0.png", 1, 28, 1, 48},
      {"tutorial2.png", 1, 640, 1, 360},  // clears the pointer at 0.66 H
      {"tutorial1.png", 1, 640, 1, 520},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Surface s = load(c.name);
    ASSERT_NE(s, nullptr);
    EXPECT_GE(s->w, c.minW);
    EXPECT_LE(s->w, c.maxW);
    EXPECT_GE(s->h, c.minH);
    EXPECT_LE(s->h, c.maxH);
  }
  // An album photo has the viewfinder's size and stands where the placeholder does.
  Surface finder = load("camera_mono.png");
  Surface placeholder = load("list_zukan_noimage.png");
  Surface frame = load("bord_photo2.png");
  ASSERT_TRUE(finder && placeholder && frame);
  EXPECT_EQ(placeholder->w, finder->w);
  EXPECT_EQ(placeholder->h, finder->h);
  EXPECT_GE(frame->w, finder->w);
  EXPECT_GE(frame->h, finder->h);
  // The two gift badges, 0.035 W apart, end on the same right edge.
  Surface one = load("btn_footer_3_tsuti.png");
  Surface two = load("btn_footer_2keta.png");
  ASSERT_TRUE(one && two);
  EXPECT_NEAR(two->w - one->w, 44.8, 1.0);
}

TEST_F(Pack, CatFramesLineUpAndChangeWhereTheyMust) {
  const int cats = static_cast<int>(Common::getCSV("chara").size());
  std::vector<Surface> portraits;
  for (int cat = 1; cat <= cats; ++cat) {
    SCOPED_TRACE("cat " + std::to_string(cat));
    std::vector<Surface> poses;
    for (const std::string& name : PictureInventory::catPoses(cat)) poses.push_back(load(name));
    for (const Surface& p : poses) ASSERT_NE(p, nullptr);
    // Anchored at the bottom middle: every frame the same size keeps the feet still.
    for (const Surface& p : poses) {
      EXPECT_EQ(p->w, poses[0]->w);
      EXPECT_EQ(p->h, poses[0]->h);
    }
    EXPECT_FALSE(samePixels(poses[0].get(), poses[1].get())) << "eat1 and eat2 are the same";
    EXPECT_FALSE(samePixels(poses[3].get(), poses[4].get())) << "move1 and move2 are the same";
    portraits.push_back(std::move(poses[0]));
  }
  for (std::size_t a = 0; a < portraits.size(); ++a)
    for (std::size_t b = a + 1; b < portraits.size(); ++b)
      EXPECT_FALSE(samePixels(portraits[a].get(), portraits[b].get()))
          << "cats " << a + 1 << " and " << b + 1 << " look the same";
  Surface walk1 = load("invader/move1.png");
  Surface walk2 = load("invader/move2.png");
  ASSERT_TRUE(walk1 && walk2);
  EXPECT_FALSE(samePixels(walk1.get(), walk2.get()));
}

// The largest difference of one channel between two pixels of an RGBA32 surface.
int channelStep(SDL_Surface* s, int x1, int x2, int y) {
  const auto* row = static_cast<const unsigned char*>(s->pixels) + y * s->pitch;
  int most = 0;
  for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(row[x1 * 4 + c] - row[x2 * 4 + c]));
  return most;
}

TEST_F(Pack, TheYardBackgroundRunsOnAcrossEveryAreaEdge) {
  Surface yard = load("background.png");
  ASSERT_NE(yard, nullptr);
  const int areas = yard->w / 640;
  ASSERT_GE(areas, 2) << "the pack's yard has one area only: no edge to check";
  // A seam is a step at the edge between columns that are each smooth on their own side. Sky
  // and lawn are checked (the top quarter and the bottom half); things drawn on them may make a
  // step in a few rows.
  struct Band {
    const char* name;
    int from, to;
  };
  const std::array<Band, 2> bands{{{"sky", 0, yard->h / 4}, {"lawn", yard->h / 2, yard->h}}};
  for (int edge = 640; edge < yard->w; edge += 640) {
    for (const Band& band : bands) {
      SCOPED_TRACE(std::string(band.name) + " at x " + std::to_string(edge));
      int steps = 0;
      for (int y = band.from; y < band.to; ++y) {
        const bool smoothSides = channelStep(yard.get(), edge - 2, edge - 1, y) <= 2 &&
                                 channelStep(yard.get(), edge, edge + 1, y) <= 2;
        if (smoothSides && channelStep(yard.get(), edge - 1, edge, y) > 5) ++steps;
      }
      EXPECT_LT(steps, (band.to - band.from) / 50) << steps << " rows jump at the edge";
    }
  }
}

TEST_F(Pack, DigitPicturesDiffer) {
  for (const char* family : {"number/number", "number/spnumber"}) {
    std::vector<Surface> digits;
    for (int d = 0; d <= 9; ++d) digits.push_back(load(family + std::to_string(d) + ".png"));
    for (int a = 0; a <= 9; ++a) {
      ASSERT_NE(digits[a], nullptr) << family << a;
      for (int b = a + 1; b <= 9; ++b)
        EXPECT_FALSE(samePixels(digits[a].get(), digits[b].get())) << family << a << " vs " << b;
    }
  }
}

TEST_F(Pack, SoundsDecodeAsMp3WithFittingLengths) {
  // No sound card needed: the dummy driver unless the environment picked one.
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
  ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
  ASSERT_NE(Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3, 0) << Mix_GetError();
  ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
  struct Case {
    const char* path;
    double minSeconds, maxSeconds;
  };
  const std::array<Case, 12> cases = {{
      {"sound/bgm/bgm_main.mp3", 15, 40},
      {"sound/bgm/bgm_noraneko.mp3", 15, 40},
      {"sound/se/se_kettei.mp3", 0.05, 1.5},
      {"sound/se/se_cancel.mp3", 0.05, 1.5},
      {"sound/se/se_kounyu.mp3", 0.05, 2},
      {"sound/se/se_setti.mp3", 0.05, 1.5},
      {"sound/se/se_tidy.mp3", 0.05, 1.5},
      {"sound/se/se_nakigoe.mp3", 0.2, 2},
      {"sound/se/se_camera.mp3", 0.05, 1.5},
      {"sound/se/se_takaraget.mp3", 0.3, 3},
      {"sound/se/se_noraneko.mp3", 0.05, 2},
      {"sound/se/se_touso.mp3", 0.2, 2},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Music music(Mix_LoadMUS((packRoot() + c.path).c_str()));
    ASSERT_NE(music, nullptr) << Mix_GetError();
    EXPECT_EQ(Mix_GetMusicType(music.get()), MUS_MP3);
    const double seconds = Mix_MusicDuration(music.get());
    EXPECT_GE(seconds, c.minSeconds);
    EXPECT_LE(seconds, c.maxSeconds);
  }
  Mix_CloseAudio();
  Mix_Quit();
  SDL_Quit();
  // Distinct effects: no two files share their bytes.
  const auto& files = engine::FileUtils::instance();
  for (std::size_t a = 0; a < cases.size(); ++a)
    for (std::size_t b = a + 1; b < cases.size(); ++b)
      EXPECT_NE(files.readAll(packRoot() + cases[a].path),
                files.readAll(packRoot() + cases[b].path))
          << cases[a].path << " vs " << cases[b].path;
}

// The mix has headroom and nothing clicks: decoded as the game's mixer decodes them, the music's
// peak plus any effect's stays below full scale (one effect plays over the music at a time, both
// at full volume), every sound starts from near silence, and a music track also ends there, so
// its loop point (where a decoder may leave a gap) is no jump either.
TEST_F(Pack, SoundsLeaveHeadroomOverTheMusicAndStartWithoutAJump) {
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
  ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
  ASSERT_NE(Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3, 0) << Mix_GetError();
  ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
  struct Decoded {
    int peak = 0;
    // The sound's first sample and its largest step from one sample to the next in the first
    // 2 ms; the same for the last sample and the last 2 ms. A fade keeps both small, a jump not.
    int startJump = 0;
    int endJump = 0;
  };
  const auto decode = [](const std::string& path) {
    Decoded d;
    Chunk chunk(Mix_LoadWAV((packRoot() + path).c_str()));
    EXPECT_NE(chunk, nullptr) << path << ": " << Mix_GetError();
    if (!chunk) return d;
    const auto* samples = reinterpret_cast<const Sint16*>(chunk->abuf);
    const std::size_t n = chunk->alen / sizeof(Sint16);
    constexpr std::size_t kEdge = 44;  // 2 ms at 22050 Hz
    // A decoder may put the encoder's delay before the sound as exact silence.
    std::size_t first = 0;
    while (first < n && samples[first] == 0) ++first;
    if (first == n) return d;
    const auto at = [samples](std::size_t i) { return static_cast<int>(samples[i]); };
    d.startJump = std::abs(at(first));
    d.endJump = std::abs(at(n - 1));
    for (std::size_t i = 0; i < n; ++i) {
      d.peak = std::max(d.peak, std::abs(at(i)));
      if (i == 0) continue;
      const int step = std::abs(at(i) - at(i - 1));
      if (i > first && i <= first + kEdge) d.startJump = std::max(d.startJump, step);
      if (i + kEdge >= n) d.endJump = std::max(d.endJump, step);
    }
    return d;
  };
  constexpr int kFullScale = 32767;
  constexpr int kQuiet = kFullScale / 50;
  const std::array<const char*, 2> music = {"sound/bgm/bgm_main.mp3", "sound/bgm/bgm_noraneko.mp3"};
  const std::array<const char*, 10> effects = {
      "sound/se/se_kettei.mp3", "sound/se/se_cancel.mp3",    "sound/se/se_kounyu.mp3",
      "sound/se/se_setti.mp3",  "sound/se/se_tidy.mp3",      "sound/se/se_nakigoe.mp3",
      "sound/se/se_camera.mp3", "sound/se/se_takaraget.mp3", "sound/se/se_noraneko.mp3",
      "sound/se/se_touso.mp3"};
  int loudestMusic = 0;
  for (const char* path : music) {
    SCOPED_TRACE(path);
    const Decoded d = decode(path);
    EXPECT_LT(d.startJump, kQuiet) << "the music starts with a jump";
    EXPECT_LT(d.endJump, kQuiet) << "the loop point jumps";
    loudestMusic = std::max(loudestMusic, d.peak);
  }
  for (const char* path : effects) {
    SCOPED_TRACE(path);
    const Decoded d = decode(path);
    EXPECT_LT(d.startJump, kQuiet) << "the effect starts with a jump";
    // A tenth of headroom for the mixer's resampling to the device rate.
    EXPECT_LT(loudestMusic + d.peak, kFullScale * 9 / 10)
        << "music peak " << loudestMusic << " + effect peak " << d.peak;
  }
  Mix_CloseAudio();
  Mix_Quit();
  SDL_Quit();
}

// The album lies on a half-dark dim over the book: a see-through frame would show the book
// through an empty cell, so both photo frames are opaque inside their outline.
TEST_F(Pack, PhotoFramesHaveAnOpaqueMat) {
  for (const char* name : {"bord_photo.png", "bord_photo_big.png"}) {
    SCOPED_TRACE(name);
    const Surface frame = load(name);
    ASSERT_TRUE(frame);
    int seeThrough = 0;
    // Inside the outline's anti-aliased edge.
    for (int y = 4; y < frame->h - 4; ++y) {
      for (int x = 4; x < frame->w - 4; ++x) {
        if (engine::testing::readPixel(frame.get(), x, y).a != 255) ++seeThrough;
      }
    }
    EXPECT_EQ(seeThrough, 0);
  }
}

TEST_F(Pack, ThePluginOffersAProductForEveryCoinPack) {
  // The buy button asks for "coin" + key, and a success is matched on the store identifier from
  // its sixteenth character on, so each pack needs its product with a 15-character prefix.
  const std::string config =
      engine::FileUtils::instance().readAll(packRoot() + "plugin/purchase.cfg");
  ASSERT_FALSE(config.empty()) << "no purchase plugin configuration in the pack";
  std::vector<std::vector<std::string>> products;
  for (const std::string& line : Common::split(config, "\n"))
    if (!line.empty() && line[0] != '#') products.push_back(Common::split(line, ","));
  for (const auto& pack : Common::getCSV("purchase")) {
    ASSERT_FALSE(pack.empty());
    SCOPED_TRACE("pack " + pack[masters::Purchase::kKey]);
    const std::vector<std::string>* product = nullptr;
    for (const auto& p : products)
      if (!p.empty() && p[0] == "coin" + pack[masters::Purchase::kKey]) product = &p;
    ASSERT_NE(product, nullptr) << "no product coin" << pack[0];
    ASSERT_GE(product->size(), 2u);
    const std::string& store = (*product)[1];
    EXPECT_EQ(store.size(), kStoreIdentifierPrefixLength + pack[0].size()) << store;
    EXPECT_EQ(store.substr(std::min(kStoreIdentifierPrefixLength, store.size())), pack[0]) << store;
  }
}

TEST_F(Pack, TheLocalHouseAdServerHasAPictureAndAPageAtEveryPathTheShopAsks) {
  const char* binary = std::getenv("TASSELFIN_BINARY_DIR");
  const std::string served =
      std::string(binary != nullptr ? binary : TASSELFIN_BUILD_ROOT) + "/house_ads";
  const std::string origin = "http://" + ShopParent::houseAdHost();
  engine::FileUtils& files = engine::FileUtils::instance();
  for (int n = 1; n <= ShopParent::kHouseAdIcons; ++n) {
    SCOPED_TRACE(n);
    const std::string icon = ShopParent::houseAdIconURL(n).substr(origin.size());
    const std::string page = ShopParent::houseAdPageURL(n).substr(origin.size());
    const engine::Size picture = engine::testing::pngSize(served + icon);
    ASSERT_GT(picture.width, 0) << served + icon;
    // Shown at 0.79 with 0.19 W between centres: wider than about 150 units, they would touch.
    EXPECT_LE(picture.width, 150);
    EXPECT_GT(picture.width, 60);
    const std::string html = files.readAll(served + page);
    ASSERT_FALSE(html.empty()) << served + page;
    EXPECT_NE(html.find("img/homeicon" + std::to_string(n) + ".png"), std::string::npos)
        << "the page shows its own icon";
  }
}

}  // namespace
}  // namespace assetcheck
