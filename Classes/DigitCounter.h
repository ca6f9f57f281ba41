#pragma once
// A number drawn as one sprite per decimal character, right-aligned: the last
// character's right edge stands at a given x and each earlier character a
// fixed pitch further left, whatever the widths of the digit pictures. Used by
// the menu screens' balances and rows, the yard's header and the login board.
// Static functions only; the sprites belong to the parent they are added to.
// Main thread only.

#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/scene/Node.h"

namespace engine {
class Sprite;
}

class DigitCounter {
 public:
  DigitCounter() = delete;

  struct Style {
    // A picture name holding one "%c", which takes the character ("number/number%c.png").
    std::string pattern;
    // Distance between the right edges of two neighbouring characters.
    float pitch = 28;
    float scale = 1;
    int z = 0;
    // Character i (0 the leftmost) gets firstTag + i; kNoTag leaves the sprites untagged.
    int firstTag = engine::Node::kNoTag;
  };

  // Draws every character of text as it stands, the last one first, each anchored at its
  // middle-right; returns the sprites leftmost first. An empty text draws nothing.
  static std::vector<engine::Sprite*> addText(engine::Node* parent, const std::string& text,
                                              engine::Vec2 rightEdge, const Style& style);
  // The same for a balance written in decimal without sign; a negative value draws as 0.
  static std::vector<engine::Sprite*> addNumber(engine::Node* parent, long long value,
                                                engine::Vec2 rightEdge, const Style& style);
  // The pattern with its first "%c" replaced by the character.
  static std::string pictureFor(const std::string& pattern, char character);
};
