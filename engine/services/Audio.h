#pragma once
// The process's music and effect player: one music track at a time (usually
// looping) and any number of short effects, on SDL2_mixer. The engine owns the
// single instance for the life of the process; use it from the main thread.
//
// The player keeps its own state (track, playing or paused, volumes) whether
// or not a device is open, so without an audio device, or with a file that is
// missing, every call still follows the same rules and only the sound is
// absent. It also keeps a bounded record of what it was asked to do, for tests.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/CallRecord.h"

namespace engine {

class Audio {
 public:
  enum class MusicState { Stopped, Playing, Paused };

  static Audio& instance();
  ~Audio();
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  // Whether to open an audio device on first use (default true); false plays silence throughout.
  void setOutputEnabled(bool enabled);
  // True while a real device is open (it opens on the first call that needs it).
  bool hasDevice() const { return deviceOpen_; }

  // Loads the track ahead of use; a missing file is remembered as silent.
  void preloadMusic(const std::string& path);
  // Loads the effect ahead of use; a missing file is remembered as silent.
  void preloadEffect(const std::string& path);

  // Starts path from its beginning, replacing any current track, at the music volume.
  void playMusic(const std::string& path, bool loop = true);
  // Stops the track; its data stays loaded unless releaseData.
  void stopMusic(bool releaseData = false);
  // Pauses a playing track; no-op otherwise.
  void pauseMusic();
  // Resumes a paused track; no-op otherwise.
  void resumeMusic();
  // True while a track plays, even at volume 0; false while paused or stopped.
  bool isMusicPlaying() const;
  // Stopped, Playing or Paused, as the calls left it (a missing file counts as its track).
  MusicState musicState() const { return state_; }
  // The path given to the last playMusic; empty after stopMusic.
  const std::string& currentMusic() const { return current_; }

  // 0 to 1, clamped; applies at once to the running track.
  void setMusicVolume(float volume);
  float musicVolume() const { return musicVolume_; }
  // 0 to 1, clamped; applies at once to every effect that plays.
  void setEffectsVolume(float volume);
  float effectsVolume() const { return effectsVolume_; }

  // Plays path once (or looping) at the effect volume times gain; returns an id, -1 on failure.
  // Pitch is accepted for compatibility and not applied; pan runs from -1 (left only) through 0
  // (both sides at the effect volume) to 1 (right only).
  int playEffect(const std::string& path, bool loop = false, float pitch = 1, float pan = 0,
                 float gain = 1);
  // Pauses every effect that plays; effects started while paused wait for resumeAllEffects.
  void pauseAllEffects();
  // Resumes every paused effect.
  void resumeAllEffects();
  bool effectsPaused() const { return effectsPaused_; }
  // Stops every effect at once; their data stays loaded.
  void stopAllEffects();

  // Stops everything, frees every sound and closes the device; the next call starts afresh.
  void end();

  // --- read-back for tests ------------------------------------------------
  // The latest playEffect paths (at most CallRecord::kLimit), in call order.
  const std::vector<std::string>& effectsPlayed() const { return effectsPlayed_.entries(); }
  // The latest preloadMusic / preloadEffect paths (as many), in call order.
  const std::vector<std::string>& preloadedMusic() const { return preloadedMusic_.entries(); }
  const std::vector<std::string>& preloadedEffects() const { return preloadedEffects_.entries(); }
  // Whether the backend holds decoded data for path (false without a device or file).
  bool isMusicLoaded(const std::string& path) const;
  bool isEffectLoaded(const std::string& path) const;
  // Forgets the record of calls; the state stays.
  void clearRecord();

 private:
  Audio() = default;
  struct Music;
  struct Chunk;
  bool ensureDevice();
  Music* loadMusic(const std::string& path);
  Chunk* loadEffect(const std::string& path);
  void applyMusicVolume() const;
  void applyEffectVolume(int channel) const;

  bool outputEnabled_ = true;
  bool deviceTried_ = false;
  bool deviceOpen_ = false;
  MusicState state_ = MusicState::Stopped;
  bool loop_ = true;
  std::string current_;
  float musicVolume_ = 1;
  float effectsVolume_ = 1;
  bool effectsPaused_ = false;
  int nextSilentId_ = 0;
  std::map<std::string, std::unique_ptr<Music>> music_;
  std::map<std::string, std::unique_ptr<Chunk>> effects_;
  std::map<int, float> channelGain_;
  CallRecord effectsPlayed_;
  CallRecord preloadedMusic_;
  CallRecord preloadedEffects_;
};

}  // namespace engine
