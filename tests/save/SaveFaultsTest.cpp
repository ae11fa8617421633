// A save meets a full disk, an I/O error or a short write at each of its I/O calls in turn: the
// previous file stays whole and loadable, the failure is answered, nothing temporary is left, and
// the next save works.
#include <gtest/gtest.h>

#include <string>

#include "config/ModeNumbers.h"
#include "platform/CIoFaults.h"
#include "platform/CProblemList.h"
#include "save/CSaveData.h"
#include "save/CSystemFile.h"
#include "tests/support/GameFixture.h"
#include "tests/support/ScriptProject.h"

namespace {

using EKind = CIoFaults::EKind;

// Every save is retried with each of these faults at each of its I/O calls in turn; Name gives the
// trace label.
constexpr EKind kKinds[] = {EKind::kNoSpace, EKind::kIoError, EKind::kShortWrite};
const char* Name(EKind kind) {
  return kind == EKind::kNoSpace ? "no space" : kind == EKind::kIoError ? "I/O error" : "short write";
}

class SaveFaultsTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    ASSERT_TRUE(CompileProject(data, {{"orvalle.orp", std::string("script sys\nscript day01\n") +
                                                          kBaseProjectDeclarations + "var 150 a\n"},
                                      {"sys.ors", "load day01\nyield\n"},
                                      {"day01.ors", ": \"one\"\n: \"two\"\nyield\n"}}));
  }
  // Clears any armed fault so that it cannot reach the next test.
  void TearDown() override {
    CIoFaults::Reset();
    GameFixture::TearDown();
  }
};

TEST_F(SaveFaultsTest, ASlotSurvivesAFailureAtEveryIoCallOfItsSave) {
  CEngine& g = MakeGame();
  g.Story().StartNewGameAtBoot();
  g.StepFrame(50);
  CSaveData slot;
  g.Variables().Set(150, 1);
  // Counting from a reset, one clean save shows how many I/O calls a save makes; each fault is
  // then placed at call 1 and at every call up to that number.
  CIoFaults::Reset();
  ASSERT_EQ(slot.SaveSlot(2, g.SavedGame()), 0);
  const int calls = CIoFaults::CallsMade();
  ASSERT_GE(calls, 5) << "open, write, sync, close and rename at least";
  const std::string saved = save.Read("data2.sav");

  int injected = 0;
  for (EKind kind : kKinds) {
    for (int n = 1; n <= calls; ++n) {
      SCOPED_TRACE(std::string(Name(kind)) + " at call " + std::to_string(n));
      // A value unique to this pass shows whether the load read the new save or the previous one.
      g.Variables().Set(150, 100 + n);
      CIoFaults::FailCall(n, kind);
      const int answer = slot.SaveSlot(2, g.SavedGame());
      CIoFaults::Reset();
      ++injected;
      // No case leaves data2.sav.tmp behind, whether the save failed or not.
      EXPECT_FALSE(save.Exists("data2.sav.tmp"));
      CSaveData reader;
      if (kind == EKind::kShortWrite) {
        // Half a write is no error: the rest follows and the new save is whole.
        EXPECT_EQ(answer, 0);
        ASSERT_EQ(reader.LoadSlot(2, g.SavedGame()), kModePrintMessage);
        EXPECT_EQ(g.Variables().Get(150), 100 + n);
        // Back to the first save's bytes for the next case.
        g.Variables().Set(150, 1);
        ASSERT_EQ(slot.SaveSlot(2, g.SavedGame()), 0);
        continue;
      }
      // Every other fault fails the save, and data2.sav keeps the first save's size and loads its
      // value 1.
      EXPECT_EQ(answer, -1);
      EXPECT_FALSE(slot.LastError().empty());
      EXPECT_EQ(save.Read("data2.sav").size(), saved.size());
      ASSERT_EQ(reader.LoadSlot(2, g.SavedGame()), kModePrintMessage);
      EXPECT_EQ(g.Variables().Get(150), 1) << "the previous save loads";
    }
  }
  // Each of the three kinds was tried at every call.
  EXPECT_EQ(injected, 3 * calls);
  // And the game goes on saving.
  g.Variables().Set(150, 9);
  ASSERT_EQ(slot.SaveSlot(2, g.SavedGame()), 0);
  CSaveData reader;
  ASSERT_EQ(reader.LoadSlot(2, g.SavedGame()), kModePrintMessage);
  EXPECT_EQ(g.Variables().Get(150), 9);
}

TEST_F(SaveFaultsTest, TheSystemFileSurvivesAFailureAtEveryIoCallOfItsSave) {
  CSystemFile file;
  file.MakeDefaults();
  file.SetSystemVar(5, 1);
  CIoFaults::Reset();
  ASSERT_TRUE(file.Save());
  const int calls = CIoFaults::CallsMade();
  ASSERT_GE(calls, 5);

  for (EKind kind : kKinds) {
    for (int n = 1; n <= calls; ++n) {
      SCOPED_TRACE(std::string(Name(kind)) + " at call " + std::to_string(n));
      file.SetSystemVar(5, 100 + n);
      CIoFaults::FailCall(n, kind);
      const bool saved = file.Save();
      CIoFaults::Reset();
      // As with slots, only a short write lets the save succeed. Either way the file loads without
      // problems and holds the new value or the previous one; a successful save is undone by
      // saving 1 again.
      EXPECT_EQ(saved, kind == EKind::kShortWrite);
      EXPECT_FALSE(save.Exists("sysfile.sav.tmp"));
      CSystemFile reader;
      CProblemList problems;
      ASSERT_TRUE(reader.Load(problems));
      EXPECT_TRUE(problems.IsEmpty());
      EXPECT_EQ(reader.GetSystemVar(5), saved ? 100 + n : 1);
      if (saved) {
        file.SetSystemVar(5, 1);
        ASSERT_TRUE(file.Save());
      }
    }
  }
  file.SetSystemVar(5, 7);
  ASSERT_TRUE(file.Save());
  CSystemFile reader;
  CProblemList problems;
  ASSERT_TRUE(reader.Load(problems));
  EXPECT_EQ(reader.GetSystemVar(5), 7);
}

TEST_F(SaveFaultsTest, LeftoverTemporariesOfAKilledRunAreRemovedAndNothingElse) {
  save.Write("data3.sav.tmp", "half a save");
  save.Write("sysfile.sav.tmp", "half");
  save.Write("data3.sav", "kept");
  save.Write("notes.txt", "kept");
  std::filesystem::create_directories(save / "folder.tmp");
  // Only regular files ending in .tmp are removed and counted: the two temporaries go, while
  // data3.sav, notes.txt and the folder named folder.tmp stay.
  EXPECT_EQ(CDataPaths::RemoveLeftoverTemporaries(), 2);
  EXPECT_FALSE(save.Exists("data3.sav.tmp"));
  EXPECT_FALSE(save.Exists("sysfile.sav.tmp"));
  EXPECT_TRUE(save.Exists("data3.sav"));
  EXPECT_TRUE(save.Exists("notes.txt"));
  EXPECT_TRUE(save.Exists("folder.tmp"));
}

}  // namespace
