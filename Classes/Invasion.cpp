/*
 * Keeps an invader's visit in step between its database row and the number vector cached from it.
 * The yard's opening goes through settle, which clears out visits that are over and schedules the
 * next. During a stay, bite shortens the food's time and tap counts towards the chase. Both write
 * the row first and change the cached count only when that write succeeded, so a failed step can
 * be tried again.
 */
#include "Invasion.h"

#include <string>

#include "Common.h"
#include "GameTypes.h"

namespace {

constexpr int kLastBiteWindow = 2;
constexpr int kBitesPerFood = 3;
// The order must match Invasion::Field, because fromRow fills the vector by position and the other
// functions index it by those names.
constexpr const char* kColumnNames[Invasion::kFields] = {
    "id", "type", "appearance_time", "disappearance_time", "number", "kill_count", "volume"};
constexpr const char* kFoodOut = "food_id > 0";

std::string str(long long value) {
  return std::to_string(value);
}

std::string byId(const std::vector<int>& visit) {
  return "id = " + str(visit[Invasion::kId]);
}

// Computes the seconds one bite takes once a food is out; the cache keeps the value even when
// its write fails.
void measureBite(DataControlSQL* db, std::vector<int>& visit) {
  const SqlRows food = db->selectData("food_spot", kFoodOut);
  if (food.empty()) return;
  const double beyondLeave =
      static_cast<double>(DataControlSQL::valueOf(food[0], "expiration_time")) -
      visit[Invasion::kLeave];
  // Food ending 900 seconds after the leave gives bites of 300, so two bites still leave 300.
  // Measuring again after the first bite would give only 200, hence the stored value. Food ending
  // well before the leave gives a negative volume, which bite refuses.
  visit[Invasion::kVolume] = static_cast<int>(beyondLeave / kBitesPerFood);
  db->updateData("invasion", "volume = " + str(visit[Invasion::kVolume]), byId(visit));
}

}  // namespace

std::vector<int> Invasion::fromRow(const SqlRow& row) {
  std::vector<int> visit;
  visit.reserve(kFields);
  for (const char* name : kColumnNames) visit.push_back(DataControlSQL::valueOf(row, name));
  return visit;
}

std::optional<std::vector<int>> Invasion::firstStored() {
  const SqlRows rows = DataControlSQL::getInstance()->selectData("invasion", "id > 0");
  if (rows.empty()) return std::nullopt;
  return fromRow(rows[0]);
}

// With an arrival at 0, the food is reached at 900: up to 1000 is window 0, 1001 to 1100 window 1,
// 1101 to 1200 window 2, and later -1. A time before the arrival gives 0 as well.
int Invasion::biteWindow(std::time_t now, std::time_t arrival) {
  const std::time_t eating = now - arrival - kWalkSeconds;
  if (eating > (kLastBiteWindow + 1) * kBiteWindowSeconds) return -1;
  if (eating <= kBiteWindowSeconds) return 0;
  return static_cast<int>((eating - 1) / kBiteWindowSeconds);
}

bool Invasion::endFoodBy(std::time_t leave) {
  return DataControlSQL::getInstance()->updateData(
      "food_spot", "expiration_time = min(expiration_time, " + str(leave) + ")", kFoodOut);
}

void Invasion::settle(std::time_t now) {
  DataControlSQL* db = DataControlSQL::getInstance();
  Common* common = Common::getInstance();
  for (const SqlRow& row : db->selectData("invasion", "id > 0")) {
    const std::string rowId = "id = " + str(DataControlSQL::valueOf(row, "id"));
    const bool awayToCome = DataControlSQL::valueOf(row, "type") == kInvasionAway &&
                            now < DataControlSQL::valueOf(row, "appearance_time");
    if (awayToCome && db->deleteData("invasion", rowId)) common->currentInvasion.clear();
    const std::time_t leave = DataControlSQL::valueOf(row, "disappearance_time");
    // The leave second itself still belongs to the visit. When the food's end cannot be written
    // the row is kept, so a later settle can still end the food at the right time.
    if (leave >= now || !endFoodBy(leave)) continue;
    if (db->deleteData("invasion", rowId)) common->currentInvasion.clear();
  }
  common->insertInvasion(kInvasionInYard);
}

void Invasion::bite(std::vector<int>& visit, std::time_t now) {
  DataControlSQL* db = DataControlSQL::getInstance();
  if (visit[kVolume] == 0) measureBite(db, visit);
  const int window = biteWindow(now, visit[kArrival]);
  // The number holds the last window bitten, not a count of bites: if window 1 passes without a
  // call, window 2 takes one bite and stores 2, and the missed one is not made up.
  if (window < 1 || visit[kNumber] >= window || visit[kVolume] <= 0) return;
  const SqlRows food = db->selectData("food_spot", kFoodOut);
  if (food.empty()) return;
  const long long bitten =
      static_cast<long long>(DataControlSQL::valueOf(food[0], "expiration_time")) - visit[kVolume];
  // The bite and its count go together, or a relaunch would take the same bite again.
  const bool bit = db->runTransaction([&] {
    return db->updateData("food_spot", "expiration_time = " + str(bitten), kFoodOut) &&
           db->updateData("invasion", "number = " + str(window), byId(visit));
  });
  if (bit) visit[kNumber] = window;
}

bool Invasion::tap(std::vector<int>& visit) {
  const int kills = visit[kKills] + 1;
  // The cache follows the row only, so that a lost write cannot skip the tenth tap.
  if (!DataControlSQL::getInstance()->updateData("invasion", "kill_count = " + str(kills),
                                                 byId(visit))) {
    return false;
  }
  visit[kKills] = kills;
  return kills == kChaseTaps;
}

// Removes only the row; the cached visit is left unchanged even on success, so clearing it is up
// to the caller.
bool Invasion::end(const std::vector<int>& visit) {
  return DataControlSQL::getInstance()->deleteData("invasion", byId(visit));
}
