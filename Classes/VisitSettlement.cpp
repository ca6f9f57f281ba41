#include "VisitSettlement.h"

#include <algorithm>
#include <string>
#include <vector>

#include "Common.h"
#include "Masters.h"

namespace {

std::string str(long long value) {
  return std::to_string(value);
}

int column(const SqlRow& row, const char* name) {
  return DataControlSQL::valueOf(row, name);
}

}  // namespace

VisitSettlement::Visit::Visit(const SqlRow& row)
    : charaId(column(row, "chara_id")),
      animeId(column(row, "anime_id")),
      arrival(column(row, "appearance_time")),
      leave(column(row, "disappearance_time")) {}

bool VisitSettlement::creditStay(const Visit& visit, std::time_t seconds) {
  return Common::getInstance()->creditVisit(visit.charaId, visit.animeId,
                                            static_cast<int>(seconds));
}

bool VisitSettlement::settleExpiredFood(std::time_t now, std::time_t expiry) {
  DataControlSQL* db = DataControlSQL::getInstance();
  // The emptied spot and the visits it ends settle together, or not at all: the stays are
  // credited up to the food's end, which only this settlement knows, so a part left for later
  // would be credited wrongly. A failed settlement is tried again at the next build.
  return db->runTransaction([&] {
    if (!db->updateData("food_spot", "food_id = 0, expiration_time = 0", "food_id > 0")) {
      return false;
    }
    for (const std::vector<std::string>& spotRow : Common::getCSV(masters::ToySpot::kFile)) {
      const std::string condition =
          "spot_id = " + str(Common::stoi(Common::csvCell(spotRow, masters::ToySpot::kId)));
      const SqlRows toys = db->selectData("toy", condition);
      if (toys.empty() || column(toys[0], "number") == 0 || column(toys[0], "anime_id") == 0) {
        continue;
      }
      const Visit visit(toys[0]);
      if (!db->updateData("toy", kClearVisit, condition)) return false;
      // Every visit that began before the food ran out earns its stay up to the food's end,
      // whether it still went on or had ended while the player was away: departures are settled
      // only after this, and would otherwise never see it.
      if (visit.none() || visit.arrival > expiry || visit.arrival > now) continue;
      if (!creditStay(visit, std::min(expiry, visit.leave) - visit.arrival)) return false;
    }
    return true;
  });
}

void VisitSettlement::settleDepartures(std::time_t now) {
  DataControlSQL* db = DataControlSQL::getInstance();
  for (const SqlRow& row : db->selectData("toy", "anime_id > 0")) {
    const Visit visit(row);
    if (visit.leave >= now) continue;
    // Cleared only with its credit, so a visit is never lost between the two.
    db->runTransaction([&] {
      if (!db->updateData("toy", kClearVisit, "id = " + str(column(row, "id")))) return false;
      // The whole planned stay, whether or not the player saw it; a half-written visit has none.
      return visit.none() || creditStay(visit, visit.leave - visit.arrival);
    });
  }
}
