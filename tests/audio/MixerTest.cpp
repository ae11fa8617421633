// Levels to device units, the mixer lines, and the buses of our software mixer.
#include <gtest/gtest.h>

#include "audio/CMixer.h"
#include "audio/CMusicPlayer.h"
#include "audio/CSoundDevice.h"
#include "tests/audio/AudioTestSupport.h"

using namespace audiotest;

namespace {
class MixerTest : public ::testing::Test {
 protected:
  void SetUp() override { AudioOutput().Mixer().Reset(); }
  void TearDown() override { AudioOutput().Mixer().Reset(); }
  CSoftMixer& Mixer() { return AudioOutput().Mixer(); }
  static PcmClipPtr Clip(int frames, int rate, int amplitude = 16000) {
    return std::make_shared<CPcmClip>(Sine(frames, rate, 1, 441, amplitude));
  }
};
}  // namespace

TEST_F(MixerTest, LevelsMapToDeviceUnits) {
  struct SCase {
    int level, soundCentibels, musicCentibels, lineValue;
  };
  for (const SCase& c : {SCase{0, -10000, -10000, 0}, SCase{1, -1980, -1580, 655}, SCase{50, -1000, -600, 32767},
                         SCase{80, -400, 0, 52428}, SCase{100, 0, 400, 65535}}) {
    SCOPED_TRACE(c.level);
    EXPECT_EQ(CSoundDevice::LevelToCentibels(c.level), c.soundCentibels);
    EXPECT_EQ(CMusicPlayer::LevelToCentibels(c.level), c.musicCentibels);
    EXPECT_EQ(CMixer::LevelToValue(c.level), c.lineValue);
  }
  EXPECT_FLOAT_EQ(CSoftMixer::CentibelGain(-10000), 0.0f);
  EXPECT_NEAR(CSoftMixer::CentibelGain(-2000), 0.1f, 1e-6);
  EXPECT_NEAR(CSoftMixer::CentibelGain(400), 1.585f, 1e-3);
}

TEST_F(MixerTest, LinesReadAsTheAverageAndAreRestoredExactly) {
  Mixer().SetLineValues(CSoftMixer::kLineWave, 65535, 0);
  Mixer().SetLineValues(CSoftMixer::kLineMidi, 40000, 40000);
  {
    CMixer mixer;
    EXPECT_EQ(mixer.GetLineLevel(CMixer::kWave), 49);
    EXPECT_EQ(mixer.StartLevel(CMixer::kMidi), 61);
    mixer.SetLineLevel(CMixer::kMidi, 10);
    int l = 0, r = 0;
    Mixer().GetLineValues(CSoftMixer::kLineMidi, l, r);
    EXPECT_EQ(l, 6553);
    EXPECT_EQ(r, 6553);
  }
  // Restoring through the level (61) would lower 40000 to 39976 at every run.
  int l = 0, r = 0;
  Mixer().GetLineValues(CSoftMixer::kLineMidi, l, r);
  EXPECT_EQ(l, 40000);
  Mixer().GetLineValues(CSoftMixer::kLineWave, l, r);
  EXPECT_EQ(l, 65535);
  EXPECT_EQ(r, 0);
}

TEST_F(MixerTest, BufferSlotsPlayAt22050MonoWaveSoundsAtTheirOwnRate) {
  // 1100 samples recorded at 11025 Hz: 100 ms at its own rate, 50 ms in a buffer slot.
  const int rate = AudioOutput().Rate();
  ASSERT_TRUE(Mixer().PlaySlot(0, Clip(1100, 11025), 0));
  SHeard slot = Pull(200);
  EXPECT_NEAR(slot.soundingFrames, rate / 20, rate / 200);
  EXPECT_FALSE(Mixer().IsSlotPlaying(0));

  Mixer().PlayWave(Clip(1100, 11025));
  SHeard wave = Pull(200);
  EXPECT_NEAR(wave.soundingFrames, rate / 10, rate / 200);
  EXPECT_FALSE(Mixer().IsWavePlaying());
}

// An output nobody hears moves the sounds on without mixing them: they end on the same sample.
TEST_F(MixerTest, AdvancingEndsShortSoundsWhereMixingWould) {
  const int rate = AudioOutput().Rate();
  ASSERT_TRUE(Mixer().PlaySlot(0, Clip(1100, 11025), 0));  // 50 ms in a slot
  Mixer().PlayWave(Clip(1100, 11025));                      // 100 ms at its own rate
  const std::int64_t before = Mixer().FramesMixed();
  Mixer().Advance(rate / 20 - rate / 200);
  EXPECT_TRUE(Mixer().IsSlotPlaying(0));
  Mixer().Advance(rate / 100);
  EXPECT_FALSE(Mixer().IsSlotPlaying(0));
  EXPECT_TRUE(Mixer().IsWavePlaying());
  Mixer().Advance(rate / 20);
  EXPECT_FALSE(Mixer().IsWavePlaying());
  EXPECT_EQ(Mixer().FramesMixed() - before, rate / 20 - rate / 200 + rate / 100 + rate / 20);
}

TEST_F(MixerTest, ANewWaveSoundReplacesTheOneThatPlays) {
  Mixer().PlayWave(Clip(22050, 22050, 20000));
  Mixer().PlayWave(Clip(22050, 22050, 2000));
  const SHeard heard = Pull(100);
  EXPECT_LT(heard.peak, 2600);  // only the quiet one
  EXPECT_GT(heard.peak, 1400);
  Mixer().StopWave();
  EXPECT_EQ(Pull(50).peak, 0);
}

TEST_F(MixerTest, SlotVolumeAndWaveLineScaleTheShortSounds) {
  auto peakAt = [&](int centibels, int lineValue) {
    Mixer().SetLineValues(CSoftMixer::kLineWave, lineValue, lineValue);
    Mixer().PlaySlot(1, Clip(22050, 22050, 20000), centibels);
    const int peak = Pull(100).peak;
    Mixer().StopSlot(1);
    return peak;
  };
  const int full = peakAt(0, 65535);
  EXPECT_GT(full, 19000);
  EXPECT_NEAR(peakAt(-2000, 65535), full / 10, full / 100);
  EXPECT_NEAR(peakAt(0, 32767), full / 2, full / 100);
  EXPECT_EQ(peakAt(-10000, 65535), 0);
}

TEST_F(MixerTest, SoundDeviceTakesItsBuffersInTurnAndStopsThemAll) {
  CSoundDevice device;
  std::vector<std::uint8_t> samples(4000, 0x40);
  EXPECT_FALSE(device.PlayOnce(samples.data(), 4000));  // not set up
  ASSERT_TRUE(device.Init());
  device.SetLevel(0);
  EXPECT_EQ(device.Centibels(), -10000);
  device.SetLevel(100);
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(device.PlayOnce(samples.data(), 4000));
  EXPECT_EQ(device.NextBuffer(), 1);
  for (int i = 0; i < CSoundDevice::kBuffers; ++i) EXPECT_TRUE(Mixer().IsSlotPlaying(i)) << i;
  device.StopAll();
  for (int i = 0; i < CSoundDevice::kBuffers; ++i) EXPECT_FALSE(Mixer().IsSlotPlaying(i)) << i;
}

TEST_F(MixerTest, AClipStillBeingWrittenWaitsAtItsReadyFramesAndPlaysAsTheWhole) {
  // Never silent (a sine around an offset), so a held frame tells itself from a played one.
  CPcmClip whole = Sine(6000, 22050, 1, 441, 3000);
  for (std::int16_t& s : whole.samples) s = static_cast<std::int16_t>(s + 6000);
  const int total = whole.Frames();
  auto mixed = [](int frames) {
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2);
    AudioOutput().Pull(out.data(), frames);
    return out;
  };
  for (bool slot : {false, true}) {
    SCOPED_TRACE(slot ? "buffer slot" : "wave sound");
    auto play = [&](PcmClipPtr clip) { slot ? (void)Mixer().PlaySlot(2, std::move(clip), 0) : Mixer().PlayWave(std::move(clip)); };
    auto playing = [&] { return slot ? Mixer().IsSlotPlaying(2) : Mixer().IsWavePlaying(); };
    play(std::make_shared<CPcmClip>(whole));
    const std::vector<std::int16_t> reference = mixed(2 * total + 1);  // 22050 Hz at 44100: two frames each
    ASSERT_FALSE(playing());

    // Bytes not yet written hold loud garbage: reading one of them shows in the output.
    std::vector<std::uint8_t> bytes(whole.samples.size() * 2, 0x80);
    auto fill = std::make_shared<CPcmFill>(bytes.data(), bytes.size());
    auto live = std::make_shared<CPcmClip>();
    live->fill = fill;
    play(live);
    std::size_t written = 0;
    int played = 0;  // output frames of the sound so far
    // Odd counts end inside a frame; 2 bytes make one frame, which cannot play alone (the
    // interpolation needs the next one).
    for (std::size_t ready : {0, 1, 2, 3, 4, 2001, 9000, 11998, 12000}) {
      SCOPED_TRACE(ready);
      for (; written < ready; ++written)
        bytes[written] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(whole.samples[written / 2]) >> (8 * (written % 2)));
      fill->Publish(ready);
      const int readyFrames = static_cast<int>(ready / 2);
      const int playable = readyFrames >= total ? 2 * total : std::max(0, 2 * (readyFrames - 1));
      const std::vector<std::int16_t> out = mixed(8192);
      for (int j = 0; j < 8192; ++j) {
        const bool sounds = played + j < playable;
        for (int c = 0; c < 2; ++c) {
          const std::int16_t want = sounds ? reference[2 * static_cast<std::size_t>(played + j) + c] : 0;
          ASSERT_EQ(out[2 * static_cast<std::size_t>(j) + c], want) << "output frame " << played + j;
        }
      }
      played = playable;
      EXPECT_EQ(playing(), readyFrames < total);
    }
  }
}
