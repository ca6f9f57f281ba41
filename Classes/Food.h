#pragma once
// The food screen: every food of master "food" in a row of the screen frame,
// with its stock, its price and its buy and place buttons. Buying adds the
// food's units to table `food` and then takes the price; placing puts the
// food on the yard's food spot with a fresh expiry, takes one unit, sends
// away the cats whose visit pattern does not accept a new food, and opens the
// yard. Holds nothing between builds: every change ends in a rebuild or in
// the yard. The engine owns the screen through its scene. Main thread only.

#include <functional>
#include <string>

#include "Common.h"
#include "engine/scene/Layer.h"

namespace engine {
class Button;
class Layout;
class Scene;
}  // namespace engine
template <class Screen>
class ScreenFactory;

class Food : public engine::Layer {
 public:
  // One row of the list as drawn, with its buttons for the caller (buy is null for an unlimited
  // food, which is never bought).
  struct Row {
    engine::Layout* item = nullptr;
    engine::Button* buy = nullptr;
    engine::Button* place = nullptr;
  };
  // Draws food `row` of the master with the stock text shown (an unlimited food shows its mark
  // instead) and the name at nameSize; the buttons act as onBuy and onPlace say. The caller
  // appends the row; the tutorial's copy of the list draws its rows here too.
  static Row createRow(const CsvTable& foods, int row, const std::string& stock, float nameSize,
                       std::function<void()> onBuy, std::function<void()> onPlace);

  // A new food screen, autoreleased; null when it cannot be initialised.
  static Food* create();
  // A new scene holding a new food screen, autoreleased; null when either cannot be made.
  static engine::Scene* createScene();

  ~Food() override;
  // The frame in its fixed order; false only when the layer base cannot be initialised.
  bool init() override;
  void setBG();
  // The frame's header with the food title; the coin-plus button hands over code 5.
  void setHeader();
  void setCoins();
  // One row per food, in master order, read from the masters and table `food` now.
  void setList();
  void setCloseButton();
  void setAD();

  // The funds check, then the buy confirmation or, at once, the shortage message.
  void setBuyConfirmationPopup(int foodId);
  // Writes the stock (update or insert), then takes the price, as one deal; true when both were
  // stored, and when they were not neither is.
  bool setDeal(int foodId);
  // Kind 1 "purchased", 2 "running short"; its close rebuilds the screen.
  void setResultPopup(int kind, int foodId);
  // The placing confirmation for a count above 0, else the message to buy the food first.
  void setSetConfirmationPopup(int foodId, int count);
  // Drops the invader visits that are over, puts the food out, takes a unit and ends (and
  // credits) the visits that do not accept a new food, as one deal, then opens the yard; on a
  // failure (or without a food spot) nothing is stored and the popup stays. True when the food
  // was placed.
  bool setFood(int foodId, int count);

 protected:
  Food() = default;

 private:
  friend class engine::Creator;
};
