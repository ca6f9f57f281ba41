#pragma once
// The placement checks of the yard's toy spots over the database and the wall clock, apart from
// the yard that draws them: what stands on a tapped spot, the new toy's place stored with the
// room made for it in one deal, and the old toy put away or its cat sent home with its credit.
// Static functions; the rows belong to DataControlSQL.

#include <ctime>
#include <functional>

#include "VisitSettlement.h"

class ToyPlacement {
 public:
  // What a tapped spot holds.
  enum class Spot { kFree, kCatPresent, kTaken };

  // The spot's state as read at now; the old toy and its visit for a spot that is not free.
  struct Check {
    Spot spot = Spot::kFree;
    int oldToyId = 0;
    VisitSettlement::Visit visit;
    std::time_t now = 0;
    // The seconds the present cat has stayed by now; 0 for a spot without one.
    int stay = 0;
  };

  ToyPlacement() = delete;

  // Reads the toy standing on the spot, then the wall clock.
  static Check check(int spotId);
  // Runs makeRoom (when given) and stores the toy on the spot with no visit, as one deal; false
  // with nothing written when any of it was not stored.
  static bool place(int toyId, int spotId, const std::function<bool()>& makeRoom = {});
  // Clears the toy's spot and visit; false when the write fails.
  static bool putAway(int toyId);
  // Puts the toy away, then credits the cat's stay and gift; false when either was not stored.
  static bool sendHome(int toyId, int charaId, int animeId, int stay);
  // Credits a visit that is over by now with its whole planned stay; a visit still to come or
  // half written has earned nothing. False when the credit was not stored.
  static bool creditEnded(const VisitSettlement::Visit& visit, std::time_t now);
};
