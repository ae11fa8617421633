// The way in: logo timing and skipping, the CD check after the logos, the title and extras menus.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "graphics/CBackBuffer.h"
#include "platform/CInputState.h"
#include "screens/CLogoMode.h"
#include "screens/CTitleMode.h"
#include "tests/support/GameFixture.h"
#include "tests/support/TextTestSupport.h"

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

// Where the menus' buttons lie for a layout file: with the defaults they stand in a column, one
// button's height apart.
TEST_F(BootScreensTest, MenuButtonsLieOneAfterAnother) {
  NoCdMusic();
  struct Case {
    int mode;
    const char* layout;
    int count, x, y, nextX, nextY;
  } const cases[] = {
      {kModeTitle, "", 5, 32, 32, 0, 36},
      {kModeExtras, "", 4, 32, 32, 0, 36},
      {kModeTitle, "menuNumberY 0", 5, 32, 32, 0, 36},
      {kModeTitle, "menuNumberY 5 menuNextY 50", 5, 32, 32, 0, 50},
      {kModeTitle, "menuNumberX 5 menuNumberY 1", 5, 32, 32, 164, 0},  // a row
      {kModeExtras, "menuPrintX 560 menuPrintY 320 menuSizeX 200 menuSizeY 44 menuNumberX 1 menuNumberY 4 menuNextX 0",
       4, 560, 320, 0, 44},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode == kModeTitle ? "title: " : "omake: ") + c.layout);
    data.Write("init/title.xtx", c.mode == kModeTitle ? c.layout : "");
    data.Write("init/omake.xtx", c.mode == kModeExtras ? c.layout : "");
    CEngine& g = MakeGame();
    MyButtonGroup& buttons = static_cast<CTitleMode*>(g.Modes().Get(c.mode))->Buttons();
    ASSERT_EQ(buttons.Count(), c.count);
    for (int i = 0; i < c.count; ++i) {
      EXPECT_EQ(buttons.Button(i)->X(), c.x + i * c.nextX) << i;
      EXPECT_EQ(buttons.Button(i)->Y(), c.y + i * c.nextY) << i;
    }
  }
}

TEST_F(BootScreensTest, TitleMenuActsAfterTheBlink) {
  NoCdMusic();
  data.Write("init/title.xtx", "menuPrintX 100 menuPrintY 100 menuSizeX 200 menuSizeY 40");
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
    // The buttons lie menuSizeY apart, one under another.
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
  CEngine& g = MakeGame();  // the default layout: 164x36 buttons one under another from (32, 32)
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

// A game without the galleries and the music room: their entries are grey and take no click, and
// "back" (a left click on it or a right click anywhere) still works afterwards.
TEST_F(BootScreensTest, ExtrasEntriesWithoutAScreenAreGreyAndBackStillWorks) {
  NoCdMusic();
  // The extras sheet: row i is entry i, its normal frame one colour with a transparent corner.
  const std::uint32_t colours[4] = {0x123456, 0x224466, 0x336699, 0x4477AA};
  std::vector<std::uint32_t> sheet(328 * 144, 0);
  for (int y = 0; y < 144; ++y)
    for (int x = 1; x < 328; ++x) sheet[static_cast<std::size_t>(y) * 328 + x] = colours[y / 36];
  text_test::WriteDwq(data, "sys/ta_title_bt2", sheet, 328, 144, false);
  CEngine& g = MakeGame();
  // The screens this game has are taken away: every entry but "back" leads nowhere.
  for (int mode : {kModeSelectCgChara, kModeSelectSceneChara, kModeListenBgm}) g.Modes().Install(mode, nullptr);
  auto& extras = *static_cast<CTitleMode*>(g.Modes().Get(kModeExtras));
  auto pixel = [](int x, int y) { return CBackBuffer::Pixels()[y * CBackBuffer::Width() + x]; };
  auto entryY = [](int entry) { return 32 + entry * 36 + 18; };  // the middle of an entry

  g.Modes().SetNext(kModeExtras);
  g.SwitchMode();
  platform.SetCursor(700, 500);
  Send(WM_MOUSEMOVE, 0, MakeLParam(700, 500));
  g.StepFrame(50);
  for (int entry = 0; entry < 3; ++entry) {
    SCOPED_TRACE(entry);
    EXPECT_FALSE(extras.Buttons().IsClickable(entry));
    // Grey is the green channel on all three.
    const std::uint32_t green = (colours[entry] >> 8) & 0xFF;
    EXPECT_EQ(pixel(100, entryY(entry)), green * 0x010101u);
  }
  EXPECT_TRUE(extras.Buttons().IsClickable(3));
  EXPECT_EQ(pixel(100, entryY(3)), colours[3]);

  for (int entry = 0; entry < 3; ++entry) {
    SCOPED_TRACE(entry);
    ClickAt(100, entryY(entry));
    for (int i = 0; i < 12; ++i) g.StepFrame(50);
    EXPECT_EQ(g.Modes().Current(), kModeExtras);
    EXPECT_FALSE(extras.Buttons().IsPressed());
  }
  ClickAt(700, 20, 1);
  EXPECT_EQ(FramesUntilModeLeaves(g, kModeExtras, 30), 9);
  EXPECT_EQ(g.Modes().Current(), kModeTitle);

  g.Modes().SetNext(kModeExtras);
  g.SwitchMode();
  g.StepFrame(50);
  ClickAt(100, entryY(0));
  g.StepFrame(50);
  g.StepFrame(50);  // the button is let go before the next click
  EXPECT_FALSE(extras.Buttons().IsPressed());
  ClickAt(100, entryY(3));  // "back"
  EXPECT_EQ(FramesUntilModeLeaves(g, kModeExtras, 30), 9);
  EXPECT_EQ(g.Modes().Current(), kModeTitle);
}

// A screen that only stays, standing in for the galleries and the music room.
class CStayingScreen : public CMode {
 public:
  explicit CStayingScreen(const SScreenServices& services) : CMode(services) {}
  int Compute() override { return -1; }
  void Draw() override {}
  void OnEnter() override {}
};

// Once the game has a screen for an entry, the entry is no longer grey and leads there; the two
// galleries are opened in replay mode.
TEST_F(BootScreensTest, AnExtrasEntryLeadsToItsScreenOnceTheGameHasIt) {
  NoCdMusic();
  CEngine& g = MakeGame();
  auto& extras = *static_cast<CTitleMode*>(g.Modes().Get(kModeExtras));
  struct Case {
    int entry, mode;
    bool replay;
  } const cases[] = {{0, kModeSelectCgChara, true}, {1, kModeSelectSceneChara, true}, {2, kModeListenBgm, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    g.Modes().Install(c.mode, std::make_unique<CStayingScreen>(g.ScreenServices()));
    g.Runner().SetReplaying(false);
    g.Modes().SetNext(kModeExtras);
    g.SwitchMode();
    g.StepFrame(50);
    EXPECT_TRUE(extras.Buttons().IsClickable(c.entry));
    ClickAt(40, 32 + c.entry * 36 + 10);
    EXPECT_EQ(FramesUntilModeLeaves(g, kModeExtras, 30), 9);
    EXPECT_EQ(g.Modes().Current(), c.mode);
    EXPECT_EQ(g.Runner().IsReplaying(), c.replay);
  }
}

// Should an entry's screen be gone by the time the entry acts, the menu lets go of the entry
// instead of holding it, so the other entries and "back" keep working.
TEST_F(BootScreensTest, AnEntryThatLeadsNowhereDoesNotHoldTheExtrasMenu) {
  NoCdMusic();
  CEngine& g = MakeGame();
  auto& extras = *static_cast<CTitleMode*>(g.Modes().Get(kModeExtras));
  g.Modes().Install(kModeListenBgm, std::make_unique<CStayingScreen>(g.ScreenServices()));
  g.Modes().SetNext(kModeExtras);
  g.SwitchMode();
  g.StepFrame(50);
  ClickAt(40, 32 + 2 * 36 + 10);  // the music room
  g.StepFrame(50);
  ASSERT_TRUE(extras.Buttons().IsPressed());
  g.Modes().Install(kModeListenBgm, nullptr);
  for (int i = 0; i < 12; ++i) g.StepFrame(50);
  EXPECT_EQ(g.Modes().Current(), kModeExtras);
  EXPECT_FALSE(extras.Buttons().IsPressed());
  EXPECT_FALSE(extras.Buttons().IsClickable(2));
  ClickAt(700, 20, 1);
  EXPECT_EQ(FramesUntilModeLeaves(g, kModeExtras, 30), 9);
  EXPECT_EQ(g.Modes().Current(), kModeTitle);
}

}  // namespace
