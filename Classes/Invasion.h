#pragma once
// The invader's rules over the database and the wall clock, apart from the yard that draws it:
// the stored visit as the yard caches it (Common::currentInvasion), the bite windows of its stay,
// the bites it takes from the food out, the settlement of visits whose time is past, and the taps
// that chase it off. Static functions; the rows belong to DataControlSQL.

#include <cstddef>
#include <ctime>
#include <optional>
#include <vector>

#include "DataControlSQL.h"

class Invasion {
 public:
  // The fields of a cached visit, in the order fromRow copies them.
  enum Field : std::size_t { kId, kType, kArrival, kLeave, kNumber, kKills, kVolume, kFields };

  // The walk before the invader reaches the food, the length of one bite window, and the taps
  // that chase it off.
  static constexpr std::time_t kWalkSeconds = 900;
  static constexpr std::time_t kBiteWindowSeconds = 100;
  static constexpr int kChaseTaps = 10;

  Invasion() = delete;

  // The cached form of an `invasion` row: kFields numbers.
  static std::vector<int> fromRow(const SqlRow& row);
  // The cached form of the first stored visit; none when no visit is stored.
  static std::optional<std::vector<int>> firstStored();
  // The bite window of now: 1 and 2 are the windows in which the food is bitten, 0 the time
  // before them and -1 the time after.
  static int biteWindow(std::time_t now, std::time_t arrival);
  // Ends the food at leave; a food that ends earlier keeps its own end. False when the write
  // fails.
  static bool endFoodBy(std::time_t leave);
  // Deletes the stored visits an opened yard must not show: an away visit still to come, and
  // any visit whose leave has passed (its food ended at the leave first); clears the cache for
  // each deleted. Then schedules the next in-yard visit.
  static void settle(std::time_t now);
  // At most one bite per call, one per window: the food's end moves earlier by the bite's
  // seconds (a third of what the food has beyond the leave, measured once and stored), and the
  // bite's count goes with it in one deal. A food shorter than the stay is left as it is.
  static void bite(std::vector<int>& visit, std::time_t now);
  // Stores one more tap; the cache follows only a stored count. True when this tap was the one
  // that chases the invader off.
  static bool tap(std::vector<int>& visit);
  // Deletes the visit's row; false (and the cache kept) when the delete fails.
  static bool end(const std::vector<int>& visit);
};
