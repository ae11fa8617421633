// orvalle-vpk: voice packs. Builds "<prefix>.vpk" and "<prefix>.vtb" from a folder of voices
// (.vaw files as they are, .wav files coded on the way), lists a table, extracts a pack.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/audio/CWaveImage.h"
#include "tools/vaw/CVawWriter.h"
#include "tools/vaw/CVoicePackWriter.h"

namespace fs = std::filesystem;

namespace {
// Printed to stdout when help is asked for, and to stderr with exit code 2 whenever the arguments
// do not match a command.
const char kUsage[] =
    "usage: orvalle-vpk build [--kind 0|1|ogg] VOICE-FOLDER OUT-FOLDER PREFIX\n"
    "       orvalle-vpk list TABLE.vtb\n"
    "       orvalle-vpk extract PACK.vpk TABLE.vtb OUT-FOLDER\n"
    "  build    pack the .vaw and .wav voices of a folder (.wav coded as --kind: 0 plain PCM,\n"
    "           1 the 4-bit delta coding, the default, or ogg)\n"
    "  list     print a table's voices: name, offset, size\n"
    "  extract  write every voice of a pack as NAME.vaw\n"
    "  --help   show this help\n"
    "Voice names are the file names without extension (1 to 8 characters); the game finds a voice\n"
    "by its first two characters, the PREFIX. The table belongs in cdvaw; the pack in the voice folder.\n";

// Reads the whole file as raw bytes; it reports failure only when the file cannot be opened, so an
// empty file gives an empty string and true.
bool ReadFile(const fs::path& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), {});
  return true;
}

// Creates or truncates the file; the stream state after the write turns a failed open or a short
// write into false.
bool WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

std::string Lower(std::string s) {
  // The cast to unsigned char keeps bytes above 127 from reaching tolower as negative values.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

int Build(std::vector<std::string> args) {
  // The default coding is the 4-bit delta one; any --kind value other than "ogg" or "0" also falls
  // back to '1', so "--kind 2" gives '1'.
  char kind = '1';
  // --kind is only recognised directly after "build"; placed later it counts as a positional
  // argument and fails the count check below.
  if (args.size() >= 2 && args[0] == "--kind") {
    kind = args[1] == "ogg" ? 'V' : args[1] == "0" ? '0' : '1';
    args.erase(args.begin(), args.begin() + 2);
  }
  // Needs exactly folder, output folder and a prefix of two characters, because the game looks
  // voices up by their first two characters.
  if (args.size() != 3 || args[2].size() != 2) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  std::vector<fs::path> files;
  std::error_code ec;
  // With an error code the iterator does not throw; an unreadable folder yields no entries and is
  // reported as having no voices.
  for (const auto& e : fs::directory_iterator(args[0], ec)) {
    const std::string ext = Lower(e.path().extension().string());
    if (e.is_regular_file() && (ext == ".vaw" || ext == ".wav")) files.push_back(e.path());
  }
  if (ec || files.empty()) {
    std::fprintf(stderr, "orvalle-vpk: no .vaw or .wav voices in %s\n", args[0].c_str());
    return 1;
  }
  // Sorting by path makes the pack and table order the same on every run, whatever order the
  // directory listing returns.
  std::sort(files.begin(), files.end());
  std::vector<CVoicePackWriter::SEntry> entries;
  for (const fs::path& file : files) {
    std::string bytes, error;
    if (!ReadFile(file, bytes)) {
      std::fprintf(stderr, "orvalle-vpk: cannot read %s\n", file.c_str());
      return 1;
    }
    const std::string name = file.stem().string();
    // Case-insensitive, so "AB01" with prefix "ab" passes; a mismatch only warns and the voice is
    // still packed.
    if (Lower(name.substr(0, 2)) != Lower(args[2]))
      std::fprintf(stderr, "orvalle-vpk: warning: %s does not begin with the prefix %s and cannot be found\n",
                   name.c_str(), args[2].c_str());
    if (Lower(file.extension().string()) == ".wav") {
      PcmClipPtr clip = CWaveImage::Decode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), error);
      if (clip) bytes = CVawWriter::Build(kind, *clip, error);
      if (!clip || bytes.empty()) {
        std::fprintf(stderr, "orvalle-vpk: %s: %s\n", file.c_str(), error.c_str());
        return 1;
      }
    } else if (!CVawWriter::Read(bytes, error)) {
      std::fprintf(stderr, "orvalle-vpk: %s: %s\n", file.c_str(), error.c_str());
      return 1;
    }
    entries.push_back({name, bytes});
  }
  std::string pack, table, error;
  if (!CVoicePackWriter::Build(entries, pack, table, error)) {
    std::fprintf(stderr, "orvalle-vpk: %s\n", error.c_str());
    return 1;
  }
  // The error from creating the folder is not checked here; a folder that cannot be made shows up
  // as a write failure below.
  fs::create_directories(args[1], ec);
  const fs::path out(args[1]);
  if (!WriteFile(out / (args[2] + ".vpk"), pack) || !WriteFile(out / (args[2] + ".vtb"), table)) {
    std::fprintf(stderr, "orvalle-vpk: cannot write into %s\n", args[1].c_str());
    return 1;
  }
  return 0;
}

int List(const std::string& tablePath) {
  std::string table;
  if (!ReadFile(tablePath, table)) {
    std::fprintf(stderr, "orvalle-vpk: cannot read %s\n", tablePath.c_str());
    return 1;
  }
  // Each row prints the name left-aligned in 8 columns, then the offset and size right-aligned.
  for (const auto& e : CVoicePackWriter::ReadTable(table)) std::printf("%-8s %10u %8u\n", e.name.c_str(), e.offset, e.size);
  return 0;
}

int Extract(const std::string& packPath, const std::string& tablePath, const std::string& outDir) {
  std::string pack, table;
  if (!ReadFile(packPath, pack) || !ReadFile(tablePath, table)) {
    std::fprintf(stderr, "orvalle-vpk: cannot read %s or %s\n", packPath.c_str(), tablePath.c_str());
    return 1;
  }
  std::error_code ec;
  fs::create_directories(outDir, ec);
  for (const auto& e : CVoicePackWriter::ReadTable(table)) {
    // Names that are empty, contain a path separator, or are "." or ".." are skipped so every
    // output file lands inside outDir.
    if (e.name.empty() || e.name.find_first_of("/\\") != std::string::npos || e.name == "." || e.name == "..") continue;
    // Checking offset first keeps the subtraction from wrapping; for a 100-byte pack, offset 90
    // and size 20 fail because 20 > 10.
    if (e.offset > pack.size() || e.size > pack.size() - e.offset) {
      std::fprintf(stderr, "orvalle-vpk: %s lies outside the pack\n", e.name.c_str());
      continue;
    }
    // An entry outside the pack is only skipped, but a failed write stops the whole extraction
    // with code 1.
    if (!WriteFile(fs::path(outDir) / (e.name + ".vaw"), pack.substr(e.offset, e.size))) {
      std::fprintf(stderr, "orvalle-vpk: cannot write %s\n", e.name.c_str());
      return 1;
    }
  }
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // A help flag anywhere on the line wins over every command.
  if (std::find(args.begin(), args.end(), "--help") != args.end() || std::find(args.begin(), args.end(), "-h") != args.end()) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  // Build gets all remaining arguments and checks their count itself, because --kind makes the
  // count vary.
  if (!args.empty() && args[0] == "build") return Build({args.begin() + 1, args.end()});
  if (args.size() == 2 && args[0] == "list") return List(args[1]);
  if (args.size() == 4 && args[0] == "extract") return Extract(args[1], args[2], args[3]);
  std::fputs(kUsage, stderr);
  return 2;
}
