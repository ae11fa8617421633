/*
 * Maps the running game onto the chunks of a save slot. SyncSlot and its helpers run the same code
 * in both directions: each field is read from the live objects into a local value, passed through
 * the serializer, which writes it when saving and overwrites it when loading, and pushed back into
 * the objects only when loading. GAMESTATUS carries the script positions, screen counts, music,
 * date and names; MESSAGE carries the screen's texts; the thumbnail, variables and picture layers
 * have chunks of their own. CheckSlot reads a slot's GAMESTATUS and picture-name chunks without
 * touching the game and refuses, with a reason, a slot whose screen, script, positions, counts or
 * texts cannot be right.
 */
#include "engine/CSavedGame.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "config/ModeNumbers.h"
#include "effects/CEffectManager.h"
#include "engine/CModeTable.h"
#include "engine/CSoundSystem.h"
#include "engine/CStage.h"
#include "engine/CStory.h"
#include "platform/CChunkSerializer.h"
#include "platform/CDataPaths.h"
#include "platform/CTextCodec.h"
#include "save/CSaveData.h"
#include "save/CSettings.h"
#include "save/CSlotChunks.h"
#include "screens/CChoiceList.h"
#include "screens/CMessageWindow.h"
#include "script/CGameCalendar.h"
#include "script/CScriptRunner.h"
#include "script/CScriptVM.h"
#include "script/CVariableStore.h"
#include "script/ScriptCodes.h"

namespace {

constexpr int kPayload = CSaveData::kPayload;
constexpr int kNameRoom = CSettings::kNameBytes;
// The MESSAGE chunk: 32 cells of 128 bytes, each text at most 126 bytes.
constexpr int kTextCells = 32, kTextCell = 128, kTextRoom = 126;
// One cell per effect layer; a name must end with its NUL inside the cell.
constexpr int kPictureNameCell = 256;

// Where one interpreter's position, call depth and return positions lie in GAMESTATUS.
struct SVmFields {
  // Byte offsets in GAMESTATUS; return position i is a 4-byte value at returns + 4 * i.
  int position, depth, returns;
};
constexpr SVmFields kSystemFields{CSaveData::kSystemPosition, CSaveData::kSystemDepth, CSaveData::kSystemReturns};
constexpr SVmFields kScenarioFields{CSaveData::kScenarioPosition, CSaveData::kScenarioDepth,
                                    CSaveData::kScenarioReturns};

// Position and depth are set before the return positions. All kReturnSlots return positions are
// written, whatever the depth.
void SyncInterpreter(CChunkSerializer& chunk, CScriptVM& vm, const SVmFields& at) {
  std::int32_t position = vm.GetPosition(), depth = vm.GetCallDepth();
  chunk.Int(at.position, position);
  chunk.Int(at.depth, depth);
  if (chunk.IsLoading()) {
    vm.SetPosition(position);
    vm.SetCallDepth(depth);
  }
  for (int i = 0; i < CSaveData::kReturnSlots; ++i) {
    std::int32_t ret = vm.GetReturnPosition(i);
    chunk.Int(at.returns + 4 * i, ret);
    if (chunk.IsLoading()) vm.SetReturnPosition(i, ret);
  }
}

// True only when a NUL lies within the first room bytes; a null area counts as unterminated.
bool Terminated(const std::uint8_t* p, int room) { return p && std::memchr(p, 0, static_cast<size_t>(room)) != nullptr; }

}  // namespace

// GAMESTATUS goes first, since loading it reloads the story script and resumes the screen before
// the other chunks fill in. The thumbnail is copied only when SaveArea gives an area to write.
void CSavedGame::SyncSlot(CSlotChunks& chunks) {
  SyncState(chunks[CSaveData::kGameStatus]);
  if (std::uint8_t* thumbnail = chunks[CSaveData::kMiniCg].SaveArea(kPayload, CSaveData::kThumbBytes))
    std::memcpy(thumbnail, m_parts.stage.Thumbnail(), CSaveData::kThumbBytes);
  m_parts.variables.Sync(chunks[CSaveData::kGameVar]);
  m_parts.stage.SyncLayers(chunks[CSaveData::kEffect], chunks[CSaveData::kEffectFileName]);
  SyncMessages(chunks[CSaveData::kMessage]);
}

void CSavedGame::SyncState(CChunkSerializer& chunk) {
  const bool loading = chunk.IsLoading();
  CScriptRunner& runner = m_parts.runner;
  SStoryState& story = m_parts.story;

  // The story script first: loading it rewinds it, and the positions follow.
  std::int32_t scriptNumber = runner.ScriptNumber();
  chunk.Int(CSaveData::kScriptNumber, scriptNumber);
  if (loading) {
    // A number that names no script loads nothing, but the number is still set.
    if (const char* name = runner.ScriptName(scriptNumber)) runner.LoadScenarioScript(name);
    runner.SetScriptNumber(scriptNumber);
  }
  // The positions are applied after the script load, because that load rewinds the interpreter.
  SyncInterpreter(chunk, runner.SystemInterpreter(), kSystemFields);
  SyncInterpreter(chunk, runner.ScenarioInterpreter(), kScenarioFields);

  // The hidden frame travels as the integer 0 or 1.
  std::int32_t hidden = m_parts.stage.IsMessageFrameHidden() ? 1 : 0;
  chunk.Int(CSaveData::kWindowHidden, hidden);
  if (loading) m_parts.stage.SetMessageFrameHidden(hidden != 0);

  // The screens' own counts are the ones saved.
  CMessageWindow* window = m_parts.modes.MessageWindow();
  CChoiceList* choices = m_parts.modes.ChoiceList();
  // When saving, the screens' counts replace the story's; a screen that is absent leaves the
  // stored count as it was.
  if (!loading && choices) story.choiceCount = choices->GetChoiceCount();
  if (!loading && window) story.lineCount = window->GetLineCount();
  chunk.Int(CSaveData::kLineCount, story.lineCount);
  chunk.Int(CSaveData::kChoiceCount, story.choiceCount);
  chunk.Int(CSaveData::kMessageValue, story.messageValue);
  chunk.Int(CSaveData::kMessageNumber, story.messageNumber);
  chunk.Int(CSaveData::kChoiceNumber, story.choiceNumber);

  std::int32_t music = m_parts.sound.MusicNumber(), repeat = m_parts.sound.MusicRepeat();
  chunk.Int(CSaveData::kMusicNumber, music);
  chunk.Int(CSaveData::kMusicRepeat, repeat);
  if (loading) m_parts.sound.RestoreMusic(music, repeat);

  chunk.Int(CSaveData::kResumeMode, story.resumeMode);
  if (loading) {
    m_parts.modes.ResumeAt(story.resumeMode);
    // Both counts come back whatever the screen, as both screens get the texts: a game loaded on
    // the town map and saved again keeps the message it was saved with.
    if (window) {
      // The script number fills the high half and the message number's low 16 bits the low half:
      // script 3 with message 17 gives 3 * 65536 + 17 = 196625.
      window->SetMessageId(scriptNumber * 65536 + (story.messageNumber & 0xFFFF));
      window->SetLineCount(story.lineCount);
    }
    if (choices) choices->SetChoiceCount(story.choiceCount);
  }

  // The date is shown on the slot page; loading takes it from the variables.
  const int date = m_parts.variables.Date();
  // The date value holds month * 100 + day, so 1224 is written as month 12, day 24.
  chunk.Put(CSaveData::kMonth, date / 100);
  chunk.Put(CSaveData::kDay, date % 100);
  chunk.Put(CSaveData::kWeekday, CGameCalendar::WeekdayOf(date));

  // snprintf cuts a longer name to kNameRoom - 1 bytes plus its NUL; when loading, chunk.Text
  // fills these buffers before SetNames.
  char surname[kNameRoom], givenName[kNameRoom];
  std::snprintf(surname, sizeof surname, "%s", m_parts.settings.Surname());
  std::snprintf(givenName, sizeof givenName, "%s", m_parts.settings.GivenName());
  chunk.Text(CSaveData::kSurname, kNameRoom, surname, sizeof surname);
  chunk.Text(CSaveData::kGivenName, kNameRoom, givenName, sizeof givenName);
  if (loading) m_parts.settings.SetNames(surname, givenName);
}

void CSavedGame::SyncMessages(CChunkSerializer& chunk) {
  CMessageWindow* window = m_parts.modes.MessageWindow();
  CChoiceList* choices = m_parts.modes.ChoiceList();
  // The resume mode picks the texts: the answers on the choice screen, the message lines
  // otherwise. A null line is saved as an empty text, at most 32 texts are written, and each
  // includes its NUL.
  if (chunk.IsSaving()) {
    std::vector<std::string> texts;
    if (m_parts.story.resumeMode == kModeSelectMessage) {
      if (choices)
        for (int i = 0; i < choices->GetChoiceCount(); ++i) texts.emplace_back(choices->GetChoice(i));
    } else if (window) {
      for (int i = 0; i < window->GetLineCount(); ++i) texts.emplace_back(window->GetLine(i) ? window->GetLine(i) : "");
    }
    for (size_t i = 0; i < texts.size() && i < kTextCells; ++i)
      chunk.Text(kPayload + kTextCell * i, kTextCell, texts[i].data(), texts[i].size() + 1);
    return;
  }
  // Loaded texts go to both screens: cells 0..3 are answers, cells 0..19 message lines.
  for (int i = 0; i < kTextCells; ++i) {
    // Each of the 32 cells is read into a buffer of 127 bytes, whether or not that cell was
    // written.
    char text[kTextRoom + 1];
    chunk.Text(kPayload + kTextCell * static_cast<size_t>(i), kTextCell, text, sizeof text);
    // Only the first kMaxChoices cells reach the choice list and the first kLineBuffers the
    // message window.
    if (choices && i < CChoiceList::kMaxChoices) choices->SetChoiceText(i, text);
    if (window && i < CMessageWindow::kLineBuffers) window->SetLine(i, text);
  }
}

// The checks run in order, and the first one that fails sets why and ends the check.
bool CSavedGame::CheckSlot(const CSlotChunks& chunks, std::string& why) {
  const CChunkSerializer& state = chunks[CSaveData::kGameStatus];
  const int resume = state.Get(CSaveData::kResumeMode);
  // The story screens, or a game screen of this game, which rebuilds itself from the variables.
  const bool gameScreen = resume == kModeSelectPlace || resume == kModePrintCalendar || resume == kModeBattle ||
                          resume == kModeBreeding;
  // The two message screens are always accepted; the four game screens only when this game has
  // that screen installed.
  if (resume != kModeSelectMessage && resume != kModePrintMessage && !(gameScreen && m_parts.modes.HasScreen(resume))) {
    why = "it resumes on an unknown screen (" + std::to_string(resume) + ")";
    return false;
  }
  const int scriptNumber = state.Get(CSaveData::kScriptNumber);
  const char* scriptName = m_parts.runner.ScriptName(scriptNumber);
  if (!scriptName || !*scriptName) {
    why = "its story script (number " + std::to_string(scriptNumber) + ") is not in this game";
    return false;
  }
  // The positions must lie inside the scripts they belong to: the story script's length is what
  // the story interpreter would load of it (without reading it into a scenario-sized buffer).
  char path[300];
  std::snprintf(path, sizeof path, "spt\\%s.spt", scriptName);
  // A negative count means the script cannot be read; otherwise it bounds the story positions
  // checked below.
  const int storyWords = CScriptVM::LoadableWords(path, m_parts.runner.ScenarioInterpreter().Capacity());
  if (storyWords < 0) {
    why = std::string("its story script ") + Utf8FromSjis(scriptName) + " cannot be read";
    return false;
  }
  const struct {
    int words;
    SVmFields at;
    const char* name;
  } vms[] = {{m_parts.runner.SystemInterpreter().WordCount(), kSystemFields, "system"},
             {storyWords, kScenarioFields, "story"}};
  // A position may equal the word count. Return positions are checked only up to the saved depth
  // and at most kReturnSlots of them: a depth of 2 checks the values at returns and returns + 4.
  for (const auto& v : vms) {
    const int position = state.Get(v.at.position), depth = state.Get(v.at.depth);
    if (position < 0 || position > v.words) {
      why = std::string("its ") + v.name + " script position lies outside the script";
      return false;
    }
    if (depth < 0 || depth > script::kMaxCallDepth) {
      why = std::string("its ") + v.name + " script call depth is impossible";
      return false;
    }
    for (int i = 0; i < depth && i < CSaveData::kReturnSlots; ++i) {
      const int ret = state.Get(v.at.returns + 4 * i);
      if (ret < 0 || ret > v.words) {
        why = std::string("its ") + v.name + " script return positions lie outside the script";
        return false;
      }
    }
  }
  const int lines = state.Get(CSaveData::kLineCount), choices = state.Get(CSaveData::kChoiceCount);
  // These bounds are the 20 message lines and 4 answers that the MESSAGE chunk's cells carry.
  if (lines < 0 || lines > 20 || choices < 0 || choices > 4) {
    why = "its message or choice counts are impossible";
    return false;
  }
  if (!Terminated(state.LoadArea(CSaveData::kSurname, kNameRoom), kNameRoom) ||
      !Terminated(state.LoadArea(CSaveData::kGivenName, kNameRoom), kNameRoom)) {
    why = "its player names are damaged";
    return false;
  }
  const CChunkSerializer& names = chunks[CSaveData::kEffectFileName];
  for (int i = 0; i < CEffectManager::kLayers; ++i) {
    // An empty name is accepted; any other must split as a path relative to the game's folder.
    const std::uint8_t* cell = names.LoadArea(kPayload + kPictureNameCell * static_cast<size_t>(i), kPictureNameCell);
    if (!Terminated(cell, kPictureNameCell)) {
      why = "its picture names are damaged";
      return false;
    }
    const char* name = reinterpret_cast<const char*>(cell);
    std::string first, rest;
    if (*name && !CDataPaths::SplitRelative(name, first, rest)) {
      why = "it names a picture outside the game's folder";
      return false;
    }
  }
  return true;
}
