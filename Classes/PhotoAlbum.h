#pragma once
// The rules of the cats' photo albums over the database, apart from the camera and the picture
// book that draw them: the room an album has, the id the next kept photo gets, keeping a photo
// with the cat's main photo, making a photo the main one and deleting one with the main photo
// put right. Static functions; the rows belong to DataControlSQL, the photo files to their
// callers.

#include <optional>
#include <string>

class PhotoAlbum {
 public:
  // The most photos a cat's album holds.
  static constexpr int kMaxPhotosPerChara = 8;

  PhotoAlbum() = delete;

  // True while the cat's album holds fewer than kMaxPhotosPerChara photos; a failed read reads
  // as an empty album.
  static bool hasRoom(int charaId);
  // The id the next kept photo will get; none when the ids cannot be read or a row holds the id.
  static std::optional<int> nextPhotoId();
  // Stores a photo of the cat and, when the cat has no main photo yet, makes its first photo the
  // main one, as one deal; false with nothing written when any of it was not stored.
  static bool keep(int charaId);
  // Makes the photo the cat's main one (both as their id text); false when the write fails.
  static bool makeMain(const std::string& charaId, const std::string& photoId);
  // Deletes the photo and, when it was the cat's main one, makes the cat's first other photo the
  // main one (none: 0), as one deal; false with nothing written when any of it was not stored.
  static bool remove(const std::string& charaId, const std::string& photoId);
};
