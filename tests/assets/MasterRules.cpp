/*
 * Checks the game's CSV master tables against the rules the game code relies on and returns one
 * readable message for each breach. The constructor loads each master twice, as raw text and as
 * parsed rows, and check() then runs a format pass followed by the rules of each table. Only the
 * format pass reports rows with a wrong field count; the later rules skip them through usable(),
 * which must come before cell() or number(). References between tables are checked by row
 * position, as ids are expected to count up from 1. Messages gather in failures_, which check()
 * empties at its start, so one run reports many faults together.
 */
#include "MasterRules.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/platform/FileUtils.h"

namespace assetcheck {
namespace {

constexpr int kAreaWidth = 640;
constexpr int kScreenHeight = 1136;
constexpr int kMaxFoods = 9;  // food filters match ids as substrings, so ids stay single digits
constexpr int kTutorialCoins = 200;

// The masters to load, with their fields in file order. The rule functions address fields by index
// in this order, so a field inserted in the middle shifts the numbers they use. checkFormat
// compares the field count, and the names appear in messages. A master added here is loaded and
// format-checked without further code, but its own rules need a function called from check().
const std::map<std::string, std::vector<std::string>>& columns() {
  static const std::map<std::string, std::vector<std::string>> kColumns = {
      {"push", {"id", "text"}},
      {"chara",
       {"id", "name", "profile", "attribute_1", "attribute_2", "souvenir_stay_minutes",
        "souvenir_id", "gift_coin_rate"}},
      {"souvenir", {"id", "name", "description"}},
      {"toy",
       {"id", "name", "description", "price_normal", "price_golden", "arrival_min_seconds",
        "arrival_max_seconds", "spot_type"}},
      {"toy_spot", {"id", "area_id", "x", "y_from_top", "spot_type"}},
      {"food",
       {"id", "name", "description", "price_normal", "price_golden", "units_per_purchase",
        "duration_minutes"}},
      {"food_spot", {"x", "y_from_top"}},
      {"anime",
       {"id", "toy_id", "chara_id", "food_filter", "weight", "stay_min_minutes",
        "stay_max_minutes"}},
      {"area", {"id", "name", "description", "price_normal", "price_golden"}},
      {"exchange",
       {"id", "name", "description", "price_normal", "price_golden", "amount_normal",
        "amount_golden"}},
      {"login", {"id", "amount_normal", "amount_golden", "weight"}},
      {"purchase", {"key", "name", "description", "price_digits", "amount_golden"}},
  };
  return kColumns;
}

// all_of is true for an empty string, so emptiness is refused separately. A sign, a space or a
// decimal point fails too.
bool allDigits(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Decimal without sign, spaces or leading zeros: the form the code pastes into SQL and names.
bool plainDecimal(const std::string& s) {
  // "0" and "10" pass, "07" and "" do not.
  return allDigits(s) && (s.size() == 1 || s[0] != '0');
}

// Plain ASCII ranges keep the answer independent of the locale. Dots, slashes and spaces are
// refused, so a key can neither bring its own extension nor point into another folder.
bool fileNameSafe(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
           c == '-';
  });
}

}  // namespace

// Both forms are needed: the raw text shows a missing file and stray line-end characters, the
// parsed table shows the fields as the game's own reader splits them. Files are read only here, so
// a changed CSV needs a new object.
MasterRules::MasterRules() {
  for (const auto& [name, cols] : columns()) {
    raw_[name] = engine::FileUtils::instance().readAll("csv/" + name + ".csv");
    tables_[name] = Common::getCSV(name);
  }
}

// Formats go first so that a malformed row is named before the rules that pass over it. The rules
// only read the tables, so check() can be called again and gives the same list.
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

// Judges the shape of a file and not its values. An empty text ends the check at once, since
// nothing further could be said about its rows.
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
  // A newline as the very first character means the header line is empty.
  if (text.compare(0, 1, "\n") == 0) failFile(master, "no header line");
  const std::size_t want = columns().at(master).size();
  const CsvTable& rows = tables_[master];
  for (std::size_t r = 0; r < rows.size(); ++r) {
    // An empty row is told apart from a wrong count because it needs another remedy: the line must
    // go, or the rows after it are numbered one too high.
    if (rows[r].empty()) {
      failRow(master, r, "blank line (it would take an id)");
    } else if (rows[r].size() != want) {
      failRow(master, r,
              std::to_string(rows[r].size()) + " fields, wants " + std::to_string(want) +
                  " (an unescaped comma, or an empty or missing last field)");
    }
  }
}

void MasterRules::checkPush() {
  const CsvTable& rows = tables_["push"];
  // Rows 0 to 5 are indexed unconditionally by the notification code.
  if (rows.size() != 6) failFile("push", std::to_string(rows.size()) + " data rows, wants 6");
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (!usable("push", r)) continue;
    if (cell("push", r, 1).empty()) fail("push", r, 1, "empty text");
  }
}

// Cats are checked from both sides: the souvenir they point to must exist, and some visit pattern
// must point back to them.
void MasterRules::checkChara() {
  const CsvTable& rows = tables_["chara"];
  if (rows.empty()) failFile("chara", "no cat (the book's rates divide by the count)");
  const std::size_t souvenirs = tables_["souvenir"].size();
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (!usable("chara", r)) continue;
    checkId("chara", r);
    if (cell("chara", r, 1).empty()) fail("chara", r, 1, "empty name");
    // Called for its digits check alone; the value has no further limit here.
    number("chara", r, 5);
    const std::string& sid = cell("chara", r, 6);
    // The text is tested as well as the value: with 12 souvenirs "12" passes, while "0", "13" and
    // "012" fail.
    const int souvenir = Common::stoi(sid);
    if (!plainDecimal(sid) || souvenir < 1 || static_cast<std::size_t>(souvenir) > souvenirs) {
      fail("chara", r, 6,
           "\"" + sid + "\" names no souvenir row (1 to " + std::to_string(souvenirs) + ")");
    }
    // A gift of 0 coins is deleted unseen.
    if (number("chara", r, 7) < 1) fail("chara", r, 7, "must be at least 1");
    // A cat with no pattern on a toy for sale can never be met.
    const int cat = static_cast<int>(r) + 1;
    // Looks for a pattern that names this cat and a toy with a price. The cells are read without
    // number(), so a malformed one is reported once by checkAnime and not again for each cat.
    bool meetable = false;
    const CsvTable& anime = tables_["anime"];
    for (std::size_t a = 0; a < anime.size(); ++a) {
      if (!usable("anime", a)) continue;
      if (Common::stoi(cell("anime", a, 2)) == cat && sold(Common::stoi(cell("anime", a, 1))))
        meetable = true;
    }
    if (!meetable) failRow("chara", r, "no visit pattern on a toy for sale: the cat is never met");
  }
}

void MasterRules::checkSouvenir() {
  const CsvTable& rows = tables_["souvenir"];
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (!usable("souvenir", r)) continue;
    if (cell("souvenir", r, 1).empty()) fail("souvenir", r, 1, "empty name");
  }
}

void MasterRules::checkToy() {
  const CsvTable& rows = tables_["toy"];
  if (rows.empty()) failFile("toy", "no toy");
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (!usable("toy", r)) continue;
    checkId("toy", r);
    number("toy", r, 3);
    number("toy", r, 4);
    // Equal bounds are allowed and give a fixed arrival time.
    const int lo = number("toy", r, 5);
    const int hi = number("toy", r, 6);
    if (lo > hi) fail("toy", r, 5, "arrival minimum above the maximum");
    const int type = number("toy", r, 7);
    if (type < 1 || type > 3) fail("toy", r, 7, "must be 1 to 3, is \"" + cell("toy", r, 7) + "\"");
    // A toy with both prices 0 is not for sale, so it needs no spot to be placed on.
    if (!sold(static_cast<int>(r) + 1)) continue;
    // Placement mode looks for free spots of the toy's type in the owned areas, area 1 first.
    bool spot = false;
    // One matching spot is enough, but it must be in area 1; spots in later areas do not count.
    const CsvTable& spots = tables_["toy_spot"];
    for (std::size_t s = 0; s < spots.size(); ++s) {
      if (usable("toy_spot", s) && Common::stoi(cell("toy_spot", s, 1)) == 1 &&
          Common::stoi(cell("toy_spot", s, 4)) == type)
        spot = true;
    }
    if (!spot) fail("toy", r, 7, "no spot of this type in area 1");
  }
}

// The area is settled before x, because the permitted range of x depends on it.
void MasterRules::checkToySpot() {
  const CsvTable& rows = tables_["toy_spot"];
  const int areas = static_cast<int>(tables_["area"].size());
  if (rows.empty()) failFile("toy_spot", "no spot");
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (!usable("toy_spot", r)) continue;
    checkId("toy_spot", r);
    const int area = number("toy_spot", r, 1);
    if (area < 1 || area > areas) {
      fail("toy_spot", r, 1, "names no area row (1 to " + std::to_string(areas) + ")");
    } else {
      // x counts from the yard's left edge, so each area owns one screen width.
      const int x = number("toy_spot", r, 2);
      // Both edges are refused. Area 1 takes 1 to 639 and area 2 takes 641 to 1279, so x = 640
      // belongs to neither.
      if (x <= kAreaWidth * (area - 1) || x >= kAreaWidth * area)
        fail("toy_spot", r, 2, std::to_string(x) + " lies outside area " + std::to_string(area));
    }
    const int y = number("toy_spot", r, 3);
    if (y <= 0 || y >= kScreenHeight) fail("toy_spot", r, 3, "must lie inside the screen height");
    const int type = number("toy_spot", r, 4);
    if (type < 1 || type > 3) fail("toy_spot", r, 4, "must be 1 to 3");
  }
}

void MasterRules::checkFood() {
  const CsvTable& rows = tables_["food"];
  if (rows.empty()) failFile("food", "no food");
  // With ids of two digits a filter would be ambiguous: "12" means foods 1 and 2, but would also
  // match a food 12.
  if (rows.size() > static_cast<std::size_t>(kMaxFoods))
    failFile("food", std::to_string(rows.size()) + " data rows, at most 9 (filters match digits)");
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (!usable("food", r)) continue;
    const int normal = number("food", r, 3);
    const int golden = number("food", r, 4);
    // Units matter only for a food with a price; when both prices are 0 the test stops before
    // reading them.
    if ((normal != 0 || golden != 0) && number("food", r, 5) < 1)
      fail("food", r, 5, "a purchase must add at least one unit");
    if (number("food", r, 6) < 1) fail("food", r, 6, "must last at least a minute");
  }
}

// Only the first row is examined. If it has the wrong field count, checkFormat has already
// reported it.
void MasterRules::checkFoodSpot() {
  const CsvTable& rows = tables_["food_spot"];
  if (rows.empty()) {
    failFile("food_spot", "no row");
    return;
  }
  if (!usable("food_spot", 0)) return;
  const int x = number("food_spot", 0, 0);
  const int y = number("food_spot", 0, 1);
  // The tutorial shows only the first screen of the yard.
  if (x <= 0 || x >= kAreaWidth) fail("food_spot", 0, 0, "must lie in area 1");
  if (y <= 0 || y >= kScreenHeight) fail("food_spot", 0, 1, "must lie inside the screen height");
  const CsvTable& spots = tables_["toy_spot"];
  for (std::size_t s = 0; s < spots.size(); ++s) {
    if (!usable("toy_spot", s)) continue;
    // Straight-line distance between the two points, with one message for each spot that is too
    // near. Offsets of 60 and 80 give exactly 100 and pass; 60 and 79 give about 99.2 and fail.
    const double dx = Common::stoi(cell("toy_spot", s, 2)) - x;
    const double dy = Common::stoi(cell("toy_spot", s, 3)) - y;
    if (std::hypot(dx, dy) < 100)
      failRow("food_spot", 0, "overlaps toy spot " + cell("toy_spot", s, 0));
  }
}

// Checks each pattern by itself first, then the patterns that compete for the same toy and food.
void MasterRules::checkAnime() {
  const CsvTable& rows = tables_["anime"];
  const int toys = static_cast<int>(tables_["toy"].size());
  const int cats = static_cast<int>(tables_["chara"].size());
  const int foods = static_cast<int>(tables_["food"].size());
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (!usable("anime", r)) continue;
    checkId("anime", r);
    const int toy = number("anime", r, 1);
    if (toy < 1 || toy > toys) fail("anime", r, 1, "names no toy row");
    const std::string& cat = cell("anime", r, 2);
    if (!plainDecimal(cat) || Common::stoi(cat) < 1 || Common::stoi(cat) > cats)
      fail("anime", r, 2, "\"" + cat + "\" names no cat row");
    // "0" stands for no restriction. Otherwise each character is one food id: with 3 foods "13"
    // passes, "14" and "10" fail, and an empty filter fails in allDigits.
    const std::string& filter = cell("anime", r, 3);
    if (filter != "0") {
      bool ok = allDigits(filter);
      for (char c : filter) ok = ok && c >= '1' && c - '0' <= foods;
      if (!ok) fail("anime", r, 3, "\"" + filter + "\" must be 0 or digits of food ids");
    }
    if (number("anime", r, 4) < 0) fail("anime", r, 4, "negative weight");
    if (number("anime", r, 5) > number("anime", r, 6))
      fail("anime", r, 5, "stay minimum above the maximum");
  }
  // The weighted draw among two or more candidates needs a positive total.
  for (int toy = 1; toy <= toys; ++toy) {
    // Tries each pair of toy and food and sums the weights of the patterns that could be drawn for
    // it. Weights 0 and 5 pass, 0 and 0 do not. A single candidate may weigh 0, as the rule starts
    // at two, and a pair without candidates is no failure.
    for (int food = 1; food <= foods; ++food) {
      int count = 0;
      int total = 0;
      for (std::size_t r = 0; r < rows.size(); ++r) {
        if (!usable("anime", r) || Common::stoi(cell("anime", r, 1)) != toy) continue;
        if (!accepts(cell("anime", r, 3), food)) continue;
        ++count;
        total += Common::stoi(cell("anime", r, 4));
      }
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
    if (cell("area", r, 1).empty()) fail("area", r, 1, "empty name");
    number("area", r, 3);
    number("area", r, 4);
  }
}

// The two rows mirror each other: for each one, the price and the amount that must be positive are
// in opposite currencies, and the other two fields must be 0.
void MasterRules::checkExchange() {
  const CsvTable& rows = tables_["exchange"];
  if (rows.size() != 2) failFile("exchange", std::to_string(rows.size()) + " data rows, wants 2");
  // Row 1 trades golden for normal and row 2 the other way; a non-zero column on the wrong
  // side would flip the currency that is charged or credited.
  struct Side {
    std::size_t col;
    bool positive;
  };
  // Indexed by data row, then by field: 3 and 4 are the normal and golden price, 5 and 6 the
  // normal and golden amount.
  const std::vector<std::vector<Side>> want = {
      {{3, false}, {4, true}, {5, true}, {6, false}},
      {{3, true}, {4, false}, {5, false}, {6, true}},
  };
  // The bound keeps want[r] in range when the file has more than two rows; the wrong count itself
  // is reported above.
  for (std::size_t r = 0; r < std::min<std::size_t>(rows.size(), 2); ++r) {
    if (!usable("exchange", r)) continue;
    for (const Side& side : want[r]) {
      const int v = number("exchange", r, side.col);
      if (side.positive && v <= 0) fail("exchange", r, side.col, "must be above 0");
      if (!side.positive && v != 0) fail("exchange", r, side.col, "must be 0");
    }
  }
}

// The weights are summed over the usable rows. A single bonus may weigh 0 as long as another
// brings the sum to at least 1.
void MasterRules::checkLogin() {
  const CsvTable& rows = tables_["login"];
  if (rows.empty()) failFile("login", "no bonus");
  int total = 0;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (!usable("login", r)) continue;
    if (number("login", r, 1) == 0 && number("login", r, 2) == 0)
      failRow("login", r, "gives nothing (both amounts 0)");
    total += number("login", r, 3);
  }
  // An empty table already has its own message, so the sum is not reported as well.
  if (!rows.empty() && total < 1) failFile("login", "weights sum to 0");
}

// A table without rows is accepted here, unlike most of the others: a game with nothing to
// purchase breaks no rule.
void MasterRules::checkPurchase() {
  const CsvTable& rows = tables_["purchase"];
  std::set<std::string> keys;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (!usable("purchase", r)) continue;
    const std::string& key = cell("purchase", r, 0);
    // The key names a picture file and a store product.
    if (!fileNameSafe(key)) fail("purchase", r, 0, "\"" + key + "\" is not a file-name-safe key");
    // insert reports false for a key already in the set, so the later row gets the message and the
    // first one stays unmarked.
    if (!keys.insert(key).second) fail("purchase", r, 0, "key \"" + key + "\" used twice");
    // The price is tested as text and not converted, so its length does not matter.
    if (!allDigits(cell("purchase", r, 3))) fail("purchase", r, 3, "digits only");
    if (number("purchase", r, 4) < 1) fail("purchase", r, 4, "must be above 0");
  }
}

void MasterRules::checkTutorial() {
  // The tutorial buys toy 1 for normal coins from its 200, puts it on spot 1 and food 1 beside
  // it, and draws its first cat among the patterns of toy 1 that accept food 1.
  if (!tables_["toy"].empty() && usable("toy", 0)) {
    // Index 0 is toy 1. The upper bound is inclusive: a price of 200 spends the whole purse and
    // passes, 201 fails.
    const int price = Common::stoi(cell("toy", 0, 3));
    if (price < 1 || price > kTutorialCoins)
      fail("toy", 0, 3, "the tutorial's toy must cost 1 to 200 normal coins");
    if (Common::stoi(cell("toy", 0, 7)) != 1) fail("toy", 0, 7, "the tutorial's toy needs type 1");
  }
  if (!tables_["toy_spot"].empty() && usable("toy_spot", 0)) {
    if (Common::stoi(cell("toy_spot", 0, 1)) != 1)
      fail("toy_spot", 0, 1, "spot 1 must be in area 1");
    // Must equal the type demanded of toy 1 above, or the tutorial's toy would not fit its spot.
    if (Common::stoi(cell("toy_spot", 0, 4)) != 1)
      fail("toy_spot", 0, 4, "spot 1 must have type 1");
  }
  bool first = false;
  const CsvTable& anime = tables_["anime"];
  for (std::size_t r = 0; r < anime.size(); ++r) {
    if (usable("anime", r) && Common::stoi(cell("anime", r, 1)) == 1 &&
        accepts(cell("anime", r, 3), 1))
      first = true;
  }
  // Also reported when the anime table is empty, since the search then finds nothing.
  if (!first) failFile("anime", "no pattern of toy 1 accepts food 1 (the tutorial's first visit)");
}

// The guard for cell(), which does not check its indexes. A row past the end and one with too few
// or too many fields both give false; an unknown master name throws from at().
bool MasterRules::usable(const std::string& master, std::size_t row) const {
  const CsvTable& rows = tables_.at(master);
  return row < rows.size() && rows[row].size() == columns().at(master).size();
}

const std::string& MasterRules::cell(const std::string& master, std::size_t row,
                                     std::size_t col) const {
  return tables_.at(master)[row][col];
}

// Records a failure for a cell that is not purely digits, yet still returns a value so that the
// caller's further checks go on. "-5" and "" are reported, "007" is not; where leading zeros
// matter, callers use plainDecimal or checkId.
int MasterRules::number(const std::string& master, std::size_t row, std::size_t col) {
  const std::string& s = cell(master, row, col);
  // Prices are drawn digit by digit, and ids go into SQL and picture names as written.
  if (!allDigits(s)) fail(master, row, col, "\"" + s + "\" must be digits only");
  return Common::stoi(s);
}

// Compared as text, so the third row must hold exactly "3"; "03" fails. Ids without gaps are what
// lets other checks use the row count as the highest valid id.
void MasterRules::checkId(const std::string& master, std::size_t row) {
  const std::string want = std::to_string(row + 1);
  if (cell(master, row, 0) != want)
    fail(master, row, 0, "is \"" + cell(master, row, 0) + "\", must be " + want);
}

// Rows are shown from 1 and fields from 0: fail("toy", 0, 3, ...) begins "toy.csv, data row 1,
// field 3 (price_normal): ".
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

// Looks for the id's digits anywhere in the filter: "13" accepts foods 1 and 3 but not 2. This is
// right only while food ids have one digit.
bool MasterRules::accepts(const std::string& filter, int food) const {
  return filter == "0" || filter.find(std::to_string(food)) != std::string::npos;
}

// True for a toy with a price in either currency. Toy 0 would wrap to a huge index, but the test
// for toy < 1 returns before it is used, and an id past the last row is caught by usable().
bool MasterRules::sold(int toy) const {
  const std::size_t r = static_cast<std::size_t>(toy - 1);
  if (toy < 1 || !usable("toy", r)) return false;
  return Common::stoi(cell("toy", r, 3)) != 0 || Common::stoi(cell("toy", r, 4)) != 0;
}

}  // namespace assetcheck
