// `vaw` sounds of the three body kinds, read the way the game reads them, and damaged files.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <cstring>
#include <random>

#include "audio/COggVorbisDecoder.h"
#include "audio/CWaveBuffer.h"
#include "platform/CDataPaths.h"
#include "platform/CNullPlatform.h"
#include "platform/Endian.h"
#include "platform/audio/CWaveImage.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/support/TempDir.h"
#include "tools/vaw/COggVorbisEncoder.h"

using namespace audiotest;

namespace {
class WaveBufferTest : public ::testing::Test {
 protected:
  // The null platform collects the debug lines and message boxes checked below; the data root
  // points at the temporary tree and is put back to "." afterwards.
  void SetUp() override {
    InstallPlatform(&platform);
    CDataPaths::SetDataRoot(data.path());
  }
  void TearDown() override {
    InstallPlatform(nullptr);
    CDataPaths::SetDataRoot(".");
  }
  CNullPlatform platform;
  TempDir data;
};
}  // namespace

TEST_F(WaveBufferTest, LoadsEachBodyKindIntoAWaveImage) {
  // 5000 stereo 16-bit frames make 20000 bytes; the length is 5000 × 1000 / 22050 = 226 ms by
  // integer division.
  const CPcmClip clip = Sine(5000, 22050, 2);
  for (char kind : {'0', '1', 'V'}) {
    SCOPED_TRACE(kind);
    data.Write(std::string("vaw/se/k") + kind + ".vaw", Vaw(kind, clip));
    CWaveBuffer buffer;
    // The file is written in lower case under vaw/se/ and asked for in upper case with a
    // backslash.
    ASSERT_TRUE(buffer.LoadFile((std::string("SE\\K") + kind).c_str()));  // any letter case finds the file
    EXPECT_EQ(buffer.SampleBytes(), 5000 * 4);
    EXPECT_EQ(buffer.GetLengthMs(), 5000 * 1000 / 22050);
    // The loaded image is a WAVE file: "RIFF" first and a 44-byte header before the samples.
    EXPECT_EQ(std::memcmp(buffer.Image(), "RIFF", 4), 0);
    EXPECT_EQ(buffer.Samples() - buffer.Image(), 44);
    const auto samples = SamplesOfBytes(buffer.Samples(), static_cast<std::size_t>(buffer.SampleBytes()) / 2);
    if (kind == 'V') {
      // Lossy: close to the original, far from silence.
      double error = 0, energy = 0;
      for (std::size_t i = 0; i < samples.size(); ++i) {
        error += std::abs(samples[i] - clip.samples[i]);
        energy += std::abs(clip.samples[i]);
      }
      EXPECT_LT(error / energy, 0.1);
    } else {
      EXPECT_EQ(samples, clip.samples);
    }
  }
}

TEST_F(WaveBufferTest, DeltaBodyPlaysOnlyTheDeclaredBytes) {
  // The decoder runs on over the padding bits; only the data chunk's count is played.
  std::string vaw = Vaw('1', Sine(2000));
  CWaveBuffer buffer;
  data.Write("vaw/a.vaw", vaw);
  ASSERT_TRUE(buffer.LoadFile("a"));
  EXPECT_EQ(buffer.SampleBytes(), 4000);
  // 2000 mono frames make 4000 bytes after the 44-byte WAVE header.
  EXPECT_EQ(buffer.ImageSize(), 44 + 4000);
  // A data header that claims fewer bytes (1000) is taken at its word.
  CPcmClip shortClip = Sine(2000);
  std::string error;
  auto shortVaw = CVawWriter::Build('0', shortClip, error);
  // The RIFF image starts after the vaw's 64-byte header, and byte 40 of the WAVE header holds the
  // data chunk's size.
  WriteLE32(reinterpret_cast<std::uint8_t*>(&shortVaw[64 + 40]), 1000);
  data.Write("vaw/b.vaw", shortVaw);
  ASSERT_TRUE(buffer.LoadFile("b"));
  EXPECT_EQ(buffer.SampleBytes(), 1000);
}

TEST_F(WaveBufferTest, CreateBufferKeepsOnlyALargerArea) {
  CWaveBuffer buffer;
  ASSERT_TRUE(buffer.CreateBuffer(1000));
  const std::uint8_t* first = buffer.Image();
  ASSERT_TRUE(buffer.CreateBuffer(999));
  // 999 fits the existing 1000-byte area, so the same pointer is kept.
  EXPECT_EQ(buffer.Image(), first);
  EXPECT_EQ(buffer.Capacity(), 1000);
  ASSERT_TRUE(buffer.CreateBuffer(1000));  // equal takes a new area
  EXPECT_EQ(buffer.Capacity(), 1000);
  ASSERT_TRUE(buffer.CreateBuffer(5000));
  EXPECT_EQ(buffer.Capacity(), 5000);
}

TEST_F(WaveBufferTest, SharedStateLivesWithTheBuffers) {
  // The instance count and voice table cache exist only while buffers do; with none alive the
  // cache pointer is null.
  EXPECT_EQ(CWaveBuffer::InstanceCount(), 0);
  EXPECT_EQ(CWaveBuffer::VoiceTables(), nullptr);
  {
    CWaveBuffer a, b;
    EXPECT_EQ(CWaveBuffer::InstanceCount(), 2);
    EXPECT_NE(CWaveBuffer::VoiceTables(), nullptr);
  }
  EXPECT_EQ(CWaveBuffer::VoiceTables(), nullptr);
}

TEST_F(WaveBufferTest, OggDecodeMatchesTheReferenceDecoder) {
  const CPcmClip clip = Sine(30000, 44100, 2, 660);
  const std::string ogg = COggVorbisEncoder::Encode(clip, 0.4f);
  ASSERT_FALSE(ogg.empty());
  // Room for every sample plus 64 KiB of slack, so the full decode never hits the limit.
  std::vector<std::uint8_t> ours(clip.samples.size() * 2 + 65536);
  COggVorbisDecoder decoder;
  const std::size_t n = decoder.Decode(reinterpret_cast<const std::uint8_t*>(ogg.data()), ogg.size(), ours.data(), ours.size());
  EXPECT_EQ(decoder.Channels(), 2);

  // libvorbisfile's float output, converted the same way (times 32767, truncated, clamped).
  OggVorbis_File file;
  ASSERT_EQ(ov_open_callbacks(nullptr, &file, ogg.data(), static_cast<long>(ogg.size()), OV_CALLBACKS_NOCLOSE), 0);
  std::vector<std::int16_t> reference;
  float** pcm = nullptr;
  int section = 0;
  long got;
  while ((got = ov_read_float(&file, &pcm, 4096, &section)) > 0)
    for (long i = 0; i < got; ++i)
      for (int c = 0; c < 2; ++c)
        reference.push_back(static_cast<std::int16_t>(std::clamp(static_cast<int>(pcm[c][i] * 32767.0f), -32768, 32767)));
  ov_clear(&file);
  // Two bytes for each reference sample.
  ASSERT_EQ(n, reference.size() * 2);
  EXPECT_EQ(std::memcmp(ours.data(), reference.data(), n), 0);
  EXPECT_EQ(reference.size(), clip.samples.size());

  // A smaller room is filled and never passed.
  std::vector<std::uint8_t> small(1001, 0xEE);
  EXPECT_LE(decoder.Decode(reinterpret_cast<const std::uint8_t*>(ogg.data()), ogg.size(), small.data(), 1000), 1000u);
  EXPECT_EQ(small[1000], 0xEE);
}

TEST_F(WaveBufferTest, OggErrorsGoToTheDebugOutputOnly) {
  COggVorbisDecoder decoder;
  std::vector<std::uint8_t> noise(5000, 0x5A), out(100);
  // 5000 bytes of 0x5A are not an Ogg stream.
  EXPECT_EQ(decoder.Decode(noise.data(), noise.size(), out.data(), out.size()), 0u);
  const std::string ogg = COggVorbisEncoder::Encode(Sine(8000), 0.3f);
  // Only the first 200 bytes of a real stream, cut before all headers arrive.
  EXPECT_EQ(decoder.Decode(reinterpret_cast<const std::uint8_t*>(ogg.data()), 200, out.data(), out.size()), 0u);
  ASSERT_GE(platform.DebugLines().size(), 2u);
  EXPECT_EQ(platform.DebugLines()[0], "Must not be Vorbis data");
  EXPECT_EQ(platform.DebugLines()[1], "End of file before finding all Vorbis headers!\n");
  EXPECT_TRUE(platform.Boxes().empty());
}

TEST_F(WaveBufferTest, DamagedFilesFailOrStayWithinTheirImage) {
  const std::string good0 = Vaw('0', Sine(3000)), good1 = Vaw('1', Sine(3000)), goodV = Vaw('V', Sine(3000));
  struct SCase {
    const char* what;
    std::string bytes;
    bool loads;
  };
  // Offsets in the cases count from the 64-byte vaw header: +4 is the RIFF size, +16 the format
  // block's size, +40 the data count.
  auto with32 = [&](std::string s, std::size_t at, std::uint32_t v) {
    WriteLE32(reinterpret_cast<std::uint8_t*>(&s[at]), v);
    return s;
  };
  const std::vector<SCase> cases = {
      {"empty", "", false},
      {"header only", good0.substr(0, 64), false},
      {"cut in the format block", good0.substr(0, 90), false},
      {"format block of 0 bytes", with32(good0, 64 + 16, 0), false},
      {"format block of 1 MB", with32(good0, 64 + 16, 1u << 20), false},
      {"Ogg body with an 18-byte format block", with32(goodV, 64 + 16, 18), false},
      {"RIFF size of 4 GB", with32(good0, 64 + 4, 0xFFFFFFF0u), false},
      {"RIFF size smaller than its own head", with32(good0, 64 + 4, 10), false},
      {"plain body cut short", good0.substr(0, good0.size() / 2), true},
      {"plain data count past the file", with32(good0, 64 + 40, 0x7FFFFFFF), true},
      {"delta body cut short", good1.substr(0, 200), true},
      {"Ogg data count past the RIFF size", with32(goodV, 64 + 40, 0x7FFFFFFF), true},
      {"Ogg body cut short", goodV.substr(0, goodV.size() - 300), true},
  };
  CWaveBuffer buffer;
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    data.Write("vaw/bad.vaw", c.bytes);
    const bool loaded = buffer.LoadFile("bad");
    EXPECT_EQ(loaded, c.loads);
    if (loaded) {
      // What is played lies inside the area, and the image is a readable WAVE file.
      EXPECT_LE(buffer.PlayableBytes(), buffer.Capacity());
      // 3000 mono frames give at most 6000 sample bytes, however large the damaged count.
      EXPECT_LE(buffer.SampleBytes(), 6000);
      std::string error;
      EXPECT_NE(CWaveImage::Decode(buffer.Image(), buffer.PlayableBytes(), error), nullptr) << error;
    } else {
      EXPECT_EQ(buffer.ImageSize(), 0);
      EXPECT_EQ(buffer.PlayableBytes(), 0);
    }
  }
  // Random damage anywhere never reads or writes outside the buffers (checked by the sanitizers).
  std::mt19937 random(11);
  for (int i = 0; i < 300; ++i) {
    std::string bytes = (i % 3 == 0 ? good0 : i % 3 == 1 ? good1 : goodV);
    for (int j = 0; j < 1 + i % 6; ++j) bytes[random() % bytes.size()] = static_cast<char>(random());
    data.Write("vaw/bad.vaw", bytes);
    if (buffer.LoadFile("bad")) {
      EXPECT_LE(buffer.PlayableBytes(), buffer.Capacity());
    }
  }
}

TEST_F(WaveBufferTest, AFailedLoadLeavesNothingPlayable) {
  data.Write("vaw/a.vaw", Vaw('0', Sine(1000)));
  CWaveBuffer buffer;
  ASSERT_TRUE(buffer.LoadFile("a"));
  // A failed load clears the image and the name, so the earlier sound is not left behind.
  EXPECT_FALSE(buffer.LoadFile("missing"));
  EXPECT_EQ(buffer.ImageSize(), 0);
  EXPECT_STREQ(buffer.Name(), "");
}
