#pragma once
// The running game as a save slot holds it: every service saves itself into the slot's chunks
// and loads itself back through the same code, field by field.
#include <string>

#include "save/CGameSnapshot.h"

class CModeTable;
class CScriptRunner;
class CScriptVM;
class CSettings;
class CSoundSystem;
class CStage;
class CVariableStore;
class CChunkSerializer;
struct SStoryState;

class CSavedGame : public CGameSnapshot {
 public:
  struct SParts {
    // In the order a slot's chunks hold them.
    CScriptRunner& runner;
    CStage& stage;
    CModeTable& modes;
    SStoryState& story;
    CSoundSystem& sound;
    CSettings& settings;
    CVariableStore& variables;
  };
  explicit CSavedGame(const SParts& parts) : m_parts(parts) {}

  [[nodiscard]] bool CheckSlot(const CSlotChunks& chunks, std::string& why) override;
  void SyncSlot(CSlotChunks& chunks) override;

 private:
  // The GAMESTATUS chunk: where both scripts stand, the story screen and its counts, the music,
  // the date and the player's names.
  void SyncState(CChunkSerializer& chunk);
  // The texts the story screen shows (message lines or answers): the MESSAGE chunk.
  void SyncMessages(CChunkSerializer& chunk);

  SParts m_parts;
};
