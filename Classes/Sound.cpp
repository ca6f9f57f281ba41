/*
 * Turns bare sound names into file paths and passes each request to the engine's one audio player.
 * The class keeps no state: the last track's name and the sound-off flag are stored through
 * DataControlUD. playBGM compares against that name, and the two setting methods turn the flag
 * into volumes.
 */
#include "Sound.h"

#include <array>

#include "DataControlUD.h"
#include "engine/services/Audio.h"

namespace {

constexpr const char* kCurrentBgmKey = "CurrentBGM";

constexpr std::array<const char*, 2> kMusic = {"bgm_main", "bgm_noraneko"};
// The size is written out, so it must change with the names: a size too large leaves null pointers
// for preload to read.
constexpr std::array<const char*, 10> kEffects = {
    "se_camera",   "se_cancel", "se_kettei", "se_kounyu",    "se_nakigoe",
    "se_noraneko", "se_setti",  "se_touso",  "se_takaraget", "se_tidy"};

std::string musicPath(const std::string& name) {
  return "sound/bgm/" + name + ".mp3";
}

std::string effectPath(const std::string& name) {
  return "sound/se/" + name + ".mp3";
}

}  // namespace

void Sound::preload() {
  engine::Audio& audio = engine::Audio::instance();
  // A running track means the sounds were loaded by an earlier launch of this process.
  if (audio.isMusicPlaying()) return;
  for (const char* name : kMusic) audio.preloadMusic(musicPath(name));
  for (const char* name : kEffects) audio.preloadEffect(effectPath(name));
}

void Sound::playBGM(const std::string& name) {
  engine::Audio& audio = engine::Audio::instance();
  const std::string current = DataControlUD::loadString(kCurrentBgmKey);
  // Both tests are needed, since the stored name tells what was last requested, not that it still
  // plays.
  if (audio.isMusicPlaying() && current == name) return;
  DataControlUD::saveString(kCurrentBgmKey, name);
  if (audio.isMusicPlaying()) audio.stopMusic(false);
  audio.playMusic(musicPath(name), true);
}

void Sound::pauseBGM() {
  engine::Audio::instance().pauseMusic();
}

void Sound::resumeBGM() {
  engine::Audio::instance().resumeMusic();
}

void Sound::switchBGM(bool on) {
  engine::Audio::instance().setMusicVolume(on ? 1.0f : 0.0f);
}

void Sound::playSE(const std::string& name) {
  engine::Audio::instance().playEffect(effectPath(name), false, 1.0f, 0.0f, 1.0f);
}

void Sound::pauseSE() {
  engine::Audio::instance().pauseAllEffects();
}

void Sound::resumeSE() {
  engine::Audio::instance().resumeAllEffects();
}

void Sound::switchSE(bool on) {
  engine::Audio::instance().setEffectsVolume(on ? 1.0f : 0.0f);
}

void Sound::applySoundSetting() {
  const bool on = !DataControlUD::loadBool("SoundOffFlag");
  switchBGM(on);
  switchSE(on);
}

bool Sound::toggleSoundSetting() {
  // The old off flag doubles as the new on state: with sound off it is true, so volumes go to 1.0,
  // false is saved and true is returned.
  const bool off = DataControlUD::loadBool("SoundOffFlag");
  switchBGM(off);
  switchSE(off);
  DataControlUD::saveBool("SoundOffFlag", !off);
  return off;
}
