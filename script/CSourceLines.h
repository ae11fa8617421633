// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The line table of a compiled script: spt\NAME.lin beside spt\NAME.spt, written by the script
// compiler, says which source file and line each instruction came from, so that what the engine
// tells the author names "day01.ors:14" rather than a word number. The spt file itself stays as
// it is (stored games and scripts of other compilers rely on its words); a game without line
// tables, or with one that is damaged or made for another compile of the script, plays the same.
//
// The format (docs/files.md), little-endian:
//   "OLIN", u16 version (1), u16 source files F (1..255), u32 the spt's word count, u32 the
//   checksum of its words, u32 code words C (instructions stand below C), u32 runs N;
//   F names: u8 length (1..255) and that many bytes of UTF-8, none below 0x20;
//   N runs of 8 bytes: u32 first word, u24 line (from 1), u8 file. A run covers the words from
//   its first up to the next run's first (the last one up to C); first words rise strictly.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CSourceLines {
 public:
  static constexpr std::uint16_t kVersion = 1;
  static constexpr std::size_t kHeaderBytes = 24;
  static constexpr std::size_t kRunBytes = 8;
  static constexpr std::size_t kMaxFiles = 255;
  static constexpr std::size_t kMaxNameBytes = 255;
  static constexpr std::uint32_t kMaxLine = 0xFFFFFF;

  struct SRun {
    std::uint32_t word = 0;
    std::uint32_t line = 0;
    std::uint8_t file = 0;
  };

  // The table's bytes for a script's words; empty when it cannot be written (no file, more than
  // 255 files, a name that is empty or longer than 255 bytes, a line beyond the 24 bits, runs out
  // of order or beyond the code).
  static std::vector<std::uint8_t> Encode(const std::vector<std::string>& files, const std::vector<SRun>& runs,
                                          std::uint32_t codeWords, const std::uint32_t* words, std::size_t count);
  // FNV-1a over the words (unscrambled) as little-endian bytes: ties a table to one compile.
  static std::uint32_t Checksum(const std::uint32_t* words, std::size_t count);
  // "spt\day01.spt" -> "spt\day01.lin"; "" for a name that does not end in ".spt".
  static std::string TablePath(const std::string& sptPath);

  // Takes a table's bytes; false, with the reason, for anything but a whole, well-formed table
  // (the table is then empty). Every field is checked against the bytes there are.
  bool Parse(const std::uint8_t* bytes, std::size_t size, std::string& error);
  // Whether the parsed table was made for these words (the loaded script).
  bool Matches(const std::uint32_t* words, std::size_t count) const;
  // Reads the table beside a loaded script (a game path); false when there is none (error
  // empty) or it cannot be used (error says why). The table is empty after a false.
  bool Load(const std::string& sptPath, const std::uint32_t* words, std::size_t count, std::string& error);
  void Clear();

  bool Empty() const { return m_runs.empty(); }
  const std::vector<std::string>& Files() const { return m_files; }
  const std::vector<SRun>& Runs() const { return m_runs; }
  // The run the instruction at `position` belongs to; nullptr outside the code or before the
  // first run.
  const SRun* Find(int position) const;
  // "day01.ors:14" (UTF-8) for the instruction at `position`; "" when the table has no line.
  std::string Place(int position) const;

 private:
  std::vector<std::string> m_files;
  std::vector<SRun> m_runs;
  std::uint32_t m_scriptWords = 0, m_checksum = 0, m_codeWords = 0;
};
