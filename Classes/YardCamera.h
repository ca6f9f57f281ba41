#pragma once
// The yard's camera: the overlay that takes the place of the yard's header and footer, with its
// two modes (one cat: a scope button over every cat drawn present, then a viewfinder; the whole
// yard: one shutter), the photo of a cat rendered into its album, the picture of the whole yard
// handed to the host, and the camera's three popups. It draws on the yard layer, finding the
// yard's nodes by their tags (GameTypes.h), and applies the album's rules through PhotoAlbum.
// Owned by the yard layer as a member, so it lives exactly as long as the layer: a callback on a
// node of the layer, or one holding the layer, may use it. Main thread only.

#include <functional>
#include <string>
#include <vector>

#include "YardRows.h"

namespace engine {
class Layer;
class Node;
class Sprite;
}  // namespace engine

class YardCamera {
 public:
  // The camera of the yard layer (not owned); clearFrame takes the yard's header and footer off.
  YardCamera(engine::Layer* yard, std::function<void()> clearFrame);
  YardCamera(const YardCamera&) = delete;
  YardCamera& operator=(const YardCamera&) = delete;

  // Opens the camera in mode 1 (one cat) or 2 (the whole yard) after clearing the frame,
  // dropping what an earlier opening put up; only its close button (a new yard) leaves it.
  void open(int mode);
  // A tap on a cat present: the one-cat camera with the viewfinder on it at once, when the cat's
  // visit row still names it.
  void openOnChara(engine::Sprite* chara, engine::Sprite* toy, int charaId, int animeId);
  // Hides the scope button and puts the viewfinder (tag 400 + animeId) in its place; a tap on
  // the viewfinder renders the cat, its toy and the background into the cat's next album photo.
  void setShutterButton(engine::Node* scope, engine::Sprite* chara, engine::Sprite* toy,
                        int charaId, int animeId);
  // Shows every hidden scope button of the visits and removes every viewfinder of theirs.
  void resetScopeButtons(engine::Node* scrollView, const std::vector<YardRows::Toy>& visits);
  // The message that the cat's album is full.
  void setFailurePopup();
  // Asks whether the photo just written at path goes into the cat's album.
  void setConfirmationPopup(const std::string& path, int charaId);
  // The picture at path saved, with its share button (one golden coin per share).
  void setResultPopup(const std::string& path);

 private:
  // Mode 1: a scope button over every cat drawn present whose visit row still names it.
  void setScopeButtons();
  // Mode 2: the shutter on the overlay; hidden are the camera's nodes it hides for a capture.
  void setYardShutter(engine::Node* overlay, std::vector<engine::Node*> hidden);
  // The viewfinder's shutter: checks the album's room and the photo's id, then renders.
  void takeCharaPhoto(engine::Node* viewfinder, engine::Sprite* chara, engine::Sprite* toy,
                      int charaId);
  // The whole-yard shutter: hides the camera's own nodes, captures the screen, hands it over.
  void takeYardPicture(const std::vector<engine::Node*>& hidden);
  // 2.0 s after the hand-over: the result popup when the host reported the picture stored.
  void checkSavedImage(const std::string& path, engine::Node* blocking);

  engine::Layer* yard_;
  std::function<void()> clearFrame_;
};
