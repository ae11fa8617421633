// Menus played with the keyboard: where the arrows lead, what Enter and Escape do on each menu,
// the hover look of the focused control, the mouse taking over again, and the arrows no longer
// turning a menu's list as the wheel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/CSoundSystem.h"
#include "screens/CConfigMode.h"
#include "screens/CKeyFocus.h"
#include "screens/CSaveMode.h"
#include "screens/CSlotHolder.h"
#include "screens/CSystemMenuMode.h"
#include "screens/CTitleMode.h"
#include "tests/screens/MenuFixture.h"

namespace {

class KeyFocusTest : public MenuFixture {
 protected:
  // Opens a screen and lets a system menu finish sliding in.
  void OpenScreen(int mode, int caller) {
    MakeGame();
    Open(mode, caller);
    Frames(mode == kModeSystemMenu ? 20 : 1);
  }
  // One key per frame.
  void Keys(const std::vector<int>& keys) {
    for (int vk : keys) {
      Key(vk);
      Frames(1);
    }
  }
  int Focused() { return game->KeyFocus().FocusedId(); }
};

TEST(KeyFocusNextTest, ArrowsLeadToTheNearestTargetAheadAndWrapRound) {
  // A 3x2 grid (ids 0..5) and a lone button far below it, off to the right.
  FocusTargets grid;
  for (int i = 0; i < 6; ++i) grid.push_back(RectTarget(SRect{100 * (i % 3), 100 * (i / 3), 50, 50}, i));
  grid.push_back(RectTarget(SRect{400, 700, 50, 50}, 6));
  struct {
    int from;
    EKey arrow;
    int to;
  } const cases[] = {
      {0, EKey::kRight, 1}, {1, EKey::kDown, 4},  {4, EKey::kLeft, 3},  {3, EKey::kUp, 0},
      {2, EKey::kRight, 0},  // 6 lies too far aside to be right of it: the row wraps
      {0, EKey::kUp, 3},     // nothing above: the farthest below in its column
      {5, EKey::kDown, 6},   // the nearest below, though off to one side
      {6, EKey::kDown, 2},   // the lowest wraps to the top, to the nearest column
      {-1, EKey::kDown, 0},  // no focus yet: the first
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
    EXPECT_EQ(CKeyFocus::Next(grid, c.from, c.arrow), c.to);
  }
  EXPECT_EQ(CKeyFocus::Next({}, 0, EKey::kDown), -1);
  const FocusTargets one{RectTarget(SRect{0, 0, 10, 10}, 7)};
  EXPECT_EQ(CKeyFocus::Next(one, 0, EKey::kLeft), 0);
}

TEST_F(KeyFocusTest, KeysMoveTheFocusAndActOnEachMenu) {
  const int kMenu = kModeSystemMenu, kMessage = kModePrintMessage;
  struct {
    const char* name;
    int mode, caller;
    std::vector<int> keys;
    int focused;  // right after the keys
    int result;   // the screen a few frames later
  } const cases[] = {
      {"title: the first key only shows the focus", kModeTitle, 0, {VK_DOWN}, 0, kModeTitle},
      {"title: down", kModeTitle, 0, {VK_DOWN, VK_DOWN}, 1, kModeTitle},
      {"title: up from the top wraps to quit", kModeTitle, 0, {VK_DOWN, VK_UP}, 4, kModeTitle},
      {"title: Enter on load", kModeTitle, 0, {VK_DOWN, VK_DOWN, VK_RETURN}, 1, kModeLoad},
      {"title: Enter on the configuration", kModeTitle, 0, {VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, 2, kModeConfig},
      {"title: Enter alone shows the focus, presses nothing", kModeTitle, 0, {VK_RETURN}, 0, kModeTitle},
      {"load: Escape goes back", kModeLoad, kModeTitle, {VK_ESCAPE}, -1, kModeTitle},
      {"load: the slot grid", kModeLoad, kModeTitle, {VK_DOWN, VK_RIGHT, VK_DOWN}, 5, kModeLoad},
      {"load: up from the top row wraps to the bottom row", kModeLoad, kModeTitle, {VK_DOWN, VK_UP}, 8, kModeLoad},
      {"load: right of the last column is the back button", kModeLoad, kModeTitle,
       {VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RIGHT}, 200, kModeLoad},
      {"load: Enter on back", kModeLoad, kModeTitle,
       {VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RETURN}, 200, kModeTitle},
      {"system menu: Enter on save", kMenu, kMessage, {VK_DOWN, VK_RETURN}, 0, kModeSave},
      {"system menu: Enter on load", kMenu, kMessage, {VK_DOWN, VK_DOWN, VK_RETURN}, 1, kModeLoad},
      {"system menu: once the focus shows, up moves it", kMenu, kMessage, {VK_DOWN, VK_UP}, 8, kMenu},
      {"system menu: before, up is still the backlog key", kMenu, kMessage, {VK_UP}, 0, kModeBackLog},
      {"system menu: Escape is back", kMenu, kMessage, {VK_ESCAPE}, -1, kMessage},
      {"configuration: Escape goes back", kModeConfig, kModeTitle, {VK_ESCAPE}, -1, kModeTitle},
      {"configuration: the first slider", kModeConfig, kModeTitle, {VK_DOWN}, 0, kModeConfig},
      {"extras: Escape is its back entry", kModeExtras, kModeTitle, {VK_ESCAPE}, -1, kModeTitle},
      {"CG groups: the second cell", kModeSelectCgChara, kModeExtras, {VK_DOWN, VK_RIGHT, VK_RETURN}, 1, kModeSelectCg},
      {"CG groups: Escape", kModeSelectCgChara, kModeExtras, {VK_ESCAPE}, -1, kModeExtras},
      {"music room: Escape", kModeListenBgm, kModeExtras, {VK_ESCAPE}, -1, kModeExtras},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OpenScreen(c.mode, c.caller);
    Keys(c.keys);
    EXPECT_EQ(Focused(), c.focused);
    Frames(12);
    EXPECT_EQ(game->Modes().Current(), c.result);
  }
}

TEST_F(KeyFocusTest, TheFocusedButtonShowsItsHoverFrameUntilTheMouseMoves) {
  OpenScreen(kModeTitle, 0);
  MyButtonGroup& buttons = Screen<CTitleMode>(kModeTitle).Buttons();
  Keys({VK_DOWN, VK_DOWN});
  EXPECT_TRUE(buttons.Button(1)->IsHovered());
  EXPECT_EQ(buttons.Button(1)->CurrentFrame(), 1);
  EXPECT_FALSE(buttons.Button(0)->IsHovered());
  // The pointer stands on the focused button, so the game's own pointer shows it.
  EXPECT_TRUE(buttons.Button(1)->HitTest(game->Input().X(), game->Input().Y()));

  MoveTo(700, 580);
  Frames(1);
  EXPECT_EQ(Focused(), -1);
  EXPECT_FALSE(buttons.Button(1)->IsHovered());
  EXPECT_EQ(game->Input().X(), 700);
  // The keys take over again from the button under the pointer, or the first.
  Keys({VK_DOWN});
  EXPECT_EQ(Focused(), 0);
}

TEST_F(KeyFocusTest, AScreenOpenedByKeysStartsWithItsFirstTargetFocused) {
  OpenScreen(kModeTitle, 0);
  Keys({VK_DOWN, VK_DOWN, VK_RETURN});
  Frames(12);
  ASSERT_EQ(game->Modes().Current(), kModeLoad);
  EXPECT_EQ(Focused(), 0) << "slot 0, shown without another key";
  Keys({VK_ESCAPE});
  Frames(12);
  ASSERT_EQ(game->Modes().Current(), kModeTitle);
  EXPECT_EQ(Focused(), 0);
}

TEST_F(KeyFocusTest, ArrowsOnTheSlotPageMoveTheFocusNotThePage) {
  OpenScreen(kModeLoad, kModeTitle);
  Keys({VK_DOWN, VK_DOWN, VK_DOWN});
  Frames(5);
  EXPECT_EQ(game->SlotHolder().Page(), 0);
  EXPECT_EQ(Focused(), 8);
  // The wheel still turns it.
  Wheel(-1);
  Frames(5);
  EXPECT_EQ(game->SlotHolder().Page(), 1);
}

TEST_F(KeyFocusTest, LeftAndRightChangeAFocusedSlider) {
  OpenScreen(kModeConfig, kModeTitle);
  CConfigMode& config = Screen<CConfigMode>(kModeConfig);
  const int before = config.GetSlider(CConfigMode::kMusicSlider).GetValue();
  ASSERT_GE(before, 20);
  Keys({VK_DOWN, VK_LEFT, VK_LEFT});
  EXPECT_EQ(Focused(), CConfigMode::kMusicSlider) << "left and right stay on the slider";
  EXPECT_EQ(config.GetSlider(CConfigMode::kMusicSlider).GetValue(), before - 20);
  EXPECT_EQ(game->Sound().Volume(EVolume::kMusic), before - 20);
  Keys({VK_RETURN});
  EXPECT_EQ(config.GetSlider(CConfigMode::kMusicSlider).GetValue(), before - 20) << "Enter does not set it";
  // The speed slider has a few steps and takes them one at a time.
  Keys({VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT});
  EXPECT_EQ(Focused(), CConfigMode::kSpeedSlider);
}

TEST_F(KeyFocusTest, OverwritingASaveStartsOnNo) {
  save.Write("data0.sav", "not a save, but a file all the same");
  MakeGame();
  Open(kModeSave, kModePrintMessage);
  Frames(1);
  CSaveMode& save = Screen<CSaveMode>(kModeSave);
  Keys({VK_DOWN, VK_RETURN});
  Frames(2);
  ASSERT_EQ(save.GetState(), CSaveMode::kConfirm);
  EXPECT_EQ(Focused(), 301);
  Keys({VK_RETURN});
  Frames(12);
  EXPECT_EQ(save.GetState(), CSaveMode::kSlots);
  EXPECT_EQ(game->Modes().Current(), kModeSave);
}

}  // namespace
