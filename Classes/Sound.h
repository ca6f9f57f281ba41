#pragma once
// The game's music and sound effects, named by base name ("bgm_main",
// "se_kettei"); the folder and the extension are added here. Static functions
// only, over the engine's player, which lives for the process. Muting is by
// volume, so a silenced track keeps running. Main thread only.

#include <string>

class Sound {
 public:
  Sound() = delete;

  // Loads every music track and effect ahead of use; does nothing while music plays.
  static void preload();
  // Starts the track looping and records it under "CurrentBGM"; a track that plays already
  // under that name runs on without a restart.
  static void playBGM(const std::string& name);
  // Pauses the music; no-op when none plays.
  static void pauseBGM();
  // Resumes paused music; no-op otherwise.
  static void resumeBGM();
  // Music volume 1.0 when on, 0.0 when off; applies at once to the running track.
  static void switchBGM(bool on);
  // Plays the effect once at pitch 1.0, pan 0.0 and gain 1.0; a missing file plays nothing.
  static void playSE(const std::string& name);
  // Pauses every effect that plays.
  static void pauseSE();
  // Resumes every paused effect.
  static void resumeSE();
  // Effect volume 1.0 when on, 0.0 when off.
  static void switchSE(bool on);
  // Music and effects on or off as the stored "SoundOffFlag" says, when a screen is built.
  static void applySoundSetting();
  // The sound switch: music and effects turned the other way, "SoundOffFlag" saved (flushed);
  // true when sound is now on.
  static bool toggleSoundSetting();
};
