#include "audio/CVoiceTableCache.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "platform/CDataPaths.h"
#include "platform/CFileHandle.h"
#include "platform/Endian.h"

int CVoiceTableCache::Find(const char* voiceName) {
  if (!voiceName || !voiceName[0] || !voiceName[1]) return -1;
  const char prefix[3] = {voiceName[0], voiceName[1], 0};
  for (int i = 0; i < Count(); ++i)
    if (strcasecmp(m_tables[i].prefix, prefix) == 0) return i;
  if (Count() >= kMaxTables) return -1;
  char path[64];
  std::snprintf(path, sizeof path, "cdvaw\\%s.vtb", prefix);
  CFileHandle f(DataOpen(path, "rb"));
  if (!f) return -1;
  ++m_reads;
  STable table{{prefix[0], prefix[1], 0}, std::vector<std::uint8_t>(kMaxTableBytes)};
  const std::size_t got = std::fread(table.bytes.data(), 1, kMaxTableBytes, f.get());
  f.reset();
  if (got == 0) return -1;
  table.bytes.resize(got);
  m_tables.push_back(std::move(table));
  return Count() - 1;
}

bool CVoiceTableCache::Lookup(int table, const char* voiceName, std::uint32_t& offset, std::uint32_t& size) const {
  if (table < 0 || table >= Count() || !voiceName) return false;
  const std::size_t length = std::strlen(voiceName);
  if (length == 0 || length > static_cast<std::size_t>(kNameBytes)) return false;
  const std::vector<std::uint8_t>& bytes = m_tables[table].bytes;
  const std::size_t entries = bytes.size() / kEntryBytes;
  for (std::size_t i = 0; i + 1 < entries; ++i) {
    const char* name = reinterpret_cast<const char*>(&bytes[i * kEntryBytes]);
    const std::size_t nameLength = strnlen(name, kNameBytes);
    if (nameLength != length || strncasecmp(name, voiceName, length) != 0) continue;
    const std::uint32_t start = ReadLE32(&bytes[i * kEntryBytes + kNameBytes]);
    const std::uint32_t next = ReadLE32(&bytes[(i + 1) * kEntryBytes + kNameBytes]);
    if (next < start) return false;
    offset = start;
    size = next - start;
    return true;
  }
  return false;
}
