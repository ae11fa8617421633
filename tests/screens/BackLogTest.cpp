// The backlog: its ring of lines with voices and colours, and the screen that pages over it,
// replays voices and returns to the screen that opened it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/CBackLogMode.h"
#include "screens/CBackLogStore.h"
#include "script/ScriptCodes.h"
#include "tests/support/FakeServices.h"
#include "tests/support/GameFixture.h"

namespace {

std::string Line(int i) { return "L" + std::to_string(i); }

// The text of page row r.
std::string Row(const CBackLogStore& s, int r) { return s.Text(s.SlotOfRow(r)); }

TEST(BackLogStore, TheRingKeepsTheLast255LinesAndPagesOverThem) {
  CBackLogStore s(15);
  for (int i = 0; i < 300; ++i) s.AddLine(Line(i).c_str(), 255, 255, 255);
  EXPECT_EQ(s.Count(), 255);
  s.ShowLastPage();
  EXPECT_EQ(Row(s, 0), Line(285));
  EXPECT_EQ(Row(s, 14), Line(299));
  EXPECT_FALSE(s.CanMoveDown());
  EXPECT_FALSE(s.ScrollDown(1));
  int steps = 0;
  while (s.ScrollUp(1)) ++steps;
  EXPECT_EQ(steps, 240);
  EXPECT_EQ(Row(s, 0), Line(45)) << "the line stored 255 lines before the newest, and nothing older";
  // Moves of several rows stop at the ends.
  EXPECT_TRUE(s.ScrollDown(10));
  EXPECT_EQ(Row(s, 0), Line(55));
  EXPECT_TRUE(s.ScrollDown(1000));
  EXPECT_EQ(Row(s, 14), Line(299));
  EXPECT_TRUE(s.ScrollUp(3));
  EXPECT_EQ(Row(s, 14), Line(296));
}

TEST(BackLogStore, AFewLinesShowFromTheFirstRowAndDoNotScroll) {
  CBackLogStore s(15);
  for (int i = 0; i < 5; ++i) s.AddLine(Line(i).c_str(), 1, 2, 3);
  s.ShowLastPage();
  EXPECT_EQ(s.ShownRows(), 5);
  EXPECT_EQ(Row(s, 0), Line(0));
  EXPECT_FALSE(s.CanMoveUp());
  EXPECT_FALSE(s.CanMoveDown());
  EXPECT_FALSE(s.ScrollUp(2));
  EXPECT_EQ(s.Colour(s.SlotOfRow(0)), 0x010203u);
  CBackLogStore empty;
  empty.ShowLastPage();
  EXPECT_EQ(empty.ShownRows(), 0);
  EXPECT_EQ(empty.Top(), 0);
}

TEST(BackLogStore, LongTextsAndVoiceNamesAreCut) {
  CBackLogStore s;
  s.SetVoice(std::string(20, 'v').c_str());
  s.AddLine(std::string(200, 'x').c_str(), 0, 0, 0);
  EXPECT_EQ(std::string(s.Text(0)), std::string(126, 'x'));
  EXPECT_EQ(std::string(s.Voice(0)), std::string(14, 'v'));
}

// A voice belongs to the next line added; it never outlives its line, not even round the ring.
TEST(BackLogStore, AVoiceBelongsToTheNextLineOnly) {
  CBackLogStore s(15);
  s.SetVoice("aki_0001");
  s.AddLine("speaker", 255, 255, 255);
  s.AddLine("text", 255, 255, 255);
  EXPECT_STREQ(s.Voice(0), "aki_0001");
  EXPECT_FALSE(s.HasVoice(1));
  s.SetVoice("aki_0002");
  s.SetVoice(nullptr);  // a missing name clears the pending slot
  s.AddLine("plain", 255, 255, 255);
  EXPECT_FALSE(s.HasVoice(2));
  for (int i = 0; i < 256; ++i) s.AddLine("filler", 255, 255, 255);
  EXPECT_EQ(std::string(s.Text(0)), "filler");
  EXPECT_FALSE(s.HasVoice(0)) << "the slot was reused: its old voice is gone";
}

TEST(BackLogStore, RecolouringCountsBackFromTheNewestLine) {
  CBackLogStore s;
  for (int i = 0; i < 3; ++i) s.AddLine(Line(i).c_str(), 255, 255, 255);
  s.RecolourLine(1, 1, 1, 1);
  s.RecolourLine(3, 3, 3, 3);
  for (int back : {0, 4, -1, 1000}) s.RecolourLine(back, 9, 9, 9);  // nothing stored there
  EXPECT_EQ(s.Colour(2), 0x010101u);
  EXPECT_EQ(s.Colour(1), 0xFFFFFFu);
  EXPECT_EQ(s.Colour(0), 0x030303u);
  EXPECT_EQ(s.Colour(255), 0u);
}

class BackLogScreenTest : public GameFixture {
 protected:
  // The game, with a backlog page whose voice player the test watches.
  CEngine& Make(int lines) {
    g = &MakeGame();
    SScreenServices services = g->ScreenServices();
    services.sound = &sound;
    g->Modes().Install(kModeBackLog, std::make_unique<CBackLogMode>(services));
    screen = static_cast<CBackLogMode*>(g->Modes().Get(kModeBackLog));
    for (int i = 0; i < lines; ++i) g->Story().AddBacklogText(Line(i).c_str(), 255, 255, 255);
    return *g;
  }
  // Opens the page as a screen does, and waits out the frames that ignore input.
  void Open(int caller = kModeSelectMessage) {
    g->Modes().SetModeParam(kModeBackLog, caller);
    g->Modes().SetNext(kModeBackLog);
    g->SwitchMode();
    for (int i = 0; i < CBackLogMode::kInputGuard; ++i) g->StepFrame(50);
  }
  const CBackLogStore& Store() const { return screen->Store(); }
  void Click(int x, int y, std::uint32_t down = WM_LBUTTONDOWN, std::uint32_t up = WM_LBUTTONUP) {
    platform.SetCursor(x, y);
    Send(down);
    g->StepFrame(50);
    Send(up);
    g->StepFrame(50);  // a hand lets go before it clicks again
  }
  void Wheel(int delta) {
    Send(WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<std::uint16_t>(delta)) << 16);
    g->StepFrame(50);
  }

  CEngine* g = nullptr;
  FakeSound sound;
  CBackLogMode* screen = nullptr;
};

TEST_F(BackLogScreenTest, TheEngineStartsTheLogWithItsTwoHeadingLines) {
  Make(0);
  EXPECT_EQ(Store().Count(), 2);
  EXPECT_EQ(std::string(Store().Text(1)), SjisFromUtf8("―――――――――――――――――――――――"));
  EXPECT_EQ(screen->DownArrowY(), 32 + 18 * 24);
}

TEST_F(BackLogScreenTest, TheWheelKeysAndArrowsPageByTheirSteps) {
  Make(100);
  platform.SetCursor(700, 300);
  // From a page 30 rows above the last: how far each input moves the first row.
  const struct {
    const char* what;
    int vk;            // key, or 0
    int wheel;         // wheel delta, or 0
    int clickX, clickY;  // left click, or -1
    int moved;
  } cases[] = {
      {"wheel up", 0, 120, -1, -1, -2},        {"wheel down", 0, -120, -1, -1, 2},
      {"Up key", VK_UP, 0, -1, -1, -2},        {"Down key", VK_DOWN, 0, -1, -1, 2},
      {"Left", VK_LEFT, 0, -1, -1, -5},        {"numeric 4", VK_NUMPAD4, 0, -1, -1, -5},
      {"Right", VK_RIGHT, 0, -1, -1, 5},       {"numeric 6", VK_NUMPAD6, 0, -1, -1, 5},
      {"Page Up", VK_PRIOR, 0, -1, -1, -10},   {"Insert", VK_INSERT, 0, -1, -1, -10},
      {"Page Down", VK_NEXT, 0, -1, -1, 10},   {"Delete", VK_DELETE, 0, -1, -1, 10},
      {"up arrow", 0, 0, 395, 32 + 48 + 5, -1}, {"down arrow", 0, 0, 395, 32 + 18 * 24 + 5, 1},
      {"beside the arrows", 0, 0, 385, 32 + 48 + 5, 0},
  };
  Open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    screen->Store().ShowLastPage();
    screen->Store().ScrollUp(30);
    const int before = Store().Top();
    if (c.vk) {
      Key(c.vk);
      g->StepFrame(50);
    } else if (c.wheel) {
      Wheel(c.wheel);
    } else {
      Click(c.clickX, c.clickY);
    }
    int moved = CBackLogStore::Wrap(Store().Top() - before);
    if (moved >= CBackLogStore::kSlots / 2) moved -= CBackLogStore::kSlots;
    EXPECT_EQ(moved, c.moved);
    EXPECT_EQ(g->Modes().Current(), kModeBackLog);
  }
}

// Scrolling down past the newest line, or a right click anywhere, returns to the caller.
TEST_F(BackLogScreenTest, LeavingReturnsToTheScreenThatOpenedIt) {
  const struct {
    const char* what;
    int vk, wheel;
    bool right;
    bool fromMiddle;
  } ways[] = {{"wheel down", 0, -120, false, false}, {"Right", VK_RIGHT, 0, false, false},
              {"Page Down", VK_NEXT, 0, false, false}, {"Delete", VK_DELETE, 0, false, false},
              {"right click", 0, 0, true, true}};
  for (const auto& w : ways) {
    SCOPED_TRACE(w.what);
    Make(40);
    Open(kModeSelectMessage);
    if (w.fromMiddle) screen->Store().ScrollUp(10);
    if (w.right) {
      Click(400, 300, WM_RBUTTONDOWN, WM_RBUTTONUP);
    } else if (w.vk) {
      Key(w.vk);
      g->StepFrame(50);
    } else {
      Wheel(w.wheel);
    }
    EXPECT_EQ(g->Modes().Current(), kModeSelectMessage);
    game.reset();
  }
  // At the top, scrolling up stays; without a caller the page returns to the message window.
  Make(3);
  Open(0);
  Wheel(120);
  Key(VK_PRIOR);
  g->StepFrame(50);
  EXPECT_EQ(g->Modes().Current(), kModeBackLog);
  Wheel(-120);
  EXPECT_EQ(g->Modes().Current(), kModePrintMessage);
}

TEST_F(BackLogScreenTest, TheFirstFramesAfterEnteringIgnoreInput) {
  Make(40);
  g->Modes().SetModeParam(kModeBackLog, kModePrintMessage);
  g->Modes().SetNext(kModeBackLog);
  g->SwitchMode();
  const int top = Store().Top();
  for (int i = 0; i < CBackLogMode::kInputGuard; ++i) {
    Wheel(120);
    EXPECT_EQ(Store().Top(), top);
  }
  Wheel(120);
  EXPECT_NE(Store().Top(), top);
}

// The voice command names the voice of the next line; a choice coming first takes it. Clicking
// a row's note plays its voice again.
TEST_F(BackLogScreenTest, AVoicedLineReplaysItsVoice) {
  Make(0);
  g->Runner().SystemCommand(static_cast<int>(script::kSysVoice), 0, nullptr, "aki_0001");
  g->Story().AddBacklogText(SjisFromUtf8("アキ").c_str(), 255, 170, 200);
  g->Story().AddBacklogText("text", 255, 255, 255);
  g->Runner().SystemCommand(static_cast<int>(script::kSysVoice), 0, nullptr, "aki_0002");
  g->Story().AddBacklogText("\x81\x40", 255, 255, 255);  // a choice's first line
  g->Story().AddBacklogText(SjisFromUtf8("アキ").c_str(), 255, 170, 200);
  EXPECT_STREQ(Store().Voice(Store().Next() - 4), "aki_0001");
  EXPECT_STREQ(Store().Voice(Store().Next() - 2), "aki_0002");
  EXPECT_FALSE(Store().HasVoice(Store().Next() - 1));

  Open();
  // Rows: the two heading lines, then the speaker line with the first voice.
  const int iconX = screen->PrintX() - CBackLogMode::kIconDX + 3;
  Click(iconX, screen->RowY(2) + 3);
  Click(iconX, screen->RowY(3) + 3);  // a row without a voice
  Click(iconX + 30, screen->RowY(4) + 3);  // the row's text, not its note
  Click(iconX, screen->RowY(4) + 3);
  EXPECT_EQ(sound.voices, (std::vector<std::string>{"aki_0001", "aki_0002"}));
}

TEST_F(BackLogScreenTest, HostileLayoutValuesAreHeldToAPage) {
  data.Write("init/BackLog.xtx", "printLines 100000 nextY 0 fontSize 0 printY -40");
  Make(300);
  EXPECT_EQ(Store().PageLines(), CBackLogStore::kMaxPageLines);
  EXPECT_EQ(screen->NextY(), 1);
  Open();
  Wheel(120);
  screen->Draw();
  EXPECT_EQ(g->Modes().Current(), kModeBackLog);
}

}  // namespace
