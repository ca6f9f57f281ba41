#pragma once
// The grant of the cats' souvenirs over the database, the masters and the wall clock's time,
// apart from the yard that announces them: a cat earns its souvenir once its stored stay plus the
// begun part of a visit reaches the stay its master asks for. Static functions; the rows belong
// to DataControlSQL.

#include <ctime>
#include <vector>

class SouvenirGrant {
 public:
  // A souvenir just granted, with the visit that earned it.
  struct Grant {
    int charaId = 0;
    int animeId = 0;
  };

  SouvenirGrant() = delete;

  // Flags the souvenir of each cat without one whose stored stay plus the begun part of a visit
  // (up to now, the visit's leave and the food's end, never below nothing) reaches its master's
  // threshold, in the order of the `toy` rows, a cat at two toys once; the grants whose flag was
  // stored, in that order. A flag that cannot be written grants nothing until a later call.
  static std::vector<Grant> grantDue(std::time_t now);
};
