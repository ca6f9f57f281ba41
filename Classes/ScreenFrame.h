#pragma once
// The skeleton that every menu screen is built on, written once: the
// background, the coin header (plate, coin-plus button, title), both
// balances, the vertical item list with its two kinds of row, the footer's
// close button and the ad frame, plus the button, label and scene-change
// helpers the screens and the yard share. A screen keeps its own setBG,
// setHeader, ... members and forwards them here with its line of the frame's
// table (a Header value). Static functions only; what they build belongs to
// the screen layer they add it to. Main thread only.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/scene/Node.h"

namespace engine {
class Button;
class Label;
class Layout;
class ListView;
class Scene;
class Sprite;
}  // namespace engine

class ScreenFrame {
 public:
  ScreenFrame() = delete;

  static constexpr const char* kFont = "font/FOT-YurukaStd-UB.otf";
  static constexpr float kPitch = 28;

  // A screen's line of the frame's table.
  struct Header {
    std::string plate = "header_main.png";
    // Fractions of the visible size.
    engine::Vec2 plateAt{0.39f, 0.965f};
    // Empty: no title.
    std::string title;
    // The code the coin-plus button hands to the purchase screen; 0: no coin-plus button.
    int purchaseReferer = 0;
  };

  // "menu_background.png" centred, z 1.
  static void setBG(engine::Node* screen);
  // The plate, the coin-plus button (when the header has a code) and the title.
  static void setHeader(engine::Node* screen, const Header& header);
  // Both balances as Common holds them now; golden digits tagged from goldenFirstTag.
  static void setCoins(engine::Node* screen, int goldenFirstTag = engine::Node::kNoTag);
  // One balance counter of the header, as setCoins draws it; its sprites, leftmost first.
  static std::vector<engine::Sprite*> addNormalCoins(engine::Node* screen, long long value);
  static std::vector<engine::Sprite*> addGoldenCoins(engine::Node* screen, long long value,
                                                     int firstTag = engine::Node::kNoTag);
  // The empty item list, added to the screen at z 1239; the screen appends its rows.
  static engine::ListView* setList(engine::Node* screen);
  // A row of (W, 0.14 H) on "list_shop.png", touch off; appended by the caller once filled.
  static engine::Layout* createOneItemRow();
  // A row of (W, 0.27 H) without background, touch off, for two cells.
  static engine::Layout* createTwoCellRow();
  // Centre of cell 0 (left) or 1 (right) of a two-cell row, in the row's space.
  static engine::Vec2 cellCentre(const engine::Layout* row, int cell);
  // "btn_footer_close.png" at (0.5 W, 0.12 H): "se_cancel", placement off, a new yard.
  static void setCloseButton(engine::Node* screen);
  // A footer button centred at fractions of the visible size, z 1241, acting as onEnded says.
  static engine::Button* addFooterButton(engine::Node* screen, const std::string& picture,
                                         engine::Vec2 at, std::function<void()> onEnded);
  // "bg_ad.png" anchored middle-bottom at (0.5 W, 0), z 1243, with the tag.
  static void setAD(engine::Node* screen, int tag = engine::Node::kNoTag);

  // A button with one picture for both states whose onEnded runs when a touch ends on it; the
  // other phases do nothing. Never null.
  static engine::Button* createButton(const std::string& picture, std::function<void()> onEnded);
  static engine::Button* createButton(const std::string& normal, const std::string& pressed,
                                      std::function<void()> onEnded);
  // A label in the frame's font, black, left-aligned lines in a top-aligned block.
  static engine::Label* createLabel(const std::string& text, float size);
  // Replaces the running scene at once; a null scene changes nothing.
  static void replaceScene(engine::Scene* scene);
};
