// SPDX-License-Identifier: GPL-3.0-or-later
// The layout checks: what a screen would read from a layout file against what the author wrote.
#include "config/CLayoutCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/LayoutKeys.h"
#include "platform/CDataPaths.h"
#include "platform/CMessages.h"
#include "platform/CNullPlatform.h"
#include "platform/CProblemList.h"
#include "tests/support/TempDir.h"

namespace {

// Each note becomes "line: text\n", so a whole set compares as one string, and no notes gives "".
std::string Notes(const std::vector<SLayoutNote>& notes) {
  std::string s;
  for (const SLayoutNote& n : notes) s += std::to_string(n.line) + ": " + n.text + "\n";
  return s;
}

// FindLayoutFile gives the key table of the named screen. A name it lacks fails the test and
// yields "".
std::string Settings(const char* screen, const std::string& text) {
  const SLayoutFile* file = FindLayoutFile(screen);
  EXPECT_NE(file, nullptr) << screen;
  return file ? Notes(CLayoutCheck::Settings(*file, text.data(), text.size())) : "";
}

TEST(LayoutCheckTest, KeysAreCheckedAsTheScreenReadsThem) {
  struct SCase {
    const char* screen;
    std::string text;
    std::string notes;
  };
  // Line numbers count from 1. A negative number, or a number where a file name is expected, draws
  // no note. "56O" is reported together with the 56 the screen would take from it.
  const SCase cases[] = {
      {"title", "menuPrintX 560\nMENUPRINTY, 300\nfilenameBG sys\\title_bg\n", ""},
      {"title", "menuPritnX 560\n", "1: unknown key 'menuPritnX' (did you mean 'menuPrintX'?)\n"},
      {"title", "menuSizeX 200\ncolour 3\n", "2: unknown key 'colour'\n"},
      {"title", "menuPrintX 56O\n", "1: the value of 'menuPrintX' is '56O', not a number (the screen reads 56)\n"},
      {"title", "menuPrintX -4\nfilenameBG 12\n", ""},
      {"title", "menuPrintX 1\nmenuPrintX 2\n", "2: key 'menuPrintX' is given again (first on line 1); the screen reads the first\n"},
      {"title", "menuPrintX 1\nmenuPrintY\n", "2: key 'menuPrintY' has no value\n"},
      // A value left out shifts every pair after it: told once, where it starts.
      {"title", "menuPrintX\nmenuPrintY 300\nmenuSizeX 200\n",
       "1: key 'menuPrintX' has no value on its line: the key 'menuPrintY' after it is read as its value, and each key "
       "after that as a value\n"},
      // Numbered keys, and numbers beyond what the screen reads.
      {"SelectPlace", "placeName1 森\nplaceName10 図書館\n", ""},
      {"SelectPlace", "placeName11 港\n", "1: key 'placeName11' is beyond the numbers the screen reads (1..10)\n"},
      {"SelectPlace", "placeName01 森\n", "1: unknown key 'placeName01' (did you mean 'placeName1'?)\n"},
      {"SelectPlace", "placeNme3 森\n", "1: unknown key 'placeNme3' (did you mean 'placeName3'?)\n"},
      {"Config", "radioButtonCustomFlag 1\nradioButtonPrintX8 4\nvoiceCheckBoxPrintY128 9\n", ""},
      {"Breeding", "desc11_2 まゆ\ndesc12_0 x\n", "2: key 'desc12_0' is beyond the numbers the screen reads (0..11 and 0..2)\n"},
      {"Breeding", "dsc1_2 まゆ\n", "1: unknown key 'dsc1_2' (did you mean 'desc1_2'?)\n"},
      {"logo", "useCustomTimeFlag 1\nfadeInTime2 10\nfadeInTime65 10\n",
       "3: key 'fadeInTime65' is beyond the numbers the screen reads (1..64)\n"},
      {"Save", "fontSize 24\n", "1: unknown key 'fontSize' (this layout file takes no keys)\n"},
      {"Save", "", ""},
  };
  // SCOPED_TRACE names the text of the failing case, since several cases share a screen.
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Settings(c.screen, c.text), c.notes);
  }
}

TEST(LayoutCheckTest, ListRowsKeepTheirCells) {
  // Row lists are found by file name. "cglist01.txt" has none, so FindRowList gives nullptr.
  const CLayoutCheck::SRowList* music = CLayoutCheck::FindRowList("BGMLIST.TXT");
  const CLayoutCheck::SRowList* colours = CLayoutCheck::FindRowList("namecol.txt");
  ASSERT_NE(music, nullptr);
  ASSERT_NE(colours, nullptr);
  EXPECT_EQ(CLayoutCheck::FindRowList("cglist01.txt"), nullptr);
  auto rows = [](const CLayoutCheck::SRowList& list, const std::string& text) {
    return Notes(CLayoutCheck::Rows(list, text.data(), text.size()));
  };
  // Blank lines are skipped, and two 2-cell rows on one line are fine.
  EXPECT_EQ(rows(*music, "title タイトル\r\n\r\nday 日常 night 夜\r\n"), "");
  // Each line is judged by its own cell count. Lines of 1 and 3 cells are both named, even though
  // the total of 6 cells comes out whole.
  EXPECT_EQ(rows(*music, "title タイトル\nday\nnight night town\n"),
            "2: this line leaves a row unfinished (1 cell; a row is 2: a file name and a title), so every row after "
            "it is read out of step\n"
            "3: this line leaves a row unfinished (3 cells; a row is 2: a file name and a title), so every row after "
            "it is read out of step\n");
  // A namecol row has four cells: a name, then red, green and blue. Several rows may share a line,
  // and each bad level is named with its colour and its row's name.
  EXPECT_EQ(rows(*colours, "アキ 255 170 200\n春香 255 2OO 120 楓 300 0 -1\n"),
            "2: '2OO' is not a colour level 0..255 (the green of '春香')\n"
            "2: '300' is not a colour level 0..255 (the red of '楓')\n"
            "2: '-1' is not a colour level 0..255 (the blue of '楓')\n");
}

// At start the notes go to the problem list with the file and line, and only when the file is
// there: a missing one is told as missing, not as empty.
TEST(LayoutCheckTest, TheGameTellsEachNoteWithItsFileAndLine) {
  CNullPlatform platform;
  // With the null platform installed, notes are only recorded. It is uninstalled at the end, after
  // the data root is reset.
  InstallPlatform(&platform);
  TempDir data;
  CDataPaths::SetDataRoot(data.path());
  data.Write("init/title.xtx", "menuPrintX 1\nmenuPritnX 2\n");
  CProblemList problems;
  // The third argument is how many bytes the screen reads from the file.
  CLayoutCheck::CheckSettingsFile("init\\title.xtx", "title", 2046, problems);
  CLayoutCheck::CheckSettingsFile("init\\omake.xtx", "omake", 2046, problems);
  ASSERT_EQ(problems.Count(), 1u);
  EXPECT_EQ(problems[0].kind, CProblemList::EKind::kLayoutNote);
  EXPECT_EQ(problems[0].text, "init\\title.xtx:2: unknown key 'menuPritnX' (did you mean 'menuPrintX'?)");

  // The reader stops where its cells end: keys after that are never read.
  problems.Clear();
  data.Write("init/nothing.xtx", "fillColorR 1\n" + std::string(40, ' ') + "\nnextMode 2\n");
  CLayoutCheck::CheckSettingsFile("init\\nothing.xtx", "nothing", 30, problems);
  ASSERT_EQ(problems.Count(), 1u);
  EXPECT_EQ(problems[0].text,
            "init\\nothing.xtx:2: the file is longer than the screen reads (30 bytes): nothing after this line is read");
  CDataPaths::SetDataRoot(".");
  InstallPlatform(nullptr);
}

// One notice tells them all (the first few, the rest counted), after what is missing.
TEST(LayoutCheckTest, NotesShareTheOneNotice) {
  CNullPlatform platform;
  InstallPlatform(&platform);
  // English is chosen so the notice text can be matched, and Japanese is set back at the end.
  SetLanguage(ELanguage::kEnglish);
  CProblemList problems;
  problems.AddMissingFile("kvrdir\\selist.txt");
  for (int i = 1; i <= 10; ++i) problems.AddLayoutNote("init\\title.xtx:" + std::to_string(i) + ": unknown key 'x'");
  ShowProblems(problems);
  EXPECT_TRUE(platform.Boxes().empty());
  ASSERT_EQ(platform.Notices().size(), 1u);
  const std::string& notice = platform.Notices()[0];
  EXPECT_EQ(notice.find("Some optional parts of the game are missing"), 0u) << notice;
  EXPECT_NE(notice.find("\ninit\\title.xtx:8: unknown key 'x'\nand 2 more (--verbose lists them all)"), std::string::npos)
      << notice;
  EXPECT_EQ(notice.find("title.xtx:9:"), std::string::npos);
  int diagnosed = 0;
  // Every note also goes to the debug output with a "layout:" prefix, including the two left out
  // of the notice.
  for (const std::string& line : platform.DebugLines()) diagnosed += line.find("layout: init\\title.xtx:") != std::string::npos;
  EXPECT_EQ(diagnosed, 10);
  SetLanguage(ELanguage::kJapanese);
  InstallPlatform(nullptr);
}

}  // namespace
