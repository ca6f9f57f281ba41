#pragma once
// The yard: one layer in its own scene, built anew from the database and the
// masters each time the player enters it and thrown away with its scene at
// the next screen change. It holds the horizontally scrolling yard over the
// owned areas (tag 3), in which toys, cats and the invader stand at depths
// that follow their height. The engine owns it through the scene; its
// scheduled functions and actions end with the scene.

#include <unordered_map>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/scene/Layer.h"

namespace engine {
class Creator;
class Scene;
}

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
  // The depth of a thing standing at container height y: (int)(visible height - y) + 100.
  int getZOrder(float y) const;
  // Every frame: keeps the invader, while one is on screen, at the depth of its height.
  void updateZOrder(float dt);
  // Removes the header node (tag 4) when present.
  void unsetHeader();
  // Removes the footer buttons (tags 5 to 8) and the gift badge (tag 9), each when present.
  void unsetMenu();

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
  static constexpr std::size_t kPresentCharasBuckets = 10;
};
