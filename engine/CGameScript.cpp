// The script's commands and the frame's script step.
#include <algorithm>
#include <cstring>

#include "config/CTextList.h"
#include "engine/CGame.h"
#include "engine/CMode.h"
#include "platform/CPlatform.h"
#include "platform/CTextCodec.h"
#include "save/CSystemFile.h"
#include "script/CScriptTrace.h"
#include "script/CScriptVM.h"
#include "script/ScriptCodes.h"

namespace {
// How many times one frame may hand the story back and forth between the two interpreters. A
// system script that never loads a new story would otherwise keep the frame from ending.
constexpr int kMaxHandovers = 64;
}  // namespace

// Handles one command from either interpreter. The trace names the scenario interpreter while the
// tag is "scn" and the system one otherwise. While fast-forwarding (m_keepRunning set), the
// commands that show or sound something are skipped and no message screen is asked for. The flags,
// layer resets, layer rectangles, hide and voice commands still run. The result is always 0.
int CGame::SystemCommand(int code, int count, const std::int32_t* words, const char* text) {
  ++m_commandCount;
  CScriptVM* source = std::strcmp(m_traceTag, "scn") == 0 ? m_scenarioVM : m_systemVM;
  Trace(CScriptTrace::SystemCommand(code, count, words, text, source));
  const bool fastForward = m_keepRunning != 0;
  switch (static_cast<std::uint32_t>(code)) {
    case script::kOpText: {
      m_messageHidden = 0;
      // The message number packs the script number above the low 16 bits of count. For example,
      // script 3 with count 12 gives 3 * 65536 + 12 = 196620.
      const int value = m_scriptNumber * 65536 + (count & 0xFFFF);
      MessageCommand(code, value, text);
      m_savedMessage = count;
      if (!fastForward) m_nextMode = kModePrintMessage;
      ResetMessagePacing();
      break;
    }
    // These two text forms do nothing here.
    case script::kOpText2:
    case script::kOpText3: break;
    case script::kOpWait: {
      // The wait length is the first word, or 0 when there are none. A zero wait never switches to
      // the message screen.
      const int length = (count >= 1 && words) ? words[0] : 0;
      WaitCommand(length);
      if (length != 0 && !fastForward) m_nextMode = kModePrintMessage;
      break;
    }
    case script::kOpOverlap:
      if (!fastForward) OverlapCommand(count, words);
      break;
    case script::kOpChoices: {
      AddBacklogText("\x81\x40", 255, 255, 255);  // one ideographic space
      AddBacklogText(SJ("#足選択肢"), 64, 192, 255);
      // At most 256 choices fit the local array. The word after the n name indices is the choice
      // number. Choices always end fast-forwarding and open the choice screen.
      const int n = std::clamp(count, 0, 256);
      const char* texts[256];
      for (int i = 0; i < n; ++i) {
        // A name the scenario interpreter cannot give becomes an empty string, so every slot below
        // n holds a usable pointer.
        const char* t = m_scenarioVM && words ? m_scenarioVM->NameText(words[i]) : nullptr;
        texts[i] = t ? t : "";
      }
      const int choiceNumber = words ? words[n] : 0;
      ChoicesCommand(n, texts, choiceNumber);
      m_savedChoice = choiceNumber;
      m_keepRunning = 0;
      m_nextMode = kModeSelectMessage;
      break;
    }
    case script::kSysMusic:
      if (!fastForward && count >= 3 && words) MusicCommand(words[1], words[2]);
      break;
    case script::kSysVoice: VoiceCommand(text); break;
    case script::kSysSound:
      if (!fastForward && count >= 1 && words) SoundEffectCommand(words[0]);
      break;
    case script::kSysCapture:
      if (!fastForward) CaptureCommand();
      break;
    case script::kSysResetLayers: ResetLayersCommand(); break;
    case script::kSysLayerEffect:
      if (!fastForward) LayerEffectCommand(count, words);
      break;
    case script::kSysLayerReset:
      if (count >= 1 && words) ResetLayerCommand(words[0]);
      break;
    case script::kSysLoadPicture:
      if (!fastForward) LoadPictureCommand(count, text);
      break;
    case script::kSysLayerRect: LayerRectCommand(count, words); break;
    case script::kSysHideWindow: m_messageHidden = 1; break;
    case script::kSysCgFlag:
      // The script counts from 1 and the system file from 0, so words 1 and 1 set bit 0 of entry
      // 0.
      if (count >= 2 && words && m_systemFile) m_systemFile->SetCgBit(words[0] - 1, words[1] - 1);
      break;
    case script::kSysFlag:
      if (count >= 1 && words && m_systemFile) m_systemFile->SetSceneMark(words[0] - 1);
      break;
    case script::kSysSceneFlag:
      if (count >= 1 && words && m_systemFile) m_systemFile->SetFilmBit(m_scriptNumber, words[0] - 1);
      break;
    case script::kSysVoiceDone: m_voicePlaying = 0; break;
    case script::kOpLoadScript: LoadScenarioScript(text); break;
    default: break;
  }
  return 0;
}

// Compares the number with the four game command numbers in a fixed order: battle, breeding,
// calendar, place. If two of those numbers are equal, the earlier one wins. The result is -1 when
// none match.
int CGame::GameCommandMode(int number) const {
  if (number == m_battleCommand) return kModeBattle;
  if (number == m_breedCommand) return kModeBreeding;
  if (number == m_printDateCommand) return kModePrintCalendar;
  if (number == m_selectPlaceCommand) return kModeSelectPlace;
  return -1;
}

// Answers whether RunScript should run the scenario interpreter again. Results that open another
// screen, end the story or end a replay return false.
bool CGame::ActOnResult(int result) {
  switch (result) {
    case script::kRunSegmentEnd:
      if (!m_replaying) return true;  // outside a replay a segment marker is only a marker
      // When a replay has no further segment, it ends on the scene list.
      if (!NextReplaySegment()) {
        m_scriptRunning = 0;
        m_nextMode = kModeSelectScene;
        return false;
      }
      break;
    case script::kRunYield: {
      if (m_replaying) {
        m_scriptRunning = 0;
        m_nextMode = kModeSelectScene;
        return false;
      }
      // A yield hands control to the system interpreter, then runs the scenario interpreter again,
      // until the scenario gives something other than a yield. That result is then handled here by
      // recursion. A restart from the system interpreter rewinds it to position 0 with call depth
      // 0 and runs it once more.
      int scenario = result;
      for (int handovers = 0; scenario == script::kRunYield; ++handovers) {
        if (handovers == kMaxHandovers) {
          m_scenarioVM->Errors().Log("The system script did not hand a new story over; the story pauses");
          m_scriptRunning = 0;
          m_keepRunning = 0;
          return false;
        }
        // The tag is set before each run, so the commands issued during that run trace as coming
        // from that interpreter.
        m_traceTag = "sys";
        int system = m_systemVM->Run(-1);
        Trace(CScriptTrace::Result(system));
        if (system == script::kRunRestart) {
          m_systemVM->SetPosition(0);
          m_systemVM->SetCallDepth(0);
          system = m_systemVM->Run(-1);
          Trace(CScriptTrace::Result(system));
          ResetMessagePacing();
        }
        if (system == script::kRunEndGame) return ActOnResult(script::kRunEndGame);
        m_traceTag = "scn";
        scenario = m_scenarioVM->Run(-1);
        Trace(CScriptTrace::Result(scenario));
      }
      return ActOnResult(scenario);
    }
    case script::kRunEndGame:
      // System variables 0 to 99 are copied from m_vars[200] to m_vars[299].
      if (m_systemFile)
        for (int i = 0; i < 100; ++i) m_systemFile->SetSystemVar(i, m_vars[200 + i]);
      SaveNamesAndSystemFile();
      m_nextMode = kModeTitle;
      m_scriptRunning = 0;
      return false;
    case script::kRunGameCommand: {
      const int mode = GameCommandMode(m_gameCommand);
      // A command number that matches none of the four ends here at the running-flag check below.
      if (mode < 0) break;  // not one of the game's commands: the story waits
      if (!GetMode(mode)) {
        // The screen is not part of this build yet: let the story go on without it.
        DebugOutputf("game command %d: screen %d is missing; the story goes on", m_gameCommand, mode);
        // Counts, per command number, how often its screen was missing.
        ++m_unbuiltCommands[m_gameCommand];
        return true;
      }
      m_nextMode = mode;
      break;
    }
    case script::kRunError:
    case script::kRunEnd: m_keepRunning = 0; break;
    default: break;
  }
  // Every result that reaches this point ends the loop unless fast-forwarding is on. kRunError and
  // kRunEnd clear fast-forwarding first, so they always stop it.
  if (!m_keepRunning) m_scriptRunning = 0;
  return m_scriptRunning != 0;
}

// Runs the scenario interpreter while the running flag holds and hands each result to ActOnResult,
// which may also run the system interpreter. Without a scenario interpreter the flag is cleared.
// The tag is left at "sys" so that commands issued outside this loop trace as system commands.
void CGame::RunScript() {
  if (!m_scenarioVM) {
    m_scriptRunning = 0;
    return;
  }
  while (m_scriptRunning) {
    m_traceTag = "scn";
    const int result = m_scenarioVM->Run(-1);
    Trace(CScriptTrace::Result(result));
    if (!ActOnResult(result)) break;
  }
  m_traceTag = "sys";
}
