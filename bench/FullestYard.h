#pragma once
// The fullest yard a player of the shipped pack can see, built by the game's
// own classes on a fresh copy of the pack's database: every area owned, every
// toy placed (each with a cat present when its patterns accept the food), a
// food out for a day, the invader eating and 150 gifts waiting. The cats were
// met and given their souvenirs before, so no build writes anything and no
// popup opens over the yard. One bench run owns it; the director must already
// be shown on a view, and the running scene belongs to the director.

#include <ctime>
#include <string>

class Main;

namespace benchyard {

class FullestYard {
 public:
  // The fake wall clock's time and the food out (it lasts a day; a pattern of every toy but
  // one accepts it, and it is bought, so a tap on it asks whether to put it away).
  static constexpr std::time_t kNow = 1800000000;
  static constexpr int kFood = 4;

  // Points the game at the pack in assets and at folder (database, settings), fixes the clock
  // and the random source, seeds the rows and runs a first yard as the director's scene.
  FullestYard(const std::string& assets, const std::string& folder);

  // Whether every step above worked and the yard is steady.
  bool ready() const { return yard_ != nullptr; }
  // The running yard's layer (the director's scene owns it); null when not ready.
  Main* yard() const { return yard_; }

  // Whether a build would write nothing: every toy with a cat keeps its visit and no cat is new.
  static bool steady();

 private:
  Main* yard_ = nullptr;
};

}  // namespace benchyard
