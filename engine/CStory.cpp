#include "engine/CStory.h"

#include <cstdio>

#include "engine/CFramePacer.h"
#include "engine/CGalleries.h"
#include "engine/CGame.h"
#include "engine/CModeTable.h"
#include "engine/CSoundSystem.h"
#include "engine/CStage.h"
#include "engine/CTextOut.h"
#include "graphics/CBackBuffer.h"
#include "platform/CMessages.h"
#include "platform/CPlatform.h"
#include "platform/CTextCodec.h"
#include "screens/CBacklog.h"
#include "screens/CChoiceList.h"
#include "screens/CMessageWindow.h"
#include "screens/CMode.h"
#include "script/CScriptRunner.h"
#include "script/CVariableStore.h"

void CStory::SetScriptRunning(bool running) { m_parts.runner.SetRunning(running); }
void CStory::HoldScript() { m_parts.runner.SetFastForward(false); }
void CStory::JumpToCase(int value) { m_parts.runner.JumpToCase(value); }
bool CStory::IsReplaying() const { return m_parts.runner.IsReplaying(); }
void CStory::SetReplayMode(bool on) { m_parts.runner.SetReplaying(on); }

void CStory::StartGame(bool quiet) {
  m_parts.variables.ClearStory();
  m_parts.stage.SetMessageFrameHidden(false);
  m_parts.sound.SetVoicesSuppressed(quiet);
  m_parts.game.ClearOverlayRequests();
  m_parts.runner.SetFastForward(false);
  m_parts.runner.SetReplaying(false);
  // Read after the clearing, so nothing of the last story carries over: a flag kept among the
  // cleared variables reads 0 here (the author was told so at start).
  m_parts.game.ResetGameScreens(m_parts.game.IsEasyMode());
  // A new story starts on an empty scene, not on the layers the previous one left.
  m_parts.stage.ResetLayers();
  m_parts.runner.Restart();
  if (quiet) {
    m_parts.sound.StopMusic();
    m_parts.sound.StopVoice();
  }
  m_parts.pacer.ResetMessagePacing();
}

void CStory::StartNewGameAtBoot() {
  // Mode 0 has no screen: nothing runs until the script chooses the first screen.
  m_parts.modes.SetCurrent(0);
  SetReplayMode(false);
  FormatNow();
  StartGame(false);
  SetScriptRunning(true);
}

void CStory::ReturnToGame() {
  m_parts.game.ClearOverlayRequests();
  m_parts.sound.SetVoicesSuppressed(false);
  m_parts.runner.SetReplaying(false);
  m_parts.runner.SetFastForward(false);
  const int current = m_parts.modes.Current();
  // A game screen is rebuilt from the variables; the calendar takes its date from them again.
  if (current == kModePrintCalendar) m_parts.game.PrepareCalendar();
  if (CMode* mode = m_parts.modes.Get(current)) mode->Enter();
  if (current == kModePrintMessage) {
    if (CMessageWindow* window = m_parts.modes.MessageWindow()) {
      window->RestoreMessage();
      if (m_textOut) m_textOut->MessageShown(*window, false, false);
    }
  }
  if (current == kModeSelectMessage) {
    if (CChoiceList* choices = m_parts.modes.ChoiceList()) choices->RestoreChoices();
  }
  m_parts.stage.RefreshEffects();
  CBackBuffer::RequestFullRedraw();
}

bool CStory::StartReplay() {
  switch (m_parts.runner.StartReplay(m_parts.galleries.SceneGroup(), m_parts.galleries.SceneIndex())) {
    case CScriptRunner::EReplayStart::kStarted: CBackBuffer::RequestFullRedraw(); return true;
    case CScriptRunner::EReplayStart::kBadScene:
      ShowMessageBox(MessageText(EMessage::kBadScene), "ERROR", MB_OK);
      return false;
    case CScriptRunner::EReplayStart::kUnavailable:
    case CScriptRunner::EReplayStart::kScriptMissing: return false;  // the interpreter logged why
  }
  return false;
}

void CStory::FormatNow() {
  const SLocalTime t = Platform().GetLocalTime();
  // "%d年%d月%d日%d時%d分%d秒" in Shift-JIS.
  std::snprintf(m_dateString, sizeof m_dateString, "%d\x94\x4e%d\x8c\x8e%d\x93\xfa%d\x8e\x9e%d\x95\xaa%d\x95\x62",
                t.year, t.month, t.day, t.hour, t.minute, t.second);
}

void CStory::AddBacklogText(const char* text, int red, int green, int blue) {
  if (CBacklog* backlog = m_parts.modes.Backlog()) backlog->AddText(text, red, green, blue);
}

void CStory::RecolourBacklogLine(int linesBack, int red, int green, int blue) {
  if (CBacklog* backlog = m_parts.modes.Backlog()) backlog->RecolourLine(linesBack, red, green, blue);
}

void CStory::ShowMessageWindow(bool show) {
  if (CMessageWindow* window = m_parts.modes.MessageWindow()) window->ShowWindow(show ? 1 : 0);
}

const char* CStory::ScriptName(int number) const { return m_parts.runner.ScriptName(number); }
