// Engine operations of the script engine: the two interpreters, the scene table and replay.
#include <cstdio>

#include "config/CRegistry.h"
#include "config/CRunOptions.h"
#include "config/CTextList.h"
#include "engine/CEngine.h"
#include "graphics/CBackBuffer.h"
#include "platform/CPlatform.h"
#include "platform/CTextCodec.h"
#include "save/CSystemFile.h"
#include "script/CSceneTable.h"
#include "script/CScriptVM.h"
#include "script/ScriptCodes.h"
#include "script/ScriptFormat.h"

// Creates the scene table and both script machines, the system one with kSystemCapacity and the
// scenario one with kDefaultCapacity; only the system script is loaded here. The scenario machine
// gets its script later, from LoadScenarioScript or StartReplay.
void CEngine::CreateScript() {
  m_sceneTable = new CSceneTable();
  m_systemVM = new CScriptVM(this, script::kSystemCapacity);
  m_scenarioVM = new CScriptVM(this, script::kDefaultCapacity);
  // Data compiled with another scrambling mask plays when the installation names that mask.
  long long mask = 0;
  // The registry number is cut to 32 bits, and it is handed to both machines before the system
  // script is loaded.
  if (CRegistry::Instance().GetNumber("scriptmask", mask)) {
    m_systemVM->SetScrambleMask(static_cast<std::uint32_t>(mask));
    m_scenarioVM->SetScrambleMask(static_cast<std::uint32_t>(mask));
  }
  m_systemVM->Load("spt\\sys.spt");
}

// Each pointer is cleared after it is deleted, so the null checks in the other methods return
// early, and a second call does nothing.
void CEngine::DestroyScript() {
  delete m_scenarioVM;
  m_scenarioVM = nullptr;
  delete m_systemVM;
  m_systemVM = nullptr;
  delete m_sceneTable;
  m_sceneTable = nullptr;
}

// With --trace, each line carries the count of frames stepped so far and is flushed at once.
void CEngine::Trace(const std::string& line) {
  // Without --trace the script's commands are still in the diagnostic lines (--verbose).
  if (!CRunOptions::Get().trace) {
    if (CRunOptions::Get().verbose) DebugOutputf("script %s: %s", m_traceTag, line.c_str());
    return;
  }
  std::printf("[%lld] %s %s\n", m_framesStepped, m_traceTag, line.c_str());
  std::fflush(stdout);
}

// Paths longer than the 300-byte buffer are cut short. The position goes back to 0 even when
// loading fails. The script number is the cell that holds the name in the project list, or 0 when
// it is not found: "a01" in cell 7 gives 7.
bool CEngine::LoadScenarioScript(const char* name) {
  if (!m_scenarioVM || !name) return false;
  char path[300];
  std::snprintf(path, sizeof path, "spt\\%s.spt", name);
  const bool ok = m_scenarioVM->Load(path);
  m_scenarioVM->SetPosition(0);
  const int cell = m_lists[kProject] ? m_lists[kProject]->FindCell(name, 0) : -1;
  m_scriptNumber = cell < 0 ? 0 : cell;
  return ok;
}

void CEngine::JumpToCase(int value) {
  if (!m_scenarioVM) return;
  const int position = m_scenarioVM->FindCase(-1, value);
  // A failed search leaves the story where it was instead of restarting the script.
  if (position != -1) m_scenarioVM->SetPosition(position);
}

// Segments whose flag is -1 are not checked, so a scene with no segments counts as seen; without a
// table or system file the answer is 0.
int CEngine::IsSceneSeen(int group, int scene) {
  if (!m_sceneTable || !m_systemFile) return 0;
  const int script = m_sceneTable->ScriptOf(group, scene);
  const int segments = m_sceneTable->SegmentCount(group, scene);
  for (int k = 0; k < segments; ++k) {
    const int flag = m_sceneTable->SegmentFlag(group, scene, k);
    if (flag != -1 && !m_systemFile->TestFilmBit(script, flag)) return 0;
  }
  return 1;
}

int CEngine::IsSceneMarked(int group, int scene) { return m_sceneTable ? m_sceneTable->IsMarked(group, scene) : 0; }
int CEngine::GetSceneCount(int group) { return m_sceneTable ? m_sceneTable->SceneCount(group) : 1; }
int CEngine::GetMarkedSceneCount(int group) { return m_sceneTable ? m_sceneTable->MarkedCount(group) : 0; }

// Plays segment 0 of the selected scene. With no project list or cell, the path becomes
// "spt\.spt". A negative label skips GotoLabel, and the error box is shown without starting the
// script.
int CEngine::StartReplay() {
  if (!m_sceneTable || !m_scenarioVM) return 0;
  m_replaySegment = 0;
  m_scriptNumber = m_sceneTable->ScriptOf(m_sceneGroup, m_sceneIndex);
  const char* name = m_lists[kProject] ? m_lists[kProject]->GetCell(m_scriptNumber) : nullptr;
  char path[300];
  std::snprintf(path, sizeof path, "spt\\%s.spt", name ? name : "");
  m_scenarioVM->Load(path);
  const int label = m_sceneTable->SegmentLabel(m_sceneGroup, m_sceneIndex, 0);
  if (label < 0 || !m_scenarioVM->GotoLabel(label)) {
    ShowMessageBox(SJ("シーン番号が変か、もしくは、コンパイルしたtalewrightが古いみたいですにゃ"), "ERROR", MB_OK);
    return 0;
  }
  SetScriptRunning(1);
  CBackBuffer::RequestFullRedraw();
  return 1;
}

// The counter stays raised even when it runs past the end. With 3 segments, the calls move to 1,
// then 2, and the third returns 0. GotoLabel's result is ignored.
int CEngine::NextReplaySegment() {
  if (!m_sceneTable || !m_scenarioVM) return 0;
  ++m_replaySegment;
  if (m_replaySegment >= m_sceneTable->SegmentCount(m_sceneGroup, m_sceneIndex)) return 0;
  m_scenarioVM->GotoLabel(m_sceneTable->SegmentLabel(m_sceneGroup, m_sceneIndex, m_replaySegment));
  return 1;
}
