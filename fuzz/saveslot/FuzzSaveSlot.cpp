// Save slot files on arbitrary bytes, loaded into a real game: the split into chunks and its size
// checks, the header the slot lists show, then the engine's own CSavedGame checks the slot and
// takes it back into every part it names (both interpreters, the stage's layers, the story
// screens, the music, the player's names, the variables). The game is built once, on the null
// platform over a small data tree: a compiled two-script project, so the slot's script number and
// positions are checked against real scripts.
//
// ORVALLE_SAVESLOT_SEEDS=<folder> makes the first run write slots saved by that game there (resuming on the
// message screen and on the choice screen), as seeds for the corpus.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "config/ModeNumbers.h"
#include "engine/CEngine.h"
#include "engine/CModeTable.h"
#include "engine/CSavedGame.h"
#include "engine/CStory.h"
#include "graphics/CPicture.h"
#include "platform/CDataPaths.h"
#include "platform/CNullPlatform.h"
#include "platform/Geometry.h"
#include "save/CSaveData.h"
#include "save/CSettings.h"
#include "save/CSystemFile.h"
#include "script/CScriptRunner.h"
#include "script/CScriptVM.h"
#include "tools/scriptc/CScriptCompiler.h"

namespace {

namespace fs = std::filesystem;

const char* const kProject =
    "script sys\nscript day01\n"
    "var 0 rnd\nvar 1 week\nvar 2 holiday\nvar 100 date\nvar 150 a\n"
    "command battle(enemy)\ncommand breed()\ncommand printdate()\ncommand selectplace()\n"
    "function adjustdate()\n";
const char* const kSystemScript = "load day01\nyield\n";
const char* const kStoryScript =
    "a = 7\n: \"one\"\n: \"two\"\nchoice {\n  \"yes\" {\n    a = 1\n  }\n  \"no\"\n}\n: \"three\"\nyield\n";

void Write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

struct SGame {
  CNullPlatform platform;
  std::string data, save;
  CSystemFile systemFile;
  std::unique_ptr<CEngine> engine;

  SGame() {
    InstallPlatform(&platform);
    char dataTemplate[] = "/tmp/orvalle-fuzz-save-XXXXXX";
    char saveTemplate[] = "/tmp/orvalle-fuzz-save-XXXXXX";
    data = ::mkdtemp(dataTemplate) ? dataTemplate : "/tmp";
    save = ::mkdtemp(saveTemplate) ? saveTemplate : "/tmp";
    CDataPaths::SetDataRoot(data);
    CDataPaths::SetSaveRoot(save);

    CScriptCompiler compiler([](const std::string& path, std::string& text) {
      const std::string name = fs::path(path).filename().string();
      if (name == "orvalle.orp") text = kProject;
      else if (name == "sys.ors") text = kSystemScript;
      else if (name == "day01.ors") text = kStoryScript;
      else return false;
      return true;
    });
    std::string error;
    if (!compiler.Compile("orvalle.orp") || !compiler.Write(data + "/spt", data + "/kvrdir", error)) {
      std::fprintf(stderr, "fuzz_saveslot: the game's scripts do not build: %s%s\n", compiler.ErrorText().c_str(),
                   error.c_str());
      std::abort();
    }
    for (const char* name : {"bgmlist", "systemse", "selist", "charaname", "scenevoice"})
      Write(fs::path(data) / "kvrdir" / (std::string(name) + ".txt"), "x");
    for (int g = 1; g <= 11; ++g) {
      char name[32];
      std::snprintf(name, sizeof name, "cglist%02d.txt", g);
      Write(fs::path(data) / "kvrdir" / name, "cg1 cg2 @cg3");
    }
    Write(fs::path(data) / "kvrdir" / "namecol.txt", "x 255 255 255");
    for (const char* name :
         {"logo", "title", "omake", "selectcgchara", "SelectCG", "SelectScene", "SelectSceneChara", "ListenBGM",
          "SystemMenu", "Save", "Load", "CDError", "SelectPlace", "PrintCalendar", "PrintCG", "Config",
          "SelectMessage", "BackLog", "Overrap"})
      Write(fs::path(data) / "init" / (std::string(name) + ".xtx"), "");
    Write(fs::path(data) / "init" / "nothing.xtx", "fillColorR 10 fillColorG 20 fillColorB 30 nextMode 2");
    Write(fs::path(data) / "init" / "PrintMessage.xtx", "noVoiceWait 20");
    systemFile.MakeDefaults();
    systemFile.SetInt(CSystemFile::kCdMusic, 0);

    engine = std::make_unique<CEngine>(nullptr, nullptr, &systemFile, kScreenWidth, kScreenHeight, 32);
    engine->Story().StartNewGameAtBoot();
    engine->StepFrame(50);  // the first message
    engine->Runner().SetRunning(1);
    engine->StepFrame(50);  // the second
    if (const char* seeds = std::getenv("ORVALLE_SAVESLOT_SEEDS")) WriteSeeds(seeds);
  }

  void WriteSeeds(const std::string& folder) {
    CSaveData slot;
    for (int n = 0; n < 2; ++n) {
      if (n == 1) engine->Story().SetResumeMode(kModeSelectMessage);
      if (slot.SaveSlot(n, engine->SavedGame()) != 0) continue;
      std::error_code ec;
      fs::copy_file(fs::path(save) / ("data" + std::to_string(n) + ".sav"),
                    fs::path(folder) / ("engine-slot-" + std::to_string(n)), fs::copy_options::overwrite_existing, ec);
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static SGame& game = *new SGame;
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
      if (vm->GetPosition() < 0 || vm->GetPosition() > vm->WordCount() || vm->GetCallDepth() < 0)
        __builtin_trap();
    if (std::strlen(engine.Settings().Surname()) >= CSettings::kNameBytes ||
        std::strlen(engine.Settings().GivenName()) >= CSettings::kNameBytes)
      __builtin_trap();
  }
  return 0;
}
