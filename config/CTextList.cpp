/*
 * Tokenises a file or a memory block with ForEachListToken into cells kept as one packed text
 * buffer plus start offsets, and answers lookups by index, by exact text and as key/value pairs.
 * The capacity bounds how many bytes are read (kCellSize × capacity − 2), not the memory used.
 * When the count reaches the capacity during a read, the capacity rises by 100, but the read limit
 * fixed before tokenising stays. Every failure is added to the caller's CProblemList.
 */
#include "config/CTextList.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

#include "config/ListTokens.h"
#include "platform/CMessages.h"
#include "platform/CDataPaths.h"
#include "platform/CFileHandle.h"
#include "platform/CProblemList.h"
#include "platform/CTextCodec.h"

namespace {

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }


// Equal only when both strings end together: "Abc" against "abcd" is false.
bool EqualNoCase(const char* a, const char* b) {
  while (*a && *b) {
    if (FoldAscii(*a) != FoldAscii(*b)) return false;
    ++a, ++b;
  }
  return *a == *b;
}

}  // namespace

CTextList::CTextList(int capacity) {
  // At least 1, so the read limit stays positive (64 - 2 = 62 bytes).
  if (capacity < 1) capacity = 1;
  m_capacity = capacity;
}

bool CTextList::Read(const char* fileName, CProblemList& problems) {
  // The read is limited to what the cells could hold, less the two terminating bytes.
  const std::size_t limit = static_cast<std::size_t>(kCellSize) * m_capacity - 2;
  // Settings files are a few hundred bytes while a large list allows tens of kilobytes: the buffer
  // starts small and grows only while the file fills it. Only what is read is used, so it is never
  // cleared.
  std::size_t room = std::min(limit, kFirstRead), got = 0;
  // Two spare bytes for the NULs written after the data.
  std::unique_ptr<char[]> buffer(new (std::nothrow) char[room + 2]);
  if (!buffer) {
    problems.Add(MessageText(EMessage::kOutOfMemory), "ERROR");
    return false;
  }
  CFileHandle file(DataOpen(fileName, "rb"));
  if (!file) {
    Clear();
    problems.AddMissingFile(fileName ? fileName : "");
    return false;
  }
  for (;;) {
    got += std::fread(buffer.get() + got, 1, room - got, file.get());
    // got < room means end of file; room == limit means the cap is reached and the rest of the
    // file is ignored. At the default capacity (limit 63998), a 10000-byte file fills 4096, grows
    // to 16384 and then stops at 10000.
    if (got < room || room == limit) break;
    const std::size_t larger = std::min(limit, room * 4);
    std::unique_ptr<char[]> grown(new (std::nothrow) char[larger + 2]);
    if (!grown) {
      problems.Add(MessageText(EMessage::kOutOfMemory), "ERROR");
      return false;
    }
    std::memcpy(grown.get(), buffer.get(), got);
    buffer = std::move(grown);
    room = larger;
  }
  // The file is closed before tokenising.
  file.reset();
  buffer[got] = buffer[got + 1] = '\0';
  return Tokenise(buffer.get(), got, problems);
}

bool CTextList::ReadFromMemory(const char* data, std::size_t size, CProblemList& problems) {
  // The tokeniser never looks past `size`, so the bytes are read where they are.
  const std::size_t limit = static_cast<std::size_t>(kCellSize) * m_capacity - 2;
  if (size > limit) size = limit;
  return Tokenise(data, size, problems);
}

// A token longer than 63 bytes stops the walk with the earlier cells kept, yet the answer is still
// true.
bool CTextList::Tokenise(const char* data, std::size_t size, CProblemList& problems) {
  Clear();
  ForEachListToken(data, size, [&](std::size_t pos, std::size_t len, int) {
    if (len > kCellSize - 1) {
      problems.Add(MessageText(EMessage::kVariableLength), "ERROR");
      return false;
    }
    try {
      m_starts.push_back(static_cast<std::uint32_t>(m_text.size()));
      m_text.insert(m_text.end(), data + pos, data + pos + len);
      m_text.push_back('\0');
    } catch (const std::bad_alloc&) {
      // Drops the start pushed for the cell that failed, so m_starts keeps one offset per counted
      // cell.
      m_starts.resize(static_cast<std::size_t>(m_count));
      problems.Add(MessageText(EMessage::kOutOfMemory), "ERROR");
      return false;
    }
    ++m_count;
    // Returning false stops the walk; Expand fails only on int overflow.
    return m_count < m_capacity || Expand(100, problems);
  });
  m_cursor = 0;
  return true;
}

void CTextList::Clear() {
  // Both keep their memory for the next read.
  m_count = 0;
  m_text.clear();
  m_starts.clear();
}

bool CTextList::Expand(int cells, CProblemList& problems) {
  if (cells < 0) {
    problems.Add("expand error", "error");
    return false;
  }
  // Written as a subtraction so the test itself cannot overflow int.
  if (cells > std::numeric_limits<int>::max() - m_capacity) {
    problems.Add(MessageText(EMessage::kOutOfMemory), "ERROR");
    return false;
  }
  m_capacity += cells;
  return true;
}

// "3000000000" clamps to 2147483647; the minimum is written -2147483647 - 1 because 2147483648 is
// not an int literal.
int CTextList::DecimalValue(const char* s) {
  long long v = std::strtoll(s, nullptr, 10);
  if (v > 2147483647LL) return 2147483647;
  if (v < -2147483648LL) return -2147483647 - 1;
  return static_cast<int>(v);
}

const char* CTextList::GetCell(int index) const {
  if (index < 0 || index >= m_count) return nullptr;
  return Cell(index);
}

int CTextList::FindCell(const char* name, int start, bool backward) const {
  if (!name || m_count <= 0) return -1;
  int i = start;
  // Example with 5 cells, start 3, forward: looks at 3, 4, 0, 1, 2.
  if (i < 0 || i >= m_count) i = backward ? m_count - 1 : 0;
  for (int n = 0; n < m_count; ++n) {
    const char* cell = Cell(i);
    if (cell[0] != '\0' && std::strcmp(cell, name) == 0) return i;
    // Adding m_count - 1 before % keeps the backward step from going negative.
    i = backward ? (i + m_count - 1) % m_count : (i + 1) % m_count;
  }
  return -1;
}

int CTextList::FindKey(const char* key, bool caseInsensitive) const {
  if (!key) return -1;
  // A last key without a value is never looked at: with 5 cells only 0 and 2 are keys.
  const int keys = m_count / 2;
  for (int k = 0; k < keys; ++k) {
    const char* cell = Cell(2 * k);
    if (caseInsensitive ? EqualNoCase(cell, key) : std::strcmp(cell, key) == 0) return 2 * k;
  }
  return -1;
}

bool CTextList::GetInt(int& out, const char* key) const {
  int i = FindKey(key, true);
  if (i < 0 || i + 1 >= m_count) return false;
  // "12px" gives 12, as atoi would.
  out = DecimalValue(Cell(i + 1));
  return true;
}

bool CTextList::GetString(std::string& out, const char* key) const {
  int i = FindKey(key, true);
  if (i < 0 || i + 1 >= m_count) return false;
  out = Cell(i + 1);
  return true;
}

bool CTextList::GetString(char* out, std::size_t outSize, const char* key) const {
  int i = FindKey(key, true);
  if (i < 0 || i + 1 >= m_count || !out || outSize == 0) return false;
  // snprintf cuts the value to outSize - 1 bytes and always ends it with NUL.
  std::snprintf(out, outSize, "%s", Cell(i + 1));
  return true;
}
