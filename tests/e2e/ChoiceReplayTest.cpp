#include <gtest/gtest.h>

#include <string>

#include "tests/support/DemoInput.h"
#include "tests/support/Replay.h"

namespace {

// Clicks through the opening messages to the demo's first choice, which is offered after frame 120.
std::string ToTheFirstChoice() {
  std::string input;
  for (int frame : {20, 45, 60, 75, 95, 120}) input += ClickAt(frame);
  return input;
}

// The demo's first choice has three answers (the bars at y 452, 484, 516 in the demo's layout);
// each leads to its own message, and all three meet again at the same one. Later the story offers
// a second choice that depends on the first answer (none after the third).
TEST(ChoiceReplay, EachAnswerOfTheFirstChoiceShowsItsBranchAndTheBranchesMeet) {
  const struct {
    int y;
    const char* message;
    const char* golden;
    const char* later;
  } answers[] = {{466, "message #5", "choice_flowers", "choices 2: \"アキに話しかける\" \"黙っている\""},
                 {498, "message #6", "choice_insects", "choices 2: \"カブトムシを捕まえる\" \"そっとしておく\""},
                 {530, "message #7", "choice_home", "目が覚めると、もう昼だった。"}};
  for (const auto& a : answers) {
    SCOPED_TRACE(a.golden);
    Replay replay;
    replay.Arg("--new-game").Arg("--trace");
    std::string input = ToTheFirstChoice() + "128 move 400 " + std::to_string(a.y) + "\n130 click 400 " +
                        std::to_string(a.y) + "\n";
    // Beside any answer; no click while the scene changes to the garden (frames 171 to 190).
    for (int frame : {150, 170, 200, 220, 240}) input += ClickAt(frame);
    replay.Input(input).Frames(250).Shot(129, "offered").Shot(145, "branch").Shot(180, "overlap");
    SReplayResult r = replay.Run();
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    const std::string& t = r.stdoutText;
    EXPECT_EQ(FrameOf(t, "choices 3"), 119) << t;
    for (const auto& other : answers)
      EXPECT_EQ(FrameOf(t, other.message), &other == &a ? 129 : -1) << other.message << "\n" << t;
    EXPECT_EQ(FrameOf(t, "message #8"), 149) << "the branches meet again\n" << t;
    EXPECT_EQ(FrameOf(t, "overlap kind 1 time 20"), 169) << t;
    EXPECT_EQ(FrameOf(t, "花、きれいだったね") + FrameOf(t, "虫は見つかったの") + FrameOf(t, "もう昼だった"), 190 - 1 - 1)
        << "the story goes on once the transition's twenty steps are drawn\n" << t;
    for (const auto& other : answers)
      EXPECT_EQ(t.find(other.later) != std::string::npos, &other == &a) << other.later << "\n" << t;
    EXPECT_NE(r.stderrText.find("mode 9 -> 10"), std::string::npos);
    EXPECT_TRUE(replay.MatchesGolden("branch", a.golden));
    // The highlight bar under the pointer, on the second answer.
    if (a.y == 498) {
      EXPECT_TRUE(replay.MatchesGolden("offered", "choice_offered"));
      // Halfway through the transition from the captured garden to the one with Aki in it.
      EXPECT_TRUE(replay.MatchesGolden("overlap", "choice_overlap_half"));
    }
  }
}

// After the choice and a few more messages the wheel opens the backlog on its last page (the
// voiced line has its note); Page Up and the up arrow scroll back, and paging down past the
// newest line returns to the message window.
TEST(ChoiceReplay, TheBacklogOpensAfterSeveralMessagesAndScrollsBack) {
  Replay replay;
  replay.Arg("--new-game").Arg("--trace");
  replay.Input(ToTheFirstChoice() + ClickAt(130, 400, 498) + ClickAt(150) +
               "170 wheel 120\n"  // the message is complete by now
               "180 key pageup\n" +
               ClickAt(185, 400, 85) +  // the up arrow
               "195 key pagedown\n200 key pagedown\n205 key pagedown\n");
  replay.Frames(210).Shot(175, "last_page").Shot(190, "scrolled_back");
  SReplayResult r = replay.Run();
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  const std::string& e = r.stderrText;
  const std::size_t opened = e.find("mode 10 -> 7"), closed = e.find("mode 7 -> 10");
  EXPECT_NE(opened, std::string::npos) << e;
  EXPECT_NE(closed, std::string::npos) << e;
  EXPECT_LT(opened, closed);
  EXPECT_TRUE(replay.MatchesGolden("last_page", "backlog_last_page"));
  EXPECT_TRUE(replay.MatchesGolden("scrolled_back", "backlog_scrolled_back"));
}

}  // namespace
