#include <gtest/gtest.h>

#include <string>

#include "tests/support/Replay.h"

namespace {

// Where a line of the --trace output first mentions the text; npos when never.
std::size_t Find(const std::string& trace, const std::string& text, std::size_t from = 0) { return trace.find(text, from); }

// A player's clicks: the pointer moves on before each one, as a hand does.
std::string ClickAt(int frame) {
  return std::to_string(frame - 1) + " move 420 320\n" + std::to_string(frame) + " click 400 300\n";
}

// The first scene of the demo story, clicked through: the text appears at the player's speed,
// the timed wait shows the empty window, the speaker, the names, colours and special glyphs.
TEST(TextReplay, TheFirstMessagesAppearAndAdvanceOnClicks) {
  Replay replay;
  replay.Arg("--new-game").Arg("--trace");
  for (int frame : {20, 45, 60, 75, 95}) replay.Input(ClickAt(frame));
  replay.Frames(115)
      .Shot(4, "revealing")
      .Shot(30, "waiting")
      .Shot(58, "speaker")
      .Shot(93, "codes")
      .Shot(113, "dashes");
  SReplayResult r = replay.Run();
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.stderrText.find("] "), std::string::npos) << "no dialog: " << r.stderrText;
  const std::string& t = r.stdoutText;
  // Each message waits for its click (the second click completes the text of message 1).
  EXPECT_EQ(FrameOf(t, "scn wait 20 frames"), 19);
  EXPECT_EQ(FrameOf(t, "message #1"), 39) << "the wait ran its 20 steps";
  EXPECT_EQ(FrameOf(t, "message #2"), 59);
  EXPECT_EQ(FrameOf(t, "message #3"), 74);
  EXPECT_EQ(FrameOf(t, "message #4"), 94);
  EXPECT_EQ(Find(t, "choices"), std::string::npos);
  EXPECT_TRUE(replay.MatchesGolden("revealing", "text_revealing"));
  EXPECT_TRUE(replay.MatchesGolden("waiting", "text_waiting"));
  EXPECT_TRUE(replay.MatchesGolden("speaker", "text_speaker"));
  EXPECT_TRUE(replay.MatchesGolden("codes", "text_codes"));
  EXPECT_TRUE(replay.MatchesGolden("dashes", "text_dashes"));
}

// Skip mode passes the messages the player has read (the marks live in the system file of the
// save folder) and stops at the first one that is new.
TEST(TextReplay, SkipPassesReadMessagesAndStopsAtTheFirstUnreadOne) {
  Replay replay;
  replay.Arg("--new-game").Arg("--trace");
  for (int frame : {20, 45, 60, 75}) replay.Input(ClickAt(frame));
  replay.Frames(80);
  SReplayResult first = replay.Run();
  ASSERT_EQ(first.exitCode, 0) << first.stderrText;
  ASSERT_EQ(FrameOf(first.stdoutText, "message #3"), 74) << "messages 0 to 2 were read";

  replay.Reset().Arg("--new-game").Arg("--trace").Input("2 keydown ctrl\n").Frames(60).Shot(58, "stopped");
  SReplayResult second = replay.Run();
  ASSERT_EQ(second.exitCode, 0) << second.stderrText;
  const std::string& t = second.stdoutText;
  const long long unread = FrameOf(t, "message #3");
  ASSERT_GE(unread, 0) << t;
  EXPECT_LT(unread, 12) << "three read messages and the wait passed within a few frames\n" << t;
  EXPECT_EQ(Find(t, "message #4"), std::string::npos) << "the unread message stops skipping\n" << t;
  EXPECT_TRUE(replay.MatchesGolden("stopped", "text_skip_stopped"));
}

}  // namespace
