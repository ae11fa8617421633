#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <vector>

#include "tests/support/Replay.h"
#include "tests/support/WavLoudness.h"

namespace {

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
