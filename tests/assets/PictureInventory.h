#pragma once
// The picture names the game looks up under "ui/", fixed names plus the
// numbered families filled from the masters of the current asset root (cats,
// toys, foods, areas, souvenirs, coin packs). Stateless.

#include <string>
#include <vector>

namespace assetcheck {

class PictureInventory {
 public:
  // Names relative to "ui/", e.g. "anime/chara3_move2.png"; reads the masters at each call.
  static std::vector<std::string> names();
  // The names that do not depend on the masters.
  static std::vector<std::string> fixedNames();
  // The five poses of one cat, eat1 first.
  static std::vector<std::string> catPoses(int cat);
};

}  // namespace assetcheck
