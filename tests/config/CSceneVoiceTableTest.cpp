#include "config/CSceneVoiceTable.h"

#include <gtest/gtest.h>

#include <string>

#include "config/CTextList.h"
#include "platform/CProblemList.h"

namespace {

struct Table {
  explicit Table(const std::string& text) {
    CProblemList problems;
    list.ReadFromMemory(text.data(), text.size(), problems);
    EXPECT_TRUE(problems.IsEmpty());
    table.Build(&list);
  }
  std::string Str(const char* s) { return s ? s : "<none>"; }
  CTextList list;
  CSceneVoiceTable table;
};

TEST(SceneVoiceTable, GroupsEntriesAndTheirCells) {
  //           0     1      2   3   4   5      6    7   8   9     10     11     12
  Table t("@lost [a @one nameA v1 v2 @two ! v3 [b [c @three nameC");
  // The entry before the first group is counted but belongs to no group.
  EXPECT_EQ(t.table.GroupCount(), 3);
  EXPECT_EQ(t.table.GroupStart(0), 1);
  EXPECT_EQ(t.table.GroupSize(0), 2);
  EXPECT_EQ(t.table.GroupSize(1), 0);  // an empty group starts where the next one does
  EXPECT_EQ(t.table.GroupStart(1), t.table.GroupStart(2));
  EXPECT_EQ(t.table.Entry(0, 0), 2);
  EXPECT_EQ(t.table.EntryLength(0, 0), 4);
  EXPECT_EQ(t.Str(t.table.Text(0, 0)), "one");
  EXPECT_EQ(t.Str(t.table.Name(0, 0)), "nameA");
  EXPECT_EQ(t.Str(t.table.Item(0, 0, 1)), "v2");
  EXPECT_EQ(t.Str(t.table.Item(0, 0, 2)), "<none>");
  // The group's last entry stops before the next "[" cell, even with an empty group after it.
  EXPECT_EQ(t.table.EntryLength(0, 1), 3);
  EXPECT_EQ(t.Str(t.table.Name(0, 1)), "<none>");  // "!" means no name
  EXPECT_EQ(t.Str(t.table.Item(0, 1, 0)), "v3");   // but its items are there
  // The very last entry runs to the end of the list.
  EXPECT_EQ(t.table.EntryLength(2, 0), 2);
  EXPECT_EQ(t.Str(t.table.Name(2, 0)), "nameC");
  // Out of range asks get nothing.
  EXPECT_EQ(t.table.Entry(0, 2), -1);
  EXPECT_EQ(t.table.Text(5, 0), nullptr);
  EXPECT_EQ(t.table.Item(0, 0, -1), nullptr);
}

TEST(SceneVoiceTable, TooManyGroupsAreNotRecordedButNothingBreaks) {
  std::string text;
  for (int g = 0; g < 120; ++g) text += "[g @e" + std::to_string(g) + " ";
  CTextList list(2000);
  CProblemList problems;
  list.ReadFromMemory(text.data(), text.size(), problems);
  CSceneVoiceTable table;
  table.Build(&list);
  EXPECT_EQ(table.GroupCount(), CSceneVoiceTable::kMaxGroups);
  EXPECT_EQ(std::string(table.Text(97, 0)), "e97");
  EXPECT_GT(table.EntryLength(97, 0), 0);
  EXPECT_EQ(table.Text(98, 0), nullptr);
}

}  // namespace
