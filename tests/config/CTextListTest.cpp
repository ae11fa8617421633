/*
 * Tests for CTextList, which splits a text into cells at spaces, tabs, line ends and commas, then
 * finds cells and reads key and value pairs from them. The fixture installs a CNullPlatform for
 * each test, so what a reader reports lands in a CProblemList and the tests can check that no box
 * was shown. The cases cover tokenising, the 63-byte cell limit, capacity growth, the byte limit
 * on file reads, reading again into the same list, missing files, and key and cell lookup. File
 * tests write into a TempDir, make it the data root, and read by names written with backslashes.
 */
#include "config/CTextList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "platform/CDataPaths.h"
#include "platform/CNullPlatform.h"
#include "platform/CProblemList.h"
#include "platform/CTextCodec.h"
#include "tests/support/TempDir.h"

namespace {

class TextListTest : public ::testing::Test {
 protected:
  void SetUp() override { InstallPlatform(&platform); }
  void TearDown() override {
    // The platform is uninstalled before the fixture's own CNullPlatform member is destroyed. The
    // data root goes back to "." because some tests point it at a TempDir that is removed when the
    // test ends.
    InstallPlatform(nullptr);
    CDataPaths::SetDataRoot(".");
  }
  // The cells of the text; what the reader met lands in `problems`.
  std::vector<std::string> Cells(const std::string& text, int capacity = 1000) {
    // Each call reads into a fresh list, but `problems` is a fixture member and keeps what every
    // earlier call in the same test reported.
    CTextList list(capacity);
    list.ReadFromMemory(text.data(), text.size(), problems);
    std::vector<std::string> out;
    // GetCell gives a C string for indexes 0 to Count() - 1, so every cell is copied into a
    // std::string that can be compared.
    for (int i = 0; i < list.Count(); ++i) out.emplace_back(list.GetCell(i));
    return out;
  }
  // "caption: text" of every problem, in order.
  std::vector<std::string> Problems() const {
    std::vector<std::string> out;
    // Problem texts are Shift-JIS and are converted here so the expected strings in this source,
    // written in UTF-8, can be compared with them.
    for (const auto& p : problems) out.push_back(p.caption + ": " + Utf8FromSjis(p.text));
    return out;
  }
  // The platform only watches: a reader never shows a box itself.
  CNullPlatform platform;
  CProblemList problems;
};

// A separator followed by a comma gives one empty cell ("a ,b", "a,,b"), and a comma at the very
// start gives none. An embedded NUL ends the read, so "a\0b" yields only "a".
TEST_F(TextListTest, TokenisesSeparatorsAndCommas) {
  using V = std::vector<std::string>;
  struct Case {
    std::string input;
    V cells;
  } cases[] = {
      {"a b,c", V{"a", "b", "c"}},
      {"a ,b", V{"a", "", "b"}},
      {"a,,b", V{"a", "", "b"}},
      {",a", V{"a"}},
      {"a,\r\n\tb\n", V{"a", "b"}},
      {"key1 10\r\nKEY2,20", V{"key1", "10", "KEY2", "20"}},
      {"", V{}},
      {std::string("a\0b", 3), V{"a"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(Cells(c.input), c.cells);
  }
  EXPECT_TRUE(problems.IsEmpty());
}

TEST_F(TextListTest, JapaneseTokensPassThroughWhole) {
  // The text is Shift-JIS with a single ASCII space. Multi-byte characters never split a cell, so
  // it gives exactly two cells.
  std::string sjis = SjisFromUtf8("残り日数 イージーモードフラグ");
  auto cells = Cells(sjis);
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_EQ(cells[0], SjisFromUtf8("残り日数"));
}

TEST_F(TextListTest, TokenOf63BytesIsKeptAnd64StopsReading) {
  std::string ok(63, 'x'), bad(64, 'y');
  EXPECT_EQ(Cells("a " + ok + " b"), (std::vector<std::string>{"a", ok, "b"}));
  EXPECT_TRUE(problems.IsEmpty());
  // Reading stops at the first 64-byte token. Only "a" is kept, and neither "b" nor the second
  // long token is reached.
  EXPECT_EQ(Cells("a " + bad + " b " + bad), (std::vector<std::string>{"a"}));
  // One report: the reading stops at the first cell too long.
  EXPECT_EQ(Problems(), std::vector<std::string>{"ERROR: 変数の長さに問題がありますにゃ"});
  // The reader only adds to the problem list. It shows no box of its own.
  EXPECT_TRUE(platform.Boxes().empty());
}

// Capacity starts at 4 and Expand(3) brings it to 7. A negative count and a count too large to
// allocate are both refused, each with its own report in call order, and capacity stays 7.
TEST_F(TextListTest, ExpandGrowsOrReportsACountItCannotTake) {
  CTextList list(4);
  EXPECT_TRUE(list.Expand(3, problems));
  EXPECT_EQ(list.Capacity(), 7);
  EXPECT_FALSE(list.Expand(-1, problems));
  EXPECT_EQ(list.Capacity(), 7);
  EXPECT_FALSE(list.Expand(std::numeric_limits<int>::max(), problems));
  EXPECT_EQ(list.Capacity(), 7);
  EXPECT_EQ(Problems(), (std::vector<std::string>{"error: expand error", "ERROR: メモリー不足にゃ"}));
  EXPECT_TRUE(platform.Boxes().empty());
}

// Filling all 1000 cells of a 1000-cell list causes one growth of 100. Capacity ends at 1100 while
// Count stays 1000.
TEST_F(TextListTest, GrowsByHundredWhenFull) {
  std::string text;
  for (int i = 0; i < 1000; ++i) text += std::to_string(i) + " ";
  CTextList list(1000);
  list.ReadFromMemory(text.data(), text.size(), problems);
  EXPECT_TRUE(problems.IsEmpty());
  EXPECT_EQ(list.Count(), 1000);
  EXPECT_EQ(list.Capacity(), 1100);
  EXPECT_STREQ(list.GetCell(999), "999");
  // Indexes at or past Count(), and negative ones, give nullptr rather than a cell.
  EXPECT_EQ(list.GetCell(1000), nullptr);
  EXPECT_EQ(list.GetCell(-1), nullptr);
}

TEST_F(TextListTest, ReadIsCutAtTheCellRoom) {
  // A list of 32 cells reads at most 64 * 32 - 2 = 2046 bytes.
  std::string text(2046, ' ');
  text += "lost";
  // The text stays 2050 bytes long: "kept" takes bytes 0 to 3, and "lost" sits at bytes 2046 to
  // 2049, just past the limit.
  text.replace(0, 4, "kept");
  TempDir dir;
  dir.Write("init/nothing.xtx", text);
  CDataPaths::SetDataRoot(dir.path());
  CTextList list(32);
  ASSERT_TRUE(list.Read("init\\nothing.xtx", problems));
  EXPECT_TRUE(problems.IsEmpty());
  ASSERT_EQ(list.Count(), 1);
  EXPECT_STREQ(list.GetCell(0), "kept");
}

TEST_F(TextListTest, LargeFilesAreReadWholeUpToTheCellRoom) {
  // Files well past the reader's first buffer: every byte up to the limit counts, a token cut by
  // the limit is kept as cut, and nothing past the limit is read.
  TempDir dir;
  CDataPaths::SetDataRoot(dir.path());
  struct Case {
    int capacity;
    std::size_t bytes;
  } cases[] = {{100, 9000}, {1000, 40000}, {1000, 70000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    std::string text;
    // Tokens are split by a space, except when i is a multiple of 7, where ",\r\n" is used; token
    // 0 is the first of these.
    for (int i = 0; text.size() < c.bytes; ++i) text += "tok" + std::to_string(i) + (i % 7 ? " " : ",\r\n");
    dir.Write("kvrdir/big.txt", text);
    const std::size_t limit = 64 * static_cast<std::size_t>(c.capacity) - 2;
    CTextList fromFile(c.capacity), fromMemory(c.capacity);
    ASSERT_TRUE(fromFile.Read("kvrdir\\big.txt", problems));
    // The same bytes cut to the limit and read from memory give the expected cells, so the file
    // reader must match them cell for cell.
    fromMemory.ReadFromMemory(text.data(), std::min(text.size(), limit), problems);
    ASSERT_EQ(fromFile.Count(), fromMemory.Count());
    for (int i = 0; i < fromFile.Count(); ++i) ASSERT_STREQ(fromFile.GetCell(i), fromMemory.GetCell(i)) << i;
    // The last cell is the last token of the bytes up to the limit, however it was cut.
    const std::string kept = text.substr(0, limit);
    // end is just past the last byte that is not a separator, and start is just past the separator
    // before it. For a kept text ending "tok12 to", the expected last cell is "to".
    const std::size_t end = kept.find_last_not_of(" ,\r\n") + 1;
    const std::size_t start = kept.find_last_of(" ,\r\n", end - 1) + 1;
    EXPECT_STREQ(fromFile.GetCell(fromFile.Count() - 1), kept.substr(start, end - start).c_str());
  }
  EXPECT_TRUE(problems.IsEmpty());
}

TEST_F(TextListTest, ReadingAgainKeepsOnlyTheNewCells) {
  CTextList list(4);
  const std::string longer = "a b c d e f g h i j", shorter = "k l";
  list.ReadFromMemory(longer.data(), longer.size(), problems);
  ASSERT_EQ(list.Count(), 10);  // grown past the 4 cells it had
  // A second read replaces the cells: "c" from the first read can no longer be found.
  list.ReadFromMemory(shorter.data(), shorter.size(), problems);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_STREQ(list.GetCell(1), "l");
  EXPECT_EQ(list.GetCell(2), nullptr);
  EXPECT_EQ(list.FindCell("c"), -1);
  // The first 5 bytes are "a b c", giving 3 cells. "d", still in the list's storage from the first
  // read, is not found.
  list.ReadFromMemory(longer.data(), 5, problems);
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.FindCell("d"), -1);
}

TEST_F(TextListTest, MissingFileIsReportedByItsNameAndEmptiesTheList) {
  TempDir dir;
  dir.Write("init/title.xtx", "fillColorR 1");
  CDataPaths::SetDataRoot(dir.path());
  CTextList list(16);
  ASSERT_TRUE(list.Read("init\\title.xtx", problems));
  ASSERT_EQ(list.Count(), 2);
  // The failed read leaves the list empty, and the report names the file as it was asked for,
  // backslash included.
  EXPECT_FALSE(list.Read("init\\nothing.xtx", problems));
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(Problems(), std::vector<std::string>{"file not found: init\\nothing.xtx"});
  EXPECT_TRUE(platform.Boxes().empty());
  int value = 7;
  // With no cells left, the key is not found and value keeps 7.
  EXPECT_FALSE(list.GetInt(value, "fillColorR"));
  EXPECT_EQ(value, 7);
}

TEST_F(TextListTest, KeyLookupIgnoresCaseAndNeedsAValue) {
  std::string text = "FILLCOLORR 12 fillColorG,-3 name abc nextMode";
  CTextList list(32);
  list.ReadFromMemory(text.data(), text.size(), problems);
  int v = 0;
  // Keys match regardless of case, and a comma separates a pair just as a space does.
  EXPECT_TRUE(list.GetInt(v, "fillcolorr"));
  EXPECT_EQ(v, 12);
  EXPECT_TRUE(list.GetInt(v, "FillColorG"));
  EXPECT_EQ(v, -3);
  // "abc" has no digits: GetInt still reports success and stores 0.
  EXPECT_TRUE(list.GetInt(v, "name"));
  EXPECT_EQ(v, 0);  // no digits
  std::string s;
  EXPECT_TRUE(list.GetString(s, "NAME"));
  EXPECT_EQ(s, "abc");
  v = 99;
  EXPECT_FALSE(list.GetInt(v, "nextMode"));  // key in the last cell has no value
  EXPECT_EQ(v, 99);
  // Here "12" sits where a value goes, right after "FILLCOLORR".
  EXPECT_EQ(list.FindKey("12", true), -1);  // values are never keys
}

TEST_F(TextListTest, FindCellWrapsAndSearchesBothWays) {
  std::string text = "x a x , b";
  CTextList list;
  // The cells are x, a, x, an empty cell (from " , "), and b.
  list.ReadFromMemory(text.data(), text.size(), problems);
  ASSERT_EQ(list.Count(), 5);
  EXPECT_EQ(list.FindCell("x"), 0);
  // Searched backwards from the end, the nearest "x" is at index 2.
  EXPECT_EQ(list.FindCell("x", -1, true), 2);
  EXPECT_EQ(list.FindCell("x", 1), 2);
  // From index 3 the search passes "" and "b", then wraps to index 0.
  EXPECT_EQ(list.FindCell("x", 3), 0);  // wraps
  // Cell 3 is empty, yet searching for "" still finds nothing.
  EXPECT_EQ(list.FindCell(""), -1);     // empty cells never match
  EXPECT_EQ(list.FindCell("zz"), -1);
}

}  // namespace
