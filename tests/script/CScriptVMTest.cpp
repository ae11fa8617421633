/*
 * Tests the script interpreter on scripts built word by word with CScriptImage and written as .spt
 * files under a temporary data root. A CRecordingHost records every call the VM hands out; most
 * tests place "se N" marker commands and read their numbers back to see which paths ran. Covered
 * are condition chains and blocks, result codes and where the position lands, game arguments,
 * calls and the depth limit, the step guard, loading from files and memory, case search, damaged
 * scripts and the error log ring.
 */
#include "script/CScriptVM.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/CDataPaths.h"
#include "platform/CTextCodec.h"
#include "tests/script/ScriptTestSupport.h"

using namespace script;

namespace {

// Wraps a literal as a number operand token, so literals can sit beside raw words such as counts
// and label numbers in one operand list.
std::uint32_t N(int v) { return NumberToken(v); }

class ScriptVMTest : public ::testing::Test {
 protected:
  // Script paths like spt\x.spt resolve under the temp directory; TearDown restores "." so later
  // tests never reach the removed directory.
  void SetUp() override { CDataPaths::SetDataRoot(data.path()); }
  void TearDown() override { CDataPaths::SetDataRoot("."); }

  void Put(const std::string& name, const std::vector<std::uint32_t>& words) {
    data.Write("spt/" + name + ".spt", SptBytes(words));
  }
  // Loads the image into the VM under a fresh name.
  void Use(const CScriptImage& image, CScriptVM& target) {
    // Each load gets a new name because loading a name that is already loaded only rewinds and
    // never rereads the file, so a reused name would run the old script.
    std::string name = "t" + std::to_string(++files);
    Put(name, image.Words());
    ASSERT_TRUE(target.Load(("spt\\" + name + ".spt").c_str()));
  }
  void Use(const CScriptImage& image) { Use(image, vm); }

  // The marker commands (se N) the host saw, in order.
  std::vector<int> Marks() const {
    std::vector<int> m;
    for (const auto& c : host.calls)
      if (c.kind == "system" && c.code == static_cast<int>(kSysSound)) m.push_back(c.words.at(0));
    return m;
  }
  std::string LastError() const {
    const char* e = vm.Errors().Recent(0);
    // Recent(0) is the newest entry; a null from an empty log becomes "" so tests can compare
    // strings.
    return e ? Utf8FromSjis(e) : "";
  }

  TempDir data;
  CRecordingHost host;
  // host is declared before vm so it is constructed first; members are built in declaration order
  // and the VM keeps the host's address.
  CScriptVM vm{&host};
  int files = 0;
};

TEST_F(ScriptVMTest, ConditionChainRunsExactlyOneBody) {
  // The cases show only positive values taking a branch: -1 behaves like 0 for both the if and the
  // else-if, and the trailing marker 4 runs after whichever body ran.
  struct {
    int a, b;
    std::vector<int> marks;
  } cases[] = {
      {1, 0, {1, 4}}, {1, 1, {1, 4}}, {0, 1, {2, 4}}, {-1, 5, {2, 4}}, {0, 0, {3, 4}}, {-1, -1, {3, 4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.a) + "," + std::to_string(c.b));
    CScriptImage s;
    s.Control(kOpIf, {N(c.a)});
    int b1 = s.Open();
    s.Mark(1);
    s.Close(b1);
    // The else-if condition is a counted expression b, 0, '+', which evaluates to b, so both the
    // plain-number and the expression paths are tested.
    s.Control(kOpElseIf, Counted({N(c.b), N(0), OperatorToken(kFamArith, '+')}));
    int b2 = s.Open();
    s.Mark(2);
    s.Close(b2);
    s.Control(kOpElse);
    int b3 = s.Open();
    s.Mark(3);
    s.Close(b3);
    s.Mark(4);
    s.Control(kOpYield);
    // Cleared before each load so Marks sees only this run's calls.
    host.calls.clear();
    Use(s);
    EXPECT_EQ(vm.Run(-1), kRunYield);
    EXPECT_EQ(Marks(), c.marks);
  }
}

TEST_F(ScriptVMTest, BodiesWithoutBlocksAndNestedBlocks) {
  // Without Open/Close a body is just the next instruction, so Mark 3 after the else runs on
  // either path.
  for (int cond : {0, 1}) {
    CScriptImage s;
    s.Control(kOpIf, {N(cond)});
    s.Mark(1);
    s.Control(kOpElse);
    s.Mark(2);
    s.Mark(3);
    s.Control(kOpYield);
    host.calls.clear();
    Use(s);
    EXPECT_EQ(vm.Run(-1), kRunYield);
    EXPECT_EQ(Marks(), cond ? std::vector<int>({1, 3}) : std::vector<int>({2, 3}));
  }

  // if 1 { if 0 { 1 } else { if 1 { 2 } } 3 } else { 4 } 5
  CScriptImage s;
  s.Control(kOpIf, {N(1)});
  int outer = s.Open();
  s.Control(kOpIf, {N(0)});
  int a = s.Open();
  s.Mark(1);
  s.Close(a);
  s.Control(kOpElse);
  int b = s.Open();
  s.Control(kOpIf, {N(1)});
  int c = s.Open();
  s.Mark(2);
  s.Close(c);
  s.Close(b);
  s.Mark(3);
  s.Close(outer);
  s.Control(kOpElse);
  int d = s.Open();
  s.Mark(4);
  s.Close(d);
  s.Mark(5);
  s.Control(kOpYield);
  host.calls.clear();
  Use(s);
  EXPECT_EQ(vm.Run(-1), kRunYield);
  // Worked: the outer if runs, its inner if 0 takes the else, whose if 1 prints 2; then 3 ends the
  // outer body, the outer else with 4 is skipped, and 5 follows.
  EXPECT_EQ(Marks(), std::vector<int>({2, 3, 5}));
}

TEST_F(ScriptVMTest, ResultCodesAndPositions) {
  struct SCase {
    const char* name;
    std::uint32_t cls, op;
    std::vector<std::uint32_t> operands;
    int result;
    // Whether a stopping result leaves the position after the instruction (true) or on it, so a
    // later run meets it again.
    bool advances;
  };
  // A zero wait, a game function, an unknown class and an unknown system code do not stop the run,
  // which goes on to the yield; restart and end game stay on their instruction.
  const SCase cases[] = {
      {"wait", kClassMessage, kOpWait, {5}, kRunWait, true},
      {"wait 0 runs on", kClassMessage, kOpWait, {0}, kRunYield, true},
      {"overlap", kClassMessage, kOpOverlap, {2, 1, 20}, kRunOverlap, true},
      {"game command", kClassGameCommand, 3, {1, N(8)}, kRunGameCommand, true},
      {"game function runs on", kClassGameFunction, 0, {0}, kRunYield, true},
      {"segment end", kClassControl, kOpSegmentEnd, {}, kRunSegmentEnd, true},
      {"restart", kClassControl, kOpRestart, {}, kRunRestart, false},
      {"end game", kClassControl, kOpEndGame, {}, kRunEndGame, false},
      {"unknown class runs on", 0x12345678u, 1, {}, kRunYield, true},
      {"unknown system code runs on", kClassSystem, 0x33330020u, {}, kRunYield, true},
      {"no-op class", kClassNop, 99, {}, kRunYield, true},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    CScriptImage s;
    int at = s.Instr(c.cls, c.op, c.operands);
    int after = s.Here();
    s.Control(kOpYield);
    Use(s);
    EXPECT_EQ(vm.Run(-1), c.result);
    // Cases that run on finish at the yield, so their position says nothing about the instruction
    // under test.
    if (c.result != kRunYield) {
      EXPECT_EQ(vm.GetPosition(), c.advances ? after : at);
    }
  }

  CScriptImage s;
  int msg = s.Message(SJ("アキ\r\nおはよう"), 7);
  s.Mark(1);
  Use(s);
  host.calls.clear();
  EXPECT_EQ(vm.Run(-1), kRunText);
  // The message instruction is five words, so the run stops on the word just after it.
  EXPECT_EQ(vm.GetPosition(), msg + 5);
  ASSERT_EQ(host.calls.size(), 1u);
  EXPECT_EQ(host.calls[0].code, static_cast<int>(kOpText));
  EXPECT_EQ(host.calls[0].count, 7);
  EXPECT_EQ(Utf8FromSjis(host.calls[0].text), "アキ\r\nおはよう");
  // Then the marker, then the end marker: 10, and the reason in the log.
  EXPECT_EQ(vm.Run(-1), kRunEnd);
  EXPECT_EQ(LastError(), "これ以上のスクリプトはありません");
  // A run that starts at the word count executes nothing.
  host.calls.clear();
  // Starting at the word count lies past the last instruction, so the run ends before any host
  // call.
  EXPECT_EQ(vm.Run(vm.WordCount()), kRunEnd);
  EXPECT_TRUE(host.calls.empty());
}

TEST_F(ScriptVMTest, GameCommandArguments) {
  host.vars[120] = 11;
  host.computed = 3;
  CScriptImage s;
  // The first operand 4 is the argument count; the counted expression var 120 * 2 gives the last
  // argument, 11 * 2 = 22.
  std::vector<std::uint32_t> ops = {4, VariableToken(120), N(-2), VariableToken(3)};
  for (std::uint32_t w : Counted({VariableToken(120), N(2), OperatorToken(kFamArith, '*')})) ops.push_back(w);
  s.Instr(kClassGameCommand, 2, ops);
  s.Instr(kClassGameFunction, 5, {300});  // count above 256, operands missing
  s.Control(kOpYield);
  Use(s);
  ASSERT_EQ(vm.Run(-1), kRunGameCommand);
  ASSERT_EQ(host.calls.size(), 1u);
  EXPECT_EQ(host.calls[0].code, 2);
  EXPECT_EQ(host.calls[0].words, std::vector<std::int32_t>({11, -2, 4321, 22}));

  // The oversized count is clamped to kMaxArguments, all passed as 0, and the function does not
  // stop the run.
  EXPECT_EQ(vm.Run(-1), kRunYield);
  ASSERT_EQ(host.calls.size(), 2u);
  EXPECT_EQ(host.calls[1].kind, "function");
  EXPECT_EQ(host.calls[1].count, kMaxArguments);
  EXPECT_EQ(host.calls[1].words, std::vector<std::int32_t>(kMaxArguments, 0));
}

TEST_F(ScriptVMTest, CallsReturnsAndDepthLimit) {
  CScriptImage s;
  // Operands: label 0 and the value 7, which is kept at the call's depth. The call is five words,
  // so the return goes to kHeaderWords + 5.
  s.Control(kOpCall, {0, 7});
  s.Mark(1);
  s.Control(kOpYield);
  // Label 0 points at this spot, after the yield, so only the call reaches it.
  s.Label(s.Here());
  s.Mark(2);
  s.Instr(kClassMessage, kOpWait, {1});
  s.Control(kOpReturn);
  Use(s);
  EXPECT_EQ(vm.Run(-1), kRunWait);
  EXPECT_EQ(vm.GetCallDepth(), 1);
  EXPECT_EQ(vm.GetCallOperand(0), 7);
  EXPECT_EQ(vm.GetReturnPosition(0), kHeaderWords + 5);
  EXPECT_EQ(vm.Run(-1), kRunYield);
  EXPECT_EQ(vm.GetCallDepth(), 0);
  // 2 comes from the subroutine before the wait; after the return, 1 runs and the yield stops.
  EXPECT_EQ(Marks(), std::vector<int>({2, 1}));

  // A label that calls itself: 253 calls nest, the 254th fails and leaves the depth.
  CScriptImage r;
  int self = r.Control(kOpCall, {0, 0});
  r.Label(self);
  Use(r);
  // The failed call leaves the depth at the limit and the position on the call, so the run can be
  // retried.
  EXPECT_EQ(vm.Run(-1), kRunError);
  EXPECT_EQ(vm.GetCallDepth(), kMaxCallDepth);
  EXPECT_EQ(vm.GetPosition(), self);
  EXPECT_EQ(LastError(), "サブルーチンコールが255段を超えました");

  CScriptImage ret;
  // A return at depth 0 has no caller; the position stays on it, so every later run fails the same
  // way.
  int at = ret.Control(kOpReturn);
  Use(ret);
  EXPECT_EQ(vm.Run(-1), kRunError);
  EXPECT_EQ(vm.GetPosition(), at);
  EXPECT_EQ(LastError(), "return without subエラー");
  EXPECT_EQ(vm.Run(-1), kRunError);  // the same error again
}

TEST_F(ScriptVMTest, StepGuard) {
  CScriptImage s;
  for (int i = 0; i < 12000; ++i) s.Instr(kClassNop, 0);
  Use(s);
  EXPECT_EQ(vm.Run(-1), kRunError);
  EXPECT_EQ(LastError(), "無限ループの恐れあり");
  // The header counts as the first instruction; the 10000th is not executed.
  EXPECT_EQ(vm.GetPosition(), kHeaderWords + 9998 * 3);
  EXPECT_EQ(vm.Run(-1), kRunEnd);  // depth 0: the next run counts afresh

  // Inside a subroutine the count goes on across runs.
  CScriptImage sub;
  // Neither half alone reaches the guard, but with a call pending the wait does not reset the
  // count, so the second run fails partway through the second half.
  sub.Control(kOpCall, {0, 0});
  sub.Control(kOpYield);
  sub.Label(sub.Here());
  for (int i = 0; i < 6000; ++i) sub.Instr(kClassNop, 0);
  sub.Instr(kClassMessage, kOpWait, {1});
  for (int i = 0; i < 6000; ++i) sub.Instr(kClassNop, 0);
  sub.Control(kOpReturn);
  Use(sub);
  EXPECT_EQ(vm.Run(-1), kRunWait);
  EXPECT_EQ(vm.Run(-1), kRunError);
  EXPECT_EQ(LastError(), "無限ループの恐れあり");
}

TEST_F(ScriptVMTest, LoadingKeepsOrRewinds) {
  // An empty VM refuses to run.
  EXPECT_EQ(vm.Run(-1), kRunError);  // nothing loaded

  CScriptImage a;
  a.Mark(1);
  a.Control(kOpYield);
  Put("a", a.Words());
  ASSERT_TRUE(vm.Load("spt\\a.spt"));
  EXPECT_EQ(vm.ScriptName(), "spt\\a.spt");
  // Nonzero position and depth make the reset by the next load visible.
  vm.SetPosition(14);
  vm.SetCallDepth(3);
  // The same name again only rewinds: the changed file is not read.
  CScriptImage b;
  b.Mark(2);
  b.Control(kOpYield);
  Put("a", b.Words());
  ASSERT_TRUE(vm.Load("spt\\a.spt"));
  EXPECT_EQ(vm.GetPosition(), 0);
  EXPECT_EQ(vm.GetCallDepth(), 0);
  EXPECT_EQ(vm.Run(-1), kRunYield);
  EXPECT_EQ(Marks(), std::vector<int>({1}));

  // A missing or cut file leaves no script behind: the old one must not run under the new name.
  data.Write("spt/empty.spt", "");
  // Eight bytes is shorter than a header, so this file is refused like the empty one.
  data.Write("spt/cut.spt", std::string(8, '\0'));
  const struct {
    const char* name;
    const char* error;
  } refused[] = {{"spt\\missing.spt", "Script File not found:spt\\missing.spt"},
                 {"spt\\empty.spt", "Script file is too short to be a script:spt\\empty.spt"},
                 {"spt\\cut.spt", "Script file is too short to be a script:spt\\cut.spt"}};
  for (const auto& r : refused) {
    SCOPED_TRACE(r.name);
    // a is reloaded before each refused name so every refusal must also drop a loaded script.
    ASSERT_TRUE(vm.Load("spt\\a.spt"));
    EXPECT_FALSE(vm.Load(r.name));
    EXPECT_EQ(LastError(), r.error);
    EXPECT_FALSE(vm.IsLoaded());
    EXPECT_EQ(vm.ScriptName(), "");
    EXPECT_EQ(vm.Run(-1), kRunError);
  }
  // Still only marker 1: no refused load ran a script.
  EXPECT_EQ(Marks(), std::vector<int>({1}));

  // Longer files are cut at the capacity; another mask plays when the VM is told.
  CScriptVM small(&host, 20);
  CScriptImage big;
  for (int i = 0; i < 30; ++i) big.Instr(kClassNop, 0);
  // File and VM share the mask, and the 20-word capacity cuts the 30 nops; the first word reads as
  // the header length, which shows the unmasking worked.
  data.Write("spt/big.spt", SptBytes(big.Words(), 0x01020304u));
  small.SetScrambleMask(0x01020304u);
  ASSERT_TRUE(small.Load("spt\\big.spt"));
  EXPECT_EQ(small.WordCount(), 20);
  EXPECT_EQ(small.Word(0), static_cast<std::uint32_t>(kHeaderWords));
  // The cut image has no end marker inside its 20 words, yet the run ends there instead of reading
  // further.
  EXPECT_EQ(small.Run(-1), kRunEnd);
}

// Bytes in memory load as the same file would (whole words, cut at the capacity, refused when
// shorter than a header), and the word count a load would give is known without loading.
TEST_F(ScriptVMTest, MemoryLoadsAndLoadableWordsMatchTheFileLoad) {
  CScriptImage image;
  for (int i = 0; i < 30; ++i) image.Instr(kClassNop, 0);
  const std::string full = SptBytes(image.Words());
  const struct {
    const char* what;
    std::string bytes;
    int capacity;
  } cases[] = {{"whole", full, 1000},
               {"cut at the capacity", full, 20},
               {"a partial last word", full.substr(0, full.size() - 2), 1000},
               {"shorter than a header", full.substr(0, 8), 1000},
               {"empty", "", 1000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    data.Write("spt/m.spt", c.bytes);
    // Both VMs have the same capacity, so any difference comes from the load path.
    CScriptVM fromFile(&host, c.capacity), fromMemory(&host, c.capacity);
    const bool loaded = fromFile.Load("spt\\m.spt");
    // The memory load takes the same name, so the script names must match as well.
    EXPECT_EQ(fromMemory.LoadFromMemory("spt\\m.spt", c.bytes.data(), c.bytes.size()), loaded);
    EXPECT_EQ(fromMemory.WordCount(), fromFile.WordCount());
    EXPECT_EQ(fromMemory.ScriptName(), fromFile.ScriptName());
    for (int i = 0; i < fromFile.WordCount(); ++i) ASSERT_EQ(fromMemory.Word(i), fromFile.Word(i)) << i;
    // LoadableWords gives the word count a load would keep, or -1 wherever the load is refused.
    EXPECT_EQ(CScriptVM::LoadableWords("spt\\m.spt", c.capacity), loaded ? fromFile.WordCount() : -1);
    if (loaded) {
      EXPECT_EQ(fromMemory.Run(-1), fromFile.Run(-1));
    }
  }
  // A file that does not exist also gives -1.
  EXPECT_EQ(CScriptVM::LoadableWords("spt\\missing.spt", 1000), -1);
}

TEST_F(ScriptVMTest, LoadScriptInstruction) {
  CScriptImage next;
  next.Mark(7);
  next.Control(kOpYield);
  Put("next", next.Words());

  // From the system interpreter into the scenario interpreter.
  CScriptVM scenario(&host);
  // With host.scenario set, the load run by sys lands in the scenario VM, as the name check below
  // shows.
  host.scenario = &scenario;
  CScriptVM sys(&host, kSystemCapacity);
  CScriptImage s;
  // The operand is a name reference from the image's name table, not a literal.
  s.Instr(kClassControl, kOpLoadScript, {static_cast<std::uint32_t>(s.Name("next"))});
  int after = s.Here();
  s.Control(kOpEndGame);
  Use(s, sys);
  EXPECT_EQ(sys.Run(-1), kRunLoadScript);
  EXPECT_EQ(sys.GetPosition(), after);
  EXPECT_EQ(scenario.ScriptName(), "spt\\next.spt");
  EXPECT_EQ(scenario.Run(-1), kRunYield);

  // Into the interpreter that runs the instruction: it goes on after the new header.
  CScriptImage self;
  self.Instr(kClassControl, kOpLoadScript, {static_cast<std::uint32_t>(self.Name("next"))});
  Use(self, scenario);
  host.calls.clear();
  EXPECT_EQ(scenario.Run(-1), kRunLoadScript);
  // Loading into itself restarts the new script just past its header; the next run prints that
  // script's marker 7.
  EXPECT_EQ(scenario.GetPosition(), kHeaderWords);
  EXPECT_EQ(scenario.Run(-1), kRunYield);
  EXPECT_EQ(Marks(), std::vector<int>({7}));
}

TEST_F(ScriptVMTest, LabelsMessagesAndChoices) {
  CScriptImage s;
  int l0 = s.Mark(0);
  int m5 = s.Message("five", 5);
  int c3 = s.Instr(kClassMessage, kOpChoices, {2, static_cast<std::uint32_t>(s.Name("a")), static_cast<std::uint32_t>(s.Name("b")), 3});
  int m6 = s.Message("six", 6);
  s.Label(l0);
  s.Label(m6);
  // Scene entries start at label 1, so scene 0 is label 1 (m6) and scene 1 would need a label 2
  // that does not exist.
  s.SetFirstScene(1);
  Use(s);

  EXPECT_TRUE(vm.GotoLabel(0));  // scene entry 0 is label 1
  EXPECT_EQ(vm.GetPosition(), m6);
  EXPECT_FALSE(vm.GotoLabel(1));
  EXPECT_FALSE(vm.GotoLabel(-2));
  // Failed gotos leave the position unchanged.
  EXPECT_EQ(vm.GetPosition(), m6);

  EXPECT_TRUE(vm.FindMessage(5));
  // Messages are found by their number and the position lands after the five-word instruction.
  EXPECT_EQ(vm.GetPosition(), m5 + 5);
  EXPECT_TRUE(vm.FindChoice(3));
  // Choices are found by their last operand (3, not the count 2), landing after the seven-word
  // instruction.
  EXPECT_EQ(vm.GetPosition(), c3 + 7);
  EXPECT_FALSE(vm.FindMessage(99));
  EXPECT_FALSE(vm.FindChoice(2));
  EXPECT_EQ(vm.GetPosition(), c3 + 7);

  // Names and texts are indexed in the order they were added: a = 0, b = 1, five = 0, six = 1;
  // out-of-range indexes give null.
  EXPECT_STREQ(vm.NameText(1), "b");
  EXPECT_STREQ(vm.MessageText(1), "six");
  EXPECT_EQ(vm.NameText(100000), nullptr);
  EXPECT_EQ(vm.MessageText(-100000), nullptr);

  host.calls.clear();
  vm.SetPosition(c3);
  EXPECT_EQ(vm.Run(-1), kRunChoices);
  ASSERT_EQ(host.calls.size(), 1u);
  EXPECT_EQ(host.calls[0].count, 2);
  // The host gets the choice's name references, not its texts.
  EXPECT_EQ(host.calls[0].words, std::vector<std::int32_t>({0, 1}));
}

// choices; { case 1 { 1 } case 0x10002 { 2 } case 3 <3> } 9
class CaseSearchTest : public ScriptVMTest {
 protected:
  void SetUp() override {
    ScriptVMTest::SetUp();
    // A choices instruction with no options, followed by the case list the runner searches after a
    // pick.
    choice = s.Instr(kClassMessage, kOpChoices, {0, 0});
    list = s.Open();
    s.Control(kOpCase, {1});
    int b1 = s.Open();
    s.Mark(1);
    s.Close(b1);
    // Only the low 16 bits are compared, so 0x10002 matches a search for 2.
    s.Control(kOpCase, {0x10002});
    body2 = s.Open();
    s.Mark(2);
    s.Close(body2);
    s.Control(kOpCase, {3});
    // The third case has a single-instruction body; listClose records where the list's close sits.
    body3 = s.Mark(3);
    listClose = s.Here();
    s.Close(list);
    after = s.Mark(9);
    s.Control(kOpYield);
  }
  CScriptImage s;
  int choice = 0, list = 0, body2 = 0, body3 = 0, listClose = 0, after = 0;
};

TEST_F(CaseSearchTest, FindsBodiesAndRunsOnAfterTheList) {
  Use(s);
  EXPECT_EQ(vm.FindCase(-1, 2), 0) << "position 0 holds the header, which is not a case";
  vm.SetPosition(list);
  EXPECT_EQ(vm.FindCase(-1, 2), body2);  // the low 16 bits of the case value count
  // An explicit start position searches from there instead of from the current position.
  EXPECT_EQ(vm.FindCase(list, 3), body3);
  vm.SetPosition(body2);
  EXPECT_EQ(vm.Run(-1), kRunYield);
  // After a case body the run skips the rest of the list and goes on to marker 9.
  EXPECT_EQ(Marks(), std::vector<int>({2, 9}));
  host.calls.clear();
  EXPECT_EQ(vm.Run(body3), kRunYield);
  EXPECT_EQ(Marks(), std::vector<int>({3, 9}));

  // A value no case has: the first instruction that is not a case (here the list's close).
  EXPECT_EQ(vm.FindCase(list, 4), listClose);
  EXPECT_EQ(LastError(), "case以外発見");
  // Cases met while running are skipped with their bodies.
  host.calls.clear();
  // Running from the choices stops there; the next run passes over every case with its body and
  // goes on to 9.
  EXPECT_EQ(vm.Run(choice), kRunChoices);
  EXPECT_EQ(vm.Run(-1), kRunYield);
  EXPECT_EQ(Marks(), std::vector<int>({9}));
}

TEST_F(CaseSearchTest, FailedSearchesLeaveTheCallerWhereItWas) {
  CScriptVM empty(&host);
  // A VM with nothing loaded finds nothing.
  EXPECT_EQ(empty.FindCase(-1, 1), -1);

  Use(s);
  // A start at the word count is past the last instruction.
  EXPECT_EQ(vm.FindCase(vm.WordCount(), 1), -1);

  // A case whose body is the end marker.
  CScriptImage a;
  // This case is the last instruction, so its body would be the end marker.
  int listA = a.Control(kOpCase, {1});
  Use(a);
  EXPECT_EQ(vm.FindCase(listA, 2), -1);
  EXPECT_EQ(LastError(), "case発見できずA");

  // A case list that runs to the end of the words.
  CScriptImage b;
  int listB = b.Control(kOpCase, {1});
  b.Mark(1);
  std::vector<std::uint32_t> w = b.Words();
  // Cut after the marker so the search runs off the end of the words.
  w.resize(static_cast<std::size_t>(b.Here()));  // no end marker, no tables
  Put("cut", w);
  ASSERT_TRUE(vm.Load("spt\\cut.spt"));
  EXPECT_EQ(vm.FindCase(listB, 2), -1);
  EXPECT_EQ(LastError(), "case発見できずB");
}

// Each case damages a valid script; the run must fail cleanly, never read out of bounds.
TEST_F(ScriptVMTest, HostileScriptsFailCleanly) {
  struct SCase {
    const char* name;
    std::function<void(std::vector<std::uint32_t>&)> damage;
    const char* error;  // start of the logged message
  };
  // Layout: header, message "text", voice, choices, if { } call, then tables.
  CScriptImage s;
  // Each position is kept so the damage can hit exact words: the length at +0, the first operand
  // at +3.
  const int msg = s.Message("text", 0);
  const int voice = s.Instr(kClassSystem, kSysVoice, {static_cast<std::uint32_t>(s.Name("v01"))});
  const int choice = s.Instr(kClassMessage, kOpChoices, {1, 0, 0});
  s.Control(kOpIf, {N(0)});
  const int block = s.Open();
  s.Mark(1);
  s.Close(block);
  const int call = s.Control(kOpCall, {0, 0});
  s.Label(call + 5);
  s.Control(kOpYield);
  const std::vector<std::uint32_t> good = s.Words();
  // This header word holds where the message table starts; that table's first entry is the text
  // position the wild-text cases overwrite.
  const int messageBase = static_cast<int>(good[kHeaderMessageBase]);

  const SCase cases[] = {
      {"truncated inside an instruction", [&](auto& w) { w.resize(static_cast<std::size_t>(msg + 3)); }, "Bad instruction length"},
      {"length 1", [&](auto& w) { w[msg] = 1; }, "Bad instruction length"},
      {"length 2", [&](auto& w) { w[msg] = 2; }, "Bad instruction length"},
      {"negative length", [&](auto& w) { w[msg] = static_cast<std::uint32_t>(-4); }, "Bad instruction length"},
      {"length past the end", [&](auto& w) { w[msg] = 0x7FFFFFFF; }, "Bad instruction length"},
      {"header length past the end", [&](auto& w) { w[0] = 100000; }, "Bad instruction length"},
      {"message reference out of the table", [&](auto& w) { w[msg + 3] = 1000000; }, "Bad message reference"},
      {"negative message reference", [&](auto& w) { w[msg + 3] = static_cast<std::uint32_t>(-1000); }, "Bad message reference"},
      {"message table base wild", [&](auto& w) { w[kHeaderMessageBase] = 0x80000000u; }, "Bad message reference"},
      {"text position wild", [&](auto& w) { w[static_cast<std::size_t>(messageBase)] = 0x7FFFFFF0; }, "Bad message reference"},
      {"unterminated text", [&](auto& w) {
         // The message text becomes the last words of the file, with no NUL anywhere after it.
         w[static_cast<std::size_t>(messageBase)] = static_cast<std::uint32_t>(w.size());
         // A word with no zero byte, so the text has no terminator before the end of the words.
         w.push_back(0x41414141u);
       }, "Bad message reference"},
      {"message without operands", [&](auto& w) { w[msg] = 3; }, "Instruction at"},
      {"voice name reference wild", [&](auto& w) { w[voice + 3] = 77; }, "Bad name reference"},
      {"choice count larger than the instruction", [&](auto& w) { w[choice + 3] = 5000; }, "Operand count"},
      {"negative choice count", [&](auto& w) { w[choice + 3] = static_cast<std::uint32_t>(-1); }, "Operand count"},
      {"choice text reference wild", [&](auto& w) { w[choice + 4] = 100000; }, "Bad choice text reference"},
      {"block length 0", [&](auto& w) { w[block + 3] = 0; }, "Bad block length"},
      {"negative block length", [&](auto& w) { w[block + 3] = static_cast<std::uint32_t>(-20); }, "Bad block length"},
      {"block past the end", [&](auto& w) { w[block + 3] = 1 << 20; }, "Bad block length"},
      {"call beyond the label table", [&](auto& w) { w[call + 3] = 1; }, "Call to label"},
      {"label table base wild", [&](auto& w) { w[kHeaderLabelBase] = 0xFFFFFFF0u; }, "Call to label"},
      {"label target wild", [&](auto& w) { w[w[kHeaderLabelBase]] = 0x10000000u; }, "Call to label"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case damages its own copy of the good words.
    std::vector<std::uint32_t> w = good;
    c.damage(w);
    Put("bad", w);
    // A new VM per case keeps depth, position and log from carrying over.
    CScriptVM fresh(&host);
    ASSERT_TRUE(fresh.Load("spt\\bad.spt"));
    int result = 0;
    // Up to eight runs, since some damage is only reached after earlier stops such as the message
    // and the choices.
    for (int i = 0; i < 8 && result != kRunError; ++i) result = fresh.Run(-1);
    EXPECT_EQ(result, kRunError);
    const char* e = fresh.Errors().Recent(0);
    ASSERT_NE(e, nullptr);
    // rfind(prefix, 0) == 0 tests that the logged message starts with the expected text.
    EXPECT_EQ(std::string(e).rfind(c.error, 0), 0u) << e;
    EXPECT_EQ(fresh.Run(-1), kRunError) << "a failed run stays at the failing instruction";
  }

  // Positions from outside (saves, the engine) are checked too.
  Put("good", good);
  ASSERT_TRUE(vm.Load("spt\\good.spt"));
  vm.SetPosition(-5);
  EXPECT_EQ(vm.Run(-1), kRunError);
  CScriptImage r;
  r.Control(kOpReturn);
  Use(r);
  // A forged depth with a negative return position: the return is refused and the depth is kept.
  vm.SetCallDepth(1);
  vm.SetReturnPosition(0, -7);
  EXPECT_EQ(vm.Run(-1), kRunError);
  EXPECT_EQ(vm.GetCallDepth(), 1);
  vm.SetCallDepth(999);
  // SetCallDepth clamps values above kMaxCallDepth.
  EXPECT_EQ(vm.GetCallDepth(), kMaxCallDepth);
}

TEST(ScriptErrorLogTest, RingOfSixteenCountStopsAtFifteen) {
  // The ring holds 16 entries while the count stops at 15.
  CScriptErrorLog log;
  EXPECT_FALSE(log.HasError());
  for (int i = 0; i < 20; ++i) log.Logf("error %d", i);
  EXPECT_TRUE(log.HasError());
  EXPECT_EQ(log.Count(), 15);
  // Worked: 20 entries fill slots 0 to 15 and wrap, so the next write goes to 20 mod 16 = 4 and
  // error 19 sits in slot 3.
  EXPECT_EQ(log.RingPosition(), 4);
  EXPECT_STREQ(log.Recent(0), "error 19");
  // Recent(15) is 15 back from error 19, which is error 4; Recent(16) would be the slot just
  // overwritten and gives null.
  EXPECT_STREQ(log.Recent(15), "error 4");
  EXPECT_EQ(log.Recent(16), nullptr);
  EXPECT_STREQ(log.Entry(3), "error 19");

  // Long messages are cut to 255 bytes without splitting a two-byte character.
  std::string pairs;
  while (pairs.size() < 300) pairs += SJ("あ");
  log.Log(("x" + pairs).c_str());
  // Worked: x plus 127 two-byte pairs is 255 bytes.
  EXPECT_EQ(std::string(log.Recent(0)).size(), 255u);
  log.Log(("xy" + pairs).c_str());
  // With xy, 254 bytes end on a whole pair; a 255th byte would split one, so it is dropped.
  EXPECT_EQ(std::string(log.Recent(0)).size(), 254u);
}

}  // namespace
