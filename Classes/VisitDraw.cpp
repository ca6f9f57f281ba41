#include "VisitDraw.h"

#include <algorithm>
#include <cstddef>
#include <optional>

#include "Common.h"
#include "DataControlSQL.h"
#include "Masters.h"
#include "RandomDraw.h"
#include "YardRows.h"

namespace {

std::string str(long long value) {
  return std::to_string(value);
}

// A single candidate is taken whatever its weight; among more the weighted draw decides, and
// weights that add up to nothing leave the toy without a visit.
std::optional<Common::VisitCandidate> chooseCandidate(
    const std::vector<Common::VisitCandidate>& candidates) {
  if (candidates.empty()) return std::nullopt;
  if (candidates.size() == 1) return candidates.front();
  std::vector<long long> weights;
  weights.reserve(candidates.size());
  for (const Common::VisitCandidate& candidate : candidates) weights.push_back(candidate.weight);
  const std::optional<std::size_t> chosen = RandomDraw::weighted(weights);
  if (!chosen) return std::nullopt;
  return candidates[*chosen];
}

// The toy's next visit from now as the assignment of its row; none when a range is inverted.
std::optional<std::string> nextVisit(std::time_t now, int toyId,
                                     const Common::VisitCandidate& chosen) {
  const CsvTable toyMaster = Common::getCSV(masters::Toy::kFile);
  const long long arrivalMin =
      Common::stoi(Common::csvField(toyMaster, toyId - 1, masters::Toy::kArrivalMinSeconds));
  const long long arrivalMax =
      Common::stoi(Common::csvField(toyMaster, toyId - 1, masters::Toy::kArrivalMaxSeconds));
  const CsvTable animeMaster = Common::getCSV(masters::Anime::kFile);
  const long long pattern = Common::stoi(chosen.id) - 1;
  const long long stayMin =
      60LL * Common::stoi(Common::csvField(animeMaster, pattern, masters::Anime::kStayMinMinutes));
  const long long stayMax =
      60LL * Common::stoi(Common::csvField(animeMaster, pattern, masters::Anime::kStayMaxMinutes));
  // An inverted range has no number in it: the toy waits for a build with sound data. The stay
  // is drawn only after a delay was, so that the random sequence stays as replays know it.
  const std::optional<long long> delay = RandomDraw::between(arrivalMin, arrivalMax);
  if (!delay) return std::nullopt;
  const std::optional<long long> stay = RandomDraw::between(stayMin, stayMax);
  if (!stay) return std::nullopt;

  const long long arrival = now + *delay;
  const long long leave = arrival + *stay;
  return "chara_id = " + chosen.charaId + ", anime_id = " + chosen.id +
         ", appearance_time = " + str(arrival) + ", disappearance_time = " + str(leave);
}

}  // namespace

void VisitDraw::drawNext(std::time_t now) {
  // Nothing in the pass changes the food, so one look at it serves every spot.
  const std::optional<YardRows::Food> food = YardRows::foodOut();
  if (!food || food->expiry < now) return;
  // So do the placed toys: each spot takes the first row standing on it, as a select by spot
  // would, and the pass writes only the row of the spot it is at.
  const std::vector<YardRows::Toy> placed = YardRows::placedToys();
  DataControlSQL* db = DataControlSQL::getInstance();
  for (const std::vector<std::string>& spotRow : Common::getCSV(masters::ToySpot::kFile)) {
    const std::string& spotText = Common::csvCell(spotRow, masters::ToySpot::kId);
    const int spotId = Common::stoi(spotText);
    const auto toy = std::find_if(placed.begin(), placed.end(), [spotId](const YardRows::Toy& row) {
      return row.spotId == spotId;
    });
    if (toy == placed.end() || toy->number == 0 || !toy->visit.none()) continue;

    const std::optional<Common::VisitCandidate> chosen =
        chooseCandidate(Common::visitCandidates(toy->toyId, food->foodId));
    if (!chosen) continue;
    const std::optional<std::string> visit = nextVisit(now, toy->toyId, *chosen);
    if (!visit) continue;
    db->updateData("toy", *visit, "spot_id = " + spotText);
  }
}

std::vector<std::time_t> VisitDraw::arrivalsToCome(std::time_t now) {
  std::vector<std::time_t> arrivals;
  for (const YardRows::Toy& toy : YardRows::visits()) {
    if (now < toy.visit.arrival && now < toy.visit.leave) arrivals.push_back(toy.visit.arrival);
  }
  return arrivals;
}

void VisitDraw::recordMeeting(int charaId, const std::string& toyId) {
  // Both rows are tried whatever the first gave: each is checked anew at the next meeting.
  Common::recordChara(charaId);
  Common::recordFavorite(charaId, toyId);
}
