// SPDX-License-Identifier: GPL-3.0-or-later
#include "script/CSourceLines.h"

#include <algorithm>
#include <cstdio>

#include "platform/CDataPaths.h"
#include "platform/CFileHandle.h"
#include "platform/Endian.h"
#include "script/ScriptCodes.h"

namespace {

// Parse compares a table's first four bytes with these, and Encode writes them first.
constexpr std::uint8_t kMagic[4] = {'O', 'L', 'I', 'N'};
// The largest table a script of the largest interpreter can have: every name at its longest and
// a run for every word.
constexpr std::size_t kMaxTableBytes = CSourceLines::kHeaderBytes + CSourceLines::kMaxFiles * (1 + CSourceLines::kMaxNameBytes) +
                                       CSourceLines::kRunBytes * static_cast<std::size_t>(script::kDefaultCapacity);

// Bytes below 0x20 and 0x7F are refused, while bytes from 0x80 up pass, so multi-byte UTF-8 names
// are accepted. An empty range passes, so every caller checks the length on its own.
bool NameIsText(const std::uint8_t* p, std::size_t n) {
  return std::all_of(p, p + n, [](std::uint8_t c) { return c >= 0x20 && c != 0x7F; });
}

}  // namespace

// 32-bit FNV-1a offset basis, with the FNV prime below. Each word is fed low byte first, so the
// sum does not depend on the host's byte order. A null pointer or a count of 0 answers the basis
// unchanged.
std::uint32_t CSourceLines::Checksum(const std::uint32_t* words, std::size_t count) {
  std::uint32_t h = 2166136261u;
  for (std::size_t i = 0; words && i < count; ++i)
    for (int b = 0; b < 4; ++b) {
      h ^= (words[i] >> (8 * b)) & 0xFFu;
      h *= 16777619u;
    }
  return h;
}

// The dot must stand four characters from the end, and only the extension is compared without
// case. For example, "spt\DAY01.SPT" keeps "spt\DAY01." and gets "lin" appended.
std::string CSourceLines::TablePath(const std::string& sptPath) {
  const std::size_t n = sptPath.size();
  if (n < 4 || sptPath[n - 4] != '.') return "";
  std::string ext = sptPath.substr(n - 3);
  for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (ext != "spt") return "";
  return sptPath.substr(0, n - 3) + "lin";
}

std::vector<std::uint8_t> CSourceLines::Encode(const std::vector<std::string>& files, const std::vector<SRun>& runs,
                                               std::uint32_t codeWords, const std::uint32_t* words, std::size_t count) {
  // The count must fit the header's u32, and code cannot exceed the script's words, as Parse also
  // demands.
  if (files.empty() || files.size() > kMaxFiles || codeWords > count || count > UINT32_MAX) return {};
  for (const std::string& f : files)
    if (f.empty() || f.size() > kMaxNameBytes ||
        !NameIsText(reinterpret_cast<const std::uint8_t*>(f.data()), f.size()))
      return {};
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const SRun& r = runs[i];
    // These checks mirror what Parse refuses, so the bytes Encode returns parse back. Lines are
    // held to 1..0xFFFFFF so that the 24 bits written below lose nothing and are never zero.
    if (r.word >= codeWords || (i > 0 && r.word <= runs[i - 1].word) || r.line < 1 || r.line > kMaxLine ||
        r.file >= files.size())
      return {};
  }
  // The header fields follow in the order Parse reads them at offsets 4, 6, 8, 12, 16 and 20.
  std::vector<std::uint8_t> out(kMagic, kMagic + 4);
  AppendLE16(out, kVersion);
  AppendLE16(out, static_cast<std::uint16_t>(files.size()));
  AppendLE32(out, static_cast<std::uint32_t>(count));
  AppendLE32(out, Checksum(words, count));
  AppendLE32(out, codeWords);
  AppendLE32(out, static_cast<std::uint32_t>(runs.size()));
  for (const std::string& f : files) {
    out.push_back(static_cast<std::uint8_t>(f.size()));
    out.insert(out.end(), f.begin(), f.end());
  }
  for (const SRun& r : runs) {
    AppendLE32(out, r.word);
    // The line is written as three little-endian bytes, and the file index takes the eighth byte
    // of the run.
    for (int b = 0; b < 3; ++b) out.push_back(static_cast<std::uint8_t>(r.line >> (8 * b)));
    out.push_back(r.file);
  }
  return out;
}

void CSourceLines::Clear() {
  m_files.clear();
  m_runs.clear();
  m_scriptWords = m_checksum = m_codeWords = 0;
}

// Members are assigned only after every check has passed, so a refused table leaves the object
// empty.
bool CSourceLines::Parse(const std::uint8_t* bytes, std::size_t size, std::string& error) {
  Clear();
  auto refuse = [&](const char* why) {
    Clear();
    error = why;
    return false;
  };
  if (!bytes || size < kHeaderBytes) return refuse("shorter than its header");
  if (!std::equal(kMagic, kMagic + 4, bytes)) return refuse("not a line table");
  if (ReadLE16(bytes + 4) != kVersion) return refuse("a line table of another version");
  const std::size_t fileCount = ReadLE16(bytes + 6);
  const std::uint32_t scriptWords = ReadLE32(bytes + 8), checksum = ReadLE32(bytes + 12);
  const std::uint32_t codeWords = ReadLE32(bytes + 16), runCount = ReadLE32(bytes + 20);
  if (fileCount < 1 || fileCount > kMaxFiles) return refuse("bad number of source files");
  if (codeWords > scriptWords) return refuse("more code than the script has words");
  // First words rise strictly below the code's end: there cannot be more runs than code words.
  if (runCount > codeWords) return refuse("more runs than code words");

  std::size_t at = kHeaderBytes;
  std::vector<std::string> files;
  files.reserve(fileCount);
  for (std::size_t i = 0; i < fileCount; ++i) {
    if (at >= size) return refuse("cut short in the source names");
    const std::size_t length = bytes[at++];
    // The length is compared with size - at rather than at + length, which cannot overflow. That
    // subtraction is only reached because at < size was checked just above.
    if (length == 0 || length > size - at) return refuse("bad source name length");
    if (!NameIsText(bytes + at, length)) return refuse("a source name holds control bytes");
    files.emplace_back(reinterpret_cast<const char*>(bytes + at), length);
    at += length;
  }
  const std::size_t rest = size - at;
  // The runs must fill the remainder exactly, with no trailing bytes. For example, a table with
  // two runs needs exactly 16 bytes after the last name.
  if (rest % kRunBytes != 0 || rest / kRunBytes != runCount) return refuse("the runs do not fill the table");
  std::vector<SRun> runs(runCount);
  for (std::size_t i = 0; i < runs.size(); ++i, at += kRunBytes) {
    SRun& r = runs[i];
    r.word = ReadLE32(bytes + at);
    r.line = static_cast<std::uint32_t>(bytes[at + 4]) | static_cast<std::uint32_t>(bytes[at + 5]) << 8 |
             static_cast<std::uint32_t>(bytes[at + 6]) << 16;
    r.file = bytes[at + 7];
    // First words must rise strictly and stay below the code's end, which Find's binary search
    // relies on.
    if (r.word >= codeWords || (i > 0 && r.word <= runs[i - 1].word)) return refuse("runs out of order or past the code");
    if (r.line == 0) return refuse("a run without a line");
    if (r.file >= fileCount) return refuse("a run names a source file the table lacks");
  }
  m_files = std::move(files);
  m_runs = std::move(runs);
  m_scriptWords = scriptWords;
  m_checksum = checksum;
  m_codeWords = codeWords;
  error.clear();
  return true;
}

bool CSourceLines::Matches(const std::uint32_t* words, std::size_t count) const {
  // Parse never keeps a table without files, so an object that has parsed nothing never matches.
  return !m_files.empty() && count == m_scriptWords && Checksum(words, count) == m_checksum;
}

bool CSourceLines::Load(const std::string& sptPath, const std::uint32_t* words, std::size_t count, std::string& error) {
  Clear();
  error.clear();
  const std::string path = TablePath(sptPath);
  if (path.empty()) return false;
  CFileHandle f(DataOpen(path.c_str(), "rb"));
  if (!f) return false;
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[4096];
  // The file is read in 4096-byte chunks and abandoned once it grows past the largest possible
  // table, which bounds the memory an oversized file can take. Setting error here separates this
  // case from a missing table, where error stays empty.
  for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, f.get())) > 0;) {
    bytes.insert(bytes.end(), chunk, chunk + got);
    if (bytes.size() > kMaxTableBytes) {
      error = "larger than a line table can be";
      return false;
    }
  }
  if (!Parse(bytes.data(), bytes.size(), error)) return false;
  // A table for another compile is dropped, so the script's positions fall back to word numbers.
  if (!Matches(words, count)) {
    Clear();
    error = "made for another compile of the script";
    return false;
  }
  return true;
}

const CSourceLines::SRun* CSourceLines::Find(int position) const {
  // Words at or beyond the code's end are data, not instructions, so they have no place.
  if (position < 0 || static_cast<std::uint32_t>(position) >= m_codeWords) return nullptr;
  // The first run starting after `position` is found, and the run before it covers `position`.
  // With runs at words 0, 10 and 25, position 12 stops at 25 and answers the run at 10. If the
  // first run starts at 4, position 2 stops at the beginning and answers nullptr.
  const auto after = std::upper_bound(m_runs.begin(), m_runs.end(), static_cast<std::uint32_t>(position),
                                      [](std::uint32_t p, const SRun& r) { return p < r.word; });
  return after == m_runs.begin() ? nullptr : &*(after - 1);
}

std::string CSourceLines::Place(int position) const {
  const SRun* r = Find(position);
  if (!r) return "";
  // Parse has already checked that every run's file index is below the number of names, so the
  // index stays in range.
  return m_files[r->file] + ":" + std::to_string(r->line);
}
