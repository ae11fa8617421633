// The variables on their own: constants and bounds, the computed names, a new game's clearing,
// and the GAMEVAR chunk, whose loading leaves the system file's window alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/CTextList.h"
#include "config/CVarNames.h"
#include "platform/CChunkSerializer.h"
#include "platform/CProblemList.h"
#include "script/CVariableStore.h"

namespace {

class VariableStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string names = "rnd week holiday date";
    EXPECT_TRUE(list.ReadFromMemory(names.data(), names.size(), problems));
    varNames.Attach(&list);
    EXPECT_TRUE(store.FindSpecialNames().empty());
  }
  CProblemList problems;
  CTextList list{1000};
  CVarNames varNames;
  CVariableStore store{&varNames};
};

TEST_F(VariableStoreTest, ConstantsAndBounds) {
  EXPECT_EQ(store.Get(-1), 32767);  // bit 0x8000 set: a constant
  EXPECT_EQ(store.Get(0x8000 | 12), 12);
  EXPECT_EQ(store.Get(1000), 0);
  store.Set(-1, 5);
  store.Set(1000, 5);
  store.Set(999, -7);
  EXPECT_EQ(store.Get(999), -7);
  EXPECT_EQ(store.Stored(-1), 0) << "the stored value of a number outside is nothing";
}

TEST_F(VariableStoreTest, ComputedNamesFollowTheDate) {
  store.SetDate(101);  // 1 January, a Saturday (weekday 6, so a holiday too)
  EXPECT_EQ(store.Get(3), 101);
  EXPECT_EQ(store.Eval(1), 6);
  EXPECT_EQ(store.Eval(2), 1);
  store.Set(3, 102);  // Sunday 2 January
  EXPECT_EQ(store.Eval(1), 0);
  store.Set(3, 103);  // Monday, no holiday
  EXPECT_EQ(store.Eval(2), 0);
  store.Set(3, 110);  // Monday 10 January is in the holiday table
  EXPECT_EQ(store.Eval(2), 1);
  for (int i = 0; i < 50; ++i) {
    const int r = store.Eval(0);
    EXPECT_GE(r, 0);
    EXPECT_LT(r, 10000);
  }
  EXPECT_EQ(store.Get(0), 0);  // read plainly, "rnd" is just a stored variable
  EXPECT_EQ(store.Eval(3), 110) << "names that are not computed read as stored";
}

TEST_F(VariableStoreTest, MissingNamesAreReportedInLookupOrder) {
  const std::string names = "week";
  EXPECT_TRUE(list.ReadFromMemory(names.data(), names.size(), problems));
  CVariableStore partial(&varNames);
  const std::vector<const char*> missing = partial.FindSpecialNames();
  EXPECT_EQ(std::vector<std::string>(missing.begin(), missing.end()),
            (std::vector<std::string>{"rnd", "date", "holiday"}));
  EXPECT_EQ(partial.DateVariable(), -1);
  partial.SetDate(301);  // nowhere to keep it
  EXPECT_EQ(partial.Date(), 0);
}

TEST_F(VariableStoreTest, ANewGameClearsTheStoryButNotTheFirstHundredOrTheSystemWindow) {
  for (int i = 0; i < CVariableStore::kCount; ++i) store.Set(i, i + 1);
  store.ClearStory();
  for (int i : {0, 99, 200, 299}) EXPECT_EQ(store.Get(i), i + 1) << i;
  for (int i : {100, 199, 300, 999}) EXPECT_EQ(store.Get(i), 0) << i;
}

TEST_F(VariableStoreTest, ASavedGameBringsBackTheStoryButNotTheSystemWindow) {
  std::vector<std::uint8_t> chunk(32 + 4 * CVariableStore::kCount, 0);
  for (int i = 0; i < CVariableStore::kCount; ++i) store.Set(i, 1000 + i);
  CChunkSerializer out = CChunkSerializer::ForSaving(chunk.data(), chunk.size());
  store.Sync(out);
  EXPECT_EQ(chunk[32 + 4 * 250], (1000 + 250) & 0xFF) << "every variable is saved, little-endian";
  EXPECT_EQ(chunk[32 + 4 * 250 + 1], (1000 + 250) >> 8);

  CVariableStore loaded(&varNames);
  loaded.SetSystemVariable(50, -5);
  CChunkSerializer in = CChunkSerializer::ForLoading(chunk.data(), chunk.size());
  loaded.Sync(in);
  EXPECT_EQ(loaded.Get(0), 1000);
  EXPECT_EQ(loaded.Get(999), 1999);
  EXPECT_EQ(loaded.Get(250), -5) << "the system window belongs to the system file";
  EXPECT_EQ(loaded.Get(200), 0);
}

}  // namespace
