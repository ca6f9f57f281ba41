// The album's rules without a camera or a picture book: the room a cat's album has, the id the
// next kept photo gets, keeping a photo with the cat's main one in one deal, making a photo the
// main one and deleting one with the main photo put right; on a real database file.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "DataFixture.h"
#include "PhotoAlbum.h"

namespace {

using Rows = std::vector<std::vector<long long>>;

// Every test starts with cats 1 and 2, each with a row and no main photo (photo_id 0), and with no
// row for cat 3. The helpers write and read the tables with plain SQL, so what a test sets up or
// checks does not pass through PhotoAlbum's own rules.
class PhotoAlbumTest : public gamedata::DataFixture {
 protected:
  void SetUp() override {
    DataFixture::SetUp();
    exec("INSERT INTO chara (id, photo_id, treasure_flag, stay_time) VALUES (1, 0, 0, 0);");
    exec("INSERT INTO chara (id, photo_id, treasure_flag, stay_time) VALUES (2, 0, 0, 0);");
  }

  void storePhoto(long long id, int charaId) const {
    exec("INSERT INTO photo (id, chara_id) VALUES (" + std::to_string(id) + ", " +
         std::to_string(charaId) + ");");
  }
  // Stores the ids from up to from + n - 1; with n of 0 it stores none.
  void storePhotos(int charaId, int from, int n) const {
    for (int id = from; id < from + n; ++id) storePhoto(id, charaId);
  }
  // An UPDATE adds no row, so for a cat without one this changes nothing and mainPhoto still gives
  // -1.
  void setMain(int charaId, int photoId) const {
    exec("UPDATE chara SET photo_id = " + std::to_string(photoId) +
         " WHERE id = " + std::to_string(charaId) + ";");
  }
  // Gives 0 for a cat that has a row but no main photo, and -1 when there is no row at all.
  long long mainPhoto(int charaId) const {
    const Rows rows = query("SELECT photo_id FROM chara WHERE id = " + std::to_string(charaId));
    return rows.empty() ? -1 : rows[0][0];
  }
  Rows photos() const { return query("SELECT id, chara_id FROM photo ORDER BY id;"); }
};

TEST_F(PhotoAlbumTest, AnAlbumHasRoomBelowEightPhotosOfItsOwnCat) {
  struct Case {
    const char* name;
    int ownPhotos;
    int otherCatsPhotos;
    bool room;
  };
  const std::vector<Case> cases{
      {"empty", 0, 0, true},
      {"seven", 7, 0, true},
      {"eight", 8, 0, false},
      {"another cat's eight", 1, 8, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    exec("DELETE FROM photo;");
    // Cat 1's ids stay within 1 to 8 and cat 2's begin at 100, so the two sets never meet.
    storePhotos(1, 1, c.ownPhotos);
    storePhotos(2, 100, c.otherCatsPhotos);
    EXPECT_EQ(PhotoAlbum::hasRoom(1), c.room);
  }
}

TEST_F(PhotoAlbumTest, TheNextIdFollowsTheLargestAndIsNoneWhenItCannotBeTrusted) {
  struct Case {
    const char* name;
    std::vector<long long> stored;
    std::optional<int> next;
  };
  // The "taken" case in numbers: 4294967297 is 2^32 + 1 and is cut to 1, the id after it is 2, and
  // 2 is already stored, so there is no id to give. A deleted top id is used again: with photo 3
  // gone, the next one is 3.
  const std::vector<Case> cases{
      {"no photo", {}, 1},
      {"after the largest", {1, 2, 5}, 6},
      {"the top one deleted", {1, 2}, 3},
      // An id past 32 bits reads cut to its low bits, and the id after those is a kept photo's.
      {"taken", {2, 4294967297LL}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    exec("DELETE FROM photo;");
    for (long long id : c.stored) storePhoto(id, 1);
    EXPECT_EQ(PhotoAlbum::nextPhotoId(), c.next);
  }

  // Ids that cannot be read would read as no photo and name the shot 1, over photo 1.
  exec("DELETE FROM photo;");
  storePhoto(1, 1);
  // With the table renamed away the lookup fails, which must give no id rather than the 1 of an
  // empty album. Once the name is back, the same call reads photo 1 and gives 2.
  exec("ALTER TABLE photo RENAME TO photo_away;");
  EXPECT_EQ(PhotoAlbum::nextPhotoId(), std::nullopt);
  exec("ALTER TABLE photo_away RENAME TO photo;");
  EXPECT_EQ(PhotoAlbum::nextPhotoId(), 2);
}

TEST_F(PhotoAlbumTest, AKeptPhotoBecomesTheMainOneOnlyOfACatWithoutOne) {
  struct Case {
    const char* name;
    int charaId;
    int mainBefore;
    Rows photosAfter;
    long long mainAfter;  // -1: the cat has no row
  };
  // In the third case the cat already has photo 1 and no main one: keeping photo 2 makes photo 1
  // the main one, not the photo just kept. A cat without a row still has its photo stored, and
  // keep still reports success.
  const std::vector<Case> cases{
      {"the first photo", 1, 0, {{1, 1}}, 1},
      {"a later photo", 1, 1, {{1, 1}, {2, 1}}, 1},
      {"a cat with photos but no main one", 1, 0, {{1, 1}, {2, 1}}, 1},
      {"a cat without a row", 3, 0, {{1, 3}}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    exec("DELETE FROM photo; UPDATE chara SET photo_id = 0;");
    // A case that ends with two photos begins with photo 1 stored, so the photo kept gets id 2.
    if (c.photosAfter.size() > 1) storePhoto(1, c.charaId);
    setMain(c.charaId, c.mainBefore);
    EXPECT_TRUE(PhotoAlbum::keep(c.charaId));
    EXPECT_EQ(photos(), c.photosAfter);
    EXPECT_EQ(mainPhoto(c.charaId), c.mainAfter);
    EXPECT_EQ(mainPhoto(2), 0) << "another cat's main photo stays";
  }
}

TEST_F(PhotoAlbumTest, AKeptPhotoIsStoredWithItsMainPhotoOrNotAtAll) {
  struct Case {
    const char* name;
    const char* refusal;
  };
  // SQLite's RAISE(ABORT) undoes only the statement that hit the trigger, not the transaction
  // around it. Each case refuses one of the two writes, and the other one must be gone as well.
  const std::vector<Case> cases{
      {"the row refused",
       "CREATE TRIGGER refused BEFORE INSERT ON photo BEGIN SELECT RAISE(ABORT, 'kept'); END;"},
      {"the main photo refused",
       "CREATE TRIGGER refused BEFORE UPDATE ON chara BEGIN SELECT RAISE(ABORT, 'kept'); END;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    exec("DELETE FROM photo; UPDATE chara SET photo_id = 0;");
    // The trigger comes after the reset above, which updates chara and would itself be refused by
    // the second case's trigger.
    exec(c.refusal);
    EXPECT_FALSE(PhotoAlbum::keep(1));
    EXPECT_TRUE(photos().empty());
    EXPECT_EQ(mainPhoto(1), 0);

    // The same call now succeeds and still gets id 1, so the refused attempt used up no id.
    // Dropping the trigger also frees its name for the next case.
    exec("DROP TRIGGER refused;");
    EXPECT_TRUE(PhotoAlbum::keep(1));
    EXPECT_EQ(photos(), (Rows{{1, 1}}));
    EXPECT_EQ(mainPhoto(1), 1);
  }
}

TEST_F(PhotoAlbumTest, MakingAPhotoTheMainOneIsStoredOrReportedRefused) {
  storePhotos(1, 1, 2);
  setMain(1, 1);
  EXPECT_TRUE(PhotoAlbum::makeMain("1", "2"));
  EXPECT_EQ(mainPhoto(1), 2);

  exec("CREATE TRIGGER refused BEFORE UPDATE ON chara BEGIN SELECT RAISE(ABORT, 'kept'); END;");
  EXPECT_FALSE(PhotoAlbum::makeMain("1", "1"));
  EXPECT_EQ(mainPhoto(1), 2);
}

TEST_F(PhotoAlbumTest, ADeletedMainPhotoHandsTheMainToTheCatsFirstOtherPhoto) {
  struct Case {
    const char* name;
    int mainBefore;
    const char* deleted;
    long long mainAfter;
  };
  // Cat 1 holds photos 2, 3 and 4 in each case. Deleting main photo 2 leaves 3 and 4, and the
  // lower id, 3, takes over; deleting main photo 3 hands over to 2.
  const std::vector<Case> cases{
      {"not the main one", 3, "2", 3},
      {"the main one", 2, "2", 3},
      {"the main one, after another", 3, "3", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    exec("DELETE FROM photo;");
    // Photo 1 has the lowest id of all, so a successor picked without regard to the cat would be 1
    // and fail the case.
    storePhoto(1, 2);  // another cat's photo comes first
    storePhotos(1, 2, 2);
    storePhoto(4, 1);
    setMain(1, c.mainBefore);
    EXPECT_TRUE(PhotoAlbum::remove("1", c.deleted));
    EXPECT_EQ(query("SELECT COUNT(*) FROM photo WHERE id = " + std::string(c.deleted)),
              (Rows{{0}}));
    EXPECT_EQ(mainPhoto(1), c.mainAfter);
  }

  // The last photo of a cat leaves it without a main one.
  exec("DELETE FROM photo;");
  storePhoto(5, 1);
  setMain(1, 5);
  EXPECT_TRUE(PhotoAlbum::remove("1", "5"));
  EXPECT_TRUE(photos().empty());
  EXPECT_EQ(mainPhoto(1), 0);
}

TEST_F(PhotoAlbumTest, ADeletionWhoseMainPhotoResetIsRefusedKeepsThePhoto) {
  storePhotos(1, 1, 2);
  setMain(1, 1);
  // The trigger must follow setMain, which is an update of chara too. Photo 1 is the main one, so
  // its deletion has to write chara, and that refusal must bring the photo back.
  exec("CREATE TRIGGER refused BEFORE UPDATE ON chara BEGIN SELECT RAISE(ABORT, 'kept'); END;");
  EXPECT_FALSE(PhotoAlbum::remove("1", "1"));
  EXPECT_EQ(photos(), (Rows{{1, 1}, {2, 1}}));
  EXPECT_EQ(mainPhoto(1), 1);

  exec("DROP TRIGGER refused;");
  EXPECT_TRUE(PhotoAlbum::remove("1", "1"));
  EXPECT_EQ(photos(), (Rows{{2, 1}}));
  EXPECT_EQ(mainPhoto(1), 2);
}

}  // namespace
