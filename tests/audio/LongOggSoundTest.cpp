// Long Ogg Vorbis sounds, decoded at load only in part and the rest on a thread of its own: the
// bytes, what is heard from the first frame on, and sounds let go of while that thread runs.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <thread>

#include "audio/COggVorbisDecoder.h"
#include "audio/CSoundDevice.h"
#include "audio/CSoundPlayer.h"
#include "audio/CWaveBuffer.h"
#include "platform/CDataPaths.h"
#include "platform/CNullPlatform.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/support/TempDir.h"

using namespace audiotest;

namespace {
constexpr std::size_t kBodyAt = 64 + 20 + 16 + 8;  // header, RIFF head, format block, data header

// Never silent (a sine around an offset), so the frames a player is held at (silence) tell
// themselves from the frames it plays.
struct SLongSound {
  std::string vaw;
  CPcmClip whole;  // the samples of a complete decode at load
};

const SLongSound& LongSound(int seconds, int rate, int channels) {
  static std::map<int, SLongSound> made;
  SLongSound& s = made[seconds * 1000000 + rate * 10 + channels];
  if (s.vaw.empty()) {
    CPcmClip clip = Sine(seconds * rate, rate, channels, 330, 3000);
    for (std::int16_t& v : clip.samples) v = static_cast<std::int16_t>(v + 6000);
    s.vaw = Vaw('V', clip);
    s.whole.rate = rate;
    s.whole.channels = channels;
    std::vector<std::uint8_t> out(clip.samples.size() * 2 + CWaveBuffer::kSpareBytes);
    COggVorbisDecoder decoder;
    const std::size_t n = decoder.Decode(reinterpret_cast<const std::uint8_t*>(s.vaw.data()) + kBodyAt,
                                         s.vaw.size() - kBodyAt, out.data(), out.size());
    s.whole.samples = SamplesOfBytes(out.data(), std::min(n / 2, clip.samples.size()));
    s.whole.samples.resize(clip.samples.size());
  }
  return s;
}

std::vector<std::int16_t> Mixed(int frames) {
  std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2);
  AudioOutput().Pull(out.data(), frames);
  return out;
}

bool Silent(const std::vector<std::int16_t>& out, std::size_t frame) { return out[2 * frame] == 0 && out[2 * frame + 1] == 0; }

// Mixes 50 ms at a time until the sound ends; the frames it was held at are left out. Within a
// block a held sound stays held, so each block is played frames, then silence.
std::vector<std::int16_t> HeardUntilTheEnd(const std::function<bool()>& playing) {
  std::vector<std::int16_t> heard;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  for (;;) {
    const std::vector<std::int16_t> out = Mixed(2205);
    std::size_t k = 0;
    while (k < 2205 && !Silent(out, k)) ++k;
    for (std::size_t j = k; j < 2205; ++j)
      if (!Silent(out, j)) {
        ADD_FAILURE() << "a frame played after a held one in the same block";
        return heard;
      }
    heard.insert(heard.end(), out.begin(), out.begin() + static_cast<std::ptrdiff_t>(2 * k));
    if (!playing()) return heard;
    if (std::chrono::steady_clock::now() > deadline) {
      ADD_FAILURE() << "the sound never ended";
      return heard;
    }
    if (k == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

bool WaitForTheDecodingThreads() {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (CWaveBuffer::BackgroundDecodes() > 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return CWaveBuffer::BackgroundDecodes() == 0;
}

class LongOggSoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallPlatform(&platform);
    CDataPaths::SetDataRoot(data.path());
    AudioOutput().Mixer().Reset();
  }
  void TearDown() override {
    EXPECT_TRUE(WaitForTheDecodingThreads());
    AudioOutput().Mixer().Reset();
    InstallPlatform(nullptr);
    CDataPaths::SetDataRoot(".");
  }
  // What the complete decode sounds like on the wave route or in buffer slot 0.
  static std::vector<std::int16_t> WholeHeard(const CPcmClip& whole, bool slot) {
    CSoftMixer& mixer = AudioOutput().Mixer();
    auto clip = std::make_shared<CPcmClip>(whole);
    slot ? (void)mixer.PlaySlot(0, clip, 0) : mixer.PlayWave(clip);
    std::vector<std::int16_t> heard = HeardUntilTheEnd([&] { return slot ? mixer.IsSlotPlaying(0) : mixer.IsWavePlaying(); });
    // The sound is never silent, so nothing of it was left out.
    EXPECT_EQ(heard.size() / 2, static_cast<std::size_t>(whole.Frames()) * AudioOutput().Rate() / whole.rate);
    return heard;
  }
  bool HasDebugLine(const std::string& start) const {
    for (const std::string& line : platform.DebugLines())
      if (line.rfind(start, 0) == 0) return true;
    return false;
  }
  CNullPlatform platform;
  TempDir data;
};
}  // namespace

TEST_F(LongOggSoundTest, ItsBytesAreThoseOfTheCompleteDecode) {
  struct SCase {
    const char* what;
    int seconds, rate, channels;
    std::size_t cut;  // bytes taken off the end of the Ogg body
  };
  for (const SCase& c : {SCase{"44.1 kHz stereo", 6, 44100, 2, 0}, SCase{"the game's 22050 Hz mono", 10, 22050, 1, 0},
                         SCase{"body cut short", 6, 44100, 2, 8000}}) {
    SCOPED_TRACE(c.what);
    const SLongSound& s = LongSound(c.seconds, c.rate, c.channels);
    const std::string vaw = s.vaw.substr(0, s.vaw.size() - c.cut);
    data.Write("vaw/long.vaw", vaw);
    CWaveBuffer buffer;
    ASSERT_TRUE(buffer.LoadFile("long"));
    const std::size_t dataBytes = s.whole.samples.size() * 2;
    EXPECT_EQ(buffer.SampleBytes(), static_cast<int>(dataBytes)) << "the sizes are known at once";
    EXPECT_EQ(buffer.GetLengthMs(), c.seconds * 1000);

    // Today's load: the whole body decoded into the room of the image, the rest left silent.
    std::vector<std::uint8_t> expected(dataBytes + CWaveBuffer::kSpareBytes, 0);
    COggVorbisDecoder decoder;
    const std::size_t n = decoder.Decode(reinterpret_cast<const std::uint8_t*>(vaw.data()) + kBodyAt, vaw.size() - kBodyAt,
                                         expected.data(), expected.size());
    ASSERT_GT(n, static_cast<std::size_t>(CWaveBuffer::kLoadDecodeBytes)) << "long enough to be decoded in two parts";
    ASSERT_EQ(c.cut > 0, n < dataBytes);

    const std::uint8_t* samples = buffer.Samples();  // waits for the rest
    EXPECT_TRUE(buffer.IsDecoded());
    EXPECT_EQ(std::memcmp(samples, expected.data(), dataBytes), 0);
    EXPECT_EQ(samples - buffer.Image(), 44);
    EXPECT_EQ(std::memcmp(buffer.Image(), "RIFF", 4), 0);
    EXPECT_EQ(std::memcmp(buffer.Image() + 36, "data", 4), 0);
    EXPECT_EQ(HasDebugLine("vaw long: Ogg Vorbis body gave"), c.cut > 0);
  }
  // A short sound is decoded whole at load, as always.
  data.Write("vaw/short.vaw", Vaw('V', Sine(22050)));
  CWaveBuffer buffer;
  ASSERT_TRUE(buffer.LoadFile("short"));
  EXPECT_TRUE(buffer.IsDecoded());
  EXPECT_EQ(buffer.InPlaceClip(1, 22050), nullptr);
}

TEST_F(LongOggSoundTest, PlayedRightAfterItsLoadItSoundsAsTheCompleteDecode) {
  struct SCase {
    const char* what;
    int seconds, rate, channels;
    bool slot;
  };
  for (const SCase& c : {SCase{"wave route, 44.1 kHz stereo", 6, 44100, 2, false},
                         SCase{"buffer slot, 22050 Hz mono", 10, 22050, 1, true}}) {
    SCOPED_TRACE(c.what);
    const SLongSound& s = LongSound(c.seconds, c.rate, c.channels);
    data.Write("vaw/long.vaw", s.vaw);
    const std::vector<std::int16_t> reference = WholeHeard(s.whole, c.slot);

    CSoftMixer& mixer = AudioOutput().Mixer();
    CSoundPlayer player;  // the wave route
    CSoundDevice device;
    ASSERT_TRUE(device.Init());
    ASSERT_TRUE(player.Load("long", false));
    if (c.slot) {
      ASSERT_TRUE(device.PlayClip(player.Buffer().InPlaceClip(1, 22050)));
    } else {
      ASSERT_TRUE(player.Play());
    }
    // The part decoded at load plays at once, never held.
    const std::vector<std::int16_t> first = Mixed(44100);
    ASSERT_TRUE(std::equal(first.begin(), first.end(), reference.begin()));
    std::vector<std::int16_t> heard =
        HeardUntilTheEnd([&] { return c.slot ? mixer.IsSlotPlaying(0) : mixer.IsWavePlaying(); });
    heard.insert(heard.begin(), first.begin(), first.end());
    EXPECT_EQ(heard.size(), reference.size());
    EXPECT_TRUE(heard == reference);
  }
}

TEST_F(LongOggSoundTest, ASoundLetGoOfWhileItsRestIsDecodedIsSafe) {
  const SLongSound& s = LongSound(6, 44100, 2);
  data.Write("vaw/long.vaw", s.vaw);
  const CPcmClip shortClip = Sine(3000);
  data.Write("vaw/short.vaw", Vaw('0', shortClip));
  const std::vector<std::int16_t> reference = WholeHeard(s.whole, false);
  struct SCase {
    const char* what;
    std::function<void(std::unique_ptr<CSoundPlayer>&)> act;
    bool heard;  // the mixer still plays it to its end
  };
  const std::vector<SCase> cases = {
      {"destroyed", [](auto& p) { p.reset(); }, false},
      {"replaced", [](auto& p) { ASSERT_TRUE(p->Load("short", false)); }, false},
      {"stopped, then destroyed", [](auto& p) { ASSERT_TRUE(p->Play()); p->Stop(); p.reset(); }, false},
      {"destroyed while it plays", [](auto& p) { ASSERT_TRUE(p->Play()); p.reset(); }, true},
      {"replaced while it plays", [](auto& p) { ASSERT_TRUE(p->Play()); ASSERT_TRUE(p->Load("short", false)); }, true},
  };
  CSoftMixer& mixer = AudioOutput().Mixer();
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto player = std::make_unique<CSoundPlayer>();
    ASSERT_TRUE(player->Load("long", false));
    c.act(player);
    if (c.heard) {
      EXPECT_TRUE(HeardUntilTheEnd([&] { return mixer.IsWavePlaying(); }) == reference);
    } else {
      EXPECT_FALSE(mixer.IsWavePlaying());
    }
    EXPECT_TRUE(WaitForTheDecodingThreads());
    if (player) {
      // The sound that replaced it has an area of its own, which the old decoding never wrote.
      ASSERT_EQ(player->Buffer().SampleBytes(), static_cast<int>(shortClip.samples.size() * 2));
      EXPECT_EQ(SamplesOfBytes(player->Buffer().Samples(), shortClip.samples.size()), shortClip.samples);
    }
  }
}
