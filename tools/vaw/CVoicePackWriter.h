#pragma once
// Writes a voice pack: the `vaw` files of one speaker's voices one after another (".vpk") and
// its table (".vtb") of 12-byte entries, an 8-byte name and the offset in the pack, closed by an
// entry that marks the end of the data. Reads them back for listing and extracting.
#include <cstdint>
#include <string>
#include <vector>

class CVoicePackWriter {
 public:
  struct SEntry {
    std::string name;
    std::string vaw;
  };
  struct STableEntry {
    std::string name;
    std::uint32_t offset = 0, size = 0;
  };

  // False with a reason for names that do not fit the table or packs that grow too large.
  static bool Build(const std::vector<SEntry>& entries, std::string& pack, std::string& table, std::string& error);
  // The entries of a table (the end marker not included).
  static std::vector<STableEntry> ReadTable(const std::string& table);
};
