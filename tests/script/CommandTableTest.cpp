// The command table is the one list of what scripts can ask for: its rows do not shadow each
// other, every command the compiler emits has one, and the trace and the disassembler print the
// row's name.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "config/ModeNumbers.h"
#include "script/CScriptTrace.h"
#include "script/CommandTable.h"
#include "script/ScriptCodes.h"

namespace {

using namespace script;

// Names must be unique across all rows. System rows must also have unique codes, no screen (-1),
// and must be the row FindSystemCommand returns. Every other kind must name a screen from 1 to
// kModeCount - 1.
TEST(CommandTable, RowsAreUniqueAndCarryWhatTheirKindNeeds) {
  std::set<std::uint32_t> codes;
  std::set<std::string> names;
  for (const SCommandInfo& row : CommandTable()) {
    EXPECT_TRUE(names.insert(row.name).second) << row.name;
    if (row.kind == ECommandKind::kSystem) {
      EXPECT_TRUE(codes.insert(row.code).second) << row.name;
      // This compares pointers, so an earlier row with the same code would shadow this one and
      // fail here, not only on the insert above.
      EXPECT_EQ(FindSystemCommand(row.code), &row) << row.name;
      EXPECT_EQ(row.screen, -1) << row.name;
    } else {
      EXPECT_GT(row.screen, 0) << row.name << " opens a screen";
      EXPECT_LT(row.screen, kModeCount) << row.name;
    }
  }
}

TEST(CommandTable, EveryCommandTheScriptsIssueHasARowAndAHandler) {
  // Each code listed here must resolve to a row with a handler, and the trace must name it exactly
  // as the row does. A newly issued code belongs in this list.
  const std::uint32_t issued[] = {kOpText,      kOpWait,          kOpOverlap,      kOpChoices,      kSysMusic,
                                  kSysVoice,    kSysSound,        kSysCapture,     kSysResetLayers, kSysLayerEffect,
                                  kSysLayerReset, kSysLoadPicture, kSysLayerRect,  kSysHideWindow,  kSysCgFlag,
                                  kSysFlag,     kSysSceneFlag,    kSysVoiceDone,   kOpLoadScript};
  for (std::uint32_t code : issued) {
    const SCommandInfo* row = FindSystemCommand(code);
    ASSERT_NE(row, nullptr) << std::hex << code;
    EXPECT_NE(row->handler, nullptr) << row->name;
    // The comparison is by content, so the trace may return any pointer as long as it reads the
    // same as the row's name.
    EXPECT_STREQ(CScriptTrace::CommandName(static_cast<int>(code)), row->name);
  }
  // A code with no row gives null from both the lookup and the trace, so callers must handle an
  // unnamed command.
  EXPECT_EQ(FindSystemCommand(0x3333000Au), nullptr) << "a code no row has is unknown";
  EXPECT_EQ(CScriptTrace::CommandName(0x3333000A), nullptr);
}

// The printed form follows the operands: a layer effect prints its layer, kind and a pair, and
// music whose first word is 0 prints only "bgm stop". A code with no row falls back to its hex
// code and all its words.
TEST(CommandTable, TheOperandShapeDecidesTheTraceLine) {
  const std::int32_t effect[] = {3, 12, 40, 50};
  EXPECT_EQ(CScriptTrace::SystemCommand(static_cast<int>(kSysLayerEffect), 4, effect, nullptr),
            "layer.effect layer 3 kind 12 (40, 50)");
  const std::int32_t music[] = {0, 2, 5};
  EXPECT_EQ(CScriptTrace::SystemCommand(static_cast<int>(kSysMusic), 3, music, nullptr), "bgm stop");
  const std::int32_t unknown[] = {1, 2};
  EXPECT_EQ(CScriptTrace::SystemCommand(0x3333000A, 2, unknown, nullptr), "system 0x3333000A (1, 2)");
}

}  // namespace
