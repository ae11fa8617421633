// The insect battle of the demo's first day: going after the beetle starts a battle whose intro
// zooms in on the opponent; an attack shows its critical pop-ups and damage digits; a battle saved
// in the middle is loaded back from the title and fights on.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/DemoInput.h"
#include "tests/support/Replay.h"

namespace {

// The first day's messages, "虫を探しに行く" at the first choice, and "カブトムシを捕まえる" at
// the second: the battle starts at frame 234.
std::string ToTheBeetle() {
  std::string input;
  for (int frame : {20, 45, 60, 75, 95, 120}) input += ClickAt(frame);
  input += ClickAt(130, 400, 498);
  for (int frame : {150, 170, 200, 215}) input += ClickAt(frame);
  return input + ClickAt(235, 400, 466);
}

// The first button (ハリアリ, an attack) at the player's first turn.
const std::string kAttack = ClickAt(260, 92, 423);

TEST(BattleReplay, TheBeetleBattleOpensWithItsIntroAndAnAttackShowsItsPopUps) {
  Replay replay;
  replay.Arg("--new-game").Arg("--trace");
  replay.Input(ToTheBeetle() + kAttack).Frames(280).Shot(242, "intro").Shot(272, "attack");
  SReplayResult r = replay.Run();
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.stderrText.find("] "), std::string::npos) << "no dialog: " << r.stderrText;
  EXPECT_EQ(FrameOf(r.stdoutText, "scn command battle(1)"), 234) << r.stdoutText;
  EXPECT_NE(r.stderrText.find("mode 9 -> 50"), std::string::npos) << r.stderrText;
  EXPECT_TRUE(replay.MatchesGolden("intro", "battle_intro"));
  EXPECT_TRUE(replay.MatchesGolden("attack", "battle_attack"));
}

TEST(BattleReplay, ABattleSavedInTheMiddleLoadsBackAndFightsOn) {
  Replay replay;
  // After the first exchange: S opens the save screen, the second slot, back by a right click.
  replay.Arg("--new-game").Arg("--trace");
  replay.Input(ToTheBeetle() + kAttack + "379 move 300 300\n380 key s\n" + ClickAt(400, 460, 143) +
               ClickAt(420, 280, 280, "right"));
  replay.Frames(440);
  SReplayResult first = replay.Run();
  ASSERT_EQ(first.exitCode, 0) << first.stderrText;
  EXPECT_NE(first.stderrText.find("mode 50 -> 6"), std::string::npos) << first.stderrText;
  EXPECT_NE(first.stderrText.find("mode 6 -> 50"), std::string::npos) << "back to the battle";
  ASSERT_TRUE(replay.Dir().Exists("sav/data2.sav"));

  // Another run on the same saves: "load" on the title, the second slot, and the same button.
  replay.Reset().Arg("--trace");
  replay.Input(ClickAt(90, 640, 346) + ClickAt(110, 460, 143) + ClickAt(140, 92, 423));
  replay.Frames(160).Shot(135, "loaded").Shot(150, "fights_on");
  SReplayResult second = replay.Run();
  ASSERT_EQ(second.exitCode, 0) << second.stderrText;
  EXPECT_EQ(second.stderrText.find("cannot load"), std::string::npos) << second.stderrText;
  EXPECT_TRUE(replay.MatchesGolden("loaded", "battle_loaded"));
  EXPECT_TRUE(replay.MatchesGolden("fights_on", "battle_fights_on"));
}

TEST(BattleReplay, ACaptureByTheRiverEndsInTheStorysCaptureBranch) {
  // The first day home, its effects scene, then the first morning in town: 川 on the map, where
  // 春香 spots a mantis (pattern 1, H-degree 100): the capture button (ヒカリ) catches it at once.
  Replay replay;
  replay.Arg("--new-game").Arg("--trace");
  replay.Input(demo_input::RiverCapture()).Frames(815).Shot(720, "capture");
  SReplayResult r = replay.Run();
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.stderrText.find("] "), std::string::npos) << "no dialog: " << r.stderrText;
  EXPECT_EQ(FrameOf(r.stdoutText, "scn command battle(3)"), 659) << r.stdoutText;
  EXPECT_EQ(FrameOf(r.stdoutText, "やったね、そっと連れて帰ろう。"), 799) << r.stdoutText;
  EXPECT_TRUE(replay.MatchesGolden("capture", "battle_capture"));
}

TEST(BattleReplay, ABeetleTooStrongForTheFirstDaysInsectsWinsAndTheStoryTakesTheDefeatBranch) {
  // Every insect thrown at the great horned beetle: ハリアリ, ドクガ and the capture (ヒカリ) are
  // clicked in turn, which also hurries the animations on. The player's HP runs out at frame 445.
  std::string input = ToTheBeetle();
  for (int frame = 260; frame < 420; frame += 9)
    input += ClickAt(frame, 92, 423) + ClickAt(frame + 3, 92, 483) + ClickAt(frame + 6, 92, 543);
  Replay replay;
  replay.Arg("--new-game").Arg("--trace");
  replay.Input(input).Frames(530).Shot(445, "last_blow").Shot(470, "defeat");
  SReplayResult r = replay.Run();
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.stderrText.find("] "), std::string::npos) << "no dialog: " << r.stderrText;
  EXPECT_EQ(FrameOf(r.stdoutText, "……負けちゃった。また今度ね。"), 520) << r.stdoutText;
  EXPECT_TRUE(replay.MatchesGolden("last_blow", "battle_last_blow"));
  EXPECT_TRUE(replay.MatchesGolden("defeat", "battle_defeat"));
}

TEST(BattleReplay, APillBugAtTheSchoolIsDrivenOffAndTheStoryThanksThePlayer) {
  // 学校 on the map; 莉子 asks for help and the pill bug falls to ハリアリ alone.
  std::string input = demo_input::ToTheFirstTownMap() + ClickAt(600, 370, 375) + ClickAt(620) + ClickAt(640);
  for (int frame = 700; frame <= 780; frame += 4) input += ClickAt(frame, 92, 423);
  Replay replay;
  replay.Arg("--new-game").Arg("--trace");
  replay.Input(input).Frames(860).Shot(765, "blows").Shot(830, "victory");
  SReplayResult r = replay.Run();
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.stderrText.find("] "), std::string::npos) << "no dialog: " << r.stderrText;
  EXPECT_EQ(FrameOf(r.stdoutText, "scn command battle(13)"), 699) << r.stdoutText;
  EXPECT_EQ(FrameOf(r.stdoutText, "ありがとう！　花壇が無事でよかった。"), 849) << r.stdoutText;
  EXPECT_TRUE(replay.MatchesGolden("blows", "battle_victory_blows"));
  EXPECT_TRUE(replay.MatchesGolden("victory", "battle_victory"));
}

TEST(BattleReplay, WithoutBreedingTheHarbourOffersAWayOutBeforeTheBattle) {
  // On the first morning nobody has bred insects yet: at 港, 楓 suggests caring for them first and
  // the player walks away ("今日はやめておく"), so no battle starts.
  std::string input = demo_input::ToTheFirstTownMap() + ClickAt(600, 570, 510);
  for (int frame : {620, 640, 660}) input += ClickAt(frame);
  input += ClickAt(700) + ClickAt(720, 400, 498) + ClickAt(740);
  Replay replay;
  replay.Arg("--new-game").Arg("--trace");
  replay.Input(input).Frames(780);
  SReplayResult r = replay.Run();
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(FrameOf(r.stdoutText, "scn choices 2: \"それでも戦う\" \"今日はやめておく\""), 699) << r.stdoutText;
  EXPECT_EQ(FrameOf(r.stdoutText, "そうね、また今度にしよう。"), 719) << r.stdoutText;
  EXPECT_EQ(r.stdoutText.find("battle(4)"), std::string::npos) << r.stdoutText;
}

}  // namespace
