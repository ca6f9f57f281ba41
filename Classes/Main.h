#pragma once
// The yard: one layer in its own scene, built anew from the database and the
// masters each time the player enters it and thrown away with its scene at
// the next screen change. It holds the horizontally scrolling yard over the
// owned areas (tag 3), in which the food spot, the toys, the visiting cats
// and the invader stand at depths that follow their height, and over it the
// header, footer, gift badge and ad frame; its camera (YardCamera) takes the
// place of the header and footer while open. Building it settles what time has
// done (an expired food, visits that are over) and draws the next visits; an
// arrival while it is on display passes through the time-travel scene. The
// engine owns it through the scene; its scheduled functions and actions end
// with the scene.

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "DataControlSQL.h"
#include "YardCamera.h"
#include "engine/core/Geometry.h"
#include "engine/scene/Layer.h"

namespace engine {
class Creator;
class Scene;
class ScrollView;
class Sprite;
}  // namespace engine

class Main : public engine::Layer {
 public:
  // A new yard layer, built and autoreleased; null when it cannot be allocated or initialised.
  static Main* create();
  // A new scene holding a new yard layer, autoreleased; null when either cannot be made.
  static engine::Scene* createScene();

  ~Main() override;
  // Builds the yard in its fixed order and starts its scheduled functions; false only when the
  // layer base cannot be initialised.
  bool init() override;
  // Adds the scroll view (sized to the owned areas) with the background picture.
  void setBG();
  // Builds what stands in the yard, reading the placement mode before anything else.
  void setContents();

  // (Re)builds the food spot: the food, or the set-food button; an expired food is cleared here
  // and ends every toy's visit, crediting those that began before the food's end.
  void setFood();
  // The question shown when the food on the spot is tapped; an unlimited food opens the food
  // screen at once instead.
  void setFoodConfirmationPopup(int foodId);

  // Settles every visit whose leave time has passed: clears it, then credits its planned stay
  // and its gift, only when the clearing succeeded.
  void checkCharaDisappearance();
  // Draws every placed toy and the cats present now (recording a first meeting); fills
  // presentCharas.
  void setCharasAndToys();
  // Gives every placed toy without a visit its next one while food is out; a toy whose patterns
  // refuse the food, add up to no weight or hold an inverted range gets none.
  void drawCharas();
  // Collects the arrival times still to come into charaAppearanceTimes.
  void setCharaAppearanceTime();
  // Every 1.0 s: restarts the idle animation of each present cat that stands still, and fades
  // through white to the time-travel scene once a collected arrival time is reached.
  void updateChara(float dt);

  // While the yard is built: deletes the away invaders still to come and ends the food of every
  // visit that is over at its leave (never later than the food's own end), then schedules the
  // next in-yard invader.
  void checkInvasionStatus();
  // At the start of every invader tick: invaderStatus from the cached visit (loaded from the
  // first stored row when the cache is empty) and the clock; shows the invader, sets its target,
  // takes its bites and ends the food once it has left.
  void setInvaderStatus();
  // Once in the build and every 1.0 s: the actions of the invader's state; a leave is settled
  // even when no invader is on screen.
  void updateInvader(float dt);
  // Runs the invader (when one is on screen) off the yard and deletes its row; only a stored
  // deletion empties the cache, resets invaderStatus and schedules the next in-yard invader.
  void setInvaderEscape();

  // The header plate (tag 4) with its buttons; in placement mode only the coin-plus button.
  void setHeader();
  // Both balances as digit counters inside the header; runs after setHeader.
  void setCoins();
  // The four footer buttons (tags 5 to 8), or back and cancel in placement mode.
  void setMenu();
  // The number of gifts waiting on the gift button (tag 9); none in placement mode or with no
  // gift.
  void setGiftBadge();
  // The ad frame (tag 10) on the bottom edge.
  void setAD();
  // At the first build after every third launch, until answered: asks for a store review (yes
  // opens the store page through the host, no ends the asking, close puts it off).
  void setStoreReviewPopup();
  // The depth of a thing standing at container height y: (int)(visible height - y) + 100.
  int getZOrder(float y) const;
  // Every frame: keeps the invader, while one is on screen, at the depth of its height.
  void updateZOrder(float dt);
  // Removes the header node (tag 4) when present.
  void unsetHeader();
  // Removes the footer buttons (tags 5 to 8) and the gift badge (tag 9), each when present.
  void unsetMenu();

  // Opens the camera in mode 1 (one cat: a scope button over every cat drawn present) or 2 (the
  // whole yard: the shutter in the middle) in place of the header and footer, dropping what an
  // earlier call put up; only its close button (a new yard) leaves it.
  void setCamera(int mode);
  // Hides the scope button and puts the viewfinder (tag 400 + animeId) in its place; a tap on
  // the viewfinder renders the cat, its toy and the background into the cat's next album photo.
  void setShutterButton(engine::Node* scope, engine::Sprite* chara, engine::Sprite* toy,
                        int charaId, int animeId);
  // Shows every hidden scope button of the rows and removes every viewfinder of theirs.
  void resetScopeButtons(engine::Node* scrollView, const SqlRows& rows);
  // The message that the cat's album is full.
  void setCameraFailurePopup();
  // Asks whether the photo just written at path goes into the cat's album.
  void setCameraConfirmationPopup(std::string path, int charaId);
  // The picture at path saved, with its share button (one golden coin per share).
  void setCameraResultPopup(std::string path);

  // Grants the souvenir of each cat whose stored stay plus the begun part of its current visit
  // (up to now, the food's end and its leave) reaches the cat's threshold, and queues its popup
  // in Common; a flag that cannot be written queues nothing and is tried at the next build.
  void checkTreasures();
  // Shows the popup of the first queued souvenir, nothing when none waits; its close drops that
  // entry and shows the next.
  void setTreasurePopup();

  // In placement mode, a button (tag 100 + spot id) on every spot of the type in an owned area,
  // occupied or not; nothing for a type outside 1 to 3.
  void setToySpots(int spotType);
  // A spot was chosen: places the toy being placed at once, or asks first when a cat is visiting
  // the toy standing there. The old toy goes first; when it cannot, nothing is placed and the
  // yard stays in placement mode.
  void checkToySpot(int spotId);
  // Asks whether the visiting cat may go home; yes pays its stay and places the new toy.
  void setToyConfirmationPopup(int newToyId, int oldToyId, int spotId, int charaId, int animeId,
                               int stay);
  // Runs makeRoom (when given) and puts the toy on the spot with no visit as one deal, then
  // leaves for the referring screen 1.0 s later, under a layer that holds every touch; true when
  // stored, and a failure anywhere (makeRoom returning false included) changes nothing.
  bool setToy(int toyId, int spotId, const std::function<bool()>& makeRoom = {});
  // Takes the toy off its spot with its visit, crediting nothing; false when the row stays. The
  // toy leaves the yard once the deal around it is committed.
  bool resetToy(int toyId);
  // Takes the toy off with its visiting cat and credits the stay and a gift, only once the row
  // is cleared; false when any of it cannot be stored. The cat leaves the yard once the deal
  // around it is committed.
  bool resetChara(int toyId, int charaId, int animeId, int stay);
  // Opens the screen that started the placement; a yard when no such screen is known.
  void setBackToReferer();

  // The invader's state as the yard shows it; 0 = no invader on screen.
  int invaderStatus = 0;
  // Where the invader eats, set when first needed.
  engine::Vec2 invaderTarget;
  // Arrival times (Unix seconds) of the visits still to come, in the order of the `toy` rows.
  std::vector<int> charaAppearanceTimes;
  // anime_id to cat id of every cat drawn in this build.
  std::unordered_map<int, int> presentCharas = std::unordered_map<int, int>(kPresentCharasBuckets);

 protected:
  Main() = default;

 private:
  friend class engine::Creator;
  // The scroll view of the yard (tag 3); null before setBG or once removed.
  engine::ScrollView* yardView() const;
  static constexpr std::size_t kPresentCharasBuckets = 10;

  // Before the camera opens, the header and footer go.
  YardCamera camera_{this, [this] {
                       unsetHeader();
                       unsetMenu();
                     }};
};
