/*
 * Turns text into a row of digit sprites: addNumber writes its value in decimal and hands over to
 * addText, which asks pictureFor for each character's picture and hangs the sprite on the parent.
 */
#include "DigitCounter.h"

#include "engine/scene/Sprite.h"

std::vector<engine::Sprite*> DigitCounter::addText(engine::Node* parent, const std::string& text,
                                                   engine::Vec2 rightEdge, const Style& style) {
  std::vector<engine::Sprite*> sprites(text.size(), nullptr);
  if (parent == nullptr) return {};
  const std::size_t n = text.size();
  // The test runs before the decrement, so the unsigned index takes n - 1 down to 0 and an empty
  // text skips the loop.
  for (std::size_t i = n; i-- > 0;) {
    engine::Sprite* digit = engine::Sprite::create(pictureFor(style.pattern, text[i]));
    if (style.scale != 1) digit->setScale(style.scale);
    digit->setAnchorPoint(1.0f, 0.5f);
    // With "123", a right edge at 100 and a pitch of 28, the 3 ends at 100, the 2 at 72 and the 1
    // at 44.
    digit->setPosition(rightEdge.x - style.pitch * static_cast<float>(n - 1 - i), rightEdge.y);
    const int tag = style.firstTag == engine::Node::kNoTag ? engine::Node::kNoTag
                                                           : style.firstTag + static_cast<int>(i);
    parent->addChild(digit, style.z, tag);
    sprites[i] = digit;
  }
  return sprites;
}

std::vector<engine::Sprite*> DigitCounter::addNumber(engine::Node* parent, long long value,
                                                     engine::Vec2 rightEdge, const Style& style) {
  return addText(parent, std::to_string(value < 0 ? 0 : value), rightEdge, style);
}

std::string DigitCounter::pictureFor(const std::string& pattern, char character) {
  std::string name = pattern;
  const std::size_t slot = name.find("%c");
  if (slot != std::string::npos) name.replace(slot, 2, 1, character);
  return name;
}
