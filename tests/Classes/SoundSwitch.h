#pragma once
// The header's sound switch, tapped off and on again, as every screen that shows it must behave:
// the stored "SoundOffFlag", the switch's brightness and the mixer's volumes follow each tap, and
// the switch itself plays no effect. Shared by the yard's and the tutorial's tests.

#include <gtest/gtest.h>

#include <array>
#include <cstddef>

#include "DataControlUD.h"
#include "engine/services/Audio.h"
#include "engine/ui/Button.h"

namespace gametest {

template <typename Tap>
void expectSoundSwitchRoundTrip(engine::Button* sound, Tap tap) {
  ASSERT_NE(sound, nullptr);
  ASSERT_FALSE(DataControlUD::loadBool("SoundOffFlag"));
  ASSERT_TRUE(sound->isBright());
  engine::Audio& audio = engine::Audio::instance();
  const std::size_t effectsBefore = audio.effectsPlayed().size();
  struct Step {
    bool off;
    float volume;
  };
  const std::array<Step, 2> steps{{{true, 0.0f}, {false, 1.0f}}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.off ? "off" : "on again");
    tap(sound);
    EXPECT_EQ(DataControlUD::loadBool("SoundOffFlag"), step.off);
    EXPECT_EQ(sound->isBright(), !step.off);
    EXPECT_EQ(audio.musicVolume(), step.volume);
    EXPECT_EQ(audio.effectsVolume(), step.volume);
  }
  EXPECT_EQ(audio.effectsPlayed().size(), effectsBefore) << "the switch plays no effect";
}

}  // namespace gametest
