// The login bonus on the real database and masters, driven by touches at
// design coordinates: the frame and the board, the draw by weight, the record
// of the login and the credit, the close to the yard, the coin-plus button's
// round trip through the purchase screen, a write that fails and a master
// with nothing to draw.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "Classes/LoginFixture.h"
#include "Common.h"
#include "GameTypes.h"
#include "LoginEvent.h"
#include "Main.h"
#include "Purchase.h"
#include "engine/platform/Random.h"
#include "engine/platform/WallClock.h"
#include "engine/services/Audio.h"
#include "engine/ui/ListView.h"

namespace {

using gametest::LoginTest;
using Rows = std::vector<std::vector<long long>>;

constexpr float kW = 640;
constexpr float kH = 1136;
// The tests expect the login row to hold exactly this instant whenever the clock has not been
// moved, and they step whole days from it: one day on is kNoon + 86400.
const long long kNoon = gamedata::utc(2026, 5, 10, 3, 0);  // 12:00 in JST-9

// The helpers find nodes by child order, picture name and z-order in the content being shown, so a
// new node after the ad frame, or digits moved to another z, changes what they return.
class LoginEventTest : public LoginTest {
 protected:
  // The nodes added after the ad frame: the board and what lies on it.
  std::vector<engine::Node*> boardNodes() const {
    std::vector<engine::Node*> after;
    bool seen = false;
    for (engine::Node* child : content()->children()) {
      // The push comes before the check, so the ad frame itself is left out. With no ad frame
      // among the children the result is empty, and the callers' size checks fail.
      if (seen) after.push_back(child);
      const auto* s = dynamic_cast<const engine::Sprite*>(child);
      if (s != nullptr && s->pictureName() == "bg_ad.png") seen = true;
    }
    return after;
  }

  // The board's digits (z 1245), apart from the header's.
  std::vector<engine::Sprite*> boardDigits(const std::string& prefix) const {
    std::vector<engine::Sprite*> found;
    for (engine::Sprite* s : sprites(content(), prefix)) {
      // The header's balances use pictures with the same prefixes, so the name alone cannot tell
      // the two apart. Only the z-order does.
      if (s->localZOrder() == kZPopupContent) found.push_back(s);
    }
    return found;
  }

  // Makes the next draw's r (1 to total) come out as given.
  static void drawR(int r) { engine::Random::queue(static_cast<std::uint32_t>(r - 1)); }
};

// Each case runs the whole life of one screen: build, layout, stored result, close. The bonus is
// paid while the screen is being built, so the database is already checked before the close button
// is touched.
TEST_F(LoginEventTest, TheBoardShowsTheBonusOverTheFrameWithoutTitleListOrFooter) {
  struct Case {
    const char* name;
    int r;
    const char* icon;
    const char* digitPrefix;
    const char* digits;
    const char* text;
    // Rows of coin type and balance, where type 1 is normal and 2 is golden, as they stand after
    // the bonus. From 120 and 4, a gain of 50 normal gives {1, 170}, {2, 4}.
    Rows coins;
  };
  // Weights 70, 20, 10 of 100: r 31 to 100 draws row 1, 11 to 30 row 2, 1 to 10 row 3.
  const std::array<Case, 3> cases{{
      {"normal coins",
       31,
       "icon_buy_nomal.png",
       "number/number",
       "50",
       "Log in bonus! You got \"Normal dried bonito\" x 50!",
       {{1, 170}, {2, 4}}},
      {"golden coins",
       30,
       "icon_buy_special.png",
       "number/spnumber",
       "3",
       "Log in bonus! You got \"Golden dried bonito\" x 3!",
       {{1, 120}, {2, 7}}},
      {"both amounts give the normal one alone",
       10,
       "icon_buy_nomal.png",
       "number/number",
       "7",
       "Log in bonus! You got \"Normal dried bonito\" x 7!",
       {{1, 127}, {2, 4}}},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case recorded a login at this same clock time, which would leave no bonus due.
    // Login and balances are both put back so that each case starts from the same state.
    exec("DELETE FROM login;");
    setCoins(120, 4);
    // A value other than 0 makes a reset visible: the close button must leave the 2 alone, whereas
    // the way back from the purchase screen sets 0.
    Common::getInstance()->placingSpotType = 2;
    drawR(c.r);
    LoginEvent* screen = enter<LoginEvent>();
    ASSERT_NE(screen, nullptr);
    // A value left in the queue would also feed the next case's draw and shift its result.
    EXPECT_EQ(engine::Random::queued(), 0u) << "one draw";

    // The frame: background, plate, coin-plus, the balances before the bonus, the ad frame.
    gametest::expectPlaced(screen->children()[0],
                           {"menu_background.png", kZBackground, {0.5f, 0.5f}, {320, 568}});
    gametest::expectPlaced(screen->children()[1],
                           {"header_main.png", kZHeader, {0.5f, 0.5f}, {0.39f * kW, 0.965f * kH}});
    engine::Button* coinPlus = button("btn_kakinplus.png");
    ASSERT_NE(coinPlus, nullptr);
    EXPECT_EQ(coinPlus->position(), engine::Vec2(0.66f * kW, 0.965f * kH));
    EXPECT_EQ(coinPlus->localZOrder(), kZButtons);
    std::vector<engine::Sprite*> header;
    for (engine::Sprite* s : sprites(screen, "number/")) {
      // The prefix matches the board's digits as well. The z-order keeps only the header's four:
      // three for 120 and one for 4.
      if (s->localZOrder() == kZCoinDigits) header.push_back(s);
    }
    ASSERT_EQ(header.size(), 4u);
    EXPECT_EQ(digitsShown({header[0], header[1], header[2]}), "120");
    EXPECT_EQ(digitsShown({header[3]}), "4");
    EXPECT_TRUE(sprites(screen, "ttl_").empty()) << "no title";
    EXPECT_EQ(button("btn_footer_close.png"), nullptr) << "no footer close";
    EXPECT_EQ(engine::testing::findNode(screen,
                                        [](const engine::Node* node) {
                                          return dynamic_cast<const engine::ListView*>(node) !=
                                                 nullptr;
                                        }),
              nullptr)
        << "no list";

    // The board and what lies on it, all at z 1245 in this order after the ad frame.
    const std::vector<engine::Node*> board = boardNodes();
    const std::size_t n = std::string(c.digits).size();
    // Two nodes before the digits (board and icon) and two after them (text and close button).
    // "50" gives 6 nodes and "3" gives 5, which is why the text is at index 2 + n and the close
    // button at 3 + n.
    ASSERT_EQ(board.size(), 2 + n + 2);
    for (engine::Node* node : board) EXPECT_EQ(node->localZOrder(), kZPopupContent);
    gametest::expectPlaced(board[0],
                           {"loginbord.png", kZPopupContent, {0.5f, 0.5f}, {320, 0.555f * kH}});
    gametest::expectPlaced(board[1], {c.icon, kZPopupContent, {0.5f, 0.5f}, {320, 0.6f * kH}});
    const std::vector<engine::Sprite*> digits = boardDigits(c.digitPrefix);
    ASSERT_EQ(digits.size(), n);
    EXPECT_EQ(digitsShown(digits), c.digits);
    for (std::size_t i = 0; i < n; ++i) {
      // Added last character first: board[2] is the rightmost digit.
      auto* digit = dynamic_cast<engine::Sprite*>(board[2 + i]);
      ASSERT_NE(digit, nullptr);
      EXPECT_EQ(digit->scale(), 1.2f);
      EXPECT_EQ(digit->anchorPoint(), engine::Vec2(1.0f, 0.5f));
      // Digits are anchored at their right edge and step 34 to the left: for "50" the 0 ends at x
      // 380 and the 5 at 346. A longer number therefore grows to the left from a fixed right edge.
      EXPECT_FLOAT_EQ(digit->position().x, 0.5f * kW + 60 - 34 * static_cast<float>(i));
      EXPECT_FLOAT_EQ(digit->position().y, 0.605f * kH);
    }
    auto* text = dynamic_cast<engine::Label*>(board[2 + n]);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), c.text);
    EXPECT_EQ(text->fontFile(), "font/FOT-YurukaStd-UB.otf");
    EXPECT_EQ(text->fontSize(), 24);
    EXPECT_EQ(text->textColor(), engine::Color4B::black());
    EXPECT_EQ(text->maxLineWidth(), 480);
    EXPECT_EQ(text->lineHeight(), 40);
    EXPECT_EQ(text->anchorPoint(), engine::Vec2(0.5f, 1.0f));
    EXPECT_EQ(text->position(), engine::Vec2(320, 0.53f * kH));
    auto* close = dynamic_cast<engine::Button*>(board[3 + n]);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->normalPicture(), "btn_close.png");
    EXPECT_EQ(close->pressedPicture(), "btn_close.png");
    EXPECT_EQ(close->position(), engine::Vec2(320, 0.37f * kH));

    // Credited and recorded before any touch.
    EXPECT_EQ(coinRows(), c.coins);
    EXPECT_EQ(logins(), (Rows{{kNoon}}));
    EXPECT_FALSE(Common::getInstance()->checkLoginEvents());

    // Reading the effects also empties the list, so the check after the tap sees the tap's own
    // sound alone.
    effects();
    tap(close);
    EXPECT_EQ(effects(), std::vector<std::string>{"se_cancel"});
    EXPECT_NE(shown<Main>(), nullptr);
    EXPECT_EQ(Common::getInstance()->placingSpotType, 2) << "the close leaves placement alone";
    EXPECT_EQ(coinRows(), c.coins) << "leaving pays nothing more";
  }
}

// Covers both ends of every range, with balances of 100 and 10 so that each gain can be read off
// directly: r 30 gives 100 and 13, r 10 gives 107 and 10.
TEST_F(LoginEventTest, EachRowIsDrawnForItsShareOfTheTotalWeight) {
  struct Case {
    const char* master;
    int r;
    int normalGain;
    int goldenGain;
  };
  const std::array<Case, 8> cases{{
      {gametest::kLoginMaster, 100, 50, 0},
      {gametest::kLoginMaster, 31, 50, 0},
      {gametest::kLoginMaster, 30, 0, 3},
      {gametest::kLoginMaster, 11, 0, 3},
      {gametest::kLoginMaster, 10, 7, 0},
      {gametest::kLoginMaster, 1, 7, 0},
      // A single row is always drawn, at either end of its weight.
      {"h\n1,25,0,8\n", 1, 25, 0},
      {"h\n1,25,0,8\n", 8, 25, 0},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.r) + " of " + c.master);
    // The master has to be in place before the screen is entered, because the draw happens during
    // the build.
    writeAsset("csv/login.csv", c.master);
    exec("DELETE FROM login;");
    setCoins(100, 10);
    drawR(c.r);
    ASSERT_NE(enter<LoginEvent>(), nullptr);
    EXPECT_EQ(engine::Random::queued(), 0u);
    EXPECT_EQ(coinRows(), (Rows{{1, 100 + c.normalGain}, {2, 10 + c.goldenGain}}));
  }
}

// No draw is queued, so the amount is left to chance and only the login row is checked. A single
// row after the second day shows that the time was replaced and no second row added.
TEST_F(LoginEventTest, TheFirstBonusInsertsTheLoginRowAndLaterOnesUpdateIt) {
  setCoins(0, 0);
  ASSERT_NE(enter<LoginEvent>(), nullptr);
  EXPECT_EQ(logins(), (Rows{{kNoon}}));
  const long long nextDay = kNoon + 86400;
  // The clock must move before the check: at kNoon the login just recorded would still count and
  // no bonus would be due.
  engine::WallClock::setFake(nextDay);
  ASSERT_TRUE(Common::getInstance()->checkLoginEvents());
  ASSERT_NE(enter<LoginEvent>(), nullptr);
  EXPECT_EQ(logins(), (Rows{{nextDay}}));
  EXPECT_FALSE(Common::getInstance()->checkLoginEvents());
}

// Each trigger makes SQLite abort one of the writes the bonus needs. The screen must still open
// and close, but with no credit, no login record and no announcement, so the player can get the
// bonus later.
TEST_F(LoginEventTest, NothingIsPaidOrAnnouncedUnlessTheLoginAndTheCoinsAreStored) {
  struct Case {
    const char* name;
    const char* master;
    // Selects which write the screen makes on login: without an earlier row it inserts, with one
    // it updates. The trigger has to match, or it would never fire.
    bool earlierLogin;
    const char* trigger;
  };
  const long long yesterday = kNoon - 86400;
  const std::array<Case, 4> cases{{
      {"the first login's insert fails", gametest::kLoginMaster, false,
       "CREATE TRIGGER fail BEFORE INSERT ON login BEGIN SELECT RAISE(ABORT, 'no'); END;"},
      {"a later login's update fails", gametest::kLoginMaster, true,
       "CREATE TRIGGER fail BEFORE UPDATE ON login BEGIN SELECT RAISE(ABORT, 'no'); END;"},
      {"the coins' write fails", gametest::kLoginMaster, true,
       "CREATE TRIGGER fail BEFORE UPDATE ON coin BEGIN SELECT RAISE(ABORT, 'no'); END;"},
      {"the drawn row gives nothing", "h\n1,0,0,5\n", false, ""},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeAsset("csv/login.csv", c.master);
    // IF EXISTS serves the first pass, when no trigger has been made yet.
    exec("DROP TRIGGER IF EXISTS fail; DELETE FROM login;");
    if (c.earlierLogin) recordLogin(yesterday);
    // Taken after the earlier login is recorded: empty for a first login, one row with yesterday's
    // time otherwise.
    const Rows before = logins();
    setCoins(120, 4);
    // The trigger goes in after the fixture's own writes. Set any sooner, the one on coin could
    // refuse setCoins instead of the screen's credit.
    exec(c.trigger);
    drawR(31);
    ASSERT_NE(enter<LoginEvent>(), nullptr);

    EXPECT_EQ(coinRows(), (Rows{{1, 120}, {2, 4}}));
    // The balances held in memory are checked as well as the table, since a credit added before a
    // refused write would show coins that were never stored.
    EXPECT_EQ(Common::getInstance()->normalCoins, 120);
    EXPECT_EQ(Common::getInstance()->goldenCoins, 4);
    EXPECT_EQ(logins(), before) << "the login is as it was";
    EXPECT_TRUE(Common::getInstance()->checkLoginEvents()) << "the bonus stays due";
    EXPECT_TRUE(labels(content()).empty()) << "no \"You got\"";
    const std::vector<engine::Node*> board = boardNodes();
    ASSERT_EQ(board.size(), 2u) << "the board and its close button alone";
    gametest::expectPlaced(board[0],
                           {"loginbord.png", kZPopupContent, {0.5f, 0.5f}, {320, 0.555f * kH}});
    tap(button("btn_close.png"));
    EXPECT_NE(shown<Main>(), nullptr);

    // Once the writes go through, the next build pays the bonus once.
    if (c.trigger[0] == '\0') continue;
    exec("DROP TRIGGER fail;");
    drawR(31);
    // A fresh screen is needed because the bonus is paid during the build. With r 31 it draws row
    // 1, and 120 + 50 gives the 170 below.
    ASSERT_NE(enter<LoginEvent>(), nullptr);
    EXPECT_EQ(coinRows(), (Rows{{1, 170}, {2, 4}}));
    EXPECT_EQ(logins(), (Rows{{kNoon}}));
    EXPECT_FALSE(Common::getInstance()->checkLoginEvents());
    EXPECT_EQ(labels(content()).size(), 1u);
  }
}

// Rules out storing the login first and repairing it after the coins fail, since the triggers
// refuse that repair. Only a shared transaction passes: its rollback restores the row without
// firing triggers.
TEST_F(LoginEventTest, TheLoginIsRecordedOnlyWithItsCoinsEvenWhenNoLaterWriteCouldUndoIt) {
  struct Case {
    const char* name;
    bool earlierLogin;
    const char* undoRefused;  // a trigger refusing any write that would put the login back
  };
  const long long yesterday = kNoon - 86400;
  // A first login would be undone by a delete, a later one by writing the older time back. The
  // WHEN clause still lets the time move forward, from yesterday to noon, so the bonus's own
  // update passes.
  const std::array<Case, 2> cases{{
      {"the first login", false,
       "CREATE TRIGGER keep BEFORE DELETE ON login BEGIN SELECT RAISE(ABORT, 'no'); END;"},
      {"a later login", true,
       "CREATE TRIGGER keep BEFORE UPDATE ON login WHEN new.login_time < old.login_time "
       "BEGIN SELECT RAISE(ABORT, 'no'); END;"},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first case's trigger is still in place on the second pass and would abort this DELETE,
    // so it has to be dropped first.
    exec("DROP TRIGGER IF EXISTS keep; DELETE FROM login;");
    if (c.earlierLogin) recordLogin(yesterday);
    const Rows before = logins();
    setCoins(120, 4);
    exec(std::string(c.undoRefused) +
         "CREATE TRIGGER fail BEFORE UPDATE ON coin BEGIN SELECT RAISE(ABORT, 'no'); END;");
    drawR(31);
    ASSERT_NE(enter<LoginEvent>(), nullptr);
    EXPECT_EQ(coinRows(), (Rows{{1, 120}, {2, 4}}));
    EXPECT_EQ(Common::getInstance()->normalCoins, 120);
    EXPECT_EQ(logins(), before) << "the coins' refusal takes the login record with it";
    EXPECT_TRUE(Common::getInstance()->checkLoginEvents()) << "the bonus stays due";
    EXPECT_TRUE(labels(content()).empty());

    // Only the coin trigger goes. The one guarding login stays through the retry, which must
    // succeed without ever deleting the row or setting it back.
    exec("DROP TRIGGER fail;");
    drawR(31);
    ASSERT_NE(enter<LoginEvent>(), nullptr);
    EXPECT_EQ(coinRows(), (Rows{{1, 170}, {2, 4}}));
    EXPECT_EQ(Common::getInstance()->normalCoins, 170);
    EXPECT_EQ(logins(), (Rows{{kNoon}}));
    EXPECT_FALSE(Common::getInstance()->checkLoginEvents());
  }
}

TEST_F(LoginEventTest, WithoutWeightToDrawByThereIsNoScreenAndNothingIsWritten) {
  struct Case {
    const char* name;
    const char* master;
  };
  // Every master here adds up to a total of 0, for instance 5 + -5, and text that is no number
  // counts as 0. There is then no range from 1 to the total to draw r from.
  const std::array<Case, 4> cases{{
      {"weights of 0", "h\n1,50,0,0\n2,0,3,0\n"},
      {"weights that cancel out", "h\n1,50,0,5\n2,0,3,-5\n"},
      {"a header alone", "id,amount_normal,amount_golden,weight\n"},
      {"weights that hold no number", "h\n1,50,0,x\n"},
  }};
  // Set once for all cases, because no case may write anything. A stray credit in one would show
  // up in the checks that follow.
  setCoins(120, 4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeAsset("csv/login.csv", c.master);
    // Compares the count of draws before and after, since nothing is queued here whose use could
    // be checked instead.
    const std::size_t drawnBefore = engine::Random::drawn();
    EXPECT_EQ(LoginEvent::create(), nullptr);
    EXPECT_EQ(LoginEvent::createScene(), nullptr);
    EXPECT_EQ(engine::Random::drawn(), drawnBefore) << "nothing drawn";
    EXPECT_TRUE(logins().empty());
    EXPECT_EQ(coinRows(), (Rows{{1, 120}, {2, 4}}));
  }
}

TEST_F(LoginEventTest, CoinPlusOpensThePurchaseScreenWhoseCloseReturnsToTheYard) {
  setCoins(120, 4);
  Common* common = Common::getInstance();
  // Starts at 2 so that the 0 expected after the purchase screen's close proves a reset and not an
  // untouched default.
  common->placingSpotType = 2;
  drawR(31);
  ASSERT_NE(enter<LoginEvent>(), nullptr);
  ASSERT_EQ(coinRows(), (Rows{{1, 170}, {2, 4}}));
  effects();

  tap(button("btn_kakinplus.png"));
  EXPECT_EQ(effects(), std::vector<std::string>{"se_kettei"});
  // The purchase screen's close button picks its destination from this code, so it must be set
  // before that screen is left.
  EXPECT_EQ(common->purchaseReferer, 7);
  ASSERT_NE(shown<Purchase>(), nullptr);
  EXPECT_EQ(digitsShown(sprites(content(), "number/number")), "170") << "already credited";

  // Code 7 goes to the yard in its normal mode: a new login bonus would draw and pay again.
  tap(button("btn_footer_close.png"));
  EXPECT_EQ(effects(), std::vector<std::string>{"se_cancel"});
  EXPECT_NE(shown<Main>(), nullptr);
  EXPECT_EQ(common->placingSpotType, 0);
  // The same balances and login time as before the round trip: going back to the yard built no
  // second bonus screen.
  EXPECT_EQ(coinRows(), (Rows{{1, 170}, {2, 4}}));
  EXPECT_EQ(logins(), (Rows{{kNoon}}));
}

TEST_F(LoginEventTest, SoundFollowsTheStoredSwitchAndTheMainMusicPlays) {
  struct Case {
    const char* name;
    bool store;
    bool soundOff;
    float volume;
  };
  // The order matters: the first case needs a flag that was never stored, and nothing here removes
  // it once a later case has saved it.
  const std::array<Case, 3> cases{{
      {"never switched", false, false, 1.0f},
      {"switched off", true, true, 0.0f},
      {"switched back on", true, false, 1.0f},
  }};
  engine::Audio& audio = engine::Audio::instance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.store) DataControlUD::saveBool("SoundOffFlag", c.soundOff);
    // Both volumes start at the opposite of the expected value, 0 where 1 is wanted and 1 where 0
    // is, so a screen that never sets them fails.
    audio.setMusicVolume(1.0f - c.volume);
    audio.setEffectsVolume(1.0f - c.volume);
    ASSERT_NE(enter<LoginEvent>(), nullptr);
    EXPECT_EQ(audio.musicVolume(), c.volume);
    EXPECT_EQ(audio.effectsVolume(), c.volume);
    EXPECT_EQ(DataControlUD::loadString("CurrentBGM"), "bgm_main");
  }
}

}  // namespace
