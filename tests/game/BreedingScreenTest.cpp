// The breeding screen driven through the engine: clicks on the slots, the looks of the slot
// buttons, the care marks, the stocks, the harvest and growth shows, the decide button, the
// menus, the description and the companion.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/CBreedingMode.h"
#include "graphics/CBackBuffer.h"
#include "tests/support/FakeServices.h"
#include "tests/support/GameFixture.h"
#include "tools/dwq/CDwqWriter.h"

namespace {

constexpr int kStock = CBreedingRules::kFirstStockVariable, kGrowth = CBreedingRules::kFirstGrowthVariable,
              kPoints = CBreedingRules::kPointsVariable;

// Colours of the test pictures; every picture's top-left pixel is its colour key.
constexpr std::uint32_t kKey = 0x000000, kBackground = 0x102030, kGrownButton = 0x80C040,
                        kGrowingButton = 0x4080C0, kWindow = 0x303090, kCompanion = 0xE0A0A0, kMark = 0xFFFF00,
                        kBarOn = 0x00FF00, kBarOff = 0x404040, kPointOn = 0xF0C000, kPointOff = 0x605040,
                        kPointsBar = 0x302010, kStockLabel = 0xA0A0F0, kGrowingLabel = 0x60F060, kInsect = 0xE06020;
// Glyph g of the stock digits is a block of this colour + g + 1.
constexpr std::uint32_t kDigit = 0x500000;

// floor((s * t + d * (256 - t)) / 256) per channel, t = level * 256 / 100: a faded blit.
std::uint32_t Fade(std::uint32_t s, std::uint32_t d, int level) {
  const std::uint32_t t = static_cast<std::uint32_t>(level * 256 / 100);
  std::uint32_t r = 0;
  for (int sh = 0; sh < 24; sh += 8) r |= ((((s >> sh) & 0xFF) * t + ((d >> sh) & 0xFF) * (256 - t)) >> 8) << sh;
  return r;
}

// The story as the screen sees it, noting each request to let the script run.
class WatchedStory : public RecordingStory {
 public:
  using RecordingStory::RecordingStory;
  void SetScriptRunning(bool running) override {
    runRequests.push_back(running);
    RecordingStory::SetScriptRunning(running);
  }
  std::vector<bool> runRequests;
};

class BreedingScreenTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    Picture("ikusei_bg", 800, 600, [](int, int) { return kBackground; });
    // Grown frames in the left column, growing frames in the right one.
    Picture("ta_iku_bt", 268, 744, [](int x, int) { return x < 134 ? kGrownButton : kGrowingButton; });
    Picture("ta_iku_meswin", 544, 108, [](int, int) { return kWindow; });
    Picture("ta_ikujin1", 266, 578, [](int, int) { return kCompanion; });
    Picture("ta_iku_maru", 270, 54, [](int, int) { return kMark; });
    Picture("ta_iku_baron", 100, 9, [](int, int) { return kBarOn; });
    Picture("ta_iku_baroff", 100, 9, [](int, int) { return kBarOff; });
    Picture("ta_iku_kettei", 116, 38, [](int x, int) { return x < 58 ? 0x111111u : 0x222222u; });
    Picture("ta_menubtn", 108, 54, [](int, int) { return 0x5050A0u; });
    Picture("ta_iku_on", 10, 20, [](int, int) { return kPointOn; });
    Picture("ta_iku_off", 10, 20, [](int, int) { return kPointOff; });
    Picture("ta_iku_bar", 292, 14, [](int, int) { return kPointsBar; });
    Picture("ta_iku_syoyu", 50, 18, [](int, int) { return kStockLabel; });
    Picture("ta_ikusei", 50, 18, [](int, int) { return kGrowingLabel; });
    Picture("ta_font_iku", 100, 18, [](int x, int) { return kDigit + static_cast<std::uint32_t>(x / 10) + 1; });
    Picture("ta_iku_mushi", 96, 50, [](int, int) { return kInsect; });
  }

  // A paletted picture in dwq/sys whose top-left pixel is the key.
  void Picture(const char* name, int w, int h, const std::function<std::uint32_t(int, int)>& colour) {
    std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) px[static_cast<std::size_t>(y) * w + x] = x == 0 && y == 0 ? kKey : colour(x, y);
    CDwqWriter::Bytes bytes;
    ASSERT_TRUE(CDwqWriter::Write('0', px.data(), nullptr, w, h, bytes));
    data.Write(std::string("dwq/sys/") + name + ".dwq", std::string(bytes.begin(), bytes.end()));
  }

  // The game with the breeding screen installed (a new game's table, normal half) and entered.
  void Open(bool easy = false) {
    g = &MakeGame();
    SScreenServices services = g->ScreenServices();
    services.sound = &sound;
    story = std::make_unique<WatchedStory>(g->Story());
    services.story = story.get();
    g->Modes().Install(kModeBreeding, std::make_unique<CBreedingMode>(services, g->Variables()));
    screen = static_cast<CBreedingMode*>(g->Modes().Get(kModeBreeding));
    screen->ResetBreeding(easy);
    Point(0, 0);
    Enter();
  }
  void Enter() {
    g->Modes().SetNext(kModeBreeding);
    g->SwitchMode();
    g->StepFrame(50);
    sound.systemSounds.clear();
  }
  void Point(int x, int y) {
    platform.SetCursor(x, y);
    Send(WM_MOUSEMOVE, 0, MakeLParam(x, y));
  }
  void ClickAt(int x, int y) {
    Point(x, y);
    Send(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(x, y));
    Send(WM_LBUTTONUP, 0, MakeLParam(x, y));
    g->StepFrame(50);
  }
  // A frame drawn whole, as after entering or a menu.
  void FullFrame() {
    CBackBuffer::RequestFullRedraw();
    g->StepFrame(50);
  }
  static std::uint32_t Pixel(int x, int y) { return CBackBuffer::Pixels()[y * CBackBuffer::Width() + x]; }
  // A pixel inside slot i's button, clear of its bar and labels.
  static std::uint32_t ButtonPixel(int slot) {
    const SRect b = CBreedingMode::SlotButton(slot);
    return Pixel(b.x + 10, b.y + 10);
  }
  int Var(int n) const { return g->Variables().Get(n); }
  void SetVar(int n, int v) { g->Variables().Set(n, v); }

  CEngine* g = nullptr;
  CBreedingMode* screen = nullptr;
  FakeSound sound;
  std::unique_ptr<WatchedStory> story;
};

TEST_F(BreedingScreenTest, ClicksOnTheSlots) {
  struct SCase {
    const char* what;
    int x, y;
    std::function<void(CVariableStore&)> before;
    int points;
    std::vector<int> sounds;
    int variable, value;  // a variable the click changed (or left) and its value
    int completeShow, harvestShow;
  };
  const auto none = [](CVariableStore&) {};
  const SCase cases[] = {
      {"gap between slots 0 and 1", 23 + 134 + 4, 290, none, 5, {}, kGrowth + 1, 0, -1, -1},
      {"gap between rows 0 and 1", 80, 260 + 62 + 19, none, 5, {}, kStock + 0, 5, -1, -1},
      {"left of the slots", 10, 290, none, 5, {}, kStock + 0, 5, -1, -1},
      {"slot 1 grows", 23 + 142 + 60, 290, none, 4, {0}, kGrowth + 1, 20, -1, -1},
      {"slot 4 from 90 is complete", 60, 390, [](CVariableStore& v) { v.Set(kGrowth + 4, 90); }, 4, {2},
       kGrowth + 4, 100, 4, -1},
      {"slot 0 is harvested", 60, 290, none, 4, {2}, kStock + 0, 8, -1, 0},
      {"slot 0 at 98 fills to 99", 60, 290, [](CVariableStore& v) { v.Set(kStock + 0, 98); }, 4, {2}, kStock + 0,
       99, -1, 0},
      {"slot 0 full", 60, 290, [](CVariableStore& v) { v.Set(kStock + 0, 99); }, 5, {}, kStock + 0, 99, -1, -1},
      {"slot 2 waits for slot 1", 23 + 284 + 60, 290, none, 5, {}, kGrowth + 2, 0, -1, -1},
      {"no points left", 23 + 142 + 60, 290, [](CVariableStore& v) { v.Set(kPoints, 0); }, 0, {}, kGrowth + 1, 0,
       -1, -1},
  };
  Open();
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    screen->ResetBreeding(false);
    c.before(g->Variables());
    Enter();
    ClickAt(c.x, c.y);
    EXPECT_EQ(Var(kPoints), c.points);
    EXPECT_EQ(sound.systemSounds, c.sounds);
    EXPECT_EQ(Var(c.variable), c.value);
    EXPECT_EQ(screen->CompleteShowSlot(), c.completeShow);
    EXPECT_EQ(screen->HarvestShowSlot(), c.harvestShow);
    EXPECT_EQ(g->Modes().Current(), kModeBreeding);
  }
}

TEST_F(BreedingScreenTest, ShowsRunTheirFramesAndEnd) {
  Open();
  EXPECT_TRUE(screen->MaySaveNow());
  SetVar(kGrowth + 4, 90);
  ClickAt(60, 390);
  for (int n = 1; n < CBreedingMode::kShowCompleteFrames; ++n) g->StepFrame(50);
  EXPECT_EQ(screen->CompleteShowSlot(), 4);
  EXPECT_FALSE(screen->MaySaveNow()) << "a show is no moment a save keeps";
  g->StepFrame(50);
  EXPECT_EQ(screen->CompleteShowSlot(), -1);
  // Its last drawing takes the insect away; then the screen may be saved again.
  g->StepFrame(50);
  EXPECT_TRUE(screen->MaySaveNow());
}

TEST_F(BreedingScreenTest, ButtonLooksFollowTheRulesAndThePoints) {
  Open();
  SetVar(kStock + 8, 99);  // grown and full: grey
  struct SCase {
    int points;
    std::uint32_t slot0, slot1, slot8;
  };
  // Slot 0 can be harvested, slot 1 can grow; without points both are red.
  const SCase cases[] = {
      {0, kGrownButton & 0xFF0000, kGrowingButton & 0xFF0000, 0xC0C0C0},
      {1, kGrownButton, kGrowingButton, 0xC0C0C0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.points);
    SetVar(kPoints, c.points);
    FullFrame();
    EXPECT_EQ(ButtonPixel(0), c.slot0);
    EXPECT_EQ(ButtonPixel(1), c.slot1);
    EXPECT_EQ(ButtonPixel(8), c.slot8);
    // Slot 2 cannot grow yet: faded into the background, neither plain nor red.
    EXPECT_NE(ButtonPixel(2), kGrowingButton);
    EXPECT_NE(ButtonPixel(2), kGrowingButton & 0xFF0000);
    EXPECT_NE(ButtonPixel(2), kBackground);
  }
}

TEST_F(BreedingScreenTest, TheSlotUnderThePointerIsTintedWhenItCanAct) {
  Open();
  Point(23 + 142 + 60, 290);  // slot 1, growable
  g->StepFrame(50);
  g->StepFrame(50);
  EXPECT_EQ(screen->HoverSlot(), 1);
  const std::uint32_t tinted = ButtonPixel(1);
  EXPECT_NE(tinted, kGrowingButton);
  // The tint leans towards its yellow: red and green grow, blue falls.
  EXPECT_GT(tinted >> 16 & 0xFF, kGrowingButton >> 16 & 0xFF);
  EXPECT_LT(tinted & 0xFF, kGrowingButton & 0xFF);
  SetVar(kPoints, 0);
  FullFrame();
  EXPECT_EQ(ButtonPixel(1), kGrowingButton & 0xFF0000);
}

TEST_F(BreedingScreenTest, OutOfRangeValuesAreDrawnWithinRange) {
  Open();
  const SRect b4 = CBreedingMode::SlotButton(4), b5 = CBreedingMode::SlotButton(5);
  SetVar(kGrowth + 4, 250);
  SetVar(kStock + 4, INT_MAX);
  SetVar(kGrowth + 5, -40);
  SetVar(kStock + 5, INT_MIN);
  SetVar(kPoints, 1000);
  SetVar(CBreedingRules::kHalfVariable, -7);
  FullFrame();
  // The bar of a growth above 100 is full, and one below 0 empty.
  EXPECT_EQ(Pixel(b4.x + 21 + 99, b4.y + 45 + 4), kBarOn);
  EXPECT_EQ(Pixel(b4.x + 21 + 1, b4.y + 45 + 4), kBarOn);
  EXPECT_EQ(Pixel(b5.x + 21 + 1, b5.y + 45 + 4), kBarOff);
  EXPECT_EQ(Pixel(b5.x + 21 + 99, b5.y + 45 + 4), kBarOff);
  // Slot 5 still grows from 0 by the easy half's 25.
  ClickAt(b5.x + 60, b5.y + 30);
  EXPECT_EQ(Var(kGrowth + 5), 25);
}

TEST_F(BreedingScreenTest, DecideButtonLetsTheScriptRun) {
  Open();
  Point(731 + 20, 551 + 20);
  g->StepFrame(50);
  EXPECT_TRUE(story->runRequests.empty());
  ClickAt(731 + 20, 551 + 20);
  EXPECT_EQ(story->runRequests, std::vector<bool>{true});
  EXPECT_EQ(sound.systemSounds, std::vector<int>{0});
  EXPECT_EQ(Var(kPoints), 5);
}

TEST_F(BreedingScreenTest, MenusOpenedFromHereReturnHere) {
  Open();
  Key('S');
  g->StepFrame(50);
  EXPECT_EQ(g->Modes().Current(), kModeSave);
  EXPECT_EQ(g->Modes().Get(kModeSave)->Param(), kModeBreeding);
  EXPECT_EQ(g->Story().State().resumeMode, kModeBreeding);
  EXPECT_EQ(sound.systemSounds, std::vector<int>{0});

  g->Story().SetResumeMode(kModePrintMessage);
  Enter();
  ClickAt(732 + 27, 11 + 27);  // the menu button in the corner
  EXPECT_EQ(g->Modes().Current(), kModeSystemMenu);
  EXPECT_EQ(g->Modes().Get(kModeSystemMenu)->Param(), kModeBreeding);
  EXPECT_EQ(g->Story().State().resumeMode, kModeBreeding);
}

TEST_F(BreedingScreenTest, TheDescriptionComesWhenThePointerRests) {
  data.Write("init/Breeding.xtx", SjisFromUtf8("desc1_0 ハネムシ\ndesc1_2 よく跳ぶ\ndesc11_1 最後"));
  Open();
  EXPECT_EQ(screen->Description(1, 0), SjisFromUtf8("ハネムシ"));
  EXPECT_EQ(screen->Description(1, 1), "");
  EXPECT_EQ(screen->Description(1, 2), SjisFromUtf8("よく跳ぶ"));
  EXPECT_EQ(screen->Description(11, 1), SjisFromUtf8("最後"));
  EXPECT_EQ(screen->Description(12, 0), "");

  const int wx = 26 + 300, wy = 135 + 100;  // the window's lower edge, clear of the text
  Point(23 + 142 + 60, 290);
  for (int frame = 0; frame < 10; ++frame) {
    g->StepFrame(50);
    EXPECT_EQ(Pixel(wx, wy), kBackground) << frame;
  }
  g->StepFrame(50);
  EXPECT_EQ(screen->HoverCount(), 10);
  EXPECT_EQ(Pixel(wx, wy), kWindow);
  // Ordinary frames keep it, also where the slot's own area reaches into the window.
  g->StepFrame(50);
  g->StepFrame(50);
  EXPECT_EQ(Pixel(23 + 142 + 10, 241), kWindow);
  // Another slot starts the count again.
  Point(23 + 284 + 60, 290);
  g->StepFrame(50);
  EXPECT_EQ(Pixel(wx, wy), kBackground);
}

TEST_F(BreedingScreenTest, TheCompanionAndHerMarks) {
  data.Write("kvrdir/var.txt", SjisFromUtf8("rnd week holiday date イージーモードフラグ 育成画面紫愛"));
  Open();
  EXPECT_EQ(Pixel(534 + 100, 22 + 300), kBackground);
  const int flag = g->Variables().Find(SjisFromUtf8("育成画面紫愛").c_str());
  ASSERT_GE(flag, 0);
  SetVar(flag, 1);
  Enter();
  EXPECT_EQ(Pixel(534 + 100, 22 + 300), kCompanion);

  const int mx = 631 + 27, my = 137 + 27;  // inside mark 0
  Point(23 + 426 + 60, 290);                // slot 3, whose area reaches under mark 4
  g->StepFrame(50);                         // the slot changes: count 0
  for (int count = 1; count < 6; ++count) {
    g->StepFrame(50);
    EXPECT_EQ(Pixel(mx, my), kCompanion) << count;
  }
  g->StepFrame(50);
  EXPECT_EQ(screen->HoverCount(), 6);
  EXPECT_EQ(Pixel(mx, my), kMark);
  // The fifth mark comes with the description; the ordinary frames after it restore the slot's
  // area and keep the mark's lower part there, and the companion the background holds.
  for (int count = 7; count <= 12; ++count) g->StepFrame(50);
  EXPECT_EQ(screen->HoverCount(), 12);
  EXPECT_EQ(Pixel(512 + 40, 198 + 50), kMark);
  EXPECT_EQ(Pixel(575, 250), kCompanion);
}

TEST_F(BreedingScreenTest, TheCareMarksShowThePointsLeft) {
  Open();
  for (int points : {0, 3, 10}) {
    SCOPED_TRACE(points);
    SetVar(kPoints, points);
    FullFrame();
    for (int k = 0; k < 10; ++k) {
      EXPECT_EQ(Pixel(31 + 32 * k + 5, 555 + 10), k < points ? kPointOn : kPointOff) << k;
      // The bar (36..327) shows between the marks.
      if (k < 9) {
        EXPECT_EQ(Pixel(31 + 32 * k + 20, 559 + 7), kPointsBar) << "the bar after mark " << k;
      }
    }
  }
}

// Grown slots show their stock (two digits, no leading zero, at most 99) after its label;
// growing slots show the growing label and no number.
TEST_F(BreedingScreenTest, GrownSlotsShowTheirStockGrowingSlotsTheirLabel) {
  Open();  // the normal half: slots 0, 4, 8 and 11 start grown
  SetVar(kStock + 4, 37);
  SetVar(kStock + 8, 99);
  SetVar(kStock + 11, 150);
  FullFrame();
  auto digit = [](int g) { return kDigit + static_cast<std::uint32_t>(g) + 1; };
  const struct {
    int slot;
    std::uint32_t label, tens, ones;  // at x + 51, x + 111, x + 121 (x + 71 for the growing label)
  } cases[] = {
      {0, kStockLabel, kBackground, digit(5)},
      {4, kStockLabel, digit(3), digit(7)},
      {8, kStockLabel, digit(9), digit(9)},
      {11, kStockLabel, digit(9), digit(9)},  // 150 is shown as 99
      {1, kGrowingLabel, kGrowingLabel, kBackground},  // the label reaches over the tens place
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot);
    const SRect b = CBreedingMode::SlotButton(c.slot);
    const int y = b.y + 57 + 9;
    EXPECT_EQ(Pixel(b.x + (c.label == kStockLabel ? 51 : 71) + 5, y), c.label);
    EXPECT_EQ(Pixel(b.x + 111 + 5, y), c.tens);
    EXPECT_EQ(Pixel(b.x + 121 + 5, y), c.ones);
  }
}

// A harvest sends the insect up out of its slot, two pixels a frame, fading as it goes.
TEST_F(BreedingScreenTest, TheHarvestShowFliesUpAndFades) {
  Open();
  const SRect b = CBreedingMode::SlotButton(4);
  const int x = b.x + 18 + 48;
  ClickAt(b.x + 60, b.y + 30);
  ASSERT_EQ(screen->HarvestShowSlot(), 4);
  for (int n = 10; n >= 1; --n) {
    SCOPED_TRACE(n);
    const int top = b.y - 2 * n;
    EXPECT_EQ(Pixel(x, top), Fade(kInsect, kBackground, n * 5 + 20));
    EXPECT_EQ(Pixel(x, top - 1), kBackground);
    g->StepFrame(50);
  }
  EXPECT_EQ(screen->HarvestShowSlot(), -1);
  EXPECT_EQ(Pixel(x, b.y - 2), kBackground) << "gone with the show";
}

// A slot grown to 100 gets its insect for twenty frames, rising a pixel a frame and blinking in
// a cycle of four levels.
TEST_F(BreedingScreenTest, TheCompleteShowRisesAndBlinks) {
  Open();
  SetVar(kGrowth + 5, 90);
  const SRect b = CBreedingMode::SlotButton(5);
  ClickAt(b.x + 60, b.y + 30);
  ASSERT_EQ(screen->CompleteShowSlot(), 5);
  Point(5, 5);  // off the slots: the button is drawn untinted under the insect
  const int x = b.x + 18 + 10;
  for (int n = 19; n >= 12; --n) {
    SCOPED_TRACE(n);
    g->StepFrame(50);
    const int level = ((n % 4 == 3 ? 1 : n % 4) * 3 + 3) * 10;
    EXPECT_EQ(Pixel(x, b.y + 20), Fade(kInsect, kGrownButton, level));
    EXPECT_EQ(Pixel(x, b.y + n - 20), Fade(kInsect, kBackground, level)) << "its top row";
    EXPECT_EQ(Pixel(x, b.y + n - 21), kBackground);
  }
}

}  // namespace
