#pragma once
// One product of the purchase plugin, as its configuration describes it and as
// its reports carry it. A plain value; copies are cheap.

#include <string>

namespace engine {

struct Product {
  std::string name;        // what the game asks for ("coin1")
  std::string identifier;  // the store's identifier of the product
  std::string price;       // the price as the store shows it; may be empty
};

}  // namespace engine
