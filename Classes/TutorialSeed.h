#pragma once
// What the first-run tutorial leaves in the database: the first cat's visit
// drawn as the yard draws visits, and the seven rows of its last tap (the toy
// with the visit running, the cat, its favourite, the food on the spot, the
// first area and both balances), stored as one whole or not at all, then
// "TutorialCompleteFlag". A seed found already stored (a kill between the rows
// and the flag) counts as stored, so a retry never writes a row twice. Also
// the seed of a walk-through taken as the tutorial leads it, for a host that
// starts past the tutorial. Static functions only; main thread only.

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "Common.h"

class TutorialSeed {
 public:
  TutorialSeed() = delete;

  // The balances a walk-through starts with.
  static constexpr int kStartNormalCoins = 200;
  static constexpr int kStartGoldenCoins = 0;

  using Candidate = Common::VisitCandidate;
  // The first cat's visit: the pattern, its cat and the stay in seconds.
  struct Visit {
    std::string animeId;
    std::string charaId;
    int stay = 0;
  };
  // Everything the last tap stores.
  struct Seed {
    int toyId = 0;
    int foodId = 0;
    Visit visit;
    int normalCoins = kStartNormalCoins;
    int goldenCoins = kStartGoldenCoins;
  };

  // One candidate is taken without a draw; among more the weighted draw decides, and weights
  // that add up to nothing take the first. Nothing only when there is no candidate.
  static std::optional<Candidate> choose(const std::vector<Candidate>& candidates);
  // The chosen pattern with a stay drawn between its limits (an inverted range gives the
  // lower one); nothing when the toy has no pattern for the food.
  static std::optional<Visit> drawVisit(int toyId, int foodId);

  // The first toy bought and placed, the first food out, the coins as the purchase left them
  // (never below 0) and a visit drawn now; nothing when the masters give no visit.
  static std::optional<Seed> walkThrough();

  // Whether a seed is stored: the coin rows, which nothing else inserts.
  static bool isStored();
  // Stores the seven rows in one transaction with the visit begun at now, then Common's
  // balances and "TutorialCompleteFlag"; true once the rows are stored (or were already). A
  // seed without a visit or with an id of 0 stores nothing and gives false.
  static bool store(const Seed& seed, std::time_t now);
};
