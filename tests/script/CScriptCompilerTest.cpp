#include "tools/scriptc/CScriptCompiler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/CDataPaths.h"
#include "platform/CTextCodec.h"
#include "script/CSceneTable.h"
#include "script/CScriptVM.h"
#include "tests/script/ScriptTestSupport.h"
#include "tools/scriptc/CLayoutTree.h"
#include "tools/scriptc/CScriptDisassembler.h"

using namespace script;

namespace {

const char* const kProject = R"(// test project
script sys
script story
var 0 rnd
var 100 x
var 101 y
var 102 r
var 200 設定
command battle(enemy)
command printdate()
function adjustdate()
const TWO = 2
const MINUS = -5
scenes {
  marked story: start, ~later
}
scenes {
}
command breed()
)";

const char* const kStory = R"(// a short story
scene start
layer 0 load "bg01"
bgm once 3
アキ [v01]: "やあ、#名くん"
: "地の文" "二行目"
wait 10
if x > TWO && !y {
  x += 1
} else {
  y = -x * (3 + 1)
}
choice {
  "はい" {
    call sub
  }
  "いいえ"
}
battle(x + 1)
adjustdate()
sceneflag start
endsegment
scene later
yield
label sub
flip y
return
)";

// Splits a text list the way the engine's list reader does: tokens separated by runs of
// tab, CR, LF and space, one comma at the start of a separator eaten with it, and any other
// comma making an empty cell.
std::vector<std::string> ReadCells(const std::string& data) {
  std::vector<std::string> cells;
  std::size_t i = 0;
  auto sep = [](char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == ','; };
  for (;;) {
    if (i < data.size() && data[i] == ',') ++i;
    while (i < data.size() && (data[i] == '\t' || data[i] == '\n' || data[i] == '\r' || data[i] == ' ')) ++i;
    if (i >= data.size() || data[i] == '\0') break;
    std::size_t start = i;
    while (i < data.size() && !sep(data[i]) && data[i] != '\0') ++i;
    cells.push_back(data.substr(start, i - start));
  }
  return cells;
}

class ScriptCompilerTest : public ::testing::Test {
 protected:
  CScriptCompiler Compiler() {
    return CScriptCompiler([this](const std::string& path, std::string& text) {
      auto it = files.find(path);
      if (it == files.end()) return false;
      text = it->second;
      return true;
    });
  }
  // Compiles a project whose story script is `story`; errors come back as text.
  std::string CompileStory(const std::string& story, CScriptCompiler* out = nullptr) {
    files["p/game.orp"] = kProject;
    files["p/sys.ors"] = "yield\n";
    files["p/story.ors"] = story;
    CScriptCompiler c = Compiler();
    bool ok = c.Compile("p/game.orp");
    if (out) *out = c;
    return ok ? "" : c.ErrorText();
  }
  const CScriptCompiler::SCompiled& Story(const CScriptCompiler& c) {
    for (const auto& s : c.Scripts())
      if (s.name == "story") return s;
    throw std::runtime_error("no story");
  }

  std::map<std::string, std::string> files;
};

TEST_F(ScriptCompilerTest, CompileAndDisassemble) {
  CScriptCompiler c = Compiler();
  ASSERT_EQ(CompileStory(kStory, &c), "");
  std::vector<std::uint8_t> bytes = c.SptBytes(Story(c));
  std::string listing = CScriptDisassembler::Listing(CScriptDisassembler::Unscramble(bytes, kScriptScrambleMask));
  EXPECT_EQ(listing, R"(; 192 words; messages at 166, names at 168, 3 labels at 172, scenes from label 1
000000  header 1414550351, 1, 2, 166, 4, 168, 3, 172, 1
scene 0 (label 1):
000011  layer.load 0 "bg01"
000016  bgm once 3
000022  voice "v01"
000026  message #0 "アキ\r\nやあ、#名くん"
000031  message #1 "\r\n地の文\r\n二行目"
000036  wait 10
000040  if [$100 #2 > $101 0 (cmp)== &&]
000052  { 15
000056  expr [$100 1 +=]
000064  }
000067  else
000070  { 21
000074  expr [$101 0 $100 - 3 1 + * =]
000088  }
000091  choices #0: "はい" "いいえ"
000098  { 34
000102  case 1
000106  { 12
000110  call 0, 0
000115  }
000118  case 2
000122  { 7
000126  }
000129  }
000132  command 0 ([$100 1 +])
000141  function 0 ()
000145  scene.seen 1
000149  endsegment
scene 1 (label 2):
000152  yield
label 0:
000155  expr [$101 !]
000162  return
000165  end
)");
}


// The compiled story runs in the interpreter as written.
TEST_F(ScriptCompilerTest, CompiledStoryRuns) {
  CScriptCompiler c = Compiler();
  ASSERT_EQ(CompileStory(kStory, &c), "");
  TempDir data;
  std::vector<std::uint8_t> bytes = c.SptBytes(Story(c));
  data.Write("spt/story.spt", std::string(bytes.begin(), bytes.end()));
  CDataPaths::SetDataRoot(data.path());
  CRecordingHost host;
  CScriptVM vm(&host);
  ASSERT_TRUE(vm.Load("spt\\story.spt"));
  CDataPaths::SetDataRoot(".");
  host.vars[100] = 5;

  ASSERT_EQ(vm.Run(-1), kRunText);
  ASSERT_EQ(host.calls.size(), 4u);
  EXPECT_EQ(host.calls[0].code, static_cast<int>(kSysLoadPicture));
  EXPECT_EQ(host.calls[0].count, 0);
  EXPECT_EQ(host.calls[0].text, "bg01");
  EXPECT_EQ(host.calls[1].words, std::vector<std::int32_t>({0, kMusicOnce, 3}));
  EXPECT_EQ(host.calls[2].text, "v01");
  EXPECT_EQ(Utf8FromSjis(host.calls[3].text), "アキ\r\nやあ、#名くん");
  EXPECT_EQ(vm.Run(-1), kRunText);
  EXPECT_EQ(host.calls.back().count, 1);
  EXPECT_EQ(vm.Run(-1), kRunWait);
  ASSERT_EQ(vm.Run(-1), kRunChoices);
  EXPECT_EQ(host.vars[100], 6);
  EXPECT_EQ(Utf8FromSjis(vm.NameText(host.calls.back().words[1])), "いいえ");

  // The choice screen answers 1: the case search finds the first answer's body.
  int body = vm.FindCase(-1, 1);
  ASSERT_GT(body, 0);
  vm.SetPosition(body);
  ASSERT_EQ(vm.Run(-1), kRunGameCommand);
  EXPECT_EQ(host.vars[101], 1);  // the subroutine flipped y
  EXPECT_EQ(host.calls.back().words, std::vector<std::int32_t>({7}));
  EXPECT_EQ(vm.Run(-1), kRunSegmentEnd);
  EXPECT_EQ(host.calls.back().code, static_cast<int>(kSysSceneFlag));
  EXPECT_EQ(vm.Run(-1), kRunYield);

  EXPECT_TRUE(vm.GotoLabel(0));
  EXPECT_EQ(vm.GetPosition(), kHeaderWords);
  EXPECT_TRUE(vm.GotoLabel(1));
  EXPECT_EQ(vm.Run(-1), kRunYield);
  EXPECT_FALSE(vm.GotoLabel(2));
}

// Beside each script the compiler writes its line table: every instruction of the listing above
// to the source line it came from ('}' and 'else' to their own line; a voice to its message's
// line), a run for each line that gives code. The engine reads it when it loads the script.
TEST_F(ScriptCompilerTest, WritesTheSourceLineOfEveryInstruction) {
  CScriptCompiler c = Compiler();
  files["p/sys.ors"] = "\n// nothing but\n\nyield\n";
  files["p/game.orp"] = kProject;
  files["p/story.ors"] = kStory;
  ASSERT_TRUE(c.Compile("p/game.orp")) << c.ErrorText();
  TempDir out;
  std::string error;
  ASSERT_TRUE(c.Write(out / "spt", out / "kvrdir", error)) << error;

  CDataPaths::SetDataRoot(out.path());
  CRecordingHost host;
  CScriptVM vm(&host);
  const bool loaded = vm.Load("spt\\story.spt");
  CDataPaths::SetDataRoot(".");
  ASSERT_TRUE(loaded);
  const CSourceLines& lines = vm.SourceLines();
  EXPECT_EQ(lines.Files(), std::vector<std::string>({"story.ors"}));
  // (word, line) by hand from the listing and kStory's lines.
  const std::vector<std::pair<std::uint32_t, std::uint32_t>> expected = {
      {11, 3},  {16, 4},  {22, 5},   {31, 6},   {36, 7},   {40, 8},   {56, 9},   {64, 10},
      {74, 11}, {88, 12}, {91, 13},  {102, 14}, {110, 15}, {115, 16}, {118, 17}, {129, 18},
      {132, 19}, {141, 20}, {145, 21}, {149, 22}, {152, 24}, {155, 26}, {162, 27}};
  std::vector<std::pair<std::uint32_t, std::uint32_t>> runs;
  for (const CSourceLines::SRun& r : lines.Runs()) runs.push_back({r.word, r.line});
  EXPECT_EQ(runs, expected);
  // Inside an instruction and at the end of a run; the header and the end marker have no line.
  EXPECT_EQ(vm.Where(14), "story.ors:3");
  EXPECT_EQ(vm.Where(67), "story.ors:10");
  EXPECT_EQ(vm.Where(164), "story.ors:27");
  EXPECT_EQ(vm.Where(0), "spt\\story.spt, at 000000");
  EXPECT_EQ(vm.Where(165), "spt\\story.spt, at 000165");

  // The system script's one instruction stands on its fourth line.
  CDataPaths::SetDataRoot(out.path());
  ASSERT_TRUE(vm.Load("spt\\sys.spt"));
  CDataPaths::SetDataRoot(".");
  EXPECT_EQ(vm.Where(kHeaderWords), "sys.ors:4");
}

TEST_F(ScriptCompilerTest, ExpressionsFollowTheUsualPrecedence) {
  struct SCase {
    const char* source;
    std::int32_t x0, y0;
    std::int32_t x, y, r;
  };
  const SCase cases[] = {
      {"r = 1 + 2 * 3", 0, 0, 0, 0, 7},
      {"r = (1 + 2) * 3", 0, 0, 0, 0, 9},
      {"r = 10 - 3 - 2", 0, 0, 0, 0, 5},
      {"r = 2 * 3 % 4", 0, 0, 0, 0, 2},
      {"r = 7 / -2", 0, 0, 0, 0, -3},
      {"r = -x", 4, 0, 4, 0, -4},
      {"r = !x", 0, 0, 0, 0, 1},
      {"r = not x", 3, 0, 3, 0, 0},
      {"r = !(x = 0)", 5, 0, 0, 0, 1},
      {"r = !(1 + 1)", 0, 0, 0, 0, 0},
      {"r = x == 3 || y == 3", 0, 3, 0, 3, 1},
      {"r = x != 3 && y", 2, 1, 2, 1, 1},
      {"r = 1 < 2 == 1", 0, 0, 0, 0, 1},
      {"r = 3 >= 3", 0, 0, 0, 0, 1},
      {"r = 3 <= 2", 0, 0, 0, 0, 0},
      {"r = x ^^ y", 1, 0, 1, 0, 1},
      {"r = x & 6 | 1", 3, 0, 3, 0, 3},
      {"r = x ^ 5", 3, 0, 3, 0, 6},
      {"r = 1 + 2 < 4 && 2 * 2 == 4", 0, 0, 0, 0, 1},
      {"r = MINUS * TWO", 0, 0, 0, 0, -10},
      {"r = 32767 + 1", 0, 0, 0, 0, 32767},
      {"r = -32768", 0, 0, 0, 0, -32768},
      {"r = x = y = 7", 0, 0, 7, 7, 7},
      {"r = (x += 5)", 1, 0, 6, 0, 6},
      {"x *= 2 + 1", 2, 0, 6, 0, 0},
      {"x =! y", 0, 0, 1, 0, 0},
      {"flip x", 0, 0, 1, 0, 0},
      {"x -= y -= 1", 10, 3, 8, 2, 0},
      {"y", 0, 9, 0, 9, 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.source);
    CScriptCompiler compiler = Compiler();
    ASSERT_EQ(CompileStory(std::string("scene start\nscene later\n") + c.source + "\nyield\n", &compiler), "");
    TempDir data;
    std::vector<std::uint8_t> bytes = compiler.SptBytes(Story(compiler));
    data.Write("spt/s.spt", std::string(bytes.begin(), bytes.end()));
    CDataPaths::SetDataRoot(data.path());
    CRecordingHost host;
    CScriptVM vm(&host);
    ASSERT_TRUE(vm.Load("spt\\s.spt"));
    CDataPaths::SetDataRoot(".");
    host.vars[100] = c.x0;
    host.vars[101] = c.y0;
    EXPECT_EQ(vm.Run(-1), kRunYield);
    EXPECT_FALSE(vm.Errors().HasError());
    EXPECT_EQ(host.vars[100], c.x);
    EXPECT_EQ(host.vars[101], c.y);
    EXPECT_EQ(host.vars[102], c.r);
  }
}

TEST_F(ScriptCompilerTest, ScriptErrorsNameFileLineAndColumn) {
  struct SCase {
    const char* source;
    const char* error;
  };
  const SCase cases[] = {
      {"y = zz\n", "p/story.ors:1:5: error: unknown name 'zz' (not a variable or constant)"},
      {"\nif x {\n  x = 1\n", "p/story.ors:2:6: error: this '{' is never closed"},
      {"else {\n}\n", "p/story.ors:1:1: error: 'else' without an 'if' before it"},
      {"}\n", "p/story.ors:1:1: error: '}' without a matching '{'"},
      {": \"abc\n", "p/story.ors:1:3: error: string is not closed on its line"},
      {": \"a\\qb\"\n", "p/story.ors:1:5: error: unknown escape \\q in a string"},
      {"battle()\n", "p/story.ors:1:1: error: 'battle' takes 1 argument, not 0"},
      {"printdate(1, 2)\n", "p/story.ors:1:1: error: 'printdate' takes 0 arguments, not 2"},
      {"load nowhere\n", "p/story.ors:1:6: error: script 'nowhere' is not listed in the project"},
      {"call missing\n", "p/story.ors:1:6: error: no label or scene entry named 'missing' in this script"},
      {"label a\nlabel a\n", "p/story.ors:2:7: error: 'a' is already defined on line 1"},
      {"アキ: \"한국\"\n", "p/story.ors:1:5: error: character '한' has no Shift-JIS form"},
      // Columns count characters from the line's own start, whatever came on the lines before.
      {"x = 12345\nアキ: \"한국\"\n", "p/story.ors:2:5: error: character '한' has no Shift-JIS form"},
      {"x = 40000\n", "p/story.ors:1:5: error: number 40000 is outside -32768..32767"},
      {": \"a\" \"b\" \"c\" \"d\"\n", "p/story.ors:1:3: error: a message holds at most 3 lines"},
      {"TWO = 3\n", "p/story.ors:1:5: error: the left side of '=' must be a variable"},
      {"x = (1 + 2\n", "p/story.ors:1:11: error: expected ')' to close the parenthesis, found the end of the line"},
      {"choice {\n}\n", "p/story.ors:2:1: error: a choice needs at least one answer (a line with a string)"},
      // An answer whose block is not closed is named at its own line, not where the choice ends.
      {"choice {\n  \"はい\" {\n    x = 1\n  \"いいえ\" {\n    x = 2\n  }\n}\nx = 3\n",
       "p/story.ors:2:3: error: the answer \"はい\" has no '}' before the next answer (line 4)"},
      {"choice {\n  \"はい\" {\n    if x {\n      x = 1\n  \"いいえ\" {\n  }\n}\n",
       "p/story.ors:3:10: error: this '{' has no '}' before the next answer (line 5)"},
      {"layer 0 spin\n", "p/story.ors:1:9: error: unknown layer command 'spin' (reset, load, effect or rect)"},
      {"sceneflag nothere\n", "p/story.ors:1:11: error: 'nothere' is not a scene entry of this script (nor a constant)"},
      {"x = 1 @\n", "p/story.ors:1:7: error: unexpected character '@'"},
      {"wait\n", "p/story.ors:1:5: error: expected a wait length in frames, found the end of the line"},
      {"if x { x = 1 }\n", "p/story.ors:1:8: error: a block's statements start on the next line"},
      {"x = 1 2\n", "p/story.ors:1:7: error: unexpected number 2 at the end of the line"},
      {"x = 0x1G\n", "p/story.ors:1:5: error: malformed number"},
      {"const x = 1\n", "p/story.ors:1:7: error: 'x' is already a variable or constant"},
      {"\xff\n", "p/story.ors:1:1: error: invalid UTF-8 in the source"},
      // A misspelt statement is named as one; an assignment to an undeclared name is not.
      {"lyaer 0 load \"bg01\"\n", "p/story.ors:1:1: error: unknown statement 'lyaer'"},
      {"  bmg 3\n", "p/story.ors:1:3: error: unknown statement 'bmg'"},
      {"prnitdate()\n", "p/story.ors:1:1: error: unknown statement 'prnitdate' (not a game command or function of the project)"},
      {"zz += 1\n", "p/story.ors:1:1: error: unknown name 'zz' (not a variable or constant)"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(CompileStory(c.source), std::string(c.error) + "\n");
  }
  // Every bad line is reported, and a bad line's block does not cascade.
  EXPECT_EQ(CompileStory("y = zz\nif qq {\n  x = 1\n}\nx = ww\n"),
            "p/story.ors:1:5: error: unknown name 'zz' (not a variable or constant)\n"
            "p/story.ors:2:4: error: unknown name 'qq' (not a variable or constant)\n"
            "p/story.ors:5:5: error: unknown name 'ww' (not a variable or constant)\n");
}

// Nesting is parsed by recursion: past its limits a source gets one error, not a stack overflow
// (a 300,000-deep expression crashed the compiler), and up to them it still compiles.
TEST_F(ScriptCompilerTest, DeepNestingIsAnErrorNotACrash) {
  auto repeat = [](const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
  };
  struct SCase {
    std::string source;
    const char* error;  // empty: compiles
  };
  const SCase cases[] = {
      // The statement's own assignment is the first level.
      {"x = " + repeat("(", 255) + "1" + repeat(")", 255) + "\n", ""},
      {"x = " + repeat("(", 300000) + "1" + repeat(")", 300000) + "\n",
       "p/story.ors:1:260: error: expression is nested too deeply (more than 256 levels)"},
      {"x = " + repeat("- ", 300000) + "1\n",
       "p/story.ors:1:515: error: expression is nested too deeply (more than 256 levels)"},
      {repeat("x = ", 300000) + "1\n",
       "p/story.ors:1:1027: error: expression is nested too deeply (more than 256 levels)"},
      // A long chain of one operator is not nested text, but it makes a deep tree to emit.
      {"x = 1" + repeat(" + 1", 4094) + "\n", ""},
      {"x = 1" + repeat(" + 1", 300000) + "\n",
       "p/story.ors:1:16387: error: expression is too long (more than 4096 operators in a chain)"},
      {repeat("if x {\n", 256) + repeat("}\n", 256), ""},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.source.substr(0, 40));
    // The project's scene groups want these entries.
    EXPECT_EQ(CompileStory(c.source + "scene start\nscene later\n"), *c.error ? std::string(c.error) + "\n" : "");
  }
  // Blocks: the block past the limit is skipped whole, and each open one is then reported once.
  const std::string deep = CompileStory(repeat("{\n", 100000));
  EXPECT_EQ(deep.substr(0, deep.find('\n')),
            "p/story.ors:257:1: error: blocks are nested too deeply (more than 256 levels)");
  EXPECT_EQ(std::count(deep.begin(), deep.end(), '\n'), 257);
}

// What compiles but cannot work is warned about, with the place; the compile still succeeds. The
// list and file checks need the data tree and stay silent without it.
TEST_F(ScriptCompilerTest, WarningsNameWhatCannotWork) {
  CDataTreeIndex data;
  // Music 0..1 ("title" has its file, "day" has not); sounds 0..2 (only "door" has its file).
  data.LoadFromMemory({"dwq/bg/bg01.dwq", "DWQ/TI/Title_BG.dwq", "bgm/title.mid", "vaw/se/door.vaw"},
                      "title タイトル\r\nday 日常\r\n", "door 扉\r\nstep 足音\r\nbell 鐘\r\n");
  // A voice table of one voice: its entry, then the entry that closes it.
  data.AddVoiceTable("ak", std::string("ak_001\0\0\0\0\0\0", 12) + std::string("\0\0\0\0\0\0\0\0\x10\0\0\0", 12));
  struct SCase {
    const char* source;
    const char* withData;     // the warnings with the data tree
    const char* withoutData;  // and without it
  };
  const char* const answers = "choice {\n  \"1\"\n  \"2\"\n  \"3\"\n  \"4\"\n  \"5\"\n  \"6\"\n}\n";
  const std::string fiveAnswers =
      "p/story.ors:6:3: warning: a choice shows at most four answers; answer 5 and those after it are never offered\n";
  const SCase cases[] = {
      {"layer 0 load \"bg01\"\nlayer 15 reset\nbgm 0\nbgm stop\nse 0\n", "", ""},
      {answers, fiveAnswers.c_str(), fiveAnswers.c_str()},
      {"choice {\n  \"1\"\n  \"2\"\n  \"3\"\n  \"4\" {\n    choice {\n      \"a\"\n    }\n  }\n}\n", "", ""},
      {"layer 16 reset\nlayer -1 effect 2\nconst BACK = 20\nlayer BACK rect 0, 0, 1, 1\n",
       "p/story.ors:1:7: warning: layer 16 is outside 0..15; the engine ignores the command\n"
       "p/story.ors:2:7: warning: layer -1 is outside 0..15; the engine ignores the command\n"
       "p/story.ors:4:7: warning: layer 20 is outside 0..15; the engine ignores the command\n",
       "p/story.ors:1:7: warning: layer 16 is outside 0..15; the engine ignores the command\n"
       "p/story.ors:2:7: warning: layer -1 is outside 0..15; the engine ignores the command\n"
       "p/story.ors:4:7: warning: layer 20 is outside 0..15; the engine ignores the command\n"},
      {"bgm once 2\nbgm loop 1\nbgm -1\n",
       "p/story.ors:1:10: warning: music 2 is beyond the music list (kvrdir/bgmlist.txt names 2, numbered from 0)\n"
       "p/story.ors:2:10: warning: music 1 ('day') is not in the data tree (bgm/day.mid)\n"
       "p/story.ors:3:5: warning: music -1 is beyond the music list (kvrdir/bgmlist.txt names 2, numbered from 0)\n",
       ""},
      {"se 3\nse 1\n",
       "p/story.ors:1:4: warning: sound 3 is beyond the sound list (kvrdir/selist.txt names 3, numbered from 0)\n"
       "p/story.ors:2:4: warning: sound 1 ('step') is not in the data tree (vaw/se/step.vaw)\n",
       ""},
      {"voice AK_001\nアキ [zz01]: \"やあ\"\nvoice ak_002\nvoice end\n",
       "p/story.ors:2:5: warning: voice 'zz01' is not in the data tree (cdvaw/zz.vtb does not list it)\n"
       "p/story.ors:3:7: warning: voice 'ak_002' is not in the data tree (cdvaw/ak.vtb does not list it)\n",
       ""},
      {"layer 1 load \"sy_nothing\"\nlayer 2 load \"Title_bg\"\n",
       "p/story.ors:1:14: warning: picture 'sy_nothing' is not in the data tree (dwq/sy/sy_nothing.dwq)\n", ""},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.source);
    for (const bool withData : {true, false}) {
      CScriptCompiler compiler = Compiler();
      if (withData) compiler.UseDataTree(data);
      files["p/game.orp"] = kProject;
      files["p/sys.ors"] = "yield\n";
      files["p/story.ors"] = std::string(c.source) + "scene start\nscene later\n";  // the project's scenes
      ASSERT_TRUE(compiler.Compile("p/game.orp")) << compiler.ErrorText();
      EXPECT_EQ(compiler.WarningText(), withData ? c.withData : c.withoutData) << (withData ? "with" : "without");
    }
  }
  // A game command the engine has no screen for would stop the story.
  {
    CScriptCompiler compiler = Compiler();
    files["p/game.orp"] = std::string(kProject) + "command hello(x)\n";
    files["p/story.ors"] = "scene start\nscene later\n";
    ASSERT_TRUE(compiler.Compile("p/game.orp")) << compiler.ErrorText();
    EXPECT_EQ(compiler.WarningText(),
              "p/game.orp:20:9: warning: 'hello' is not a game command the engine knows (battle, breed, printdate, "
              "selectplace): the story would stop where it runs\n");
    files["p/game.orp"] = kProject;
  }
  // A tree without the lists: every number is a warning, as the engine would play nothing.
  CDataTreeIndex bare;
  bare.LoadFromMemory({}, "", "");
  CScriptCompiler compiler = Compiler();
  compiler.UseDataTree(bare);
  files["p/story.ors"] = "bgm 0\nse 0\nscene start\nscene later\n";
  ASSERT_TRUE(compiler.Compile("p/game.orp"));
  EXPECT_EQ(compiler.WarningText(),
            "p/story.ors:1:5: warning: music 0 cannot play: the data tree has no kvrdir/bgmlist.txt\n"
            "p/story.ors:2:4: warning: sound 0 cannot play: the data tree has no kvrdir/selist.txt\n");
}

// The message window shows 25 characters a line: cells of 24 + 1 pixels in a 640-pixel line.
// Half-width characters take a full cell, names and replacements take their texts' cells, colour
// codes none, and #改 starts a new line. A longer line is cut where the window ends.
TEST_F(ScriptCompilerTest, MessageLinesWiderThanTheWindowAreWarned) {
  auto repeat = [](const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
  };
  const std::string full25 = repeat("あ", 25), full26 = repeat("あ", 26);
  struct SCase {
    std::string source;
    std::string warnings;
  };
  const SCase cases[] = {
      {": \"" + full25 + "\"\n", ""},
      {": \"" + repeat("a", 25) + "\"\n", ""},
      {": \"#赤" + full25 + "#白\"\n", ""},
      {": \"" + repeat("あ", 20) + "#改" + repeat("い", 20) + "\"\n", ""},
      {": \"#姓#名" + repeat("あ", 22) + "\"\n", ""},  // 御影 and 晴: three cells
      {": \"" + full26 + "\"\n",
       "p/story.ors:1:3: warning: this line is 26 characters wide; the message window shows 25 (640 pixels) and cuts "
       "the rest\n"},
      {": \"" + repeat("a", 30) + "\"\n",
       "p/story.ors:1:3: warning: this line is 30 characters wide; the message window shows 25 (640 pixels) and cuts "
       "the rest\n"},
      {": \"#姓#名" + repeat("あ", 23) + "\"\n",
       "p/story.ors:1:3: warning: this line is 26 characters wide; the message window shows 25 (640 pixels) and cuts "
       "the rest\n"},
      {": \"#花" + repeat("あ", 22) + "\"\n",
       "p/story.ors:1:3: warning: this line is 26 characters wide; the message window shows 25 (640 pixels) and cuts "
       "the rest\n"},
      // The second string of a message, and the second line of a string, at their own places.
      {": \"短い\" \"" + full26 + "\"\n",
       "p/story.ors:1:8: warning: this line is 26 characters wide; the message window shows 25 (640 pixels) and "
       "cuts the rest\n"},
      {": \"短い\\n" + repeat("あ", 60) + "\"\n",
       "p/story.ors:1:3: warning: this line is 50 or more characters wide; the message window shows 25 (640 pixels) "
       "and cuts the rest\n"},
      {"\"" + full26 + "\" [v01]: \"やあ\"\n",
       "p/story.ors:1:1: warning: this speaker line is 26 characters wide; the message window shows 25 (640 pixels) "
       "and cuts the rest\n"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.source);
    CScriptCompiler compiler = Compiler();
    ASSERT_EQ(CompileStory(c.source + "scene start\nscene later\n", &compiler), "");
    EXPECT_EQ(compiler.WarningText(), c.warnings);
  }
}

// Commands that name something the engine does not have, and variables the engine writes itself.
TEST_F(ScriptCompilerTest, WarnsAboutKindsAndVariablesTheEngineDoesNotGiveTheStory) {
  struct SCase {
    const char* source;
    const char* warnings;
  };
  const SCase cases[] = {
      {"layer 0 effect 9, 20, 100\nlayer 0 effect -1\nlayer 1 effect 59, 13, 0\noverlap 0, 10\noverlap 9, 10\n", ""},
      {"layer 0 effect 3, 20\n", "p/story.ors:1:16: warning: effect kind 3 does not exist; the layer keeps what it showed\n"},
      {"layer 0 effect 256\n", "p/story.ors:1:16: warning: effect kind 256 does not exist; the layer keeps what it showed\n"},
      {"layer 1 effect 59, 14, 0\n",
       "p/story.ors:1:20: warning: transition kind 14 does not exist (0..13); the transition draws nothing\n"},
      {"overlap 20, 10\n", "p/story.ors:1:9: warning: transition kind 20 does not exist (0..13); the overlap draws nothing\n"},
      {"overlap -1, 10\n", "p/story.ors:1:9: warning: transition kind -1 does not exist (0..13); the overlap draws nothing\n"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.source);
    CScriptCompiler compiler = Compiler();
    ASSERT_EQ(CompileStory(std::string(c.source) + "scene start\nscene later\n", &compiler), "");
    EXPECT_EQ(compiler.WarningText(), c.warnings);
  }

  // A game command in the system script: the engine opens game screens for the story only.
  {
    files["p/sys.ors"] = "battle(1)\nadjustdate()\nyield\n";
    files["p/story.ors"] = "battle(1)\nscene start\nscene later\n";
    CScriptCompiler compiler = Compiler();
    ASSERT_TRUE(compiler.Compile("p/game.orp")) << compiler.ErrorText();
    EXPECT_EQ(compiler.WarningText(),
              "p/sys.ors:1:1: warning: 'battle' is a game command in the system script, where it does nothing: the "
              "engine opens game screens only for the story scripts\n");
    files["p/sys.ors"] = "yield\n";
  }

  // Variables: the breeding table a new game writes, the battle's own, the system window.
  struct SVarCase {
    const char* declarations;
    bool withData;
    const char* warnings;
  };
  const SVarCase vars[] = {
      {"var 300 a\nvar 199 b\nvar 99 c\nvar 250 d\n", false, ""},
      // Without the breeding screen, the numbers it keeps are still set by every new game.
      {"var 105 好感度\n", false,
       "p/game.orp:1:5: warning: variable 105 ('好感度') is the breeding screen's stock of slot 4: every new game sets "
       "it, so it never starts at 0\n"},
      {"var 129 a\nvar 190 b\nvar 124 c\nvar 125 d\n", false,
       "p/game.orp:1:5: warning: variable 129 ('a') is the breeding screen's care points: every new game sets it, so "
       "it never starts at 0\n"
       "p/game.orp:2:5: warning: variable 190 ('b') is the breeding screen's table half: every new game sets it, so "
       "it never starts at 0\n"
       "p/game.orp:3:5: warning: variable 124 ('c') is the breeding screen's growth of slot 11: every new game sets "
       "it, so it never starts at 0\n"},
      // A game with the breeding screen names them on purpose.
      {"command breed()\nvar 101 ハリアリの数\nvar 129 世話ポイント\n", false, ""},
      // The battle writes its own while it runs.
      {"command battle(e)\nvar 140 x\nvar 191 y\nvar 192 z\n", false,
       "p/game.orp:2:5: warning: variable 140 ('x') is the battle's stat 0 of the player (raised): the battle writes "
       "it while it runs\n"
       "p/game.orp:3:5: warning: variable 191 ('y') is the battle's phase: the battle writes it while it runs\n"},
      {"var 140 x\n", false, ""},
      // Story variables the engine looks up, kept in the system window, outlast a new game.
      {"var 250 date\nvar 251 残り日数\n", false,
       "p/game.orp:1:5: warning: variable 250 ('date') is in 200..299, which the system file keeps: it outlasts a new "
       "game and loading a save does not bring it back\n"
       "p/game.orp:2:5: warning: variable 251 ('残り日数') is in 200..299, which the system file keeps: it outlasts a "
       "new game and loading a save does not bring it back\n"},
      // The easy-mode flag in a range a new game clears (told with the data tree).
      {"var 150 イージーモードフラグ\n", false, ""},
      {"var 150 イージーモードフラグ\n", true,
       "p/game.orp:1:5: warning: 'イージーモードフラグ' is variable 150, which a new game clears: the breeding table "
       "takes it at the start, but the story reads 0 afterwards; number it 0..99 or 200..299\n"},
      {"var 350 イージーモードフラグ\n", true,
       "p/game.orp:1:5: warning: 'イージーモードフラグ' is variable 350, which a new game clears: the breeding table "
       "takes it at the start, but the story reads 0 afterwards; number it 0..99 or 200..299\n"},
      {"var 201 イージーモードフラグ\nvar 5 e\n", true, ""},
  };
  files["p/story.ors"] = "scene start\nscene later\n";
  for (const SVarCase& c : vars) {
    SCOPED_TRACE(c.declarations);
    // A project of its own, so that the lines count from the declarations.
    files["p/game.orp"] = std::string(c.declarations) +
                          "script sys\nscript story\nscenes {\n  story: start, later\n}\n";
    CScriptCompiler compiler = Compiler();
    CDataTreeIndex data;
    data.LoadFromMemory({}, "", "");
    if (c.withData) compiler.UseDataTree(data);
    ASSERT_TRUE(compiler.Compile("p/game.orp")) << compiler.ErrorText();
    EXPECT_EQ(compiler.WarningText(), c.warnings);
  }
  files["p/game.orp"] = kProject;
}

TEST_F(ScriptCompilerTest, ProjectErrors) {
  struct SCase {
    const char* replace;  // a line of the project
    const char* with;
    const char* error;
  };
  const SCase cases[] = {
      {"var 101 y", "var 100 y", "p/game.orp:6:5: error: variable 100 is already 'x'"},
      {"var 0 rnd", "var 150 rnd", "p/game.orp:4:5: error: 'rnd' is computed by the engine and must be numbered below 100"},
      {"var 0 rnd", "var 1000 rnd", "p/game.orp:4:5: error: variable numbers are 0..999"},
      {"var 0 rnd", "var 0 x", "p/game.orp:5:9: error: 'x' is already declared"},
      {"var 0 rnd", "variable 0 rnd", "p/game.orp:4:1: error: unknown declaration 'variable' (script, var, command, function, const or scenes)"},
      {"script story", "script sys", "p/game.orp:3:8: error: script 'sys' is listed twice"},
      {"script story", "script story/x", "p/game.orp:3:13: error: unexpected '/' at the end of the line"},
      {"command printdate()", "command battle()", "p/game.orp:10:9: error: 'battle' is already a game command or function"},
      {"marked story: start, ~later", "story: start, nothere", "p/game.orp:15:17: error: script 'story' has no scene entry 'nothere'"},
      {"marked story: start, ~later", "marked sys: start", "p/game.orp:15:10: error: a scene of the first script (number 0) cannot be marked"},
      {"script story", "script story \"missing.ors\"", "p/game.orp:3:8: error: cannot read the script source 'p/missing.ors'"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.with);
    std::string project = kProject;
    project.replace(project.find(c.replace), std::strlen(c.replace), c.with);
    files["p/game.orp"] = project;
    files["p/sys.ors"] = "yield\n";
    files["p/story.ors"] = kStory;
    CScriptCompiler compiler = Compiler();
    EXPECT_FALSE(compiler.Compile("p/game.orp"));
    ASSERT_FALSE(compiler.Errors().empty());
    EXPECT_EQ(compiler.Errors()[0].Format(), c.error);
  }
  CScriptCompiler compiler = Compiler();
  EXPECT_FALSE(compiler.Compile("p/none.orp"));
  EXPECT_EQ(compiler.ErrorText(), "p/none.orp:0:0: error: cannot read the project file\n");
}

// One compiler compiling again and again gives each time what a fresh compiler gives, whether the
// project file changed (parsed anew), stayed the same (its declarations and warnings kept) or
// failed to parse before.
TEST_F(ScriptCompilerTest, CompilingAgainGivesWhatAFreshCompilerGives) {
  auto result = [](const CScriptCompiler& c, bool ok) {
    std::string s = (ok ? "ok\n" : "failed\n") + c.ErrorText() + c.WarningText();
    if (!ok) return s;
    for (const auto& script : c.Scripts()) {
      std::vector<std::uint8_t> bytes = c.SptBytes(script);
      s += script.name + ":" + std::string(bytes.begin(), bytes.end()) + "\n";
    }
    std::vector<std::uint8_t> scenes = c.SceneData();
    return s + c.VarList() + c.CommandList() + c.FunctionList() + c.ProjectList() + std::string(scenes.begin(), scenes.end());
  };
  const std::string project = std::string(kProject) + "command dance()\n";  // with a warning
  std::string renamed = project;
  renamed.replace(renamed.find("var 101 y"), 9, "var 101 z");
  std::string broken = project;
  broken.replace(broken.find("var 0 rnd"), 9, "variable 0 rnd");
  const std::string otherStory = "scene start\nscene later\nx = TWO\n";
  const struct {
    std::string project, story;
  } steps[] = {{project, kStory}, {project, kStory}, {project, otherStory}, {renamed, kStory},
               {broken, kStory},  {project, kStory}, {renamed, otherStory}};
  files["p/sys.ors"] = "yield\n";
  CScriptCompiler again = Compiler();
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(i);
    files["p/game.orp"] = steps[i].project;
    files["p/story.ors"] = steps[i].story;
    CScriptCompiler fresh = Compiler();
    const std::string expected = result(fresh, fresh.Compile("p/game.orp"));
    EXPECT_EQ(result(again, again.Compile("p/game.orp")), expected);
  }
  // The steps show what they should: the warning, a story that fails with the renamed variable,
  // and the broken project.
  files["p/game.orp"] = project;
  EXPECT_TRUE(again.Compile("p/game.orp"));
  EXPECT_TRUE(again.Compile("p/game.orp"));
  EXPECT_NE(again.WarningText().find("'dance' is not a game command"), std::string::npos);
  files["p/game.orp"] = renamed;
  files["p/story.ors"] = kStory;
  EXPECT_FALSE(again.Compile("p/game.orp"));
  EXPECT_NE(again.ErrorText().find("unknown name 'y'"), std::string::npos);
  files["p/game.orp"] = broken;
  EXPECT_FALSE(again.Compile("p/game.orp"));
  EXPECT_NE(again.ErrorText().find("unknown declaration 'variable'"), std::string::npos);
}

TEST_F(ScriptCompilerTest, ListsAndSceneTable) {
  CScriptCompiler c = Compiler();
  ASSERT_EQ(CompileStory(kStory, &c), "");

  std::vector<std::string> vars = ReadCells(c.VarList());
  ASSERT_EQ(vars.size(), 201u);
  EXPECT_EQ(vars[0], "rnd");
  EXPECT_EQ(vars[1], "");
  EXPECT_EQ(vars[100], "x");
  EXPECT_EQ(vars[102], "r");
  EXPECT_EQ(vars[199], "");
  EXPECT_EQ(Utf8FromSjis(vars[200]), "設定");
  EXPECT_EQ(ReadCells(c.CommandList()), std::vector<std::string>({"battle", "1", "printdate", "0", "breed", "0"}));
  EXPECT_EQ(ReadCells(c.FunctionList()), std::vector<std::string>({"adjustdate", "0"}));
  EXPECT_EQ(ReadCells(c.ProjectList()), std::vector<std::string>({"sys", "story"}));
  for (const std::vector<std::string>& cells : std::vector<std::vector<std::string>>{
           {"", "a"}, {"a", "", "b"}, {"", "", "c", "", "d"}, {"only"}}) {
    EXPECT_EQ(ReadCells(CScriptCompiler::JoinCells(cells)), cells);
  }

  std::vector<std::uint8_t> scene = c.SceneData();
  CSceneTable t;
  t.LoadFromBytes(scene.data(), scene.size());
  EXPECT_EQ(t.GroupCount(), 2);
  EXPECT_EQ(t.SceneCount(0), 1);
  EXPECT_EQ(t.SceneCount(1), 0);
  EXPECT_EQ(t.MarkedCount(0), 1);
  EXPECT_EQ(t.ScriptOf(0, 0), 1);
  EXPECT_EQ(t.SegmentCount(0, 0), 2);
  EXPECT_EQ(t.SegmentLabel(0, 0, 0), 0);
  EXPECT_EQ(t.SegmentFlag(0, 0, 0), 0);
  EXPECT_EQ(t.SegmentLabel(0, 0, 1), 1);
  EXPECT_EQ(t.SegmentFlag(0, 0, 1), -1);
}

TEST_F(ScriptCompilerTest, WritesEverythingOrNothing) {
  TempDir out;
  CScriptCompiler bad = Compiler();
  ASSERT_NE(CompileStory("x = \n", &bad), "");
  std::string error;
  EXPECT_FALSE(bad.Write(out / "spt", out / "kvrdir", error));
  EXPECT_FALSE(out.Exists("spt"));
  EXPECT_FALSE(out.Exists("kvrdir"));

  CScriptCompiler good = Compiler();
  ASSERT_EQ(CompileStory(kStory, &good), "");
  good.SetMask(0x11111111u);
  ASSERT_TRUE(good.Write(out / "spt", out / "kvrdir", error)) << error;
  for (const char* f : {"spt/sys.spt", "spt/story.spt", "spt/sys.lin", "spt/story.lin", "kvrdir/var.txt", "kvrdir/command.txt", "kvrdir/function.txt",
                        "kvrdir/project.txt", "kvrdir/scene.dat"})
    EXPECT_TRUE(out.Exists(f)) << f;

  // Written with another mask: plays once the interpreter is given it.
  CDataPaths::SetDataRoot(out.path());
  CRecordingHost host;
  CScriptVM vm(&host);
  vm.SetScrambleMask(0x11111111u);
  ASSERT_TRUE(vm.Load("spt\\sys.spt"));
  CDataPaths::SetDataRoot(".");
  EXPECT_EQ(vm.Word(0), static_cast<std::uint32_t>(kHeaderWords));
  EXPECT_EQ(vm.Run(-1), kRunYield);
}


// The demo game's own scripts, played the way the engine combines its two interpreters.
TEST(DemoScriptsTest, SystemScriptHandsTheDayToTheStory) {
  const char* source = std::getenv("ORVALLE_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  CScriptCompiler c;
  ASSERT_TRUE(c.Compile(std::string(source) + "/demo/scripts/orvalle.orp")) << c.ErrorText();
  TempDir out;
  std::string error;
  ASSERT_TRUE(c.Write(out / "spt", out / "kvrdir", error)) << error;
  EXPECT_EQ(ReadCells(out.Read("kvrdir/command.txt")),
            std::vector<std::string>({"battle", "1", "breed", "0", "printdate", "0", "selectplace", "0"}));
  std::vector<std::string> vars = ReadCells(out.Read("kvrdir/var.txt"));
  for (const char* name : {"rnd", "week", "holiday", "date", "イージーモードフラグ", "残り日数", "残り日数表示", "オプションオフ",
                           "場所選択番号", "森登場", "森ボタン", "育成画面紫愛"})
    EXPECT_NE(std::find(vars.begin(), vars.end(), SjisFromUtf8(name)), vars.end()) << name;

  CDataPaths::SetDataRoot(out.path());
  for (int answer : {1, 2, 3}) {
    SCOPED_TRACE(answer);
    CRecordingHost host;
    CScriptVM sys(&host, kSystemCapacity), story(&host);
    host.scenario = &story;
    ASSERT_TRUE(sys.Load("spt\\sys.spt"));
    ASSERT_EQ(sys.Run(-1), kRunLoadScript);
    EXPECT_EQ(host.vars[100], 401);  // date
    EXPECT_EQ(story.ScriptName(), "spt\\day01.spt");

    // Story: answer every message, pick `answer` at the first choice and 1 at the second.
    std::vector<int> results;
    int r = 0, choices = 0;
    for (int guard = 0; guard < 40; ++guard) {
      r = story.Run(-1);
      results.push_back(r);
      if (r == kRunChoices) {
        int at = story.FindCase(-1, choices++ == 0 ? answer : 1);
        ASSERT_GT(at, 0);
        story.SetPosition(at);
      }
      if (r == kRunYield || r == kRunError || r == kRunEnd) break;
    }
    EXPECT_EQ(r, kRunYield);
    EXPECT_FALSE(story.Errors().HasError());
    EXPECT_EQ(host.vars[310], answer);                      // 行き先
    EXPECT_EQ(choices, answer == 3 ? 1 : 2);               // the second choice depends on it
    EXPECT_EQ(host.vars[312], answer == 2 ? 1 : 0);         // 捕まえた虫
    EXPECT_EQ(host.vars[311], answer == 1 ? 2 : 0);         // 好感度
    EXPECT_NE(std::find(results.begin(), results.end(), kRunWait), results.end());
    EXPECT_EQ(std::count(results.begin(), results.end(), kRunSegmentEnd), 2);

    // Back in the system script: the effects scene follows, then the days in town, each begun
    // by the calendar, until the game returns to the title after the fourth of April.
    ASSERT_EQ(sys.Run(-1), kRunLoadScript);
    EXPECT_EQ(story.ScriptName(), "spt\\fx.spt");
    for (int guard = 0; guard < 200 && (r = story.Run(-1)) != kRunYield && r != kRunError && r != kRunEnd; ++guard) {
    }
    EXPECT_EQ(r, kRunYield);
    for (int day = 402; day <= 404; ++day) {
      SCOPED_TRACE(day);
      int system = sys.Run(-1);
      if (system == kRunRestart) {
        sys.SetPosition(0);
        system = sys.Run(-1);
      }
      ASSERT_EQ(system, kRunLoadScript);
      EXPECT_EQ(story.ScriptName(), "spt\\town.spt");
      EXPECT_EQ(host.vars[100], day);
      EXPECT_EQ(host.vars[300], 30 - (day - 401));  // 残り日数
      int games = 0;
      for (int guard = 0; guard < 60; ++guard) {
        r = story.Run(-1);
        if (r == kRunGameCommand) ++games;
        if (r == kRunChoices) story.SetPosition(story.FindCase(-1, 1));
        if (r == kRunYield || r == kRunError || r == kRunEnd) break;
      }
      EXPECT_EQ(r, kRunYield);
      EXPECT_FALSE(story.Errors().HasError());
      EXPECT_EQ(games, day == 403 ? 3 : 2) << "the calendar and the town map, and breeding on the third";
    }
    ASSERT_EQ(sys.Run(-1), kRunRestart);
    sys.SetPosition(0);
    EXPECT_EQ(sys.Run(-1), kRunEndGame);
    EXPECT_EQ(host.vars[100], 405);
  }
  CDataPaths::SetDataRoot(".");
}

// The layout files and lists of a game's sources, as the compiler checks them for orvalle-build-game:
// each note names its file and line.
TEST(LayoutTreeTest, NotesNameTheFileAndLine) {
  TempDir src;
  src.Write("init/title.xtx", "\xEF\xBB\xBFmenuPrintX 560\nmenuPritnX 300\n");  // a byte-order mark is no part of a key
  src.Write("init/Tilte.xtx", "menuPrintX 560\n");
  src.Write("init/readme.txt", "not a layout");
  src.Write("kvrdir/selist.txt", "door 扉\nstep\nbell 鐘\n");
  src.Write("kvrdir/cglist01.txt", "cg_a\ncg_b two\n");
  std::string text;
  for (const SDiagnostic& d : CLayoutTree::Check(src.path())) text += d.Format() + "\n";
  const std::string dir = src.path();
  EXPECT_EQ(text, dir + "/init/Tilte.xtx:1: warning: no screen reads a layout file of this name (did you mean 'title.xtx'?)\n" +
                      dir + "/init/title.xtx:2: warning: unknown key 'menuPritnX' (did you mean 'menuPrintX'?)\n" + dir +
                      "/kvrdir/selist.txt:2: warning: this line leaves a row unfinished (1 cell; a row is 2: a file name and "
                      "a title), so every row after it is read out of step\n");
}

// The demo's own layout files and lists hold nothing the game would pass over.
TEST(LayoutTreeTest, TheDemosLayoutsAreAsTheGameReadsThem) {
  const char* source = std::getenv("ORVALLE_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  std::string text;
  for (const SDiagnostic& d : CLayoutTree::Check(std::string(source) + "/demo/data")) text += d.Format() + "\n";
  EXPECT_EQ(text, "");
}

}  // namespace
