/*
 * Checks the game's CSV masters against the rules the game's code relies on and returns what
 * breaks them as readable messages. The constructor loads each master twice, as raw text and as a
 * parsed table; check() then judges that snapshot, the form of each file first and then one method
 * per master plus one for the tutorial. Rows with the wrong number of fields are reported by the
 * format pass and skipped by the later ones through usable(), which must hold before cell() or
 * number() touches a row. All checks append to one shared failure list and carry on, so a single
 * run shows every broken rule it can reach.
 */
#include "MasterRules.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "Masters.h"
#include "engine/platform/FileUtils.h"

namespace assetcheck {
namespace {

// Areas lie side by side, each this wide: area 1 spans x 0 to 640, area 2 spans 640 to 1280.
constexpr int kAreaWidth = 640;
constexpr int kScreenHeight = 1136;
constexpr int kMaxFoods = 9;  // food filters match ids as substrings, so ids stay single digits
// The failure text in checkTutorial spells this limit out as 200, so the two have to change
// together.
constexpr int kTutorialCoins = 200;
// Every master with an id opens with it.
constexpr std::size_t kIdColumn = masters::ShopItem::kId;

// Turns a master's description into one map entry: its file name as key, its header names copied
// into a vector. The const key makes the pair the map's own value type, so the calls can stand
// directly in the initializer list.
template <typename Master>
std::pair<const std::string, std::vector<std::string>> described() {
  return {Master::kFile, {Master::kHeader.begin(), Master::kHeader.end()}};
}

// The header row each master must carry, as the game's own description names its columns.
const std::map<std::string, std::vector<std::string>>& columns() {
  using namespace masters;
  // Built on first use and shared from then on. The map sorts by name, so the format failures come
  // out alphabetically (anime, area, chara and so on) whatever the order here. The vector's size
  // sets the field count a row must have, and its names label fields in messages.
  static const std::map<std::string, std::vector<std::string>> kColumns = {
      described<Push>(),    described<Chara>(),    described<Souvenir>(), described<Toy>(),
      described<ToySpot>(), described<Food>(),     described<FoodSpot>(), described<Anime>(),
      described<Area>(),    described<Exchange>(), described<Login>(),    described<Purchase>(),
  };
  return kColumns;
}

// An empty string is refused explicitly because all_of holds for an empty range. A minus sign, a
// space or a decimal point fails too, so "-5" and "1.5" are not numbers here, while "007" is.
bool allDigits(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Decimal without sign, spaces or leading zeros: the form the code pastes into SQL and names.
bool plainDecimal(const std::string& s) {
  // "0" and "10" pass; "01" does not, although it has the same value as "1".
  return allDigits(s) && (s.size() == 1 || s[0] != '0');
}

// Plain ASCII ranges, so the answer doesn't depend on the locale. Dots and slashes are refused, so
// a key can bring neither an extension nor a folder into a picture's name.
bool fileNameSafe(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
           c == '-';
  });
}

}  // namespace

// Every name in columns() gets an entry in both maps, which the at() lookups in usable() and
// cell() count on. The raw text is kept beside the parsed table because the checks for an empty
// file, a carriage return and a missing header look at the bytes themselves.
MasterRules::MasterRules() {
  for (const auto& [name, cols] : columns()) {
    raw_[name] = engine::FileUtils::instance().readAll("csv/" + name + ".csv");
    tables_[name] = Common::getCSV(name);
  }
}

// Starts from an empty list, so a second call doesn't repeat the first one's failures. The format
// pass runs for all masters before any content check, since those read across masters: chara looks
// into anime, toy and souvenir, for example.
std::vector<std::string> MasterRules::check() {
  failures_.clear();
  for (const auto& [name, cols] : columns()) checkFormat(name);
  checkPush();
  checkChara();
  checkSouvenir();
  checkToy();
  checkToySpot();
  checkFood();
  checkFoodSpot();
  checkAnime();
  checkArea();
  checkExchange();
  checkLogin();
  checkPurchase();
  checkTutorial();
  return failures_;
}

// An empty file ends the check at once, as there are no rows to judge; the content checks may
// still add their own failure for the missing rows.
void MasterRules::checkFormat(const std::string& master) {
  const std::string& text = raw_[master];
  if (text.empty()) {
    failFile(master, "missing or empty");
    return;
  }
  // A carriage return would stay in the last field of every line.
  int line = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      failFile(master, "line " + std::to_string(line) + ": carriage return (LF line ends only)");
      break;
    }
    if (text[i] == '\n') ++line;
  }
  if (text.compare(0, 1, "\n") == 0) failFile(master, "no header line");
  const std::size_t want = columns().at(master).size();
  const CsvTable& rows = tables_[master];
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (rows[r].empty()) {
      // Ids must equal the row's position, so a blank line in the middle would push every later
      // row off its id.
      failRow(master, r, "blank line (it would take an id)");
    } else if (rows[r].size() != want) {
      failRow(master, r,
              std::to_string(rows[r].size()) + " fields, wants " + std::to_string(want) +
                  " (an unescaped comma, or an empty or missing last field)");
    }
  }
}

// Counts must match exactly: a seventh text is reported just as a missing one is.
void MasterRules::checkPush() {
  const CsvTable& rows = tables_["push"];
  // Rows 0 to 5 are indexed unconditionally by the notification code.
  if (rows.size() != 6) failFile("push", std::to_string(rows.size()) + " data rows, wants 6");
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (!usable("push", r)) continue;
    if (cell("push", r, masters::Push::kText).empty())
      fail("push", r, masters::Push::kText, "empty text");
  }
}

void MasterRules::checkChara() {
  const CsvTable& rows = tables_["chara"];
  if (rows.empty()) failFile("chara", "no cat (the book's rates divide by the count)");
  const std::size_t souvenirs = tables_["souvenir"].size();
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (!usable("chara", r)) continue;
    checkId("chara", r);
    if (cell("chara", r, masters::Chara::kName).empty())
      fail("chara", r, masters::Chara::kName, "empty name");
    // Called for its side effect alone: number() records a failure when the cell isn't all digits,
    // and the value is dropped here.
    number("chara", r, masters::Chara::kSouvenirStayMinutes);
    const std::string& sid = cell("chara", r, masters::Chara::kSouvenirId);
    const int souvenir = Common::stoi(sid);
    // The form is tested as well as the range, so with 5 souvenirs "3" passes, "6" is out of
    // range, and "03" fails though its value is 3.
    if (!plainDecimal(sid) || souvenir < 1 || static_cast<std::size_t>(souvenir) > souvenirs) {
      fail("chara", r, masters::Chara::kSouvenirId,
           "\"" + sid + "\" names no souvenir row (1 to " + std::to_string(souvenirs) + ")");
    }
    // A gift of 0 coins is deleted unseen.
    if (number("chara", r, masters::Chara::kGiftCoinRate) < 1)
      fail("chara", r, masters::Chara::kGiftCoinRate, "must be at least 1");
    // A cat with no pattern on a toy for sale can never be met.
    const int cat = static_cast<int>(r) + 1;
    bool meetable = false;
    const CsvTable& anime = tables_["anime"];
    for (std::size_t a = 0; a < anime.size(); ++a) {
      if (!usable("anime", a)) continue;
      // Cat ids are row positions plus one, which is what lets the row index stand for the cat
      // here. A pattern counts when its toy has a price in either currency; see sold().
      if (Common::stoi(cell("anime", a, masters::Anime::kCharaId)) == cat &&
          sold(Common::stoi(cell("anime", a, masters::Anime::kToyId))))
        meetable = true;
    }
    if (!meetable) failRow("chara", r, "no visit pattern on a toy for sale: the cat is never met");
  }
}

void MasterRules::checkSouvenir() {
  const CsvTable& rows = tables_["souvenir"];
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (!usable("souvenir", r)) continue;
    if (cell("souvenir", r, masters::Souvenir::kName).empty())
      fail("souvenir", r, masters::Souvenir::kName, "empty name");
  }
}

// Both price cells are read only to have their digits checked; sold() reads them again to decide
// whether the toy needs a spot.
void MasterRules::checkToy() {
  const CsvTable& rows = tables_["toy"];
  if (rows.empty()) failFile("toy", "no toy");
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (!usable("toy", r)) continue;
    checkId("toy", r);
    number("toy", r, masters::Toy::kPriceNormal);
    number("toy", r, masters::Toy::kPriceGolden);
    const int lo = number("toy", r, masters::Toy::kArrivalMinSeconds);
    const int hi = number("toy", r, masters::Toy::kArrivalMaxSeconds);
    // Equal bounds are allowed and give a fixed arrival time.
    if (lo > hi)
      fail("toy", r, masters::Toy::kArrivalMinSeconds, "arrival minimum above the maximum");
    const int type = number("toy", r, masters::Toy::kSpotType);
    if (type < 1 || type > 3)
      fail("toy", r, masters::Toy::kSpotType,
           "must be 1 to 3, is \"" + cell("toy", r, masters::Toy::kSpotType) + "\"");
    // A toy with both prices 0 is not for sale, so it may have a spot type that area 1 lacks. The
    // type's range was still checked above.
    if (!sold(static_cast<int>(r) + 1)) continue;
    // Placement mode looks for free spots of the toy's type in the owned areas, area 1 first.
    bool spot = false;
    const CsvTable& spots = tables_["toy_spot"];
    for (std::size_t s = 0; s < spots.size(); ++s) {
      if (usable("toy_spot", s) &&
          Common::stoi(cell("toy_spot", s, masters::ToySpot::kAreaId)) == 1 &&
          Common::stoi(cell("toy_spot", s, masters::ToySpot::kSpotType)) == type)
        spot = true;
    }
    if (!spot) fail("toy", r, masters::Toy::kSpotType, "no spot of this type in area 1");
  }
}

// The area is checked first because the range allowed for x is worked out from it; with an unknown
// area the x check is skipped.
void MasterRules::checkToySpot() {
  const CsvTable& rows = tables_["toy_spot"];
  const int areas = static_cast<int>(tables_["area"].size());
  if (rows.empty()) failFile("toy_spot", "no spot");
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (!usable("toy_spot", r)) continue;
    checkId("toy_spot", r);
    const int area = number("toy_spot", r, masters::ToySpot::kAreaId);
    if (area < 1 || area > areas) {
      fail("toy_spot", r, masters::ToySpot::kAreaId,
           "names no area row (1 to " + std::to_string(areas) + ")");
    } else {
      // x counts from the yard's left edge, so each area owns one screen width.
      const int x = number("toy_spot", r, masters::ToySpot::kX);
      // Both edges are excluded. For area 2 the bounds are 640 * 1 and 640 * 2, so 641 to 1279
      // pass, while 640 and 1280 belong to no area.
      if (x <= kAreaWidth * (area - 1) || x >= kAreaWidth * area)
        fail("toy_spot", r, masters::ToySpot::kX,
             std::to_string(x) + " lies outside area " + std::to_string(area));
    }
    const int y = number("toy_spot", r, masters::ToySpot::kYFromTop);
    if (y <= 0 || y >= kScreenHeight)
      fail("toy_spot", r, masters::ToySpot::kYFromTop, "must lie inside the screen height");
    const int type = number("toy_spot", r, masters::ToySpot::kSpotType);
    if (type < 1 || type > 3) fail("toy_spot", r, masters::ToySpot::kSpotType, "must be 1 to 3");
  }
}

void MasterRules::checkFood() {
  const CsvTable& rows = tables_["food"];
  if (rows.empty()) failFile("food", "no food");
  if (rows.size() > static_cast<std::size_t>(kMaxFoods))
    failFile("food", std::to_string(rows.size()) + " data rows, at most 9 (filters match digits)");
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (!usable("food", r)) continue;
    const int normal = number("food", r, masters::Food::kPriceNormal);
    const int golden = number("food", r, masters::Food::kPriceGolden);
    // The units are read only for a food with a price. A food that costs nothing in either
    // currency is never bought, so its units cell isn't looked at, not even for digits.
    if ((normal != 0 || golden != 0) && number("food", r, masters::Food::kUnitsPerPurchase) < 1)
      fail("food", r, masters::Food::kUnitsPerPurchase, "a purchase must add at least one unit");
    if (number("food", r, masters::Food::kDurationMinutes) < 1)
      fail("food", r, masters::Food::kDurationMinutes, "must last at least a minute");
  }
}

// Only the first row is judged; further rows get the format check alone.
void MasterRules::checkFoodSpot() {
  const CsvTable& rows = tables_["food_spot"];
  if (rows.empty()) {
    failFile("food_spot", "no row");
    return;
  }
  if (!usable("food_spot", 0)) return;
  const int x = number("food_spot", 0, masters::FoodSpot::kX);
  const int y = number("food_spot", 0, masters::FoodSpot::kYFromTop);
  // The tutorial shows only the first screen of the yard.
  if (x <= 0 || x >= kAreaWidth) fail("food_spot", 0, masters::FoodSpot::kX, "must lie in area 1");
  if (y <= 0 || y >= kScreenHeight)
    fail("food_spot", 0, masters::FoodSpot::kYFromTop, "must lie inside the screen height");
  const CsvTable& spots = tables_["toy_spot"];
  for (std::size_t s = 0; s < spots.size(); ++s) {
    if (!usable("toy_spot", s)) continue;
    const double dx = Common::stoi(cell("toy_spot", s, masters::ToySpot::kX)) - x;
    const double dy = Common::stoi(cell("toy_spot", s, masters::ToySpot::kYFromTop)) - y;
    // Distance between the two points in pixels, with 100 itself allowed: offsets of 60 and 80
    // give exactly 100 and pass, 60 and 79 give about 99.2 and fail. Spots of all areas are
    // compared, as x runs on across the yard.
    if (std::hypot(dx, dy) < 100)
      failRow("food_spot", 0, "overlaps toy spot " + cell("toy_spot", s, masters::ToySpot::kId));
  }
}

// Checks each pattern by itself first, then every pairing of toy and food, because a weight of 0
// is fine in one row and matters only in the sum over the rows that compete.
void MasterRules::checkAnime() {
  const CsvTable& rows = tables_["anime"];
  const int toys = static_cast<int>(tables_["toy"].size());
  const int cats = static_cast<int>(tables_["chara"].size());
  const int foods = static_cast<int>(tables_["food"].size());
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (!usable("anime", r)) continue;
    checkId("anime", r);
    const int toy = number("anime", r, masters::Anime::kToyId);
    if (toy < 1 || toy > toys) fail("anime", r, masters::Anime::kToyId, "names no toy row");
    const std::string& cat = cell("anime", r, masters::Anime::kCharaId);
    if (!plainDecimal(cat) || Common::stoi(cat) < 1 || Common::stoi(cat) > cats)
      fail("anime", r, masters::Anime::kCharaId, "\"" + cat + "\" names no cat row");
    const std::string& filter = cell("anime", r, masters::Anime::kFoodFilter);
    // "0" alone means any food; otherwise each character is one food id. With 4 foods "13" passes,
    // "15" names a food that doesn't exist, and "10" fails because 0 is no id. An empty filter
    // fails in allDigits, since the loop below would not run.
    if (filter != "0") {
      bool ok = allDigits(filter);
      for (char c : filter) ok = ok && c >= '1' && c - '0' <= foods;
      if (!ok)
        fail("anime", r, masters::Anime::kFoodFilter,
             "\"" + filter + "\" must be 0 or digits of food ids");
    }
    if (number("anime", r, masters::Anime::kWeight) < 0)
      fail("anime", r, masters::Anime::kWeight, "negative weight");
    if (number("anime", r, masters::Anime::kStayMinMinutes) >
        number("anime", r, masters::Anime::kStayMaxMinutes))
      fail("anime", r, masters::Anime::kStayMinMinutes, "stay minimum above the maximum");
  }
  // The weighted draw among two or more candidates needs a positive total.
  for (int toy = 1; toy <= toys; ++toy) {
    // The candidates are the patterns of this toy whose filter accepts this food, the same test
    // the tutorial check uses.
    for (int food = 1; food <= foods; ++food) {
      int count = 0;
      int total = 0;
      for (std::size_t r = 0; r < rows.size(); ++r) {
        if (!usable("anime", r) || Common::stoi(cell("anime", r, masters::Anime::kToyId)) != toy)
          continue;
        if (!accepts(cell("anime", r, masters::Anime::kFoodFilter), food)) continue;
        ++count;
        total += Common::stoi(cell("anime", r, masters::Anime::kWeight));
      }
      // A lone candidate may weigh 0, and a pairing without candidates is no failure here. Two
      // patterns weighing 0 and 0 are reported; 0 and 5 are not.
      if (count >= 2 && total <= 0) {
        failFile("anime", "toy " + std::to_string(toy) + " with food " + std::to_string(food) +
                              ": " + std::to_string(count) + " candidates whose weights sum to 0");
      }
    }
  }
}

void MasterRules::checkArea() {
  const CsvTable& rows = tables_["area"];
  if (rows.empty()) failFile("area", "no area");
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (!usable("area", r)) continue;
    checkId("area", r);
    if (cell("area", r, masters::Area::kName).empty())
      fail("area", r, masters::Area::kName, "empty name");
    // The values don't matter here, only that both cells are digits; 0 is accepted.
    number("area", r, masters::Area::kPriceNormal);
    number("area", r, masters::Area::kPriceGolden);
  }
}

void MasterRules::checkExchange() {
  const CsvTable& rows = tables_["exchange"];
  if (rows.size() != 2) failFile("exchange", std::to_string(rows.size()) + " data rows, wants 2");
  // Row 1 trades golden for normal and row 2 the other way; a non-zero column on the wrong
  // side would flip the currency that is charged or credited.
  using masters::Exchange;
  struct Side {
    std::size_t col;
    bool positive;
  };
  // One list per row, in row order. A row that costs 0 normal and 5 golden and gives 100 normal
  // and 0 golden fits the first list and breaks all four rules of the second.
  const std::vector<std::vector<Side>> want = {
      {{Exchange::kPriceNormal, false},
       {Exchange::kPriceGolden, true},
       {Exchange::kAmountNormal, true},
       {Exchange::kAmountGolden, false}},
      {{Exchange::kPriceNormal, true},
       {Exchange::kPriceGolden, false},
       {Exchange::kAmountNormal, false},
       {Exchange::kAmountGolden, true}},
  };
  // Limited to the two rows that have an entry in want; the count check above has already reported
  // a longer table.
  for (std::size_t r = 0; r < std::min<std::size_t>(rows.size(), 2); ++r) {
    if (!usable("exchange", r)) continue;
    for (const Side& side : want[r]) {
      const int v = number("exchange", r, side.col);
      if (side.positive && v <= 0) fail("exchange", r, side.col, "must be above 0");
      if (!side.positive && v != 0) fail("exchange", r, side.col, "must be 0");
    }
  }
}

void MasterRules::checkLogin() {
  const CsvTable& rows = tables_["login"];
  if (rows.empty()) failFile("login", "no bonus");
  int total = 0;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (!usable("login", r)) continue;
    // Stops at the first amount that isn't 0, so the golden cell is checked for digits only when
    // the normal amount is 0.
    if (number("login", r, masters::Login::kAmountNormal) == 0 &&
        number("login", r, masters::Login::kAmountGolden) == 0)
      failRow("login", r, "gives nothing (both amounts 0)");
    total += number("login", r, masters::Login::kWeight);
  }
  // Single weights of 0 are accepted as long as one row has a positive one. The empty table is
  // left out because it was reported above.
  if (!rows.empty() && total < 1) failFile("login", "weights sum to 0");
}

void MasterRules::checkPurchase() {
  const CsvTable& rows = tables_["purchase"];
  std::set<std::string> keys;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (!usable("purchase", r)) continue;
    const std::string& key = cell("purchase", r, masters::Purchase::kKey);
    // The key names a picture file and a store product.
    if (!fileNameSafe(key))
      fail("purchase", r, masters::Purchase::kKey, "\"" + key + "\" is not a file-name-safe key");
    // insert() gives false when the key is already in the set, so the first row with a key passes
    // and each later one is reported. The comparison is exact: "Coin" and "coin" are two keys.
    if (!keys.insert(key).second)
      fail("purchase", r, masters::Purchase::kKey, "key \"" + key + "\" used twice");
    // Tested as text, without turning it into a number.
    if (!allDigits(cell("purchase", r, masters::Purchase::kPriceDigits)))
      fail("purchase", r, masters::Purchase::kPriceDigits, "digits only");
    if (number("purchase", r, masters::Purchase::kAmountGolden) < 1)
      fail("purchase", r, masters::Purchase::kAmountGolden, "must be above 0");
  }
}

void MasterRules::checkTutorial() {
  // The tutorial buys toy 1 for normal coins from its 200, puts it on spot 1 and food 1 beside
  // it, and draws its first cat among the patterns of toy 1 that accept food 1.
  if (!tables_["toy"].empty() && usable("toy", 0)) {
    // Stricter than sold(): a toy 1 priced 0 normal and 5 golden counts as for sale but fails
    // here, because the tutorial pays in normal coins.
    const int price = Common::stoi(cell("toy", 0, masters::Toy::kPriceNormal));
    if (price < 1 || price > kTutorialCoins)
      fail("toy", 0, masters::Toy::kPriceNormal,
           "the tutorial's toy must cost 1 to 200 normal coins");
    if (Common::stoi(cell("toy", 0, masters::Toy::kSpotType)) != 1)
      fail("toy", 0, masters::Toy::kSpotType, "the tutorial's toy needs type 1");
  }
  if (!tables_["toy_spot"].empty() && usable("toy_spot", 0)) {
    if (Common::stoi(cell("toy_spot", 0, masters::ToySpot::kAreaId)) != 1)
      fail("toy_spot", 0, masters::ToySpot::kAreaId, "spot 1 must be in area 1");
    if (Common::stoi(cell("toy_spot", 0, masters::ToySpot::kSpotType)) != 1)
      fail("toy_spot", 0, masters::ToySpot::kSpotType, "spot 1 must have type 1");
  }
  bool first = false;
  const CsvTable& anime = tables_["anime"];
  for (std::size_t r = 0; r < anime.size(); ++r) {
    // One matching row is enough. Filters such as "0", "1" and "12" accept food 1; "23" does not.
    if (usable("anime", r) && Common::stoi(cell("anime", r, masters::Anime::kToyId)) == 1 &&
        accepts(cell("anime", r, masters::Anime::kFoodFilter), 1))
      first = true;
  }
  if (!first) failFile("anime", "no pattern of toy 1 accepts food 1 (the tutorial's first visit)");
}

// True when the row exists and has exactly the fields its master describes. Content checks ask
// this before reading a row, which also keeps them from repeating the format failure.
bool MasterRules::usable(const std::string& master, std::size_t row) const {
  const CsvTable& rows = tables_.at(master);
  return row < rows.size() && rows[row].size() == columns().at(master).size();
}

// Indexes without bounds checks, so the caller must have asked usable() for this row. The
// reference points into tables_ and stays valid as long as that table is left unchanged.
const std::string& MasterRules::cell(const std::string& master, std::size_t row,
                                     std::size_t col) const {
  return tables_.at(master)[row][col];
}

// Reports a malformed cell and still returns a value, so the caller's own range check runs as well
// and one bad cell can give two failures. Calling it twice on the same cell would report it twice.
int MasterRules::number(const std::string& master, std::size_t row, std::size_t col) {
  const std::string& s = cell(master, row, col);
  // Prices are drawn digit by digit, and ids go into SQL and picture names as written.
  if (!allDigits(s)) fail(master, row, col, "\"" + s + "\" must be digits only");
  return Common::stoi(s);
}

// Ids must run 1, 2, 3 without gaps, in file order. The other checks build on this when they take
// row r as id r + 1 and accept a reference between 1 and the row count. The comparison is on text,
// so "01" in the first row fails.
void MasterRules::checkId(const std::string& master, std::size_t row) {
  const std::string want = std::to_string(row + 1);
  if (cell(master, row, kIdColumn) != want)
    fail(master, row, kIdColumn, "is \"" + cell(master, row, kIdColumn) + "\", must be " + want);
}

// Rows are shown counting from 1 and fields from 0: row 0 and column 2 print as "data row 1, field
// 2" with the column's name.
void MasterRules::fail(const std::string& master, std::size_t row, std::size_t col,
                       const std::string& what) {
  failures_.push_back(master + ".csv, data row " + std::to_string(row + 1) + ", field " +
                      std::to_string(col) + " (" + columns().at(master)[col] + "): " + what);
}

void MasterRules::failRow(const std::string& master, std::size_t row, const std::string& what) {
  failures_.push_back(master + ".csv, data row " + std::to_string(row + 1) + ": " + what);
}

void MasterRules::failFile(const std::string& master, const std::string& what) {
  failures_.push_back(master + ".csv: " + what);
}

// Looks for the food's digits anywhere in the filter: "13" accepts foods 1 and 3. This is right
// only while ids have one digit, since a food 13 would match "13" as well.
bool MasterRules::accepts(const std::string& filter, int food) const {
  return filter == "0" || filter.find(std::to_string(food)) != std::string::npos;
}

// A toy is for sale when either price isn't 0. The subtraction wraps to a huge index for toy 0,
// but the test for toy < 1 comes first and returns before it is used; an id past the last row is
// turned away by usable().
bool MasterRules::sold(int toy) const {
  const std::size_t r = static_cast<std::size_t>(toy - 1);
  if (toy < 1 || !usable("toy", r)) return false;
  return Common::stoi(cell("toy", r, masters::Toy::kPriceNormal)) != 0 ||
         Common::stoi(cell("toy", r, masters::Toy::kPriceGolden)) != 0;
}

}  // namespace assetcheck
