#include "save/CSaveData.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/CEngine.h"
#include "graphics/CBackBuffer.h"
#include "graphics/CPicture.h"
#include "platform/CDataPaths.h"
#include "platform/CPlatform.h"

namespace {

constexpr const char* kChunkName[CSaveData::kChunkCount] = {"KELVORSAVEDATA", "INFO",   "GAMESTATUS",     "MINICG",
                                                            "GAMEVAR",        "EFFECT", "EFFECTFILENAME", "MESSAGE"};

std::int32_t GetLE(const std::uint8_t* p) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                                   static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24);
}

void PutLE(std::uint8_t* p, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  p[0] = static_cast<std::uint8_t>(u), p[1] = static_cast<std::uint8_t>(u >> 8);
  p[2] = static_cast<std::uint8_t>(u >> 16), p[3] = static_cast<std::uint8_t>(u >> 24);
}

bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& out) {
  std::FILE* f = DataOpen(path.c_str(), "rb");
  if (!f) return false;
  out.clear();
  std::uint8_t chunk[8192];
  size_t n;
  // A slot is small; a file far larger than one is not a slot and is not read to its end.
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0 && out.size() <= 4u * CSaveData::kFileSize)
    out.insert(out.end(), chunk, chunk + n);
  std::fclose(f);
  return true;
}

}  // namespace

CSaveData::CSaveData(CEngine* engine, int x, int y)
    : m_engine(engine),
      m_x(x),
      m_y(y),
      m_thumbnail(std::make_unique<CPicture>(kThumbWidth, kThumbHeight)),
      m_info(kChunkSize[kInfo], 0),
      m_state(kChunkSize[kGameStatus], 0) {}

CSaveData::~CSaveData() = default;

std::string CSaveData::SlotPath(int slot) { return "sav\\data" + std::to_string(slot) + ".sav"; }

void CSaveData::WriteChunkHeader(std::uint8_t* chunk, int size, int kind, const char* name) {
  std::memset(chunk, 0, 32);
  PutLE(chunk, size);
  PutLE(chunk + 4, kind);
  std::memcpy(chunk + 16, name, std::min<size_t>(std::strlen(name), 15));
}

std::int32_t CSaveData::StateInt(int offset) const {
  if (offset < 0 || offset + 4 > static_cast<int>(m_state.size())) return 0;
  return GetLE(m_state.data() + offset);
}

bool CSaveData::SplitFile(const std::vector<std::uint8_t>& file, const std::uint8_t* chunks[kChunkCount],
                          std::string& why) {
  size_t at = 0;
  for (int c = 0; c < kChunkCount; ++c) {
    if (at + 4 > file.size()) {
      why = "the file ends early";
      return false;
    }
    // Every chunk has its fixed size; another size would overrun the room it is read into.
    if (GetLE(file.data() + at) != kChunkSize[c]) {
      why = std::string("its ") + kChunkName[c] + " part has the wrong size";
      return false;
    }
    if (at + static_cast<size_t>(kChunkSize[c]) > file.size()) {
      why = "the file ends early";
      return false;
    }
    chunks[c] = file.data() + at;
    at += static_cast<size_t>(kChunkSize[c]);
  }
  return true;
}

bool CSaveData::ReadSlotHeader(int slot) {
  m_hasData = false;
  m_damaged = false;
  m_error.clear();
  std::vector<std::uint8_t> file;
  if (!ReadWholeFile(SlotPath(slot), file)) return false;
  const std::uint8_t* chunks[kChunkCount];
  if (!SplitFile(file, chunks, m_error)) {
    // Shown as unusable on the slot list rather than read.
    m_damaged = true;
    return false;
  }
  std::memcpy(m_info.data(), chunks[kInfo], m_info.size());
  std::memcpy(m_state.data(), chunks[kGameStatus], m_state.size());
  std::memcpy(m_thumbnail->Pixels(), chunks[kMiniCg] + 32, static_cast<size_t>(kThumbWidth) * kThumbHeight * 4);
  m_hasData = true;
  return true;
}

int CSaveData::SaveSlot(int slot) {
  std::vector<std::uint8_t> file(kFileSize, 0);
  std::uint8_t* chunks[kChunkCount];
  size_t at = 0;
  for (int c = 0; c < kChunkCount; ++c) {
    chunks[c] = file.data() + at;
    WriteChunkHeader(chunks[c], kChunkSize[c], c, kChunkName[c]);
    at += static_cast<size_t>(kChunkSize[c]);
  }
  PutLE(chunks[kInfo] + 32, 8);
  PutLE(chunks[kInfo] + 36, 0);
  if (m_engine) {
    m_engine->SaveGameState(chunks[kGameStatus]);
    m_engine->SaveBacklogBuffer(chunks[kMiniCg]);
    m_engine->SaveVariables(chunks[kGameVar]);
    m_engine->SaveEffectParams(chunks[kEffect]);
    m_engine->SaveEffectFiles(chunks[kEffectFileName]);
    m_engine->SaveMessages(chunks[kMessage]);
  }
  const SLocalTime t = Platform().GetLocalTime();
  const std::int32_t when[8] = {t.year, t.month, t.day, t.dayOfWeek, t.hour, t.minute, t.second, t.milliseconds};
  for (int i = 0; i < 8; ++i) PutLE(chunks[kGameStatus] + kSaveTime + 4 * i, when[i]);
  PutLE(chunks[kGameStatus] + kAlwaysOne, GetLE(chunks[kGameStatus] + kAlwaysOne) + 1);
  // The whole slot is written to a temporary file first: the previous save survives any failure.
  if (!CDataPaths::WriteFileAtomically(SlotPath(slot).c_str(), file.data(), file.size())) {
    m_error = "the save folder cannot be written";
    return -1;
  }
  std::memcpy(m_state.data(), chunks[kGameStatus], m_state.size());
  std::memcpy(m_info.data(), chunks[kInfo], m_info.size());
  std::memcpy(m_thumbnail->Pixels(), chunks[kMiniCg] + 32, static_cast<size_t>(kThumbWidth) * kThumbHeight * 4);
  m_hasData = true;
  m_damaged = false;
  return 0;
}

int CSaveData::LoadSlot(int slot) {
  m_error.clear();
  std::vector<std::uint8_t> file;
  if (!ReadWholeFile(SlotPath(slot), file)) {
    m_error = "the slot is empty";
    return -1;
  }
  const std::uint8_t* chunks[kChunkCount];
  if (!SplitFile(file, chunks, m_error)) return -1;
  // Everything is checked before the running game changes.
  if (m_engine && !m_engine->CheckSaveChunks(chunks, m_error)) return -1;
  std::memcpy(m_info.data(), chunks[kInfo], m_info.size());
  std::memcpy(m_state.data(), chunks[kGameStatus], m_state.size());
  std::memcpy(m_thumbnail->Pixels(), chunks[kMiniCg] + 32, static_cast<size_t>(kThumbWidth) * kThumbHeight * 4);
  m_hasData = true;
  if (m_engine) {
    m_engine->LoadInfo(chunks[kInfo]);
    m_engine->LoadGameState(chunks[kGameStatus]);
    m_engine->LoadVariables(chunks[kGameVar]);
    m_engine->LoadEffectParams(chunks[kEffect]);
    m_engine->LoadEffectFiles(chunks[kEffectFileName]);
    m_engine->LoadMessages(chunks[kMessage]);
  }
  return StateInt(kResumeMode);
}

bool CSaveData::HitSlot(int x, int y) const {
  return x >= m_x && x < m_x + kThumbWidth && y >= m_y && y < m_y + kThumbHeight;
}

int CSaveData::IsOld() const { return GetLE(m_info.data() + 36) != 0 ? 2 : 0; }

void CSaveData::DrawSlot(bool selected) {
  CPicture* background = m_engine ? m_engine->GetWorkPicture() : nullptr;
  if (background) background->Draw(m_x, m_y, m_x, m_y, kThumbWidth, kThumbHeight, 0);
  if (m_hasData) {
    m_thumbnail->Draw(m_x, m_y, 0, 0, kThumbWidth, kThumbHeight, 0);
    CPicture* small = m_engine ? m_engine->GetSystemPicture("ta_sl_font") : nullptr;
    CPicture* large = m_engine ? m_engine->GetSystemPicture("ta_sl_font2") : nullptr;
    // Numbers of k digits, right to left from their last digit; higher digits are dropped.
    auto number = [&](CPicture* sheet, int glyphHeight, int x, int y, int value, int digits) {
      if (!sheet) return;
      for (int i = digits - 1; i >= 0; --i) {
        const int digit = ((value % 10) + 10) % 10;
        sheet->Draw(m_x + x + 7 * i, m_y + y, 7 * digit, 0, 7, glyphHeight, 1);
        value /= 10;
      }
    };
    auto glyph = [&](CPicture* sheet, int glyphHeight, int x, int y, int g) {
      if (sheet) sheet->Draw(m_x + x, m_y + y, 7 * g, 0, 7, glyphHeight, 1);
    };
    number(small, 9, 5, 5, StateInt(kMonth), 2);
    glyph(small, 9, 19, 5, 11);
    number(small, 9, 26, 5, StateInt(kDay), 2);
    number(large, 11, 5, 87, StateInt(kSaveTime), 4);
    glyph(large, 11, 33, 87, 11);
    number(large, 11, 40, 87, StateInt(kSaveTime + 4), 2);
    glyph(large, 11, 54, 87, 11);
    number(large, 11, 61, 87, StateInt(kSaveTime + 8), 2);
    number(large, 11, 82, 87, StateInt(kSaveTime + 16), 2);
    glyph(large, 11, 96, 87, 10);
    number(large, 11, 103, 87, StateInt(kSaveTime + 20), 2);
  }
  if (selected) CBackBuffer::MixScreenRect(m_x, m_y, kThumbWidth, kThumbHeight, 230, 0, 255, 50);
  CBackBuffer::AddDirtyRect(m_x, m_y, kThumbWidth, kThumbHeight);
}
