// TTF labels: line layout (explicit breaks, wrapping at spaces, between CJK
// characters and inside over-long words), block size, line height and colour
// as drawn, the outline, read-back, and the cached text picture.

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/app/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/render/FontCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/View.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/Harness.h"
#include "support/Images.h"

namespace engine::testing {
namespace {

constexpr int kSize = 20;

class LabelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(harness.booted());
    const char* env = std::getenv("TASSELFIN_TEST_FONT");
    // The test environment names the font; a run outside CTest uses the Debian package's copy.
    const std::string font = env && *env ? env : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // Fonts are read by content, so any TTF serves under the game's font name.
    ASSERT_TRUE(harness.assets().write("font/Test.otf", FileUtils::instance().readAll(font)));
    scene = Scene::create();
    layer = Layer::create();
    scene->addChild(layer);
    Director::instance().runWithScene(scene);
  }

  // Width of text in the test font, as the layout measures it.
  int widthOf(const std::string& text) {
    TTF_Font* font = FontCache::instance().font(harness.assets().file("font/Test.otf"), kSize);
    int w = 0, h = 0;
    TTF_SizeUTF8(font, text.c_str(), &w, &h);
    return w;
  }

  Label* make(const std::string& text) { return Label::createTTF(text, "font/Test.otf", kSize); }

  // Rows of the framebuffer (design y, up) holding a pixel brighter than the background
  // inside the column range.
  std::vector<int> inkRows(float x0, float x1, float y0, float y1) {
    std::vector<int> rows;
    for (int y = static_cast<int>(y0); y <= static_cast<int>(y1); ++y) {
      for (int x = static_cast<int>(x0); x <= static_cast<int>(x1); ++x) {
        if (harness.pixelAtDesign(x + 0.5f, y + 0.5f).r > 128) {
          rows.push_back(y);
          break;
        }
      }
    }
    return rows;
  }

  Harness harness;
  Scene* scene = nullptr;
  Layer* layer = nullptr;
};

TEST_F(LabelTest, LinesBreakAtNewlinesSpacesCjkAndInsideLongWords) {
  struct Case {
    const char* name;
    std::string text;
    std::string widthFrom;  // the max width is this text's width; empty: no wrap
    std::vector<std::string> lines;
  };
  const std::array<Case, 14> cases{{
      {"no width, no wrap", "aaa bbb ccc", "", {"aaa bbb ccc"}},
      {"explicit breaks", "one\ntwo\n\nfour", "", {"one", "two", "", "four"}},
      {"wraps at the last space that fits", "aaa bbb ccc", "aaa bbb", {"aaa bbb", "ccc"}},
      {"spaces at a break vanish", "aaa    bbb", "www", {"aaa", "bbb"}},
      {"leading spaces that do not fit are a break, not part of the word",
       "    aaa bbb",
       "www",
       {"aaa", "bbb"}},
      {"a long word is cut where it stops fitting", "abcdefgh", "abcd", {"abcd", "efgh"}},
      {"between CJK characters", "あいうえおか", "あいう", {"あいう", "えおか"}},
      {"CJK after latin without a space", "ab？【】", "ab？", {"ab？", "【】"}},
      {"a question mark never begins a line", "あいう？えお", "あいう", {"あい", "う？え", "お"}},
      {"nor a closing bracket", "あいう】えお", "あいう", {"あい", "う】え", "お"}},
      {"nor a run of full stop and comma", "あいう。、えお", "あいう", {"あい", "う。、", "えお"}},
      {"an opening bracket never ends a line", "あい【うえ", "あいう", {"あい", "【うえ"}},
      {"a closing mark after a space stays on its line", "aaa bbb )", "aaa bbb", {"aaa", "bbb )"}},
      {"explicit break inside a wrapped text",
       "aaa bbb\nccc ddd",
       "www",
       {"aaa", "bbb", "ccc", "ddd"}},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Label* label = make(c.text);
    if (!c.widthFrom.empty()) label->setMaxLineWidth(static_cast<float>(widthOf(c.widthFrom)));
    EXPECT_EQ(label->lines(), c.lines);
    EXPECT_EQ(label->lineCount(), c.lines.size());
    int widest = 0;
    for (const std::string& line : c.lines) widest = std::max(widest, widthOf(line));
    EXPECT_FLOAT_EQ(label->contentSize().width, static_cast<float>(widest));
    EXPECT_FLOAT_EQ(label->contentSize().height, label->lineHeight() * c.lines.size());
    if (!c.widthFrom.empty()) {
      EXPECT_LE(label->contentSize().width, label->maxLineWidth());
    }
  }
}

TEST_F(LabelTest, ContentSizeIsWidestLineTimesLineHeight) {
  Label* label = make("a bb ccc dddd");
  label->setLineHeight(40);
  label->setMaxLineWidth(static_cast<float>(widthOf("ccc dddd")) + 0.5f);
  EXPECT_EQ(label->lines(), (std::vector<std::string>{"a bb ccc", "dddd"}));
  EXPECT_FLOAT_EQ(label->contentSize().width, static_cast<float>(widthOf("a bb ccc")));
  EXPECT_FLOAT_EQ(label->contentSize().height, 80);
  // Wider than every line: the block shrinks to the text, so an anchored label centres on it.
  label->setMaxLineWidth(480);
  EXPECT_EQ(label->lineCount(), 1u);
  EXPECT_FLOAT_EQ(label->contentSize().width, static_cast<float>(widthOf("a bb ccc dddd")));
  EXPECT_FLOAT_EQ(label->contentSize().height, 40);
}

TEST_F(LabelTest, LinesAreDrawnLineHeightApartFromTheTop) {
  struct Case {
    float lineHeight;
  };
  const std::array<Case, 3> cases{{{20}, {24}, {40}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lineHeight);
    // Block letters: every line's ink starts on the same row of its slot.
    Label* label = make("HH\nHH\nHH");
    label->setLineHeight(c.lineHeight);
    label->setAnchorPoint(0, 1);
    label->setPosition(100, 1000);
    layer->addChild(label);
    harness.step();
    const std::vector<int> rows = inkRows(100, 100 + label->contentSize().width, 900, 1040);
    label->removeFromParent();
    ASSERT_FALSE(rows.empty());
    // The top row of each run of ink, lowest line first.
    std::vector<int> tops;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (i + 1 == rows.size() || rows[i + 1] != rows[i] + 1) tops.push_back(rows[i]);
    }
    ASSERT_EQ(tops.size(), 3u);
    // One pixel of slack: the software backend samples textures up to a texel off.
    EXPECT_NEAR(tops[2] - tops[1], c.lineHeight, 1);
    EXPECT_NEAR(tops[1] - tops[0], c.lineHeight, 1);
    EXPECT_NEAR(tops[2] - tops[0], 2 * c.lineHeight, 1);
    // The first line sits inside the block's top slot.
    EXPECT_LE(tops[2], 1000 + 1);
    EXPECT_GT(tops[2], 1000 - static_cast<int>(c.lineHeight) - 2);
  }
}

TEST_F(LabelTest, ColourDefaultsToWhiteAndFollowsSetTextColor) {
  Label* label = make("HHHH");
  EXPECT_EQ(label->textColor(), Color4B::white());
  label->setPosition(320, 568);
  layer->addChild(label);
  harness.step();
  // The stems of the letters are fully covered, so the brightest pixel is the text colour.
  auto brightest = [&]() {
    Color4B best{0, 0, 0, 0};
    const Rect box = label->boundingBox();
    for (int y = static_cast<int>(box.minY()); y < box.maxY(); ++y) {
      for (int x = static_cast<int>(box.minX()); x < box.maxX(); ++x) {
        const Color4B p = harness.pixelAtDesign(x + 0.5f, y + 0.5f);
        if (p.r + p.g + p.b > best.r + best.g + best.b) best = p;
      }
    }
    return best;
  };
  EXPECT_TRUE(near(brightest(), Color4B::white(), 2)) << describe(brightest());
  label->setTextColor(Color4B(0, 255, 0));
  harness.step();
  EXPECT_TRUE(near(brightest(), Color4B(0, 255, 0), 2)) << describe(brightest());
}

TEST_F(LabelTest, OutlineDrawsAroundTheGlyphs) {
  // White text over a grey card: only an outline brings black pixels.
  ASSERT_TRUE(writePng(harness.assets().file("grey.png"), 300, 100, Color4B(128, 128, 128)));
  Sprite* card = Sprite::create("grey.png");
  card->setPosition(320, 568);
  layer->addChild(card);
  Label* label = make("Purchased");
  label->setPosition(320, 568);
  layer->addChild(label);
  auto darkPixels = [&]() {
    int count = 0;
    for (int y = 530; y < 606; ++y) {
      for (int x = 200; x < 440; ++x) {
        if (harness.pixelAtDesign(x + 0.5f, y + 0.5f).r < 40) ++count;
      }
    }
    return count;
  };
  harness.step();
  EXPECT_EQ(darkPixels(), 0);
  const Size plain = label->contentSize();

  label->enableOutline(Color4B::black(), 2);
  EXPECT_TRUE(label->hasOutline());
  EXPECT_EQ(label->outlineColor(), Color4B::black());
  EXPECT_EQ(label->outlineWidth(), 2);
  harness.step();
  EXPECT_GT(darkPixels(), 50);
  // The outline spills over the block; the layout stays that of the text.
  EXPECT_EQ(label->contentSize(), plain);
}

TEST_F(LabelTest, ReadBackReportsTheStyle) {
  Label* label = make("Hello");
  label->setTextColor(Color4B::black());
  label->setMaxLineWidth(300);
  label->setLineHeight(24);
  EXPECT_EQ(label->text(), "Hello");
  EXPECT_EQ(label->fontFile(), "font/Test.otf");
  EXPECT_EQ(label->fontPath(), harness.assets().file("font/Test.otf"));
  EXPECT_FLOAT_EQ(label->fontSize(), kSize);
  EXPECT_EQ(label->textColor(), Color4B::black());
  EXPECT_FALSE(label->hasOutline());
  EXPECT_FLOAT_EQ(label->maxLineWidth(), 300);
  EXPECT_FLOAT_EQ(label->lineHeight(), 24);
  EXPECT_EQ(label->lineCount(), 1u);
  EXPECT_EQ(label->anchorPoint(), Vec2(0.5f, 0.5f));
}

TEST_F(LabelTest, TextPictureIsRebuiltOnlyAfterAChange) {
  Label* label = make("cached");
  label->setPosition(320, 568);
  layer->addChild(label);
  harness.advance(0.1f);
  EXPECT_EQ(label->renderCount(), 1u);

  struct Case {
    const char* change;
    std::function<void()> apply;
    std::size_t renders;
  };
  const std::array<Case, 6> cases{{
      {"same text", [&] { label->setText("cached"); }, 1},
      {"moved and faded",
       [&] {
         label->setPosition(300, 500);
         label->setOpacity(100);
       },
       1},
      {"new text", [&] { label->setText("changed"); }, 2},
      {"new colour", [&] { label->setTextColor(Color4B::black()); }, 3},
      {"same colour", [&] { label->setTextColor(Color4B::black()); }, 3},
      {"outline", [&] { label->enableOutline(Color4B::white(), 2); }, 4},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    c.apply();
    harness.step();
    harness.step();
    EXPECT_EQ(label->renderCount(), c.renders);
  }
}

TEST_F(LabelTest, MissingFontGivesAnEmptyLabel) {
  std::vector<std::string> lines;
  setLogSink([&lines](const LogRecord& record) { lines.push_back(record.message); });
  Label* label = Label::createTTF("text", "font/None.otf", 20);
  setLogSink(nullptr);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->contentSize(), Size(0, 0));
  EXPECT_EQ(label->text(), "text");
  EXPECT_EQ(lines.size(), 1u);
  label->setPosition(320, 568);
  layer->addChild(label);
  harness.step();
  EXPECT_EQ(harness.view()->renderer().quadsThisFrame(), 0u);
}

}  // namespace
}  // namespace engine::testing
