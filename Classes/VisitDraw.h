#pragma once
// The draw of the cats' next visits over the database, the masters, the wall clock's time and the
// random source, apart from the yard that shows them: which pattern comes to each placed toy,
// when it arrives and how long it stays, which arrivals are still to come, and what a cat's
// first meeting at a toy records. Static functions; the rows belong to DataControlSQL.

#include <ctime>
#include <string>
#include <vector>

class VisitDraw {
 public:
  VisitDraw() = delete;

  // While food is out at now (an expiry of now still counts), gives every toy standing on a spot
  // of the spot master without a visit its next one: a pattern of the toy that accepts the food
  // (one candidate taken as it is, more by weighted draw), arriving after a delay in the toy's
  // range and staying for a time in the pattern's. A toy with no candidate, weights adding up to
  // nothing or an inverted range gets none; the draws run in the order of the spots.
  static void drawNext(std::time_t now);
  // The arrival times of the visits not begun at now, in the order of the `toy` rows.
  static std::vector<std::time_t> arrivalsToCome(std::time_t now);
  // A cat met at the toy (its id as the toy master writes it): the cat's `chara` row and the
  // (cat, toy) favourite, each written when missing; a write that fails is tried at the next
  // meeting.
  static void recordMeeting(int charaId, const std::string& toyId);
};
