// SPDX-License-Identifier: GPL-3.0-or-later
#include "script/CSourceLines.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/CDataPaths.h"
#include "platform/Endian.h"
#include "tests/support/TempDir.h"

namespace {

// A script of 40 words whose code stands below 30, from two source files.
struct STable {
  // Bytes passes 30 as the code length, so words 30 to 39 stand beyond the code, and no run may
  // reach them.
  std::vector<std::uint32_t> words = std::vector<std::uint32_t>(40);
  std::vector<std::string> files = {"day01.ors", "common/inc.ors"};
  // Each run is {first word, line, file index}. A run covers its words up to the next run's first
  // word, and the last run covers them up to word 30.
  std::vector<CSourceLines::SRun> runs = {{11, 3, 0}, {16, 4, 0}, {20, 70000, 1}, {25, 9, 0}};
  STable() {
    // Filling every word from its index makes a single flipped bit or a changed count detectable
    // by Matches.
    for (std::size_t i = 0; i < words.size(); ++i) words[i] = static_cast<std::uint32_t>(i * 2654435761u);
  }
  // Encode returns an empty vector when it cannot write the whole table, as
  // WritesNothingItCannotWriteWhole checks.
  std::vector<std::uint8_t> Bytes() const { return CSourceLines::Encode(files, runs, 30, words.data(), words.size()); }
};

TEST(SourceLinesTest, FindsTheRunOfEveryCodeWord) {
  const STable t;
  const std::vector<std::uint8_t> bytes = t.Bytes();
  // Header, the two names with their lengths, four runs.
  ASSERT_EQ(bytes.size(), CSourceLines::kHeaderBytes + 1 + 9 + 1 + 14 + 4 * CSourceLines::kRunBytes);
  CSourceLines lines;
  std::string error;
  // Parse reports why it refused through the error string, which is streamed here so that a
  // failure shows the reason.
  ASSERT_TRUE(lines.Parse(bytes.data(), bytes.size(), error)) << error;
  EXPECT_TRUE(lines.Matches(t.words.data(), t.words.size()));
  const struct {
    int position;
    const char* place;
  } cases[] = {
      {-1, ""},  {0, ""},  {10, ""},  // before the first run: the header
      {11, "day01.ors:3"},  {15, "day01.ors:3"},  {16, "day01.ors:4"},
      {20, "common/inc.ors:70000"},  // lines take 24 bits
      {25, "day01.ors:9"},  {29, "day01.ors:9"},  // the last run reaches the end of the code
      {30, ""},  {39, ""},  {1 << 30, ""},  // tables and texts have no line
  };
  // Place gives "" for negative positions, for words before the first run and for words at or past
  // the code length. Otherwise it gives "file:line", for example 15 falls in the run from 11 and
  // gives "day01.ors:3".
  for (const auto& c : cases) EXPECT_EQ(lines.Place(c.position), c.place) << c.position;
}

TEST(SourceLinesTest, BelongsToOneCompileOfTheScript) {
  const STable t;
  const std::vector<std::uint8_t> bytes = t.Bytes();
  CSourceLines lines;
  std::string error;
  ASSERT_TRUE(lines.Parse(bytes.data(), bytes.size(), error));
  std::vector<std::uint32_t> changed = t.words;
  // Word 33 lies past the code length, yet changing it still breaks the match, so Matches covers
  // every word and not only the code.
  changed[33] ^= 1;  // a text changed
  EXPECT_FALSE(lines.Matches(changed.data(), changed.size()));
  // A word count that is one shorter or one longer also fails to match.
  EXPECT_FALSE(lines.Matches(t.words.data(), t.words.size() - 1));
  changed = t.words;
  changed.push_back(0);
  EXPECT_FALSE(lines.Matches(changed.data(), changed.size()));
}

// Every way a table can be damaged is refused with a reason, and nothing of it is kept.
TEST(SourceLinesTest, RefusesDamagedTables) {
  const STable t;
  const std::vector<std::uint8_t> good = t.Bytes();
  // Runs start here. The damages below treat each run as a 32-bit first word, three line bytes and
  // one file byte, so runs + 8 is the second run's word and runs + 24 is the fourth run's word.
  const std::size_t runs = good.size() - 4 * CSourceLines::kRunBytes;
  // Writes little-endian, like the table itself.
  auto at = [](std::vector<std::uint8_t>& b, std::size_t i, std::uint32_t v) { WriteLE32(b.data() + i, v); };
  // The header offsets used are 4 for the version, 6 for the file count, 16 for the code word
  // count and 20 for the run count. Each name is one length byte then its text, so kHeaderBytes +
  // 10 is the second name's length byte (1 + 9).
  const struct {
    const char* what;
    std::function<void(std::vector<std::uint8_t>&)> damage;
  } cases[] = {
      {"another format", [](auto& b) { b[0] = 'X'; }},
      {"another version", [](auto& b) { WriteLE16(b.data() + 4, 2); }},
      {"no source file", [](auto& b) { WriteLE16(b.data() + 6, 0); }},
      {"more files than named", [](auto& b) { WriteLE16(b.data() + 6, 3); }},
      {"more code than words", [&](auto& b) { at(b, 16, 41); }},
      {"more runs than code words", [&](auto& b) { at(b, 20, 31); }},
      {"one run fewer than there are", [&](auto& b) { at(b, 20, 3); }},
      {"an empty name", [](auto& b) { b[CSourceLines::kHeaderBytes] = 0; }},
      {"a name running past the end", [](auto& b) { b[CSourceLines::kHeaderBytes + 10] = 255; }},
      {"a control byte in a name", [](auto& b) { b[CSourceLines::kHeaderBytes + 3] = '\n'; }},
      {"a run past the code", [&](auto& b) { at(b, runs + 24, 30); }},
      {"runs out of order", [&](auto& b) { at(b, runs + 8, 11); }},
      {"a run of line 0", [&](auto& b) { b[runs + 12] = b[runs + 13] = b[runs + 14] = 0; }},
      {"a run naming a third file", [&](auto& b) { b[runs + 15] = 2; }},
      {"a byte too many", [](auto& b) { b.push_back(0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint8_t> bytes = good;
    c.damage(bytes);
    CSourceLines lines;
    std::string error;
    EXPECT_FALSE(lines.Parse(bytes.data(), bytes.size(), error));
    EXPECT_FALSE(error.empty());
    // A refused Parse leaves nothing; a kept run would make Place(11) give "day01.ors:3".
    EXPECT_TRUE(lines.Empty());
    EXPECT_EQ(lines.Place(11), "");
  }
  // Cut anywhere, the table is refused; a table parsed before is gone too.
  CSourceLines lines;
  std::string error;
  // Every shorter prefix, zero bytes included, must fail. Parsing the good table first shows that
  // a failure also discards what an earlier success held.
  for (std::size_t size = 0; size < good.size(); ++size) {
    ASSERT_TRUE(lines.Parse(good.data(), good.size(), error));
    EXPECT_FALSE(lines.Parse(good.data(), size, error)) << size;
    EXPECT_TRUE(lines.Files().empty()) << size;
  }
  EXPECT_FALSE(lines.Parse(nullptr, 0, error));
}

// The compiler writes no table it cannot write whole: the engine then names word numbers.
TEST(SourceLinesTest, WritesNothingItCannotWriteWhole) {
  // Each change breaks one rule that Encode checks. For example, 256 characters exceed what one
  // length byte can hold.
  const struct {
    const char* what;
    std::function<void(STable&)> change;
  } cases[] = {
      {"no file", [](STable& t) { t.files.clear(); }},
      {"a name too long", [](STable& t) { t.files[1] = std::string(256, 'a'); }},
      {"an empty name", [](STable& t) { t.files[0].clear(); }},
      {"a line beyond 24 bits", [](STable& t) { t.runs[1].line = CSourceLines::kMaxLine + 1; }},
      {"a line 0", [](STable& t) { t.runs[1].line = 0; }},
      {"runs out of order", [](STable& t) { t.runs[2].word = 16; }},
      {"a run past the code", [](STable& t) { t.runs[3].word = 30; }},
      {"a file the table lacks", [](STable& t) { t.runs[3].file = 2; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    STable t;
    c.change(t);
    EXPECT_TRUE(t.Bytes().empty());
  }
}

// Beside a loaded script: none is nothing to tell; a damaged one, or one of another compile, is
// told why and left aside.
TEST(SourceLinesTest, LoadsTheTableBesideTheScript) {
  const STable t;
  TempDir data;
  // Load looks for the table under the data root, so the root points at a temporary directory
  // until it is reset near the end.
  CDataPaths::SetDataRoot(data.path());
  const std::vector<std::uint8_t> bytes = t.Bytes();
  CSourceLines lines;
  std::string error;
  // With no table file, Load fails but leaves the error empty, since there is nothing to report.
  EXPECT_FALSE(lines.Load("spt\\day01.spt", t.words.data(), t.words.size(), error));
  EXPECT_EQ(error, "");
  // The backslash name "spt\\day01.spt" finds the file written at spt/day01.lin.
  data.Write("spt/day01.lin", std::string(bytes.begin(), bytes.end()));
  EXPECT_TRUE(lines.Load("spt\\day01.spt", t.words.data(), t.words.size(), error)) << error;
  EXPECT_EQ(lines.Place(12), "day01.ors:3");
  std::vector<std::uint32_t> other = t.words;
  other[0] = 1;
  // Words from another compile are refused, and the table loaded just before is dropped.
  EXPECT_FALSE(lines.Load("spt\\day01.spt", other.data(), other.size(), error));
  EXPECT_EQ(error, "made for another compile of the script");
  EXPECT_TRUE(lines.Empty());
  data.Write("spt/day01.lin", "garbage");
  EXPECT_FALSE(lines.Load("spt\\day01.spt", t.words.data(), t.words.size(), error));
  EXPECT_FALSE(error.empty());
  data.Write("spt/day01.lin", std::string(3u << 20, 'x'));  // beyond any table a script can have
  // 3u << 20 is 3,145,728 bytes, refused with its own message rather than a parse error.
  EXPECT_FALSE(lines.Load("spt\\day01.spt", t.words.data(), t.words.size(), error));
  EXPECT_EQ(error, "larger than a line table can be");
  EXPECT_FALSE(lines.Load("spt\\day01", t.words.data(), t.words.size(), error)) << "not a script's name";
  CDataPaths::SetDataRoot(".");
  // TablePath only swaps the extension and keeps the case of the directory and the name.
  EXPECT_EQ(CSourceLines::TablePath("spt\\DAY01.SPT"), "spt\\DAY01.lin");
}

}  // namespace
