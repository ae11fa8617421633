// The overlap screen paces the script's transition: one step a frame, a click or skipping ends it
// at once, and the script runs on in the frame after the last step.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "graphics/CBackBuffer.h"
#include "graphics/CPicture.h"
#include "screens/COverlapMode.h"
#include "tests/support/GameFixture.h"
#include "tests/support/ScriptProject.h"
#include "tests/support/TextTestSupport.h"

namespace {

class OverlapScreenTest : public GameFixture {
 protected:
  // Starts a story that captures the screen and asks for a transition of the given length, and
  // steps until the engine has switched to the overlap screen.
  void ToOverlap(int length, const char* settings = "") {
    data.Write("init/Overrap.xtx", settings);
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

  // The engine's frame up to the screen's drawing, so that what the screen reports can be read
  // before the engine's catch-up count takes it.
  void ScreenFrame(int elapsed) {
    g->Pacer().TimeAdvance(elapsed);
    g->InputHandler().ReadMouse();
    CBackBuffer::BeginFrameDirty();
    g->Modes().SetNext(screen->Compute());
    screen->Draw();
    g->Game().DrawOverlays();
    g->Input().EndInputFrame();
  }
  // The captured screen and the new scene, each one colour.
  void FillOverlapPictures(std::uint32_t before, std::uint32_t after) {
    for (const bool which : {false, true}) {
      CPicture* p = g->Stage().OverlapPicture(which);
      ASSERT_NE(p, nullptr);
      ASSERT_NE(p->Pixels(), nullptr);
      std::fill_n(p->Pixels(), static_cast<std::size_t>(p->Width()) * p->Height(), which ? after : before);
    }
  }
  // A corner button sheet (two 54x54 frames) whose top-left pixel is its transparent colour.
  void WriteCornerButton(const char* name, std::uint32_t colour) {
    std::vector<std::uint32_t> px(108 * 54, colour);
    px[0] = 0;
    text_test::WriteDwq(data, name, px, 108, 54, false);
  }
  static std::uint32_t Pixel(int x, int y) { return CBackBuffer::Pixels()[y * CBackBuffer::Width() + x]; }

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
// reported as dropped, and the engine leaves them on its lag instead of counting them as taken.
// The cross-fade (kind 0) from black to grey shows which step each frame draws.
TEST_F(OverlapScreenTest, LateFramesCatchUpAndDropWhatPassesTheEnd) {
  ToOverlap(6);
  FillOverlapPictures(0x000000, 0xC8C8C8);
  // The cross-fade's level at step s of 6: grey 200 weighted by (s * 100 / 6) * 256 / 100.
  auto grey = [](int s) {
    const std::uint32_t v = 200u * static_cast<std::uint32_t>((s * 100 / 6) * 256 / 100) >> 8;
    return v * 0x010101u;
  };
  ScreenFrame(50);
  ScreenFrame(50);
  ASSERT_EQ(screen->Step(), 2);
  EXPECT_EQ(Pixel(400, 300), grey(2));
  g->Pacer().CountCatchUp();

  ScreenFrame(150);  // two steps late: both are taken
  EXPECT_EQ(screen->Step(), 5);
  EXPECT_EQ(screen->DroppedSteps(), 0);
  EXPECT_EQ(Pixel(400, 300), grey(5));
  g->Pacer().CountCatchUp();
  EXPECT_EQ(g->Pacer().LagAccumulator(), 0) << "the late steps were taken off the lag";

  ScreenFrame(150);  // two more late steps would pass the end: both are dropped
  EXPECT_EQ(screen->Step(), 6);
  EXPECT_EQ(screen->DroppedSteps(), 2);
  EXPECT_EQ(Pixel(400, 300), 0xC8C8C8u) << "the last step shows the new scene alone";
  EXPECT_FALSE(g->Runner().IsRunning()) << "the last step is still drawn before the script runs on";
  g->Pacer().CountCatchUp();
  EXPECT_EQ(screen->DroppedSteps(), 0) << "the engine has read and reset them";
  EXPECT_EQ(g->Pacer().LagAccumulator(), 100) << "dropped steps stay on the lag";

  EXPECT_EQ(g->Modes().Current(), kModeOverlap);
  g->StepFrame(50);
  EXPECT_EQ(g->Modes().Current(), kModePrintMessage);
}

// During the transition the corner button stays drawn over it: the menu button outside a scene
// replay, the scene-back button in one, each unless its flag in the layout file is 0.
TEST_F(OverlapScreenTest, TheCornerButtonFollowsTheLayoutFlags) {
  constexpr std::uint32_t kMenuButton = 0x3366CC, kSceneButton = 0xCC6633, kAfter = 0x204060;
  struct Case {
    const char* settings;
    bool replay;
    std::uint32_t corner;
  } const cases[] = {
      {"", false, kMenuButton},
      {"optionButtonPrintFlag 0", false, kAfter},
      {"", true, kSceneButton},
      {"sceneButtonPrintFlag 0", true, kAfter},
      {"optionButtonPrintFlag 0", true, kSceneButton},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.settings) + (c.replay ? " replay" : ""));
    WriteCornerButton("sys/ta_menubtn", kMenuButton);
    WriteCornerButton("sys/ta_sceneback_btn", kSceneButton);
    ToOverlap(4, c.settings);
    FillOverlapPictures(0x000000, kAfter);
    g->Story().SetReplayMode(c.replay);
    Send(WM_LBUTTONDOWN);  // straight to the last step: the new scene alone
    g->StepFrame(50);
    Send(WM_LBUTTONUP);
    EXPECT_EQ(Pixel(400, 300), kAfter);
    EXPECT_EQ(Pixel(759, 38), c.corner);  // the middle of the corner button
    TearDown();
    SetUp();
  }
}

TEST_F(OverlapScreenTest, ANegativeLengthIsNoTransition) {
  ToOverlap(-5);
  EXPECT_EQ(screen->Length(), 0);
  EXPECT_EQ(RunOut(), std::vector<int>{0});
}

}  // namespace
