/*
 * Checks that CScriptTrace turns each script event into one readable log line: system commands,
 * game commands and functions, run results, quoted text and a source place. Each system-command
 * case passes a code, its words and optional text and compares the exact line returned. The place
 * test compiles a small script, loads it into a VM with no host, and checks that the source suffix
 * appears only while the compiler's line table file exists.
 */
#include "script/CScriptTrace.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/CDataPaths.h"
#include "platform/CTextCodec.h"
#include "script/CScriptVM.h"
#include "script/ScriptCodes.h"
#include "tests/support/TempDir.h"
#include "tools/scriptc/CScriptCompiler.h"

using namespace script;

namespace {

TEST(ScriptTraceTest, SystemCommandLines) {
  // One case: the command code, its words, optional text, the count handed to the trace and the
  // exact line expected.
  struct SCase {
    std::uint32_t code;
    std::vector<std::int32_t> words;
    const char* text;  // UTF-8
    // A message passes its message number here (12 below) and a load passes 0, so only word-only
    // commands use -1.
    int count;         // -1: the number of words
    const char* line;
  };
  // The music lines show the second word choosing the form: 0 prints loop, 1 once, and 2 prints
  // stop with no number; an unlisted code falls back to hex with its words in parentheses.
  const SCase cases[] = {
      {kOpText, {}, "アキ\r\nおはよう", 12, "message #12 \"アキ\\r\\nおはよう\""},
      {kOpWait, {20}, nullptr, -1, "wait 20 frames"},
      {kOpOverlap, {1, 30}, nullptr, -1, "overlap kind 1 time 30"},
      {kSysMusic, {0, 0, 5}, nullptr, -1, "bgm loop 5"},
      {kSysMusic, {0, 1, 5}, nullptr, -1, "bgm once 5"},
      {kSysMusic, {0, 2, -1}, nullptr, -1, "bgm stop"},
      {kSysVoice, {0}, "aki_0001", -1, "voice \"aki_0001\""},
      {kSysSound, {3}, nullptr, -1, "se 3"},
      {kSysCapture, {}, nullptr, -1, "capture"},
      {kSysResetLayers, {}, nullptr, -1, "layers.reset"},
      {kSysLayerEffect, {2, 5, 10, 20}, nullptr, -1, "layer.effect layer 2 kind 5 (10, 20)"},
      {kSysLayerReset, {4}, nullptr, -1, "layer.reset 4"},
      {kSysLoadPicture, {0, 1}, "bg_garden", 0, "layer.load 0 \"bg_garden\""},
      {kSysLayerRect, {1, 0, 0, 800, 600, 10, 10, 400, 300}, nullptr, -1,
       "layer.rect layer 1 (0, 0, 800, 600) -> (10, 10, 400, 300)"},
      {kSysHideWindow, {}, nullptr, -1, "window.hide"},
      {kSysCgFlag, {1, 2}, nullptr, -1, "cg.seen 1 2"},
      {kSysFlag, {9}, nullptr, -1, "flag 9"},
      {kSysSceneFlag, {1}, nullptr, -1, "scene.seen 1"},
      {kSysVoiceDone, {}, nullptr, -1, "voice.done"},
      {kOpLoadScript, {}, "day01", 0, "load \"day01\""},
      {0x3333000Au, {1, 2}, nullptr, -1, "system 0x3333000A (1, 2)"},
  };
  for (const SCase& c : cases) {
    // The trace is fed converted text and prints UTF-8 back; sjis is a named local so its c_str()
    // stays valid through the call.
    std::string sjis = c.text ? SjisFromUtf8(c.text) : "";
    // Worked: the overlap case has two words and -1, so it passes count 2.
    int count = c.count < 0 ? static_cast<int>(c.words.size()) : c.count;
    EXPECT_EQ(CScriptTrace::SystemCommand(static_cast<int>(c.code), count, c.words.data(), c.text ? sjis.c_str() : nullptr),
              c.line);
  }
  // Choices print their words as name references (@0 @1) rather than as numbers.
  std::vector<std::int32_t> refs = {0, 1};
  EXPECT_EQ(CScriptTrace::SystemCommand(static_cast<int>(kOpChoices), 2, refs.data(), nullptr), "choices 2: @0 @1");
}

TEST(ScriptTraceTest, GameCallsAndResults) {
  std::vector<std::int32_t> v = {1, -2};
  EXPECT_EQ(CScriptTrace::GameCommand(0, 2, v.data(), "battle"), "command battle(1, -2)");
  // With no name the function is printed by its number after '#', with empty parentheses for zero
  // arguments.
  EXPECT_EQ(CScriptTrace::GameFunction(3, 0, nullptr, nullptr), "function #3()");
  EXPECT_EQ(CScriptTrace::Result(kRunText), "-> wait for the message");
  EXPECT_EQ(CScriptTrace::Result(kRunError), "-> error");
  EXPECT_EQ(CScriptTrace::Result(kRunYield), "-> yield");
  // A result code the trace does not know is printed in hex after the arrow.
  EXPECT_EQ(CScriptTrace::Result(0x12345678), "-> 0x12345678");
  EXPECT_EQ(CScriptTrace::Quote(nullptr), "(null)");
}

// A command's line ends with its source line when the script has the compiler's line table; a
// script without one is traced as it always was.
TEST(ScriptTraceTest, PlaceFromTheLineTable) {
  CScriptCompiler compiler([](const std::string& path, std::string& text) {
    if (path == "p/game.orp") text = "script sys\n";
    else if (path == "p/sys.ors") text = "// first\n\nnop\nyield\n";
    else return false;
    return true;
  });
  ASSERT_TRUE(compiler.Compile("p/game.orp")) << compiler.ErrorText();
  TempDir data;
  std::string error;
  ASSERT_TRUE(compiler.Write(data / "spt", data / "kvrdir", error)) << error;
  CDataPaths::SetDataRoot(data.path());
  CScriptVM vm(nullptr);
  ASSERT_TRUE(vm.Load("spt\\sys.spt"));
  EXPECT_EQ(CScriptTrace::Place(&vm), "") << "the header has no line";
  vm.SetPosition(kHeaderWords + 3);
  EXPECT_EQ(CScriptTrace::Place(&vm), "  @ sys.ors:4");
  std::filesystem::remove(data / "spt/sys.lin");
  // Unload comes first because loading a name that is already loaded only rewinds and would keep
  // the old line table.
  vm.Unload();
  ASSERT_TRUE(vm.Load("spt\\sys.spt"));
  // The root is reset once the load is done so later tests do not resolve paths into the removed
  // temp directory.
  CDataPaths::SetDataRoot(".");
  vm.SetPosition(kHeaderWords + 3);
  EXPECT_EQ(CScriptTrace::Place(&vm), "");
  EXPECT_EQ(CScriptTrace::Place(nullptr), "");
}

}  // namespace
