#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <vector>

#include "platform/Endian.h"
#include "tests/support/Replay.h"

namespace {

// Loudness of each 50 ms frame of a 16-bit WAV capture.
std::vector<double> FrameLoudness(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  std::vector<double> out;
  if (bytes.size() < 44) return out;
  const auto* wav = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const unsigned channels = ReadLE16(wav + 22), rate = ReadLE32(wav + 24);
  const size_t perFrame = rate / 20 * channels;
  const std::uint8_t* samples = wav + 44;
  const size_t count = (bytes.size() - 44) / 2;
  for (size_t at = 0; at + perFrame <= count; at += perFrame) {
    double sum = 0;
    for (size_t i = 0; i < perFrame; ++i) {
      const double s = static_cast<std::int16_t>(ReadLE16(samples + 2 * (at + i)));
      sum += s * s;
    }
    out.push_back(std::sqrt(sum / double(perFrame)));
  }
  return out;
}

int TraceFrame(const std::string& trace, const std::string& what) {
  std::smatch m;
  const std::regex line("\\[(\\d+)\\] scn " + what);
  return std::regex_search(trace, m, line) ? std::stoi(m[1]) : -1;
}

// Boot with the music silenced: nothing is heard until the click on the title's "new game" button
// plays its system sound; the script's bird calls are heard when the timed wait starts, and the
// story's first voiced line when it is shown, with silence between them.
TEST(AudioReplay, ClickSoundAndVoiceAreHeardAtTheirFrames) {
  Replay replay;
  std::filesystem::create_directories(replay.SaveDir());
  const std::string make = std::string(ORVALLE_SYSFILE_TOOL) + " make " + replay.SaveDir() +
                           "/sysfile.sav music-level=0 cd-music=0";
  ASSERT_EQ(std::system(make.c_str()), 0);
  const std::string capture = replay.Dir() / "capture.wav";
  replay.Arg("--trace").Arg("--audio-capture").Arg(capture);
  // New game on the title, then two clicks through the first message.
  replay.Input("94 move 600 325\n95 click 600 325\n110 move 400 300\n111 click 400 300\n114 click 400 310\n")
      .Frames(160);
  SReplayResult r = replay.Run();
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  const int voice = TraceFrame(r.stdoutText, "voice \"aki_0001\"");
  const int birds = TraceFrame(r.stdoutText, "se 3");
  ASSERT_GT(birds, 110) << r.stdoutText;
  ASSERT_EQ(voice, birds + 20) << r.stdoutText;
  const std::vector<double> loud = FrameLoudness(capture);
  ASSERT_GT(loud.size(), static_cast<size_t>(voice + 2));
  for (int f = 0; f < 94; ++f) EXPECT_LT(loud[f], 50) << "frame " << f;
  EXPECT_GT(loud[94] + loud[95], 1000) << "the click's sound";
  for (int f = 100; f < birds; ++f) EXPECT_LT(loud[f], 50) << "frame " << f;
  EXPECT_GT(loud[birds] + loud[birds + 1], 1000) << "the bird calls";
  for (int f = birds + 10; f < voice; ++f) EXPECT_LT(loud[f], 50) << "frame " << f;
  EXPECT_GT(loud[voice] + loud[voice + 1], 1000) << "the voice";
}

}  // namespace
