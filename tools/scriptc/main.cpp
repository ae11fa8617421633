// orvalle-scriptc: compiles a script project into spt files and kvrdir lists, or prints a
// compiled script as a listing.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "script/ScriptFormat.h"
#include "tools/scriptc/CScriptCompiler.h"
#include "tools/scriptc/CScriptDisassembler.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: orvalle-scriptc [--mask HEX] --spt DIR --kvrdir DIR PROJECT.orp\n"
               "       orvalle-scriptc [--mask HEX] --disassemble FILE.spt\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::uint32_t mask = script::kScriptScrambleMask;
  std::string sptDir, kvrdirDir, input;
  bool disassemble = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--mask") {
      std::string v = value();
      char* end = nullptr;
      unsigned long m = std::strtoul(v.c_str(), &end, 16);
      if (v.empty() || *end) return Usage();
      mask = static_cast<std::uint32_t>(m);
    } else if (a == "--spt") {
      sptDir = value();
    } else if (a == "--kvrdir") {
      kvrdirDir = value();
    } else if (a == "--disassemble") {
      disassemble = true;
    } else if (!a.empty() && a[0] == '-') {
      return Usage();
    } else if (input.empty()) {
      input = a;
    } else {
      return Usage();
    }
  }
  if (input.empty()) return Usage();

  if (disassemble) {
    std::ifstream in(input, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "%s: cannot read the file\n", input.c_str());
      return 1;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string listing = CScriptDisassembler::Listing(CScriptDisassembler::Unscramble(bytes, mask));
    std::fwrite(listing.data(), 1, listing.size(), stdout);
    return 0;
  }

  if (sptDir.empty() || kvrdirDir.empty()) return Usage();
  CScriptCompiler compiler;
  compiler.SetMask(mask);
  if (!compiler.Compile(input)) {
    std::fputs(compiler.ErrorText().c_str(), stderr);
    return 1;
  }
  std::string error;
  if (!compiler.Write(sptDir, kvrdirDir, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  return 0;
}
