#pragma once
// One save slot: the file "sav\data<n>.sav" (eight chunks, 84,160 bytes) that holds everything
// needed to resume the story, and what the slot lists show of it (date, time and thumbnail).
//
// Saving builds the whole file in memory and replaces the old one atomically, so a failed save
// never destroys the previous good file. Loading reads and checks the whole file before anything
// of the running game changes; a damaged slot is refused with a reason and the game goes on.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CGameSnapshot;
class CPicture;

class CSaveData {
 public:
  enum Chunk { kHeader, kInfo, kGameStatus, kMiniCg, kGameVar, kEffect, kEffectFileName, kMessage, kChunkCount };
  static constexpr int kChunkSize[kChunkCount] = {32, 64, 2432, 52832, 4128, 16416, 4128, 4128};
  static constexpr int kFileSize = 84160;
  static constexpr int kThumbWidth = 132, kThumbHeight = 100;
  static constexpr int kThumbBytes = kThumbWidth * kThumbHeight * 4;
  // Every chunk starts with a 32-byte header; its payload follows.
  static constexpr int kPayload = 32;
  // The player's quick save (a key saves and loads it) lives beside the 120 slots of the pages.
  static constexpr int kQuickSlot = 120;

  // Offsets inside the GAMESTATUS chunk.
  enum State {
    kSaveTime = 32,
    kResumeMode = 64,
    kAlwaysOne = 68,
    kSystemPosition = 72,
    kScenarioPosition = 76,
    kMonth = 80,
    kDay = 84,
    kWeekday = 92,
    kScriptNumber = 96,
    kChoiceCount = 104,
    kMessageValue = 112,
    kMessageNumber = 116,
    kLineCount = 120,
    kMusicNumber = 124,
    kMusicRepeat = 128,
    kChoiceNumber = 132,
    kWindowHidden = 140,
    kSurname = 288,
    kGivenName = 304,
    kSystemDepth = 384,
    kSystemReturns = 388,
    kScenarioDepth = 1408,
    kScenarioReturns = 1412,
  };
  static constexpr int kReturnSlots = 255;

  CSaveData();
  ~CSaveData();
  CSaveData(const CSaveData&) = delete;
  CSaveData& operator=(const CSaveData&) = delete;

  // Reads what the slot list shows; answers whether the slot holds a readable save.
  bool ReadSlotHeader(int slot);
  // Saves the game into slot n: 0 when written, -1 when the file could not be written (the old
  // file is left as it was).
  int SaveSlot(int slot, CGameSnapshot& game);
  // Loads slot n into the game: the resume mode, or -1 when the file is missing or damaged, or
  // the game refuses it (see LastError; nothing of the game changed).
  int LoadSlot(int slot, CGameSnapshot& game);
  // The same two on a slot file's bytes already read.
  bool ReadHeaderFrom(const std::uint8_t* bytes, std::size_t size);
  int LoadFrom(const std::uint8_t* bytes, std::size_t size, CGameSnapshot& game);
  // 2 for a slot that the load screen must not offer, else 0.
  int IsOld() const;

  bool HasData() const { return m_hasData; }
  bool IsDamaged() const { return m_damaged; }
  const std::string& LastError() const { return m_error; }
  const std::uint8_t* State() const { return m_state.data(); }
  std::int32_t StateInt(int offset) const;
  CPicture* Thumbnail() const { return m_thumbnail.get(); }

  // Writes a chunk header: size, kind, eight zero bytes and the name (at most 15 characters).
  static void WriteChunkHeader(std::uint8_t* chunk, int size, int kind, const char* name);
  static std::string SlotPath(int slot);
  // Checks a whole slot file and splits it into its chunks; false with a reason when damaged.
  static bool SplitFile(const std::uint8_t* bytes, std::size_t size, const std::uint8_t* chunks[kChunkCount],
                        std::string& why);

 private:
  std::unique_ptr<CPicture> m_thumbnail;
  std::vector<std::uint8_t> m_info, m_state;
  bool m_hasData = false;
  bool m_damaged = false;
  std::string m_error;
};
