// The way in: logo timing and skipping, the CD check after the logos, the title and extras menus.
#include <gtest/gtest.h>

#include "platform/CInputState.h"
#include "screens/CLogoMode.h"
#include "screens/CTitleMode.h"
#include "tests/support/GameFixture.h"

namespace {

class BootScreensTest : public GameFixture {
 protected:
  // Steps frames until the current mode changes (or a limit); answers the frames taken.
  int FramesUntilModeLeaves(CEngine& g, int mode, int limit = 500) {
    int frames = 0;
    while (g.Modes().Current() == mode && frames < limit) {
      g.StepFrame(50);
      ++frames;
    }
    return frames;
  }
  void ClickAt(int x, int y, int button = 0) {
    platform.SetCursor(x, y);
    Send(WM_MOUSEMOVE, 0, MakeLParam(x, y));
    Send(button == 0 ? WM_LBUTTONDOWN : WM_RBUTTONDOWN, button == 0 ? MK_LBUTTON : MK_RBUTTON, MakeLParam(x, y));
    Send(button == 0 ? WM_LBUTTONUP : WM_RBUTTONUP, 0, MakeLParam(x, y));
  }
  void NoCdMusic() { systemFile.SetInt(CSystemFile::kCdMusic, 0); }
};

TEST_F(BootScreensTest, EachPhaseLastsAtLeastOneFrame) {
  NoCdMusic();
  data.Write("init/logo.xtx",
             "logoNumber 1 useCustomTimeFlag 1 fadeInTime1 0 keepTime1 0 fadeOutTime1 0 nextMode 4");
  CEngine& g = MakeGame();
  g.StepFrame(50);  // nothing -> logo
  ASSERT_EQ(g.Modes().Current(), kModeLogo);
  EXPECT_EQ(FramesUntilModeLeaves(g, kModeLogo), 3);
  EXPECT_EQ(g.Modes().Current(), kModeTitle);
}

TEST_F(BootScreensTest, DefaultLogosTakeFortyFramesEach) {
  NoCdMusic();
  CEngine& g = MakeGame();
  g.StepFrame(50);
  EXPECT_EQ(FramesUntilModeLeaves(g, kModeLogo), 2 * (10 + 20 + 10));
}

TEST_F(BootScreensTest, AClickSkipsOnlySkippableLogos) {
  NoCdMusic();
  data.Write("init/logo.xtx", "logoNumber 2 useCustomSkipFlag 1 skipOK1 1 skipOK2 0");
  CEngine& g = MakeGame();
  g.StepFrame(50);
  g.StepFrame(50);
  auto* logo = static_cast<CLogoMode*>(g.Modes().Get(kModeLogo));
  ClickAt(10, 10);
  g.StepFrame(50);
  EXPECT_EQ(logo->CurrentLogo(), 1);
  EXPECT_EQ(logo->Phase(), 0);
  EXPECT_EQ(logo->Counter(), 0);
  g.StepFrame(50);
  ClickAt(10, 10);
  g.StepFrame(50);
  EXPECT_EQ(logo->CurrentLogo(), 1);  // the second logo may not be skipped
  EXPECT_EQ(logo->Counter(), 2);
}

TEST_F(BootScreensTest, CdMusicWithoutADiscLeadsToTheCdDialog) {
  data.Write("init/logo.xtx", "logoNumber 0 nextMode 4");
  // A game whose system file chose CD music but whose tracks are gone.
  systemFile.SetInt(CSystemFile::kCdMusic, 1);
  CEngine& g = MakeGame();
  g.StepFrame(50);
  g.StepFrame(50);
  EXPECT_EQ(g.Modes().Current(), kModeCdError);
}

TEST_F(BootScreensTest, AFreshStartOfAGameWithoutTracksGoesStraightToTheTitle) {
  data.Write("init/logo.xtx", "logoNumber 0 nextMode 4");
  systemFile.MakeDefaults();
  CEngine& g = MakeGame();
  g.StepFrame(50);
  g.StepFrame(50);
  EXPECT_EQ(g.Modes().Current(), kModeTitle);
}

TEST_F(BootScreensTest, TitleMenuActsAfterTheBlink) {
  NoCdMusic();
  data.Write("init/title.xtx", "menuPrintX 100 menuPrintY 100 menuSizeX 200 menuSizeY 40 menuNumberY 0");
  CEngine& g = MakeGame();
  struct Case {
    int button, mode, param;
  } cases[] = {{1, kModeLoad, kModeTitle},
               {2, kModeConfig, kModeTitle},
               {3, kModeExtras, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    g.Modes().SetNext(kModeTitle);
    g.SwitchMode();
    g.StepFrame(50);
    // Buttons are stacked menuSizeY apart when menuNumberY is 0.
    ClickAt(150, 100 + 40 * c.button + 20);
    int frames = FramesUntilModeLeaves(g, kModeTitle, 30);
    EXPECT_EQ(frames, 9);  // the press, seven blinking frames, the activation
    EXPECT_EQ(g.Modes().Current(), c.mode);
    if (c.param >= 0 && g.Modes().Get(c.mode)) {
      EXPECT_EQ(g.Modes().Get(c.mode)->Param(), c.param);
    }
  }
  EXPECT_EQ(g.Runner().IsReplaying(), 1);  // the extras are entered in replay mode
}

TEST_F(BootScreensTest, NewGameStartsTheStoryAndQuitClosesTheWindow) {
  NoCdMusic();
  data.Write("init/title.xtx", "menuNumberY 0");  // stacked menuSizeY (36) apart from (32, 32)
  CEngine& g = MakeGame();
  g.Modes().SetNext(kModeTitle);
  g.SwitchMode();
  g.Variables().Set(150, 9);
  g.StepFrame(50);
  ClickAt(40, 40);  // "new game" with the default layout at (32, 32)
  for (int i = 0; i < 9; ++i) g.StepFrame(50);
  EXPECT_EQ(g.Variables().Get(150), 0);  // story variables start again
  EXPECT_EQ(g.Modes().Current(), kModeTitle);
  // The menu stays pressed after an activation until the title is entered again.
  ClickAt(40, 32 + 4 * 36 + 10);
  g.StepFrame(50);
  EXPECT_FALSE(platform.HasQueuedMessages());
  g.Modes().SetNext(kModeTitle);
  g.SwitchMode();
  g.StepFrame(50);
  ClickAt(40, 32 + 4 * 36 + 10);  // "quit"
  for (int i = 0; i < 9; ++i) g.StepFrame(50);
  ASSERT_TRUE(platform.HasQueuedMessages());
  SWindowMessage m;
  ASSERT_TRUE(platform.GetMessage(m));
  EXPECT_EQ(m.message, WM_CLOSE);
}

TEST_F(BootScreensTest, ExtrasMenuReturnsToTheTitleOnARightClick) {
  NoCdMusic();
  CEngine& g = MakeGame();
  g.Modes().SetNext(kModeExtras);
  g.SwitchMode();
  g.StepFrame(50);
  ClickAt(700, 20, 1);
  EXPECT_EQ(FramesUntilModeLeaves(g, kModeExtras, 30), 9);
  EXPECT_EQ(g.Modes().Current(), kModeTitle);
}

// The galleries and the music room are not screens of this game yet: their entries leave the
// player on the extras menu, which still answers, instead of on a dead screen.
TEST_F(BootScreensTest, ExtrasEntriesWithoutAScreenKeepTheExtrasMenu) {
  NoCdMusic();
  CEngine& g = MakeGame();
  for (int entry = 0; entry < 3; ++entry) {
    SCOPED_TRACE(entry);
    g.Modes().SetNext(kModeExtras);
    g.SwitchMode();
    g.StepFrame(50);
    ClickAt(40, 32 + entry * 36 + 10);
    for (int i = 0; i < 30; ++i) g.StepFrame(50);
    EXPECT_EQ(g.Modes().Current(), kModeExtras);
  }
  ClickAt(700, 20, 1);
  EXPECT_EQ(FramesUntilModeLeaves(g, kModeExtras, 30), 9);
  EXPECT_EQ(g.Modes().Current(), kModeTitle);
}

}  // namespace
