// The game commands' step on the engine: the screen a command opens is prepared from the
// variables first, a new game resets the breeding table by the easy flag, and a game saved on a
// game screen is accepted and comes back to it.
#include <gtest/gtest.h>

#include <string>

#include "config/ModeNumbers.h"
#include "engine/CModeTable.h"
#include "engine/CStoryCommands.h"
#include "game/CCalendarMode.h"
#include "platform/CTextCodec.h"
#include "save/CSaveData.h"
#include "script/CVariableStore.h"
#include "tests/support/GameFixture.h"
#include "tests/support/ScriptProject.h"

namespace {

using GameScreensTest = GameFixture;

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

TEST_F(GameScreensTest, BreedingGivesFivePointsUpToTen) {
  CEngine& g = MakeGame();
  for (const auto& [before, after] : {std::pair{7, 10}, std::pair{0, 5}, std::pair{10, 10}}) {
    g.Variables().Set(129, before);
    EXPECT_FALSE(g.Commands().OpenGameScreen(1, kModeBreeding));
    EXPECT_EQ(g.Modes().Next(), kModeBreeding);
    EXPECT_EQ(g.Variables().Get(129), after) << before;
  }
}

TEST_F(GameScreensTest, ANewGameReadsTheEasyFlagBeforeClearingTheStory) {
  // The flag among the story's variables (150), which a new game clears.
  std::string names = "rnd week holiday date";
  for (int i = 4; i < 150; ++i) names += " v" + std::to_string(i);
  data.Write("kvrdir/var.txt", names + SjisFromUtf8(" イージーモードフラグ 残り日数 残り日数表示 オプションオフ"));
  CEngine& g = MakeGame();
  for (int easy : {1, 0}) {
    g.Variables().Set(150, easy);
    g.Story().StartGame(false);
    EXPECT_EQ(g.Variables().Get(190), easy) << "the breeding table's half";
    // Slot 1 starts grown only on the easy half.
    EXPECT_EQ(g.Variables().Get(114), easy ? 100 : 0);
    EXPECT_EQ(g.Variables().Get(129), 5);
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
