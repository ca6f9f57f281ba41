// The picture book on a real database, real masters and real photo files in
// the writable folder, with the engine headless and touches at design
// coordinates: the rates, the list of met and unmet cats, the cat card, and
// the album with its photo view and delete confirmation.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Book.h"
#include "Classes/BookFixture.h"
#include "GameTypes.h"
#include "Main.h"
#include "Purchase.h"
#include "engine/app/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/WallClock.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Audio.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "support/Images.h"
#include "support/NodeQuery.h"

namespace {

using namespace booktest;
using engine::Color4B;

// --- completion rates ----------------------------------------------------------------------------

TEST_F(BookTest, RatesCountMetCatsAndSouvenirsInWholePercentRoundedDown) {
  // Each case names the number of cats in the master, how many of them are met, how many of those
  // have given a souvenir, and the two texts the book must then show.
  struct Case {
    const char* name;
    int cats;
    int met;
    int souvenirs;
    const char* metRate;
    const char* souvenirRate;
  };
  // Whole percent with the rest cut off: 2 of 3 is 66.67 and reads 66%. There is no cap at 100, as
  // 4 met cats against a master of 3 read 133%, and an empty master gives 0% although there is
  // nothing to divide by.
  const std::array<Case, 9> cases{{
      {"empty master", 0, 0, 0, "0%", "0%"},
      {"none met", 3, 0, 0, "0%", "0%"},
      {"one of three", 3, 1, 1, "33%", "33%"},
      {"two of three, no souvenir", 3, 2, 0, "66%", "0%"},
      {"one of a hundred", 100, 1, 1, "1%", "1%"},
      // A float quotient reads these as 52 % and 58 %.
      {"53 and 59 of a hundred", 100, 59, 53, "59%", "53%"},
      {"all of a hundred", 100, 100, 100, "100%", "100%"},
      {"all of three", 3, 3, 3, "100%", "100%"},
      {"a met cat beyond the master", 3, 4, 4, "133%", "133%"},
  }};
  // One boot serves all cases. The loop rewrites the tables and then opens another book, so the
  // rates must come from the tables as they are at that moment.
  bootBook();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeCats(c.cats);
    // Met cats of the case before have to go: the case of 100 met cats is followed by one of 3,
    // and leftover rows would be counted in its rates.
    exec("DELETE FROM chara;");
    // Cats 1 to met are met, and the first of them up to souvenirs have given theirs. With 59 and
    // 53, cats 1 to 53 have a souvenir and cats 54 to 59 are met without one.
    for (int id = 1; id <= c.met; ++id) meet(id, 0, id <= c.souvenirs ? 1 : 0);
    Book* book = openBook();
    ASSERT_NE(book, nullptr);
    // The two rate labels are found by their z order among the book's direct children. The checks
    // below rely on their order there: the met rate on the left at 0.11 of the width comes first,
    // the souvenir rate on the right at 0.89 second.
    std::vector<engine::Label*> rates;
    for (engine::Node* child : book->children()) {
      auto* label = dynamic_cast<engine::Label*>(child);
      if (label != nullptr && label->localZOrder() == kZCoinDigits) rates.push_back(label);
    }
    // An ASSERT, because the lines below index both entries and would read past the end if a label
    // were absent.
    ASSERT_EQ(rates.size(), 2u);
    EXPECT_EQ(rates[0]->text(), c.metRate);
    EXPECT_EQ(rates[1]->text(), c.souvenirRate);
    EXPECT_EQ(rates[0]->position(), engine::Vec2(kW * 0.11f, kH * 0.862f));
    EXPECT_EQ(rates[1]->position(), engine::Vec2(kW * 0.89f, kH * 0.862f));
    EXPECT_EQ(rates[0]->fontSize(), 28);
    // Two cats share a row and an odd one gets a row of its own: 3 cats make 2 rows, 100 make 50,
    // none make 0. The count follows the master, so 4 met cats of 3 still give 2 rows.
    EXPECT_EQ(listOf(book)->itemCount(), static_cast<std::size_t>((c.cats + 1) / 2));
  }
}

// --- the list ------------------------------------------------------------------------------------

TEST_F(BookTest, ListShowsEveryCatTwoToARowMetOrNot) {
  bootBook(3);
  meet(1, 7);  // its photo file is there
  meet(2, 8);  // its photo file is gone
  takePhoto(7, 1);
  Book* book = openBook();
  ASSERT_NE(book, nullptr);
  engine::ListView* list = listOf(book);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->itemCount(), 2u);
  EXPECT_EQ(list->localZOrder(), kZItemList);
  gametest::expectPlaced(sprites(book, "ttl_zukan.png").at(0),
                         {"ttl_zukan.png", kZHeader, {0.5f, 0.5f}, {kW * 0.5f, kH * 0.885f}});

  // What one half of a row must hold. The row index and x pick the cell, photo lists only the
  // pictures that differ between cells, and labels lists the texts in the order they were added.
  struct Cell {
    int row;
    float x;
    const char* number;
    const char* name;
    bool enabled;
    std::vector<std::string> photo;  // pictures between the button and the frame
    std::vector<std::string> labels;
  };
  // The three states a cell can have: met with a photo file, met with the file gone, which gives
  // the plate and a NO IMAGE text, and never met, which gives a disabled button, no picture and
  // question marks for the name.
  const std::array<Cell, 3> cells{{
      {0, kW * 0.25f, "No.1", "Cat1", true, {photoFile(7)}, {"No.1", "Cat1"}},
      {0,
       kW * 0.75f,
       "No.2",
       "Cat2",
       true,
       {"list_zukan_noimage.png"},
       {"No.2", "NO IMAGE", "Cat2"}},
      {1, kW * 0.25f, "No.3", "？？？", false, {}, {"No.3", "？", "？？？"}},
  }};
  // Counts the nodes matched to a cell in each row. Compared with the row's full child count after
  // the loop, it exposes a node that belongs to no cell and so went unchecked.
  std::array<std::size_t, 2> used{0, 0};
  for (const Cell& c : cells) {
    SCOPED_TRACE(c.number);
    engine::Node* row = list->itemAt(static_cast<std::size_t>(c.row));
    ASSERT_NE(dynamic_cast<engine::Layout*>(row), nullptr);
    EXPECT_EQ(row->contentSize(), engine::Size(kW, kRowHeight));
    // The cell's own nodes, in the order they were added: button first, name last.
    std::vector<engine::Node*> own;
    for (engine::Node* child : row->children()) {
      // The comparison is exact on purpose: a cell's nodes share one x. A node even slightly off
      // drops out of this list and then shows up as a difference in the counts after the loop.
      if (child->position().x == c.x) own.push_back(child);
    }
    used[static_cast<std::size_t>(c.row)] += own.size();
    for (engine::Node* child : own) EXPECT_EQ(child->localZOrder(), kZListRowContent);
    // Guards own[0] and own.back() below. Five is the common floor of button, frame, name plate,
    // number and name; the cells here hold 6, 7 and 6 nodes.
    ASSERT_GE(own.size(), 5u);
    auto* cellButton = dynamic_cast<engine::Button*>(own[0]);
    ASSERT_NE(cellButton, nullptr);
    EXPECT_EQ(cellButton->normalPicture(), "list_zukan.png");
    EXPECT_EQ(cellButton->pressedPicture(), "list_zukan.png");
    EXPECT_EQ(cellButton->position(), engine::Vec2(c.x, kRowHeight * 0.5f));
    EXPECT_EQ(cellButton->isEnabled(), c.enabled);

    std::vector<std::string> pictures;
    std::vector<std::string> labels;
    for (engine::Node* child : own) {
      if (auto* label = dynamic_cast<engine::Label*>(child)) labels.push_back(label->text());
      if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) {
        pictures.push_back(sprite->pictureName());
      }
    }
    // The order counts as well as the set: the photo or plate comes first, then the frame, then
    // the name plate. All of them have the same z order, so the z order cannot tell which lies
    // above the other.
    std::vector<std::string> wantPictures = c.photo;
    wantPictures.push_back("bord_photo2.png");
    wantPictures.push_back("name_zukan.png");
    EXPECT_EQ(pictures, wantPictures);
    EXPECT_EQ(labels, c.labels);

    engine::Label* number = labelWithText(row, c.number);
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->position(), engine::Vec2(c.x, kRowHeight * 0.88f));
    EXPECT_EQ(number->fontSize(), 24);
    engine::Label* name = dynamic_cast<engine::Label*>(own.back());
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), c.name);
    EXPECT_EQ(name->position(), engine::Vec2(c.x, kRowHeight * 0.14f));
    EXPECT_EQ(name->maxLineWidth(), 240);
    EXPECT_EQ(name->lineHeight(), 24);
  }
  // Cells 1 and 2 hold 6 and 7 nodes, so the first row must have 13 children. The second has the 6
  // nodes of cat 3 and nothing at 0.75 of the width.
  EXPECT_EQ(used[0], list->itemAt(0)->children().size()) << "nothing else in the first row";
  EXPECT_EQ(used[1], list->itemAt(1)->children().size()) << "the last row has no right cell";
  EXPECT_EQ(labelWithText(list->itemAt(1), "？")->fontSize(), 60);
  EXPECT_EQ(labelWithText(list->itemAt(1), "？")->position(),
            engine::Vec2(kW * 0.25f, kRowHeight * 0.45f));

  // On screen: the first cat's photo, the second's no-image plate, the third's bare cell.
  harness->step();
  // The sample points lie 100 to the left of the cell's centre and 10 below it, since the labels
  // are placed at the cell's own x and could cover the picture there.
  EXPECT_EQ(harness->pixelAtDesign(kW * 0.25f - 100, kRow0Y - 10), kPhotoRed);
  EXPECT_EQ(harness->pixelAtDesign(kW * 0.75f - 100, kRow0Y - 10), kNoImageGrey);
  EXPECT_EQ(harness->pixelAtDesign(kW * 0.25f - 100, kRow1Y - 10), kCellCream);
}

TEST_F(BookTest, OnlyAMetCatOpensItsCard) {
  bootBook(3);
  meet(2);
  Book* book = openBook();
  ASSERT_NE(book, nullptr);

  harness->tap(kW * 0.25f, kRow0Y);  // cat 1, never met
  // No popup and no sound. The empty sound list also makes the exact comparison after the next tap
  // meaningful, as that one must then hold the second tap's sound alone.
  EXPECT_TRUE(popups(book).empty());
  EXPECT_TRUE(effects().empty());

  harness->tap(kW * 0.75f, kRow0Y);  // cat 2
  EXPECT_EQ(effects(), std::vector<std::string>{"se_kettei"});
  engine::Node* card = onlyPopup(book);
  ASSERT_NE(card, nullptr);
  // The card carries no tag, while the album and the delete confirmation carry kTagPopup. The
  // tests below use this to tell which popup is open.
  EXPECT_EQ(card->tag(), engine::Node::kNoTag);
  EXPECT_NE(labelWithText(card, "No.2"), nullptr);

  // The card's dim layer takes every touch: the list under it does not react.
  harness->tap(kW * 0.25f, kRow1Y);
  harness->tap(kW * 0.5f, kH * 0.12f);  // the book's close button, under the card
  // Had the second tap reached the close button, the book would have given way to the yard. The
  // popup count, the number of scene children and the type of child 1 together show that nothing
  // moved.
  EXPECT_EQ(popups(book).size(), 1u);
  EXPECT_EQ(harness->runningScene()->children().size(), 2u);
  EXPECT_TRUE(harness->sceneChildIs<Book>(1));
}

TEST_F(BookTest, CoinPlusGoesToThePurchaseScreenWhoseCloseBringsANewBook) {
  bootBook(3);
  Book* book = openBook();
  ASSERT_NE(book, nullptr);
  harness->tap(kW * 0.66f, kH * 0.965f);
  // The referer is kept in the shared Common object, so it outlives the book that set it. It must
  // name the book here, as the purchase screen's close is expected to lead back to one.
  EXPECT_EQ(Common::getInstance()->purchaseReferer, kPurchaseFromBook);
  ASSERT_NE(shown<Purchase>(), nullptr);
  // The purchase screen and the book have their close at the same coordinates, so the same tap is
  // used twice. The check between the two proves which screen took it.
  harness->tap(kW * 0.5f, kH * 0.12f);
  ASSERT_NE(shown<Book>(), nullptr);

  // The book's own close returns to the yard.
  harness->tap(kW * 0.5f, kH * 0.12f);
  EXPECT_NE(shown<Main>(), nullptr);
}

// --- the cat card --------------------------------------------------------------------------------

TEST_F(BookTest, CardOfAMetCatReadsItsStayAndWhatItStillNeedsForItsSouvenir) {
  // The stay is given in seconds, and the visit times as offsets from now, negative for the past.
  // When both offsets are 0, no toy row is written at all.
  struct Case {
    const char* name;
    int stay;
    long long arrivalFromNow;  // 0: no toy holds a visit of the cat
    long long leaveFromNow;
    const char* total;
    const char* remaining;
  };
  // The card adds the running visit to the stored stay. 7170 s is 119.5 minutes and reads 119, one
  // short of 120; 30 s of a visit in progress make it 7200, so 120 and 0 left. A visit that is
  // still to come or already over adds nothing. 9000 s gives 150 with 0 left, not a negative
  // number.
  const std::array<Case, 6> cases{{
      {"no visit", 7170, 0, 0, "119 min", "another 1 minutes..."},
      {"a visit in progress for 30 s", 7170, -30, 600, "120 min", "another 0 minutes..."},
      {"a visit that began this second", 7170, -0, 600, "119 min", "another 1 minutes..."},
      {"a visit still to come", 7170, 60, 600, "119 min", "another 1 minutes..."},
      {"a visit over but not settled", 7170, -600, -1, "119 min", "another 1 minutes..."},
      {"more than enough, not yet granted", 9000, 0, 0, "150 min", "another 0 minutes..."},
  }};
  bootBook(3);
  // Read once, so that the offsets of all cases count from the same moment. The 30 s of the
  // running visit are just what 7170 lacks to 7200: 29 would still read 119 min.
  const long long now = engine::WallClock::now();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    exec("DELETE FROM chara; DELETE FROM toy;");
    meet(1, 0, 0, c.stay);
    // Both offsets are tested because a visit that began this second has an arrival offset of 0
    // too. Its departure offset of 600 still gets it a row.
    if (c.arrivalFromNow != 0 || c.leaveFromNow != 0) {
      exec(
          "INSERT INTO toy (id, number, spot_id, chara_id, anime_id, appearance_time, "
          "disappearance_time) VALUES (1, 1, 1, 1, 1, " +
          std::to_string(now + c.arrivalFromNow) + ", " + std::to_string(now + c.leaveFromNow) +
          ");");
    }
    Book* book = openBook();
    ASSERT_NE(book, nullptr);
    harness->tap(kW * 0.25f, kRow0Y);
    engine::Node* card = onlyPopup(book);
    ASSERT_NE(card, nullptr);
    // The label is looked up by the expected text, so a wrong number shows as a missing label. The
    // message then prints all texts of the card to show what it read instead.
    engine::Label* total = labelWithText(card, c.total);
    ASSERT_NE(total, nullptr) << testing::PrintToString(texts(card));
    EXPECT_EQ(total->position(), engine::Vec2(kW * 0.66f, kH * 0.709f));
    EXPECT_EQ(total->anchorPoint(), engine::Vec2(0, 0.5f));
    engine::Label* remaining = labelWithText(card, c.remaining);
    ASSERT_NE(remaining, nullptr) << testing::PrintToString(texts(card));
    EXPECT_EQ(remaining->position(), engine::Vec2(kW * 0.38f, kH * 0.341f));
    EXPECT_EQ(remaining->anchorPoint(), engine::Vec2(0, 1));
    EXPECT_EQ(remaining->fontFile(), "font/FOT-KurokaneStd-EB.otf");
    // The question-mark picture stands for a souvenir not yet given. It is expected even for the
    // cat with 150 minutes, since the stay alone does not grant the souvenir.
    EXPECT_EQ(spritesIn(card, "bord_zukan_hatena.png").size(), 1u);
  }
}

TEST_F(BookTest, CardShowsTheCatsFactsFavouriteToysAndGivenSouvenir) {
  bootBook(3);
  // Photo 7 as the main one, the souvenir given, and a stay of 600 s, which the card must show as
  // 10 min.
  meet(2, 7, 1, 600);
  takePhoto(7, 2);
  // Stored as 5 then 2 (the schema keeps a pair once): listed ascending.
  exec("INSERT INTO favorite (chara_id, toy_id) VALUES (2, 5), (2, 2), (1, 3);");
  Book* book = openBook();
  ASSERT_NE(book, nullptr);
  harness->tap(kW * 0.75f, kRow0Y);
  engine::Node* card = onlyPopup(book);
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->localZOrder(), kZPopupLayer);
  EXPECT_EQ(dynamic_cast<engine::ColorLayer*>(card)->color(), Color4B(0, 0, 0, 128));
  for (engine::Node* child : card->children()) EXPECT_EQ(child->localZOrder(), kZPopupContent);

  struct Text {
    const char* text;
    engine::Vec2 position;
    engine::Vec2 anchor;
    const char* font;
  };
  const char* yuruka = "font/FOT-YurukaStd-UB.otf";
  const char* kurokane = "font/FOT-KurokaneStd-EB.otf";
  // Favourites 2 and 5 of this cat give Wand and Tunnel, and the free third line gets question
  // marks. Toy 3 belongs to cat 1 and must not appear. With the souvenir given, its name and
  // description take the place of the line that tells the remaining minutes.
  const std::array<Text, 11> want{{
      {"No.2", {kW * 0.096f, kH * 0.817f}, {0, 0.5f}, yuruka},
      {"Cat2", {kW * 0.095f, kH * 0.81f}, {0, 1}, yuruka},
      {"Profile of 2", {kW * 0.095f, kH * 0.544f}, {0, 1}, kurokane},
      {"10 min", {kW * 0.66f, kH * 0.709f}, {0, 0.5f}, yuruka},
      {"Attr2a", {kW * 0.66f, kH * 0.648f}, {0, 0.5f}, yuruka},
      {"Attr2b", {kW * 0.66f, kH * 0.586f}, {0, 0.5f}, yuruka},
      {"Wand", {kW * 0.6f, kH * 0.534f - 40}, {0, 0.5f}, yuruka},
      {"Tunnel", {kW * 0.6f, kH * 0.534f - 80}, {0, 0.5f}, yuruka},
      {"？？？", {kW * 0.6f, kH * 0.524f - 120}, {0, 0.5f}, yuruka},
      {"Ribbon", {kW * 0.38f, kH * 0.341f}, {0, 1}, kurokane},
      {"A red ribbon.", {kW * 0.38f, kH * 0.306f}, {0, 1}, kurokane},
  }};
  // The lookups below only prove that each wanted text is there. The equal count rules out extra
  // ones, such as a fourth toy line or the remaining minutes.
  EXPECT_EQ(texts(card).size(), want.size()) << testing::PrintToString(texts(card));
  for (const Text& t : want) {
    SCOPED_TRACE(t.text);
    engine::Label* label = labelWithText(card, t.text);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->position(), t.position);
    EXPECT_EQ(label->anchorPoint(), t.anchor);
    EXPECT_EQ(label->fontFile(), t.font);
    EXPECT_EQ(label->textColor(), Color4B::black());
  }
  EXPECT_EQ(labelWithText(card, "Wand")->maxLineWidth(), 200);
  EXPECT_EQ(labelWithText(card, "Ribbon")->maxLineWidth(), 320);

  const engine::Vec2 photoAt{kW * 0.305f, kH * 0.655f};
  ASSERT_EQ(spritesIn(card, photoFile(7)).size(), 1u);
  EXPECT_EQ(spritesIn(card, photoFile(7))[0]->position(), photoAt);
  EXPECT_EQ(spritesIn(card, "bord_photo2.png")[0]->position(), photoAt);
  ASSERT_EQ(spritesIn(card, "spitem/spitem_2.png").size(), 1u);
  EXPECT_EQ(spritesIn(card, "spitem/spitem_2.png")[0]->position(),
            engine::Vec2(kW * 0.23f, kH * 0.309f));
  EXPECT_TRUE(spritesIn(card, "bord_zukan_hatena.png").empty());
  engine::Button* album = onlyButton(card, "btn_album.png");
  ASSERT_NE(album, nullptr);
  EXPECT_EQ(album->scale(), 0.7f);
  EXPECT_EQ(album->position(), engine::Vec2(kW * 0.795f, kH * 0.8f));

  harness->step();
  EXPECT_EQ(harness->pixelAtDesign(photoAt.x - 100, photoAt.y - 10), kPhotoRed);
}

TEST_F(BookTest, CardListsEveryDistinctFavouriteAndFillsUpToThreeLines) {
  struct Case {
    const char* name;
    const char* favourites;  // VALUES of (chara_id, toy_id); empty for none
    std::vector<std::string> lines;
  };
  // Three lines are the least, not the limit. One favourite is followed by two filler lines, while
  // four give four lines and no filler. The rows are inserted as 4, 1, 3, 2 and must still come
  // out by ascending toy id.
  const std::array<Case, 3> cases{{
      {"none", "", {"？？？", "？？？", "？？？"}},
      {"one", "(1, 3)", {"Ball", "？？？", "？？？"}},
      {"four", "(1, 4), (1, 1), (1, 3), (1, 2)", {"Box", "Wand", "Ball", "Yarn"}},
  }};
  bootBook(1);
  meet(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    exec("DELETE FROM favorite;");
    // The first character tells whether there is a list. For the case without favourites the
    // INSERT is skipped, because VALUES with nothing after it is not valid SQL.
    if (*c.favourites != 0) exec(std::string("INSERT INTO favorite VALUES ") + c.favourites);
    Book* book = openBook();
    ASSERT_NE(book, nullptr);
    harness->tap(kW * 0.25f, kRow0Y);
    engine::Node* card = onlyPopup(book);
    ASSERT_NE(card, nullptr);
    std::vector<std::string> lines;
    std::vector<float> ys;
    for (engine::Label* label : all<engine::Label>(card)) {
      // The toy lines are the labels at 0.6 of the width; the card's other texts stand at other x
      // positions and are passed over.
      if (label->position().x != kW * 0.6f) continue;
      lines.push_back(label->text());
      ys.push_back(label->position().y);
    }
    EXPECT_EQ(lines, c.lines);
    for (std::size_t j = 0; j < lines.size(); ++j) {
      // Line j lies 40 times j + 1 below the top, and a filler starts 0.01 of the height lower
      // than a toy name. With one favourite, Ball is at 0.534 kH - 40 and the fillers are at 0.524
      // kH - 80 and - 120.
      const float top = lines[j] == "？？？" ? kH * 0.524f : kH * 0.534f;
      EXPECT_EQ(ys[j], top - 40.0f * static_cast<float>(j + 1)) << j;
    }
  }
}

TEST_F(BookTest, CardClosesIntoANewBookAndOpensTheAlbum) {
  bootBook(3);
  meet(1);
  Book* book = openBook();
  ASSERT_NE(book, nullptr);
  harness->tap(kW * 0.25f, kRow0Y);
  engine::Button* close = onlyButton(onlyPopup(book), "btn_close.png");
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->position(), engine::Vec2(kW * 0.5f, kH * 0.16f));
  constexpr int kOldBookMark = 777;
  // A tagged child marks the old book. Comparing pointers would not do, since a new book may be
  // given the address of the one just freed.
  book->addChild(engine::Node::create(), 0, kOldBookMark);
  harness->tap(kW * 0.5f, kH * 0.16f);
  // The extra parentheses keep the comma inside the braces from being taken as a separator of
  // macro arguments.
  EXPECT_EQ(effects(), (std::vector<std::string>{"se_kettei", "se_cancel"}));
  ASSERT_TRUE(harness->sceneChildIs<Book>(1));
  Book* fresh = static_cast<Book*>(content());
  EXPECT_EQ(fresh->childByTag(kOldBookMark), nullptr) << "a new book, not the old one uncovered";
  EXPECT_TRUE(popups(fresh).empty());

  // Card and album both open as popups of the same book, so fresh stays valid through the rest of
  // the test. The album takes the card's place, which is why there is again a single popup.
  harness->tap(kW * 0.25f, kRow0Y);
  harness->tap(kW * 0.795f, kH * 0.8f);
  engine::Node* album = onlyPopup(fresh);
  ASSERT_NE(album, nullptr);
  EXPECT_EQ(album->tag(), kTagPopup);
  EXPECT_EQ(spritesIn(album, "bord_photo.png").size(), 8u);

  // The album's close brings the card back, read anew.
  meet(2);
  // Written while the album is open. 180 s must read 3 min on the card that comes back, which a
  // card kept from before the change would not show.
  exec("UPDATE chara SET stay_time = 180 WHERE id = 1;");
  harness->tap(kW * 0.5f, kH * 0.12f);
  engine::Node* card = onlyPopup(fresh);
  ASSERT_NE(card, nullptr);
  EXPECT_NE(labelWithText(card, "3 min"), nullptr);
  EXPECT_EQ(effects().back(), "se_cancel");
}

TEST_F(BookTest, CardOfACatNeverMetShowsOnlyItsNumber) {
  bootBook(3);
  exec("INSERT INTO favorite VALUES (3, 1);");
  Book* book = openBook();
  ASSERT_NE(book, nullptr);
  // Called directly, because the list disables the button of a cat never met and no tap can open
  // this card.
  book->setDetailPopup("3");
  engine::Node* card = onlyPopup(book);
  ASSERT_NE(card, nullptr);
  // The toy lines do not depend on the cat being met: its favourite Box is named, followed by two
  // fillers, while name, profile, stay, attributes and souvenir are all hidden behind marks.
  EXPECT_EQ(texts(card),
            (std::vector<std::string>{"No.3", "？？？", "？", "？？？", "？？？", "？？？",
                                      "？？？", "Box", "？？？", "？？？", "？？？"}));
  EXPECT_TRUE(spritesIn(card, "bord_zukan_hatena.png").empty());
  EXPECT_EQ(spritesIn(card, "bord_photo2.png").size(), 1u);
  EXPECT_EQ(buttons(card, "btn_album.png").size(), 1u);
}

TEST_F(BookTest, CardWithMissingMasterRowsShowsMarksInsteadOfFailing) {
  bootBook(3);
  meet(9, 0, 1);  // no master row for cat 9, nor for toy 42
  exec("INSERT INTO favorite VALUES (9, 42);");
  Book* book = openBook();
  ASSERT_NE(book, nullptr);
  // The list has cells for cats 1 to 3 only, so the card of cat 9 can be reached by this call
  // alone.
  book->setDetailPopup("9");
  engine::Node* card = onlyPopup(book);
  ASSERT_NE(card, nullptr);
  // The stay still reads 0 min because it comes from the cat's own record, not from the master.
  // The favourite without a master row gets the same marks as a free line.
  EXPECT_EQ(texts(card),
            (std::vector<std::string>{"No.9", "？？？", "NO IMAGE", "？？？", "0 min", "？？？",
                                      "？？？", "？？？", "？？？", "？？？", "？？？", ""}));
  EXPECT_EQ(buttons(card, "btn_close.png").size(), 1u);
}

// --- the album -----------------------------------------------------------------------------------

TEST_F(BookTest, AlbumShowsUpToEightPhotosInDatabaseOrderAndMarksTheMainOne) {
  bootBook(3);
  meet(1, 7);
  // Photo 9 alone is blue, so a single pixel in its cell proves that the picture there is its own
  // and not a neighbour's.
  for (int id : {4, 7, 9}) takePhoto(id, 1, id == 9 ? kPhotoBlue : kPhotoRed);
  takePhoto(5, 1, kPhotoRed, false);  // its file is gone
  for (int id = 10; id <= 15; ++id) takePhoto(id, 1);
  takePhoto(20, 2);  // another cat's
  // Photo 5 was stored after 4, 7 and 9 but is expected between 4 and 7: the album goes by id, not
  // by the order in which the photos were taken.
  Book* book = openAlbumOfFirstCat();
  ASSERT_NE(book, nullptr);
  engine::Node* album = onlyPopup(book);
  ASSERT_NE(album, nullptr);
  EXPECT_EQ(album->tag(), kTagPopup);

  const std::vector<engine::Sprite*> frames = spritesIn(album, "bord_photo.png");
  ASSERT_EQ(frames.size(), 8u);
  for (int n = 0; n < 8; ++n) {
    EXPECT_EQ(frames[static_cast<std::size_t>(n)]->position(), albumCell(n)) << n;
    EXPECT_EQ(frames[static_cast<std::size_t>(n)]->localZOrder(), kZPopupContent);
  }
  // Rows 4, 5 (no file), 7, 9, 10, 11, 12, 13: cell 1 keeps its bare frame, 14 and 15 are not
  // shown.
  const std::array<int, 8> cellPhoto{4, 0, 7, 9, 10, 11, 12, 13};
  std::vector<engine::Button*> shown;
  for (engine::Button* b : all<engine::Button>(album)) {
    if (b->normalPicture() != "btn_footer_close.png") shown.push_back(b);
  }
  ASSERT_EQ(shown.size(), 7u);
  std::size_t next = 0;
  for (int n = 0; n < 8; ++n) {
    SCOPED_TRACE(n);
    const int id = cellPhoto[static_cast<std::size_t>(n)];
    if (id == 0) continue;
    // next moves on only for cells that have a button, which keeps the seven buttons in step with
    // the eight cells: cell 2 is shown[1], cell 3 is shown[2].
    engine::Button* photo = shown[next++];
    EXPECT_EQ(photo->normalPicture(), photoFile(id));
    EXPECT_EQ(photo->pressedPicture(), photoFile(id));
    EXPECT_EQ(photo->position(), albumCell(n));
    EXPECT_EQ(photo->scale(), 0.95f);
    EXPECT_EQ(photo->localZOrder(), kZCameraButtons);
  }
  const std::vector<engine::Sprite*> marks = spritesIn(album, "icon_photomain.png");
  ASSERT_EQ(marks.size(), 1u);
  // Main photo 7 is in cell 2. The mark sits 10 above the lower edge of the picture, half a photo
  // height below the cell's centre.
  EXPECT_EQ(marks[0]->position(), engine::Vec2(albumCell(2).x, albumCell(2).y - kPhotoH / 2 + 10));
  EXPECT_EQ(marks[0]->localZOrder(), kZCameraButtons);
  engine::Button* close = onlyButton(album, "btn_footer_close.png");
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->position(), engine::Vec2(kW * 0.5f, kH * 0.12f));
  EXPECT_EQ(close->localZOrder(), kZButtons);

  harness->step();
  EXPECT_EQ(harness->pixelAtDesign(albumCell(3).x - 100, albumCell(3).y), kPhotoBlue);
  EXPECT_EQ(harness->pixelAtDesign(albumCell(1).x - 100, albumCell(1).y),
            harness->pixelAtDesign(kW * 0.5f, albumCell(1).y))
      << "a bare frame shows the dimmed book, as the gap between the cells does";
}

TEST_F(BookTest, AlbumOfACatWithoutPhotosHasEightEmptyFrames) {
  bootBook(1);
  meet(1);
  Book* book = openAlbumOfFirstCat();
  ASSERT_NE(book, nullptr);
  engine::Node* album = onlyPopup(book);
  ASSERT_NE(album, nullptr);
  EXPECT_EQ(spritesIn(album, "bord_photo.png").size(), 8u);
  EXPECT_EQ(all<engine::Button>(album).size(), 1u) << "the close button alone";
  EXPECT_TRUE(spritesIn(album, "icon_photomain.png").empty());
}

TEST_F(BookTest, PhotoViewShowsThePictureFittedToItsFrame) {
  bootBook(1);
  meet(1, 4);
  takePhoto(4, 1);
  takePhoto(7, 1, kPhotoBlue);
  Book* book = openAlbumOfFirstCat();
  ASSERT_NE(book, nullptr);
  harness->tap(albumCell(1).x, albumCell(1).y);
  EXPECT_EQ(effects().back(), "se_kettei");
  const std::vector<engine::Node*> open = popups(book);
  ASSERT_EQ(open.size(), 2u) << "the album stays beneath the view";
  // Popups come in the order they were opened, so index 0 is the album and index 1 the view above
  // it.
  engine::Node* view = open[1];
  EXPECT_EQ(view->tag(), engine::Node::kNoTag);

  const std::vector<engine::Sprite*> picture = spritesIn(view, photoFile(7));
  ASSERT_EQ(picture.size(), 1u);
  EXPECT_EQ(picture[0]->position(), engine::Vec2(kW * 0.5f, kH * 0.6f));
  // The scale makes the picture 285 units high, which is 95% of 300, whatever the height of the
  // photo file.
  EXPECT_FLOAT_EQ(picture[0]->scale(), 300.0f / kPhotoH * 0.95f);
  EXPECT_EQ(spritesIn(view, "bord_photo_big.png")[0]->position(),
            engine::Vec2(kW * 0.5f, kH * 0.6f));
  struct Place {
    const char* picture;
    engine::Vec2 at;
  };
  const std::array<Place, 4> places{{{"btn_photomain.png", {kW * 0.22f, kH * 0.37f}},
                                     {"btn_tweet.png", {kW * 0.5f, kH * 0.37f}},
                                     {"btn_delete.png", {kW * 0.78f, kH * 0.37f}},
                                     {"btn_close.png", {kW * 0.5f, kH * 0.16f}}}};
  for (const Place& p : places) {
    engine::Button* b = onlyButton(view, p.picture);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->position(), p.at) << p.picture;
  }
  harness->step();
  EXPECT_EQ(harness->pixelAtDesign(kW * 0.5f, kH * 0.6f), kPhotoBlue);

  // Close: the album shows again, as it was.
  harness->tap(kW * 0.5f, kH * 0.16f);
  EXPECT_EQ(effects().back(), "se_cancel");
  ASSERT_EQ(popups(book).size(), 1u);
  // The very same node as before, so closing the view uncovers the album and does not build
  // another. The pointers can be compared because the album stayed open all the while.
  EXPECT_EQ(popups(book)[0], open[0]);

  // A file gone while the album was open: the view still opens, with its buttons, and closes.
  ASSERT_TRUE(std::filesystem::remove(photoFile(4)));
  // The album was built while the file was still there, so cell 0 keeps its button and can be
  // tapped although the picture behind it can no longer be read.
  harness->tap(albumCell(0).x, albumCell(0).y);
  ASSERT_EQ(popups(book).size(), 2u);
  EXPECT_EQ(buttons(popups(book)[1], "btn_delete.png").size(), 1u);
  harness->tap(kW * 0.5f, kH * 0.16f);
  EXPECT_EQ(popups(book).size(), 1u);
}

TEST_F(BookTest, MakeMainMarksTheChosenPhotoInANewAlbum) {
  bootBook(1);
  meet(1, 7);
  for (int id : {4, 7, 9}) takePhoto(id, 1);
  Book* book = openAlbumOfFirstCat();
  ASSERT_NE(book, nullptr);
  harness->tap(albumCell(2).x, albumCell(2).y);
  harness->tap(kW * 0.22f, kH * 0.37f);
  // Cell 2 is the third photo by id, so of 4, 7 and 9 the main photo becomes 9. The mark has to
  // move from cell 1 to cell 2.
  EXPECT_EQ(mainPhoto(1), 9);
  engine::Node* album = onlyPopup(book);
  ASSERT_NE(album, nullptr);
  EXPECT_EQ(album->tag(), kTagPopup);
  const std::vector<engine::Sprite*> marks = spritesIn(album, "icon_photomain.png");
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_EQ(marks[0]->position().x, albumCell(2).x);
  EXPECT_EQ(marks[0]->position().y, albumCell(2).y - kPhotoH / 2 + 10);
}

TEST_F(BookTest, AFailedMakeMainLeavesTheViewOpen) {
  bootBook(1);
  meet(1, 4);
  for (int id : {4, 7}) takePhoto(id, 1);
  // The trigger makes every update of the chara table fail inside the database, so the book's own
  // code for a refused write is what runs.
  exec("CREATE TRIGGER keep_main BEFORE UPDATE ON chara BEGIN SELECT RAISE(ABORT, 'kept'); END;");
  Book* book = openAlbumOfFirstCat();
  ASSERT_NE(book, nullptr);
  harness->tap(albumCell(1).x, albumCell(1).y);
  const std::vector<engine::Node*> before = popups(book);
  ASSERT_EQ(before.size(), 2u);
  harness->tap(kW * 0.22f, kH * 0.37f);
  // The same nodes in the same order: neither the album nor the view was closed or built again,
  // and photo 4 remains the main one.
  EXPECT_EQ(popups(book), before);
  EXPECT_EQ(mainPhoto(1), 4);
}

TEST_F(BookTest, DeletingAPhotoAsksFirstAndNoReopensTheSamePhoto) {
  bootBook(1);
  meet(1, 4);
  for (int id : {4, 7}) takePhoto(id, 1);
  Book* book = openAlbumOfFirstCat();
  ASSERT_NE(book, nullptr);
  // Kept for the comparisons below, which show that the same album stays open beneath the view,
  // the confirmation and the view that is opened again.
  engine::Node* album = onlyPopup(book);
  harness->tap(albumCell(1).x, albumCell(1).y);
  harness->tap(kW * 0.78f, kH * 0.37f);

  std::vector<engine::Node*> open = popups(book);
  ASSERT_EQ(open.size(), 2u) << "the confirmation in place of the view";
  EXPECT_EQ(open[0], album);
  engine::Node* confirmation = open[1];
  EXPECT_EQ(confirmation->tag(), kTagPopup);
  engine::Label* question = labelWithText(confirmation, "Is it OK to delete this photo?");
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->position(), engine::Vec2(kW * 0.5f, kH * 0.565f));
  EXPECT_EQ(question->anchorPoint(), engine::Vec2(0.5f, 1));
  EXPECT_EQ(question->maxLineWidth(), 480);
  EXPECT_EQ(onlyButton(confirmation, "btn_yes.png")->position(),
            engine::Vec2(kW * 0.3f, kH * 0.43f));
  EXPECT_EQ(onlyButton(confirmation, "btn_no.png")->position(),
            engine::Vec2(kW * 0.7f, kH * 0.43f));
  EXPECT_EQ(spritesIn(confirmation, "bord2.png")[0]->position(),
            engine::Vec2(kW * 0.5f, kH * 0.5f));

  harness->tap(kW * 0.7f, kH * 0.43f);
  EXPECT_EQ(effects().back(), "se_cancel");
  open = popups(book);
  ASSERT_EQ(open.size(), 2u);
  EXPECT_EQ(open[0], album);
  // The answer no has to remember which photo was asked about: it must come back to photo 7, not
  // to the first one of the album.
  EXPECT_EQ(spritesIn(open[1], photoFile(7)).size(), 1u) << "the same photo's view";
  EXPECT_EQ(photoIds(), (std::vector<long long>{4, 7}));
  EXPECT_TRUE(std::filesystem::exists(photoFile(7)));
}

TEST_F(BookTest, DeletingRemovesRowAndFileAndRepointsTheMainPhotoOnlyWhenItWasTheMainOne) {
  struct Case {
    const char* name;
    std::vector<int> photos;
    int main;
    int cell;  // the album cell tapped
    int deleted;
    int mainAfter;
    std::vector<long long> left;
  };
  // Cells go by ascending id, so cell 1 of 4, 7, 9 is photo 7. Deleting the main photo hands the
  // role to the lowest id left, here 4. Deleting 9 leaves 7 as it was, and with no photo left the
  // main photo becomes 0.
  const std::array<Case, 3> cases{{
      {"the main photo", {4, 7, 9}, 7, 1, 7, 4, {4, 9}},
      {"another photo", {4, 7, 9}, 7, 2, 9, 7, {4, 7}},
      {"the only photo", {7}, 7, 0, 7, 0, {}},
  }};
  bootBook(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    exec("DELETE FROM chara; DELETE FROM photo;");
    meet(1, c.main);
    for (int id : c.photos) takePhoto(id, 1);
    Book* book = openAlbumOfFirstCat();
    ASSERT_NE(book, nullptr);
    // The three taps of a deletion: the photo in the album, the delete button in its view, and yes
    // in the confirmation.
    harness->tap(albumCell(c.cell).x, albumCell(c.cell).y);
    harness->tap(kW * 0.78f, kH * 0.37f);
    harness->tap(kW * 0.3f, kH * 0.43f);

    EXPECT_EQ(mainPhoto(1), c.mainAfter);
    EXPECT_EQ(photoIds(), c.left);
    EXPECT_FALSE(std::filesystem::exists(photoFile(c.deleted)));
    engine::Node* album = onlyPopup(book);
    ASSERT_NE(album, nullptr);
    EXPECT_EQ(album->tag(), kTagPopup);
    std::vector<std::string> shown;
    for (engine::Button* b : all<engine::Button>(album)) shown.push_back(b->normalPicture());
    std::vector<std::string> want{"btn_footer_close.png"};  // drawn first: it lies lower
    for (long long id : c.left) want.push_back(photoFile(static_cast<int>(id)));
    EXPECT_EQ(shown, want);
    // One mark as long as the cat has a main photo. With the main photo at 0 there is no cell to
    // put it on.
    EXPECT_EQ(spritesIn(album, "icon_photomain.png").size(), c.mainAfter != 0 ? 1u : 0u);
  }
  // With no photo left the list shows the no-image plate for the cat.
  Book* book = openBook();
  ASSERT_NE(book, nullptr);
  EXPECT_NE(labelWithText(listOf(book)->itemAt(0), "NO IMAGE"), nullptr);
}

TEST_F(BookTest, AFileThatCannotBeRemovedStillEndsTheDeletion) {
  bootBook(1);
  meet(1, 7);
  for (int id : {4, 7}) takePhoto(id, 1);
  Book* book = openAlbumOfFirstCat();
  ASSERT_NE(book, nullptr);
  harness->tap(albumCell(1).x, albumCell(1).y);
  harness->tap(kW * 0.78f, kH * 0.37f);
  // The file turns into a folder with something in it, which no file removal takes away.
  ASSERT_TRUE(std::filesystem::remove(photoFile(7)));
  // The name is now taken by a folder that is not empty, so removing it by that name fails while
  // the database still accepts both of its changes.
  ASSERT_TRUE(std::filesystem::create_directory(photoFile(7)));
  ASSERT_TRUE(engine::testing::writePng(photoFile(7) + "/inside.png", 4, 4, kPhotoRed));

  harness->tap(kW * 0.3f, kH * 0.43f);
  // The row goes and the main photo moves to 4 even though the name is still on disk. A failed
  // file removal does not bring the photo back.
  EXPECT_EQ(photoIds(), (std::vector<long long>{4}));
  EXPECT_EQ(mainPhoto(1), 4);
  EXPECT_TRUE(std::filesystem::exists(photoFile(7)));
  engine::Node* album = onlyPopup(book);
  ASSERT_NE(album, nullptr) << "the confirmation is closed and the album rebuilt";
  EXPECT_EQ(album->tag(), kTagPopup);
  EXPECT_EQ(buttons(album, photoFile(4)).size(), 1u);
  EXPECT_EQ(spritesIn(album, "icon_photomain.png").size(), 1u);
}

TEST_F(BookTest, AFailedRowDeleteChangesNothingAndKeepsTheConfirmation) {
  bootBook(1);
  meet(1, 7);
  for (int id : {4, 7}) takePhoto(id, 1);
  // Here the photo's own row refuses to go, the first of the steps in a deletion. Nothing after it
  // may take effect: neither the new main photo nor the removal of the file.
  exec("CREATE TRIGGER keep_photo BEFORE DELETE ON photo BEGIN SELECT RAISE(ABORT, 'kept'); END;");
  Book* book = openAlbumOfFirstCat();
  ASSERT_NE(book, nullptr);
  harness->tap(albumCell(1).x, albumCell(1).y);
  harness->tap(kW * 0.78f, kH * 0.37f);
  const std::vector<engine::Node*> before = popups(book);
  ASSERT_EQ(before.size(), 2u);

  harness->tap(kW * 0.3f, kH * 0.43f);
  // The sound of the yes button is heard although the deletion then fails.
  EXPECT_EQ(effects().back(), "se_kettei");
  EXPECT_EQ(photoIds(), (std::vector<long long>{4, 7}));
  EXPECT_EQ(mainPhoto(1), 7) << "the main photo is not re-pointed at a photo that stays";
  EXPECT_TRUE(std::filesystem::exists(photoFile(7)));
  EXPECT_EQ(popups(book), before);
}

TEST_F(BookTest, AMainPhotoResetThatFailsKeepsTheRowTheFileAndTheConfirmation) {
  bootBook(1);
  meet(1, 7);
  for (int id : {4, 7}) takePhoto(id, 1);
  // The photo's row would be deleted first; the cat's main photo cannot then be moved.
  exec("CREATE TRIGGER keep_main BEFORE UPDATE ON chara BEGIN SELECT RAISE(ABORT, 'kept'); END;");
  Book* book = openAlbumOfFirstCat();
  ASSERT_NE(book, nullptr);
  harness->tap(albumCell(1).x, albumCell(1).y);
  harness->tap(kW * 0.78f, kH * 0.37f);
  const std::vector<engine::Node*> before = popups(book);
  ASSERT_EQ(before.size(), 2u);

  harness->tap(kW * 0.3f, kH * 0.43f);
  // The two writes stand or fall together. With the update of the cat refused, the row of photo 7
  // has to be there again, and the file may go only after both have succeeded.
  EXPECT_EQ(photoIds(), (std::vector<long long>{4, 7})) << "no cat names a deleted photo";
  EXPECT_EQ(mainPhoto(1), 7);
  EXPECT_TRUE(std::filesystem::exists(photoFile(7)));
  EXPECT_EQ(popups(book), before);

  // The same yes once the table takes the write deletes all of it.
  exec("DROP TRIGGER keep_main;");
  // The confirmation was left open and still knows its photo, so a second yes is enough and the
  // album need not be walked through again.
  harness->tap(kW * 0.3f, kH * 0.43f);
  EXPECT_EQ(photoIds(), (std::vector<long long>{4}));
  EXPECT_EQ(mainPhoto(1), 4);
  EXPECT_FALSE(std::filesystem::exists(photoFile(7)));
}

TEST_F(BookTest, AnIdFreedByADeletionShowsItsNextPictureNotTheDeletedOne) {
  bootBook(1);
  meet(1, 4);
  for (int id : {4, 7}) takePhoto(id, 1);
  Book* book = openAlbumOfFirstCat();
  ASSERT_NE(book, nullptr);
  harness->tap(albumCell(1).x, albumCell(1).y);
  harness->tap(kW * 0.78f, kH * 0.37f);
  harness->tap(kW * 0.3f, kH * 0.43f);
  // Id 7 has to be free before it is used again below; otherwise the pixel check would prove
  // nothing about a reused id.
  ASSERT_EQ(photoIds(), (std::vector<long long>{4}));

  // The next photo of the cat takes the top id again, in another picture.
  takePhoto(7, 1, kPhotoBlue);
  // The old and the new photo 7 have the same file name. A picture kept in memory under that name
  // since the first album would come up red here, so the blue pixel shows that the file was read
  // again.
  book = openAlbumOfFirstCat();
  ASSERT_NE(book, nullptr);
  harness->step();
  EXPECT_EQ(harness->pixelAtDesign(albumCell(1).x - 100, albumCell(1).y), kPhotoBlue);
}

}  // namespace
