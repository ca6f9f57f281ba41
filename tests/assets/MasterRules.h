#pragma once
// The rules that the game's code relies on in the twelve masters, checked
// through the game's own reader (Common::getCSV, Common::stoi) on whatever
// asset root the engine's file utilities point at. Owned by the test that
// makes it; reads the masters once, at construction.

#include <map>
#include <string>
#include <vector>

#include "Common.h"

namespace assetcheck {

class MasterRules {
 public:
  // Reads every master (raw bytes and parsed rows) from the current asset root.
  MasterRules();
  // Every broken rule, one line each, naming file, data row and field; empty when all hold.
  std::vector<std::string> check();

 private:
  void checkFormat(const std::string& master);
  void checkPush();
  void checkChara();
  void checkSouvenir();
  void checkToy();
  void checkToySpot();
  void checkFood();
  void checkFoodSpot();
  void checkAnime();
  void checkArea();
  void checkExchange();
  void checkLogin();
  void checkPurchase();
  void checkTutorial();

  // Rows whose field count is right; the others were reported by checkFormat.
  bool usable(const std::string& master, std::size_t row) const;
  const std::string& cell(const std::string& master, std::size_t row, std::size_t col) const;
  // The field as a number; reports it when it is not plain digits.
  int number(const std::string& master, std::size_t row, std::size_t col);
  void checkId(const std::string& master, std::size_t row);
  void fail(const std::string& master, std::size_t row, std::size_t col, const std::string& what);
  void failRow(const std::string& master, std::size_t row, const std::string& what);
  void failFile(const std::string& master, const std::string& what);
  bool accepts(const std::string& filter, int food) const;
  bool sold(int toy) const;

  std::map<std::string, std::string> raw_;
  std::map<std::string, CsvTable> tables_;
  std::vector<std::string> failures_;
};

}  // namespace assetcheck
