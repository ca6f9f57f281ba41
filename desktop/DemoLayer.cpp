/*
 * Builds a one-layer scene and reacts to two kinds of input: the music button drives the audio
 * service, and a touch on the layer goes through its listener to onTap(). Children are stacked by
 * the number given to addChild: background 0, marker 1, text and button 2, tap squares 3. init()
 * creates the background and counter that onTap() later changes, so no tap may be handled before
 * init() has succeeded.
 */
#include "desktop/DemoLayer.h"

#include "engine/actions/EaseSineInOut.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Director.h"
#include "engine/input/Touch.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Audio.h"
#include "engine/ui/Button.h"

namespace desktop {

namespace {

constexpr const char* kPackFont = "font/FOT-YurukaStd-UB.otf";
constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kTapEffect = "sound/se/se_kettei.mp3";
constexpr const char* kMarkerPicture = "anime/chara1_sleep.png";
constexpr const char* kMusic = "sound/bgm/bgm_main.mp3";
constexpr const char* kMusicEffect = "sound/se/se_camera.mp3";

}  // namespace

// The layer is added only when both objects exist. If the layer fails, the caller still gets a
// scene, but without the demo content.
engine::Scene* DemoLayer::createScene() {
  engine::Scene* scene = engine::Scene::create();
  DemoLayer* layer = create();
  if (scene && layer) scene->addChild(layer);
  return scene;
}

DemoLayer* DemoLayer::create() {
  return engine::createAutoreleased<DemoLayer>();
}

std::string DemoLayer::fontFile() {
  // The asset pack's font when it is there, else one that every desktop here has.
  return engine::FileUtils::instance().fullPathFor(kPackFont).empty() ? kSystemFont : kPackFont;
}

bool DemoLayer::init() {
  if (!Layer::init()) return false;
  const engine::Size size = engine::Director::instance().visibleSize();

  background_ = engine::ColorLayer::create(kFirstColor, size.width, size.height);
  addChild(background_, 0);

  engine::Label* title = engine::Label::createTTF("tasselfin", fontFile(), 60);
  title->setTextColor(engine::Color4B::black());
  title->setPosition(size.width * 0.5f, size.height * 0.8f);
  addChild(title, 2);

  engine::Label* hint = engine::Label::createTTF("tap anywhere", fontFile(), 28);
  hint->setTextColor(engine::Color4B::black());
  hint->setPosition(size.width * 0.5f, size.height * 0.72f);
  addChild(hint, 2);

  counter_ = engine::Label::createTTF("taps: 0", fontFile(), 28);
  counter_->setTextColor(engine::Color4B::black());
  counter_->setPosition(size.width * 0.5f, size.height * 0.3f);
  addChild(counter_, 2);

  // A picture from the pack when there is one, else a plain square, bobbing forever.
  engine::Node* marker = engine::Sprite::create(kMarkerPicture);
  // A width of zero is taken to mean that the picture did not load. The square replacing it is
  // placed by its corner, so half its side of 80 is subtracted: on a width of 640 it spans 280 to
  // 360, centred on 320.
  if (marker->contentSize().width <= 0) {
    marker = engine::ColorLayer::create({90, 60, 40, 255}, 80, 80);
    marker->setPosition(size.width * 0.5f - 40, size.height * 0.5f - 40);
  } else {
    marker->setPosition(size.width * 0.5f, size.height * 0.5f);
  }
  addChild(marker, 1);
  // The two moves cancel out, 20 up and 20 down, so the marker returns to its start after 1.2
  // seconds and does not drift however long it repeats.
  marker->runAction(engine::RepeatForever::create(engine::Sequence::create(
      engine::EaseSineInOut::create(engine::MoveBy::create(0.6f, {0, 20})),
      engine::EaseSineInOut::create(engine::MoveBy::create(0.6f, {0, -20})))));

  // The music switch: a pack button in the top-left corner, away from the demo's tap area.
  engine::Button* music = engine::Button::create("btn_camera_off.png", "btn_camera_on.png");
  music->setPosition(size.width * 0.2f, size.height * 0.92f);
  // Acts on release only. Playing music is paused, paused music is resumed where it stopped, and
  // in any other state the track is started; testing for the paused state keeps a second press
  // from restarting it.
  music->addTouchEventListener([](engine::Widget*, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended) return;
    engine::Audio& audio = engine::Audio::instance();
    audio.playEffect(kMusicEffect);
    if (audio.isMusicPlaying()) {
      audio.pauseMusic();
    } else if (audio.musicState() == engine::Audio::MusicState::Paused) {
      audio.resumeMusic();
    } else {
      audio.playMusic(kMusic);
    }
  });
  addChild(music, 2);

  engine::TouchListener* listener = engine::TouchListener::create();
  listener->setSwallow(true);
  // Accepts a touch wherever it begins, so the position plays no part until onTap().
  listener->onBegan = [](const engine::Touch&) { return true; };
  // Holds a bare pointer to the layer, so the listener must not outlive it.
  listener->onEnded = [this](const engine::Touch& touch) { onTap(touch.location); };
  addTouchListener(listener);
  return true;
}

void DemoLayer::onTap(engine::Vec2 where) {
  // Counted before the colour is picked: tap 1 is odd and gives the second colour, tap 2 brings
  // back the first.
  ++taps_;
  background_->setColor(taps_ % 2 ? kSecondColor : kFirstColor);
  counter_->setText("taps: " + std::to_string(taps_));
  engine::Audio::instance().playEffect(kTapEffect);

  engine::ColorLayer* spot = engine::ColorLayer::create({255, 255, 255, 255}, 40, 40);
  // Centres the 40-wide square on the touch: a tap at (100, 200) puts its corner at (80, 180).
  spot->setPosition(where.x - 20, where.y - 20);
  addChild(spot, 3);
  // The removal runs after the half-second fade; without it, invisible squares would pile up under
  // the layer.
  spot->runAction(
      engine::Sequence::create(engine::FadeOut::create(0.5f), engine::RemoveSelf::create()));
}

}  // namespace desktop
