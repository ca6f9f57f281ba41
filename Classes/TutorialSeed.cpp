/*
 * Draws the cat visit that a first toy and food bring, and writes a new player's starting data as
 * one batch. A caller that tracks its own toy, food and coins uses drawVisit and fills the seed
 * itself, while walkThrough builds a complete seed from the first toy and food. Both kinds of seed
 * end in store, which inserts rows only when no coin row exists and sets the completion flag last.
 */
#include "TutorialSeed.h"

#include <algorithm>

#include "Common.h"
#include "DataControlSQL.h"
#include "DataControlUD.h"
#include "Masters.h"
#include "RandomDraw.h"
#include "engine/platform/Log.h"

namespace {

constexpr int kFirstToy = 1;
constexpr int kFirstFood = 1;
constexpr int kFirstSpot = 1;

std::string str(long long value) {
  return std::to_string(value);
}

}  // namespace

std::optional<TutorialSeed::Candidate> TutorialSeed::choose(
    const std::vector<Candidate>& candidates) {
  if (candidates.empty()) return std::nullopt;
  // A single candidate is taken without a draw, whatever its weight.
  if (candidates.size() == 1) return candidates.front();
  std::vector<long long> weights;
  weights.reserve(candidates.size());
  for (const Candidate& candidate : candidates) weights.push_back(candidate.weight);
  // The tutorial must show a cat: with nothing to draw by, the first one comes.
  const std::optional<std::size_t> chosen = RandomDraw::weighted(weights);
  return candidates[chosen.value_or(0)];
}

std::optional<TutorialSeed::Visit> TutorialSeed::drawVisit(int toyId, int foodId) {
  const std::optional<Candidate> chosen = choose(Common::visitCandidates(toyId, foodId));
  if (!chosen) {
    engine::platformLog(engine::LogLevel::Error, "TutorialSeed",
                        "master anime has no visit pattern for toy %d and food %d", toyId, foodId);
    return std::nullopt;
  }
  const CsvTable anime = Common::getCSV(masters::Anime::kFile);
  // Anime ids start at 1 and follow the row order, so id 7 is read from row 6.
  const long long row = Common::stoi(chosen->id) - 1;
  const long long stayMin =
      60LL * Common::stoi(Common::csvField(anime, row, masters::Anime::kStayMinMinutes));
  const long long stayMax =
      60LL * Common::stoi(Common::csvField(anime, row, masters::Anime::kStayMaxMinutes));
  // The minimum stands in when the range yields no value, and a negative stay becomes 0, so the
  // cat does not leave before it came.
  const long long stay = RandomDraw::between(stayMin, stayMax).value_or(stayMin);
  return Visit{chosen->id, chosen->charaId, static_cast<int>(std::max(0LL, stay))};
}

std::optional<TutorialSeed::Seed> TutorialSeed::walkThrough() {
  Seed seed;
  seed.toyId = kFirstToy;
  seed.foodId = kFirstFood;
  const CsvTable toys = Common::getCSV(masters::Toy::kFile);
  const int normal =
      Common::stoi(Common::csvField(toys, kFirstToy - 1, masters::Toy::kPriceNormal));
  const int golden =
      Common::stoi(Common::csvField(toys, kFirstToy - 1, masters::Toy::kPriceGolden));
  // Only one balance pays, the normal one whenever its price is not 0, just as in the tutorial's
  // toy list.
  if (normal != 0) {
    seed.normalCoins = std::max(0, kStartNormalCoins - normal);
  } else {
    seed.goldenCoins = std::max(0, kStartGoldenCoins - golden);
  }
  const std::optional<Visit> visit = drawVisit(seed.toyId, seed.foodId);
  if (!visit) return std::nullopt;
  seed.visit = *visit;
  return seed;
}

bool TutorialSeed::isStored() {
  // The coin rows go in with the rest of the seed, so finding one is taken as proof that the seed
  // is stored.
  return !DataControlSQL::getInstance()->selectData("coin", "id > 0").empty();
}

bool TutorialSeed::store(const Seed& seed, std::time_t now) {
  const int animeId = Common::stoi(seed.visit.animeId);
  const int charaId = Common::stoi(seed.visit.charaId);
  // A seed without a toy, food, visit pattern or cat is refused before anything is written.
  if (seed.toyId == 0 || seed.foodId == 0 || animeId == 0 || charaId == 0) return false;

  // When an earlier run stored the rows but did not reach the flag, the insert is skipped and only
  // the steps below are made up.
  if (!isStored()) {
    const CsvTable foods = Common::getCSV(masters::Food::kFile);
    const long long duration = 60LL * Common::stoi(Common::csvField(
                                          foods, seed.foodId - 1, masters::Food::kDurationMinutes));
    const std::string toy = str(seed.toyId);
    const std::string chara = str(charaId);
    const std::vector<DataControlSQL::Insert> rows = {
        {"toy", "id, number, spot_id, chara_id, anime_id, appearance_time, disappearance_time",
         toy + ", 1, " + str(kFirstSpot) + ", " + chara + ", " + str(animeId) + ", " + str(now) +
             ", " + str(now + seed.visit.stay)},
        {"chara", "id, photo_id, treasure_flag, stay_time", chara + ", 0, 0, 0"},
        {"favorite", "chara_id, toy_id", chara + ", " + toy},
        {"food_spot", "food_id, expiration_time", str(seed.foodId) + ", " + str(now + duration)},
        {"area", "id, number", "1, 1"},
        {"coin", "id, number", "1, " + str(std::max(0, seed.normalCoins))},
        {"coin", "id, number", "2, " + str(std::max(0, seed.goldenCoins))},
    };
    if (!DataControlSQL::getInstance()->insertAll(rows)) return false;
  }
  // The balances follow the stored rows, whichever run stored them.
  Common::getInstance()->setCoins();
  // Set after the rows are in, so a failed insert leaves the tutorial still to be done.
  DataControlUD::saveBool("TutorialCompleteFlag", true);
  return true;
}
