// The placement checks without a yard: what a tapped spot holds, the new toy stored with the room
// made for it in one deal, and the old toy put away or its cat sent home; on a real database file.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ToyPlacement.h"
#include "VisitRowsFixture.h"

namespace {

using Rows = std::vector<std::vector<long long>>;

// Works on stored rows alone. Each test starts with cat 1 on file with a stay of 0, so a later
// stay is exactly what the test credited.
class ToyPlacementTest : public gamedata::VisitRowsFixture {
 protected:
  void SetUp() override {
    // This override replaces the base's set-up, so it must be called, and before the insert below.
    VisitRowsFixture::SetUp();
    // Read once, as the tests build their visits from offsets to it and expect check() to report
    // the same second.
    now = engine::WallClock::now();
    exec("INSERT INTO chara (id, photo_id, treasure_flag, stay_time) VALUES (1, 0, 0, 0);");
  }

  long long now = 0;
};

TEST_F(ToyPlacementTest, ASpotIsFreeTakenOrHeldByAPresentCat) {
  struct Case {
    const char* name;
    int number;
    int charaId;
    long long arrival;  // from now
    long long leave;    // from now
    ToyPlacement::Spot spot;
    int stay;
  };
  // A cat is present from its arrival up to and including its leave: leaving at now still counts,
  // leaving at now - 1 does not. The stay so far is now - (now - 100) = 100 s. A toy with number 0
  // leaves its spot free even though its row names it.
  const std::vector<Case> cases{
      {"no toy owned there", 0, 1, -100, 100, ToyPlacement::Spot::kFree, 0},
      {"a cat there", 1, 1, -100, 100, ToyPlacement::Spot::kCatPresent, 100},
      {"a cat leaving now", 1, 1, -100, 0, ToyPlacement::Spot::kCatPresent, 100},
      {"a cat gone", 1, 1, -300, -1, ToyPlacement::Spot::kTaken, 0},
      {"a cat to come", 1, 1, 10, 100, ToyPlacement::Spot::kTaken, 0},
      {"half a visit", 1, 0, -100, 100, ToyPlacement::Spot::kTaken, 0},
  };
  // Checked before the loop, while the toy table has no rows.
  EXPECT_EQ(ToyPlacement::check(1).spot, ToyPlacement::Spot::kFree) << "nothing stored";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    exec("DELETE FROM toy;");
    placeToy(3, c.number, 1, c.charaId, 1, now + c.arrival, now + c.leave);
    const ToyPlacement::Check found = ToyPlacement::check(1);
    EXPECT_EQ(found.spot, c.spot);
    EXPECT_EQ(found.stay, c.stay);
    // A free spot has no old toy or visit to compare.
    if (c.spot == ToyPlacement::Spot::kFree) continue;
    EXPECT_EQ(found.oldToyId, 3);
    EXPECT_EQ(found.visit.arrival, now + c.arrival);
    EXPECT_EQ(found.now, now);
  }
}

// Storing the new toy and making room for it form one transaction: if making room fails, place()
// returns false and both toys keep their rows.
TEST_F(ToyPlacementTest, ANewToyIsPlacedOnlyWithTheRoomMadeForIt) {
  struct Case {
    const char* name;
    bool catPresent;  // sent home with its stay so far, else put away with its ended visit
    long long stay;   // credited to chara 1
  };
  // The ended visit ran from now - 300 to now - 100, which is 200 s. For the present cat, 150 is
  // the stay handed to sendHome, chosen to differ from the 300 s since its arrival.
  const std::vector<Case> cases{
      {"an ended visit put away", false, 200},
      {"a present cat sent home", true, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    exec("DELETE FROM toy; DELETE FROM gift; UPDATE chara SET stay_time = 0;");
    const long long leave = c.catPresent ? now + 100 : now - 100;
    placeToy(1, 1, 1, 1, 1, now - 300, leave);
    placeToy(2, 1, 0, 0, 0, 0, 0);
    const ToyPlacement::Check found = ToyPlacement::check(1);
    // Returns false as soon as a step fails, which tells place() to undo everything. The
    // references stay valid because both calls come within this round of the loop.
    const auto makeRoom = [&found, &c] {
      if (c.catPresent) return ToyPlacement::sendHome(found.oldToyId, 1, 1, 150);
      return ToyPlacement::putAway(found.oldToyId) &&
             ToyPlacement::creditEnded(found.visit, found.now);
    };
    // The gift is one of the credit's writes, so earlier changes may already be made when the
    // refusal comes; the next checks show them taken back.
    exec("CREATE TRIGGER refused BEFORE INSERT ON gift BEGIN SELECT RAISE(ABORT, 'kept'); END;");
    EXPECT_FALSE(ToyPlacement::place(2, 1, makeRoom));
    EXPECT_EQ(toyOf(1), (std::vector<long long>{1, 1, 1, now - 300, leave}));
    EXPECT_EQ(toyOf(2), (std::vector<long long>{0, 0, 0, 0, 0}));
    EXPECT_EQ(stayOf(1), 0);

    exec("DROP TRIGGER refused;");
    EXPECT_TRUE(ToyPlacement::place(2, 1, makeRoom));
    EXPECT_EQ(toyOf(1), (std::vector<long long>{0, 0, 0, 0, 0}));
    EXPECT_EQ(toyOf(2), (std::vector<long long>{1, 0, 0, 0, 0}));
    EXPECT_EQ(stayOf(1), c.stay);
    EXPECT_EQ(count("gift"), 1);
  }
}

// Nothing to pay is not a failure: creditEnded returns true, so a visit without earnings does not
// block the new toy.
TEST_F(ToyPlacementTest, AVisitNotOverOrHalfWrittenEarnsNothingWhenItsToyGoes) {
  struct Case {
    const char* name;
    int charaId;
    long long leave;  // from now
  };
  const std::vector<Case> cases{{"still there", 1, 10}, {"half written", 0, -100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    placeToy(1, 1, 1, c.charaId, 1, now - 300, now + c.leave);
    const ToyPlacement::Check found = ToyPlacement::check(1);
    EXPECT_TRUE(ToyPlacement::creditEnded(found.visit, found.now));
    EXPECT_EQ(count("gift"), 0);
    EXPECT_EQ(stayOf(1), 0);
  }
}

}  // namespace
