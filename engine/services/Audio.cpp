/*
 * Plays one music track and up to sixteen mixed effects through SDL_mixer, while keeping its own
 * account of what should be playing. Each load first looks in a map keyed by path, then opens the
 * device if needed, then decodes the file and keeps the result. Calls update the player's state
 * whether or not a device is open, and touch the mixer only when one is. Volumes are stored here
 * and pushed to the mixer when they change, when the device opens and when a sound starts. end()
 * returns to the closed state, from which a later load can open the device again.
 */
#include "engine/services/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

constexpr int kChannels = 16;

int mixerVolume(float volume) {
  return static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f);
}

float clamp01(float v) {
  return std::min(1.0f, std::max(0.0f, v));
}

}  // namespace

// Sole owner of one mixer music handle; copying is deleted so that it is freed once. A null handle
// marks a path whose load failed.
struct Audio::Music {
  explicit Music(Mix_Music* m) : handle(m) {}
  ~Music() {
    if (handle) Mix_FreeMusic(handle);
  }
  Music(const Music&) = delete;
  Music& operator=(const Music&) = delete;
  Mix_Music* handle;
};

struct Audio::Chunk {
  explicit Chunk(Mix_Chunk* c) : handle(c) {}
  ~Chunk() {
    if (handle) Mix_FreeChunk(handle);
  }
  Chunk(const Chunk&) = delete;
  Chunk& operator=(const Chunk&) = delete;
  Mix_Chunk* handle;
};

Audio& Audio::instance() {
  static Audio audio;
  return audio;
}

Audio::~Audio() {
  end();
}

void Audio::setOutputEnabled(bool enabled) {
  outputEnabled_ = enabled;
  // Closing here is what silences an open device, since ensureDevice() accepts an open one before
  // it looks at this flag. Enabling opens nothing until the next load.
  if (!enabled) end();
}

bool Audio::ensureDevice() {
  if (deviceOpen_) return true;
  if (deviceTried_ || !outputEnabled_) return false;
  // Set before the attempt, so a failed open is not repeated on every sound; end() clears it.
  deviceTried_ = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log("Audio: no audio subsystem (%s); playing silence", SDL_GetError());
    return false;
  }
  Mix_Init(MIX_INIT_MP3);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
    log("Audio: no audio device (%s); playing silence", Mix_GetError());
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_AllocateChannels(kChannels);
  deviceOpen_ = true;
  // Volumes set while the device was closed were only stored, so they reach the mixer here.
  applyMusicVolume();
  for (int channel = 0; channel < kChannels; ++channel) applyEffectVolume(channel);
  return true;
}

Audio::Music* Audio::loadMusic(const std::string& path) {
  auto found = music_.find(path);
  if (found != music_.end()) return found->second.get();
  // Without a device nothing is stored, so the path is tried again once a device opens.
  if (!ensureDevice()) return nullptr;
  // The music keeps reading its stream while it plays, and closes it with itself.
  StreamPtr stream = FileUtils::instance().openForReading(path);
  Mix_Music* handle = stream ? Mix_LoadMUS_RW(stream.release(), 1) : nullptr;
  if (!handle) log("Audio: cannot load music %s", path.c_str());
  // A failed load is kept too, so a missing file is looked for once only.
  auto& slot = music_[path];
  slot = std::make_unique<Music>(handle);
  return slot.get();
}

Audio::Chunk* Audio::loadEffect(const std::string& path) {
  auto found = effects_.find(path);
  if (found != effects_.end()) return found->second.get();
  if (!ensureDevice()) return nullptr;
  StreamPtr stream = FileUtils::instance().openForReading(path);
  Mix_Chunk* handle = stream ? Mix_LoadWAV_RW(stream.release(), 1) : nullptr;
  if (!handle) log("Audio: cannot load effect %s", path.c_str());
  auto& slot = effects_[path];
  slot = std::make_unique<Chunk>(handle);
  return slot.get();
}

void Audio::applyMusicVolume() const {
  if (deviceOpen_) Mix_VolumeMusic(mixerVolume(musicVolume_));
}

void Audio::applyEffectVolume(int channel) const {
  if (!deviceOpen_) return;
  auto gain = channelGain_.find(channel);
  const float g = gain == channelGain_.end() ? 1.0f : gain->second;
  Mix_Volume(channel, mixerVolume(effectsVolume_ * g));
}

void Audio::preloadMusic(const std::string& path) {
  preloadedMusic_.add(path);
  loadMusic(path);
}

void Audio::preloadEffect(const std::string& path) {
  preloadedEffects_.add(path);
  loadEffect(path);
}

void Audio::playMusic(const std::string& path, bool loop) {
  // Halting first keeps the old track from playing on when the new one cannot be loaded.
  if (deviceOpen_) Mix_HaltMusic();
  current_ = path;
  loop_ = loop;
  state_ = MusicState::Playing;
  Music* music = loadMusic(path);
  if (!music || !music->handle) return;
  applyMusicVolume();
  if (Mix_PlayMusic(music->handle, loop ? -1 : 1) != 0) {
    log("Audio: cannot play music %s (%s)", path.c_str(), Mix_GetError());
  }
}

void Audio::stopMusic(bool releaseData) {
  if (deviceOpen_) Mix_HaltMusic();
  // Needs current_, so it comes before the clear. It also forgets a failed load, so the next play
  // looks for the file again.
  if (releaseData) music_.erase(current_);
  current_.clear();
  state_ = MusicState::Stopped;
}

void Audio::pauseMusic() {
  if (state_ != MusicState::Playing) return;
  state_ = MusicState::Paused;
  if (deviceOpen_) Mix_PauseMusic();
}

void Audio::resumeMusic() {
  if (state_ != MusicState::Paused) return;
  state_ = MusicState::Playing;
  if (deviceOpen_) Mix_ResumeMusic();
}

bool Audio::isMusicPlaying() const {
  if (state_ != MusicState::Playing) return false;
  if (loop_ || !deviceOpen_) return true;
  // A track played once ends by itself; only the device knows when.
  auto music = music_.find(current_);
  // A track that failed to load counts as playing until it is stopped or paused.
  if (music == music_.end() || !music->second->handle) return true;
  return Mix_PlayingMusic() != 0;
}

void Audio::setMusicVolume(float volume) {
  musicVolume_ = clamp01(volume);
  applyMusicVolume();
}

void Audio::setEffectsVolume(float volume) {
  effectsVolume_ = clamp01(volume);
  // Entries outlive their effects, so this may also set idle channels; the next effect on such a
  // channel overwrites its gain.
  for (const auto& entry : channelGain_) applyEffectVolume(entry.first);
}

int Audio::playEffect(const std::string& path, bool loop, float /*pitch*/, float pan, float gain) {
  effectsPlayed_.add(path);
  Chunk* chunk = loadEffect(path);
  // A silent effect still gets an id of its own, above the mixer's channel numbers.
  if (!chunk || !chunk->handle) return nextSilentId_++ + kChannels;
  const int channel = Mix_PlayChannel(-1, chunk->handle, loop ? -1 : 0);
  // No channel is free when sixteen effects are already active, paused ones included.
  if (channel < 0) return -1;
  channelGain_[channel] = clamp01(gain);
  applyEffectVolume(channel);
  // The centre plays both sides at the effect volume; panning only quietens the far side (255 on
  // both sides also drops the mixer's panning stage for the channel).
  const float p = std::min(1.0f, std::max(-1.0f, pan));
  // A pan of 0.5 gives left 255 × 0.5, rounded to 128, and right 255.
  const auto left = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1 - p)));
  const auto right = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1 + p)));
  Mix_SetPanning(channel, left, right);
  // Pausing all channels does not hold back one started later, so a new effect is paused on its
  // own.
  if (effectsPaused_) Mix_Pause(channel);
  return channel;
}

void Audio::pauseAllEffects() {
  effectsPaused_ = true;
  if (deviceOpen_) Mix_Pause(-1);
}

void Audio::resumeAllEffects() {
  effectsPaused_ = false;
  if (deviceOpen_) Mix_Resume(-1);
}

void Audio::stopAllEffects() {
  if (deviceOpen_) Mix_HaltChannel(-1);
}

void Audio::end() {
  if (deviceOpen_) {
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
  }
  // The handles must go before the device that decoded them.
  music_.clear();
  effects_.clear();
  channelGain_.clear();
  if (deviceOpen_) {
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  deviceOpen_ = false;
  // Lets the next load try the device again, even after a failed open. Volumes, the output switch
  // and the call records are kept.
  deviceTried_ = false;
  state_ = MusicState::Stopped;
  current_.clear();
  effectsPaused_ = false;
}

bool Audio::isMusicLoaded(const std::string& path) const {
  auto found = music_.find(path);
  // An entry alone is not enough, because failed loads are stored with a null handle.
  return found != music_.end() && found->second->handle;
}

bool Audio::isEffectLoaded(const std::string& path) const {
  auto found = effects_.find(path);
  return found != effects_.end() && found->second->handle;
}

void Audio::clearRecord() {
  effectsPlayed_.clear();
  preloadedMusic_.clear();
  preloadedEffects_.clear();
}

}  // namespace engine
