/*
 * Shows the cat master against the player's own records. Once init has built the frame, the rates
 * and the list, taps lead from a met cat's cell to its card, from the card to the album, and from
 * there to one enlarged photo and the delete question. Card and album replace each other, while
 * the enlarged photo and the question lie over an album that stays in place. The album and the
 * question carry kTagPopup; the card and the enlarged photo have no tag and are removed by
 * pointer. A cat counts as met when it has a `chara` row, and master rows are found by id minus
 * one.
 */
#include "Book.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <set>
#include <vector>

#include "Common.h"
#include "Constants.h"
#include "DataControlSQL.h"
#include "GameTypes.h"
#include "Masters.h"
#include "NativeBridge.h"
#include "PhotoAlbum.h"
#include "Popup.h"
#include "ScreenFactory.h"
#include "ScreenFrame.h"
#include "Sound.h"
#include "engine/app/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/WallClock.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"

namespace {

constexpr const char* kCardFont = "font/FOT-KurokaneStd-EB.otf";
// Full-width marks, as the cat's unknown number, name and facts read.
constexpr const char* kUnknownMark = "？";
constexpr const char* kUnknownText = "？？？";
constexpr const char* kNoImage = "NO IMAGE";
// The album has this many frames; photos beyond the eighth are not shown.
constexpr int kAlbumCells = 8;
// The card pads its toy list with unknown lines up to this number. It is a minimum, not a limit.
constexpr int kCardToyLines = 3;

// Anchors are fractions of the label's own size with y pointing up, so {0, 1} pins the top left
// corner to the position.
const engine::Vec2 kCentre{0.5f, 0.5f};
const engine::Vec2 kMiddleLeft{0.0f, 0.5f};
const engine::Vec2 kTopLeft{0.0f, 1.0f};
const engine::Vec2 kMiddleTop{0.5f, 1.0f};

engine::Size visible() {
  return engine::Director::instance().visibleSize();
}

// A width or line height of 0 leaves the label's own setting alone. Callers fill the fields in
// order, so {60} changes only the size, and {24, kCentre, 240, 24} wraps at 240 units; moving a
// field would silently change those calls.
struct LabelStyle {
  float size = 24;
  engine::Vec2 anchor = kCentre;
  float maxWidth = 0;
  float lineHeight = 0;
};

void placeLabel(engine::Node* parent, engine::Label* label, const LabelStyle& style,
                engine::Vec2 position, int z) {
  if (style.maxWidth > 0) label->setMaxLineWidth(style.maxWidth);
  if (style.lineHeight > 0) label->setLineHeight(style.lineHeight);
  label->setAnchorPoint(style.anchor);
  label->setPosition(position);
  parent->addChild(label, z);
}

// A label in the frame's font.
void addLabel(engine::Node* parent, const std::string& text, const LabelStyle& style,
              engine::Vec2 position, int z) {
  placeLabel(parent, ScreenFrame::createLabel(text, style.size), style, position, z);
}

// A label in the card's font for the profile and the souvenir, black like the frame's.
void addCardLabel(engine::Node* parent, const std::string& text, const LabelStyle& style,
                  engine::Vec2 position, int z) {
  engine::Label* label = engine::Label::createTTF(text, kCardFont, style.size);
  label->setTextColor(engine::Color4B::black());
  placeLabel(parent, label, style, position, z);
}

engine::Sprite* addSprite(engine::Node* parent, const std::string& picture, engine::Vec2 position,
                          int z) {
  engine::Sprite* sprite = engine::Sprite::create(picture);
  sprite->setPosition(position);
  parent->addChild(sprite, z);
  return sprite;
}

engine::Button* addButton(engine::Node* parent, const std::string& picture, engine::Vec2 position,
                          int z, std::function<void()> onTap) {
  engine::Button* button = ScreenFrame::createButton(picture, std::move(onTap));
  button->setPosition(position);
  parent->addChild(button, z);
  return button;
}

std::string str(int value) {
  return std::to_string(value);
}

// The album photo file of a photo id in the writable folder.
std::string photoPath(int photoId) {
  // The number is the photo's id, not the cat's, so several photos of one cat do not collide. The
  // longest int still fits the buffer.
  char name[48];
  std::snprintf(name, sizeof name, "screenshot_chara_%d.png", photoId);
  return engine::FileUtils::instance().writablePath() + name;
}

// The cat's `chara` row, or none when the cat was never met (or the select failed).
SqlRows charaRows(const std::string& charaId) {
  return DataControlSQL::getInstance()->selectData("chara", "id = " + charaId);
}

// A met cat's main photo as the list and the card show it: the photo file when there is one,
// else the no-image plate with its caption.
void addMainPhoto(engine::Node* parent, const SqlRow& chara, engine::Vec2 at, int z) {
  // A photo_id of 0 means no main photo was chosen. A chosen photo whose file is gone takes the
  // same way out to the plate below.
  const int photoId = DataControlSQL::valueOf(chara, "photo_id");
  if (photoId != 0) {
    const std::string path = photoPath(photoId);
    if (engine::FileUtils::instance().exists(path)) {
      addSprite(parent, path, at, z);
      return;
    }
  }
  addSprite(parent, "list_zukan_noimage.png", at, z);
  addLabel(parent, kNoImage, {}, at, z);
}

// Whole percent of part in whole, rounded down; an empty whole reads 0 rather than dividing by
// zero. Integer arithmetic, since a float quotient reads 53 of 100 as 52.
int percent(long long part, long long whole) {
  // The product is formed before the division and in 64 bits, so the fraction is not lost early: 7
  // of 30 gives 700 / 30 = 23.
  if (whole <= 0) return 0;
  return static_cast<int>(part * 100 / whole);
}

// The cat's total stay in seconds: finished visits plus the visit in progress on the first toy
// that holds one of its visits.
long long totalStaySeconds(const std::string& charaId, const SqlRow& chara) {
  // The stored stay_time does not contain the running visit, so that part is added for display and
  // not written back.
  long long total = DataControlSQL::valueOf(chara, "stay_time");
  const SqlRows toys = DataControlSQL::getInstance()->selectData("toy", "chara_id = " + charaId);
  if (toys.empty()) return total;
  const long long now = engine::WallClock::now();
  const long long arrival = DataControlSQL::valueOf(toys[0], "appearance_time");
  const long long leave = DataControlSQL::valueOf(toys[0], "disappearance_time");
  // Only a visit that has begun and not ended adds its time so far. With stay_time 600, arrival
  // 1000, leave 2200 and now 1300, the total is 900; before 1000 or after 2200 it stays 600.
  if (arrival <= now && now <= leave) total += now - arrival;
  return total;
}

// Distinct favourite toy ids of the cat, ascending.
std::vector<int> favouriteToys(const std::string& charaId) {
  // The set both drops repeated rows and sorts the ids, which keeps the card's toy order stable
  // whatever order the select returns.
  std::set<int> ids;
  for (const SqlRow& row :
       DataControlSQL::getInstance()->selectData("favorite", "chara_id = " + charaId)) {
    ids.insert(DataControlSQL::valueOf(row, "toy_id"));
  }
  return {ids.begin(), ids.end()};
}

}  // namespace

Book* Book::create() {
  return ScreenFactory<Book>::create();
}

engine::Scene* Book::createScene() {
  return ScreenFactory<Book>::createScene();
}

Book::~Book() = default;

void Book::setBG() {
  ScreenFrame::setBG(this);
}

void Book::setHeader() {
  ScreenFrame::Header header;
  header.title = "ttl_zukan.png";
  header.purchaseReferer = kPurchaseFromBook;
  ScreenFrame::setHeader(this, header);
}

void Book::setCoins() {
  ScreenFrame::setCoins(this);
}

void Book::setCloseButton() {
  ScreenFrame::setCloseButton(this);
}

void Book::setAD() {
  ScreenFrame::setAD(this);
}

// The list and the rates are filled here once. Nothing refreshes them later on the same layer, so
// a change to the records shows only in a newly created book.
bool Book::init() {
  if (!engine::Layer::init()) return false;
  setBG();
  setHeader();
  setCompletionRate();
  setCoins();
  setList();
  setCloseButton();
  setAD();
  return true;
}

void Book::setCompletionRate() {
  // The table has no heading line, since parseCSV drops it, so its size is the number of cats.
  const long long cats = static_cast<long long>(Common::getCSV(masters::Chara::kFile).size());
  const SqlRows met = DataControlSQL::getInstance()->selectData("chara", "id > 0");
  // Souvenirs are counted among the met rows and measured against the same total, so the second
  // rate cannot exceed the first. With 20 cats, 7 met and 3 souvenirs, the labels read 35% and
  // 15%.
  const long long souvenirs = std::count_if(met.begin(), met.end(), [](const SqlRow& row) {
    return DataControlSQL::valueOf(row, "treasure_flag") != 0;
  });
  const engine::Size size = visible();
  const LabelStyle style{28};
  addLabel(this, str(percent(static_cast<long long>(met.size()), cats)) + "%", style,
           {size.width * 0.11f, size.height * 0.862f}, kZCoinDigits);
  addLabel(this, str(percent(souvenirs, cats)) + "%", style,
           {size.width * 0.89f, size.height * 0.862f}, kZCoinDigits);
}

void Book::setList() {
  const CsvTable cats = Common::getCSV(masters::Chara::kFile);
  engine::ListView* list = ScreenFrame::setList(this);
  std::size_t i = 0;
  // The outer loop makes a row and the inner one moves i on by up to two cats, so five cats give
  // three rows and the last row has one cell. Both loops test i, because the master may end in the
  // middle of a row.
  while (i < cats.size()) {
    engine::Layout* row = ScreenFrame::createTwoCellRow();
    const float rowHeight = row->contentSize().height;
    for (int cell = 0; cell < 2 && i < cats.size(); ++cell, ++i) {
      const std::string id = Common::csvField(cats, static_cast<int>(i), masters::Chara::kId);
      const std::string name = Common::csvField(cats, static_cast<int>(i), masters::Chara::kName);
      const engine::Vec2 centre = ScreenFrame::cellCentre(row, cell);
      const float x = centre.x;
      const SqlRows chara = charaRows(id);
      const bool met = !chara.empty();

      engine::Button* cellButton =
          addButton(row, "list_zukan.png", centre, kZListRowContent, [this, id] {
            Sound::playSE("se_kettei");
            setDetailPopup(id);
          });
      addLabel(row, "No." + id, {}, {x, rowHeight * 0.88f}, kZListRowContent);
      if (met) {
        addMainPhoto(row, chara[0], centre, kZListRowContent);
      } else {
        addLabel(row, kUnknownMark, {60}, {x, rowHeight * 0.45f}, kZListRowContent);
        // The button of a cat never met stays as the cell's background but takes no taps, so the
        // list does not open a card for it.
        cellButton->setEnabled(false);
      }
      addSprite(row, "bord_photo2.png", centre, kZListRowContent);
      addSprite(row, "name_zukan.png", {x, rowHeight * 0.14f}, kZListRowContent);
      addLabel(row, met ? name : kUnknownText, {24, kCentre, 240, 24}, {x, rowHeight * 0.14f},
               kZListRowContent);
    }
    list->pushBackItem(row);
  }
}

void Book::setDetailPopup(const std::string& charaId) {
  const engine::Size size = visible();
  const float w = size.width;
  const float h = size.height;
  // The card has no tag, so removing a popup by kTagPopup cannot hit it; its handlers keep the
  // pointer instead.
  engine::ColorLayer* card = Popup::addDimLayer(this, engine::Node::kNoTag);
  const int z = kZPopupContent;
  const engine::Sprite* board = addSprite(card, "bord_zukan.png", {w * 0.5f, h * 0.53f}, z);

  const SqlRows chara = charaRows(charaId);
  // One flag decides the whole card: the photo, the facts, the stay and the souvenir below all
  // fall back to unknown marks without a `chara` row.
  const bool met = !chara.empty();
  const CsvTable cats = Common::getCSV(masters::Chara::kFile);
  // Master ids must run from 1 in file order without gaps, as the row is the id minus one: cat 12
  // stands in row 11. An id that is not a number gives row -1, for which csvField answers with
  // empty text.
  const int row = Common::stoi(charaId) - 1;
  // A fact of a cat never met, or one its master row lacks, reads as unknown.
  const auto known = [met](const std::string& text) {
    return met && !text.empty() ? text : kUnknownText;
  };

  addLabel(card, "No." + charaId, {20, kMiddleLeft}, {w * 0.096f, h * 0.817f}, z);
  addLabel(card, known(Common::csvField(cats, row, masters::Chara::kName)), {24, kTopLeft, 360, 24},
           {w * 0.095f, h * 0.81f}, z);
  engine::Button* album =
      addButton(card, "btn_album.png", {w * 0.795f, h * 0.8f}, z, [this, card, charaId] {
        Sound::playSE("se_kettei");
        // The card goes before the album opens, and the album's close button does the reverse, so
        // the two do not pile up.
        removeChild(card);
        setAlbumPopup(charaId);
      });
  album->setScale(0.7f);

  const engine::Vec2 photoAt{w * 0.305f, h * 0.655f};
  if (met) {
    addMainPhoto(card, chara[0], photoAt, z);
  } else {
    addLabel(card, kUnknownMark, {}, photoAt, z);
  }
  addSprite(card, "bord_photo2.png", photoAt, z);
  addCardLabel(card, known(Common::csvField(cats, row, masters::Chara::kProfile)),
               {15, kTopLeft, 250, 40}, {w * 0.095f, h * 0.544f}, z);

  const float factsX = w * 0.66f;
  const long long stay = met ? totalStaySeconds(charaId, chara[0]) : 0;
  // The cast cuts off the seconds: 3599 s read as 59 min. The souvenir countdown below uses this
  // same number, so the two figures on the card agree.
  const int stayMinutes = static_cast<int>(static_cast<double>(stay) / 60);
  addLabel(card, met ? str(stayMinutes) + " min" : kUnknownText, {24, kMiddleLeft},
           {factsX, h * 0.709f}, z);
  addLabel(card, known(Common::csvField(cats, row, masters::Chara::kAttribute1)), {24, kMiddleLeft},
           {factsX, h * 0.648f}, z);
  addLabel(card, known(Common::csvField(cats, row, masters::Chara::kAttribute2)), {24, kMiddleLeft},
           {factsX, h * 0.586f}, z);

  const float toysX = w * 0.6f;
  const CsvTable toyMaster = Common::getCSV(masters::Toy::kFile);
  const std::vector<int> toys = favouriteToys(charaId);
  for (std::size_t j = 0; j < toys.size(); ++j) {
    const std::string name = Common::csvField(toyMaster, toys[j] - 1, masters::Toy::kName);
    addLabel(card, name.empty() ? kUnknownText : name, {18, kMiddleLeft, 200, 16},
             {toysX, h * 0.534f - 40.0f * static_cast<float>(j + 1)}, z);
  }
  for (std::size_t k = toys.size(); k < kCardToyLines; ++k) {
    addLabel(card, kUnknownText, {18, kMiddleLeft},
             {toysX, h * 0.524f - 40.0f * static_cast<float>(k + 1)}, z);
  }

  // The souvenir corner has three forms: unknown marks for a cat never met, picture and text once
  // treasure_flag is set, and otherwise a question mark with the minutes still needed.
  const engine::Vec2 souvenirAt{w * 0.23f, h * 0.309f};
  const engine::Vec2 textAt{w * 0.38f, h * 0.341f};
  if (!met) {
    addCardLabel(card, kUnknownText, {24, kTopLeft}, textAt, z);
  } else if (DataControlSQL::valueOf(chara[0], "treasure_flag") != 0) {
    const std::string souvenirId = Common::csvField(cats, row, masters::Chara::kSouvenirId);
    const CsvTable souvenirs = Common::getCSV(masters::Souvenir::kFile);
    // The id is used twice: as text in the picture's file name, and as a number minus one for the
    // row in the souvenir master.
    const int souvenirRow = Common::stoi(souvenirId) - 1;
    addSprite(card, "spitem/spitem_" + souvenirId + ".png", souvenirAt, z);
    const LabelStyle text{24, kTopLeft, 320, 40};
    const std::string souvenirName =
        Common::csvField(souvenirs, souvenirRow, masters::Souvenir::kName);
    addCardLabel(card, souvenirName.empty() ? kUnknownText : souvenirName, text, textAt, z);
    addCardLabel(card, Common::csvField(souvenirs, souvenirRow, masters::Souvenir::kDescription),
                 text, {w * 0.38f, h * 0.306f}, z);
  } else {
    addSprite(card, "bord_zukan_hatena.png", souvenirAt, z);
    // A cat that needs 120 minutes and has stayed 45 shows 75. The floor of 0 covers a cat that
    // has stayed long enough while its flag is not set yet, which would otherwise show a negative
    // number.
    const int remaining = std::max(
        0, Common::stoi(Common::csvField(cats, row, masters::Chara::kSouvenirStayMinutes)) -
               stayMinutes);
    char text[64];
    std::snprintf(text, sizeof text, "another %d minutes...", remaining);
    addCardLabel(card, text, {24, kTopLeft}, textAt, z);
  }

  addButton(card, "btn_close.png", {board->position().x, h * 0.16f}, z, [] {
    Sound::playSE("se_cancel");
    // Closing builds a new book instead of just removing the card, so a main photo changed in the
    // album meanwhile also appears in the list behind.
    ScreenFrame::replaceScene(Book::createScene());
  });
}

void Book::setAlbumPopup(const std::string& charaId) {
  const engine::Size size = visible();
  const float w = size.width;
  const float h = size.height;
  engine::ColorLayer* album = Popup::addDimLayer(this, kTagPopup);
  const SqlRows chara = charaRows(charaId);
  // 0 again means no main photo, and then no cell gets the mark.
  const int mainPhoto = chara.empty() ? 0 : DataControlSQL::valueOf(chara[0], "photo_id");
  const SqlRows photos =
      DataControlSQL::getInstance()->selectData("photo", "chara_id = " + charaId);

  for (int n = 0; n < kAlbumCells; ++n) {
    const int k = n % 2 == 0 ? 1 : 3;
    const engine::Vec2 centre{w * 0.25f * static_cast<float>(k),
                              h * 0.84f - 220.0f * static_cast<float>(n / 2)};
    addSprite(album, "bord_photo.png", centre, kZPopupContent);
    // The frame is already drawn here, so a cell without a photo, or one whose file is missing
    // below, stays as an empty frame and the later photos keep their places.
    if (static_cast<std::size_t>(n) >= photos.size()) continue;
    const int photoId = DataControlSQL::valueOf(photos[static_cast<std::size_t>(n)], "id");
    const std::string path = photoPath(photoId);
    if (!engine::FileUtils::instance().exists(path)) continue;
    engine::Button* photo =
        addButton(album, path, centre, kZCameraButtons, [this, charaId, photoId] {
          Sound::playSE("se_kettei");
          setAlbumDetailPopup(charaId, str(photoId));
        });
    photo->setScale(0.95f);
    if (photoId != mainPhoto) continue;
    // The mark is centred 10 units above the lower edge, taken from the photo's content height.
    addSprite(album, "icon_photomain.png",
              {centre.x, centre.y - photo->contentSize().height / 2 + 10}, kZCameraButtons);
  }

  addButton(album, "btn_footer_close.png", {w * 0.5f, h * 0.12f}, kZButtons,
            [this, album, charaId] {
              Sound::playSE("se_cancel");
              removeChild(album);
              setDetailPopup(charaId);
            });
}

// The album beneath stays alive while this view is open, so closing needs only to remove the view.
// Each button that changes photos must rebuild the album itself.
void Book::setAlbumDetailPopup(const std::string& charaId, const std::string& photoId) {
  const engine::Size size = visible();
  const float w = size.width;
  const float h = size.height;
  const int z = kZPopupContent;
  engine::ColorLayer* view = Popup::addDimLayer(this, engine::Node::kNoTag);
  const engine::Sprite* board = addSprite(view, "bord1.png", {w * 0.5f, h * 0.5f}, z);
  const engine::Sprite* frame =
      addSprite(view, "bord_photo_big.png", {board->position().x, h * 0.6f}, z);

  const std::string path = photoPath(Common::stoi(photoId));
  engine::Sprite* picture = addSprite(view, path, frame->position(), z);
  // A file gone while the album was open leaves the frame empty rather than scale by nothing.
  const float pictureHeight = picture->contentSize().height;
  if (pictureHeight > 0) {
    // The picture is fitted to 95% of the frame's height whatever its resolution: a frame of 600
    // and a picture of 1200 give a scale of 0.475 and a shown height of 570.
    picture->setScale(frame->contentSize().height / pictureHeight * 0.95f);
  }

  const float buttonsY = h * 0.37f;
  addButton(view, "btn_photomain.png", {w * 0.22f, buttonsY}, z, [this, view, charaId, photoId] {
    Sound::playSE("se_kettei");
    // On failure the view stays open and nothing changes on screen. On success the album is
    // dropped and built again, since its mark is placed only while it is being built.
    if (!PhotoAlbum::makeMain(charaId, photoId)) return;
    removeChild(view);
    removeChildByTag(kTagPopup);
    setAlbumPopup(charaId);
  });
  addButton(view, "btn_tweet.png", {w * 0.5f, buttonsY}, z, [path] {
    Sound::playSE("se_kettei");
    NativeBridge::tweet(shareText(), path, false);
  });
  addButton(view, "btn_delete.png", {w * 0.78f, buttonsY}, z, [this, view, charaId, photoId, path] {
    Sound::playSE("se_kettei");
    // The question gets its own copies of the ids and the path, so it does not depend on this
    // view, which is removed right after.
    setAlbumDeleteConfirmationPopup(charaId, photoId, path);
    removeChild(view);
  });
  addButton(view, "btn_close.png", {board->position().x, h * 0.16f}, z, [this, view] {
    Sound::playSE("se_cancel");
    removeChild(view);
  });
}

void Book::setAlbumDeleteConfirmationPopup(const std::string& charaId, const std::string& photoId,
                                           const std::string& path) {
  const engine::Size size = visible();
  const float w = size.width;
  const float h = size.height;
  const int z = kZPopupContent;
  // While the question is open, two children carry kTagPopup: this layer and the album under it.
  engine::ColorLayer* confirmation = Popup::addDimLayer(this, kTagPopup);
  const engine::Sprite* board = addSprite(confirmation, "bord2.png", {w * 0.5f, h * 0.5f}, z);
  addLabel(confirmation, "Is it OK to delete this photo?", {24, kMiddleTop, 480, 40},
           {board->position().x, h * 0.565f}, z);
  const engine::Button* yes =
      addButton(confirmation, "btn_yes.png", {w * 0.3f, h * 0.43f}, z,
                [this, confirmation, charaId, photoId, path] {
                  Sound::playSE("se_kettei");
                  // The record goes first. If that fails, the picture file and the cached texture
                  // are left alone and the question stays open.
                  if (!PhotoAlbum::remove(charaId, photoId)) return;
                  // The cached texture must go with the photo: its key is the path, and a later
                  // photo with the same id would otherwise show the old picture.
                  engine::Director::instance().textureCache().removeTexture(path);
                  // A file that cannot be removed is only left behind: the next photo given this id
                  // overwrites it.
                  engine::FileUtils::instance().removeFile(path);
                  // The question is removed by pointer before the removal by tag, so the tag then
                  // means only the album. The other way round, the tag would fit both layers.
                  removeChild(confirmation);
                  removeChildByTag(kTagPopup);
                  setAlbumPopup(charaId);
                });
  addButton(confirmation, "btn_no.png", {w * 0.7f, yes->position().y}, z,
            [this, confirmation, charaId, photoId] {
              Sound::playSE("se_cancel");
              removeChild(confirmation);
              // Declining puts back the enlarged photo, which was removed when the question
              // opened; the album below was not touched.
              setAlbumDetailPopup(charaId, photoId);
            });
}
