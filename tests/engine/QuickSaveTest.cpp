// The player's quick save and quick load keys: one dedicated slot, only from the story's own
// screens (and, for loading, the title), each answered with a note.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/ModeNumbers.h"
#include "engine/CEngine.h"
#include "engine/CModeTable.h"
#include "engine/COnScreenNotes.h"
#include "engine/CQuickSave.h"
#include "platform/CTextCodec.h"
#include "save/CSaveData.h"
#include "screens/CMessageWindow.h"
#include "script/CScriptRunner.h"
#include "script/CVariableStore.h"
#include "tests/support/GameFixture.h"
#include "tests/support/ScriptProject.h"

namespace {

constexpr int kScore = 400;

class QuickSaveTest : public GameFixture {
 protected:
  CEngine& StartStory() {
    EXPECT_TRUE(CompileProject(data, {{"orvalle.orp", std::string("script sys\nscript day01\nvar 400 score\n") +
                                                          kBaseProjectDeclarations},
                                      {"sys.ors", "load day01\nyield\n"},
                                      {"day01.ors", ": \"one\"\n: \"two\"\n: \"three\"\nyield\n"}}));
    CEngine& g = MakeGame();
    g.Story().StartNewGameAtBoot();
    for (int frame = 0; frame < 10 && g.Modes().Current() != kModePrintMessage; ++frame) g.StepFrame(50);
    return g;
  }
  // The note on screen now (UTF-8).
  std::string LastNotice() const { return game->Notes().Text(); }
  bool QuickFileExists() const { return CDataPaths::Exists(CSaveData::SlotPath(CSaveData::kQuickSlot).c_str()); }
};

TEST_F(QuickSaveTest, SavesAndLoadsBackTheStoryWithANoteEach) {
  CEngine& g = StartStory();
  ASSERT_EQ(g.Modes().Current(), kModePrintMessage);
  g.Variables().Set(kScore, 7);
  Key(VK_F6);
  EXPECT_TRUE(QuickFileExists());
  EXPECT_EQ(LastNotice(), "クイックセーブしました");
  // The quick save is an ordinary slot file: the load screen can read it.
  CSaveData header;
  EXPECT_TRUE(header.ReadSlotHeader(CSaveData::kQuickSlot));
  EXPECT_EQ(header.StateInt(CSaveData::kResumeMode), kModePrintMessage);

  g.Variables().Set(kScore, 3);
  Key(VK_F7);
  EXPECT_EQ(g.Variables().Get(kScore), 7);
  EXPECT_EQ(g.Modes().Current(), kModePrintMessage);
  EXPECT_EQ(LastNotice(), "クイックロードしました");
}

TEST_F(QuickSaveTest, WorksOnlyWhereThePlayerIsInTheStory) {
  CEngine& g = StartStory();
  // Menus, transitions and the backlog are left first; the title may load but not save. A battle
  // saves only while the player chooses, which one never entered is not at (BattleScreenTest).
  const struct {
    int mode;
    bool save, load;
  } cases[] = {{kModePrintMessage, true, true}, {kModeSelectMessage, true, true}, {kModeSelectPlace, true, true},
               {kModeBattle, false, true},      {kModeBreeding, true, true},      {kModeTitle, false, true},
               {kModeSave, false, false},       {kModeConfig, false, false},      {kModeBackLog, false, false},
               {kModeOverlap, false, false},    {kModeExtras, false, false},      {kModeSelectScene, false, false}};
  for (const auto& c : cases) {
    g.Modes().SetCurrent(c.mode);
    EXPECT_EQ(g.QuickSave().MaySave(), c.save) << c.mode;
    EXPECT_EQ(g.QuickSave().MayLoad(), c.load) << c.mode;
  }
  g.Modes().SetCurrent(kModeTitle);
  Key(VK_F6);
  EXPECT_FALSE(QuickFileExists()) << "nothing to save at the title";
  EXPECT_EQ(LastNotice(), "");
  // The calendar and a transition pass by themselves: the player is asked to wait.
  for (int mode : {kModePrintCalendar, kModeOverlap}) {
    g.Modes().SetCurrent(mode);
    EXPECT_FALSE(g.QuickSave().MaySave()) << mode;
    EXPECT_FALSE(g.QuickSave().MayLoad()) << mode;
    Key(VK_F6);
    EXPECT_FALSE(QuickFileExists()) << mode;
    EXPECT_EQ(LastNotice(), "いまはセーブできません") << mode;
  }
  // A replayed scene is not the player's story.
  g.Modes().SetCurrent(kModePrintMessage);
  g.Runner().SetReplaying(true);
  EXPECT_FALSE(g.QuickSave().MaySave());
  g.Runner().SetReplaying(false);
}

// A timed wait of the script is kept by no save: loaded, the last message would come back waiting
// for a click. F6 is refused with a note until the next message.
TEST_F(QuickSaveTest, AScriptsWaitIsNotSaved) {
  CEngine& g = StartStory();
  ASSERT_NE(g.Modes().MessageWindow(), nullptr);
  g.Modes().MessageWindow()->SetWait(20);
  Key(VK_F6);
  EXPECT_FALSE(QuickFileExists());
  EXPECT_EQ(LastNotice(), "いまはセーブできません");
  g.Modes().MessageWindow()->SetText(0, "two");
  Key(VK_F6);
  EXPECT_TRUE(QuickFileExists());
}

// A game saved on another screen than the message window keeps the window's message and the
// last choices' count through a load: saved again, the slot is the same.
TEST_F(QuickSaveTest, ALoadedGameSavedAgainKeepsItsMessageAndChoiceCounts) {
  CEngine& g = StartStory();
  ASSERT_EQ(g.Modes().Current(), kModePrintMessage);
  g.Modes().SetCurrent(kModeBreeding);
  Key(VK_F6);
  const std::string first = save.Read("data120.sav");
  ASSERT_EQ(first.size(), 84160u);
  CSaveData header;
  ASSERT_TRUE(header.ReadSlotHeader(CSaveData::kQuickSlot));
  EXPECT_EQ(header.StateInt(CSaveData::kLineCount), 2) << "the speaker line and the text";
  g.Modes().MessageWindow()->SetLineCount(0);
  Key(VK_F7);
  EXPECT_EQ(g.Modes().MessageWindow()->GetLineCount(), 2);
  Key(VK_F6);
  const std::string again = save.Read("data120.sav");
  ASSERT_EQ(again.size(), first.size());
  // All but the time of the save (GAMESTATUS bytes 32..63).
  EXPECT_EQ(again.substr(0, 96 + 32), first.substr(0, 96 + 32));
  EXPECT_EQ(again.substr(96 + 64), first.substr(96 + 64));
}

TEST_F(QuickSaveTest, LoadingWithoutAQuickSaveOrFromADamagedOneChangesNothing) {
  CEngine& g = StartStory();
  g.Variables().Set(kScore, 5);
  Key(VK_F7);
  EXPECT_EQ(LastNotice(), "クイックセーブがありません");
  EXPECT_EQ(g.Variables().Get(kScore), 5);

  save.Write("data120.sav", std::string(100, 'x'));
  Key(VK_F7);
  EXPECT_EQ(LastNotice().rfind("クイックロードできませんでした", 0), 0u) << LastNotice();
  EXPECT_EQ(g.Variables().Get(kScore), 5);
  EXPECT_EQ(g.Modes().Current(), kModePrintMessage);
}

}  // namespace
