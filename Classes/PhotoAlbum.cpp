#include "PhotoAlbum.h"

#include <cstddef>

#include "Common.h"
#include "DataControlSQL.h"

namespace {

std::string str(long long value) {
  return std::to_string(value);
}

int column(const SqlRow& row, const char* name) {
  return DataControlSQL::valueOf(row, name);
}

}  // namespace

bool PhotoAlbum::hasRoom(int charaId) {
  const SqlRows photos =
      DataControlSQL::getInstance()->selectData("photo", "chara_id = " + str(charaId));
  return photos.size() < static_cast<std::size_t>(kMaxPhotosPerChara);
}

// The photo's file is written before the player answers, so a name that may be a kept photo's is
// never taken: when the ids cannot be read (a failure would read as no photo and name the shot
// 1), or a row has the id already, there is no id. A file under a free id is what a declined or
// abandoned shot left behind, and is written over.
std::optional<int> PhotoAlbum::nextPhotoId() {
  DataControlSQL* db = DataControlSQL::getInstance();
  const std::optional<int> maxId = db->findMaxID("photo");
  if (!maxId) return std::nullopt;
  const int id = *maxId + 1;
  if (!db->selectData("photo", "id = " + str(id)).empty()) return std::nullopt;
  return id;
}

bool PhotoAlbum::keep(int charaId) {
  DataControlSQL* db = DataControlSQL::getInstance();
  const std::string chara = str(charaId);
  // The row and the cat's main photo are one deal: a kill between them must not leave a cat
  // whose first photo is kept but never shown as its main one.
  return db->runTransaction([db, &chara] {
    if (!db->insertData("photo", "chara_id", chara)) return false;
    const SqlRows rows = db->selectData("chara", "id = " + chara);
    if (rows.empty() || column(rows[0], "photo_id") != 0) return true;
    const SqlRows photos = db->selectData("photo", "chara_id = " + chara);
    if (photos.empty()) return false;
    return db->updateData("chara", "photo_id = " + str(column(photos[0], "id")), "id = " + chara);
  });
}

bool PhotoAlbum::makeMain(const std::string& charaId, const std::string& photoId) {
  return DataControlSQL::getInstance()->updateData("chara", "photo_id = " + photoId,
                                                   "id = " + charaId);
}

bool PhotoAlbum::remove(const std::string& charaId, const std::string& photoId) {
  DataControlSQL* db = DataControlSQL::getInstance();
  // The row and the main photo's reset are one deal: a cat never names a photo that is gone.
  // Once it is stored the photo no longer exists for the game whatever happens to its file;
  // until then nothing else may change.
  return db->runTransaction([&] {
    if (!db->deleteData("photo", "id = " + photoId)) return false;
    const SqlRows chara = db->selectData("chara", "id = " + charaId);
    if (chara.empty() || column(chara[0], "photo_id") != Common::stoi(photoId)) return true;
    const SqlRows others =
        db->selectData("photo", "chara_id = " + charaId + " and id != " + photoId);
    const int next = others.empty() ? 0 : column(others[0], "id");
    return db->updateData("chara", "photo_id = " + str(next), "id = " + charaId);
  });
}
