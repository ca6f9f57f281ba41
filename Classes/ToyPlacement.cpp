/*
 * Answers what stands on a yard spot and writes the changes that follow from it. check takes one
 * reading of the row and the clock and hands both back, so a caller can settle the visit against
 * the same moment. place and putAway both reset the visit, so a toy never carries an old cat to a
 * new spot.
 */
#include "ToyPlacement.h"

#include <string>

#include "Common.h"
#include "DataControlSQL.h"
#include "engine/platform/WallClock.h"

namespace {

constexpr const char* kPutAway =
    "spot_id = 0, chara_id = 0, anime_id = 0, appearance_time = 0, disappearance_time = 0";

std::string str(long long value) {
  return std::to_string(value);
}

}  // namespace

ToyPlacement::Check ToyPlacement::check(int spotId) {
  const SqlRows standing =
      DataControlSQL::getInstance()->selectData("toy", "spot_id = " + str(spotId));
  Check found;
  if (standing.empty() || DataControlSQL::valueOf(standing[0], "number") == 0) return found;
  found.oldToyId = DataControlSQL::valueOf(standing[0], "id");
  found.visit = VisitSettlement::Visit(standing[0]);
  found.now = engine::WallClock::now();
  // The visit is already filled in here, so a taken spot still reports one that is not present.
  if (!found.visit.present(found.now)) {
    found.spot = Spot::kTaken;
    return found;
  }
  found.spot = Spot::kCatPresent;
  found.stay = static_cast<int>(found.now - found.visit.arrival);
  return found;
}

bool ToyPlacement::place(int toyId, int spotId, const std::function<bool()>& makeRoom) {
  DataControlSQL* db = DataControlSQL::getInstance();
  return db->runTransaction([&] {
    // Runs inside the transaction, so that a refusal here or a failed update below undoes the room
    // made as well.
    if (makeRoom && !makeRoom()) return false;
    return db->updateData("toy", "spot_id = " + str(spotId) + ", " + VisitSettlement::kClearVisit,
                          "id = " + str(toyId));
  });
}

bool ToyPlacement::putAway(int toyId) {
  return DataControlSQL::getInstance()->updateData("toy", kPutAway, "id = " + str(toyId));
}

bool ToyPlacement::sendHome(int toyId, int charaId, int animeId, int stay) {
  return putAway(toyId) && Common::getInstance()->creditVisit(charaId, animeId, stay);
}

bool ToyPlacement::creditEnded(const VisitSettlement::Visit& visit, std::time_t now) {
  // A leave equal to now does not count as over. With arrival 1000 and leave 1600, the credit is
  // 600 seconds from 1601 on.
  return visit.none() || visit.leave >= now ||
         VisitSettlement::creditStay(visit, visit.leave - visit.arrival);
}
