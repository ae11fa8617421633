#include "script/CScriptRunner.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "config/CDataLists.h"
#include "config/CRegistry.h"
#include "config/CRunOptions.h"
#include "platform/CMessages.h"
#include "platform/CDataPaths.h"
#include "platform/CPlatform.h"
#include "platform/CTextCodec.h"
#include "script/CGameCalendar.h"
#include "script/CSceneTable.h"
#include "script/CScriptTrace.h"
#include "script/CScriptVM.h"
#include "script/CVariableStore.h"
#include "script/CommandTable.h"
#include "script/ScriptCodes.h"

namespace {
// How many times one frame may hand the story back and forth between the two interpreters. A
// system script that never loads a new story would otherwise keep the frame from ending.
constexpr int kMaxHandovers = 64;
constexpr const char* kSystemTag = "sys";
constexpr const char* kScenarioTag = "scn";
}  // namespace

CScriptRunner::CScriptRunner(CVariableStore& variables, const CDataLists& lists, const CSceneTable* scenes,
                             CScriptTarget& target)
    : m_variables(variables),
      m_lists(lists),
      m_scenes(scenes),
      m_target(target),
      m_system(std::make_unique<CScriptVM>(this, script::kSystemCapacity)),
      m_scenario(std::make_unique<CScriptVM>(this, script::kDefaultCapacity)) {
  // Data compiled with another scrambling mask plays when the installation names that mask.
  long long mask = 0;
  if (CRegistry::Instance().GetNumber("scriptmask", mask)) {
    m_system->SetScrambleMask(static_cast<std::uint32_t>(mask));
    m_scenario->SetScrambleMask(static_cast<std::uint32_t>(mask));
  }
  // A tree without the system script is not a game at all, which the program says before it
  // gets here; a system script that is there but unusable is told of now.
  if (!m_system->Load("spt\\sys.spt") && CDataPaths::Exists("spt\\sys.spt")) ReportFailure(*m_system, "spt\\sys.spt");
  m_dateFunction = m_lists.FunctionNumber("adjustdate");
}

CScriptRunner::~CScriptRunner() = default;

// --- The host of both interpreters ---------------------------------------------------------------

int CScriptRunner::SystemCommand(int code, int count, const std::int32_t* words, const char* text) {
  ++m_commandCount;
  const CScriptVM* source = Running();
  Trace(CScriptTrace::SystemCommand(code, count, words, text, source) + CScriptTrace::Place(source));
  const SCommandInfo* row = FindSystemCommand(static_cast<std::uint32_t>(code));
  if (!row || !row->handler) return 0;
  if (m_fastForward && row->fastForward == EFastForward::kSkipped) return 0;
  const SCommandCall call{static_cast<std::uint32_t>(code), count, words, text, source, m_fastForward};
  (m_target.*(row->handler))(call);
  return 0;
}

int CScriptRunner::GameCommand(int number, int count, const std::int32_t* values) {
  Trace(CScriptTrace::GameCommand(number, count, values, m_lists.List(CDataLists::kCommand).GetCell(2 * number)) +
        CScriptTrace::Place(Running()));
  m_gameCommand = number;
  KeepArguments(count, values);
  m_fastForward = false;
  return 0;
}

int CScriptRunner::GameFunction(int number, int count, const std::int32_t* values) {
  Trace(CScriptTrace::GameFunction(number, count, values, m_lists.List(CDataLists::kFunction).GetCell(2 * number)) +
        CScriptTrace::Place(Running()));
  m_gameFunction = number;
  KeepArguments(count, values);
  if (number == m_dateFunction && m_variables.DateVariable() >= 0)
    m_variables.SetDate(CGameCalendar::NormaliseDate(m_variables.Date()));
  return 0;
}

void CScriptRunner::KeepArguments(int count, const std::int32_t* values) {
  m_argumentCount = std::clamp(count, 0, 256);
  for (int i = 0; i < m_argumentCount; ++i) m_arguments[i] = values ? values[i] : 0;
}

std::int32_t CScriptRunner::GetVar(int number) { return m_variables.Get(number); }
std::int32_t CScriptRunner::EvalVar(int number) { return m_variables.Eval(number); }
void CScriptRunner::SetVar(int number, std::int32_t value) { m_variables.Set(number, value); }

// --- Scripts -------------------------------------------------------------------------------------

bool CScriptRunner::LoadScenarioScript(const char* name) {
  if (!name) return false;
  char path[300];
  std::snprintf(path, sizeof path, "spt\\%s.spt", name);
  // A script that cannot be loaded is refused: the interpreter holds none, the number stays, and
  // the story goes back to the system script (the interpreter has logged why).
  if (!m_scenario->Load(path)) {
    ReportFailure(*m_scenario, path);
    return false;
  }
  m_scenario->SetPosition(0);
  const int cell = m_lists.List(CDataLists::kProject).FindCell(name, 0);
  m_scriptNumber = cell < 0 ? 0 : cell;
  return true;
}

const char* CScriptRunner::ScriptName(int number) const {
  return m_lists.List(CDataLists::kProject).GetCell(number);
}

void CScriptRunner::JumpToCase(int value) {
  const int position = m_scenario->FindCase(-1, value);
  // A failed search leaves the story where it was instead of restarting the script.
  if (position != -1) m_scenario->SetPosition(position);
}

int CScriptRunner::GameCommandNumber(const char* name) const { return m_lists.CommandNumber(name); }

int CScriptRunner::GameCommandScreen(int number) const {
  for (const SCommandInfo& row : CommandTable())
    if (row.kind == ECommandKind::kGame && GameCommandNumber(row.name) == number) return row.screen;
  return -1;
}

// --- Running -------------------------------------------------------------------------------------

const CScriptVM* CScriptRunner::Running() const {
  return m_traceTag == kScenarioTag ? m_scenario.get() : m_system.get();
}

void CScriptRunner::Trace(const std::string& line) const {
  // Without --trace the script's commands are still in the diagnostic lines (--verbose).
  if (!CRunOptions::Get().trace) {
    // Trace lines are UTF-8; the diagnostic lines take the game's own encoding.
    if (CRunOptions::Get().verbose) DebugOutputf("script %s: %s", m_traceTag, SjisFromUtf8(line).c_str());
    return;
  }
  std::printf("[%lld] %s %s\n", m_frame, m_traceTag, line.c_str());
  std::fflush(stdout);
}

int CScriptRunner::RunTraced(CScriptVM& vm, const char* tag) {
  m_traceTag = tag;
  const int result = vm.Run(-1);
  Trace(CScriptTrace::Result(result));
  if (result == script::kRunError && vm.IsLoaded()) ReportFailure(vm, vm.ScriptName().c_str());
  return result;
}

void CScriptRunner::ReportFailure(const CScriptVM& vm, const char* path) {
  // Once per script: a damaged script would otherwise stop the story without a word, or ask
  // again every frame.
  if (!m_reported.insert(path).second) return;
  const char* why = vm.Errors().Recent(0);
  const std::string text = FormatMessage(EMessage::kScriptCannotRun, path ? path : "", why ? why : "");
  ShowMessageBox(text.c_str(), MessageText(EMessage::kCaptionScriptError), MB_OK);
}

void CScriptRunner::Restart() {
  for (CScriptVM* vm : {m_system.get(), m_scenario.get()}) {
    vm->SetPosition(0);
    vm->SetCallDepth(0);
  }
  const char* tag = m_traceTag;
  RunTraced(*m_system, kSystemTag);
  m_traceTag = tag;
}

int CScriptRunner::RunScenario(int systemResult) {
  if (m_scenario->IsLoaded()) return RunTraced(*m_scenario, kScenarioTag);
  // No story script (it could not be loaded): straight back to the system script, as long as
  // that script is still handing stories over.
  return systemResult == script::kRunLoadScript ? script::kRunYield : script::kRunError;
}

void CScriptRunner::RunFrame() {
  while (m_running) {
    const int result = RunScenario(script::kRunLoadScript);
    if (!ActOnResult(result)) break;
  }
  m_traceTag = kSystemTag;
}

bool CScriptRunner::ActOnResult(int result) {
  switch (result) {
    case script::kRunSegmentEnd:
      if (!m_replaying) return true;  // outside a replay a segment marker is only a marker
      if (!NextReplaySegment()) {
        m_running = false;
        m_target.EndReplay();
        return false;
      }
      break;
    case script::kRunYield: {
      if (m_replaying) {
        m_running = false;
        m_target.EndReplay();
        return false;
      }
      int scenario = result;
      for (int handovers = 0; scenario == script::kRunYield; ++handovers) {
        if (handovers == kMaxHandovers) {
          m_scenario->Errors().Log("The system script did not hand a new story over; the story pauses");
          m_running = false;
          m_fastForward = false;
          return false;
        }
        int system = RunTraced(*m_system, kSystemTag);
        if (system == script::kRunRestart) {
          m_system->SetPosition(0);
          m_system->SetCallDepth(0);
          system = RunTraced(*m_system, kSystemTag);
          m_target.SystemScriptRestarted();
        }
        if (system == script::kRunEndGame) return ActOnResult(script::kRunEndGame);
        scenario = RunScenario(system);
      }
      return ActOnResult(scenario);
    }
    case script::kRunEndGame:
      m_target.EndGame();
      m_running = false;
      return false;
    case script::kRunGameCommand: {
      const int screen = GameCommandScreen(m_gameCommand);
      if (screen < 0) break;  // not one of the game's commands: the story waits
      if (m_target.OpenGameScreen(m_gameCommand, screen)) return true;
      break;
    }
    case script::kRunError:
    case script::kRunEnd: m_fastForward = false; break;
    default: break;
  }
  if (!m_fastForward) m_running = false;
  return m_running;
}

// --- Scene replay --------------------------------------------------------------------------------

CScriptRunner::EReplayStart CScriptRunner::StartReplay(int group, int scene) {
  if (!m_scenes) return EReplayStart::kUnavailable;
  m_replayGroup = group;
  m_replayScene = scene;
  m_replaySegment = 0;
  const int number = m_scenes->ScriptOf(group, scene);
  const char* name = ScriptName(number);
  char path[300];
  std::snprintf(path, sizeof path, "spt\\%s.spt", name ? name : "");
  // The scene's own script or nothing: never a replay inside whatever script was loaded.
  if (!name || !m_scenario->Load(path)) return EReplayStart::kScriptMissing;
  m_scriptNumber = number;
  const int label = m_scenes->SegmentLabel(group, scene, 0);
  if (label < 0 || !m_scenario->GotoLabel(label)) return EReplayStart::kBadScene;
  m_running = true;
  return EReplayStart::kStarted;
}

bool CScriptRunner::NextReplaySegment() {
  if (!m_scenes) return false;
  ++m_replaySegment;
  if (m_replaySegment >= m_scenes->SegmentCount(m_replayGroup, m_replayScene)) return false;
  m_scenario->GotoLabel(m_scenes->SegmentLabel(m_replayGroup, m_replayScene, m_replaySegment));
  return true;
}
