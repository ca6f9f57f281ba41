#pragma once
// One product of the purchase plugin, as its configuration describes it and as
// its reports carry it; a success report also names its store transaction. A
// plain value; copies are cheap.

#include <string>

namespace engine {

struct Product {
  std::string name;        // what the game asks for ("coin1")
  std::string identifier;  // the store's identifier of the product
  std::string price;       // the price as the store shows it; may be empty
  // The store's transaction of a success report, to be finished once its credit is stored;
  // empty in the configuration and in reports that have none.
  std::string transaction = {};
};

}  // namespace engine
