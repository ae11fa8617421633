/*
 * Holds the one constant table of script commands and two ways into it: the whole table as a span,
 * and a search for a system command by its operation code. System rows are keyed on the codes from
 * ScriptCodes.h and name the CScriptTarget operation to call. Game rows have code 0 and are told
 * apart by name and by the mode number they open. The table has static storage, so the pointers
 * and spans handed out stay valid for the whole run.
 */
#include "script/CommandTable.h"

#include "config/ModeNumbers.h"
#include "script/ScriptCodes.h"

using namespace script;

namespace {

using T = CScriptTarget;
// Short aliases keep each table row on one line; they are visible only inside this file.
constexpr auto kSys = ECommandKind::kSystem;
constexpr auto kGame = ECommandKind::kGame;
constexpr auto kRuns = EFastForward::kRuns;
constexpr auto kSkipped = EFastForward::kSkipped;

// Text and wait are carried out while fast-forwarding too: the message screen must hold the
// text and the frame, only the screen change is left out (their operations look at the flag).
constexpr SCommandInfo kCommands[] = {
    {kSys, kOpText, "message", EOperands::kMessage, kRuns, &T::Text, -1},
    {kSys, kOpText2, "message2", EOperands::kMessage, kRuns, nullptr, -1},
    {kSys, kOpText3, "message3", EOperands::kMessage, kRuns, nullptr, -1},
    {kSys, kOpWait, "wait", EOperands::kFrames, kRuns, &T::Wait, -1},
    {kSys, kOpOverlap, "overlap", EOperands::kKindTime, kSkipped, &T::Overlap, -1},
    {kSys, kOpChoices, "choices", EOperands::kChoices, kRuns, &T::Choices, -1},
    {kSys, kSysMusic, "bgm", EOperands::kMusic, kRuns, &T::Music, -1},
    {kSys, kSysVoice, "voice", EOperands::kName, kRuns, &T::Voice, -1},
    {kSys, kSysSound, "se", EOperands::kOne, kSkipped, &T::SoundEffect, -1},
    {kSys, kSysCapture, "capture", EOperands::kNone, kSkipped, &T::Capture, -1},
    {kSys, kSysResetLayers, "layers.reset", EOperands::kNone, kRuns, &T::ResetLayers, -1},
    {kSys, kSysLayerEffect, "layer.effect", EOperands::kLayerEffect, kSkipped, &T::LayerEffect, -1},
    {kSys, kSysLayerReset, "layer.reset", EOperands::kOne, kRuns, &T::ResetLayer, -1},
    {kSys, kSysLoadPicture, "layer.load", EOperands::kSlotName, kSkipped, &T::LoadPicture, -1},
    {kSys, kSysLayerRect, "layer.rect", EOperands::kLayerRect, kRuns, &T::LayerRect, -1},
    {kSys, kSysHideWindow, "window.hide", EOperands::kNone, kRuns, &T::HideWindow, -1},
    {kSys, kSysCgFlag, "cg.seen", EOperands::kTwo, kRuns, &T::CgSeen, -1},
    {kSys, kSysFlag, "flag", EOperands::kOne, kRuns, &T::MarkScene, -1},
    {kSys, kSysSceneFlag, "scene.seen", EOperands::kOne, kRuns, &T::SceneSeen, -1},
    {kSys, kSysVoiceDone, "voice.done", EOperands::kNone, kRuns, &T::VoiceDone, -1},
    {kSys, kOpLoadScript, "load", EOperands::kName, kRuns, &T::LoadScript, -1},
    // The game's own screens, found by name. Their preparation comes with the screens.
    {kGame, 0, "battle", EOperands::kValues, kRuns, nullptr, kModeBattle},
    {kGame, 0, "breed", EOperands::kValues, kRuns, nullptr, kModeBreeding},
    {kGame, 0, "printdate", EOperands::kValues, kRuns, nullptr, kModePrintCalendar},
    {kGame, 0, "selectplace", EOperands::kValues, kRuns, nullptr, kModeSelectPlace},
};

}  // namespace

// The span covers every row in table order, system rows first, so a caller walking it meets the
// game commands after all system codes.
std::span<const SCommandInfo> CommandTable() { return kCommands; }

// Scans row by row and returns the first system row whose code matches. Game rows are passed over,
// so code 0 never finds a game command. A found row may still have a null handler (message2,
// message3), which means there is nothing to carry out.
const SCommandInfo* FindSystemCommand(std::uint32_t code) {
  for (const SCommandInfo& row : kCommands)
    if (row.kind == ECommandKind::kSystem && row.code == code) return &row;
  // Reached for any code no system row holds, such as the control operations kOpIf or kOpYield.
  return nullptr;
}
