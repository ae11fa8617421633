// How fast the script compiler turns sources into spt words: the demo's whole project, and one
// long script of the kinds of statement a story is made of, both read from memory.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "tools/scriptc/CScriptCompiler.h"

namespace {

using Sources = std::map<std::string, std::string>;

CScriptCompiler::SourceReader FromMemory(const Sources& sources) {
  return [&sources](const std::string& path, std::string& text) {
    auto it = sources.find(std::filesystem::path(path).filename().string());
    if (it == sources.end()) return false;
    text = it->second;
    return true;
  };
}

void Compile(benchmark::State& state, const Sources& sources, const char* project) {
  std::size_t bytes = 0;
  for (const auto& [name, text] : sources) bytes += text.size();
  CScriptCompiler compiler(FromMemory(sources));
  for (auto _ : state) {
    if (!compiler.Compile(project)) {
      state.SkipWithError(compiler.ErrorText().c_str());
      break;
    }
    benchmark::DoNotOptimize(compiler.Scripts().data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void BM_CompileDemoProject(benchmark::State& state) {
  Sources sources;
  for (const auto& entry : std::filesystem::directory_iterator(ORVALLE_BENCH_SOURCE_DIR "/demo/scripts")) {
    const std::string extension = entry.path().extension().string();
    if (extension != ".orp" && extension != ".ors") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    sources[entry.path().filename().string()] = text.str();
  }
  Compile(state, sources, "orvalle.orp");
}
BENCHMARK(BM_CompileDemoProject);

// A story script of about 360 KB: messages with speakers and voices, assignments, conditions,
// choices, pictures and waits, as a long chapter has them.
void BM_CompileLongScript(benchmark::State& state) {
  std::string story;
  for (int i = 0; i < 1500; ++i) {
    const std::string n = std::to_string(i);
    story += "label l" + n + "\n";
    story += "layer 3 load \"bg_room\"\nlayer 3 effect 9, 20, 100, 0\nwait 20\n";
    story += "Aki [aki_" + n + "]: \"A line of the story, number " + n + ",\" \"and its second line.\"\n";
    story += "x = (x + " + n + ") * 3 % 1000\n";
    story += "if x > 500 && y != 2 {\n  y += 1\n  : \"Only now and then.\"\n} else {\n  y = 0\n}\n";
    if (i % 10 == 0)
      story += "choice {\n  \"Go on\" {\n    x = 1\n  }\n  \"Stop\" {\n    call l" + n + "\n  }\n}\n";
  }
  story += "yield\n";
  const Sources sources = {
      {"p.orp", "script sys\nscript story\nvar 100 x\nvar 101 y\n"}, {"sys.ors", "load story\nyield\n"}, {"story.ors", story}};
  Compile(state, sources, "p.orp");
}
BENCHMARK(BM_CompileLongScript)->Unit(benchmark::kMillisecond);

}  // namespace
