#include "SouvenirGrant.h"

#include <algorithm>
#include <optional>
#include <string>

#include "Common.h"
#include "DataControlSQL.h"
#include "Masters.h"
#include "VisitSettlement.h"
#include "YardRows.h"

namespace {

using Visit = VisitSettlement::Visit;

int column(const SqlRow& row, const char* name) {
  return DataControlSQL::valueOf(row, name);
}

// The stay the cat's master asks for, in seconds.
long long thresholdOf(const CsvTable& charaMaster, int charaId) {
  return 60LL * Common::stoi(Common::csvField(charaMaster, charaId - 1,
                                              masters::Chara::kSouvenirStayMinutes));
}

// The visit's stay counted up to now, its leave and the end of the food on the spot.
long long begunStay(const Visit& visit, std::time_t now,
                    const std::optional<YardRows::Food>& food) {
  std::time_t end = std::min(now, visit.leave);
  if (food && food->foodId != 0 && food->expiry != 0) end = std::min(end, food->expiry);
  // A visit that began after the food ran out has stayed for nothing, not for less.
  return std::max<long long>(0, end - visit.arrival);
}

}  // namespace

std::vector<SouvenirGrant::Grant> SouvenirGrant::grantDue(std::time_t now) {
  std::vector<Visit> begun;
  for (const YardRows::Toy& toy : YardRows::visits()) {
    if (!toy.visit.none() && now >= toy.visit.arrival) begun.push_back(toy.visit);
  }
  if (begun.empty()) return {};
  // One look at the cats still without their souvenir, and one at the food, serve every visit:
  // the pass changes nothing but flags, and it drops each cat it grants from its own list, so a
  // cat at two toys is granted once.
  DataControlSQL* db = DataControlSQL::getInstance();
  SqlRows waiting = db->selectData("chara", "treasure_flag = 0");
  if (waiting.empty()) return {};
  const std::optional<YardRows::Food> food = YardRows::food();
  const CsvTable charaMaster = Common::getCSV(masters::Chara::kFile);

  std::vector<Grant> granted;
  for (const Visit& visit : begun) {
    const auto chara = std::find_if(waiting.begin(), waiting.end(), [&visit](const SqlRow& row) {
      return column(row, "id") == visit.charaId;
    });
    if (chara == waiting.end()) continue;
    const long long total = column(*chara, "stay_time") + begunStay(visit, now, food);
    if (total < thresholdOf(charaMaster, visit.charaId)) continue;
    if (!db->updateData("chara", "treasure_flag = 1", "id = " + std::to_string(visit.charaId))) {
      continue;
    }
    waiting.erase(chara);
    granted.push_back({visit.charaId, visit.animeId});
  }
  return granted;
}
