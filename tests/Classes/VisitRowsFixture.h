#pragma once
// A real database with the rows of toys and their visits written and read directly, for the yard's
// rule classes tested without a scene.

#include <string>
#include <vector>

#include "DataFixture.h"

namespace gamedata {

class VisitRowsFixture : public DataFixture {
 protected:
  using Rows = std::vector<std::vector<long long>>;

  void placeToy(int toyId, int number, int spotId, int charaId, int animeId, long long arrival,
                long long leave) const {
    exec(
        "INSERT OR REPLACE INTO toy (id, number, spot_id, chara_id, anime_id, appearance_time, "
        "disappearance_time) VALUES (" +
        std::to_string(toyId) + ", " + std::to_string(number) + ", " + std::to_string(spotId) +
        ", " + std::to_string(charaId) + ", " + std::to_string(animeId) + ", " +
        std::to_string(arrival) + ", " + std::to_string(leave) + ");");
  }
  // The toy's spot and visit columns; empty when it has no row.
  std::vector<long long> toyOf(int toyId) const {
    const Rows rows = query(
        "SELECT spot_id, chara_id, anime_id, appearance_time, disappearance_time FROM toy WHERE "
        "id = " +
        std::to_string(toyId) + ";");
    return rows.empty() ? std::vector<long long>{} : rows[0];
  }
  // The cat's total stay; -1 when it has no row.
  long long stayOf(int charaId) const {
    const Rows rows =
        query("SELECT stay_time FROM chara WHERE id = " + std::to_string(charaId) + ";");
    return rows.empty() ? -1 : rows[0][0];
  }
};

}  // namespace gamedata
