// Both font files of the pack draw every character the game can show: the
// texts of the masters, ASCII for the code's own messages, and the brackets
// and question mark the code writes in full width. Their licences go with them.

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Common.h"
#include "PackPaths.h"
#include "engine/platform/FileUtils.h"

namespace assetcheck {
namespace {

// Closes the font when its owner goes out of scope; unique_ptr skips the call for null, so a
// failed open needs no special case.
struct CloseFont {
  void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
using Font = std::unique_ptr<TTF_Font, CloseFont>;

// Decodes UTF-8; a broken sequence is reported through `ok`.
std::vector<std::uint32_t> codepoints(const std::string& s, bool& ok) {
  std::vector<std::uint32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits tell how many continuation bytes follow. A stray continuation
    // byte, or one from 0xF8 up, matches no pattern and gives -1.
    const int extra = c < 0x80           ? 0
                      : (c >> 5) == 0x6  ? 1
                      : (c >> 4) == 0xE  ? 2
                      : (c >> 3) == 0x1E ? 3
                                         : -1;
    // The sign is tested first, because -1 cast to size_t would wrap. The last byte's index must
    // stay below the size: at i = 1 with two extra bytes in a 3-byte string, 3 >= 3 means cut
    // short. The characters decoded so far are still returned.
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
      ok = false;
      return out;
    }
    // The mask drops the length bits of the lead byte, and each continuation byte then adds six
    // bits. For E3 80 90, E3 & 0x0F is 3, then 0xC0, then 0x3010.
    std::uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
      if ((cc & 0xC0) != 0x80) {
        ok = false;
        return out;
      }
      cp = (cp << 6) | (cc & 0x3F);
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

std::string hex(std::uint32_t cp) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
  return buf;
}

TEST(PackFonts, BothNamesDrawEveryCharacterTheGameShows) {
  engine::FileUtils::instance().setAssetRoot(packRoot());
  engine::FileUtils::instance().setSearchPaths({"ui"});
  std::set<std::uint32_t> needed = {0x3010, 0x3011, 0xFF1F};  // 【 】 ？
  // Printable ASCII only: the loop ends at 0x7E, before the DEL control character.
  for (std::uint32_t c = 0x20; c < 0x7F; ++c) needed.insert(c);
  const std::array<const char*, 12> masters = {"push",     "chara",    "souvenir",  "toy",
                                               "toy_spot", "food",     "food_spot", "anime",
                                               "area",     "exchange", "login",     "purchase"};
  for (const char* m : masters) {
    const CsvTable table = Common::getCSV(m);
    // An empty table would add no characters and let the glyph check pass without testing its
    // texts; only purchase may be empty.
    ASSERT_FALSE(table.empty() && std::string(m) != "purchase") << m;
    for (std::size_t r = 0; r < table.size(); ++r) {
      for (const std::string& field : table[r]) {
        bool ok = true;
        // Control characters such as line breaks are left out, since they need no glyph. The flag
        // starts true for each field because codepoints() only ever clears it.
        for (std::uint32_t cp : codepoints(field, ok))
          if (cp >= 0x20) needed.insert(cp);
        EXPECT_TRUE(ok) << m << ".csv, data row " << r + 1 << ": not UTF-8";
      }
    }
  }

  ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
  for (const char* name : {"ui/font/FOT-YurukaStd-UB.otf", "ui/font/FOT-KurokaneStd-EB.otf"}) {
    SCOPED_TRACE(name);
    // The font lives for one pass of the loop, so it is closed before TTF_Quit() runs below.
    Font font(TTF_OpenFont((packRoot() + name).c_str(), 24));
    ASSERT_NE(font, nullptr) << TTF_GetError();
    // Gathered instead of failing at the first gap, so one run lists all the missing characters,
    // in code point order.
    std::vector<std::string> missing;
    for (std::uint32_t cp : needed)
      if (!TTF_GlyphIsProvided32(font.get(), cp)) missing.push_back(hex(cp));
    EXPECT_TRUE(missing.empty()) << "no glyph for:" << joined(missing);
  }
  TTF_Quit();
}

TEST(PackFonts, EachFontTravelsWithItsLicence) {
  const auto& files = engine::FileUtils::instance();
  EXPECT_NE(files.readAll(packRoot() + "ui/font/LICENSE-Apache-2.0.txt").find("Apache License"),
            std::string::npos);
  EXPECT_NE(files.readAll(packRoot() + "ui/font/COPYRIGHT-MTLmr3m.txt").find("Apache"),
            std::string::npos);
  // A second face under the card's name brings its own copyright notice.
  const std::string labels = files.readAll(packRoot() + "ui/font/FOT-YurukaStd-UB.otf");
  const std::string card = files.readAll(packRoot() + "ui/font/FOT-KurokaneStd-EB.otf");
  // Both reads must hold data before the comparison, as two empty strings would be equal and skip
  // the check for the third notice.
  ASSERT_FALSE(labels.empty());
  ASSERT_FALSE(card.empty());
  if (card != labels) {
    EXPECT_NE(files.readAll(packRoot() + "ui/font/COPYRIGHT-MTLc3m.txt").find("Apache"),
              std::string::npos);
  }
}

}  // namespace
}  // namespace assetcheck
