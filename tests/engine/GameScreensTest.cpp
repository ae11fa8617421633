// The game commands' step on the engine: the screen a command opens is prepared from the
// variables first, the days run on across the year's end, a new game resets the breeding table by
// the easy flag, and a game saved on a game screen comes back to it as it was saved.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "config/ModeNumbers.h"
#include "engine/CModeTable.h"
#include "engine/CStoryCommands.h"
#include "game/CCalendarMode.h"
#include "graphics/CBackBuffer.h"
#include "platform/CTextCodec.h"
#include "screens/CMessageWindow.h"
#include "save/CSaveData.h"
#include "script/CVariableStore.h"
#include "tests/support/GameFixture.h"
#include "tests/support/ScriptProject.h"
#include "tests/support/TextTestSupport.h"

namespace {

using GameScreensTest = GameFixture;

// A sheet of `cells` equal cells in a row, cell i coloured base + i + 1; the top-left pixel is
// the colour key.
std::vector<std::uint32_t> CellSheet(int cells, int w, int h, std::uint32_t base) {
  std::vector<std::uint32_t> px(static_cast<std::size_t>(cells) * w * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < cells * w; ++x)
      px[static_cast<std::size_t>(y) * cells * w + x] = base + static_cast<std::uint32_t>(x / w) + 1;
  px[0] = 0xFF00FF;
  return px;
}

// In the fixture's var.txt: 3 date, 4 イージーモードフラグ, 5 残り日数, 6 残り日数表示.
TEST_F(GameScreensTest, TheCalendarShowsTheDateAndTheDaysLeftOnlyWhenTheStoryCountsThem) {
  CEngine& g = MakeGame();
  auto* calendar = static_cast<CCalendarMode*>(g.Modes().Get(kModePrintCalendar));
  ASSERT_NE(calendar, nullptr);
  const struct {
    int show, left, expected;
  } cases[] = {{1, 12, 12}, {0, 12, -1}, {1, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.show);
    g.Variables().Set(3, 415);
    g.Variables().Set(5, c.left);
    g.Variables().Set(6, c.show);
    EXPECT_FALSE(g.Commands().OpenGameScreen(2, kModePrintCalendar)) << "the story waits for the screen";
    EXPECT_EQ(g.Modes().Next(), kModePrintCalendar);
    EXPECT_EQ(calendar->Date(), 415);
    EXPECT_EQ(calendar->DaysLeft(), c.expected);
  }
}

// The year's end as the player meets it: the system script counts the days on across 12/31 and
// each morning's script notes "week" and "holiday" and shows the calendar, with the plate over it.
TEST_F(GameScreensTest, TheDaysRunOnAcrossTheYearsEnd) {
  using text_test::WriteDwq;
  constexpr std::uint32_t kPageMonth = 0x100000, kPageDay = 0x200000, kPlateMonth = 0x300000, kPlateDay = 0x400000,
                          kPlateWeek = 0x500000;
  WriteDwq(data, "sys/days_bg", std::vector<std::uint32_t>(800 * 600, 0x204060), 800, 600, false);
  WriteDwq(data, "sys/ta_days_month", CellSheet(12, 215, 123, kPageMonth), 12 * 215, 123, false);
  // The page's days stand seven to a row, day d coloured kPageDay + d.
  std::vector<std::uint32_t> days(1190 * 620);
  for (int y = 0; y < 620; ++y)
    for (int x = 0; x < 1190; ++x)
      days[static_cast<std::size_t>(y) * 1190 + x] = kPageDay + static_cast<std::uint32_t>((y / 124) * 7 + x / 170 + 1);
  days[0] = 0xFF00FF;
  WriteDwq(data, "sys/ta_days_day", days, 1190, 620, false);
  WriteDwq(data, "sys/ta_cld_month", CellSheet(12, 60, 36, kPlateMonth), 720, 36, false);
  WriteDwq(data, "sys/ta_cld_day", CellSheet(31, 35, 33, kPlateDay), 1085, 33, false);
  WriteDwq(data, "sys/ta_cld_week", CellSheet(7, 43, 21, kPlateWeek), 301, 21, false);
  ASSERT_TRUE(CompileProject(
      data, {{"orvalle.orp",
              std::string("script sys\nscript day\nvar 310 曜日\nvar 311 休日\n") + kBaseProjectDeclarations},
             {"sys.ors", "if date == 0 {\n  date = 1229\n}\ndate += 1\nadjustdate()\nload day\nrestart\n"},
             {"day.ors", "曜日 = week\n休日 = holiday\nprintdate()\nyield\n"}}));
  CEngine& g = MakeGame();
  auto* calendar = static_cast<CCalendarMode*>(g.Modes().Get(kModePrintCalendar));
  ASSERT_NE(calendar, nullptr);
  const int weekday = g.Variables().Find(SjisFromUtf8("曜日").c_str());
  const int holiday = g.Variables().Find(SjisFromUtf8("休日").c_str());
  auto at = [](int x, int y) { return CBackBuffer::Pixels()[y * 800 + x]; };
  g.Story().StartNewGameAtBoot();

  const struct {
    int date, month, day, week, holiday;  // the month and day as the page and the plate show them
  } mornings[] = {
      {1230, 12, 30, 6, 1},  // a Saturday
      {1231, 12, 31, 0, 1},  // a Sunday
      {1301, 1, 1, 1, 1},    // the Monday after, New Year's Day
      {1302, 1, 2, 2, 0},    // an ordinary Tuesday
  };
  int shown = 0;
  for (const auto& m : mornings) {
    SCOPED_TRACE(m.date);
    // The page stands still (stage 2) on the next morning.
    for (int frame = 0; frame < 200; ++frame) {
      g.StepFrame(50);
      if (g.Modes().Current() == kModePrintCalendar && calendar->Stage() == 2 && calendar->Date() != shown) break;
    }
    ASSERT_EQ(g.Modes().Current(), kModePrintCalendar);
    ASSERT_EQ(calendar->Stage(), 2);
    shown = calendar->Date();
    EXPECT_EQ(g.Variables().Date(), m.date) << "the date never goes backwards";
    EXPECT_EQ(shown, m.date);
    EXPECT_EQ(g.Variables().Get(weekday), m.week);
    EXPECT_EQ(g.Variables().Get(holiday), m.holiday);
    EXPECT_EQ(at(172 + 100, 193 + 60), kPageMonth + static_cast<std::uint32_t>(m.month)) << "the page's month";
    EXPECT_EQ(at(401 + 85, 193 + 62), kPageDay + static_cast<std::uint32_t>(m.day)) << "the page's day";
    EXPECT_EQ(at(7 + 30, 13 + 18), kPlateMonth + static_cast<std::uint32_t>(m.month)) << "the plate's month";
    EXPECT_EQ(at(68 + 17, 13 + 16), kPlateDay + static_cast<std::uint32_t>(m.day)) << "the plate's day";
    EXPECT_EQ(at(105 + 20, 28 + 10), kPlateWeek + static_cast<std::uint32_t>(m.week) + 1) << "the plate's weekday";
  }
}

TEST_F(GameScreensTest, BreedingGivesFivePointsUpToTen) {
  CEngine& g = MakeGame();
  for (const auto& [before, after] : {std::pair{7, 10}, std::pair{0, 5}, std::pair{10, 10}}) {
    g.Variables().Set(129, before);
    EXPECT_FALSE(g.Commands().OpenGameScreen(1, kModeBreeding));
    EXPECT_EQ(g.Modes().Next(), kModeBreeding);
    EXPECT_EQ(g.Variables().Get(129), after) << before;
  }
}

// A new game clears the story's variables before it reads the easy flag, so a flag kept among
// them starts every game on the normal half; the author is told so once, at start.
TEST_F(GameScreensTest, ANewGameReadsTheEasyFlagAfterClearingTheStory) {
  const struct {
    int number;
    bool kept;
  } cases[] = {{150, false}, {450, false}, {250, true}, {50, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    std::string names = "rnd week holiday date";
    for (int i = 4; i < c.number; ++i) names += " v" + std::to_string(i);
    data.Write("kvrdir/var.txt", names + SjisFromUtf8(" イージーモードフラグ 残り日数 残り日数表示 オプションオフ"));
    const std::size_t before = platform.DebugLines().size();
    CEngine& g = MakeGame();
    const auto& lines = platform.DebugLines();
    const auto warnings =
        std::count_if(lines.begin() + static_cast<std::ptrdiff_t>(before), lines.end(), [&](const std::string& line) {
          return line.find("variable " + std::to_string(c.number) + ",") != std::string::npos &&
                 line.find("new game") != std::string::npos;
        });
    EXPECT_EQ(warnings, c.kept ? 0 : 1);
    for (int easy : {1, 0}) {
      // A story that ended on easy (or on normal) and the player starting anew.
      g.Variables().Set(c.number, easy);
      g.Story().StartGame(false);
      const int half = c.kept ? easy : 0;
      EXPECT_EQ(g.Variables().Get(190), half) << "the breeding table's half";
      // Slot 1 starts grown only on the easy half.
      EXPECT_EQ(g.Variables().Get(114), half ? 100 : 0);
      EXPECT_EQ(g.Variables().Get(129), 5);
    }
    game.reset();
  }
}

// A game saved on the town map loads back onto it: the map shows the places as they were saved,
// the variables are the saved ones, and the place chosen after loading leads the story on.
TEST_F(GameScreensTest, AGameSavedOnTheTownMapComesBackToIt) {
  using text_test::WriteDwq;
  constexpr std::uint32_t kMap = 0x204060, kForestButton = 0x60A024, kRiverButton = 0x60A028, kForester = 0xC04090;
  auto plain = [](int w, int h, std::uint32_t colour) {
    std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h, colour);
    px[0] = 0xFF00FF;
    return px;
  };
  WriteDwq(data, "sys/idou_bg", std::vector<std::uint32_t>(800 * 600, kMap), 800, 600, false);
  WriteDwq(data, "sys/ta_idou_btnbg", plain(153, 112, 0x60A0E0), 153, 112, false);
  std::vector<std::uint32_t> buttons(124 * 204, kForestButton);
  std::fill(buttons.begin() + 124 * 102, buttons.end(), kRiverButton);
  buttons[0] = 0xFF00FF;
  WriteDwq(data, "sys/ta_idou_bt", buttons, 124, 204, false);
  WriteDwq(data, "sys/ta_idou_chr1", plain(116, 66, kForester), 116, 66, false);
  data.Write("init/SelectPlace.xtx", SjisFromUtf8("placeName1 森 placeName2 川"));
  ASSERT_TRUE(CompileProject(
      data, {{"orvalle.orp", std::string("script sys\nscript day01\n"
                                         "var 310 森登場\nvar 311 森ボタン\nvar 312 川登場\nvar 313 川ボタン\n"
                                         "var 314 場所選択番号\n") +
                                 kBaseProjectDeclarations},
             {"sys.ors", "load day01\nyield\n"},
             {"day01.ors", "森ボタン = 1\n森登場 = 1\n川ボタン = 1\n川登場 = 0\nselectplace()\n"
                           "if 場所選択番号 == 1 {\n  : \"森へ\"\n} else {\n  : \"川へ\"\n}\nyield\n"}}));
  CEngine& g = MakeGame();
  auto var = [&](const char* utf8) { return g.Variables().Find(SjisFromUtf8(utf8).c_str()); };
  auto at = [](int x, int y) { return CBackBuffer::Pixels()[y * 800 + x]; };
  g.Story().StartNewGameAtBoot();
  for (int frame = 0; frame < 10 && g.Modes().Current() != kModeSelectPlace; ++frame) g.StepFrame(50);
  ASSERT_EQ(g.Modes().Current(), kModeSelectPlace);
  g.Story().SetResumeMode(kModeSelectPlace);
  CSaveData saved;
  ASSERT_EQ(saved.SaveSlot(3, g.SavedGame()), 0) << saved.LastError();

  // The game goes on to another day's map: nobody in the forest, someone at the river.
  g.Variables().Set(var("森登場"), 0);
  g.Variables().Set(var("川登場"), 1);
  g.Variables().Set(var("場所選択番号"), 7);
  g.Modes().SetNext(kModeSelectPlace);
  g.SwitchMode();
  g.StepFrame(50);
  ASSERT_EQ(at(65 + 123, 61 + 14), ((kForestButton >> 8) & 0xFF) * 0x010101u) << "the forest greyed";
  g.Story().SetResumeMode(kModePrintMessage);
  CSaveData loaded;
  ASSERT_EQ(loaded.LoadSlot(3, g.SavedGame()), kModeSelectPlace) << loaded.LastError();
  g.Story().ReturnToGame();  // as the load screen does
  g.StepFrame(50);
  ASSERT_EQ(g.Modes().Current(), kModeSelectPlace);
  EXPECT_EQ(g.Variables().Get(var("森登場")), 1);
  EXPECT_EQ(g.Variables().Get(var("川登場")), 0);
  EXPECT_EQ(g.Variables().Get(var("場所選択番号")), 0);
  // The forest with its character, the river greyed with nobody there.
  EXPECT_EQ(at(65 + 123, 61 + 14), kForestButton);
  EXPECT_EQ(at(65 - 25 + 10, 61 + 70), kForester);
  EXPECT_EQ(at(123 + 123, 482 + 14), ((kRiverButton >> 8) & 0xFF) * 0x010101u);
  EXPECT_EQ(at(123 - 25 + 10, 482 + 70), kMap);

  // The river cannot be chosen; the forest can, and the story goes on with it.
  for (const auto& [x, y] : {std::pair{123 + 60, 482 + 50}, std::pair{65 + 60, 61 + 50}}) {
    platform.SetCursor(x, y);
    Send(WM_MOUSEMOVE, 0, MakeLParam(x, y));
    Send(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(x, y));
    Send(WM_LBUTTONUP, 0, MakeLParam(x, y));
    g.StepFrame(50);
    g.StepFrame(50);  // the button is let go in between
    EXPECT_EQ(g.Modes().Current(), kModeSelectPlace);
  }
  for (int frame = 0; frame < 30 && g.Modes().Current() == kModeSelectPlace; ++frame) g.StepFrame(50);
  EXPECT_EQ(g.Variables().Get(var("場所選択番号")), 1);
  ASSERT_EQ(g.Modes().Current(), kModePrintMessage);
  CMessageWindow* window = g.Modes().MessageWindow();
  ASSERT_NE(window, nullptr);
  std::string text;
  for (int i = 0; i < window->GetLineCount(); ++i) text += window->GetLine(i);
  EXPECT_NE(text.find(SjisFromUtf8("森へ")), std::string::npos) << Utf8FromSjis(text);
}

// A game saved on the breeding screen loads back onto it with the points and growth it was saved
// with: loading is not a new visit, so no care points are added.
TEST_F(GameScreensTest, AGameSavedOnTheBreedingScreenComesBackWithItsPoints) {
  using text_test::WriteDwq;
  constexpr std::uint32_t kOn = 0xF0C000, kOff = 0x605040;
  for (const auto& [name, colour] : {std::pair{"sys/ta_iku_on", kOn}, std::pair{"sys/ta_iku_off", kOff}}) {
    std::vector<std::uint32_t> px(10 * 20, colour);
    px[0] = 0xFF00FF;
    WriteDwq(data, name, px, 10, 20, false);
  }
  ASSERT_TRUE(CompileProject(
      data, {{"orvalle.orp", std::string("script sys\nscript day01\n") + kBaseProjectDeclarations},
             {"sys.ors", "load day01\nyield\n"},
             {"day01.ors", "breed()\n: \"育った\"\nyield\n"}}));
  CEngine& g = MakeGame();
  auto click = [&](int x, int y) {
    platform.SetCursor(x, y);
    Send(WM_MOUSEMOVE, 0, MakeLParam(x, y));
    Send(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(x, y));
    Send(WM_LBUTTONUP, 0, MakeLParam(x, y));
    g.StepFrame(50);
  };
  auto at = [](int x, int y) { return CBackBuffer::Pixels()[y * 800 + x]; };
  g.Story().StartNewGameAtBoot();
  for (int frame = 0; frame < 10 && g.Modes().Current() != kModeBreeding; ++frame) g.StepFrame(50);
  ASSERT_EQ(g.Modes().Current(), kModeBreeding);
  ASSERT_EQ(g.Variables().Get(129), 10) << "five on a new game, five for the visit";
  click(23 + 142 + 60, 260 + 30);  // slot 1 grows by 20
  ASSERT_EQ(g.Variables().Get(129), 9);
  ASSERT_EQ(g.Variables().Get(114), 20);
  g.Story().SetResumeMode(kModeBreeding);
  CSaveData saved;
  ASSERT_EQ(saved.SaveSlot(4, g.SavedGame()), 0) << saved.LastError();

  g.Variables().Set(129, 2);
  g.Variables().Set(114, 0);
  g.Story().SetResumeMode(kModePrintMessage);
  g.Modes().SetCurrent(kModePrintMessage);
  CSaveData loaded;
  ASSERT_EQ(loaded.LoadSlot(4, g.SavedGame()), kModeBreeding) << loaded.LastError();
  g.Story().ReturnToGame();
  g.StepFrame(50);
  ASSERT_EQ(g.Modes().Current(), kModeBreeding);
  EXPECT_EQ(g.Variables().Get(129), 9) << "the points as saved";
  EXPECT_EQ(g.Variables().Get(114), 20);
  for (int k = 0; k < 10; ++k) EXPECT_EQ(at(31 + 32 * k + 5, 555 + 10), k < 9 ? kOn : kOff) << "care mark " << k;

  // The decide button lets the story run on.
  click(731 + 20, 551 + 20);
  for (int frame = 0; frame < 5 && g.Modes().Current() == kModeBreeding; ++frame) g.StepFrame(50);
  EXPECT_EQ(g.Modes().Current(), kModePrintMessage);
  EXPECT_EQ(g.Variables().Get(129), 9);
}

}  // namespace
