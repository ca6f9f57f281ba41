#pragma once
// The first-run tutorial: nine fixed steps on the tutorial's own copies of the
// yard, the shop's category and toy lists and the food list, drawn on one
// stage layer (tag 0) that each step empties and fills again, with the ad
// frame beside it for the scene's life. One element at a time leads on; every
// other copied button is inert (it takes touches and does nothing) or
// disabled, and the lists do not scroll. Until the last tap the tutorial
// writes nothing but the sound switch: its coins, toy, spot and food live in
// its members; the last tap stores the seed whole (TutorialSeed) and only then
// opens the yard. Opened by the splash while "TutorialCompleteFlag" is unset.
// The engine owns it through its scene; its timed steps end with it. Main
// thread only.

#include <cstdint>
#include <functional>
#include <string>

#include "TutorialSeed.h"
#include "engine/core/Geometry.h"
#include "engine/scene/Layer.h"

namespace engine {
class Button;
class Creator;
class Scene;
}  // namespace engine

class Tutorial : public engine::Layer {
 public:
  // A new tutorial at step 1, autoreleased; null when it cannot be initialised.
  static Tutorial* create();
  // A new scene holding a new tutorial, autoreleased; null when either cannot be made.
  static engine::Scene* createScene();

  ~Tutorial() override;
  // Sound as "SoundOffFlag" says, the music, step 1 and the ad frame; false when the layer fails.
  bool init() override;

  // Each step builds itself into the stage; called once each, from the step before it.
  // Step 1 makes the stage: the yard copy, its board and the pointer at footer button 2.
  void setTutorial1();
  // The category list copy; its first row leads on.
  void setTutorial2();
  // The toy list copy; the first toy's buy button, its popup's yes, then close.
  void setTutorial3();
  // The toy list with the first toy's place button.
  void setTutorial4();
  // The yard copy with the toy-spot buttons of area 1 and type 1; spot 1 places the toy and
  // step 6 follows 1.0 s later.
  void setTutorial5();
  // The yard copy with the toy and the live set-food button.
  void setTutorial6();
  // The food list copy; the first food's place button, then its popup's yes.
  void setTutorial7();
  // The yard copy with toy and food; boards 6 and 7 after 1.0 s, then the white cover.
  void setTutorial8();
  // The first cat at the toy under the fading cover; board 8 after 2.0 s, whose tap seeds.
  void setTutorial9();

  // The stage builders: each adds its nodes to the stage layer given (the ad frame to the
  // tutorial itself); every button they make is inert but the three gates named.
  // "bg_ad.png" (tag 10) on the tutorial layer.
  void setAD();
  // The yard's still background picture.
  void setBGMain(engine::Node* stage);
  // The menu screens' background.
  void setBGShop(engine::Node* stage);
  // The yard's header (tag 4) with an inert coin-plus; with yardButtons an inert camera and the
  // live sound switch.
  void setHeader(engine::Node* stage, bool yardButtons);
  // The tutorial's two balances inside the header; after setHeader.
  void setCoins(engine::Node* stage);
  // The yard's four footer buttons (tags 5 to 8); button 2 opens step 2 only when liveStep is 2.
  void setMenu(engine::Node* stage, int liveStep);
  // The food spot: food 0 the set-food button (tag 13, opens step 7), else that food (tag 12,
  // inert); either takes touches only when enabled, and looks the same both ways.
  void setFood(engine::Node* stage, int foodId, bool enabled);
  // The yard as every yard step shows it: background, header with the yard's buttons, balances,
  // footer and food spot, through the builders above.
  void setYardStage(engine::Node* stage, int liveStep, int foodId, bool foodEnabled);
  // The one pointer (tag 1), moved to point with the upper or the lower picture.
  void setPointer(engine::Node* stage, engine::Vec2 point, bool upper);
  // A title at the menu screens' title place.
  void setTitle(engine::Node* stage, const std::string& picture);
  // The menu screens' close button, inert.
  void setCloseButton(engine::Node* stage);
  // The shop item list's back and small close buttons, inert.
  void setReturnAndCloseButton(engine::Node* stage);

  std::int32_t tutorialNormalCoins = TutorialSeed::kStartNormalCoins;
  std::int32_t tutorialGoldenCoins = TutorialSeed::kStartGoldenCoins;
  std::int32_t chosenToyId = 0;
  engine::Vec2 chosenSpotPosition{0, 0};
  std::int32_t chosenFoodId = 0;

 protected:
  Tutorial() = default;

 private:
  friend class engine::Creator;
  // The stage layer (tag 0); null before step 1.
  engine::Node* stage() const;
  // Empties the stage for the next step and returns it.
  engine::Node* emptyStage();
  // The toy list of steps 3 and 4; in step 4 the first toy has its place button.
  void setToyList(engine::Node* stage, bool placeStep);
  // An instruction board at (0.5 W, y H) whose tap runs onEnded (empty: inert).
  engine::Button* addBoard(engine::Node* stage, const std::string& picture, float y,
                           std::function<void()> onEnded = nullptr);
  // Board 7's tap: the white cover fading in, then step 9.
  void startWhiteCover(engine::Node* stage);
  // The blinking triangle beside boards 6 to 8.
  void addTriangle(engine::Node* stage);
  // The first toy's buy popup, its purchased popup and the price taken at its close.
  void setBuyPopup(int toyId, int coinKind, const std::string& name, const std::string& price);
  // The placing question of step 7's first food.
  void setPlacePopup(int foodId);
  // The last tap: the seed stored whole, then the yard; nothing when it was not stored.
  void finish(const TutorialSeed::Visit& visit);
};
