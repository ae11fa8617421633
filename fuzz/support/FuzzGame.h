#pragma once
// A small game for the fuzzers that need the engine's own objects: a CEngine on the null platform
// over a data tree made in a scratch folder (a compiled two-script project, the lists and an empty
// layout file for every screen), started on its first messages. Built once per process; the
// scratch folders go when the process ends.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <unistd.h>

#include "engine/CEngine.h"
#include "engine/CStory.h"
#include "platform/CDataPaths.h"
#include "platform/CNullPlatform.h"
#include "platform/Geometry.h"
#include "save/CSystemFile.h"
#include "script/CScriptRunner.h"
#include "tools/scriptc/CScriptCompiler.h"

class CFuzzGame {
 public:
  static CFuzzGame& Get() {
    static CFuzzGame& game = *new CFuzzGame;
    return game;
  }

  CNullPlatform platform;
  std::string data, save;
  CSystemFile systemFile;
  std::unique_ptr<CEngine> engine;

  // Writes a file below the data tree, creating its folders.
  void Write(const std::string& relative, const std::string& bytes) const {
    const std::filesystem::path path = std::filesystem::path(data) / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  }

 private:
  static constexpr const char* kProject =
      "script sys\nscript day01\n"
      "var 0 rnd\nvar 1 week\nvar 2 holiday\nvar 100 date\nvar 150 a\n"
      "command battle(enemy)\ncommand breed()\ncommand printdate()\ncommand selectplace()\n"
      "function adjustdate()\n";
  static constexpr const char* kSystemScript = "load day01\nyield\n";
  static constexpr const char* kStoryScript =
      "a = 7\n: \"one\"\n: \"two\"\nchoice {\n  \"yes\" {\n    a = 1\n  }\n  \"no\"\n}\n: \"three\"\nyield\n";

  CFuzzGame() {
    InstallPlatform(&platform);
    RemoveLeftovers();
    // The process number in the name lets a later run remove what this one leaves: libFuzzer ends
    // a timed run without the exit handlers.
    const std::string prefix = ScratchBase() + "/orvalle-fuzz-" + std::to_string(::getpid()) + "-";
    std::string dataTemplate = prefix + "game-XXXXXX", saveTemplate = prefix + "save-XXXXXX";
    data = ::mkdtemp(dataTemplate.data()) ? dataTemplate : "";
    save = ::mkdtemp(saveTemplate.data()) ? saveTemplate : "";
    if (data.empty() || save.empty()) Fail("no scratch folder");
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(Get().data, ec);
      std::filesystem::remove_all(Get().save, ec);
    });
    CDataPaths::SetDataRoot(data);
    CDataPaths::SetSaveRoot(save);

    CScriptCompiler compiler([](const std::string& path, std::string& text) {
      const std::string name = std::filesystem::path(path).filename().string();
      if (name == "orvalle.orp") text = kProject;
      else if (name == "sys.ors") text = kSystemScript;
      else if (name == "day01.ors") text = kStoryScript;
      else return false;
      return true;
    });
    std::string error;
    if (!compiler.Compile("orvalle.orp") || !compiler.Write(data + "/spt", data + "/kvrdir", error))
      Fail((compiler.ErrorText() + error).c_str());
    for (const char* name : {"bgmlist", "systemse", "selist", "charaname", "scenevoice"})
      Write(std::string("kvrdir/") + name + ".txt", "x");
    for (int g = 1; g <= 11; ++g) {
      char name[32];
      std::snprintf(name, sizeof name, "kvrdir/cglist%02d.txt", g);
      Write(name, "cg1 cg2 @cg3");
    }
    Write("kvrdir/namecol.txt", "x 255 255 255");
    for (const char* name :
         {"logo", "title", "omake", "selectcgchara", "SelectCG", "SelectScene", "SelectSceneChara", "ListenBGM",
          "SystemMenu", "Save", "Load", "CDError", "SelectPlace", "PrintCalendar", "PrintCG", "Config",
          "SelectMessage", "BackLog", "Overrap"})
      Write(std::string("init/") + name + ".xtx", "");
    Write("init/nothing.xtx", "fillColorR 10 fillColorG 20 fillColorB 30 nextMode 2");
    Write("init/PrintMessage.xtx", "noVoiceWait 20");
    systemFile.MakeDefaults();
    systemFile.SetInt(CSystemFile::kCdMusic, 0);

    engine = std::make_unique<CEngine>(nullptr, nullptr, &systemFile, kScreenWidth, kScreenHeight, 32);
    engine->Story().StartNewGameAtBoot();
    engine->StepFrame(50);  // the first message
    engine->Runner().SetRunning(1);
    engine->StepFrame(50);  // the second
  }

  // In memory where the host has a memory file system: a target that writes files as it runs
  // would otherwise have each one written back to a disk.
  static std::string ScratchBase() {
    std::error_code ec;
    return std::filesystem::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  }

  // Scratch folders of fuzzer processes that are gone.
  static void RemoveLeftovers() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(ScratchBase(), ec)) {
      const std::string name = entry.path().filename().string();
      // Only our own names: "orvalle-fuzz-<pid>-game-XXXXXX" and "...-save-XXXXXX".
      const std::string head = "orvalle-fuzz-";
      if (name.compare(0, head.size(), head) != 0) continue;
      char* end = nullptr;
      const long pid = std::strtol(name.c_str() + head.size(), &end, 10);
      if (end == name.c_str() + head.size() || (std::strncmp(end, "-game-", 6) != 0 && std::strncmp(end, "-save-", 6) != 0))
        continue;
      if (pid > 0 && !std::filesystem::exists("/proc/" + std::to_string(pid))) {
        std::error_code ignored;
        std::filesystem::remove_all(entry.path(), ignored);
      }
    }
  }

  [[noreturn]] static void Fail(const char* why) {
    std::fprintf(stderr, "fuzz game: cannot be built: %s\n", why);
    std::abort();
  }
};
