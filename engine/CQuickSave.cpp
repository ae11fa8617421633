/*
 * Quick save and quick load against one dedicated slot. SaveRefusal sorts the current mode into
 * allowed, wrong screen or wrong moment, and both Save and SaveInto ask it before anything is
 * written. A save records the screen to resume on, makes the stage's thumbnail, writes the slot
 * through CSaveData with the saved game, then writes the system file. A load checks MayLoad and
 * that the slot file exists, loads it, then hands control back to the story. Every note goes
 * through the optional callback, which is tested before each use.
 */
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
#include "screens/CMode.h"
#include "script/CScriptRunner.h"

CQuickSave::CQuickSave(const SParts& parts, NoteFn note) : m_parts(parts), m_note(std::move(note)) {}

CQuickSave::ERefusal CQuickSave::SaveRefusal() const {
  // A replayed scene is not the player's story; menus, transitions and the backlog are left first.
  if (m_parts.runner.IsReplaying()) return ERefusal::kNotHere;
  // The replay test comes first, so even a story screen inside a replayed scene answers kNotHere.
  const int current = m_parts.modes.Current();
  switch (current) {
    case kModePrintMessage:
    case kModeSelectMessage:
    case kModeSelectPlace:
    case kModeBattle:
    case kModeBreeding: break;
    // The story's own passing moments: the player is told to wait rather than left wondering.
    case kModePrintCalendar:
    case kModeOverlap: return ERefusal::kNotNow;
    default: return ERefusal::kNotHere;
  }
  // A missing screen object does not refuse; only a present screen that says no gives kNotNow.
  const CMode* mode = m_parts.modes.Get(current);
  return mode && !mode->MaySaveNow() ? ERefusal::kNotNow : ERefusal::kNone;
}

bool CQuickSave::MayLoad() const {
  // During a replayed scene the title is the only screen that may load.
  if (m_parts.runner.IsReplaying()) return m_parts.modes.Current() == kModeTitle;
  // Loading puts a screen's moment away whatever it was.
  switch (m_parts.modes.Current()) {
    case kModePrintMessage:
    case kModeSelectMessage:
    case kModeSelectPlace:
    case kModeBattle:
    case kModeBreeding:
    case kModeTitle: return true;
    default: return false;
  }
}

bool CQuickSave::SaveInto(int slot, std::string& error) {
  switch (SaveRefusal()) {
    case ERefusal::kNone: break;
    case ERefusal::kNotHere: error = "the game is not saved from this screen"; return false;
    case ERefusal::kNotNow: error = "the game is not saved at this moment of the screen"; return false;
  }
  // Both steps come before SaveSlot, because CSavedGame copies the stage's thumbnail into the slot
  // while it is written.
  m_parts.story.SetResumeMode(m_parts.modes.Current());
  m_parts.stage.MakeThumbnail();
  CSaveData data;
  // A nonzero answer is a failure, and the settings are then not saved. A failure to save the
  // system file below is only logged, and the save still counts as done.
  if (data.SaveSlot(slot, m_parts.game) != 0) {
    error = data.LastError();
    return false;
  }
  // The settings and read marks go to disk with every save.
  if (!m_parts.settings.SaveNamesAndSystemFile()) DebugOutput("quick save: the system file could not be saved");
  return true;
}

bool CQuickSave::Save() {
  const ERefusal refusal = SaveRefusal();
  // Only a wrong moment is noted; a wrong screen refuses silently.
  if (refusal == ERefusal::kNotNow && m_note) m_note(MessageText(EMessage::kQuickSaveNotNow));
  if (refusal != ERefusal::kNone) return false;
  std::string error;
  if (!SaveInto(CSaveData::kQuickSlot, error)) {
    DebugOutputf("quick save failed: %s", error.c_str());
    if (m_note) m_note(FormatMessage(EMessage::kQuickSaveFailed, error));
    return false;
  }
  if (m_note) m_note(MessageText(EMessage::kQuickSaved));
  return true;
}

bool CQuickSave::Load() {
  if (!MayLoad()) return false;
  // A missing file gets its own note, before any load is tried; LoadSlot answers a negative value
  // on failure.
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
  // The story is told to resume only after a load that succeeded.
  m_parts.story.ReturnToGame();
  if (m_note) m_note(MessageText(EMessage::kQuickLoaded));
  return true;
}
