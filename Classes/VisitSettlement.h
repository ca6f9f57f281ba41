#pragma once
// The settlements of the cats' visits over the database and the wall clock, apart from the yard
// that draws them: the expired food's (the spot emptied and every visit it ends credited up to
// the food's end) and the departures' (each visit whose time is past cleared with its credit).
// Static functions; the rows belong to DataControlSQL.

#include <ctime>

#include "DataControlSQL.h"

class VisitSettlement {
 public:
  // The four visit columns of a `toy` row.
  struct Visit {
    int charaId = 0;
    int animeId = 0;
    std::time_t arrival = 0;
    std::time_t leave = 0;

    Visit() = default;
    explicit Visit(const SqlRow& row);

    // True for a half-written visit, which has no stay to credit.
    bool none() const { return charaId == 0 || animeId == 0 || arrival == 0 || leave == 0; }
    // True while the cat stands in the yard at now.
    bool present(std::time_t now) const { return !none() && arrival <= now && now <= leave; }
  };

  // The assignment that clears a `toy` row's visit and leaves the toy where it stands.
  static constexpr const char* kClearVisit =
      "chara_id = 0, anime_id = 0, appearance_time = 0, disappearance_time = 0";

  VisitSettlement() = delete;

  // Credits seconds of the visit's stay to its cat and leaves its gift, in one deal; true once
  // stored.
  static bool creditStay(const Visit& visit, std::time_t seconds);
  // Empties the food spot of a food that ended at expiry and clears the visit of every placed
  // toy of the spot master, crediting each visit begun by both expiry and now up to the food's
  // end: all in one deal. True once stored; false with nothing written.
  static bool settleExpiredFood(std::time_t now, std::time_t expiry);
  // Clears every visit whose leave is before now, each with its whole planned stay credited in
  // one deal; a refused departure stays for a later call.
  static void settleDepartures(std::time_t now);
};
