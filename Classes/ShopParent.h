#pragma once
// The shop's first screen: three category rows (toys, yard areas, currency
// exchange) on the menu screens' frame, and under them the house-ad panel, a
// banner with five icons downloaded from the house-ad server, each opening its
// page there. Choosing a row records the category in Common for the item list
// it opens. The screen keeps no state and writes nothing; the engine owns it
// through its scene, and the icons go with it. Main thread only.

#include <string>

#include "engine/scene/Layer.h"
#include "engine/ui/ListView.h"

namespace engine {
class Scene;
}
template <class Screen>
class ScreenFactory;

class ShopParent : public engine::Layer {
 public:
  static constexpr int kHouseAdIcons = 5;

  // A new category list, autoreleased; null when it cannot be initialised.
  static ShopParent* create();
  // A new scene holding a new category list, autoreleased; null when either cannot be made.
  static engine::Scene* createScene();

  ~ShopParent() override;
  // The frame in its fixed order, the house-ad panel last; false only when the layer fails.
  bool init() override;
  void setBG();
  // The coin header with the title "ttl_shop.png" (coin-plus hands over code 1).
  void setHeader();
  void setCoins();
  // The three category rows, whose selections reach callbackListView.
  void setList();
  // The frame's close button back to the yard.
  void setCloseButton();
  // The ad frame, the banner and the five icons, whose downloads start here.
  void setAD();
  // Every selection event stores the row's category; the end of one also opens the item list.
  void callbackListView(engine::ListView* list, engine::ListView::EventType type);

  // The house-ad server's address: the host setting when a host filled it, else the default.
  static std::string houseAdHost();
  // The picture and the page of icon 1 to 5 on that server.
  static std::string houseAdIconURL(int icon);
  static std::string houseAdPageURL(int icon);

 protected:
  ShopParent() = default;

 private:
  friend class engine::Creator;
};
