// Sharing a photo from the album through the real host bridge: a real
// embedded VM with the recording host activity receives the share text and
// the photo's full path, and nothing in the database or the balances moves.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/BookFixture.h"
#include "Common.h"
#include "Constants.h"
#include "app/RecordingHost.h"

namespace {

using namespace booktest;

using BookShareTest = gametest::RecordingHostTest<BookTest>;

TEST_F(BookShareTest, ShareHandsThePhotoWithTheShareTextToTheHostAndChangesNothing) {
  bootBook(1);
  setCoins(100, 3);
  meet(1, 4);
  for (int id : {4, 7}) takePhoto(id, 1);
  Book* book = openAlbumOfFirstCat();
  ASSERT_NE(book, nullptr);
  harness->tap(albumCell(1).x, albumCell(1).y);
  engine::Audio::instance().clearRecord();

  harness->tap(kW * 0.5f, kH * 0.37f);
  EXPECT_EQ(recorded(), std::vector<std::string>{
                            "tweet " + photoFile(7) +
                            " A cat has visited your yard! https://tasselfin.example/s/yard "
                            "#pelomira"});
  EXPECT_EQ(effects(), std::vector<std::string>{"se_kettei"});
  EXPECT_EQ(popups(book).size(), 2u) << "the view stays open over the album";
  EXPECT_EQ(photoIds(), (std::vector<long long>{4, 7}));
  EXPECT_EQ(mainPhoto(1), 4);
  EXPECT_EQ(query("SELECT id, number FROM coin ORDER BY id"),
            (std::vector<std::vector<long long>>{{1, 100}, {2, 3}}));
  EXPECT_EQ(Common::getInstance()->goldenCoins, 3) << "only the yard's share earns a coin";
}

}  // namespace
