// Save slot files on arbitrary bytes: the split into chunks and its size checks, the header the
// slot lists show, then a whole load into a small game that checks and takes back what a slot
// holds (the variables through their own code, texts and names through the chunk reader).
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "graphics/CPicture.h"
#include "platform/CChunkSerializer.h"
#include "platform/CNullPlatform.h"
#include "save/CGameSnapshot.h"
#include "save/CSaveData.h"
#include "save/CSlotChunks.h"
#include "script/CVariableStore.h"

namespace {

class CSmallGame : public CGameSnapshot {
 public:
  bool CheckSlot(const CSlotChunks& chunks, std::string& why) override {
    const CChunkSerializer& state = chunks[CSaveData::kGameStatus];
    // As a game does, a slot that would resume on no screen is refused.
    if (state.Get(CSaveData::kResumeMode) < 0) {
      why = "it resumes on an unknown screen";
      return false;
    }
    for (int at : {CSaveData::kSurname, CSaveData::kGivenName}) {
      const std::uint8_t* name = state.LoadArea(at, 16);
      if (!name || !std::memchr(name, 0, 16)) {
        why = "its player names are damaged";
        return false;
      }
    }
    const int depth = state.Get(CSaveData::kScenarioDepth);
    if (depth < 0 || depth > CSaveData::kReturnSlots) {
      why = "its call depth is impossible";
      return false;
    }
    return true;
  }
  void SyncSlot(CSlotChunks& chunks) override {
    CChunkSerializer& state = chunks[CSaveData::kGameStatus];
    state.Text(CSaveData::kSurname, 16, surname, sizeof surname);
    state.Text(CSaveData::kGivenName, 16, givenName, sizeof givenName);
    const int depth = state.Get(CSaveData::kScenarioDepth);
    for (int i = 0; i < depth; ++i) returns[i] = state.Get(CSaveData::kScenarioReturns + 4 * i);
    variables.Sync(chunks[CSaveData::kGameVar]);
    for (int i = 0; i < 32; ++i) chunks[CSaveData::kMessage].Text(32 + 128 * i, 128, lines[i], sizeof lines[i]);
    for (int i = 0; i < 16; ++i) chunks[CSaveData::kEffectFileName].Text(32 + 256 * i, 256, pictures[i], sizeof pictures[i]);
  }

  CVariableStore variables;
  char surname[16] = {}, givenName[16] = {};
  std::int32_t returns[CSaveData::kReturnSlots] = {};
  char lines[32][127] = {};
  char pictures[16][256] = {};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static CNullPlatform platform;
  InstallPlatform(&platform);
  platform.ClearRecords();
  static CSaveData slot;
  static CSmallGame game;
  const bool listed = slot.ReadHeaderFrom(data, size);
  if (listed == slot.IsDamaged()) __builtin_trap();
  if (listed) {
    slot.IsOld();
    slot.StateInt(CSaveData::kResumeMode);
    if (!slot.Thumbnail() || slot.Thumbnail()->Width() != CSaveData::kThumbWidth) __builtin_trap();
  }
  const int resume = slot.LoadFrom(data, size, game);
  // A slot the list refused never loads, and a refusal always gives its reason.
  if (resume != -1 && !listed) __builtin_trap();
  if (resume == -1 && slot.LastError().empty()) __builtin_trap();
  if (std::strlen(game.surname) > 15 || std::strlen(game.givenName) > 15) __builtin_trap();
  InstallPlatform(nullptr);
  return 0;
}
