#pragma once
// The voice tables "cdvaw\%s.vtb" read so far, at most 100, each under the two-character prefix
// of its voices. A table is a run of 12-byte entries: an 8-byte name, zero-padded, and the
// offset of the voice in its pack; an entry's size is the next entry's offset minus its own.
#include <cstdint>
#include <string>
#include <vector>

class CVoiceTableCache {
 public:
  static constexpr int kMaxTables = 100;
  static constexpr int kMaxTableBytes = 48000;
  static constexpr int kEntryBytes = 12;
  static constexpr int kNameBytes = 8;

  // The index of the table for the voice name's prefix, reading it when new; -1 when it cannot
  // be had (no prefix, no file, an empty file, or 100 tables loaded already).
  int Find(const char* voiceName);
  // The index of the table already read for the voice name's prefix, or -1.
  int IndexOf(const char* voiceName) const;
  // Takes a table's bytes (at most kMaxTableBytes are kept) under the voice name's prefix, as
  // Find does with a file it reads; -1 when there is no prefix, no byte, or no room.
  int Add(const char* voiceName, const std::uint8_t* bytes, std::size_t size);
  // The voice's place in its pack: the first entry of that name (at most 8 characters, letter
  // case ignored) that has an entry after it. False when there is none or the sizes are damaged.
  bool Lookup(int table, const char* voiceName, std::uint32_t& offset, std::uint32_t& size) const;
  int Count() const { return static_cast<int>(m_tables.size()); }
  void Clear() { m_tables.clear(); }
  // Reads of table files so far (tests).
  int Reads() const { return m_reads; }

 private:
  struct STable {
    char prefix[3];
    std::vector<std::uint8_t> bytes;
  };
  std::vector<STable> m_tables;
  int m_reads = 0;
};
