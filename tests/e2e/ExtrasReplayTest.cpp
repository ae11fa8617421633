// The extras after a play-through: the CG gallery's group page, a thumbnail page with lids and
// the viewer sliding over a picture wider than the screen; a scene replayed to its end and back
// to the scene list; the music room playing a piece that the audio capture hears.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/DemoInput.h"
#include "tests/support/Replay.h"
#include "tests/support/WavLoudness.h"

namespace {

// The first day (the garden with アキ, the effects scene), the first town morning (the town's
// panorama) and 川, where 春香 shows up and the mantis is caught: the system file then holds
// four pictures of 春香's group and one of アキ's, and both scenes of the first group.
void PlayThrough(Replay& replay) {
  replay.Arg("--new-game").Input(demo_input::RiverCapture()).Frames(815);
  const SReplayResult r = replay.Run();
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  replay.Reset();
}

// On the title: "extras", then its entry (0 CG gallery, 1 scene replay, 2 music room).
std::string ToExtrasEntry(int entry) { return ClickAt(90, 660, 454) + ClickAt(110, 660, 342 + 44 * entry); }

TEST(ExtrasReplay, TheGalleryShowsWhatThePlayThroughUnlockedAndSlidesOverThePanorama) {
  Replay replay;
  PlayThrough(replay);
  // 春香's group, then its third thumbnail: the 1600-pixel panorama of the town.
  replay.Input(ToExtrasEntry(0) + ClickAt(140, 80, 150) + ClickAt(175, 480, 160) + "205 click 400 300 right\n");
  replay.Arg("--verbose").Frames(240).Shot(130, "groups").Shot(170, "thumbnails").Shot(200, "sliding");
  const SReplayResult r = replay.Run();
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  for (const char* step : {"mode 15 -> 16", "mode 16 -> 17", "mode 17 -> 23", "mode 23 -> 16"})
    EXPECT_NE(r.stderrText.find(step), std::string::npos) << step << "\n" << r.stderrText;
  EXPECT_TRUE(replay.MatchesGolden("groups", "extras_cg_groups"));
  EXPECT_TRUE(replay.MatchesGolden("thumbnails", "extras_cg_thumbnails"));
  EXPECT_TRUE(replay.MatchesGolden("sliding", "extras_cg_sliding"));
}

TEST(ExtrasReplay, AReplayedSceneRunsToItsEndAndReturnsToTheSceneList) {
  Replay replay;
  PlayThrough(replay);
  // The first group, then its second scene: the effects of the first day. アキ's line in the
  // snow shows at 297 and is clicked 20 frames later, where the scene's pause would end.
  replay.Input(ToExtrasEntry(1) + ClickAt(140, 80, 150) + ClickAt(170, 300, 160) + ClickAt(318, 300, 160));
  replay.Arg("--verbose").Arg("--trace").Frames(460).Shot(165, "scenes").Shot(310, "replaying").Shot(450, "back");
  const SReplayResult r = replay.Run();
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_NE(r.stderrText.find("mode 18 -> 10"), std::string::npos) << r.stderrText;
  EXPECT_NE(r.stderrText.find("mode 10 -> 18"), std::string::npos) << "back to the scene list\n" << r.stderrText;
  EXPECT_EQ(FrameOf(r.stdoutText, "scn message #"), 297) << r.stdoutText;
  EXPECT_EQ(FrameOf(r.stdoutText, "scn -> segment end"), 417) << r.stdoutText;
  EXPECT_TRUE(replay.MatchesGolden("scenes", "extras_scenes"));
  EXPECT_TRUE(replay.MatchesGolden("replaying", "extras_scene_replaying"));
  EXPECT_TRUE(replay.MatchesGolden("back", "extras_scenes_again"));
}

TEST(ExtrasReplay, TheMusicRoomIsSilentUntilAPieceIsChosenAndThenPlaysIt) {
  Replay replay;
  std::filesystem::create_directories(replay.SaveDir());
  const std::string make = std::string(ORVALLE_SYSFILE_TOOL) + " make " + replay.SaveDir() + "/sysfile.sav cd-music=0";
  ASSERT_EQ(std::system(make.c_str()), 0);
  const std::string capture = replay.Dir() / "capture.wav";
  // The room stops the title's music; the third row (夜の町) is clicked at frame 150.
  replay.Arg("--verbose").Arg("--audio-capture").Arg(capture);
  replay.Input(ToExtrasEntry(2) + ClickAt(150, 220, 264)).Frames(260).Shot(220, "playing");
  const SReplayResult r = replay.Run();
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_NE(r.stderrText.find("mode 15 -> 8"), std::string::npos) << r.stderrText;
  const std::vector<double> loud = FrameLoudness(capture);
  ASSERT_GT(loud.size(), 250u);
  double title = 0, room = 0, piece = 0;
  for (int f = 80; f < 110; ++f) title += loud[f];
  for (int f = 120; f < 145; ++f) room = std::max(room, loud[f]);
  for (int f = 150; f < 250; ++f) piece += loud[f];
  EXPECT_GT(title / 30, 100) << "the title's music";
  EXPECT_LT(room, 20) << "the room is silent until a piece is chosen";
  EXPECT_GT(piece / 100, 80) << "the chosen piece";
  EXPECT_TRUE(replay.MatchesGolden("playing", "extras_music_playing"));
}

}  // namespace
