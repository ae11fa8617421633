/*
 * Packs vaw files one after another and records, for each, a 12-byte table entry of an 8-byte
 * zero-padded name and a little-endian offset at byte 8. A last entry with an empty name holds the
 * pack's final size, and ReadTable depends on it: it takes each voice's size from the gap between
 * its offset and the next entry's, and does not return that last entry.
 */
#include "tools/vaw/CVoicePackWriter.h"

#include <algorithm>
#include <cstring>

#include "audio/CVoiceTableCache.h"
#include "platform/Endian.h"

bool CVoicePackWriter::Build(const std::vector<SEntry>& entries, std::string& pack, std::string& table,
                             std::string& error) {
  pack.clear();
  table.clear();
  // The voices plus the end entry must fit in kMaxTableBytes of kEntryBytes entries.
  if (entries.size() + 1 > static_cast<std::size_t>(CVoiceTableCache::kMaxTableBytes / CVoiceTableCache::kEntryBytes)) {
    error = "too many voices for one table (at most 3999)";
    return false;
  }
  auto put = [&](const std::string& name, std::uint64_t offset) {
    std::string e(CVoiceTableCache::kEntryBytes, '\0');
    // The entry starts zeroed, so shorter names are zero-padded; a name of the full kNameBytes has
    // no terminator, which ReadTable's strnlen allows for.
    std::memcpy(e.data(), name.data(), name.size());
    WriteLE32(reinterpret_cast<std::uint8_t*>(e.data()) + 8, static_cast<std::uint32_t>(offset));
    table += e;
  };
  for (const SEntry& entry : entries) {
    if (entry.name.empty() || entry.name.size() > static_cast<std::size_t>(CVoiceTableCache::kNameBytes)) {
      error = "voice name \"" + entry.name + "\" must have 1 to 8 characters";
      return false;
    }
    // Checked before appending, so every offset in the table, the end entry's included, fits in 32
    // bits.
    if (pack.size() + entry.vaw.size() > 0xFFFFFFFFu) {
      error = "pack larger than 4 GB";
      return false;
    }
    put(entry.name, pack.size());
    pack += entry.vaw;
  }
  put(std::string(), pack.size());
  return true;
}

std::vector<CVoicePackWriter::STableEntry> CVoicePackWriter::ReadTable(const std::string& table) {
  std::vector<STableEntry> out;
  const std::size_t count = std::min<std::size_t>(table.size(), CVoiceTableCache::kMaxTableBytes) /
                            CVoiceTableCache::kEntryBytes;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(table.data());
  auto u32 = [&](std::size_t at) { return ReadLE32(bytes + at); };
  // Only entries inside kMaxTableBytes are read, a partial trailing entry is dropped by the
  // division, and i+1<count keeps the last entry as the end marker.
  for (std::size_t i = 0; i + 1 < count; ++i) {
    const char* name = table.data() + i * CVoiceTableCache::kEntryBytes;
    STableEntry e;
    e.name.assign(name, strnlen(name, CVoiceTableCache::kNameBytes));
    e.offset = u32(i * CVoiceTableCache::kEntryBytes + 8);
    const std::uint32_t next = u32((i + 1) * CVoiceTableCache::kEntryBytes + 8);
    // An offset lower than the one before gives a size of 0 instead of a wrapped value.
    e.size = next >= e.offset ? next - e.offset : 0;
    out.push_back(e);
  }
  return out;
}
