// The system menu: its slide-in timing, every entry with its key, the grey entries outside the
// story, the return-to-title confirmation; and the CD-audio dialog with retry and MIDI music.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/CRandom.h"
#include "platform/audio/CWavWriter.h"
#include "screens/CCdErrorMode.h"
#include "screens/CPrintMessageMode.h"
#include "screens/CSystemMenuMode.h"
#include "tests/screens/MenuFixture.h"

namespace {

constexpr int kMenu = kModeSystemMenu, kMessage = kModePrintMessage;

class SystemMenuTest : public MenuFixture {
 protected:
  CSystemMenuMode& Menu() { return Screen<CSystemMenuMode>(kMenu); }
  // Opens the menu over the message window and lets it finish sliding in.
  CSystemMenuMode& OpenFinished(int caller = kMessage) {
    // Reuses the running game when there is one, so a test can open the menu a second time over
    // the same game. Tests that reset the game get a fresh one here.
    if (!game) MakeGame();
    Open(kMenu, caller);
    Frames(1);  // a button held when a screen is entered is no new press
    // A click while the items are sliding finishes them at once and presses nothing. Clicking at a
    // point away from the items keeps this click from choosing one, and the two frames after it
    // let the button come up.
    ClickAt(10, 590);
    Frames(2);
    EXPECT_TRUE(Menu().IsFinished());
    return Menu();
  }
  // The middle of item i.
  static int ItemX() { return CSystemMenuMode::kItemX + 100; }
  // Items are 30 pixels apart from kItemY, and +15 is the middle of a row. For example, item 2 is
  // at kItemY + 75.
  static int ItemY(int i) { return CSystemMenuMode::kItemY + 30 * i + 15; }
};

TEST_F(SystemMenuTest, ItemsSlideInWithRandomDelaysAndSpeeds) {
  MakeGame();
  // A fixed seed makes the random delays and speeds repeat, so the frame count computed below
  // matches the count the menu really takes.
  CRandom::Seed(7);
  Open(kMenu, kMessage);
  CSystemMenuMode& m = Menu();
  int expected = 0;
  for (int i = 0; i < CSystemMenuMode::kItemCount; ++i) {
    SCOPED_TRACE(i);
    // Delays grow with the item's place: i * 8 / 9 gives 0, 0, 1, 2, 3, 4, 5, 6, 7 for items 0 to
    // 8. Each item may add up to 2 more.
    const int base = i * 8 / 9;
    EXPECT_GE(m.Delay(i), base);
    EXPECT_LE(m.Delay(i), base + 2);
    EXPECT_GE(m.Speed(i), 900);
    EXPECT_LE(m.Speed(i), 2699);
    // Frames counting its delay down, then frames to fill 10000 at its speed.
    expected = std::max(expected, m.Delay(i) + (10000 + m.Speed(i) - 1) / m.Speed(i));
  }
  // The overall progress needs at least (10000 + 1199) / 1200 = 9 frames too. The menu finishes
  // when the slowest of these counts is done.
  expected = std::max(expected, (10000 + 1199) / 1200);
  int frames = 0;
  while (!m.IsFinished() && frames < 100) {
    game->StepFrame(50);
    ++frames;
  }
  EXPECT_EQ(frames, expected);
  EXPECT_EQ(m.Overall(), 10000);
  EXPECT_EQ(game->Modes().Current(), kMenu);
  // Rows shown of an item at a given overall progress: items appear top to bottom.
  const struct {
    int overall, item, rows;
  } rows[] = {{0, 0, 0}, {1000, 0, 27}, {1200, 0, 30}, {1200, 1, 2}, {5000, 4, 15}, {9999, 8, 29}, {10000, 8, 30}};
  for (const auto& r : rows) EXPECT_EQ(CSystemMenuMode::VisibleRows(r.overall, r.item), r.rows) << r.overall << " " << r.item;
}

TEST_F(SystemMenuTest, AClickWhileSlidingFinishesTheMenuAndPressesNothing) {
  MakeGame();
  Open(kMenu, kMessage);
  Frames(1);
  ASSERT_FALSE(Menu().IsFinished());
  ClickAt(ItemX(), ItemY(0));
  Frames(1);
  EXPECT_TRUE(Menu().IsFinished());
  EXPECT_FALSE(Menu().Items().IsPressed());
  // Twelve frames outlast the nine-frame blink, so staying in the menu shows that the early click
  // chose nothing.
  Frames(12);
  EXPECT_EQ(game->Modes().Current(), kMenu);
}

TEST_F(SystemMenuTest, EachItemActsAfterItsBlink) {
  const struct {
    int item, mode;
  } cases[] = {{0, kModeSave},  {1, kModeLoad}, {2, kModeConfig}, {3, kMessage},
               {4, kMessage},            {5, kModeBackLog}, {6, kMessage},          {7, kMessage}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    // Each case starts a fresh game, so the hidden window, skipping or automatic mode that an
    // earlier item turned on does not leak into the next case.
    game.reset();
    systemFile.SetInt(CSystemFile::kAutoMessage, 0);
    OpenFinished();
    // Skipping is cleared after the menu opens, so only item 4 can leave it on.
    game->Input().SetSkipping(0);
    ClickAt(ItemX(), ItemY(c.item));
    // The press, seven blinking frames, the activation.
    EXPECT_EQ(FramesUntilLeaves(kMenu, 20), 9);
    EXPECT_EQ(game->Modes().Current(), c.mode);
    // Only the screens the menu opens record a caller. Their Param is the message window, not the
    // menu, so their back button skips the menu.
    if (c.mode != kMessage) {
      EXPECT_EQ(game->Modes().Get(c.mode)->Param(), kMessage) << "it returns to the menu's caller";
    }
    auto& message = Screen<CPrintMessageMode>(kMessage);
    // Items 3, 4 and 6 change the message window's state as they leave: they hide the window,
    // switch skipping on and switch automatic mode on.
    EXPECT_EQ(message.IsWindowHidden(), c.item == 3);
    EXPECT_EQ(game->Input().IsSkipping(), c.item == 4 ? 1 : 0);
    EXPECT_EQ(game->Settings().Get(ESetting::kAutoMessage), c.item == 6 ? 1 : 0);
  }
}

TEST_F(SystemMenuTest, KeysActAtOnceAndTheSaveScreenReturnsToTheMessageWindow) {
  const struct {
    int vk, mode;
  } keys[] = {{'S', kModeSave}, {'L', kModeLoad}, {'C', kModeConfig},
              {VK_UP, kModeBackLog}, {'A', kMessage}, {VK_SPACE, kMessage}};
  for (const auto& k : keys) {
    SCOPED_TRACE(k.vk);
    game.reset();
    OpenFinished();
    // A key acts within the one frame that follows, with no blink, unlike a click on the same
    // item.
    Key(k.vk);
    Frames(1);
    EXPECT_EQ(game->Modes().Current(), k.mode) << "no blink for a key";
  }
  // The save screen opened from the menu gives the message window as its caller, so its back
  // button leads there after its own nine frames.
  game.reset();
  OpenFinished();
  Key('S');
  Frames(1);
  ASSERT_EQ(game->Modes().Current(), kModeSave);
  RightClick();  // the save screen's back button
  EXPECT_EQ(FramesUntilLeaves(kModeSave, 20), 9);
  EXPECT_EQ(game->Modes().Current(), kMessage);
}

TEST_F(SystemMenuTest, OutsideTheStoryTheStoryItemsAreGreyAndDead) {
  MakeGame();
  OpenFinished(kModeTitle);
  for (int i = 0; i < CSystemMenuMode::kItemCount; ++i)
    EXPECT_EQ(Menu().Items().IsClickable(i), i < 3 || i > 6) << i;
  // These keys are the shortcuts for the grey items; over the title each must leave the menu and
  // the settings unchanged.
  for (int vk : {int(VK_SPACE), int(VK_SHIFT), int(VK_UP), int('A')}) {
    Key(vk);
    Frames(1);
  }
  // Ten frames after each click is longer than a blink, so any activation would already have
  // shown.
  for (int i = 3; i <= 6; ++i) {
    ClickAt(ItemX(), ItemY(i));
    Frames(10);
  }
  EXPECT_EQ(game->Modes().Current(), kMenu);
  EXPECT_EQ(game->Settings().Get(ESetting::kAutoMessage), 0);
  EXPECT_FALSE(Menu().Items().IsPressed());
}

TEST_F(SystemMenuTest, TheSkipLabelFollowsTheSkipSetting) {
  MakeGame();
  for (int setting : {0, 1}) {
    systemFile.SetInt(CSystemFile::kSkipUnread, setting);
    Open(kMenu, kMessage);
    // The label row follows kSkipUnread: it is 4 when all text is skipped and 9 otherwise.
    EXPECT_EQ(Menu().LabelRow(CSystemMenuMode::kSkip), setting ? 4 : 9);
  }
}

TEST_F(SystemMenuTest, AHeldShiftSwitchesSkippingOn) {
  OpenFinished();
  Send(WM_KEYDOWN, VK_SHIFT, 1);
  Frames(1);
  // In the key-up message, 0xC0000001 sets the previous-state and transition bits with a repeat
  // count of 1, as Windows sends it. Skipping is already on from the key-down frame.
  Send(WM_KEYUP, VK_SHIFT, static_cast<LPARAM>(0xC0000001u));
  EXPECT_EQ(game->Modes().Current(), kMessage);
  EXPECT_EQ(game->Input().IsSkipping(), 1);
}

TEST_F(SystemMenuTest, ReturningToTheTitleAsksFirst) {
  OpenFinished();
  ClickAt(ItemX(), ItemY(CSystemMenuMode::kTitle));
  // After nine frames the title item has blinked. Instead of leaving, the menu now shows its
  // confirmation.
  Frames(9);
  ASSERT_EQ(Menu().GetState(), CSystemMenuMode::kDialog);
  ASSERT_EQ(game->Modes().Current(), kMenu);
  // "No" closes the whole menu after the back blink, returning to the caller rather than to the
  // menu.
  RightClick();  // "no"
  EXPECT_EQ(FramesUntilLeaves(kMenu, 20), 9);
  EXPECT_EQ(game->Modes().Current(), kMessage);

  OpenFinished();
  ClickAt(ItemX(), ItemY(CSystemMenuMode::kTitle));
  Frames(9);
  // The dialog's "yes" button has its top-left corner at 284, 255; these offsets click inside it.
  ClickAt(284 + 20, 255 + 10);  // "yes"
  EXPECT_EQ(FramesUntilLeaves(kMenu, 20), 9);
  EXPECT_EQ(game->Modes().Current(), kModeTitle);
}

TEST_F(SystemMenuTest, ARightClickLeavesAfterTheBackItemBlinks) {
  OpenFinished();
  RightClick();
  Frames(1);
  EXPECT_TRUE(Menu().Items().IsPressed());
  EXPECT_EQ(Menu().Items().ActiveIndex(), CSystemMenuMode::kBack);
  // Eight frames, not nine: the Frames(1) above already used the press frame.
  EXPECT_EQ(FramesUntilLeaves(kMenu, 20), 8);
  EXPECT_EQ(game->Modes().Current(), kMessage);
}

// --- The CD-audio dialog -------------------------------------------------------------------------

class CdErrorTest : public MenuFixture {
 protected:
  // Writes two 0.1-second silent tracks (800 samples, one channel, 8000 Hz) where the game looks
  // for the disc's audio, which counts as the disc being present.
  void InsertDisc() {
    const std::int16_t silence[800] = {};
    const std::string track = CWavWriter::Image(silence, 800, 1, 8000);
    data.Write("cdda/track02.wav", track);
    data.Write("cdda/track03.wav", track);
  }
  CCdErrorMode& Dialog() { return Screen<CCdErrorMode>(kModeCdError); }
  // The left x and the shared y of the retry and MIDI buttons, each moved inward so that a click
  // lands inside its button.
  static constexpr int kRetryX = 284 + 20, kMidiX = 372 + 30, kButtonY = 260 + 10;
};

TEST_F(CdErrorTest, RetryWithoutADiscKeepsTheDialogAndWaitsTenFrames) {
  systemFile.SetInt(CSystemFile::kCdMusic, 1);
  MakeGame();
  Open(kModeCdError, 0);  // from the logos without a caller: the title follows
  ClickAt(kRetryX, kButtonY);
  // This click falls in the dialog's first ten frames and is ignored, so after them nothing is
  // pressed.
  Frames(10);
  EXPECT_FALSE(Dialog().Buttons().IsPressed()) << "input waits ten frames";
  // Retry blinks and finds no disc, so the dialog stays, and its input delay is set back to 10.
  ClickAt(kRetryX, kButtonY);
  Frames(9);
  EXPECT_EQ(game->Modes().Current(), kModeCdError);
  EXPECT_EQ(Dialog().InputDelay(), 10);
  // A click in the renewed delay is ignored again.
  ClickAt(kRetryX, kButtonY);
  Frames(1);
  EXPECT_FALSE(Dialog().Buttons().IsPressed());

  // With the tracks in place, retry leaves for the title, keeps CD music on and opens a CD device.
  InsertDisc();
  Frames(10);
  ClickAt(kRetryX, kButtonY);
  EXPECT_EQ(FramesUntilLeaves(kModeCdError, 20), 9);
  EXPECT_EQ(game->Modes().Current(), kModeTitle);
  EXPECT_EQ(systemFile.GetInt(CSystemFile::kCdMusic), 1);
  EXPECT_NE(game->Sound().CdDevice(), 0);
}

TEST_F(CdErrorTest, GoingOnWithoutTheDiscChoosesMidiMusic) {
  systemFile.SetInt(CSystemFile::kCdMusic, 1);
  MakeGame();
  Open(kModeCdError, kModeConfig);
  Frames(10);
  // Choosing MIDI returns to the caller, the configuration screen, and turns CD music off in the
  // system file.
  ClickAt(kMidiX, kButtonY);
  EXPECT_EQ(FramesUntilLeaves(kModeCdError, 20), 9);
  EXPECT_EQ(game->Modes().Current(), kModeConfig);
  EXPECT_EQ(systemFile.GetInt(CSystemFile::kCdMusic), 0);
}

}  // namespace
