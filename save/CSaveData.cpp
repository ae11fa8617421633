/*
 * Reads, checks, writes and loads save slot files made of eight fixed-size chunks laid end to end,
 * and caches a slot's INFO and GAMESTATUS chunks and its thumbnail for the slot lists. SplitFile
 * is the gate for every read: ReadHeaderFrom and LoadFrom both split the bytes first and change
 * nothing when it fails. Saving lays out the chunk headers, lets the CGameSnapshot fill the
 * payloads through CSlotChunks, stamps the time and writes the file in one step. Loading lets the
 * snapshot refuse the slot through CheckSlot before SyncSlot changes the game. The caches change
 * only after a successful write or an accepted load.
 */
#include "save/CSaveData.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "graphics/CPicture.h"
#include "platform/CDataPaths.h"
#include "platform/CFileHandle.h"
#include "platform/CPlatform.h"
#include "platform/Endian.h"
#include "save/CGameSnapshot.h"
#include "save/CSlotChunks.h"

namespace {

// Indexed by CSaveData::Chunk; each name goes into its chunk's header, and SplitFile uses it to
// name the chunk whose size field is wrong.
constexpr const char* kChunkName[CSaveData::kChunkCount] = {"KELVORSAVEDATA", "INFO",   "GAMESTATUS",     "MINICG",
                                                            "GAMEVAR",        "EFFECT", "EFFECTFILENAME", "MESSAGE"};

// False only when the file cannot be opened; a read error or the size cap ends reading early but
// still answers true, leaving SplitFile to judge what was read.
bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& out) {
  CFileHandle f(DataOpen(path.c_str(), "rb"));
  if (!f) return false;
  out.clear();
  std::uint8_t chunk[8192];
  size_t n;
  // A slot is small; a file far larger than one is not a slot and is not read to its end.
  while ((n = std::fread(chunk, 1, sizeof chunk, f.get())) > 0 && out.size() <= 4u * CSaveData::kFileSize)
    out.insert(out.end(), chunk, chunk + n);
  return true;
}

}  // namespace

CSaveData::CSaveData()
    : m_thumbnail(std::make_unique<CPicture>(kThumbWidth, kThumbHeight)),
      m_info(kChunkSize[kInfo], 0),
      m_state(kChunkSize[kGameStatus], 0) {}

CSaveData::~CSaveData() = default;

// Slot 3 gives "sav\data3.sav"; the backslash is passed as it stands to DataOpen and
// WriteFileAtomically.
std::string CSaveData::SlotPath(int slot) { return "sav\\data" + std::to_string(slot) + ".sav"; }

// Bytes 8 to 15 stay zero, and the name is cut to 15 characters so that byte 31 always stays a
// zero terminator.
void CSaveData::WriteChunkHeader(std::uint8_t* chunk, int size, int kind, const char* name) {
  std::memset(chunk, 0, 32);
  WriteLE32s(chunk, size);
  WriteLE32s(chunk + 4, kind);
  std::memcpy(chunk + 16, name, std::min<size_t>(std::strlen(name), 15));
}

std::int32_t CSaveData::StateInt(int offset) const {
  // Out-of-range offsets read as 0: in the 2432-byte chunk, offset 2430 would need bytes up to
  // 2434, so it answers 0.
  if (offset < 0 || offset + 4 > static_cast<int>(m_state.size())) return 0;
  return ReadLE32s(m_state.data() + offset);
}

bool CSaveData::SplitFile(const std::uint8_t* bytes, std::size_t size, const std::uint8_t* chunks[kChunkCount],
                          std::string& why) {
  // A null buffer counts as empty, so it fails as a file that ends early on the first chunk.
  if (!bytes) size = 0;
  size_t at = 0;
  for (int c = 0; c < kChunkCount; ++c) {
    // The chunk's size field must be readable before it is compared.
    if (at + 4 > size) {
      why = "the file ends early";
      return false;
    }
    // Every chunk has its fixed size; another size would overrun the room it is read into.
    if (ReadLE32s(bytes + at) != kChunkSize[c]) {
      why = std::string("its ") + kChunkName[c] + " part has the wrong size";
      return false;
    }
    if (at + static_cast<size_t>(kChunkSize[c]) > size) {
      why = "the file ends early";
      return false;
    }
    // The pointers refer into bytes, which must outlive them; any bytes after the eighth chunk are
    // not looked at.
    chunks[c] = bytes + at;
    at += static_cast<size_t>(kChunkSize[c]);
  }
  return true;
}

bool CSaveData::ReadSlotHeader(int slot) {
  // Cleared first, so a missing file leaves the slot shown as empty, not damaged.
  m_hasData = false;
  m_damaged = false;
  m_error.clear();
  std::vector<std::uint8_t> file;
  if (!ReadWholeFile(SlotPath(slot), file)) return false;
  return ReadHeaderFrom(file.data(), file.size());
}

bool CSaveData::ReadHeaderFrom(const std::uint8_t* bytes, std::size_t size) {
  m_hasData = false;
  m_damaged = false;
  m_error.clear();
  const std::uint8_t* chunks[kChunkCount];
  if (!SplitFile(bytes, size, chunks, m_error)) {
    // Shown as unusable on the slot list rather than read.
    m_damaged = true;
    return false;
  }
  std::memcpy(m_info.data(), chunks[kInfo], m_info.size());
  std::memcpy(m_state.data(), chunks[kGameStatus], m_state.size());
  // The thumbnail fills the MINICG payload exactly: 132 x 100 x 4 = 52,800 bytes plus the 32-byte
  // header make the chunk's 52,832.
  std::memcpy(m_thumbnail->Pixels(), chunks[kMiniCg] + kPayload, kThumbBytes);
  m_hasData = true;
  return true;
}

int CSaveData::SaveSlot(int slot, CGameSnapshot& game) {
  // Zero-filled, so every byte the snapshot does not write is saved as zero; the chunk sizes add
  // up to exactly kFileSize, so MINICG, for example, starts at 32 + 64 + 2432 = 2528.
  std::vector<std::uint8_t> file(kFileSize, 0);
  std::uint8_t* chunks[kChunkCount];
  size_t at = 0;
  for (int c = 0; c < kChunkCount; ++c) {
    chunks[c] = file.data() + at;
    WriteChunkHeader(chunks[c], kChunkSize[c], c, kChunkName[c]);
    at += static_cast<size_t>(kChunkSize[c]);
  }
  // The two INFO payload words; IsOld reads the second, so a slot saved here is offered by the
  // load screen.
  WriteLE32s(chunks[kInfo] + 32, 8);
  WriteLE32s(chunks[kInfo] + 36, 0);
  CSlotChunks saved = CSlotChunks::ForSaving(chunks);
  game.SyncSlot(saved);
  // The time is written after SyncSlot, so nothing the game writes at kSaveTime survives.
  const SLocalTime t = Platform().GetLocalTime();
  const std::int32_t when[8] = {t.year, t.month, t.day, t.dayOfWeek, t.hour, t.minute, t.second, t.milliseconds};
  for (int i = 0; i < 8; ++i) WriteLE32s(chunks[kGameStatus] + kSaveTime + 4 * i, when[i]);
  // Raises by one whatever value the game left in this field.
  WriteLE32s(chunks[kGameStatus] + kAlwaysOne, ReadLE32s(chunks[kGameStatus] + kAlwaysOne) + 1);
  // The whole slot is written to a temporary file first: the previous save survives any failure.
  if (!CDataPaths::WriteFileAtomically(SlotPath(slot).c_str(), file.data(), file.size())) {
    m_error = "the save folder cannot be written";
    return -1;
  }
  // The caches are updated only after the file is written, so a failed save leaves the slot list
  // showing the old save.
  std::memcpy(m_state.data(), chunks[kGameStatus], m_state.size());
  std::memcpy(m_info.data(), chunks[kInfo], m_info.size());
  std::memcpy(m_thumbnail->Pixels(), chunks[kMiniCg] + kPayload, kThumbBytes);
  m_hasData = true;
  m_damaged = false;
  return 0;
}

int CSaveData::LoadSlot(int slot, CGameSnapshot& game) {
  m_error.clear();
  std::vector<std::uint8_t> file;
  if (!ReadWholeFile(SlotPath(slot), file)) {
    m_error = "the slot is empty";
    return -1;
  }
  return LoadFrom(file.data(), file.size(), game);
}

int CSaveData::LoadFrom(const std::uint8_t* bytes, std::size_t size, CGameSnapshot& game) {
  m_error.clear();
  const std::uint8_t* chunks[kChunkCount];
  if (!SplitFile(bytes, size, chunks, m_error)) return -1;
  // Everything is checked before the running game changes.
  CSlotChunks loaded = CSlotChunks::ForLoading(chunks);
  // The snapshot may refuse the slot, with its reason in m_error; nothing has been copied or
  // synced yet.
  if (!game.CheckSlot(loaded, m_error)) return -1;
  std::memcpy(m_info.data(), chunks[kInfo], m_info.size());
  std::memcpy(m_state.data(), chunks[kGameStatus], m_state.size());
  std::memcpy(m_thumbnail->Pixels(), chunks[kMiniCg] + kPayload, kThumbBytes);
  m_hasData = true;
  game.SyncSlot(loaded);
  // Read from the cached copy of the GAMESTATUS chunk just loaded.
  return StateInt(kResumeMode);
}

// Reads the second INFO payload word that SaveSlot sets to 0; any non-zero value marks the slot.
int CSaveData::IsOld() const { return ReadLE32s(m_info.data() + 36) != 0 ? 2 : 0; }

// One serializer per chunk, in Chunk order, each spanning its whole chunk with the header
// included, so GAMESTATUS offsets such as kSaveTime count from the chunk's first byte.
CSlotChunks CSlotChunks::ForSaving(std::uint8_t* const chunks[CSaveData::kChunkCount]) {
  CSlotChunks slot;
  for (int c = 0; c < CSaveData::kChunkCount; ++c)
    slot.m_chunks.push_back(CChunkSerializer::ForSaving(chunks[c], CSaveData::kChunkSize[c]));
  return slot;
}

// Builds the same order and spans as ForSaving over read-only pointers, so SyncSlot meets the same
// layout whether it saves or loads.
CSlotChunks CSlotChunks::ForLoading(const std::uint8_t* const chunks[CSaveData::kChunkCount]) {
  CSlotChunks slot;
  for (int c = 0; c < CSaveData::kChunkCount; ++c)
    slot.m_chunks.push_back(CChunkSerializer::ForLoading(chunks[c], CSaveData::kChunkSize[c]));
  return slot;
}
