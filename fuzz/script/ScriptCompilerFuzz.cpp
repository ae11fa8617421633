// Compiles arbitrary bytes as a story script; what compiles is disassembled.
#include <cstdint>
#include <string>

#include "script/CScriptHost.h"
#include "script/ScriptFormat.h"
#include "tools/scriptc/CScriptCompiler.h"
#include "tools/scriptc/CScriptDisassembler.h"

namespace {

const char* const kProject =
    "script sys\nscript story\nvar 0 rnd\nvar 100 x\nvar 101 y\ncommand battle(a)\nfunction f()\nconst K = 3\n";

std::string g_story;  // the input being run

// The project file is the same for every input: it is parsed once, by a first compile, and each
// input compiles with a copy of that compiler, which keeps the parsed declarations while the
// project reads the same. A copy, not the one compiler, so that each input frees all it allocates
// and libFuzzer's leak check does not rerun inputs.
const CScriptCompiler& Prototype() {
  static const CScriptCompiler prototype = [] {
    CScriptCompiler compiler([](const std::string& path, std::string& text) {
      if (path == "p.orp") text = kProject;
      else if (path == "sys.ors") text = "yield\n";
      else if (path == "story.ors") text = g_story;
      else return false;
      return true;
    });
    compiler.Compile("p.orp");
    return compiler;
  }();
  return prototype;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const CScriptCompiler& prototype = Prototype();  // built with an empty story: little to copy
  g_story.assign(reinterpret_cast<const char*>(data), size);
  CScriptCompiler compiler = prototype;
  if (!compiler.Compile("p.orp")) return 0;
  for (const auto& s : compiler.Scripts()) {
    std::string listing =
        CScriptDisassembler::Listing(CScriptDisassembler::Unscramble(compiler.SptBytes(s), script::kScriptScrambleMask));
    if (listing.empty()) __builtin_trap();
  }
  return 0;
}
