// The overlap screen paces the script's transition: one step a frame, a click or skipping ends it
// at once, and the script runs on in the frame after the last step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/COverlapMode.h"
#include "tests/support/GameFixture.h"
#include "tests/support/ScriptProject.h"

namespace {

class OverlapScreenTest : public GameFixture {
 protected:
  // Starts a story that captures the screen and asks for a transition of the given length, and
  // steps until the engine has switched to the overlap screen.
  void ToOverlap(int length) {
    ASSERT_TRUE(CompileProject(data, {{"orvalle.orp", std::string("script sys\nscript day01\n") + kBaseProjectDeclarations},
                                      {"sys.ors", "load day01\nyield\n"},
                                      {"day01.ors", "capture\noverlap 0, " + std::to_string(length) +
                                                        "\n: \"あと\"\nyield\n"}}));
    g = &MakeGame();
    g->Story().StartNewGameAtBoot();
    for (int i = 0; i < 5 && g->Modes().Current() != kModeOverlap; ++i) g->StepFrame(50);
    ASSERT_EQ(g->Modes().Current(), kModeOverlap);
    screen = dynamic_cast<COverlapMode*>(g->Modes().Get(kModeOverlap));
    ASSERT_NE(screen, nullptr);
  }
  // Steps frames until the message screen takes over; the steps seen on the way, one per frame.
  std::vector<int> RunOut(int limit = 40) {
    std::vector<int> steps;
    for (int i = 0; i < limit && g->Modes().Current() == kModeOverlap; ++i) {
      g->StepFrame(50);
      steps.push_back(screen->Step());
    }
    return steps;
  }

  CEngine* g = nullptr;
  COverlapMode* screen = nullptr;
};

TEST_F(OverlapScreenTest, TenStepsInTenFramesThenTheScriptRunsOn) {
  ToOverlap(10);
  EXPECT_EQ(screen->Length(), 10);
  EXPECT_EQ(RunOut(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10}));
  EXPECT_EQ(g->Modes().Current(), kModePrintMessage);
}

TEST_F(OverlapScreenTest, AClickOrSkippingEndsTheTransitionInOneFrame) {
  for (const bool click : {true, false}) {
    SCOPED_TRACE(click ? "click" : "skip");
    ToOverlap(20);
    if (click) {
      Send(WM_LBUTTONDOWN);
    } else {
      g->Input().SetSkipping(1);
    }
    EXPECT_EQ(RunOut(), std::vector<int>{20});
    EXPECT_EQ(g->Modes().Current(), kModePrintMessage);
    if (click) Send(WM_LBUTTONUP);
    TearDown();
    SetUp();
  }
}

// A late frame takes its extra steps, but never past the end: the steps it could not use are
// reported as dropped.
TEST_F(OverlapScreenTest, LateFramesCatchUpAndDropWhatPassesTheEnd) {
  ToOverlap(6);
  g->StepFrame(50);
  g->StepFrame(50);
  ASSERT_EQ(screen->Step(), 2);
  g->StepFrame(150);  // two steps late
  EXPECT_EQ(screen->Step(), 5);
  g->StepFrame(150);  // two more late steps would pass the end
  EXPECT_EQ(screen->Step(), 6);
  EXPECT_EQ(screen->DroppedSteps(), 0) << "the engine has read and reset them";
  EXPECT_EQ(g->Modes().Current(), kModeOverlap);
  g->StepFrame(50);
  EXPECT_EQ(g->Modes().Current(), kModePrintMessage);
}

TEST_F(OverlapScreenTest, ANegativeLengthIsNoTransition) {
  ToOverlap(-5);
  EXPECT_EQ(screen->Length(), 0);
  EXPECT_EQ(RunOut(), std::vector<int>{0});
}

}  // namespace
