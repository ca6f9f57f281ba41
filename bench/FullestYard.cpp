#include "FullestYard.h"

#include <string>

#include "Common.h"
#include "DataControlSQL.h"
#include "GameTypes.h"
#include "Main.h"
#include "engine/app/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Random.h"
#include "engine/platform/WallClock.h"
#include "engine/scene/Scene.h"

namespace benchyard {

namespace {

constexpr int kGifts = 150;

// Toy id, spot id (of the toy's spot type), the present cat and its pattern (0 for none: the
// shipped masters give toy 7 no pattern for the food, so each build tries to draw it a visit).
struct Placement {
  int toy;
  int spot;
  int chara;
  int anime;
};
constexpr Placement kPlacements[] = {
    {1, 1, 1, 1},  {4, 2, 9, 12}, {7, 5, 0, 0},  {2, 3, 4, 5},
    {6, 6, 2, 19}, {3, 4, 7, 9},  {5, 8, 1, 13},
};

std::string str(long long value) {
  return std::to_string(value);
}

// The rows, written through the game's own gateway onto its fresh copy of the database.
bool seed() {
  DataControlSQL* db = DataControlSQL::getInstance();
  const long long now = FullestYard::kNow;
  bool ok = true;
  for (int area = 1; area <= 3; ++area)
    ok = db->insertData("area", "id, number", str(area) + ", 1") && ok;
  ok = db->insertData("coin", "id, number", "1, 98765") && ok;
  ok = db->insertData("coin", "id, number", "2, 4321") && ok;
  ok = db->insertData("food_spot", "food_id, expiration_time",
                      str(FullestYard::kFood) + ", " + str(now + 24 * 3600)) &&
       ok;
  for (const Placement& p : kPlacements) {
    const long long arrival = p.anime != 0 ? now - 600 : 0;
    const long long leave = p.anime != 0 ? now + 3600 : 0;
    ok = db->insertData("toy",
                        "id, number, spot_id, chara_id, anime_id, appearance_time, "
                        "disappearance_time",
                        str(p.toy) + ", 1, " + str(p.spot) + ", " + str(p.chara) + ", " +
                            str(p.anime) + ", " + str(arrival) + ", " + str(leave)) &&
         ok;
    if (p.chara == 0) continue;
    // Met before, souvenir given: a build neither greets the cat nor opens the souvenir popup.
    if (db->selectData("chara", "id = " + str(p.chara)).empty()) {
      ok = db->insertData("chara", "id, photo_id, treasure_flag, stay_time",
                          str(p.chara) + ", 0, 1, 0") &&
           ok;
    }
    ok = db->insertData("favorite", "chara_id, toy_id", str(p.chara) + ", " + str(p.toy)) && ok;
  }
  // An invader at the food, eating between its bites.
  ok = db->insertData("invasion",
                      "type, appearance_time, disappearance_time, number, kill_count, volume",
                      "1, " + str(now - 950) + ", " + str(now + 250) + ", 0, 0, 0") &&
       ok;
  for (int i = 0; i < kGifts; ++i) {
    ok = db->insertData("gift", "chara_id, anime_id, coin_type, number", "1, 1, 1, 12") && ok;
  }
  return ok;
}

}  // namespace

FullestYard::FullestYard(const std::string& assets, const std::string& folder) {
  engine::FileUtils& files = engine::FileUtils::instance();
  files.setAssetRoot(assets);
  files.setSearchPaths({"ui"});
  files.setWritablePath(folder + "/");
  engine::KeyValueStore::instance().setFilePath(folder + "/settings.kv");
  engine::WallClock::setFake(kNow);
  engine::Random::useDeterministic(1);
  if (!seed()) return;
  Common::getInstance()->setCoins();

  // The first build loads every picture into the texture cache; later builds find them there,
  // as every build after the first does in the game.
  engine::Scene* scene = Main::createScene();
  if (scene == nullptr) return;
  engine::Director& director = engine::Director::instance();
  director.runWithScene(scene);
  director.step(0);
  if (!steady()) return;
  Main* yard = nullptr;
  for (engine::Node* child : director.runningScene()->children()) {
    if (auto* layer = dynamic_cast<Main*>(child)) yard = layer;
  }
  if (yard == nullptr) return;
  for (const engine::Node* child : yard->children()) {
    if (child->localZOrder() == kZPopupLayer) return;
  }
  yard_ = yard;
}

bool FullestYard::steady() {
  DataControlSQL* db = DataControlSQL::getInstance();
  return db->selectData("toy", "anime_id > 0").size() == 6 &&
         db->selectData("favorite", "chara_id > 0").size() == 6;
}

}  // namespace benchyard
