#pragma once
// The put-away of an owned toy, shared by the toy screen and the shop's item
// list so that both ask the same question and settle the visiting cat the same
// way: the toy's spot and visit are cleared first, and only a stored clear
// credits the visit's stay and gift, so a retried yes never pays twice. Static
// functions only; what they build belongs to the screen they add it to. Main
// thread only.

#include <functional>

#include "Popup.h"

namespace engine {
class ColorLayer;
class Node;
}  // namespace engine

class ToyPutAway {
 public:
  ToyPutAway() = delete;

  // The toy's picture at its list scale with the given message.
  static Popup::Content content(int toyId, const char* message);
  // The put-away question on screen (tag 2); its yes plays "se_tidy" and runs reset, which
  // decides whether the question goes.
  static engine::ColorLayer* showConfirmation(engine::Node* screen, int toyId,
                                              std::function<void()> reset);
  // Clears the owned toy's spot and visit, then credits a visit that began before now with its
  // stay up to now (or to its leave) and its gift, as one deal. False, with nothing written or
  // credited, when the toy is not owned or any of it was not stored.
  static bool clearAndCredit(int toyId);
};
