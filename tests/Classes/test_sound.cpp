// Sound over the engine's player under the dummy audio driver: the no-restart rule of the music
// against "CurrentBGM", muting by volume, effects and their pause, and preloading.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "DataControlUD.h"
#include "DataFixture.h"
#include "Sound.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/services/Audio.h"

namespace {

using engine::Audio;

// The tests call Sound's static functions and read the outcome from two places: the shared player,
// which records tracks, volumes, preloads and effects, and the stored "CurrentBGM". playBGM leaves
// the player alone when the stored name is the one asked for and music is playing; in other cases
// it starts the track and stores the name. Pausing changes the player's state, while switching off
// sets a volume to 0 and lets the track run.
constexpr const char* kMainPath = "sound/bgm/bgm_main.mp3";
constexpr const char* kInvaderPath = "sound/bgm/bgm_noraneko.mp3";

class SoundTest : public gamedata::DataFixture {
 protected:
  Audio& audio = Audio::instance();
};

TEST_F(SoundTest, PlayBGMStartsLoopingTracksAndRecordsThemAtOnce) {
  EXPECT_EQ(DataControlUD::loadString("CurrentBGM"), "");

  struct Step {
    const char* name;
    const char* expectedPath;
  };
  // Switching to the invader's track and back again.
  const std::array<Step, 3> kSteps{
      {{"bgm_main", kMainPath}, {"bgm_noraneko", kInvaderPath}, {"bgm_main", kMainPath}}};
  for (const Step& step : kSteps) {
    SCOPED_TRACE(step.name);
    Sound::playBGM(step.name);
    EXPECT_EQ(audio.currentMusic(), step.expectedPath);
    EXPECT_EQ(audio.musicState(), Audio::MusicState::Playing);
    EXPECT_EQ(DataControlUD::loadString("CurrentBGM"), step.name);
    // Reading the store again drops a value held in memory alone, so the name has to be written
    // out by then.
    engine::KeyValueStore::instance().reload();
    EXPECT_EQ(DataControlUD::loadString("CurrentBGM"), step.name) << "flushed at once";
  }
}

TEST_F(SoundTest, APlayingTrackUnderTheSameNameRunsOnWithoutARestart) {
  Sound::playBGM("bgm_main");
  // The rule looks only at "CurrentBGM" and at whether music plays; a track started behind its
  // back shows whether playBGM touched the player at all.
  audio.playMusic(kInvaderPath);
  // playMusic went past Sound, so the stored name is still bgm_main. Had playBGM started the track
  // again, the current path would be kMainPath.
  Sound::playBGM("bgm_main");
  EXPECT_EQ(audio.currentMusic(), kInvaderPath) << "no restart";
  EXPECT_EQ(audio.musicState(), Audio::MusicState::Playing);

  Sound::playBGM("bgm_noraneko");
  EXPECT_EQ(audio.currentMusic(), kInvaderPath);
  // The path was already the invader's before this call, so the stored name is what shows that the
  // other branch ran.
  EXPECT_EQ(DataControlUD::loadString("CurrentBGM"), "bgm_noraneko");
}

TEST_F(SoundTest, WithoutPlayingMusicTheNamedTrackStartsAgain) {
  struct Case {
    const char* what;
    void (*silence)(Audio&);
  };
  const std::array<Case, 2> kCases{{
      {"paused", [](Audio&) { Sound::pauseBGM(); }},
      {"stopped", [](Audio& a) { a.stopMusic(); }},
  }};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Sound::playBGM("bgm_main");
    c.silence(audio);
    ASSERT_FALSE(audio.isMusicPlaying());
    // The name is unchanged after both kinds of silence, so it is the missing music alone that
    // makes the next call start the track.
    ASSERT_EQ(DataControlUD::loadString("CurrentBGM"), "bgm_main");
    Sound::playBGM("bgm_main");
    EXPECT_EQ(audio.musicState(), Audio::MusicState::Playing);
    EXPECT_EQ(audio.currentMusic(), kMainPath);
  }
}

TEST_F(SoundTest, PauseAndResumeFollowThePlayer) {
  Sound::playBGM("bgm_main");
  Sound::pauseBGM();
  Sound::pauseSE();
  EXPECT_EQ(audio.musicState(), Audio::MusicState::Paused);
  EXPECT_TRUE(audio.effectsPaused());
  Sound::resumeBGM();
  Sound::resumeSE();
  EXPECT_EQ(audio.musicState(), Audio::MusicState::Playing);
  EXPECT_EQ(audio.currentMusic(), kMainPath);
  EXPECT_FALSE(audio.effectsPaused());
}

TEST_F(SoundTest, SwitchedOffSoundKeepsRunningSilently) {
  Sound::playBGM("bgm_main");
  Sound::switchBGM(false);
  Sound::switchSE(false);
  EXPECT_TRUE(audio.isMusicPlaying());
  EXPECT_FLOAT_EQ(audio.musicVolume(), 0.0f);
  EXPECT_FLOAT_EQ(audio.effectsVolume(), 0.0f);
  // An effect is still handed to the player at volume 0.
  Sound::playSE("se_kettei");
  EXPECT_EQ(audio.effectsPlayed(), std::vector<std::string>{"sound/se/se_kettei.mp3"});

  Sound::switchBGM(true);
  EXPECT_FLOAT_EQ(audio.musicVolume(), 1.0f);
  EXPECT_EQ(audio.currentMusic(), kMainPath) << "the same track, audible again";
  EXPECT_TRUE(audio.isMusicPlaying());
  Sound::switchSE(true);
  EXPECT_FLOAT_EQ(audio.effectsVolume(), 1.0f);
}

TEST_F(SoundTest, PreloadLoadsEverySoundInOrderOnlyWhileNoMusicPlays) {
  Sound::preload();
  EXPECT_EQ(audio.preloadedMusic(), (std::vector<std::string>{kMainPath, kInvaderPath}));
  // Compared as a sequence: se_touso stands before se_takaraget, so sorting the names would fail
  // here.
  EXPECT_EQ(audio.preloadedEffects(),
            (std::vector<std::string>{"sound/se/se_camera.mp3", "sound/se/se_cancel.mp3",
                                      "sound/se/se_kettei.mp3", "sound/se/se_kounyu.mp3",
                                      "sound/se/se_nakigoe.mp3", "sound/se/se_noraneko.mp3",
                                      "sound/se/se_setti.mp3", "sound/se/se_touso.mp3",
                                      "sound/se/se_takaraget.mp3", "sound/se/se_tidy.mp3"}));

  // Empties the record of the first preload; whatever the lists held at the end would come from
  // the second call.
  audio.clearRecord();
  Sound::playBGM("bgm_main");
  Sound::preload();
  EXPECT_TRUE(audio.preloadedMusic().empty());
  EXPECT_TRUE(audio.preloadedEffects().empty());
}

}  // namespace
