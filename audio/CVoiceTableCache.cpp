/*
 * Reads voice tables on demand, keyed by the first two characters of a voice name with letter case
 * ignored, and gives a voice's offset and size in its pack from the table's 12-byte entries. Find
 * reuses a table through IndexOf or reads the file and stores it through Add; Lookup then scans
 * the stored bytes.
 */
#include "audio/CVoiceTableCache.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "platform/CDataPaths.h"
#include "platform/CFileHandle.h"
#include "platform/Endian.h"

int CVoiceTableCache::IndexOf(const char* voiceName) const {
  // Checking [0] before [1] stops a one-character name from being read past its terminator.
  if (!voiceName || !voiceName[0] || !voiceName[1]) return -1;
  const char prefix[3] = {voiceName[0], voiceName[1], 0};
  for (int i = 0; i < Count(); ++i)
    if (strcasecmp(m_tables[i].prefix, prefix) == 0) return i;
  return -1;
}

int CVoiceTableCache::Find(const char* voiceName) {
  if (!voiceName || !voiceName[0] || !voiceName[1]) return -1;
  const int known = IndexOf(voiceName);
  if (known >= 0) return known;
  if (Count() >= kMaxTables) return -1;
  char path[64];
  std::snprintf(path, sizeof path, "cdvaw\\%c%c.vtb", voiceName[0], voiceName[1]);
  CFileHandle f(DataOpen(path, "rb"));
  if (!f) return -1;
  ++m_reads;
  std::vector<std::uint8_t> bytes(kMaxTableBytes);
  // A longer file is cut at 48000 bytes (4000 entries); an empty read still counts in m_reads, but
  // Add then answers -1.
  const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), f.get());
  f.reset();
  return Add(voiceName, bytes.data(), got);
}

int CVoiceTableCache::Add(const char* voiceName, const std::uint8_t* bytes, std::size_t size) {
  if (!voiceName || !voiceName[0] || !voiceName[1] || !bytes || size == 0 || Count() >= kMaxTables) return -1;
  if (size > static_cast<std::size_t>(kMaxTableBytes)) size = kMaxTableBytes;
  // The prefix keeps the caller's case; IndexOf ignores case, so "AB" and "ab" share one table.
  m_tables.push_back(STable{{voiceName[0], voiceName[1], 0}, std::vector<std::uint8_t>(bytes, bytes + size)});
  return Count() - 1;
}

bool CVoiceTableCache::Lookup(int table, const char* voiceName, std::uint32_t& offset, std::uint32_t& size) const {
  if (table < 0 || table >= Count() || !voiceName) return false;
  const std::size_t length = std::strlen(voiceName);
  if (length == 0 || length > static_cast<std::size_t>(kNameBytes)) return false;
  const std::vector<std::uint8_t>& bytes = m_tables[table].bytes;
  const std::size_t entries = bytes.size() / kEntryBytes;
  // A trailing partial entry is dropped by the division. The last whole entry only ends the one
  // before it, so 36 bytes give 3 entries of which only 2 can match.
  for (std::size_t i = 0; i + 1 < entries; ++i) {
    const char* name = reinterpret_cast<const char*>(&bytes[i * kEntryBytes]);
    // strnlen stops at 8 because a full eight-character name has no terminator.
    const std::size_t nameLength = strnlen(name, kNameBytes);
    if (nameLength != length || strncasecmp(name, voiceName, length) != 0) continue;
    const std::uint32_t start = ReadLE32(&bytes[i * kEntryBytes + kNameBytes]);
    const std::uint32_t next = ReadLE32(&bytes[(i + 1) * kEntryBytes + kNameBytes]);
    // Offsets out of order are refused rather than wrapped; start 100 and next 340 give size 240.
    if (next < start) return false;
    offset = start;
    size = next - start;
    return true;
  }
  return false;
}
