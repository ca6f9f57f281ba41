#pragma once
// A block of UTF-8 text drawn with a TTF font: explicit "\n" breaks, optional
// wrapping at a maximum line width (at spaces, between CJK characters, and
// inside a word longer than the width; closing marks such as "。" never begin
// a line and opening marks such as "【" never end one), a fixed
// baseline-to-baseline line height, left-aligned lines in a top-aligned block,
// and an optional outline.
// Content size = widest line × (line count × line height).
//
// Ownership: reference counted like every node. The label owns the picture
// of its text, built on the first draw after a change of text or style and
// kept until the next change; font handles belong to the FontCache.

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Node.h"

struct _TTF_Font;

namespace engine {

class Texture;

class Label : public Node {
 public:
  // The text in the font file (resolved through the search paths) at size units; white, no
  // wrap. A missing font gives an empty label (size 0 × 0) and one log line, never null.
  // Autoreleased.
  static Label* createTTF(const std::string& text, const std::string& fontFile, float size);

  Label();
  ~Label() override;
  // An empty label with no font and the default anchor (0.5, 0.5).
  bool init() override;
  // As createTTF; true even when the font is missing.
  bool initTTF(const std::string& text, const std::string& fontFile, float size);

  void setText(const std::string& text);
  const std::string& text() const { return text_; }
  // The font name as given, and its resolved full path (empty when it was not found).
  const std::string& fontFile() const { return fontFile_; }
  const std::string& fontPath() const { return fontPath_; }
  float fontSize() const { return fontSize_; }

  // Colour of the glyphs; its alpha multiplies the node's opacity.
  void setTextColor(Color4B color);
  Color4B textColor() const { return color_; }
  // An outline of width units around every glyph, drawn under it; width <= 0 turns it off.
  void enableOutline(Color4B color, int width);
  bool hasOutline() const { return outlineWidth_ > 0; }
  Color4B outlineColor() const { return outlineColor_; }
  int outlineWidth() const { return outlineWidth_; }

  // Lines are broken so that none is wider than width; 0 means no wrapping.
  void setMaxLineWidth(float width);
  float maxLineWidth() const { return maxLineWidth_; }
  // Baseline-to-baseline distance; 0 restores the font's own line spacing.
  void setLineHeight(float height);
  // The line height in use (the font's own when none was set).
  float lineHeight() const;
  // The laid-out lines, top to bottom, without the spaces at which they were broken.
  const std::vector<std::string>& lines() const { return lines_; }
  std::size_t lineCount() const { return lines_.size(); }
  // How many times the text picture was built; stays put while nothing changes.
  std::size_t renderCount() const { return renderCount_; }

  void draw(Renderer& renderer, const Affine& world) override;

 private:
  _TTF_Font* font() const;
  void relayout();
  void rebuildPicture();
  void wrapParagraph(_TTF_Font* font, const std::string& paragraph);

  std::string text_;
  std::string fontFile_;
  std::string fontPath_;
  float fontSize_ = 0;
  Color4B color_ = Color4B::white();
  Color4B outlineColor_ = Color4B::black();
  int outlineWidth_ = 0;
  float maxLineWidth_ = 0;
  float lineHeight_ = 0;

  std::vector<std::string> lines_;
  float fontLineSkip_ = 0;
  int fontHeight_ = 0;

  RefPtr<Texture> picture_;
  Vec2 pictureOffset_;  // local position of the picture's lower-left corner
  bool pictureDirty_ = true;
  std::size_t renderCount_ = 0;
};

}  // namespace engine
