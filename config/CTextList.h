#pragma once
// A numbered list of short text cells read from a file of whitespace- or comma-separated tokens.
// Every data list in kvrdir and every screen's settings file is one of these; settings files are
// read as key/value pairs (even cells keys, odd cells values). Nothing here shows a message: what
// goes wrong (a missing file, a cell too long, no memory) is added to the caller's problem list.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CProblemList;

class CTextList {
 public:
  static constexpr int kCellSize = 64;

  explicit CTextList(int capacity = 1000);

  // Fills the cells from the file (a game path such as "kvrdir\var.txt"). A missing file leaves
  // the list empty, adds its name as a problem and answers false.
  bool Read(const char* fileName, CProblemList& problems);
  // Same, from bytes already in memory (the tokeniser and its limits are the same). A cell too
  // long ends the reading there; the cells before it are kept.
  bool ReadFromMemory(const char* data, std::size_t size, CProblemList& problems);

  const char* GetCell(int index) const;  // nullptr outside 0..count-1
  int Count() const { return m_count; }
  int Capacity() const { return m_capacity; }
  // Room for `cells` more; a negative count, or one past the int range, is a problem and answers
  // false.
  bool Expand(int cells, CProblemList& problems);

  // Exact byte comparison; start -1 means the first (forward) or last (backward) cell; the search
  // wraps around and looks at every filled cell once; empty cells never match.
  int FindCell(const char* name, int start = -1, bool backward = false) const;
  // Looks at the key cells 0, 2, 4, ...; answers the key's index or -1.
  int FindKey(const char* key, bool caseInsensitive) const;
  // Settings lookups: the value follows its key; a missing key leaves out unchanged.
  bool GetInt(int& out, const char* key) const;
  bool GetString(std::string& out, const char* key) const;
  bool GetString(char* out, std::size_t outSize, const char* key) const;
  // What GetInt makes of a value: decimal conversion as atoi does it (digits up to the first
  // other character, 0 for none), clamped instead of overflowing.
  static int DecimalValue(const char* cell);

 private:
  bool Tokenise(const char* data, std::size_t size, CProblemList& problems);
  void Clear();
  const char* Cell(int index) const { return m_text.data() + m_starts[static_cast<std::size_t>(index)]; }

  // A cell holds at most kCellSize - 1 bytes, and the room for cells limits how much of a file is
  // read, but the cells take only the memory their texts need: most lists are made far larger
  // than their files (a screen's layout of a few keys has room for 1,024 cells), and a file of
  // commas is thousands of empty cells.
  int m_capacity = 0;
  int m_count = 0;
  std::vector<char> m_text;              // the cells' texts one after another, each ending in NUL
  std::vector<std::uint32_t> m_starts;   // where each cell's text begins in m_text
  int m_cursor = 0;

  // What a read takes from its file before it needs a larger buffer.
  static constexpr std::size_t kFirstRead = 4096;
};
