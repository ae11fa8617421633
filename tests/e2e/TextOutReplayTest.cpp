// Text out in the real program, headless on the demo: the first messages of the demo story reach
// the --text-out file as clean lines, F8 copies the current one, and a named pipe nobody reads
// never holds the game up.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/Replay.h"

namespace {

std::string ClickAt(int frame) {
  return std::to_string(frame - 1) + " move 420 320\n" + std::to_string(frame) + " click 400 300\n";
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The opening of demo/scripts/day01.ors, with the default names of the system file (御影 晴).
TEST(TextOutReplay, TheDemoStorysFirstMessagesBecomeCleanLinesAndF8CopiesOne) {
  Replay replay;
  const std::string out = replay.Dir() / "text.txt";
  replay.Arg("--new-game").Arg("--text-out").Arg(out);
  for (int frame : {20, 45, 60, 75, 95}) replay.Input(ClickAt(frame));
  replay.Input("70 key f8\n");
  replay.Frames(115);
  SReplayResult r = replay.Run();
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  const std::vector<std::string> lines = Lines(child::ReadAll(out));
  const std::vector<std::string> expected = {
      "\t春の朝。庭に出ると、やわらかい光が差していた。",
      "アキ\tおはよう、晴くん！今日はいい天気だね。",
      "\tアキは花壇の前で手を振っている。",
      "アキ\t御影晴くん、こっちこっち♥チューリップがね、きれいに咲いてるの……",
      "\t――風が、空色の花びらをそっと運んでいく。",
  };
  ASSERT_GE(lines.size(), expected.size()) << child::ReadAll(out);
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[i], expected[i]) << "line " << i + 1;
  // Frame 70 shows the third message.
  EXPECT_EQ(Count(r.stderrText, "orvalle: clipboard: "), 1u) << r.stderrText;
  EXPECT_NE(r.stderrText.find("orvalle: clipboard: \tアキは花壇の前で手を振っている。\n"), std::string::npos)
      << r.stderrText;
}

TEST(TextOutReplay, ANamedPipeWithoutAReaderNeverHoldsTheGameUp) {
  Replay replay;
  const std::string fifo = replay.Dir() / "text.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  replay.Arg("--new-game").Arg("--text-out").Arg(fifo);
  for (int frame : {20, 45, 60}) replay.Input(ClickAt(frame));
  replay.Frames(70);
  SReplayResult r = replay.Run();
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(Count(r.stderrText, "nobody reads"), 1u) << "said once\n" << r.stderrText;
}

}  // namespace
