// The music and effect player under the dummy audio driver (a real open device that
// plays into nothing) and with output disabled (no device at all).

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/platform/FileUtils.h"
#include "engine/services/Audio.h"
#include "support/TempDir.h"

namespace {

using engine::Audio;
using State = Audio::MusicState;

// A short mono 16-bit PCM WAV; SDL_mixer reads music and effects in this form too.
std::string wavBytes(int samples) {
  // Writes the lowest byte first whatever the host's byte order, as RIFF requires: 22050 is 0x5622
  // and becomes 22 56 00 00.
  auto le32 = [](std::uint32_t v) {
    return std::string{static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff),
                       static_cast<char>((v >> 16) & 0xff), static_cast<char>((v >> 24) & 0xff)};
  };
  auto le16 = [](std::uint16_t v) {
    return std::string{static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff)};
  };
  // Each sample takes two bytes. The RIFF size counts what follows its own field: 36 bytes of
  // header plus the data, so 22050 samples give 44100 data bytes and a RIFF size of 44136.
  const std::uint32_t dataSize = static_cast<std::uint32_t>(samples) * 2;
  // The fmt fields must agree with each other: PCM, one channel, 22050 samples a second, hence
  // 44100 bytes a second, 2 bytes a frame and 16 bits a sample.
  std::string out = "RIFF" + le32(36 + dataSize) + "WAVEfmt " + le32(16) + le16(1) + le16(1) +
                    le32(22050) + le32(44100) + le16(2) + le16(16) + "data" + le32(dataSize);
  // A sawtooth that climbs from 0 to 49 * 400 = 19600 and restarts every 50 samples. It stays
  // within the signed 16-bit range and is loud enough for the peak measurements in the pan test.
  for (int i = 0; i < samples; ++i) out += le16(static_cast<std::uint16_t>((i % 50) * 400));
  return out;
}

// Gives each test a fresh folder of generated sounds, while the player itself is one shared
// instance. What a test leaves playing, paused or loaded is therefore dropped in TearDown.
class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The rules are checked against the dummy driver: a real device that plays into nothing.
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_FALSE(dir_.path().empty());
    // At 22050 samples a second each track lasts two seconds and the effect one. Tests that need
    // an effect to still be sounding when they look at it play it looped.
    dir_.write("sound/bgm/bgm_main.wav", wavBytes(22050 * 2));
    dir_.write("sound/bgm/bgm_other.wav", wavBytes(22050 * 2));
    dir_.write("sound/se/se_kettei.wav", wavBytes(22050));
    engine::FileUtils::instance().setAssetRoot(dir_.path());
    engine::FileUtils::instance().setSearchPaths({"ui"});
  }
  // Runs before the fixture is destroyed, so the player lets go of its music and device while the
  // folder still exists.
  void TearDown() override { Audio::instance().end(); }

  engine::testing::TempDir dir_;
};

// One operation on the player and the state it must be in afterwards.
struct MusicStep {
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture anything; the player
  // comes in as the argument.
  void (*apply)(Audio&);
  State state;
  // False while paused, although the track is still the current one.
  bool playing;
  // The path as it was passed to playMusic. It stays set through a pause and is empty when
  // stopped.
  const char* current;
};

// The steps build on each other: each starts from the state the previous one left, so reordering
// or inserting one changes what the later rows must expect. The array size has to match the rows;
// a larger number would add zeroed steps whose apply is null, and the walk would call it.
constexpr std::array<MusicStep, 12> kMusicSteps{{
    {"initially stopped", [](Audio&) {}, State::Stopped, false, ""},
    {"pause while stopped is ignored", [](Audio& a) { a.pauseMusic(); }, State::Stopped, false, ""},
    {"resume while stopped is ignored", [](Audio& a) { a.resumeMusic(); }, State::Stopped, false,
     ""},
    {"play", [](Audio& a) { a.playMusic("sound/bgm/bgm_main.wav"); }, State::Playing, true,
     "sound/bgm/bgm_main.wav"},
    {"volume 0 still plays", [](Audio& a) { a.setMusicVolume(0); }, State::Playing, true,
     "sound/bgm/bgm_main.wav"},
    {"pause", [](Audio& a) { a.pauseMusic(); }, State::Paused, false, "sound/bgm/bgm_main.wav"},
    {"pause twice", [](Audio& a) { a.pauseMusic(); }, State::Paused, false,
     "sound/bgm/bgm_main.wav"},
    {"resume", [](Audio& a) { a.resumeMusic(); }, State::Playing, true, "sound/bgm/bgm_main.wav"},
    {"another track replaces it", [](Audio& a) { a.playMusic("sound/bgm/bgm_other.wav"); },
     State::Playing, true, "sound/bgm/bgm_other.wav"},
    {"a missing track still counts as playing",
     [](Audio& a) { a.playMusic("sound/bgm/missing.mp3"); }, State::Playing, true,
     "sound/bgm/missing.mp3"},
    {"stop", [](Audio& a) { a.stopMusic(); }, State::Stopped, false, ""},
    {"resume after stop is ignored", [](Audio& a) { a.resumeMusic(); }, State::Stopped, false, ""},
}};

// Expects a player with no music yet, as the first row checks the initial state. Failures carry
// the step's name, and the walk goes on after one, so a single wrong step can bring later ones
// down with it.
void walkMusicSteps(Audio& audio) {
  for (const MusicStep& step : kMusicSteps) {
    SCOPED_TRACE(step.name);
    step.apply(audio);
    EXPECT_EQ(audio.musicState(), step.state);
    EXPECT_EQ(audio.isMusicPlaying(), step.playing);
    EXPECT_EQ(audio.currentMusic(), step.current);
  }
}

TEST_F(AudioTest, MusicStateRulesWithDevice) {
  Audio& audio = Audio::instance();
  walkMusicSteps(audio);
  EXPECT_TRUE(audio.hasDevice());
}

// Walks the same table as the test above, so the state rules must hold with no mixer to ask.
// Output is switched off before the first play, and the track counts as not loaded although its
// file exists.
TEST_F(AudioTest, MusicStateRulesWithoutDevice) {
  Audio& audio = Audio::instance();
  audio.setOutputEnabled(false);
  walkMusicSteps(audio);
  EXPECT_FALSE(audio.hasDevice());
  EXPECT_FALSE(audio.isMusicLoaded("sound/bgm/bgm_main.wav"));
}

TEST_F(AudioTest, DeviceFollowsTheStateOfTheTrack) {
  Audio& audio = Audio::instance();
  audio.playMusic("sound/bgm/bgm_main.wav");
  ASSERT_TRUE(audio.hasDevice());
  EXPECT_TRUE(audio.isMusicLoaded("sound/bgm/bgm_main.wav"));
  // SDL_mixer reports paused music as playing too, so the pause has to be read separately through
  // Mix_PausedMusic.
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  EXPECT_EQ(Mix_PausedMusic(), 0);

  audio.pauseMusic();
  EXPECT_EQ(Mix_PausedMusic(), 1);
  audio.resumeMusic();
  EXPECT_EQ(Mix_PausedMusic(), 0);

  audio.stopMusic();
  EXPECT_EQ(Mix_PlayingMusic(), 0);
  EXPECT_TRUE(audio.isMusicLoaded("sound/bgm/bgm_main.wav")) << "stop keeps the data";

  audio.playMusic("sound/bgm/bgm_main.wav");
  // Passing true also releases the track's data, while the plain stop above keeps it loaded for
  // the next play.
  audio.stopMusic(true);
  EXPECT_FALSE(audio.isMusicLoaded("sound/bgm/bgm_main.wav"));
}

TEST_F(AudioTest, VolumesApplyAtOnceToWhatIsPlaying) {
  Audio& audio = Audio::instance();
  audio.playMusic("sound/bgm/bgm_main.wav");
  // Looped, so the one-second effect cannot run out before the volume and playing checks below.
  const int channel = audio.playEffect("sound/se/se_kettei.wav", true);
  ASSERT_GE(channel, 0);
  // A missing effect also yields a number that is not negative, so the check above does not prove
  // that a real channel was taken; the upper bound does.
  ASSERT_LT(channel, 16) << "a loaded effect plays on a mixer channel";
  EXPECT_EQ(Mix_Playing(channel), 1);
  // A volume of -1 asks SDL_mixer for the current value without changing it.
  EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);
  EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME);

  audio.setMusicVolume(0);
  audio.setEffectsVolume(0);
  EXPECT_EQ(Mix_VolumeMusic(-1), 0);
  EXPECT_EQ(Mix_Volume(channel, -1), 0);
  EXPECT_TRUE(audio.isMusicPlaying()) << "muted music keeps running";
  EXPECT_EQ(Mix_Playing(channel), 1) << "a muted effect keeps running";

  audio.setMusicVolume(1);
  audio.setEffectsVolume(7);  // clamped
  EXPECT_EQ(audio.effectsVolume(), 1.0f);
  EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);
  EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME);

  // The fourth argument is the pan and the last one the gain. With the effects volume at 1, a gain
  // of 0.5 halves MIX_MAX_VOLUME from 128 to 64.
  const int quiet = audio.playEffect("sound/se/se_kettei.wav", false, 1, 0, 0.5f);
  ASSERT_GE(quiet, 0);
  EXPECT_EQ(Mix_Volume(quiet, -1), MIX_MAX_VOLUME / 2) << "gain scales the effect volume";
}

// Loudest left and right samples the device was given since the last reset (audio thread).
struct StereoPeaks {
  std::atomic<int> left{0};
  std::atomic<int> right{0};
  std::atomic<int> buffers{0};

  // Has the signature Mix_SetPostMix asks for, with the StereoPeaks object passed as self. The
  // stream is read as interleaved 16-bit stereo: length is in bytes, so length / 2 is the number
  // of samples, left at even and right at odd indexes. The i + 1 bound keeps the loop off a
  // trailing half frame.
  static void capture(void* self, Uint8* stream, int length) {
    auto* peaks = static_cast<StereoPeaks*>(self);
    const auto* samples = reinterpret_cast<const Sint16*>(stream);
    int left = 0, right = 0;
    for (int i = 0; i + 1 < length / 2; i += 2) {
      // Widened to int before abs, because the magnitude of -32768 does not fit in 16 bits.
      left = std::max(left, std::abs(static_cast<int>(samples[i])));
      right = std::max(right, std::abs(static_cast<int>(samples[i + 1])));
    }
    peaks->left = std::max(peaks->left.load(), left);
    peaks->right = std::max(peaks->right.load(), right);
    // Counted after the peaks are stored, so a thread that sees the new count also sees that
    // buffer's levels.
    ++peaks->buffers;
  }
  // Mixing and its post-mix call run under the device's lock, as halting a channel does, so a
  // buffer captured after a reset that follows a halt holds nothing of the halted sound.
  void reset() { left = right = buffers = 0; }
  // A bounded wait for the device's own thread to mix a few buffers.
  bool waitForBuffers(int count) {
    // Uses the steady clock so that a change of the system time cannot stretch or cut the wait. On
    // timeout the result is false and the caller's assertion fails instead of the test hanging.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (buffers < count && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return buffers >= count;
  }
};

TEST_F(AudioTest, PanKeepsTheEffectVolumeAtTheCentreAndOnTheNearSide) {
  Audio& audio = Audio::instance();
  // Preloading makes the player open the device, which must happen before the direct mixer calls
  // below: Mix_LoadWAV converts the file to the open device's format.
  audio.preloadEffect("sound/se/se_kettei.wav");
  ASSERT_TRUE(audio.hasDevice());
  StereoPeaks peaks;
  Mix_SetPostMix(&StereoPeaks::capture, &peaks);

  // The effect played straight through the mixer, with no panning at all, is the reference.
  Mix_Chunk* raw = Mix_LoadWAV((dir_.path() + "sound/se/se_kettei.wav").c_str());
  ASSERT_NE(raw, nullptr);
  // The first -1 picks any free channel, the second loops the sound without end, so it is still
  // sounding in the buffers measured.
  const int channel = Mix_PlayChannel(-1, raw, -1);
  ASSERT_GE(channel, 0);
  peaks.reset();
  ASSERT_TRUE(peaks.waitForBuffers(3));
  Mix_HaltChannel(channel);
  // The left peak becomes the reference for both sides; the mono file must come out equally loud
  // on the right, within five percent.
  const int full = peaks.left;
  // Rules out silence, against which each comparison below would pass trivially.
  ASSERT_GT(full, 1000);
  EXPECT_NEAR(peaks.right, full, full / 20);

  struct Case {
    float pan;
    float left;  // share of the reference level on each side
    float right;
  };
  // The near side keeps the full level and the far side falls to 1 - |pan|: at 0.5 the left drops
  // to a half while the right stays at 1.
  constexpr std::array<Case, 4> kCases{{{0, 1, 1}, {1, 0, 1}, {-1, 1, 0}, {0.5f, 0.5f, 1}}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pan);
    const int playing = audio.playEffect("sound/se/se_kettei.wav", true, 1, c.pan);
    ASSERT_GE(playing, 0);
    // Reset once the effect has started, so the peaks cover this case and not the silence or sound
    // before it.
    peaks.reset();
    ASSERT_TRUE(peaks.waitForBuffers(3));
    // Stopping here keeps this effect out of the next case's measurement; the peaks already
    // captured stay as they are. With a reference of 19600, a pan of 0.5 must give 9800 on the
    // left, give or take 980.
    audio.stopAllEffects();
    EXPECT_NEAR(peaks.left, c.left * full, full / 20);
    EXPECT_NEAR(peaks.right, c.right * full, full / 20);
  }
  // Unhooked before the function ends, because peaks is a local that the audio thread would
  // otherwise keep writing to. The chunk can be freed since its channel was halted above.
  Mix_SetPostMix(nullptr, nullptr);
  Mix_FreeChunk(raw);
}

TEST_F(AudioTest, EffectsPauseAndResumeTogether) {
  Audio& audio = Audio::instance();
  // Both plays are looped so that neither ends before the pause, and the same path played twice
  // must take two channels rather than restart the first.
  const int first = audio.playEffect("sound/se/se_kettei.wav", true);
  const int second = audio.playEffect("sound/se/se_kettei.wav", true);
  ASSERT_GE(first, 0);
  ASSERT_GE(second, 0);
  EXPECT_NE(first, second) << "overlapping effects";

  audio.pauseAllEffects();
  EXPECT_TRUE(audio.effectsPaused());
  EXPECT_EQ(Mix_Paused(first), 1);
  EXPECT_EQ(Mix_Paused(second), 1);
  audio.resumeAllEffects();
  EXPECT_FALSE(audio.effectsPaused());
  EXPECT_EQ(Mix_Paused(first), 0);
  EXPECT_EQ(Mix_Paused(second), 0);
}

TEST_F(AudioTest, RecordsPreloadsAndEffectsInOrderEvenWhenFilesAreMissing) {
  Audio& audio = Audio::instance();
  audio.preloadMusic("sound/bgm/bgm_main.wav");
  audio.preloadMusic("sound/bgm/nothing.mp3");
  audio.preloadEffect("sound/se/se_kettei.wav");
  audio.preloadEffect("sound/se/nothing.mp3");
  EXPECT_TRUE(audio.isMusicLoaded("sound/bgm/bgm_main.wav"));
  EXPECT_FALSE(audio.isMusicLoaded("sound/bgm/nothing.mp3"));
  EXPECT_TRUE(audio.isEffectLoaded("sound/se/se_kettei.wav"));
  EXPECT_FALSE(audio.isEffectLoaded("sound/se/nothing.mp3"));

  EXPECT_GE(audio.playEffect("sound/se/nothing.mp3"), 0) << "a missing effect plays silence";
  audio.playEffect("sound/se/se_kettei.wav");
  audio.playEffect("sound/se/nothing.mp3");

  using Names = std::vector<std::string>;
  // Calls are recorded by path whether or not the file loads, and repeats are kept, so nothing.mp3
  // appears twice among the effects played. Playing an effect adds nothing to the preload list.
  EXPECT_EQ(audio.preloadedMusic(), (Names{"sound/bgm/bgm_main.wav", "sound/bgm/nothing.mp3"}));
  EXPECT_EQ(audio.preloadedEffects(), (Names{"sound/se/se_kettei.wav", "sound/se/nothing.mp3"}));
  EXPECT_EQ(audio.effectsPlayed(),
            (Names{"sound/se/nothing.mp3", "sound/se/se_kettei.wav", "sound/se/nothing.mp3"}));
  audio.clearRecord();
  EXPECT_TRUE(audio.effectsPlayed().empty());
  EXPECT_TRUE(audio.preloadedMusic().empty());
}

TEST_F(AudioTest, RecordsKeepOnlyTheLatestCallsOfALongSession) {
  Audio& audio = Audio::instance();
  // With output off the numbered paths need no files behind them; the records are kept all the
  // same.
  audio.setOutputEnabled(false);
  // Goes well past the limit and is not a multiple of it, so the window kept at the end does not
  // line up with the first calls.
  constexpr std::size_t kCalls = 3 * engine::CallRecord::kLimit + 7;
  for (std::size_t i = 0; i < kCalls; ++i) {
    const std::string n = std::to_string(i);
    audio.playEffect("sound/se/" + n + ".mp3");
    audio.preloadEffect("sound/se/p" + n + ".mp3");
    audio.preloadMusic("sound/bgm/" + n + ".mp3");
  }
  struct Record {
    const char* name;
    const std::vector<std::string>& paths;
    std::string first;  // the oldest call still held
    std::string last;
  };
  // Calls are numbered from 0 and the last kLimit survive. With a limit of 100 there would be 307
  // calls, and 207 to 306 would remain.
  const std::size_t oldest = kCalls - engine::CallRecord::kLimit;
  const std::array<Record, 3> records{{
      {"effects played", audio.effectsPlayed(), "sound/se/" + std::to_string(oldest) + ".mp3",
       "sound/se/" + std::to_string(kCalls - 1) + ".mp3"},
      {"effects preloaded", audio.preloadedEffects(),
       "sound/se/p" + std::to_string(oldest) + ".mp3",
       "sound/se/p" + std::to_string(kCalls - 1) + ".mp3"},
      {"music preloaded", audio.preloadedMusic(), "sound/bgm/" + std::to_string(oldest) + ".mp3",
       "sound/bgm/" + std::to_string(kCalls - 1) + ".mp3"},
  }};
  for (const Record& r : records) {
    SCOPED_TRACE(r.name);
    // Must stop the test on a mismatch, since front() and back() on an empty vector are undefined.
    ASSERT_EQ(r.paths.size(), engine::CallRecord::kLimit);
    EXPECT_EQ(r.paths.front(), r.first);
    EXPECT_EQ(r.paths.back(), r.last);
  }
}

TEST_F(AudioTest, EndClosesTheDeviceAndStartsAfresh) {
  Audio& audio = Audio::instance();
  audio.playMusic("sound/bgm/bgm_main.wav");
  // No effect is playing here; the call only sets the paused flag, so that the check after end()
  // proves the flag is cleared too.
  audio.pauseAllEffects();
  audio.end();
  EXPECT_FALSE(audio.hasDevice());
  EXPECT_EQ(audio.musicState(), State::Stopped);
  EXPECT_FALSE(audio.effectsPaused());
  EXPECT_FALSE(audio.isMusicLoaded("sound/bgm/bgm_main.wav"));

  audio.playMusic("sound/bgm/bgm_main.wav");
  EXPECT_TRUE(audio.hasDevice()) << "the next call opens the device again";
  EXPECT_EQ(Mix_PlayingMusic(), 1);
}

}  // namespace
