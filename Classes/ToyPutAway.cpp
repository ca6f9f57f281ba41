/*
 * Handles putting a toy away for a screen: the question, the popup's picture and text, and the
 * database change. showConfirmation only asks and runs the caller's function on yes; that function
 * is expected to call clearAndCredit and act on its answer.
 */
#include "ToyPutAway.h"

#include <algorithm>
#include <ctime>
#include <string>
#include <utility>

#include "Common.h"
#include "DataControlSQL.h"
#include "GameTypes.h"
#include "Sound.h"
#include "engine/platform/WallClock.h"

namespace {

constexpr float kPictureScale = 1.8f;

constexpr const char* kClearPlacement =
    "spot_id = 0, chara_id = 0, anime_id = 0, appearance_time = 0, disappearance_time = 0";

}  // namespace

Popup::Content ToyPutAway::content(int toyId, const char* message) {
  return {"shop/shop_item_" + std::to_string(toyId) + ".png", kPictureScale, message};
}

engine::ColorLayer* ToyPutAway::showConfirmation(engine::Node* screen, int toyId,
                                                 std::function<void()> reset) {
  return Popup::showConfirmation(
      screen, content(toyId, "Do you put away this food?"),
      [reset = std::move(reset)] {
        Sound::playSE("se_tidy");
        // Calling an empty std::function would throw, so a caller may pass none.
        if (reset) reset();
      },
      kTagPopup);
}

bool ToyPutAway::clearAndCredit(int toyId) {
  DataControlSQL* db = DataControlSQL::getInstance();
  const std::string condition = "id = " + std::to_string(toyId);
  const SqlRows rows = db->selectData("toy", condition);
  if (rows.empty() || DataControlSQL::valueOf(rows[0], "number") == 0) return false;

  // Read once, so the arrival check and the stay below use the same moment.
  const std::time_t now = engine::WallClock::now();
  const SqlRow& toy = rows[0];
  const int charaId = DataControlSQL::valueOf(toy, "chara_id");
  const int animeId = DataControlSQL::valueOf(toy, "anime_id");
  const std::time_t arrival = DataControlSQL::valueOf(toy, "appearance_time");
  const std::time_t leave = DataControlSQL::valueOf(toy, "disappearance_time");

  // The clear and the credit are one deal: a visit is never cleared unpaid, and one that stays
  // on the toy is paid by the next yes or the next yard build, never twice.
  return db->runTransaction([&] {
    if (!db->updateData("toy", kClearPlacement, condition)) return false;
    // No complete visit, or a cat that has not arrived yet: returning true keeps the clear and
    // pays nothing.
    if (charaId == 0 || animeId == 0 || now <= arrival) return true;
    // The stay ends at the planned leave at the latest. With arrival 1000 and leave 1600, now 1300
    // pays 300 seconds and now 2000 pays 600.
    const int stay = static_cast<int>(std::min(now, leave) - arrival);
    return Common::getInstance()->creditVisit(charaId, animeId, stay);
  });
}
