#pragma once
// Pieces of a minimal game data tree that many tests need.
#include <string>

#include "tests/support/TempDir.h"

// An (empty) settings file for every screen, so building the screens shows no "file not found".
inline void WriteScreenSettings(const TempDir& data) {
  for (const char* name :
       {"logo", "title", "omake", "selectcgchara", "SelectCG", "SelectScene", "SelectSceneChara", "ListenBGM",
        "SystemMenu", "Save", "Load", "CDError", "SelectPlace", "PrintCalendar", "PrintCG", "Config", "PrintMessage",
        "SelectMessage", "BackLog", "Overrap"})
    if (!data.Exists(std::string("init/") + name + ".xtx")) data.Write(std::string("init/") + name + ".xtx", "");
}
