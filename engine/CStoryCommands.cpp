#include "engine/CStoryCommands.h"

#include <algorithm>
#include <string>

#include "config/CDataLists.h"
#include "config/CRunOptions.h"
#include "config/ModeNumbers.h"
#include "engine/CFramePacer.h"
#include "engine/CGame.h"
#include "engine/CModeTable.h"
#include "engine/CSoundSystem.h"
#include "engine/CStage.h"
#include "engine/CTextOut.h"
#include "engine/CStory.h"
#include "platform/CInputState.h"
#include "platform/CPlatform.h"
#include "platform/CTextCodec.h"
#include "save/CSettings.h"
#include "save/CSystemFile.h"
#include "screens/CBacklog.h"
#include "screens/CChoiceList.h"
#include "screens/CMessageWindow.h"
#include "script/CScriptRunner.h"
#include "script/CScriptVM.h"
#include "script/CVariableStore.h"

namespace {
bool HasWords(const SCommandCall& call, int n) { return call.words && call.count >= n; }
}  // namespace

void CStoryCommands::Text(const SCommandCall& call) {
  m_parts.stage.SetMessageFrameHidden(false);
  const int value = m_runner->ScriptNumber() * 65536 + (call.count & 0xFFFF);
  // Whether a voice reads this message is asked even when it is run past, so a voice never
  // counts for a later message.
  const bool voiced = m_parts.sound.TakeVoiceStarted();
  if (CMessageWindow* window = m_parts.modes.MessageWindow()) {
    window->SetText(value, call.text);
    // Fast-forwarding runs past messages that are never shown.
    if (m_textOut && !call.fastForward) m_textOut->MessageShown(*window, voiced, m_parts.input.IsSkipping());
  }
  m_parts.state.messageNumber = call.count;
  if (!call.fastForward) m_parts.modes.SetNext(kModePrintMessage);
  m_parts.pacer.ResetMessagePacing();
}

void CStoryCommands::Wait(const SCommandCall& call) {
  const int length = HasWords(call, 1) ? call.words[0] : 0;
  if (CMessageWindow* window = m_parts.modes.MessageWindow()) {
    window->SetWait(length);
    // A frame drawn now, between frames, is shown with the next one.
    if (length == 0)
      m_parts.stage.QueueDirtyRect(
          {CMessageWindow::kFrameX, CMessageWindow::kFrameY, CMessageWindow::kFrameW, CMessageWindow::kFrameH});
  }
  if (length != 0 && !call.fastForward) m_parts.modes.SetNext(kModePrintMessage);
}

void CStoryCommands::Overlap(const SCommandCall& call) {
  m_parts.stage.PrepareOverlap(call.count, call.words);
  m_parts.modes.SetNext(kModeOverlap);
}

void CStoryCommands::Choices(const SCommandCall& call) {
  // A voice before the choices belongs to them, not to the next message.
  m_parts.sound.TakeVoiceStarted();
  if (CBacklog* backlog = m_parts.modes.Backlog()) {
    backlog->AddText("\x81\x40", 255, 255, 255);  // one ideographic space
    backlog->AddText(SJ("#足選択肢"), 64, 192, 255);
  }
  const int n = std::clamp(call.count, 0, 256);
  const char* texts[256];
  const CScriptVM& story = m_runner->ScenarioInterpreter();
  for (int i = 0; i < n; ++i) {
    const char* t = call.words ? story.NameText(call.words[i]) : nullptr;
    texts[i] = t ? t : "";
  }
  const int choiceNumber = call.words ? call.words[n] : 0;
  OfferChoices(n, texts, choiceNumber);
  m_parts.state.choiceNumber = choiceNumber;
  m_runner->SetFastForward(false);
  m_parts.modes.SetNext(kModeSelectMessage);
}

void CStoryCommands::OfferChoices(int count, const char* const* texts, int choiceNumber) {
  CChoiceList* screen = m_parts.modes.ChoiceList();
  if (!screen) return;
  // Answers beyond the four places are left out (and so never reach the backlog, whose newest
  // lines must be the answers shown).
  const int shown = std::clamp(count, 0, CChoiceList::kMaxChoices);
  for (int i = shown; i < count; ++i)
    DebugOutputf("choice %d: answer %d (%s) left out, the screen shows four", choiceNumber, i + 1,
                 texts && texts[i] ? texts[i] : "");
  screen->SetChoiceCount(shown);
  for (int i = 0; i < shown; ++i) screen->SetChoice(i, texts && texts[i] ? texts[i] : "");
}

void CStoryCommands::TellFailure(const std::string& what, const SCommandCall& call) {
  if (what.empty()) return;
  const std::string line = what + " (" + (call.vm ? call.vm->Where() : std::string("?")) + ")";
  if (m_toldFailures.insert(line).second) DebugOutput(line.c_str());
}

void CStoryCommands::Music(const SCommandCall& call) {
  if (HasWords(call, 3)) TellFailure(m_parts.sound.MusicCommand(call.words[1], call.words[2], call.fastForward), call);
}

void CStoryCommands::Voice(const SCommandCall& call) {
  if (!call.text) return;
  // The voice goes with the next backlog line: a message's speaker line, or the line of a choice.
  if (CBacklog* backlog = m_parts.modes.Backlog()) backlog->SetPendingVoice(call.text);
  TellFailure(m_parts.sound.VoiceCommand(call.text, call.fastForward, m_parts.input.IsSkipping()), call);
}

void CStoryCommands::SoundEffect(const SCommandCall& call) {
  if (HasWords(call, 1))
    TellFailure(m_parts.sound.SoundEffectCommand(call.words[0], call.fastForward, m_parts.input.IsSkipping()), call);
}

void CStoryCommands::Capture(const SCommandCall&) { m_parts.stage.Capture(); }
void CStoryCommands::ResetLayers(const SCommandCall&) { m_parts.stage.ResetLayers(); }
void CStoryCommands::LayerEffect(const SCommandCall& call) { m_parts.stage.LayerEffect(call.count, call.words); }

void CStoryCommands::ResetLayer(const SCommandCall& call) {
  if (HasWords(call, 1)) m_parts.stage.ResetLayer(call.words[0]);
}

void CStoryCommands::LoadPicture(const SCommandCall& call) {
  // A missing picture names the command's source line (or, without the compiler's line table,
  // the script and the word number its listing prints).
  const std::string origin = call.vm ? call.vm->Where() : "";
  m_parts.stage.LoadPicture(call.count, call.text, origin.empty() ? nullptr : origin.c_str());
}
void CStoryCommands::LayerRect(const SCommandCall& call) { m_parts.stage.LayerRect(call.count, call.words); }
void CStoryCommands::HideWindow(const SCommandCall&) { m_parts.stage.SetMessageFrameHidden(true); }

// The script counts groups, pictures and scenes from 1.
void CStoryCommands::CgSeen(const SCommandCall& call) {
  if (HasWords(call, 2)) m_parts.settings.MarkCgSeen(call.words[0] - 1, call.words[1] - 1);
}

void CStoryCommands::MarkScene(const SCommandCall& call) {
  if (HasWords(call, 1)) m_parts.settings.MarkScene(call.words[0] - 1);
}

void CStoryCommands::SceneSeen(const SCommandCall& call) {
  if (HasWords(call, 1)) m_parts.settings.MarkScenePartSeen(m_runner->ScriptNumber(), call.words[0] - 1);
}

void CStoryCommands::VoiceDone(const SCommandCall&) { m_parts.sound.SetVoicePlaying(false); }
void CStoryCommands::LoadScript(const SCommandCall& call) { m_runner->LoadScenarioScript(call.text); }

bool CStoryCommands::OpenGameScreen(int command, int screen) {
  if (!m_parts.modes.HasScreen(screen)) {
    // The screen is not part of this build yet: let the story go on without it.
    DebugOutputf("game command %d: screen %d is missing; the story goes on", command, screen);
    ++m_unbuiltCommands[command];
    return true;
  }
  if (m_game) m_game->PrepareGameScreen(screen);
  m_parts.modes.SetNext(screen);
  return false;
}

void CStoryCommands::EndGame() {
  if (CSystemFile* file = m_parts.settings.File())
    for (int i = 0; i < CVariableStore::kSystemCount; ++i) file->SetSystemVar(i, m_parts.variables.SystemVariable(i));
  (void)m_parts.settings.SaveNamesAndSystemFile();
  m_parts.modes.SetNext(kModeTitle);
  // A headless run without a frame limit has nobody to leave the title: it ends with the story.
  if (CRunOptions::Get().quitAtGameEnd) Platform().PostMessage(WM_CLOSE, 0, 0);
}

void CStoryCommands::EndReplay() { m_parts.modes.SetNext(kModeSelectScene); }

void CStoryCommands::SystemScriptRestarted() { m_parts.pacer.ResetMessagePacing(); }

int CStoryCommands::UnbuiltCommandCount(int command) const {
  const auto it = m_unbuiltCommands.find(command);
  return it == m_unbuiltCommands.end() ? 0 : it->second;
}

void CStoryCommands::LogSummary() const {
  DebugOutputf("script commands: %d", m_runner ? m_runner->CommandCount() : 0);
  for (const auto& [number, times] : m_unbuiltCommands) {
    const char* name = m_parts.lists.List(CDataLists::kCommand).GetCell(2 * number);
    DebugOutputf("game command %s: %d times without its screen", name ? name : "?", times);
  }
}
