/*
 * Builds the modal overlays in layers: a black cover with a touch guard, then board, picture and
 * message, then the buttons. Without a screen no cover is made, and that null passes through the
 * later steps, which return at once on it. An open popup keeps no state outside its nodes and the
 * handlers captured by its buttons, so taking the layer out of the tree ends it.
 */
#include "Popup.h"

#include <utility>

#include "GameTypes.h"
#include "ScreenFrame.h"
#include "Sound.h"
#include "engine/app/Director.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Touch.h"
#include "engine/ui/Button.h"

namespace {

constexpr std::uint8_t kDimOpacity = 128;
constexpr float kMessageWidth = 480;
constexpr float kMessageLineHeight = 40;
constexpr float kBoardX = 0.5f;
constexpr float kBoardY = 0.5f;
// The picture grows upwards from its line and the message downwards from its own, so the size of
// one does not move the other. At a visible height of 1000 they start at 550 and 530, and the
// buttons centre on 370: room for four message lines of 40 before the text reaches that centre
// line.
constexpr float kPictureY = 0.55f;
constexpr float kMessageY = 0.53f;
constexpr float kButtonsY = 0.37f;
constexpr float kYesX = 0.3f;
constexpr float kNoX = 0.7f;

// Shared by the dim and the blocking layer, which differ only in opacity and tag; both get the
// same guard and the same z-order.
engine::ColorLayer* coverLayer(engine::Node* parent, std::uint8_t opacity, int tag) {
  if (parent == nullptr) return nullptr;
  const engine::Size visible = engine::Director::instance().visibleSize();
  engine::ColorLayer* layer =
      engine::ColorLayer::create(engine::Color4B(0, 0, 0, opacity), visible.width, visible.height);
  if (layer == nullptr) return nullptr;
  layer->setPosition(0, 0);
  Popup::swallowTouches(layer);
  parent->addChild(layer, kZPopupLayer, tag);
  return layer;
}

}  // namespace

engine::ColorLayer* Popup::addDimLayer(engine::Node* screen, int tag) {
  return coverLayer(screen, kDimOpacity, tag);
}

engine::ColorLayer* Popup::create(engine::Node* screen, const Content& content, int tag) {
  engine::ColorLayer* popup = addDimLayer(screen, tag);
  addContent(popup, content);
  return popup;
}

// Leaves the layer's present children in place, so a caller that reuses a popup must empty it
// first or the old board and text stay beside the new.
void Popup::addContent(engine::ColorLayer* popup, const Content& content) {
  if (popup == nullptr) return;
  const engine::Size visible = engine::Director::instance().visibleSize();
  const float boardX = visible.width * kBoardX;

  engine::Sprite* board = engine::Sprite::create("bord1.png");
  board->setAnchorPoint(0.5f, 0.5f);
  board->setPosition(boardX, visible.height * kBoardY);
  popup->addChild(board, kZPopupContent);

  if (!content.picture.empty()) {
    engine::Sprite* picture = engine::Sprite::create(content.picture);
    picture->setScale(content.pictureScale);
    picture->setAnchorPoint(0.5f, 0.0f);
    picture->setPosition(boardX, visible.height * kPictureY);
    popup->addChild(picture, kZPopupContent);
  }

  engine::Label* message = ScreenFrame::createLabel(content.message, content.fontSize);
  message->setMaxLineWidth(kMessageWidth);
  message->setLineHeight(kMessageLineHeight);
  message->setAnchorPoint(0.5f, 1.0f);
  message->setPosition(boardX, visible.height * kMessageY);
  popup->addChild(message, kZPopupContent);
}

engine::ColorLayer* Popup::showConfirmation(engine::Node* screen, const Content& content,
                                            std::function<void()> onYes, int tag) {
  engine::ColorLayer* popup = create(screen, content, tag);
  // With no popup to carry it, onYes is dropped without being called.
  if (popup != nullptr) addConfirmButtons(popup, std::move(onYes));
  return popup;
}

engine::ColorLayer* Popup::showMessage(engine::Node* screen, const Content& content,
                                       std::function<void()> onClose, int tag) {
  engine::ColorLayer* popup = create(screen, content, tag);
  if (popup != nullptr) addCloseButton(popup, std::move(onClose));
  return popup;
}

engine::ColorLayer* Popup::showResult(engine::Node* screen, const Content& content,
                                      std::function<engine::Scene*()> rebuild, int tag) {
  return showMessage(
      screen, content,
      [rebuild = std::move(rebuild)] {
        // The new scene is built at the press, not when the popup opens, so it reads the state of
        // that moment. If none comes back, the popup stays up.
        Sound::playSE("se_cancel");
        if (rebuild) ScreenFrame::replaceScene(rebuild());
      },
      tag);
}

void Popup::addConfirmButtons(engine::ColorLayer* popup, std::function<void()> onYes) {
  // The handler lives in the popup's own button, so the popup outlives every call of it.
  addConfirmButtons(popup, std::move(onYes), [popup] {
    Sound::playSE("se_cancel");
    // Kept last: the button that holds this handler goes with the popup, so popup must not be used
    // after this line.
    popup->removeFromParent();
  });
}

void Popup::addConfirmButtons(engine::ColorLayer* popup, std::function<void()> onYes,
                              std::function<void()> onNo) {
  if (popup == nullptr) return;
  const engine::Size visible = engine::Director::instance().visibleSize();
  engine::Button* yes = ScreenFrame::createButton("btn_yes.png", std::move(onYes));
  yes->setPosition(visible.width * kYesX, visible.height * kButtonsY);
  popup->addChild(yes, kZPopupContent);
  engine::Button* no = ScreenFrame::createButton("btn_no.png", std::move(onNo));
  // Taking the height from the yes button keeps the two level if kButtonsY changes.
  no->setPosition(visible.width * kNoX, yes->position().y);
  popup->addChild(no, kZPopupContent);
}

void Popup::addCloseButton(engine::ColorLayer* popup, std::function<void()> onClose) {
  if (popup == nullptr) return;
  const engine::Size visible = engine::Director::instance().visibleSize();
  engine::Button* close = ScreenFrame::createButton("btn_close.png", std::move(onClose));
  close->setPosition(visible.width * kBoardX, visible.height * kButtonsY);
  popup->addChild(close, kZPopupContent);
}

engine::ColorLayer* Popup::addBlockingLayer(engine::Node* layer) {
  // Opacity 0 hides the layer but does not weaken its guard, which looks only at whether a touch
  // begins.
  return coverLayer(layer, 0, engine::Node::kNoTag);
}

void Popup::swallowTouches(engine::Node* node) {
  if (node == nullptr) return;
  engine::TouchListener* guard = engine::TouchListener::create();
  guard->setSwallow(true);
  // The touch's position is not checked, so even a small node given this guard blocks the whole
  // screen.
  guard->onBegan = [](const engine::Touch&) { return true; };
  node->addTouchListener(guard);
}
