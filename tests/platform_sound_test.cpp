// Sound output: starting copies, reusing finished ones, mixing, and silence
// without an output.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dx_sound.h"
#include "platform/headless/headless_audio.h"
#include "platform/platform_error.h"

namespace {

Wave Constant(int samples, std::int16_t value, int rate = 44100) {
  Wave w;
  w.SampleRate = rate;
  w.Samples.assign(std::size_t(samples), value);
  return w;
}

struct SoundRig {
  HeadlessAudio Audio;
  TDXSound Output{Audio};
  TDXWaveList Sounds{Output};

  SoundRig() {
    Sounds.Items.push_back({"bounce", Constant(100, 1000), {}});
    Sounds.Items.push_back({"loud", Constant(50, 30000), {}});
  }
};

}  // namespace

TEST(Sound, OverlappingStartsAddCopiesAndFinishedCopiesAreReused) {
  SoundRig rig;
  rig.Output.Initialize();
  rig.Sounds.Play(0);
  EXPECT_EQ(rig.Audio.Pull(40), std::vector<std::int16_t>(40, 1000));
  rig.Sounds.Play(0);  // the first copy is still playing: a second one starts
  ASSERT_EQ(rig.Sounds.Items[0].Copies.size(), 2u);
  // Both sound together until the first ends after its 100 samples.
  const auto both = rig.Audio.Pull(100);
  EXPECT_EQ(both[0], 2000);
  EXPECT_EQ(both[59], 2000);
  EXPECT_EQ(both[60], 1000);
  EXPECT_EQ(both[99], 1000);
  EXPECT_EQ(rig.Audio.Pull(10), std::vector<std::int16_t>(10, 0));  // played once, not looped

  rig.Sounds.Play(0);  // both have ended: the first copy plays again
  EXPECT_EQ(rig.Sounds.Items[0].Copies.size(), 2u);
  EXPECT_TRUE(rig.Output.VoicePlaying(rig.Sounds.Items[0].Copies[0]));
  EXPECT_FALSE(rig.Output.VoicePlaying(rig.Sounds.Items[0].Copies[1]));
  EXPECT_EQ(rig.Sounds.StartedLog, (std::vector<int>{0, 0, 0}));
}

TEST(Sound, CopiesHaveNoLimitAndMixSaturates) {
  SoundRig rig;
  rig.Output.Initialize();
  for (int i = 0; i < 40; ++i) rig.Sounds.Play(1);
  rig.Sounds.Play(0);
  EXPECT_EQ(rig.Sounds.Items[1].Copies.size(), 40u);
  const auto out = rig.Audio.Pull(60);
  EXPECT_EQ(out[0], 32767);
  EXPECT_EQ(out[49], 32767);
  EXPECT_EQ(out[50], 1000);  // the loud copies ended; the bounce goes on
}

TEST(Sound, NegativeSamplesSaturateToo) {
  SoundRig rig;
  rig.Sounds.Items.push_back({"low", Constant(10, -30000), {}});
  rig.Output.Initialize();
  rig.Sounds.Play(2);
  rig.Sounds.Play(2);
  EXPECT_EQ(rig.Audio.Pull(1)[0], -32768);
}

TEST(Sound, SilentWithoutOutput) {
  SoundRig rig;
  rig.Sounds.Play(0);  // not initialised yet
  EXPECT_TRUE(rig.Sounds.StartedLog.empty());
  EXPECT_TRUE(rig.Sounds.Items[0].Copies.empty());

  rig.Audio.Fail = true;
  try {
    rig.Output.Initialize();
    FAIL() << "no error raised";
  } catch (const PlatformError& e) {
    EXPECT_NE(std::string(e.what()).find("No audio device"), std::string::npos);
  }
  EXPECT_FALSE(rig.Output.Initialized());
  rig.Sounds.Play(0);
  EXPECT_TRUE(rig.Sounds.StartedLog.empty());
  EXPECT_EQ(rig.Audio.Pull(5), std::vector<std::int16_t>(5, 0));
}

TEST(Sound, IndicesWithoutAnItemAndFinalizedOutputDoNothing) {
  SoundRig rig;
  rig.Output.Initialize();
  rig.Sounds.Play(-1);
  rig.Sounds.Play(2);
  EXPECT_TRUE(rig.Sounds.StartedLog.empty());
  rig.Sounds.Play(0);
  rig.Output.Finalize();
  EXPECT_FALSE(rig.Audio.IsOpen());
  EXPECT_FALSE(rig.Output.VoicePlaying(rig.Sounds.Items[0].Copies[0]));
  rig.Sounds.Play(0);
  EXPECT_EQ(rig.Sounds.StartedLog, (std::vector<int>{0}));
  // Opened again, the old copy is reused.
  rig.Output.Initialize();
  rig.Sounds.Play(0);
  EXPECT_EQ(rig.Sounds.Items[0].Copies.size(), 1u);
  EXPECT_EQ(rig.Audio.Pull(1)[0], 1000);
}

TEST(Sound, PlaysAtTheSoundsOwnRate) {
  SoundRig rig;
  Wave ramp;
  ramp.SampleRate = 22050;
  ramp.Samples = {0, 100, 200, 300};
  rig.Sounds.Items.push_back({"half rate", ramp, {}});
  rig.Output.Initialize();
  rig.Sounds.Play(2);
  EXPECT_EQ(rig.Audio.Pull(10), (std::vector<std::int16_t>{0, 50, 100, 150, 200, 250, 300, 300, 0, 0}));
}
