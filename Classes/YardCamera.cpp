/*
 * Puts the camera controls over the yard and turns a tap on a shutter into a picture file. The
 * one-cat path runs from scope button to viewfinder to an off-screen rendering, then asks before
 * the album keeps it. The whole-yard path captures the screen, hands the file to the host and
 * looks at "SaveImageFlag" after a wait. Both end in the same result popup. Saving and capturing
 * report back through callbacks, so the nodes moved or hidden for a picture are held by reference
 * and restored there. Between steps the nodes are found again by tag, with the anime id added to a
 * base.
 */
#include "YardCamera.h"

#include <cstdio>
#include <optional>
#include <utility>

#include "Common.h"
#include "Constants.h"
#include "DataControlUD.h"
#include "GameTypes.h"
#include "Masters.h"
#include "NativeBridge.h"
#include "Navigator.h"
#include "PhotoAlbum.h"
#include "Popup.h"
#include "ScreenFrame.h"
#include "Sound.h"
#include "engine/actions/Call.h"
#include "engine/actions/Delay.h"
#include "engine/actions/Sequence.h"
#include "engine/app/Director.h"
#include "engine/app/ScreenCapture.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"

namespace {

// The wait between handing the yard picture to the host and reading its report; a report that
// comes later than this brings up no result popup.
constexpr float kSaveCheckSeconds = 2.0f;
constexpr float kCameraButtonsY = 0.965f;
constexpr float kPopupFrameY = 0.725f;
constexpr float kPopupPictureFill = 0.95f;
constexpr float kPopupButtonsY = 0.37f;
// One fixed name for the whole-yard picture, so a new capture takes the place of the last one,
// unlike the cat photos, which carry an id.
constexpr const char* kYardPictureName = "screenshot.png";
constexpr const char* kAlbumFull = "The album is full.\nAt first, you need to delete photos.";
constexpr const char* kKeepQuestion = "Do you want to save this photo to the album?";
constexpr const char* kSaved =
    "You saved this picture.\nYou can get \"Golden dried bonito\" x 1 when you share the picture "
    "on Twitter.";
constexpr float kResultFontSize = 20;

engine::Size visibleSize() {
  return engine::Director::instance().visibleSize();
}

// The id makes the name, so photo 12 is "screenshot_chara_12.png". The longest int still fits the
// buffer with room to spare.
std::string photoName(int photoId) {
  char name[64];
  std::snprintf(name, sizeof name, "screenshot_chara_%d.png", photoId);
  return name;
}

// The camera overlay is the only see-through colour layer of the yard without a touch guard:
// popups are dimmed and the blocking layer swallows touches.
bool isCameraOverlay(const engine::Node* node) {
  // The overlay has no tag, so it is known by these four traits together. Giving it a colour with
  // opacity, another z-order or a touch listener in open() would leave the old overlay standing at
  // the next opening.
  const auto* layer = dynamic_cast<const engine::ColorLayer*>(node);
  return layer != nullptr && layer->localZOrder() == kZPopupLayer && layer->opacity() == 0 &&
         layer->touchListeners().empty();
}

// A half-open range, with the first cat tag already outside it. It covers the viewfinders as well
// as the scope buttons only while kTagViewfinderBase lies between the two bases, which matters
// when tags are renumbered.
bool isCameraTag(int tag) {
  return tag >= kTagScopeBase && tag < kTagCharaBase;
}

// A mode button of the overlay; the current mode's is pressed-looking and takes no touches.
engine::Button* addModeButton(engine::Node* overlay, const std::string& normal,
                              const std::string& pressed, float x, bool current,
                              std::function<void()> onEnded) {
  const engine::Size visible = visibleSize();
  engine::Button* button = ScreenFrame::createButton(normal, pressed, std::move(onEnded));
  button->setPosition(visible.width * x, visible.height * kCameraButtonsY);
  button->setHighlighted(current);
  // The button of the current mode is disabled, so its callback cannot reopen the mode that is
  // already showing.
  button->setEnabled(!current);
  overlay->addChild(button, kZCameraButtons);
  return button;
}

// The picture of a popup in its frame, scaled to the frame's height.
void addFramedPicture(engine::Node* popup, const std::string& path) {
  const engine::Size visible = visibleSize();
  engine::Sprite* frame = engine::Sprite::create("bord_photo_big.png");
  frame->setPosition(visible.width * 0.5f, visible.height * kPopupFrameY);
  popup->addChild(frame, kZPopupContent);
  engine::Sprite* picture = engine::Sprite::create(path);
  picture->setPosition(frame->position());
  // A picture that cannot be read stays unscaled rather than scale by nothing.
  const float height = picture->contentSize().height;
  // Only the height is fitted; the width follows from the same factor. With a frame 400 high and a
  // picture 760 high the scale is 0.95 * 400 / 760 = 0.5, which leaves a 10 point border above and
  // below.
  if (height > 0) picture->setScale(kPopupPictureFill * frame->contentSize().height / height);
  popup->addChild(picture, kZPopupContent);
}

// Removes what an earlier opening of the camera put up: its overlay with the mode buttons, and
// the scope buttons and viewfinders in the yard.
void removeCameraNodes(engine::Node* yardLayer) {
  // Nodes are gathered first and removed afterwards, because removing a child while walking its
  // parent's child list would change the list under the loop.
  std::vector<engine::Node*> stale;
  for (engine::Node* child : yardLayer->children()) {
    if (isCameraOverlay(child)) stale.push_back(child);
  }
  auto* yard = dynamic_cast<engine::ScrollView*>(yardLayer->childByTag(kTagScrollView));
  if (yard != nullptr) {
    for (engine::Node* child : yard->innerContainer()->children()) {
      if (isCameraTag(child->tag())) stale.push_back(child);
    }
  }
  for (engine::Node* node : stale) node->removeFromParent();
}

}  // namespace

// The layer is kept as a plain pointer: the camera is a member of it, and a counted reference here
// would have the layer keep itself alive.
YardCamera::YardCamera(engine::Layer* yard, std::function<void()> clearFrame)
    : yard_(yard), clearFrame_(std::move(clearFrame)) {}

// The order matters: the frame goes first, then the leftovers of an earlier opening, and only then
// the new overlay, which removeCameraNodes would otherwise take for an old one. A mode other than
// 1 or 2 gives the overlay with its buttons but nothing to take a picture with.
void YardCamera::open(int mode) {
  if (clearFrame_) clearFrame_();
  // A cat tapped while the camera is open opens it again: what stood before goes first, so one
  // overlay and at most one viewfinder stand in the yard.
  removeCameraNodes(yard_);

  const engine::Size visible = visibleSize();
  // Alpha 0 keeps the yard visible beneath and is also one of the traits by which isCameraOverlay
  // finds this layer again.
  engine::ColorLayer* overlay =
      engine::ColorLayer::create(engine::Color4B(0, 0, 0, 0), visible.width, visible.height);
  overlay->setPosition(0, 0);
  yard_->addChild(overlay, kZPopupLayer);

  engine::Button* oneCat = addModeButton(overlay, "btn_camera_off.png", "btn_camera_on.png", 0.06f,
                                         mode == 1, [this, overlay] {
                                           Sound::playSE("se_kettei");
                                           overlay->removeFromParent();
                                           open(1);
                                         });
  engine::Button* wholeYard = addModeButton(
      overlay, "btn_capture_off.png", "btn_capture_on.png", 0.17f, mode == 2, [this, overlay] {
        Sound::playSE("se_kettei");
        overlay->removeFromParent();
        engine::Node* view = yard_->childByTag(kTagScrollView);
        if (view != nullptr) {
          for (const YardRows::Toy& toy : YardRows::visits()) {
            view->removeChildByTag(kTagScopeBase + toy.visit.animeId);
            view->removeChildByTag(kTagViewfinderBase + toy.visit.animeId);
          }
        }
        open(2);
      });
  // Closing does not undo what open() did; the header and footer are gone by then, so the yard is
  // opened anew instead.
  engine::Button* close = ScreenFrame::createButton("btn_footer_close.png", [] {
    Sound::playSE("se_cancel");
    Navigator::openYard();
  });
  close->setPosition(visible.width * 0.5f, visible.height * 0.12f);
  overlay->addChild(close, kZCameraButtons);

  if (mode == 1) setScopeButtons();
  if (mode == 2) setYardShutter(overlay, {oneCat, wholeYard, close});
}

// Works from the visit rows but keeps only those whose cat has a sprite in the yard, since the
// rows also hold visits that are still to come. The rows are copied into each button's callback,
// so a tap resets the buttons of the same visits this pass went through.
void YardCamera::setScopeButtons() {
  auto* yard = dynamic_cast<engine::ScrollView*>(yard_->childByTag(kTagScrollView));
  if (yard == nullptr) return;
  const float height = visibleSize().height;
  const std::vector<YardRows::Toy> visits = YardRows::visits();
  const CsvTable spots = Common::getCSV(masters::ToySpot::kFile);
  for (const YardRows::Toy& visiting : visits) {
    const int animeId = visiting.visit.animeId;
    auto* chara = dynamic_cast<engine::Sprite*>(yard->childByTag(kTagCharaBase + animeId));
    if (chara == nullptr) continue;
    // The toy's sprite may be missing; the null is passed on, and takeCharaPhoto then renders the
    // cat without it.
    auto* toy = dynamic_cast<engine::Sprite*>(yard->childByTag(kTagToyBase + visiting.toyId));
    // The spot's row is found by position, so the spot master must list its ids in order from 1:
    // spot 3 is read from row 2.
    const long long spot = visiting.spotId - 1;
    const float x = Common::stof(Common::csvField(spots, spot, masters::ToySpot::kX));
    // The master measures down from the top while the scene measures up from the bottom; half the
    // cat's drawn height is then added. With a screen 1136 high, a spot 700 from the top and a cat
    // 120 high at scale 0.5, y is 1136 - 700 + 30 = 466.
    const float y = height -
                    Common::stof(Common::csvField(spots, spot, masters::ToySpot::kYFromTop)) +
                    chara->contentSize().height * chara->scale() * 0.5f;
    const int charaId = visiting.visit.charaId;
    engine::Button* scope = ScreenFrame::createButton("satsuei.png", nullptr);
    scope->addTouchEventListener([this, yard, visits, scope, animeId, charaId, chara, toy](
                                     engine::Widget*, engine::TouchEventType type) {
      if (type != engine::TouchEventType::Ended) return;
      Sound::playSE("se_kettei");
      // The reset has to come first: it brings back the scope button of the cat chosen before and
      // removes that viewfinder. Run after setShutterButton, it would undo the new choice at once.
      resetScopeButtons(yard, visits);
      setShutterButton(scope, chara, toy, charaId, animeId);
    });
    scope->setPosition(x, y);
    yard->addChild(scope, kZPopupContent, kTagScopeBase + animeId);
  }
}

// The list is taken by value because the shutter itself and the ad frame, when there is one, are
// added to it; the callback then keeps its own copy for the capture.
void YardCamera::setYardShutter(engine::Node* overlay, std::vector<engine::Node*> hidden) {
  const engine::Size visible = visibleSize();
  engine::Button* shutter = ScreenFrame::createButton("camera_all.png", nullptr);
  hidden.push_back(shutter);
  if (engine::Node* ad = yard_->childByTag(kTagAdFrame)) hidden.push_back(ad);
  // Only a touch that ends on the shutter takes the picture and hides the buttons for it: a
  // touch that slides off must leave the close button, the only way out, where it was.
  shutter->addTouchEventListener([this, hidden](engine::Widget*, engine::TouchEventType type) {
    if (type == engine::TouchEventType::Ended) takeYardPicture(hidden);
  });
  shutter->setPosition(visible.width * 0.5f, visible.height * 0.5f);
  overlay->addChild(shutter, kZPopupContent);
}

// open(1) builds the scope buttons anew, so the one for this cat can only be looked up after it; a
// pointer from before the call would name a removed node.
void YardCamera::openOnChara(engine::Sprite* chara, engine::Sprite* toy, int charaId, int animeId) {
  open(1);
  engine::Node* yard = yard_->childByTag(kTagScrollView);
  engine::Node* scope = yard != nullptr ? yard->childByTag(kTagScopeBase + animeId) : nullptr;
  // The cat's visit may have changed under its sprite (its row no longer names it): the camera
  // stays open without a viewfinder.
  if (scope == nullptr) return;
  setShutterButton(scope, chara, toy, charaId, animeId);
}

void YardCamera::resetScopeButtons(engine::Node* scrollView,
                                   const std::vector<YardRows::Toy>& visits) {
  if (scrollView == nullptr) return;
  for (const YardRows::Toy& toy : visits) {
    const int animeId = toy.visit.animeId;
    engine::Node* scope = scrollView->childByTag(kTagScopeBase + animeId);
    // Scope buttons are hidden rather than removed when a viewfinder replaces them, which is why
    // showing them again is enough here.
    if (scope != nullptr && !scope->isVisible()) scope->setVisible(true);
    scrollView->removeChildByTag(kTagViewfinderBase + animeId);
  }
}

// The hidden scope button stays in the yard and lends its position to the viewfinder. The separate
// tag base lets resetScopeButtons find both by the same anime id.
void YardCamera::setShutterButton(engine::Node* scope, engine::Sprite* chara, engine::Sprite* toy,
                                  int charaId, int animeId) {
  engine::Node* yard = yard_->childByTag(kTagScrollView);
  if (scope == nullptr || yard == nullptr) return;
  scope->setVisible(false);
  engine::Button* viewfinder = ScreenFrame::createButton("camera_mono.png", nullptr);
  viewfinder->addTouchEventListener(
      [this, viewfinder, chara, toy, charaId](engine::Widget*, engine::TouchEventType type) {
        if (type == engine::TouchEventType::Ended) takeCharaPhoto(viewfinder, chara, toy, charaId);
      });
  viewfinder->setPosition(scope->position());
  yard->addChild(viewfinder, kZPopupContent, kTagViewfinderBase + animeId);
}

// Renders the live sprites of the yard rather than copies: they are moved into the picture's
// coordinates, drawn, hidden, and put back when the save reports. The checks that can end the shot
// early all stand before the first sprite is moved, so leaving there needs no restoring; a new
// check belongs there too.
void YardCamera::takeCharaPhoto(engine::Node* viewfinder, engine::Sprite* chara,
                                engine::Sprite* toy, int charaId) {
  Sound::playSE("se_camera");
  if (!PhotoAlbum::hasRoom(charaId)) {
    setFailurePopup();
    return;
  }
  const std::optional<int> photoId = PhotoAlbum::nextPhotoId();
  if (!photoId) {
    engine::log("YardCamera: no free photo id, the shot is not taken");
    return;
  }
  const std::string name = photoName(*photoId);
  engine::FileUtils& files = engine::FileUtils::instance();
  // A texture cached earlier under this path would otherwise be shown in the popups instead of the
  // photo about to be written.
  engine::Director::instance().textureCache().removeTexture(files.writablePath() + name);

  const engine::Size size = viewfinder->contentSize();
  // The viewfinder's lower left corner becomes the picture's origin, so subtracting it turns a
  // yard position into a picture position. A viewfinder 200 by 100 at (300, 400) has its corner at
  // (200, 350), and a cat at (310, 380) is drawn at (110, 30).
  const engine::Vec2 corner =
      viewfinder->position() - engine::Vec2(size.width / 2, size.height / 2);
  engine::RenderTexture* picture =
      engine::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
  if (picture == nullptr) return;
  engine::Sprite* background = engine::Sprite::create("background.png");
  background->setAnchorPoint(0.0f, 0.0f);
  background->setPosition(engine::Vec2(0, 0) - corner);
  const engine::Vec2 charaAt = chara->position();
  chara->setPosition(charaAt - corner);
  const engine::Vec2 toyAt = toy != nullptr ? toy->position() : engine::Vec2();
  // The toy is not shifted like the cat: it goes to the middle of the picture's bottom edge,
  // wherever it stands in the yard.
  if (toy != nullptr) toy->setPosition(size.width / 2, 0);

  picture->begin();
  // Drawn from back to front, so the toy covers the cat where they overlap.
  picture->visit(background);
  picture->visit(chara);
  if (toy != nullptr) picture->visit(toy);
  picture->end();
  // The sprites still stand at their picture positions, which would be wrong places in the yard,
  // so they stay out of sight until the callback moves them back.
  chara->setVisible(false);
  if (toy != nullptr) toy->setVisible(false);

  // The yard layer and the sprites are held until the save reports back, whatever happens to the
  // yard meanwhile; the held layer keeps its camera too.
  const engine::RefPtr<engine::Layer> heldYard(yard_);
  const engine::RefPtr<engine::Sprite> heldChara(chara);
  const engine::RefPtr<engine::Sprite> heldToy(toy);
  picture->saveToFile(
      name, true,
      [this, heldYard, heldChara, heldToy, charaAt, toyAt, charaId](engine::RenderTexture*,
                                                                    const std::string& fullPath) {
        // Restored before the path is looked at, so a failed save brings the cat and toy back as
        // well.
        heldChara->setPosition(charaAt);
        heldChara->setVisible(true);
        if (heldToy) {
          heldToy->setPosition(toyAt);
          heldToy->setVisible(true);
        }
        // Nothing was stored whole: there is no photo to offer or keep.
        if (fullPath.empty()) {
          engine::log("YardCamera: the photo of cat %d is not stored; nothing is asked", charaId);
          return;
        }
        setConfirmationPopup(fullPath, charaId);
      });
}

// The capture reports later, so the controls stay hidden until its callback, which shows them
// again whether or not it succeeded. Both the nodes and the layer are held for that time.
void YardCamera::takeYardPicture(const std::vector<engine::Node*>& hidden) {
  Sound::playSE("se_camera");
  engine::Director::instance().textureCache().removeTexture(
      engine::FileUtils::instance().writablePath() + kYardPictureName);
  for (engine::Node* node : hidden) node->setVisible(false);
  std::vector<engine::RefPtr<engine::Node>> held(hidden.begin(), hidden.end());
  // The held layer keeps its camera too.
  const engine::RefPtr<engine::Layer> heldYard(yard_);
  engine::ScreenCapture::captureScreen(
      [this, heldYard, held](bool ok, const std::string& fullPath) {
        if (ok) {
          // Blocks touches in the yard during the wait for the host's report; checkSavedImage
          // takes it away again.
          engine::Node* blocking = Popup::addBlockingLayer(heldYard.get());
          // Only a report for this picture counts: one left over from an earlier hand-over that
          // the host stored late would show this one as saved.
          DataControlUD::saveBool("SaveImageFlag", false);
          NativeBridge::saveImage(fullPath);
          // The wait is an action of the yard layer, the owner of this camera, so the check is
          // tied to the layer and not to a timer of its own.
          heldYard->runAction(
              engine::Sequence::create(engine::Delay::create(kSaveCheckSeconds),
                                       engine::Call::create([this, fullPath, blocking] {
                                         checkSavedImage(fullPath, blocking);
                                       })));
        }
        for (const engine::RefPtr<engine::Node>& node : held) node->setVisible(true);
      },
      kYardPictureName);
}

// Without a report the player is told nothing and simply gets the yard back: the blocking layer
// goes in both cases. The flag is cleared once used, so one report opens one result popup.
void YardCamera::checkSavedImage(const std::string& path, engine::Node* blocking) {
  if (DataControlUD::loadBool("SaveImageFlag")) {
    setResultPopup(path);
    DataControlUD::saveBool("SaveImageFlag", false);
  }
  if (blocking != nullptr) blocking->removeFromParent();
}

void YardCamera::setFailurePopup() {
  engine::ColorLayer* popup = Popup::create(yard_, {"", 1, kAlbumFull, 24});
  Popup::addCloseButton(popup, [popup] {
    Sound::playSE("se_cancel");
    popup->removeFromParent();
  });
}

void YardCamera::setConfirmationPopup(const std::string& path, int charaId) {
  engine::ColorLayer* popup = Popup::create(yard_, {"", 1, kKeepQuestion, 24});
  if (popup == nullptr) return;
  addFramedPicture(popup, path);
  Popup::addConfirmButtons(popup, [this, popup, path, charaId] {
    Sound::playSE("se_kettei");
    // The file is already written at this point; this step only enters it in the cat's album. When
    // that is refused the popup stays up and no result is shown, so the picture is not announced
    // as saved.
    if (!PhotoAlbum::keep(charaId)) {
      engine::log("YardCamera: the photo of cat %d cannot be kept", charaId);
      return;
    }
    popup->removeFromParent();
    setResultPopup(path);
  });
}

// Shared by both modes: reached after the player agrees to keep a cat's photo, or after the host
// reports the yard picture stored.
void YardCamera::setResultPopup(const std::string& path) {
  engine::ColorLayer* popup = Popup::create(yard_, {"", 1, kSaved, kResultFontSize});
  if (popup == nullptr) return;
  addFramedPicture(popup, path);
  const engine::Size visible = visibleSize();
  engine::Button* share = ScreenFrame::createButton("btn_tweet.png", [popup, path] {
    Sound::playSE("se_kettei");
    NativeBridge::tweet(shareText(), path, true);
    // Credited as the share flow starts: the yard never learns whether the share went out.
    Common::getInstance()->updateCoin(kCoinGolden, 1, true);
    // The popup goes with the share, so the coin cannot be collected again from the same popup.
    popup->removeFromParent();
  });
  share->setPosition(visible.width * 0.3f, visible.height * kPopupButtonsY);
  popup->addChild(share, kZPopupContent);
  engine::Button* close = ScreenFrame::createButton("btn_close.png", [popup] {
    Sound::playSE("se_cancel");
    popup->removeFromParent();
  });
  close->setPosition(visible.width * 0.7f, share->position().y);
  popup->addChild(close, kZPopupContent);
}
