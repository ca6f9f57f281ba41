#pragma once
// The game-wide state and the rules that several screens share: the coin
// balances (a write-through mirror of table `coin`), the hand-over codes that
// one screen sets before it opens another, the souvenirs waiting to be
// announced, the cached invader record, and the master reader. One instance
// per process, created by the first getInstance and destroyed only by
// resetInstance (tests). Main thread only.

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "GameTypes.h"

// The data rows of one master (header dropped); row r describes the item with id r + 1.
using CsvTable = std::vector<std::vector<std::string>>;

class Common {
 public:
  // The instance; the first call creates it and runs initialize.
  static Common* getInstance();
  // Destroys the instance, so the next getInstance is a first call again; for tests that share
  // a process.
  static void resetInstance();

  // Zeroes the hand-over codes and loads the balances.
  void initialize();
  // Loads the balances from table `coin`; 200 and 0 while the table has no row or cannot be
  // read (then updateCoin reads it again before any change, and refuses while it still fails).
  void setCoins();
  // Adds or subtracts coins of a CoinKind, clamped at 0, and writes the table; the balance
  // changes only when the write succeeded (inside a deal of DataControlSQL, once the deal is
  // committed), and the result says whether it did. Any other kind does nothing and gives false.
  bool updateCoin(int kind, int amount, bool add);
  // Adds a finished visit to the cat's total stay; a cat without a `chara` row gets nothing.
  // False when the write failed.
  bool updateStayTime(int charaId, int seconds);
  // Writes the gift of a finished visit (one random draw), the cat's `chara` row when it has
  // none, and the (cat, toy) favourite when it is new; false when one of the writes failed.
  bool insertGift(int charaId, int animeId, int seconds);
  // A cat met for the first time: its `chara` row (no photo, souvenir or stay yet) when it has
  // none; true when the row is there afterwards.
  static bool recordChara(int charaId);
  // The (cat, toy) favourite when it is new, the toy's id as a master writes it; true when the
  // row is there afterwards.
  static bool recordFavorite(int charaId, const std::string& toyId);
  // Credits a finished stay: the cat's total first, then its gift, as every settlement does; one
  // deal of DataControlSQL (inside another, a part of it), true once all of it is stored.
  bool creditVisit(int charaId, int animeId, int seconds);
  // True when no bonus was given yet or the last one was given on an earlier local day.
  bool checkLoginEvents();
  // The stored "TutorialCompleteFlag".
  bool checkTutorialComplete();
  // Schedules an invader visit of an InvasionType when its rules allow; other types do nothing.
  void insertInvasion(int type);

  // The master "csv/" + name + ".csv", read anew at each call; empty when missing or empty.
  static CsvTable getCSV(const std::string& name);
  // The rows of a master's text, its first line (the header) dropped, as getCSV reads them.
  static CsvTable parseCSV(const std::string& text);
  // One field of a master row; a column past the row's end reads as empty.
  static const std::string& csvCell(const std::vector<std::string>& fields, std::size_t column);
  // One field of a master; a negative row, a row past the end and a short row read as empty
  // (hence as 0 through stoi), so a reader never indexes past what the master holds.
  static const std::string& csvField(const CsvTable& table, long long row, std::size_t column);
  // The visit patterns' food rule: filter "0" takes any food, any other text takes a food whose
  // decimal id occurs in it anywhere (so "12" takes food 1 as well).
  static bool acceptsFood(const std::string& filter, int foodId);
  // A visit pattern of master "anime" that may be drawn: its texts as they stand.
  struct VisitCandidate {
    std::string id;
    std::string charaId;
    long long weight = 0;
  };
  // The patterns of master "anime" for the toy that accept the food, in file order.
  static std::vector<VisitCandidate> visitCandidates(int toyId, int foodId);
  // Splits at each separator not preceded by a backslash (which is removed); empty pieces are
  // kept except the last.
  static std::vector<std::string> split(std::string text, std::string separator);
  // The leading decimal number after optional white space; 0 when there is none. stoi clamps
  // to the 32-bit range.
  static int stoi(const std::string& text);
  static float stof(const std::string& text);
  // The local arrival time of an away invader scheduled at now (the night rule).
  static std::time_t awayArrivalTime(std::time_t now);

  std::int32_t normalCoins = 0;
  std::int32_t goldenCoins = 0;
  int placingSpotType = 0;
  int yardReferer = 0;
  int purchaseReferer = 0;
  int shopCategory = 0;
  int placingToyId = 0;
  // Souvenir popups to show, oldest first: {cat id, anime_id} each.
  std::vector<std::vector<int>> treasureQueue;
  // Empty, or id, type, appearance_time, disappearance_time, number, kill_count, volume.
  std::vector<int> currentInvasion;

 private:
  Common() = default;
  static Common*& slot();
  // What an open deal has written of each balance, until it settles.
  std::optional<std::int32_t> stagedNormal_;
  std::optional<std::int32_t> stagedGolden_;
  // False while the table could not be read: the balances shown are then no base for a change.
  bool balancesRead_ = false;
  Common(const Common&) = delete;
  Common& operator=(const Common&) = delete;
};
