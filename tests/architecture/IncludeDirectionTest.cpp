// The layers stay layered: every #include of the program's own folders points at the same
// folder or a lower layer, peers of one layer leave each other alone, and only the platform layer
// touches SDL, FluidSynth, FreeType or iconv.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The layer of each folder of the program; a folder may include its own and lower layers only.
const std::map<std::string, int> kLayer = {
    {"platform", 0}, {"config", 1}, {"graphics", 2}, {"audio", 2}, {"script", 2}, {"effects", 3},
    {"save", 3},     {"screens", 4}, {"game", 5},    {"engine", 6}, {"app", 7},   {"tools", 8},
    {"demo", 9},     {"packaging", 10},
};

// Libraries that only the platform layer may include.
const char* const kPlatformOnly[] = {"SDL", "fluidsynth", "ft2build", "freetype", "fontconfig", "iconv.h"};

struct SInclude {
  std::string file;
  int line;
  std::string target;
};

std::vector<SInclude> IncludesOf(const fs::path& path, const std::string& shown) {
  std::vector<SInclude> includes;
  std::ifstream in(path);
  static const std::regex kInclude(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
  std::string text;
  for (int line = 1; std::getline(in, text); ++line) {
    std::smatch m;
    if (std::regex_search(text, m, kInclude)) includes.push_back({shown, line, m[1]});
  }
  return includes;
}

// Every source file of the program's folders, keyed by its folder.
std::vector<std::pair<std::string, SInclude>> ProgramIncludes() {
  const fs::path root = ORVALLE_TEST_SOURCE_DIR;
  std::vector<std::pair<std::string, SInclude>> all;
  for (const auto& [folder, layer] : kLayer) {
    if (!fs::is_directory(root / folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      const std::string ext = entry.path().extension().string();
      if (ext != ".h" && ext != ".cpp") continue;
      const std::string shown = fs::relative(entry.path(), root).string();
      for (const SInclude& include : IncludesOf(entry.path(), shown)) all.push_back({folder, include});
    }
  }
  return all;
}

TEST(IncludeDirection, EveryIncludePointsDownTheLayers) {
  const auto includes = ProgramIncludes();
  ASSERT_GT(includes.size(), 500u) << "the source tree was not found";
  for (const auto& [folder, include] : includes) {
    const auto slash = include.target.find('/');
    if (slash == std::string::npos) continue;
    const auto target = kLayer.find(include.target.substr(0, slash));
    if (target == kLayer.end() || target->first == folder) continue;
    const int from = kLayer.at(folder), to = target->second;
    EXPECT_TRUE(to < from) << include.file << ":" << include.line << " includes " << include.target << " ("
                           << folder << " is layer " << from << ", " << target->first << " layer " << to << ")";
  }
}

TEST(IncludeDirection, OnlyThePlatformLayerTouchesThePlatformLibraries) {
  for (const auto& [folder, include] : ProgramIncludes()) {
    if (folder == "platform") continue;
    for (const char* library : kPlatformOnly)
      EXPECT_NE(include.target.rfind(library, 0), 0u) << include.file << ":" << include.line << " includes "
                                                        << include.target;
  }
}

TEST(IncludeDirection, OnlyTheProgramItselfSeesTheEngineObject) {
  for (const auto& [folder, include] : ProgramIncludes()) {
    if (include.target == "engine/CEngine.h") {
      EXPECT_TRUE(folder == "engine" || folder == "app") << include.file << ":" << include.line;
    }
  }
}

}  // namespace
