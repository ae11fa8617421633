// The engine's side of the save slots: filling each chunk from the running game and taking it back.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "config/CTextList.h"
#include "engine/CEngine.h"
#include "effects/CEffectManager.h"
#include "engine/CMode.h"
#include "graphics/CBackBuffer.h"
#include "platform/CDataPaths.h"
#include "platform/CTextCodec.h"
#include "save/CSaveData.h"
#include "screens/CPrintMessageMode.h"
#include "screens/CSelectMessageMode.h"
#include "save/CSystemFile.h"
#include "script/CScriptVM.h"
#include "script/ScriptCodes.h"

namespace {
// Copies four bytes in native byte order, so fields at any offset can be read without aligned
// access.
std::int32_t Get(const std::uint8_t* p, int offset) {
  std::int32_t v;
  std::memcpy(&v, p + offset, 4);
  return v;
}
void Put(std::uint8_t* p, int offset, std::int32_t v) { std::memcpy(p + offset, &v, 4); }

// Names of the chunk cells are kept within their room and always terminated.
void PutText(std::uint8_t* p, int offset, int room, const char* text) {
  // Zero-fills the whole room and copies at most room-2 bytes, so a 16-byte cell holds 14 bytes of
  // name and always ends in zeros.
  std::memset(p + offset, 0, static_cast<size_t>(room));
  if (text) std::memcpy(p + offset, text, std::min(std::strlen(text), static_cast<size_t>(room - 2)));
}
bool Terminated(const std::uint8_t* p, int room) { return std::memchr(p, 0, static_cast<size_t>(room)) != nullptr; }
}  // namespace

// Unknown kinds return 0. kInfo is not filled here, and kMiniCg carries the thumbnail from
// MakeThumbnail.
int CEngine::SaveChunk(int kind, std::uint8_t* chunk) {
  switch (kind) {
    case CSaveData::kGameStatus: return SaveGameState(chunk);
    case CSaveData::kMiniCg: return SaveBacklogBuffer(chunk);
    case CSaveData::kGameVar: return SaveVariables(chunk);
    case CSaveData::kEffect: return SaveEffectParams(chunk);
    case CSaveData::kEffectFileName: return SaveEffectFiles(chunk);
    case CSaveData::kMessage: return SaveMessages(chunk);
    default: return 0;
  }
}

// kMiniCg has no loader, so the thumbnail is only ever written.
int CEngine::LoadChunk(int kind, const std::uint8_t* chunk) {
  switch (kind) {
    case CSaveData::kInfo: return LoadInfo(chunk);
    case CSaveData::kGameStatus: return LoadGameState(chunk);
    case CSaveData::kGameVar: return LoadVariables(chunk);
    case CSaveData::kEffect: return LoadEffectParams(chunk);
    case CSaveData::kEffectFileName: return LoadEffectFiles(chunk);
    case CSaveData::kMessage: return LoadMessages(chunk);
    default: return 0;
  }
}

// Each VM writes its position, depth and every return slot. A missing VM leaves its fields as they
// were.
int CEngine::SaveGameState(std::uint8_t* r) {
  const struct {
    CScriptVM* vm;
    int position, depth, returns;
  } vms[] = {{m_systemVM, CSaveData::kSystemPosition, CSaveData::kSystemDepth, CSaveData::kSystemReturns},
             {m_scenarioVM, CSaveData::kScenarioPosition, CSaveData::kScenarioDepth, CSaveData::kScenarioReturns}};
  for (const auto& v : vms) {
    if (!v.vm) continue;
    Put(r, v.position, v.vm->GetPosition());
    Put(r, v.depth, v.vm->GetCallDepth());
    for (int i = 0; i < CSaveData::kReturnSlots; ++i) Put(r, v.returns + 4 * i, v.vm->GetReturnPosition(i));
  }
  Put(r, CSaveData::kResumeMode, m_resumeMode);
  Put(r, CSaveData::kScriptNumber, m_scriptNumber);
  // The date variable packs the month times 100 plus the day, so 415 saves month 4 and day 15.
  // Without the variable, 0 is saved.
  const int date = m_dateVar >= 0 ? GetVar(m_dateVar) : 0;
  Put(r, CSaveData::kMonth, date / 100);
  Put(r, CSaveData::kDay, date % 100);
  Put(r, CSaveData::kWeekday, WeekdayOf(date));
  // The live screens refresh the counts when they exist. Otherwise the values from the last load
  // are saved again.
  if (CSelectMessageMode* choices = ChoiceScreen()) m_savedChoiceCount = choices->GetChoiceCount();
  Put(r, CSaveData::kChoiceCount, m_savedChoiceCount);
  Put(r, CSaveData::kMessageValue, m_savedMessageValue);
  Put(r, CSaveData::kMessageNumber, m_savedMessage);
  if (CPrintMessageMode* screen = MessageScreen()) m_savedLineCount = screen->GetLineCount();
  Put(r, CSaveData::kLineCount, m_savedLineCount);
  Put(r, CSaveData::kMusicNumber, m_musicNumber);
  Put(r, CSaveData::kMusicRepeat, m_musicRepeat);
  Put(r, CSaveData::kChoiceNumber, m_savedChoice);
  Put(r, CSaveData::kWindowHidden, m_messageHidden);
  PutText(r, CSaveData::kSurname, 16, m_surname);
  PutText(r, CSaveData::kGivenName, 16, m_givenName);
  return 1;
}

int CEngine::SaveBacklogBuffer(std::uint8_t* chunk) {
  // Data starts at offset 32 in every chunk, and at most kThumbnailBytes are copied.
  std::memcpy(chunk + 32, m_thumbnail.data(), std::min<size_t>(m_thumbnail.size(), kThumbnailBytes));
  return 1;
}

int CEngine::SaveVariables(std::uint8_t* chunk) {
  for (int i = 0; i < kVariableCount; ++i) Put(chunk, 32 + 4 * i, m_vars[i]);
  return 1;
}

// Saves up to 32 texts in cells of 128 bytes, each cut to 126 bytes by PutText.
int CEngine::SaveMessages(std::uint8_t* chunk) {
  std::vector<std::string> texts;
  GetScreenTexts(m_resumeMode, texts);
  for (size_t i = 0; i < texts.size() && i < 32; ++i) PutText(chunk, 32 + 128 * static_cast<int>(i), 128, texts[i].c_str());
  return 1;
}

// Checks the slot before anything is loaded. It returns false with the first reason found, and
// true only when every check passes.
bool CEngine::CheckSaveChunks(const std::uint8_t* const chunks[8], std::string& why) {
  const std::uint8_t* r = chunks[CSaveData::kGameStatus];
  const int resume = Get(r, CSaveData::kResumeMode);
  if (resume != kModeSelectMessage && resume != kModePrintMessage) {
    why = "it resumes on an unknown screen (" + std::to_string(resume) + ")";
    return false;
  }
  const int scriptNumber = Get(r, CSaveData::kScriptNumber);
  const char* scriptName = m_lists[kProject] ? m_lists[kProject]->GetCell(scriptNumber) : nullptr;
  if (!scriptName || !*scriptName) {
    why = "its story script (number " + std::to_string(scriptNumber) + ") is not in this game";
    return false;
  }
  // The positions must lie inside the scripts they belong to: load the story script on the side.
  CScriptVM probe(nullptr, script::kDefaultCapacity);
  if (m_scenarioVM) probe.SetScrambleMask(m_scenarioVM->ScrambleMask());
  char path[300];
  std::snprintf(path, sizeof path, "spt\\%s.spt", scriptName);
  if (!probe.Load(path)) {
    why = std::string("its story script ") + Utf8FromSjis(scriptName) + " cannot be read";
    return false;
  }
  const struct {
    int words, position, depth, returns;
    const char* name;
  } vms[] = {{m_systemVM ? m_systemVM->WordCount() : 0, CSaveData::kSystemPosition, CSaveData::kSystemDepth,
              CSaveData::kSystemReturns, "system"},
             {probe.WordCount(), CSaveData::kScenarioPosition, CSaveData::kScenarioDepth, CSaveData::kScenarioReturns,
              "story"}};
  for (const auto& v : vms) {
    const int position = Get(r, v.position), depth = Get(r, v.depth);
    // A position may equal the word count, the very end of the script. Return slots are checked
    // only up to the saved depth.
    if (position < 0 || position > v.words) {
      why = std::string("its ") + v.name + " script position lies outside the script";
      return false;
    }
    if (depth < 0 || depth > script::kMaxCallDepth) {
      why = std::string("its ") + v.name + " script call depth is impossible";
      return false;
    }
    for (int i = 0; i < depth && i < CSaveData::kReturnSlots; ++i) {
      const int ret = Get(r, v.returns + 4 * i);
      if (ret < 0 || ret > v.words) {
        why = std::string("its ") + v.name + " script return positions lie outside the script";
        return false;
      }
    }
  }
  const int lines = Get(r, CSaveData::kLineCount), choices = Get(r, CSaveData::kChoiceCount);
  // Twenty lines and four choices are the most the screens take back.
  if (lines < 0 || lines > 20 || choices < 0 || choices > 4) {
    why = "its message or choice counts are impossible";
    return false;
  }
  if (!Terminated(r + CSaveData::kSurname, 16) || !Terminated(r + CSaveData::kGivenName, 16)) {
    why = "its player names are damaged";
    return false;
  }
  const std::uint8_t* names = chunks[CSaveData::kEffectFileName];
  // There are 16 picture names of 256 bytes each. Each must end inside its cell, and a non-empty
  // one must be a relative path inside the data tree.
  for (int i = 0; i < 16; ++i) {
    const std::uint8_t* cell = names + 32 + 256 * i;
    if (!Terminated(cell, 256)) {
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

int CEngine::LoadInfo(const std::uint8_t*) { return 1; }

int CEngine::LoadGameState(const std::uint8_t* r) {
  const int scriptNumber = Get(r, CSaveData::kScriptNumber);
  const char* name = m_lists[kProject] ? m_lists[kProject]->GetCell(scriptNumber) : nullptr;
  // The story script loads first so the scenario VM's positions apply to it.
  if (name) LoadScenarioScript(name);
  m_scriptNumber = scriptNumber;
  m_messageHidden = Get(r, CSaveData::kWindowHidden);
  const struct {
    CScriptVM* vm;
    int position, depth, returns;
  } vms[] = {{m_systemVM, CSaveData::kSystemPosition, CSaveData::kSystemDepth, CSaveData::kSystemReturns},
             {m_scenarioVM, CSaveData::kScenarioPosition, CSaveData::kScenarioDepth, CSaveData::kScenarioReturns}};
  for (const auto& v : vms) {
    if (!v.vm) continue;
    v.vm->SetPosition(Get(r, v.position));
    v.vm->SetCallDepth(Get(r, v.depth));
    for (int i = 0; i < CSaveData::kReturnSlots; ++i) v.vm->SetReturnPosition(i, Get(r, v.returns + 4 * i));
  }
  m_savedLineCount = Get(r, CSaveData::kLineCount);
  m_savedChoiceCount = Get(r, CSaveData::kChoiceCount);
  m_savedMessageValue = Get(r, CSaveData::kMessageValue);
  const int music = Get(r, CSaveData::kMusicNumber), repeat = Get(r, CSaveData::kMusicRepeat);
  // A saved -1 stops the music. An audible piece restarts with force. A muted one is only
  // recorded, so a later rise in volume starts it.
  if (music == -1) {
    StopMusic();
    m_musicNumber = -1;
  } else if (GetVolume(kVolumeMusic) > 0) {
    StopMusic();
    SetMusic(music, repeat, 1);
  } else {
    m_musicNumber = music;
    m_musicRepeat = repeat;
  }
  m_savedMessage = Get(r, CSaveData::kMessageNumber);
  m_savedChoice = Get(r, CSaveData::kChoiceNumber);
  m_currentMode = Get(r, CSaveData::kResumeMode);
  m_resumeMode = m_currentMode;
  if (CPrintMessageMode* screen = MessageScreen()) {
    // The message id is the script number times 65536 plus the low 16 bits of the message, so
    // script 2 and message 5 give 131077. Each count goes only to the screen the slot resumes on.
    screen->SetMessageId(m_scriptNumber * 65536 + (m_savedMessage & 0xFFFF));
    if (m_currentMode == kModePrintMessage) screen->SetLineCount(m_savedLineCount);
  }
  if (CSelectMessageMode* choices = ChoiceScreen())
    if (m_currentMode == kModeSelectMessage) choices->SetChoiceCount(m_savedChoiceCount);
  // The names also go into the system file, which keeps them past this slot.
  std::snprintf(m_surname, sizeof m_surname, "%s", reinterpret_cast<const char*>(r + CSaveData::kSurname));
  std::snprintf(m_givenName, sizeof m_givenName, "%s", reinterpret_cast<const char*>(r + CSaveData::kGivenName));
  if (m_systemFile) {
    m_systemFile->SetText(CSystemFile::kSurname, m_surname);
    m_systemFile->SetText(CSystemFile::kGivenName, m_givenName);
  }
  return 1;
}

// Variables 200 to 299 are skipped.
int CEngine::LoadVariables(const std::uint8_t* chunk) {
  // The system variables belong to the system file and keep their present values.
  for (int i = 0; i < kVariableCount; ++i)
    if (i < 200 || i >= 300) m_vars[i] = Get(chunk, 32 + 4 * i);
  return 1;
}

int CEngine::LoadMessages(const std::uint8_t* chunk) {
  std::vector<std::string> cells(32);
  for (int i = 0; i < 32; ++i) {
    const char* cell = reinterpret_cast<const char*>(chunk + 32 + 128 * i);
    // At most 126 bytes are read from each cell, matching what PutText wrote.
    cells[i].assign(cell, strnlen(cell, 126));
  }
  SetScreenTexts(cells);
  return 1;
}

// A slot resuming on choices saves the choices. Any other slot saves the message lines, with empty
// text for a missing line.
void CEngine::GetScreenTexts(int resumeMode, std::vector<std::string>& texts) {
  texts.clear();
  if (resumeMode == kModeSelectMessage) {
    if (CSelectMessageMode* choices = ChoiceScreen())
      for (int i = 0; i < choices->GetChoiceCount(); ++i) texts.emplace_back(choices->GetChoice(i));
    return;
  }
  if (CPrintMessageMode* screen = MessageScreen())
    for (int i = 0; i < screen->GetLineCount(); ++i) texts.emplace_back(screen->GetLine(i) ? screen->GetLine(i) : "");
}

// Both screens receive the same cells: the choice screen takes up to kMaxChoices of them and the
// message screen up to 20.
void CEngine::SetScreenTexts(const std::vector<std::string>& cells) {
  if (CSelectMessageMode* choices = ChoiceScreen())
    for (int i = 0; i < CSelectMessageMode::kMaxChoices && i < static_cast<int>(cells.size()); ++i)
      choices->SetChoiceText(i, cells[i].c_str());
  if (CPrintMessageMode* screen = MessageScreen())
    for (int i = 0; i < 20 && i < static_cast<int>(cells.size()); ++i) screen->SetLine(i, cells[i].c_str());
}

// The layer set saves its records and its picture names together; the slot keeps them in two chunks.
int CEngine::SaveEffectParams(std::uint8_t* chunk) {
  // Only the records go into this chunk. The names are written to a scratch buffer and thrown
  // away, and SaveEffectFiles does the reverse.
  if (!m_effects) return 0;
  std::vector<std::uint8_t> names(CEffectManager::kNameBytes);
  m_effects->Save(chunk + 32, names.data());
  return 1;
}

int CEngine::SaveEffectFiles(std::uint8_t* chunk) {
  if (!m_effects) return 0;
  std::vector<std::uint8_t> records(CEffectManager::kRecordBytes);
  m_effects->Save(records.data(), chunk + 32);
  return 1;
}

int CEngine::LoadEffectParams(const std::uint8_t* chunk) {
  // Kept until the names arrive: the layers reload their pictures from both together.
  m_loadedEffectRecords.assign(chunk + 32, chunk + 32 + CEffectManager::kRecordBytes);
  return 1;
}

int CEngine::LoadEffectFiles(const std::uint8_t* chunk) {
  // The kept records are dropped after the attempt, so each names chunk needs its own records
  // chunk.
  if (!m_effects || m_loadedEffectRecords.size() != CEffectManager::kRecordBytes) return 0;
  const bool ok = m_effects->Load(m_loadedEffectRecords.data(), m_loadedEffectRecords.size(), chunk + 32,
                                  CEffectManager::kNameBytes);
  m_loadedEffectRecords.clear();
  return ok ? 1 : 0;
}

void CEngine::MakeThumbnail() {
  // Sprites are erased first so they stay out of the picture. A frame smaller than 800x600 leaves
  // the thumbnail unchanged, and the row pitch is taken to be the width.
  EraseSprites();
  const std::uint32_t* src = CBackBuffer::Pixels();
  if (!src || CBackBuffer::Width() < 800 || CBackBuffer::Height() < 600) return;
  const int pitch = CBackBuffer::Width();
  for (int j = 0; j < CSaveData::kThumbHeight; ++j)
    for (int i = 0; i < CSaveData::kThumbWidth; ++i) {
      std::uint32_t sum[4] = {0, 0, 0, 0};
      // Each thumbnail pixel averages a 6x6 block, with columns starting 4 pixels in from the
      // left.
      for (int y = 6 * j; y < 6 * j + 6; ++y)
        for (int x = 4 + 6 * i; x <= 9 + 6 * i; ++x) {
          const std::uint32_t p = src[static_cast<size_t>(y) * pitch + x];
          for (int c = 0; c < 4; ++c) sum[c] += (p >> (8 * c)) & 0xFF;
        }
      std::uint8_t* out = &m_thumbnail[(static_cast<size_t>(j) * CSaveData::kThumbWidth + i) * 4];
      // Multiplying by 1820/65536 divides the sum of 36 values by about 36. An all-255 block sums
      // to 9180 and gives 254. The fourth byte is set to 0.
      for (int c = 0; c < 3; ++c) out[c] = static_cast<std::uint8_t>(std::min<std::uint32_t>(sum[c] * 1820 / 65536, 255));
      out[3] = 0;
    }
}
