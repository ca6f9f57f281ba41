/*
 * Keeps the one shared game state, with the coin balances as its core, and offers the rules and
 * table readers that the screens use. Balances are loaded from the `coin` table, and updateCoin
 * writes the table first and moves the fields only once the write is settled. creditVisit turns a
 * finished visit into stay time, a gift, a `chara` row and a favourite inside one transaction.
 * insertInvasion plans the invader's visits from the clock and the food on the spot. The CSV
 * functions build on one another: getCSV reads, parseCSV and split cut, and csvField and stoi turn
 * gaps into empty text and 0.
 */
#include "Common.h"

#include <cmath>
#include <limits>
#include <sstream>

#include "DataControlSQL.h"
#include "DataControlUD.h"
#include "Masters.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/platform/WallClock.h"

namespace {

constexpr int kStartNormalCoins = 200;
constexpr int kStartGoldenCoins = 0;

// All times are seconds. A visit in the yard comes after 30 minutes and leaves after 50, so it
// lasts 20 minutes like kVisitLength; the food must outlast the leave by 3 s. These three values
// have to be changed together.
constexpr std::time_t kInYardDelay = 1800;
constexpr std::time_t kInYardLeave = 3000;
constexpr std::time_t kInYardFoodMargin = 3003;
constexpr std::time_t kAwayDelay = 21600;
constexpr std::time_t kVisitLength = 1200;
constexpr std::time_t kAwayFoodMargin = 3;  // after the leave
constexpr int kFirstDayHour = 8;            // the hours before it are the night

constexpr const char* kInvasionColumns =
    "type, appearance_time, disappearance_time, number, kill_count, volume";

// The local calendar in the zone the platform reports now: the device's zone may change while
// the game runs, and localtime_r alone keeps the zone it read first.
std::tm localTime(std::time_t t) {
  tzset();
  std::tm parts{};
  localtime_r(&t, &parts);
  return parts;
}

std::string str(long long value) {
  return std::to_string(value);
}

// True when food is out on the spot and lasts at least until the given time.
bool foodLastsUntil(DataControlSQL* db, std::time_t until) {
  // Only the first spot with food counts, and food that expires exactly at the given time is
  // enough.
  const SqlRows spot = db->selectData("food_spot", "food_id > 0");
  return !spot.empty() && DataControlSQL::valueOf(spot[0], "expiration_time") >= until;
}

void insertVisit(DataControlSQL* db, int type, std::time_t arrival, std::time_t leave) {
  db->insertData("invasion", kInvasionColumns,
                 str(type) + ", " + str(arrival) + ", " + str(leave) + ", 0, 0, 0");
}

}  // namespace

// The pointer is handed out by reference, so that getInstance and resetInstance work on the same
// one and a reset leads to a fresh object at the next call.
Common*& Common::slot() {
  static Common* instance = nullptr;
  return instance;
}

Common* Common::getInstance() {
  Common*& instance = slot();
  if (instance == nullptr) {
    // The pointer is stored before initialize runs, so a nested getInstance would find this object
    // instead of making a second one.
    instance = new Common();
    instance->initialize();
  }
  return instance;
}

void Common::resetInstance() {
  delete slot();
  slot() = nullptr;
}

void Common::initialize() {
  placingSpotType = 0;
  yardReferer = 0;
  purchaseReferer = 0;
  shopCategory = 0;
  placingToyId = 0;
  setCoins();
}

void Common::setCoins() {
  const std::optional<SqlRows> read = DataControlSQL::getInstance()->selectWhole(
      "coin", "id IN (" + str(kCoinNormal) + ", " + str(kCoinGolden) + ")");
  // A failed read and an empty table both show the start values, but only the failed read bars
  // updateCoin from writing.
  balancesRead_ = read.has_value();
  if (!read) engine::log("Common: the balances could not be read; no coin changes until they are");
  const SqlRows rows = read.value_or(SqlRows());
  if (rows.empty()) {
    normalCoins = kStartNormalCoins;
    goldenCoins = kStartGoldenCoins;
    return;
  }
  for (const SqlRow& row : rows) {
    const int id = DataControlSQL::valueOf(row, "id");
    if (id == kCoinNormal) normalCoins = DataControlSQL::valueOf(row, "number");
    if (id == kCoinGolden) goldenCoins = DataControlSQL::valueOf(row, "number");
  }
}

bool Common::updateCoin(int kind, int amount, bool add) {
  std::int32_t* balance = nullptr;
  if (kind == kCoinNormal) balance = &normalCoins;
  if (kind == kCoinGolden) balance = &goldenCoins;
  if (balance == nullptr) return false;
  // A balance that could not be read is no base to write from: the write would replace the
  // stored coins with the start values plus the change.
  if (!balancesRead_) setCoins();
  if (!balancesRead_) return false;
  // The staged value carries a change that is written but not yet settled. With 200 coins, a deal
  // that spends 50 and then adds 30 writes 150 and then 180, while the public balance reads 200
  // until the commit.
  std::optional<std::int32_t>& staged = kind == kCoinNormal ? stagedNormal_ : stagedGolden_;
  // In 64 bits, so that no amount can overflow before the clamp. Inside a deal a second change
  // starts from what the first one wrote.
  long long value = static_cast<long long>(staged.value_or(*balance)) +
                    (add ? amount : -static_cast<long long>(amount));
  // Spending more than there is ends at 0 and still returns true, so the caller must compare price
  // and balance beforehand.
  if (value < 0) value = 0;
  if (value > std::numeric_limits<std::int32_t>::max())
    value = std::numeric_limits<std::int32_t>::max();
  DataControlSQL* db = DataControlSQL::getInstance();
  // The balance follows the table: a failed write, or a deal rolled back after it, must not show
  // coins that the next start would not find.
  if (!db->updateData("coin", "number = " + str(value), "id = " + str(kind))) return false;
  const std::optional<std::int32_t> previous = staged;
  staged = static_cast<std::int32_t>(value);
  // The callback holds the addresses of the balance and the staged value, so this object must
  // outlive the deal.
  db->whenSettled([balance, &staged, previous, value](bool committed) {
    if (!committed) {
      staged = previous;
      return;
    }
    *balance = static_cast<std::int32_t>(value);
    staged.reset();
  });
  return true;
}

bool Common::updateStayTime(int charaId, int seconds) {
  DataControlSQL* db = DataControlSQL::getInstance();
  const std::string condition = "id = " + str(charaId);
  const SqlRows rows = db->selectData("chara", condition);
  // A cat without a row is not a failure: true lets creditVisit go on to insertGift, where
  // recordChara makes the row.
  if (rows.empty()) return true;
  const long long total =
      static_cast<long long>(DataControlSQL::valueOf(rows[0], "stay_time")) + seconds;
  return db->updateData("chara", "stay_time = " + str(total), condition);
}

bool Common::creditVisit(int charaId, int animeId, int seconds) {
  // A stay counted without its gift, or a gift without its stay, would be value half paid.
  return DataControlSQL::getInstance()->runTransaction(
      [&] { return updateStayTime(charaId, seconds) && insertGift(charaId, animeId, seconds); });
}

bool Common::insertGift(int charaId, int animeId, int seconds) {
  DataControlSQL* db = DataControlSQL::getInstance();
  const int rate =
      stoi(csvField(getCSV(masters::Chara::kFile), charaId - 1, masters::Chara::kGiftCoinRate));
  // The draw runs from 1 to 100, so 10 in 100 gifts are golden.
  const std::uint32_t r = engine::Random::next() % 100 + 1;
  int coinType = kCoinNormal;
  int coins = 0;
  if (r > 10) {
    // The divisors are doubles, so no fraction is lost before rounding up: 1200 s at rate 3 give
    // 20 / 40 * 3 = 1.5, thus 2 coins. Golden gifts ignore the length of the stay.
    coins = static_cast<int>(std::ceil(seconds / 60.0 / 40.0 * rate));
  } else {
    coinType = kCoinGolden;
    coins = static_cast<int>(std::ceil(rate / 2.0));
  }
  if (!db->insertData(
          "gift", "chara_id, anime_id, coin_type, number",
          str(charaId) + ", " + str(animeId) + ", " + str(coinType) + ", " + str(coins))) {
    return false;
  }

  if (!recordChara(charaId)) return false;
  const std::string toyText =
      csvField(getCSV(masters::Anime::kFile), animeId - 1, masters::Anime::kToyId);
  return recordFavorite(charaId, toyText);
}

bool Common::recordChara(int charaId) {
  // The row is inserted only when there is none, so a return visit does not reset photo, souvenir
  // flag and stay time to 0.
  DataControlSQL* db = DataControlSQL::getInstance();
  return !db->selectData("chara", "id = " + str(charaId)).empty() ||
         db->insertData("chara", "id, photo_id, treasure_flag, stay_time",
                        str(charaId) + ", 0, 0, 0");
}

bool Common::recordFavorite(int charaId, const std::string& toyId) {
  DataControlSQL* db = DataControlSQL::getInstance();
  const int toy = stoi(toyId);
  bool present = false;
  // Toys are compared as numbers, so a different spelling of the same id in the master does not
  // create a second favourite.
  for (const SqlRow& row : db->selectData("favorite", "chara_id = " + str(charaId))) {
    if (DataControlSQL::valueOf(row, "toy_id") == toy) present = true;
  }
  return present || db->insertData("favorite", "chara_id, toy_id", str(charaId) + ", " + toyId);
}

bool Common::checkLoginEvents() {
  const std::time_t now = engine::WallClock::now();
  const SqlRows rows = DataControlSQL::getInstance()->selectData("login", "login_time > 0");
  // Without a stored login this counts as the first one, and the events are due.
  if (rows.empty()) return true;
  const std::time_t last = DataControlSQL::valueOf(rows[0], "login_time");
  // A last login in the future means the clock was set back, and no event is given for that.
  if (last > now) return false;
  const std::tm today = localTime(now);
  const std::tm before = localTime(last);
  // Calendar days are compared, not 24 hours: a login at 23:59 and one at 00:01 are two days.
  // Month and day matter only when the larger units are equal.
  if (today.tm_year != before.tm_year) return today.tm_year > before.tm_year;
  if (today.tm_mon != before.tm_mon) return today.tm_mon > before.tm_mon;
  return today.tm_mday > before.tm_mday;
}

bool Common::checkTutorialComplete() {
  return DataControlUD::loadBool("TutorialCompleteFlag");
}

std::time_t Common::awayArrivalTime(std::time_t now) {
  const std::time_t target = now + kAwayDelay;
  // At 10:00 the target is 16:00 and is taken as it is; only a target between midnight and 08:00
  // goes through the steps below.
  if (localTime(target).tm_hour >= kFirstDayHour) return target;
  // The part of the six hours that would run after midnight counts from 08:00 instead.
  const std::tm parts = localTime(now);
  const std::time_t h = parts.tm_hour;
  const std::time_t m = parts.tm_min;
  const std::time_t s = parts.tm_sec;
  // At 20:00 four hours remain to midnight and twelve to 08:00, so the visit comes 12 + 6 - 4 = 14
  // hours later, at 10:00. At 01:00 no part lies before midnight, and 7 + 6 hours lead to 14:00.
  const std::time_t toMidnight = h > 7 ? (23 - h) * 3600 + (59 - m) * 60 + (60 - s) : 0;
  const std::time_t toMorning = h <= 7 ? (7 - h) * 3600 + (59 - m) * 60 + (60 - s)
                                       : (31 - h) * 3600 + (59 - m) * 60 + (60 - s);
  return now + toMorning + kAwayDelay - toMidnight;
}

void Common::insertInvasion(int type) {
  if (type != kInvasionInYard && type != kInvasionAway) return;
  DataControlSQL* db = DataControlSQL::getInstance();
  const std::time_t now = engine::WallClock::now();
  const SqlRows inYard = db->selectData("invasion", "type = " + str(kInvasionInYard));

  if (type == kInvasionInYard) {
    for (const SqlRow& row : inYard) {
      // One visit in the yard at a time: a planned or running one blocks the next until its leave
      // time has passed.
      if (DataControlSQL::valueOf(row, "disappearance_time") > now) return;
    }
    if (!foodLastsUntil(db, now + kInYardFoodMargin)) return;
    insertVisit(db, kInvasionInYard, now + kInYardDelay, now + kInYardLeave);
    return;
  }

  for (const SqlRow& row : inYard) {
    // Leaving the yard cancels only visits that have not begun; an invader already there stays.
    // The remembered invasion is cleared only after its row is really deleted.
    if (DataControlSQL::valueOf(row, "appearance_time") <= now) continue;
    if (db->deleteData("invasion", "id = " + str(DataControlSQL::valueOf(row, "id")))) {
      currentInvasion.clear();
    }
  }
  const std::time_t arrival = awayArrivalTime(now);
  const std::time_t leave = arrival + kVisitLength;
  // The food is tested against the final leave time, so a visit moved to the morning needs food
  // that lasts through the night.
  if (!foodLastsUntil(db, leave + kAwayFoodMargin)) return;
  insertVisit(db, kInvasionAway, arrival, leave);
}

CsvTable Common::getCSV(const std::string& name) {
  // The file is read and parsed at each call, so a caller that needs several fields should keep
  // the table.
  return parseCSV(engine::FileUtils::instance().readAll("csv/" + name + ".csv"));
}

const std::string& Common::csvCell(const std::vector<std::string>& fields, std::size_t column) {
  // A row that is too short yields this static text, so the returned reference stays valid in that
  // case too.
  static const std::string empty;
  return column < fields.size() ? fields[column] : empty;
}

// The result points into the table, so with a temporary table it must be used or copied within the
// same statement. The signed row lets callers pass id - 1 unchecked: id 0 gives -1 and reads as
// empty text.
const std::string& Common::csvField(const CsvTable& table, long long row, std::size_t column) {
  static const std::vector<std::string> none;
  if (row < 0 || static_cast<unsigned long long>(row) >= table.size()) return csvCell(none, column);
  return csvCell(table[static_cast<std::size_t>(row)], column);
}

bool Common::acceptsFood(const std::string& filter, int foodId) {
  // A filter that is exactly "0" lets any food through.
  return filter == "0" || filter.find(std::to_string(foodId)) != std::string::npos;
}

std::vector<Common::VisitCandidate> Common::visitCandidates(int toyId, int foodId) {
  using masters::Anime;
  std::vector<VisitCandidate> found;
  for (const std::vector<std::string>& row : getCSV(Anime::kFile)) {
    if (stoi(csvCell(row, Anime::kToyId)) != toyId ||
        !acceptsFood(csvCell(row, Anime::kFoodFilter), foodId)) {
      continue;
    }
    found.push_back({csvCell(row, Anime::kId), csvCell(row, Anime::kCharaId),
                     stoi(csvCell(row, Anime::kWeight))});
  }
  return found;
}

CsvTable Common::parseCSV(const std::string& text) {
  CsvTable table;
  if (text.empty()) return table;
  std::vector<std::string> lines = split(text, "\n");
  for (std::size_t i = 1; i < lines.size(); ++i) table.push_back(split(lines[i], ","));
  return table;
}

// The text is taken by value because escapes are cut out of it. Empty pieces in the middle are
// kept, but one at the end is dropped: "a,,b" gives three pieces and "a,b," two, and csvCell reads
// the missing one as empty.
std::vector<std::string> Common::split(std::string text, std::string separator) {
  std::vector<std::string> pieces;
  if (separator.empty()) {
    if (!text.empty()) pieces.push_back(text);
    return pieces;
  }
  std::size_t start = 0;
  std::size_t search = 0;
  for (std::size_t p = text.find(separator, search); p != std::string::npos;
       p = text.find(separator, search)) {
    if (p > 0 && text[p - 1] == '\\') {
      // The escaped separator stays inside the current piece.
      text.erase(p - 1, 1);
      // start stays at the piece's beginning and only search moves past the separator. In a\,b,c
      // the backslash goes, the search resumes at b, and the pieces are "a,b" and "c".
      search = p - 1 + separator.size();
      continue;
    }
    pieces.push_back(text.substr(start, p - start));
    start = p + separator.size();
    search = start;
  }
  if (start < text.size()) pieces.push_back(text.substr(start));
  return pieces;
}

// Unlike std::stoi this does not throw: "12abc" gives 12, and text without a leading number gives
// 0.
int Common::stoi(const std::string& text) {
  std::istringstream stream(text);
  int value = 0;
  // On overflow the stream stores the nearest end of the range; with no number it stores 0.
  stream >> value;
  return value;
}

// Reads like stoi above: leading digits count, and text without a number gives 0.
float Common::stof(const std::string& text) {
  std::istringstream stream(text);
  float value = 0;
  stream >> value;
  return value;
}
