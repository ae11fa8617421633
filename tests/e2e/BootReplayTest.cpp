#include <gtest/gtest.h>

#include "platform/CInstanceLock.h"
#include "tests/support/Replay.h"

namespace {

// The demo boots: the first screen fills the window with its colour and hands over to the logo.
TEST(BootReplay, FirstFrameShowsTheFillColourAndHandsOver) {
  Replay replay;
  replay.Frames(3).Shot(1, "boot");
  SReplayResult r = replay.Run();
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_NE(r.stderrText.find("mode 1 -> 2"), std::string::npos) << r.stderrText;
  // Nothing in the demo data is missing or damaged: no dialog was needed.
  EXPECT_EQ(r.stderrText.find("] "), std::string::npos) << r.stderrText;
  EXPECT_TRUE(replay.MatchesGolden("boot", "boot_nothing"));
  // The system file was written at exit, and the next start reads it back without a word.
  EXPECT_TRUE(replay.Dir().Exists("sav/sysfile.sav"));
}

// The two logos fade in and out and the title menu follows; a pointer over a button lights it.
TEST(BootReplay, LogosLeadToTheTitleMenu) {
  Replay replay;
  replay.Frames(100).Shot(25, "logo").Shot(95, "title").Input("90 move 600 325\n");
  SReplayResult r = replay.Run();
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_NE(r.stderrText.find("mode 2 -> 4"), std::string::npos) << r.stderrText;
  EXPECT_TRUE(replay.MatchesGolden("logo", "boot_logo1"));
  EXPECT_TRUE(replay.MatchesGolden("title", "boot_title_hover"));
}

TEST(BootReplay, SecondCopyOnTheSameSavesIsRefused) {
  Replay first;
  // Hold the save folder's lock while a second copy starts.
  std::filesystem::create_directories(first.SaveDir());
  CInstanceLock holder;
  ASSERT_TRUE(holder.Acquire(first.SaveDir()));
  // The player's language decides the words.
  SReplayResult r = first.Arg("--lang").Arg("ja").Run();
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.stderrText.find("[Error] 二重起動はできません"), std::string::npos) << r.stderrText;
  first.Reset();
  r = first.Arg("--lang").Arg("en").Run();
  EXPECT_NE(r.stderrText.find("[Error] The game is already running."), std::string::npos) << r.stderrText;
}

TEST(BootReplay, BadOptionsAreExplained) {
  Replay replay;
  replay.Arg("--screenshot").Arg("nonsense");
  SReplayResult r = replay.Run();
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.stderrText.find("--screenshot takes FRAME:FILE.png"), std::string::npos) << r.stderrText;
}

}  // namespace
