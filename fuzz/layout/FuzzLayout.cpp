// Layout files on arbitrary bytes, as the screens take them. The first byte picks a screen; the
// rest becomes that screen's "init\<name>.xtx" in the data tree of a small game (built once, see
// fuzz/support/FuzzGame.h), and the screen is built over it with the game's own services: the
// layout reader with the screen's room for cells, then what the screen makes of the values (its
// buttons, sliders, check boxes and places). Entering and drawing the screen are left out: they
// take the values as built and cost a full-screen picture per input.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "fuzz/support/FuzzGame.h"
#include "game/CCalendarMode.h"
#include "game/CPlaceMode.h"
#include "platform/CDataPaths.h"
#include "screens/CBackLogMode.h"
#include "screens/CCdErrorMode.h"
#include "screens/CConfigMode.h"
#include "screens/CListenBgmMode.h"
#include "screens/CLoadMode.h"
#include "screens/CLogoMode.h"
#include "screens/CMode.h"
#include "screens/ScreenServices.h"
#include "platform/CProblemList.h"
#include "screens/CNothingMode.h"
#include "screens/COverlapMode.h"
#include "screens/CPrintCgMode.h"
#include "screens/CSaveMode.h"
#include "screens/CSelectCgCharaMode.h"
#include "screens/CSelectCgMode.h"
#include "screens/CSelectSceneCharaMode.h"
#include "screens/CSelectSceneMode.h"
#include "screens/CSystemMenuMode.h"
#include "screens/CTitleMode.h"
#include "script/CVariableStore.h"

// The font libraries keep what they find for good, and a layout may name another face.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

using Make = std::unique_ptr<CMode> (*)(const SScreenServices&, CEngine&);
struct SScreen {
  const char* file;
  Make make;
};

template <class T>
std::unique_ptr<CMode> Build(const SScreenServices& services, CEngine&) {
  return std::make_unique<T>(services);
}

const SScreen kScreens[] = {
    {"Config", Build<CConfigMode>},
    {"SystemMenu", Build<CSystemMenuMode>},
    {"title", [](const SScreenServices& s, CEngine&) -> std::unique_ptr<CMode> { return std::make_unique<CTitleMode>(s, false); }},
    {"omake", [](const SScreenServices& s, CEngine&) -> std::unique_ptr<CMode> { return std::make_unique<CTitleMode>(s, true); }},
    {"logo", Build<CLogoMode>},
    {"nothing", Build<CNothingMode>},
    {"Overrap", Build<COverlapMode>},
    {"BackLog", Build<CBackLogMode>},
    {"Save", Build<CSaveMode>},
    {"Load", Build<CLoadMode>},
    {"SelectCG", Build<CSelectCgMode>},
    {"selectcgchara", Build<CSelectCgCharaMode>},
    {"SelectScene", Build<CSelectSceneMode>},
    {"SelectSceneChara", Build<CSelectSceneCharaMode>},
    {"ListenBGM", Build<CListenBgmMode>},
    {"PrintCG", Build<CPrintCgMode>},
    {"CDError", Build<CCdErrorMode>},
    {"PrintCalendar", Build<CCalendarMode>},
    {"SelectPlace",
     [](const SScreenServices& s, CEngine& e) -> std::unique_ptr<CMode> {
       return std::make_unique<CPlaceMode>(s, e.Variables());
     }},
};
constexpr std::size_t kScreenCount = sizeof kScreens / sizeof kScreens[0];

// One input through the chosen screen. The input reaches the screen's layout reader as the file
// itself, served from memory: writing it into the data tree and back for every input cost more
// than building most screens.
void Run(const SScreen& screen, const std::uint8_t* data, std::size_t size) {
  CFuzzGame& game = CFuzzGame::Get();
  char path[64];
  std::snprintf(path, sizeof path, "init\\%s.xtx", screen.file);
  CDataPaths::ServeFromMemory(path, data, size);
  // What the reader finds wrong goes to a list of this input's own, not the game's (which would
  // grow with every input).
  CProblemList problems;
  SScreenServices services = game.engine->ScreenServices();
  services.problems = &problems;
  screen.make(services, *game.engine).reset();
  CDataPaths::ServeFromMemory(nullptr, nullptr, 0);  // the tree's empty layout again
  // The platform's lines go with the input that made them: an input that leaves memory behind is
  // run a second time for the leak check.
  game.platform.ClearRecords();
}

}  // namespace

// The game, and every screen once: what the libraries keep for the whole run (the font's cache)
// is made before the leak checks start.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  for (const SScreen& screen : kScreens) Run(screen, nullptr, 0);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    Run(kScreens[0], data, 0);
    return 0;
  }
  Run(kScreens[data[0] % kScreenCount], data + 1, size - 1);
  return 0;
}
