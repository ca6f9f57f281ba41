/*
 * Turns yard queries into small typed values: each public read passes a table name and an SQL
 * condition to the DataControlSQL singleton, and file-local helpers convert the rows. Nothing is
 * cached here, so every call queries again.
 */
#include "YardRows.h"

#include <string>

#include "DataControlSQL.h"

namespace {

int column(const SqlRow& row, const char* name) {
  return DataControlSQL::valueOf(row, name);
}

std::optional<YardRows::Food> firstFood(const char* where) {
  const SqlRows rows = DataControlSQL::getInstance()->selectData("food_spot", where);
  // Must come before rows[0], which does not exist in an empty result.
  if (rows.empty()) return std::nullopt;
  return YardRows::Food{column(rows[0], "food_id"), column(rows[0], "expiration_time")};
}

std::vector<YardRows::Toy> toysWhere(const char* where) {
  std::vector<YardRows::Toy> toys;
  for (const SqlRow& row : DataControlSQL::getInstance()->selectData("toy", where)) {
    toys.emplace_back(row);
  }
  return toys;
}

}  // namespace

YardRows::Toy::Toy(const SqlRow& row)
    : toyId(column(row, "id")),
      spotId(column(row, "spot_id")),
      number(column(row, "number")),
      visit(row) {}

std::optional<YardRows::Food> YardRows::food() {
  return firstFood("food_id >= 0");
}

// A row with food_id 0 meets the condition in food() but not this one.
std::optional<YardRows::Food> YardRows::foodOut() {
  return firstFood("food_id > 0");
}

bool YardRows::ownsArea(int areaId) {
  const SqlRows rows =
      DataControlSQL::getInstance()->selectData("area", "id = " + std::to_string(areaId));
  // A row alone is not ownership: number 0 gives false too.
  return !rows.empty() && column(rows[0], "number") != 0;
}

std::optional<YardRows::Toy> YardRows::toy(int toyId) {
  const SqlRows rows =
      DataControlSQL::getInstance()->selectData("toy", "id = " + std::to_string(toyId));
  if (rows.empty()) return std::nullopt;
  return Toy(rows[0]);
}

std::vector<YardRows::Toy> YardRows::placedToys() {
  return toysWhere("spot_id > 0");
}

// Tests the visit alone, so a toy with anime_id 5 and spot_id 0 is still listed.
std::vector<YardRows::Toy> YardRows::visits() {
  return toysWhere("anime_id > 0");
}

std::size_t YardRows::giftsWaiting() {
  return DataControlSQL::getInstance()->selectData("gift", "chara_id > 0").size();
}
