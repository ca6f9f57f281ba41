#pragma once
// The picture book: one layer in its own scene that lists every cat of the
// cat master, met or not, with the met and souvenir rates, and over it the
// cat card, the cat's photo album, the enlarged photo and the delete
// confirmation as modal popups. Built anew from the database, the masters and
// the photo files at each opening; nothing is kept between openings. The
// engine owns the layer through its scene; popups are children of the layer
// and go with it. Main thread only.
//
// Cats are passed around as their id text exactly as the cat master stores
// it, photos as their id in decimal text.

#include <string>

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}
template <class Screen>
class ScreenFactory;

class Book : public engine::Layer {
 public:
  // A new picture-book layer, built and autoreleased; null when it cannot be made.
  static Book* create();
  // A new scene holding a new picture-book layer, autoreleased; null when either cannot be made.
  static engine::Scene* createScene();

  ~Book() override;
  // Builds the frame, the rates and the list; false only when the layer base fails.
  bool init() override;

  // The screen frame's pieces with the picture book's title and coin-plus code.
  void setBG();
  void setHeader();
  void setCoins();
  void setCloseButton();
  void setAD();
  // The met rate and the souvenir rate under the title, in whole percent rounded down.
  void setCompletionRate();
  // Every cat of the master, two to a row; only a met cat's cell opens its card.
  void setList();

  // The card of one cat over the book; it reads only.
  void setDetailPopup(const std::string& charaId);
  // The cat's album (tag 2) over the book: up to eight photos, the main one marked.
  void setAlbumPopup(const std::string& charaId);
  // One photo enlarged over the album, with make-main, share, delete and close.
  void setAlbumDetailPopup(const std::string& charaId, const std::string& photoId);
  // The question before a photo is deleted (tag 2), in place of the enlarged photo.
  void setAlbumDeleteConfirmationPopup(const std::string& charaId, const std::string& photoId,
                                       const std::string& path);

 protected:
  Book() = default;

 private:
  friend class engine::Creator;
};
