#pragma once
// Speaker colours: a token list of groups of four, name red green blue (decimal 0..255), one
// group per speaker. The whole speaker line is compared with each name byte for byte; the first
// equal name gives its colour, anything else is white.
#include <cstdint>
#include <vector>

class CProblemList;
class CTextList;

class CNameColorTable {
 public:
  static constexpr std::uint32_t kWhite = 0xFFFFFF;

  // Reads the list (a game path such as "kvrdir\namecol.txt"); a missing file is added to
  // problems and leaves the table empty.
  bool Read(const char* fileName, CProblemList& problems);
  bool ReadFromMemory(const char* data, std::size_t size, CProblemList& problems);
  // red * 65536 + green * 256 + blue.
  std::uint32_t Lookup(const char* speaker) const;
  int Count() const { return static_cast<int>(m_names.size()); }

 private:
  bool Take(const CTextList& list);

  std::vector<std::vector<char>> m_names;
  std::vector<std::uint32_t> m_colours;
};
