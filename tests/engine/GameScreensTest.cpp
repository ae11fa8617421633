// The game commands' step on the engine: the screen a command opens is prepared from the
// variables first, a new game resets the breeding table by the easy flag, and a game saved on a
// game screen is accepted and comes back to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "config/ModeNumbers.h"
#include "engine/CModeTable.h"
#include "engine/CStoryCommands.h"
#include "game/CCalendarMode.h"
#include "graphics/CBackBuffer.h"
#include "platform/CTextCodec.h"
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

TEST_F(GameScreensTest, AGameSavedOnTheTownMapComesBackToIt) {
  ASSERT_TRUE(CompileProject(data, {{"orvalle.orp", std::string("script sys\nscript day01\n") + kBaseProjectDeclarations},
                                    {"sys.ors", "load day01\nyield\n"},
                                    {"day01.ors", "selectplace()\n: \"after\"\nyield\n"}}));
  CEngine& g = MakeGame();
  g.Story().StartGame(false);
  g.Story().SetResumeMode(kModeSelectPlace);
  CSaveData saved;
  ASSERT_EQ(saved.SaveSlot(3, g.SavedGame()), 0) << saved.LastError();
  g.Story().SetResumeMode(kModePrintMessage);
  CSaveData loaded;
  ASSERT_EQ(loaded.LoadSlot(3, g.SavedGame()), kModeSelectPlace) << loaded.LastError();
  EXPECT_EQ(g.Modes().Current(), kModeSelectPlace);
}

}  // namespace
