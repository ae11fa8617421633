#pragma once
// What a save slot holds of the running game. The slot file only knows its chunks; the game
// fills them and takes them back through this interface.
#include <string>

class CSlotChunks;

class CGameSnapshot {
 public:
  virtual ~CGameSnapshot() = default;
  // Checks the chunks of a slot against the running game before any of them is loaded; false
  // with a reason when the slot cannot be loaded as it is.
  [[nodiscard]] virtual bool CheckSlot(const CSlotChunks& chunks, std::string& why) = 0;
  // Saves the running game into the chunks or loads it from them, as the chunks say.
  virtual void SyncSlot(CSlotChunks& chunks) = 0;
};
