// orvalle-scriptc: compiles a script project into spt files with their line tables and kvrdir
// lists, or prints a compiled script as a listing.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "script/ScriptFormat.h"
#include "tools/scriptc/CLayoutTree.h"
#include "tools/scriptc/CScriptCompiler.h"
#include "tools/scriptc/CScriptDisassembler.h"

namespace {

const char kUsage[] =
    "usage: orvalle-scriptc [--mask HEX] [--data DIR] [--layouts DIR] [--werror] --spt DIR --kvrdir DIR PROJECT.orp\n"
    "       orvalle-scriptc [--mask HEX] --disassemble FILE.spt\n"
    "Compiles the scripts a project file lists into spt files and the kvrdir lists.\n"
    "  --spt DIR          where the compiled NAME.spt files go, each with its line table NAME.lin\n"
    "  --kvrdir DIR       where var.txt, command.txt, function.txt, project.txt and scene.dat go\n"
    "  --data DIR         the game's data tree: warn about music and sound numbers beyond its lists\n"
    "                     and pictures, music, sounds and voices it does not hold; check its layout\n"
    "                     files (init/*.xtx) and lists (kvrdir/) too\n"
    "  --layouts DIR      check the layout files and lists under DIR instead (the game's sources)\n"
    "  --werror           treat warnings as errors (exit 1 when there is one)\n"
    "  --mask HEX         the word the spt files are scrambled with (default the engine's)\n"
    "  --disassemble FILE print a compiled script as a listing instead\n"
    "  --help             show this help\n";

// Prints the usage text to stderr and returns 2, the exit status for a bad command line; an
// explicit --help prints the same text to stdout and exits 0 instead.
int Usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::uint32_t mask = script::kScriptScrambleMask;
  std::string sptDir, kvrdirDir, dataDir, layoutDir, input;
  bool disassemble = false, werror = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the option's value by advancing i, so the loop does not read it again as an argument;
    // an option at the end of the line gets an empty string, which --mask, --data and --layouts
    // refuse at once, while empty --spt and --kvrdir are refused only when compiling.
    auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (a == "--mask") {
      std::string v = value();
      char* end = nullptr;
      // Reads the mask as hexadecimal and refuses any trailing character, so "--mask 1F" gives
      // 0x1F while "1G" or an empty value prints the usage; the cast keeps the low 32 bits.
      unsigned long m = std::strtoul(v.c_str(), &end, 16);
      if (v.empty() || *end) return Usage();
      mask = static_cast<std::uint32_t>(m);
    } else if (a == "--spt") {
      sptDir = value();
    } else if (a == "--kvrdir") {
      kvrdirDir = value();
    } else if (a == "--data") {
      dataDir = value();
      if (dataDir.empty()) return Usage();
    } else if (a == "--layouts") {
      layoutDir = value();
      if (layoutDir.empty()) return Usage();
    } else if (a == "--werror") {
      werror = true;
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

  // Listing needs only the input and the mask; output directories, the data tree and --werror are
  // not used on this path.
  if (disassemble) {
    std::ifstream in(input, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "%s: cannot read the file\n", input.c_str());
      return 1;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The bytes are unscrambled with the same mask before listing, so a file made with a
    // non-default --mask must be listed with that mask too.
    std::string listing = CScriptDisassembler::Listing(CScriptDisassembler::Unscramble(bytes, mask));
    std::fwrite(listing.data(), 1, listing.size(), stdout);
    return 0;
  }

  if (sptDir.empty() || kvrdirDir.empty()) return Usage();
  CScriptCompiler compiler;
  compiler.SetMask(mask);
  // The data tree is loaded before Compile so the compiler can check sound, music and picture
  // references against it; an unreadable tree stops the run before anything is compiled.
  if (!dataDir.empty()) {
    std::string error;
    if (!compiler.UseDataTree(dataDir, error)) {
      std::fprintf(stderr, "orvalle-scriptc: %s\n", error.c_str());
      return 1;
    }
  }
  const bool compiled = compiler.Compile(input);
  // Warnings are printed whether or not compiling succeeded, and before the errors.
  std::fputs(compiler.WarningText().c_str(), stderr);
  if (!compiled) {
    std::fputs(compiler.ErrorText().c_str(), stderr);
    return 1;
  }
  // The layout files and lists are the game's too: what the game would pass over in silence.
  if (layoutDir.empty()) layoutDir = dataDir;
  // The count joins the compiler's warnings and the layout checker's notes, and --werror is tested
  // before Write, so a run it refuses leaves both output directories untouched.
  std::size_t warnings = compiler.Warnings().size();
  if (!layoutDir.empty()) {
    const std::vector<SDiagnostic> notes = CLayoutTree::Check(layoutDir);
    for (const SDiagnostic& d : notes) std::fprintf(stderr, "%s\n", d.Format().c_str());
    warnings += notes.size();
  }
  if (werror && warnings > 0) {
    std::fprintf(stderr, "orvalle-scriptc: %zu warning(s) and --werror: nothing written\n", warnings);
    return 1;
  }
  std::string error;
  // Writing comes last, after every check has passed.
  if (!compiler.Write(sptDir, kvrdirDir, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  return 0;
}
