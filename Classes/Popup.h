#pragma once
// The overlays that the menu screens and the yard share: the modal popup in
// its confirmation form (yes and no) and its message form (one close button),
// the result popup (a message whose close rebuilds the screen) and the
// invisible blocking layer that covers a timed step. Each overlay is a colour
// layer over the whole visible area whose own listener claims and swallows
// every touch, so nothing under it reacts; the popup's buttons lie above it
// and still take theirs. An overlay belongs to the layer it is added to and
// goes with it, listeners and button handlers included. Static functions
// only; main thread only.

#include <functional>
#include <string>

#include "engine/scene/Node.h"

namespace engine {
class ColorLayer;
class Scene;
}  // namespace engine

class Popup {
 public:
  Popup() = delete;

  // What a popup shows on its board.
  struct Content {
    // An item's picture, anchored middle-bottom at (board's x, 0.55 H); empty for none.
    std::string picture;
    float pictureScale = 1;
    // Anchored middle-top at (board's x, 0.53 H), wrapped at 480 units, line height 40.
    std::string message;
    float fontSize = 24;
  };

  // The dim layer (black at opacity 128, the visible size, at the origin) with its touch guard,
  // the board, the picture and the message, added to screen at z 1244 with the tag; the dim
  // layer, which the caller gives its buttons. Null when screen is null.
  static engine::ColorLayer* create(engine::Node* screen, const Content& content,
                                    int tag = engine::Node::kNoTag);
  // Confirmation form: "btn_yes.png" runs onYes (the popup stays unless onYes removes it);
  // "btn_no.png" plays "se_cancel" and removes the popup with everything in it.
  static engine::ColorLayer* showConfirmation(engine::Node* screen, const Content& content,
                                              std::function<void()> onYes,
                                              int tag = engine::Node::kNoTag);
  // Message form: one "btn_close.png" that runs onClose.
  static engine::ColorLayer* showMessage(engine::Node* screen, const Content& content,
                                         std::function<void()> onClose,
                                         int tag = engine::Node::kNoTag);
  // Result popup: the message form whose close plays "se_cancel" and replaces the running
  // scene at once with rebuild()'s scene (nothing when it gives none).
  static engine::ColorLayer* showResult(engine::Node* screen, const Content& content,
                                        std::function<engine::Scene*()> rebuild,
                                        int tag = engine::Node::kNoTag);

  // The board, the picture and the message of create, added to an existing popup layer (one
  // emptied to show its next message, say); nothing when popup is null.
  static void addContent(engine::ColorLayer* popup, const Content& content);

  // The dim layer alone, with its touch guard, added to screen at z 1244 with the tag, for a
  // popup that lays out its own board; null when screen is null.
  static engine::ColorLayer* addDimLayer(engine::Node* screen, int tag = engine::Node::kNoTag);

  // Adds the confirmation form's yes and no buttons to a popup made by create.
  static void addConfirmButtons(engine::ColorLayer* popup, std::function<void()> onYes);
  // The same yes and no, with onNo in place of the no's own close: an empty onNo makes a no
  // that takes touches and does nothing.
  static void addConfirmButtons(engine::ColorLayer* popup, std::function<void()> onYes,
                                std::function<void()> onNo);
  // Adds the message form's close button to a popup made by create.
  static void addCloseButton(engine::ColorLayer* popup, std::function<void()> onClose);

  // The blocking layer: black at opacity 0, the visible size, added to layer at z 1244 without
  // a tag, swallowing every touch until its user removes it or the scene goes.
  static engine::ColorLayer* addBlockingLayer(engine::Node* layer);
  // Gives node a one-by-one listener that claims and swallows every touch beginning while it
  // runs; the node keeps the listener.
  static void swallowTouches(engine::Node* node);
};
