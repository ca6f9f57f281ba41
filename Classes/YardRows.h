#pragma once
// What the yard reads to draw, apart from the rules that write it: the food on the spot, the
// owned areas, the placed toys with their visits and the gifts waiting. Static functions; the
// rows belong to DataControlSQL. A read that fails reads as no row, as the yard has always
// drawn it.

#include <cstddef>
#include <ctime>
#include <optional>
#include <vector>

#include "VisitSettlement.h"

class YardRows {
 public:
  // The food spot's row: food 0 or an expiry 0 is an empty spot.
  struct Food {
    int foodId = 0;
    std::time_t expiry = 0;
  };
  // A `toy` row: where it stands (spot 0 for a toy put away) and the visit it holds.
  struct Toy {
    int toyId = 0;
    int spotId = 0;
    int number = 0;
    VisitSettlement::Visit visit;

    Toy() = default;
    explicit Toy(const SqlRow& row);

    // True for a toy owned and standing on a spot.
    bool placed() const { return number != 0 && spotId != 0; }
  };

  YardRows() = delete;

  // The spot's row, empty or not; none when the table holds no row.
  static std::optional<Food> food();
  // The food on the spot, none when the spot is empty; the expiry may have passed.
  static std::optional<Food> foodOut();
  // True when the area is bought.
  static bool ownsArea(int areaId);
  // The toy's row; none when the toy was never bought.
  static std::optional<Toy> toy(int toyId);
  // Every toy standing on a spot, in the table's order.
  static std::vector<Toy> placedToys();
  // Every toy holding a visit, in the table's order.
  static std::vector<Toy> visits();
  // The gifts the cats left and the player has not collected.
  static std::size_t giftsWaiting();
};
