// Save slot files on arbitrary bytes, loaded into a real game: the split into chunks and its size
// checks, the header the slot lists show, then the engine's own CSavedGame checks the slot and
// takes it back into every part it names (both interpreters, the stage's layers, the story
// screens, the music, the player's names, the variables). The game (fuzz/support/FuzzGame.h) is
// built once, so the slot's script number and positions are checked against compiled scripts.
//
// ORVALLE_SAVESLOT_SEEDS=<folder> makes the first run write two slots saved by that game there
// (resuming on the message screen and on the choice screen), as seeds for the corpus.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "config/ModeNumbers.h"
#include "engine/CSavedGame.h"
#include "fuzz/support/FuzzGame.h"
#include "graphics/CPicture.h"
#include "save/CSaveData.h"
#include "save/CSettings.h"
#include "script/CScriptVM.h"

namespace {

void WriteSeeds(CFuzzGame& game, const std::string& folder) {
  CSaveData slot;
  for (int n = 0; n < 2; ++n) {
    if (n == 1) game.engine->Story().SetResumeMode(kModeSelectMessage);
    if (slot.SaveSlot(n, game.engine->SavedGame()) != 0) continue;
    std::error_code ec;
    std::filesystem::copy_file(std::filesystem::path(game.save) / ("data" + std::to_string(n) + ".sav"),
                               std::filesystem::path(folder) / ("engine-slot-" + std::to_string(n)),
                               std::filesystem::copy_options::overwrite_existing, ec);
  }
}

CFuzzGame& Game() {
  static CFuzzGame& game = [] () -> CFuzzGame& {
    CFuzzGame& built = CFuzzGame::Get();
    if (const char* seeds = std::getenv("ORVALLE_SAVESLOT_SEEDS")) WriteSeeds(built, seeds);
    return built;
  }();
  return game;
}

}  // namespace

// The game is built before the leak checks start (the font libraries keep caches for good).
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Game();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CFuzzGame& game = Game();
  game.platform.ClearRecords();
  static CSaveData slot;
  const bool listed = slot.ReadHeaderFrom(data, size);
  if (listed == slot.IsDamaged()) __builtin_trap();
  if (listed) {
    slot.IsOld();
    slot.StateInt(CSaveData::kResumeMode);
    if (!slot.Thumbnail() || slot.Thumbnail()->Width() != CSaveData::kThumbWidth) __builtin_trap();
  }
  CEngine& engine = *game.engine;
  const int resume = slot.LoadFrom(data, size, engine.SavedGame());
  // A slot the list refused never loads, and a refusal always gives its reason.
  if (resume != -1 && !listed) __builtin_trap();
  if (resume == -1 && slot.LastError().empty()) __builtin_trap();
  if (resume != -1) {
    // What the game took is what its checks allowed.
    const CScriptRunner& runner = engine.Runner();
    for (const CScriptVM* vm : {&runner.SystemInterpreter(), &runner.ScenarioInterpreter()})
      if (vm->GetPosition() < 0 || vm->GetPosition() > vm->WordCount() || vm->GetCallDepth() < 0) __builtin_trap();
    if (std::strlen(engine.Settings().Surname()) >= CSettings::kNameBytes ||
        std::strlen(engine.Settings().GivenName()) >= CSettings::kNameBytes)
      __builtin_trap();
  }
  return 0;
}
