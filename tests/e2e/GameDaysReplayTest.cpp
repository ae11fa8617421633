// The demo's days in town: after the first day every morning opens with the calendar, the town
// map offers the places, and the third morning visits the insects first. A save made on the
// town map is loaded back from the title onto the town map.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/DemoInput.h"
#include "tests/support/Replay.h"

namespace {

// The first day (home at the first choice) and its effects scene, then the first morning in
// town: two messages, the easy-breeding question answered "やさしくする", the question where to
// go, and 森 on the map; its short scene and the end of the day. The third of April follows:
// its calendar, a message, the breeding screen with a harvest of slot 0 and the decide button,
// two messages, and the town map again.
std::string ThroughTheFirstDaysInTown() {
  std::string input = demo_input::ToTheFirstTownMap() + ClickAt(600, 140, 110);
  for (int frame : {640, 660, 680, 740}) input += ClickAt(frame);
  input += ClickAt(770, 90, 290) + ClickAt(800, 760, 570);
  for (int frame : {820, 840}) input += ClickAt(frame);
  return input;
}

TEST(GameDaysReplay, EachMorningBringsTheCalendarTheTownMapAndSometimesTheInsects) {
  Replay replay;
  replay.Arg("--new-game").Arg("--trace");
  replay.Input(ThroughTheFirstDaysInTown())
      .Frames(860)
      .Shot(470, "calendar_digits")
      .Shot(610, "town_zoom")
      .Shot(775, "harvest");
  SReplayResult r = replay.Run();
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.stderrText.find("] "), std::string::npos) << "no dialog: " << r.stderrText;
  const std::string& t = r.stdoutText;
  // The calendar's four stages take 70 frames before the story goes on.
  EXPECT_EQ(FrameOf(t, "sys load \"town\""), 439) << t;
  EXPECT_EQ(FrameOf(t, "scn command printdate()"), 439) << t;
  EXPECT_EQ(FrameOf(t, "町で迎える最初の朝。"), 509) << t;
  // 森 is chosen at frame 600; the zoom lasts 20 frames before its scene.
  EXPECT_EQ(FrameOf(t, "scn command selectplace()"), 579) << t;
  EXPECT_EQ(FrameOf(t, "森の中は涼しいね。"), 619) << t;
  // The third morning visits the insects; the decide button lets the story go on.
  EXPECT_EQ(FrameOf(t, "scn command breed()"), 739) << t;
  EXPECT_EQ(FrameOf(t, "みんな元気に育っている。"), 799) << t;
  EXPECT_EQ(FrameOf(t, "scn command selectplace()", 800), 839) << t;
  EXPECT_NE(r.stderrText.find("mode 10 -> 30"), std::string::npos) << r.stderrText;
  EXPECT_NE(r.stderrText.find("mode 10 -> 51"), std::string::npos) << r.stderrText;
  EXPECT_TRUE(replay.MatchesGolden("calendar_digits", "days_calendar"));
  EXPECT_TRUE(replay.MatchesGolden("town_zoom", "days_town_zoom"));
  EXPECT_TRUE(replay.MatchesGolden("harvest", "days_breeding_harvest"));
}

TEST(GameDaysReplay, ASaveOnTheTownMapLoadsBackOntoTheTownMap) {
  Replay replay;
  // On the third day's town map: S opens the save screen, the second slot, back by a right click.
  replay.Arg("--new-game").Arg("--trace");
  replay.Input(ThroughTheFirstDaysInTown() + "859 move 300 300\n860 key s\n" + ClickAt(880, 460, 143) +
               ClickAt(900, 280, 280, "right"));
  replay.Frames(920);
  SReplayResult first = replay.Run();
  ASSERT_EQ(first.exitCode, 0) << first.stderrText;
  EXPECT_NE(first.stderrText.find("mode 22 -> 6"), std::string::npos) << first.stderrText;
  EXPECT_NE(first.stderrText.find("mode 6 -> 22"), std::string::npos) << "back to the town map";
  ASSERT_TRUE(replay.Dir().Exists("sav/data2.sav"));

  // Another run on the same saves: "load" on the title, the second slot: the town map of the
  // third of April; 公園 on it leads to its scene.
  replay.Reset().Arg("--trace");
  replay.Input(ClickAt(90, 640, 346) + ClickAt(110, 460, 143) + ClickAt(140, 570, 330));
  replay.Frames(170).Shot(135, "loaded");
  SReplayResult second = replay.Run();
  ASSERT_EQ(second.exitCode, 0) << second.stderrText;
  EXPECT_EQ(second.stderrText.find("cannot load"), std::string::npos) << second.stderrText;
  EXPECT_TRUE(replay.MatchesGolden("loaded", "days_town_loaded"));
  EXPECT_EQ(FrameOf(second.stdoutText, "公園のベンチで、少し休もうか。"), 159) << second.stdoutText;
}

TEST(GameDaysReplay, TheCommandLinesSaveOnTheTownMapIsTheQuickSave) {
  // On the third day's town map, --quick-save into slot 5 and F6 in the same moment: the two
  // slots hold the same game (the save time aside), which loads back onto the town map.
  Replay replay;
  replay.Arg("--new-game").Arg("--trace").Arg("--quick-save").Arg("860:5");
  replay.Input(ThroughTheFirstDaysInTown() + "861 key f6\n").Frames(870);
  SReplayResult first = replay.Run();
  ASSERT_EQ(first.exitCode, 0) << first.stderrText;
  const std::string fromCommandLine = replay.Dir().Read("sav/data5.sav"), quick = replay.Dir().Read("sav/data120.sav");
  ASSERT_EQ(fromCommandLine.size(), 84160u);
  ASSERT_EQ(quick.size(), 84160u);
  // GAMESTATUS starts at 96; its bytes 32..63 are the save time.
  long long differing = 0;
  for (std::size_t i = 0; i < quick.size(); ++i)
    if (fromCommandLine[i] != quick[i] && !(i >= 96 + 32 && i < 96 + 64)) ++differing;
  EXPECT_EQ(differing, 0);

  // Each loaded from the command line (slot 120 is the F6 slot) on another run: 公園 on the map
  // leads to its scene, on the third of April.
  for (int slot : {5, 120}) {
    replay.Reset().Arg("--trace").Arg("--quick-load").Arg("95:" + std::to_string(slot));
    replay.Input(ClickAt(140, 570, 330)).Frames(170);
    SReplayResult second = replay.Run();
    ASSERT_EQ(second.exitCode, 0) << second.stderrText;
    EXPECT_EQ(second.stderrText.find("cannot load"), std::string::npos) << second.stderrText;
    EXPECT_EQ(FrameOf(second.stdoutText, "公園のベンチで、少し休もうか。"), 159) << "slot " << slot << ": " << second.stdoutText;
  }
}

}  // namespace
