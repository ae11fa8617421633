// Compiles arbitrary bytes as a story script; what compiles is disassembled and run.
#include <cstdint>
#include <string>

#include "script/CScriptHost.h"
#include "script/ScriptFormat.h"
#include "tools/scriptc/CScriptCompiler.h"
#include "tools/scriptc/CScriptDisassembler.h"

namespace {

const char* const kProject =
    "script sys\nscript story\nvar 0 rnd\nvar 100 x\nvar 101 y\ncommand battle(a)\nfunction f()\nconst K = 3\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string story(reinterpret_cast<const char*>(data), size);
  CScriptCompiler compiler([&](const std::string& path, std::string& text) {
    if (path == "p.orp") text = kProject;
    else if (path == "sys.ors") text = "yield\n";
    else if (path == "story.ors") text = story;
    else return false;
    return true;
  });
  if (!compiler.Compile("p.orp")) return 0;
  for (const auto& s : compiler.Scripts()) {
    std::string listing =
        CScriptDisassembler::Listing(CScriptDisassembler::Unscramble(compiler.SptBytes(s), script::kScriptScrambleMask));
    if (listing.empty()) __builtin_trap();
  }
  return 0;
}
