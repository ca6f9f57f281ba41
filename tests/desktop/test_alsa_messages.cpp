// alsa-lib's messages on a machine with no usable sound device: printed to
// stderr until the host silences them, after which an open that fails (by SDL,
// as the engine's audio opens it) prints nothing of ALSA's own.

#include <SDL.h>
#include <alsa/asoundlib.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

#include "desktop/AlsaMessages.h"
#include "support/TempDir.h"

namespace {

// What fn wrote to stderr (the file descriptor, as alsa-lib writes it).
std::string stderrOf(const engine::testing::TempDir& dir, const std::function<void()>& fn) {
  const std::string path = dir.file("stderr.txt");
  std::fflush(stderr);
  const int saved = ::dup(2);
  const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ::dup2(file, 2);
  fn();
  std::fflush(stderr);
  ::dup2(saved, 2);
  ::close(saved);
  ::close(file);
  return dir.read("stderr.txt");
}

void openMissingPcm() {
  snd_pcm_t* pcm = nullptr;
  if (snd_pcm_open(&pcm, "tasselfin_no_such_device", SND_PCM_STREAM_PLAYBACK, 0) == 0) {
    snd_pcm_close(pcm);
  }
}

TEST(AlsaMessagesTest, SilencedAlsaPrintsNothingWhenNoDeviceOpens) {
  engine::testing::TempDir dir;
  desktop::AlsaMessages::restore();
  EXPECT_NE(stderrOf(dir, openMissingPcm).find("ALSA lib"), std::string::npos)
      << "alsa-lib reports a missing device by itself";

  desktop::AlsaMessages::silence();
  EXPECT_EQ(stderrOf(dir, openMissingPcm), "");
  // SDL's ALSA backend loads the same library and reports through the same handler.
  SDL_setenv("SDL_AUDIODRIVER", "alsa", 1);
  SDL_setenv("AUDIODEV", "tasselfin_no_such_device", 1);
  bool opened = true;
  const std::string sdl = stderrOf(dir, [&opened] {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      opened = false;
      return;
    }
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    opened = device != 0;
    if (device != 0) SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  });
  SDL_setenv("AUDIODEV", "", 1);
  ::unsetenv("SDL_AUDIODRIVER");
  ::unsetenv("AUDIODEV");
  EXPECT_FALSE(opened);
  EXPECT_EQ(sdl.find("ALSA lib"), std::string::npos) << sdl;
  desktop::AlsaMessages::restore();
}

}  // namespace
