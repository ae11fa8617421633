#include "engine/CQuickSave.h"

#include <utility>

#include "config/ModeNumbers.h"
#include "engine/CModeTable.h"
#include "engine/CSavedGame.h"
#include "engine/CStage.h"
#include "engine/CStory.h"
#include "platform/CDataPaths.h"
#include "platform/CMessages.h"
#include "platform/CPlatform.h"
#include "save/CSaveData.h"
#include "save/CSettings.h"
#include "script/CScriptRunner.h"

CQuickSave::CQuickSave(const SParts& parts, NoteFn note) : m_parts(parts), m_note(std::move(note)) {}

bool CQuickSave::MaySave() const {
  // A replayed scene is not the player's story; menus, transitions and the backlog are left first.
  if (m_parts.runner.IsReplaying()) return false;
  switch (m_parts.modes.Current()) {
    case kModePrintMessage:
    case kModeSelectMessage:
    case kModeSelectPlace:
    case kModeBattle:
    case kModeBreeding: return true;
    default: return false;
  }
}

bool CQuickSave::MayLoad() const { return MaySave() || m_parts.modes.Current() == kModeTitle; }

bool CQuickSave::Save() {
  if (!MaySave()) return false;
  m_parts.story.SetResumeMode(m_parts.modes.Current());
  m_parts.stage.MakeThumbnail();
  CSaveData slot;
  if (slot.SaveSlot(CSaveData::kQuickSlot, m_parts.game) != 0) {
    DebugOutputf("quick save failed: %s", slot.LastError().c_str());
    if (m_note) m_note(FormatMessage(EMessage::kQuickSaveFailed, slot.LastError()));
    return false;
  }
  // The settings and read marks go to disk with every save.
  if (!m_parts.settings.SaveNamesAndSystemFile()) DebugOutput("quick save: the system file could not be saved");
  if (m_note) m_note(MessageText(EMessage::kQuickSaved));
  return true;
}

bool CQuickSave::Load() {
  if (!MayLoad()) return false;
  if (!CDataPaths::Exists(CSaveData::SlotPath(CSaveData::kQuickSlot).c_str())) {
    if (m_note) m_note(MessageText(EMessage::kNoQuickSave));
    return false;
  }
  CSaveData slot;
  if (slot.LoadSlot(CSaveData::kQuickSlot, m_parts.game) < 0) {
    DebugOutputf("quick load failed: %s", slot.LastError().c_str());
    if (m_note) m_note(FormatMessage(EMessage::kQuickLoadFailed, slot.LastError()));
    return false;
  }
  m_parts.story.ReturnToGame();
  if (m_note) m_note(MessageText(EMessage::kQuickLoaded));
  return true;
}
