// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What an author got wrong in a layout file or a list, where the game itself would go on in
// silence: a key no screen reads (with the known key nearest to it), a key without a value, a
// number that is not one, a key given twice, a row of a list with the wrong number of cells. The
// notes name the line; the build tools print them, and the game tells them once at start.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class CProblemList;
struct SLayoutFile;

struct SLayoutNote {
  int line = 0;
  std::string text;  // the offending cells as the file has them (UTF-8 or Shift-JIS)
};

class CLayoutCheck {
 public:
  // The lists made of rows (one or more a line, but none across lines): the file name in kvrdir
  // and the cells of a row.
  struct SRowList {
    const char* name;
    int cells;
    const char* row;  // what a row holds, for the notes
    bool colours;     // cells after the first are colour levels 0..255
  };
  static const std::vector<SRowList>& RowLists();
  static const SRowList* FindRowList(std::string_view fileName);

  // The key/value pairs of a screen's layout file, as the screen reads them from `size` bytes.
  static std::vector<SLayoutNote> Settings(const SLayoutFile& file, const char* data, std::size_t size);
  // The rows of a list.
  static std::vector<SLayoutNote> Rows(const SRowList& list, const char* data, std::size_t size);
  // The known key nearest to an unknown one ("" when none is near), for "did you mean".
  static std::string Nearest(const SLayoutFile& file, std::string_view key);
  // For a file no screen reads: the nearest screen name ("" when none is near).
  static std::string NearestScreen(std::string_view name);

  // The game's own checks at start: the file at the game path, of which the reader took the first
  // `readLimit` bytes; each note goes to the problems as "path:line: text".
  static void CheckSettingsFile(const char* path, std::string_view screen, std::size_t readLimit,
                                CProblemList& problems);
  static void CheckRowsFile(const char* path, const SRowList& list, CProblemList& problems);
};
