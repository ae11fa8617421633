// The town map: which places show, which can be chosen, the hover cursor, the zoom of the chosen
// place and the number it leaves for the script, and the way to the menus.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "config/ModeNumbers.h"
#include "game/CPlaceMode.h"
#include "graphics/CBackBuffer.h"
#include "script/CVariableStore.h"
#include "tests/support/FakeServices.h"
#include "tests/support/GameFixture.h"
#include "tests/support/TextTestSupport.h"

namespace {

constexpr std::uint32_t kKey = 0xFF00FF, kMap = 0x204060, kBoxBack = 0x60A0E0, kCursor = 0xF0F0A0;
std::uint32_t ButtonColour(int place) { return 0x60A020u + static_cast<std::uint32_t>(place) * 0x000400; }
std::uint32_t CharacterColour(int n) { return 0xC04080u + static_cast<std::uint32_t>(n) * 0x000010; }

// floor((s * t + d * (256 - t)) / 256) per channel, t = level * 256 / 100.
std::uint32_t Fade(std::uint32_t s, std::uint32_t d, int level) {
  const std::uint32_t t = static_cast<std::uint32_t>(level * 256 / 100);
  std::uint32_t r = 0;
  for (int sh = 0; sh < 24; sh += 8) r |= ((((s >> sh) & 0xFF) * t + ((d >> sh) & 0xFF) * (256 - t)) >> 8) << sh;
  return r;
}
std::uint32_t Grey(std::uint32_t c) { return ((c >> 8) & 0xFF) * 0x010101u; }

// One colour with the key in the top-left corner.
std::vector<std::uint32_t> Plain(int w, int h, std::uint32_t colour) {
  std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h, colour);
  px[0] = kKey;
  return px;
}

class PlaceScreenTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    data.Write("kvrdir/var.txt",
               SjisFromUtf8("rnd week holiday date イージーモードフラグ 残り日数 残り日数表示 オプションオフ "
                            "森登場 森ボタン 川登場 川ボタン 丘登場 丘ボタン 駅登場 駅ボタン 場所9登場 場所9ボタン "
                            "場所選択番号"));
    data.Write("init/SelectPlace.xtx", SjisFromUtf8("placeName1 森 placeName2 川 placeName3 丘 placeName4 駅"));
    using text_test::WriteDwq;
    WriteDwq(data, "sys/idou_bg", std::vector<std::uint32_t>(800 * 600, kMap), 800, 600, false);
    WriteDwq(data, "sys/ta_idou_btnbg", Plain(153, 112, kBoxBack), 153, 112, false);
    WriteDwq(data, "sys/ta_idou_cur", Plain(153, 112, kCursor), 153, 112, false);
    std::vector<std::uint32_t> buttons(124 * 1020);
    for (int i = 0; i < 124 * 1020; ++i) buttons[i] = ButtonColour(i / (124 * 102) + 1);
    buttons[0] = kKey;
    WriteDwq(data, "sys/ta_idou_bt", buttons, 124, 1020, false);
    for (int n : {1, 2}) WriteDwq(data, "sys/ta_idou_chr" + std::to_string(n), Plain(116, 66, CharacterColour(n)), 116, 66, false);
    // The corner menu button (two 54x54 frames).
    WriteDwq(data, "sys/ta_menubtn", Plain(108, 54, 0x3366CC), 108, 54, false);
  }

  int Var(const char* utf8) { return g->Variables().Find(SjisFromUtf8(utf8).c_str()); }
  void SetVar(const char* utf8, int value) { g->Variables().Set(Var(utf8), value); }
  int GetVar(const char* utf8) { return g->Variables().Stored(Var(utf8)); }

  // The town of these tests: the forest (1) has character 1, the river (2) is on the map with
  // nobody there, the hill (3) is off the map though someone is there, the station (4) has
  // character 2, place 9 (its default name) character 77, whose picture does not exist.
  void Open() {
    g = &MakeGame();
    SetVar("森ボタン", 1), SetVar("森登場", 1);
    SetVar("川ボタン", 1), SetVar("川登場", 0);
    SetVar("丘ボタン", 0), SetVar("丘登場", 2);
    SetVar("駅ボタン", 1), SetVar("駅登場", 2);
    SetVar("場所9ボタン", 1), SetVar("場所9登場", 77);
    story = std::make_unique<RecordingStory>(g->Story());
    SScreenServices services = g->ScreenServices();
    services.story = story.get();
    auto mode = std::make_unique<CPlaceMode>(services, g->Variables());
    screen = mode.get();
    g->Modes().Install(kModeSelectPlace, std::move(mode));
    g->Modes().SetNext(kModeSelectPlace);
    g->SwitchMode();
    g->StepFrame(50);
  }
  void MoveTo(int x, int y) {
    platform.SetCursor(x, y);
    Send(WM_MOUSEMOVE, 0, MakeLParam(x, y));
  }
  void ClickAt(int x, int y) {
    MoveTo(x, y);
    Send(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(x, y));
    Send(WM_LBUTTONUP, 0, MakeLParam(x, y));
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) g->StepFrame(50);
  }
  static std::uint32_t Pixel(int x, int y) { return CBackBuffer::Pixels()[y * CBackBuffer::Width() + x]; }

  CEngine* g = nullptr;
  CPlaceMode* screen = nullptr;
  std::unique_ptr<RecordingStory> story;
};

TEST_F(PlaceScreenTest, NamesComeFromTheSettingsAndNameTheVariables) {
  Open();
  EXPECT_EQ(screen->PlaceName(1), SjisFromUtf8("森"));
  EXPECT_EQ(screen->PlaceName(9), SjisFromUtf8("場所9"));  // no key: the default name
  EXPECT_EQ(screen->CharacterVariable(4), Var("駅登場"));
  EXPECT_EQ(screen->ButtonVariable(4), Var("駅ボタン"));
  EXPECT_EQ(screen->ButtonVariable(9), Var("場所9ボタン"));
  // Names var.txt lacks leave the place off the map rather than reading a stray number.
  EXPECT_EQ(screen->ButtonVariable(5), -1);
  EXPECT_FALSE(screen->IsShown(5));
  EXPECT_EQ(screen->PlaceName(0), "");
  EXPECT_EQ(screen->PlaceName(11), "");
}

TEST_F(PlaceScreenTest, TheMapShowsPlacesAsTheirVariablesSay) {
  Open();
  struct {
    int place;
    bool shown, selectable;
    int character;
  } const cases[] = {
      {1, true, true, 1}, {2, true, false, 0}, {3, false, false, -1}, {4, true, true, 2}, {9, true, true, 77}, {10, false, false, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(screen->IsShown(c.place), c.shown) << c.place;
    EXPECT_EQ(screen->IsSelectable(c.place), c.selectable) << c.place;
    EXPECT_EQ(screen->Character(c.place), c.character) << c.place;
  }
  const std::uint32_t box = Fade(kBoxBack, kMap, 50);
  EXPECT_EQ(Pixel(65 + 150, 61 + 2), box);                       // the forest's box behind its button
  EXPECT_EQ(Pixel(65 + 123, 61 + 14), ButtonColour(1));          // its button, plain
  EXPECT_EQ(Pixel(65 - 25 + 10, 61 + 40 + 30), CharacterColour(1));
  EXPECT_EQ(Pixel(123 + 123, 482 + 14), Grey(ButtonColour(2)));  // the river: greyed, nobody there
  EXPECT_EQ(Pixel(123 - 25 + 10, 482 + 70), kMap);
  EXPECT_EQ(Pixel(352 + 70, 7 + 50), kMap);                      // the hill is off the map
  EXPECT_EQ(Pixel(518 + 123, 296 + 14), ButtonColour(9));        // character 77: a button, no picture
  EXPECT_EQ(Pixel(518 - 25 + 10, 296 + 70), kMap);
  // The forest's road: white, with its shadow two pixels down and right.
  EXPECT_EQ(Pixel(65 + 145, 61 + 111 + 3), 0xFFFFFFu);
  EXPECT_EQ(Pixel(65 + 145 + 2, 61 + 111 + 4), 0u);
  EXPECT_EQ(Pixel(100, 61 + 111 + 10), 0xFFFFFFu);  // the road turns left
}

TEST_F(PlaceScreenTest, AGreyedPlaceCannotBeChosen) {
  Open();
  EXPECT_EQ(screen->PlaceAt(123 + 70, 482 + 50), -1);
  EXPECT_EQ(screen->PlaceAt(352 + 70, 7 + 50), -1);
  EXPECT_EQ(screen->PlaceAt(65 + 70, 61 + 50), 1);
  EXPECT_EQ(screen->PlaceAt(518 + 70, 296 + 50), 9);
  SetVar("場所選択番号", 0);
  ClickAt(123 + 70, 482 + 50);
  Frames(30);
  EXPECT_EQ(screen->Chosen(), -1);
  EXPECT_EQ(GetVar("場所選択番号"), 0);
  EXPECT_EQ(story->runs, 0);
  // Someone arrives at the river: on the next visit it can be chosen.
  SetVar("川登場", 1);
  screen->Enter();
  EXPECT_EQ(screen->PlaceAt(123 + 70, 482 + 50), 2);
}

TEST_F(PlaceScreenTest, TheCursorFollowsThePointer) {
  Open();
  const std::uint32_t box = Fade(kBoxBack, kMap, 50);
  MoveTo(592 + 60, 92 + 50);
  Frames(1);
  EXPECT_EQ(screen->Hover(), 4);
  EXPECT_EQ(Pixel(592 + 150, 92 + 2), Fade(kCursor, box, 30));
  MoveTo(65 + 60, 61 + 50);
  Frames(1);
  EXPECT_EQ(screen->Hover(), 1);
  EXPECT_EQ(Pixel(592 + 150, 92 + 2), box) << "the station's box is put back";
  EXPECT_EQ(Pixel(65 + 150, 61 + 2), Fade(kCursor, box, 30));
}

TEST_F(PlaceScreenTest, ChoosingAPlaceStoresItsNumberAfterTheZoom) {
  Open();
  EXPECT_TRUE(screen->MaySaveNow());
  ClickAt(592 + 60, 92 + 50);
  Frames(1);
  EXPECT_EQ(screen->Chosen(), 4);
  EXPECT_FALSE(screen->MaySaveNow()) << "the zoom is no moment a save keeps";
  Frames(10);  // countdown 10: halfway, both pictures at half strength
  EXPECT_EQ(screen->Countdown(), 10);
  EXPECT_EQ(Pixel(579, 220), Fade(ButtonColour(4), kMap, 50));
  EXPECT_EQ(Pixel(400, 260), Fade(CharacterColour(2), kMap, 50));
  Frames(9);
  EXPECT_EQ(GetVar("場所選択番号"), 0);
  EXPECT_EQ(story->runs, 0);
  Frames(1);
  EXPECT_EQ(GetVar("場所選択番号"), 4);
  EXPECT_EQ(story->runs, 1);
  Frames(5);
  EXPECT_EQ(story->runs, 1);
  EXPECT_EQ(g->Modes().Current(), kModeSelectPlace);
}

TEST_F(PlaceScreenTest, ASecondClickEndsTheZoomAtOnce) {
  Open();
  ClickAt(592 + 60, 92 + 50);
  Frames(3);
  EXPECT_EQ(GetVar("場所選択番号"), 0);
  ClickAt(10, 10);
  Frames(1);
  EXPECT_EQ(GetVar("場所選択番号"), 4);
  EXPECT_EQ(story->runs, 1);
}

TEST_F(PlaceScreenTest, MenusOpenAndReturnHere) {
  Open();
  Key('S');
  Frames(1);
  EXPECT_EQ(g->Modes().Current(), kModeSave);
  EXPECT_EQ(g->Story().State().resumeMode, kModeSelectPlace);
  EXPECT_EQ(g->Modes().Get(kModeSave)->Param(), kModeSelectPlace);

  g->Modes().SetNext(kModeSelectPlace);
  g->SwitchMode();
  Frames(1);
  ClickAt(750, 30);
  Frames(1);
  EXPECT_EQ(g->Modes().Current(), kModeSystemMenu);
  EXPECT_EQ(g->Modes().Get(kModeSystemMenu)->Param(), kModeSelectPlace);
  EXPECT_EQ(screen->Chosen(), -1);
}

}  // namespace
