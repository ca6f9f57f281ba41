#include "engine/scene/Label.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>

#include "engine/core/Utf8.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/render/FontCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlHandle.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

struct CodePoint {
  std::uint32_t value;
  std::size_t offset;  // byte offset in the paragraph
};

// Malformed bytes count as one code point each, so any input still lays out.
std::vector<CodePoint> decodeUtf8(const std::string& s) {
  std::vector<CodePoint> out;
  std::size_t i = 0;
  while (i < s.size()) {
    char32_t value = 0;
    std::size_t length = decodeUtf8At(s, i, &value);
    if (length == 0) {
      length = 1;
      value = static_cast<unsigned char>(s[i]);
    }
    out.push_back({value, i});
    i += length;
  }
  return out;
}

bool isSpace(std::uint32_t cp) {
  return cp == ' ' || cp == '\t';
}

// Scripts written without spaces, where a line may break between any two characters.
bool isCjk(std::uint32_t cp) {
  return (cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0x2E80 && cp <= 0x9FFF) ||
         (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
         (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFFEF) ||
         (cp >= 0x20000 && cp <= 0x2FFFF);
}

// Marks that close a phrase: a line never begins with one, so the character before comes along.
bool isClosingMark(std::uint32_t cp) {
  static constexpr char32_t kMarks[] =
      U")]},.:;?!%"
      U"\u3001\u3002\uFF0C\uFF0E\u30FB\uFF1A\uFF1B\uFF1F\uFF01\u203C\u2047\u2048\u2049"
      U"\uFF09\uFF3D\uFF5D\u3015\u3009\u300B\u300D\u300F\u3011\u3019\u3017\u301F"
      U"\u2019\u201D\uFF60\u00BB\uFF61\uFF64\uFF63"
      U"\u309D\u309E\u30FD\u30FE\u3005\u303B\u30FC"
      U"\u3041\u3043\u3045\u3047\u3049\u3063\u3083\u3085\u3087\u308E\u3095\u3096"
      U"\u30A1\u30A3\u30A5\u30A7\u30A9\u30C3\u30E3\u30E5\u30E7\u30EE\u30F5\u30F6";
  return std::char_traits<char32_t>::find(kMarks, std::size(kMarks) - 1, cp) != nullptr;
}

// Marks that open a phrase: a line never ends with one, so it moves on with what follows.
bool isOpeningMark(std::uint32_t cp) {
  static constexpr char32_t kMarks[] =
      U"([{\uFF08\uFF3B\uFF5B\u3014\u3008\u300A\u300C\u300E\u3010\u3018\u3016\u301D"
      U"\u2018\u201C\uFF5F\u00AB\uFF62";
  return std::char_traits<char32_t>::find(kMarks, std::size(kMarks) - 1, cp) != nullptr;
}

int textWidth(TTF_Font* font, const std::string& text) {
  if (text.empty()) return 0;
  int w = 0, h = 0;
  if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
  return w;
}

std::string trimRight(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
  return s;
}

// Straight-alpha "over": glyph edges keep their colour on the transparent canvas instead of
// darkening towards the canvas's black.
void compose(SDL_Surface* canvas, SDL_Surface* glyphs, int x, int y, Color4B tint) {
  for (int row = 0; row < glyphs->h; ++row) {
    const int cy = y + row;
    if (cy < 0 || cy >= canvas->h) continue;
    const auto* src = static_cast<const std::uint8_t*>(glyphs->pixels) + row * glyphs->pitch;
    auto* dst = static_cast<std::uint8_t*>(canvas->pixels) + cy * canvas->pitch;
    for (int col = 0; col < glyphs->w; ++col) {
      const int cx = x + col;
      if (cx < 0 || cx >= canvas->w) continue;
      const std::uint8_t* s = src + col * 4;
      std::uint8_t* d = dst + cx * 4;
      const float sa = s[3] / 255.0f * (tint.a / 255.0f);
      if (sa <= 0) continue;
      const float da = d[3] / 255.0f;
      const float oa = sa + da * (1 - sa);
      const std::uint8_t rgb[3] = {tint.r, tint.g, tint.b};
      for (int c = 0; c < 3; ++c) {
        const float v = (rgb[c] * sa + d[c] * da * (1 - sa)) / oa;
        d[c] = static_cast<std::uint8_t>(std::lround(std::min(255.0f, v)));
      }
      d[3] = static_cast<std::uint8_t>(std::lround(oa * 255));
    }
  }
}

// Glyphs rendered white at full alpha (RGBA32); the colour is applied while composing.
SurfacePtr renderGlyphs(TTF_Font* font, const std::string& line) {
  if (line.empty()) return nullptr;
  SurfacePtr raw(TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255}));
  if (!raw) return nullptr;
  return SurfacePtr(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

}  // namespace

Label::Label() = default;

Label::~Label() = default;

Label* Label::createTTF(const std::string& text, const std::string& fontFile, float size) {
  return createAutoreleasedWith<Label>(&Label::initTTF, text, fontFile, size);
}

bool Label::init() {
  if (!Node::init()) return false;
  setAnchorPoint(0.5f, 0.5f);
  return true;
}

bool Label::initTTF(const std::string& text, const std::string& fontFile, float size) {
  if (!init()) return false;
  text_ = text;
  fontFile_ = fontFile;
  fontSize_ = size;
  fontPath_ = FileUtils::instance().fullPathFor(fontFile);
  if (fontPath_.empty()) log("Label: no font file \"%s\"", fontFile.c_str());
  relayout();
  return true;
}

void Label::setText(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  relayout();
}

void Label::setTextColor(Color4B color) {
  if (color == color_) return;
  color_ = color;
  pictureDirty_ = true;
}

void Label::enableOutline(Color4B color, int width) {
  width = std::max(0, width);
  if (color == outlineColor_ && width == outlineWidth_) return;
  outlineColor_ = color;
  outlineWidth_ = width;
  pictureDirty_ = true;
}

void Label::setMaxLineWidth(float width) {
  width = std::max(0.0f, width);
  if (width == maxLineWidth_) return;
  maxLineWidth_ = width;
  relayout();
}

void Label::setLineHeight(float height) {
  height = std::max(0.0f, height);
  if (height == lineHeight_) return;
  lineHeight_ = height;
  relayout();
}

float Label::lineHeight() const {
  return lineHeight_ > 0 ? lineHeight_ : fontLineSkip_;
}

TTF_Font* Label::font() const {
  if (fontPath_.empty()) return nullptr;
  return FontCache::instance().font(fontPath_, static_cast<int>(std::lround(fontSize_)));
}

void Label::relayout() {
  pictureDirty_ = true;
  lines_.clear();
  TTF_Font* handle = font();
  if (!handle) {
    fontLineSkip_ = 0;
    fontHeight_ = 0;
    setContentSize(Size());
    return;
  }
  fontLineSkip_ = static_cast<float>(TTF_FontLineSkip(handle));
  fontHeight_ = TTF_FontHeight(handle);
  if (!text_.empty()) {
    std::size_t start = 0;
    for (;;) {
      const std::size_t end = text_.find('\n', start);
      wrapParagraph(handle, text_.substr(start, end == std::string::npos ? end : end - start));
      if (end == std::string::npos) break;
      start = end + 1;
    }
  }
  int widest = 0;
  for (const std::string& line : lines_) widest = std::max(widest, textWidth(handle, line));
  setContentSize(
      Size(static_cast<float>(widest), lineHeight() * static_cast<float>(lines_.size())));
}

void Label::wrapParagraph(TTF_Font* handle, const std::string& paragraph) {
  if (maxLineWidth_ <= 0 || static_cast<float>(textWidth(handle, paragraph)) <= maxLineWidth_) {
    lines_.push_back(paragraph);
    return;
  }
  const std::vector<CodePoint> cps = decodeUtf8(paragraph);
  const std::size_t n = cps.size();
  auto byteAt = [&](std::size_t k) { return k < n ? cps[k].offset : paragraph.size(); };
  auto slice = [&](std::size_t from, std::size_t to) {
    return paragraph.substr(byteAt(from), byteAt(to) - byteAt(from));
  };
  auto fits = [&](std::size_t from, std::size_t to) {
    return static_cast<float>(textWidth(handle, trimRight(slice(from, to)))) <= maxLineWidth_;
  };
  auto canBreakAt = [&](std::size_t k) {
    const std::uint32_t before = cps[k - 1].value;
    const std::uint32_t after = cps[k].value;
    if (!isSpace(before) && !isSpace(after) && !isCjk(before) && !isCjk(after)) return false;
    // The spaces at a break vanish, so the marks that count are those on either side of them.
    std::size_t next = k;
    while (next < n && isSpace(cps[next].value)) ++next;
    if (next < n && isClosingMark(cps[next].value)) return false;
    std::size_t last = k;
    while (last > 0 && isSpace(cps[last - 1].value)) --last;
    return last == 0 || !isOpeningMark(cps[last - 1].value);
  };

  std::size_t start = 0;
  bool firstLine = true;
  while (start < n) {
    // The spaces at which a line was broken belong to neither line.
    if (!firstLine) {
      while (start < n && isSpace(cps[start].value)) ++start;
      if (start == n) break;
    }
    firstLine = false;
    if (fits(start, n)) {
      lines_.push_back(trimRight(slice(start, n)));
      break;
    }
    std::size_t lastFit = start;
    for (std::size_t k = start + 1; k < n; ++k) {
      if (!canBreakAt(k)) continue;
      if (!fits(start, k)) break;
      lastFit = k;
    }
    // Leading spaces that leave no room for the next word are a break like any other: they
    // make no line of their own, and the word starts the line.
    if (lastFit > start && trimRight(slice(start, lastFit)).empty()) {
      start = lastFit;
      firstLine = false;
      continue;
    }
    if (lastFit == start) {
      // A word wider than the line: cut it where it stops fitting, one character at least.
      lastFit = start + 1;
      while (lastFit < n && fits(start, lastFit + 1)) ++lastFit;
    }
    lines_.push_back(trimRight(slice(start, lastFit)));
    start = lastFit;
  }
}

void Label::rebuildPicture() {
  pictureDirty_ = false;
  picture_.reset();
  ++renderCount_;
  TTF_Font* handle = font();
  if (!handle || lines_.empty()) return;
  TTF_Font* outlineHandle =
      outlineWidth_ > 0 ? FontCache::instance().font(
                              fontPath_, static_cast<int>(std::lround(fontSize_)), outlineWidth_)
                        : nullptr;
  const int pad = outlineHandle ? outlineWidth_ : 0;
  const float lh = lineHeight();
  const std::size_t count = lines_.size();
  const Size size = contentSize();
  // Glyph rows are centred in their line slot; a line height below the font's height lets
  // glyphs reach past the block, so the picture grows rather than cutting them off.
  const float fontHeight = static_cast<float>(fontHeight_);
  const float padding = static_cast<float>(pad);
  const float inset = (lh - fontHeight) / 2;
  const float top = std::min(0.0f, inset) - padding;
  const float bottom =
      std::max(size.height, static_cast<float>(count - 1) * lh + inset + fontHeight) + padding;
  const int width = static_cast<int>(std::ceil(size.width)) + 2 * pad + 1;
  const int height = static_cast<int>(std::ceil(bottom - top));
  if (width <= 0 || height <= 0) return;
  SurfacePtr canvas(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
  if (!canvas) return;
  SDL_FillRect(canvas.get(), nullptr, 0);
  for (std::size_t i = 0; i < count; ++i) {
    const int y = static_cast<int>(std::lround(static_cast<float>(i) * lh + inset - top));
    if (outlineHandle) {
      SurfacePtr outline = renderGlyphs(outlineHandle, lines_[i]);
      // SDL_ttf returns outlined glyphs grown by the outline on every side.
      if (outline)
        compose(canvas.get(), outline.get(), pad - outlineWidth_, y - outlineWidth_, outlineColor_);
    }
    SurfacePtr glyphs = renderGlyphs(handle, lines_[i]);
    if (glyphs) compose(canvas.get(), glyphs.get(), pad, y, color_);
  }
  picture_ = Texture::fromSurface(std::move(canvas), "");
  pictureOffset_ = Vec2(-padding, size.height - top - static_cast<float>(height));
}

void Label::draw(Renderer& renderer, const Affine& world) {
  if (pictureDirty_) rebuildPicture();
  if (!picture_) return;
  const float w = static_cast<float>(picture_->width());
  const float h = static_cast<float>(picture_->height());
  const Affine placed = world * Affine::translation(pictureOffset_.x, pictureOffset_.y);
  renderer.drawTexture(*picture_, Rect(0, 0, w, h), placed, w, h, Color4B(255, 255, 255, opacity()),
                       false);
}

}  // namespace engine
