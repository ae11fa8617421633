// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/CLayoutCheck.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "config/CTextList.h"
#include "config/LayoutKeys.h"
#include "config/ListTokens.h"
#include "platform/CDataPaths.h"
#include "platform/CFileHandle.h"
#include "platform/CProblemList.h"

namespace {

struct SToken {
  std::string_view text;
  int line;
};

std::vector<SToken> Tokens(const char* data, std::size_t size) {
  std::vector<SToken> tokens;
  ForEachListToken(data, size, [&](std::size_t start, std::size_t length, int line) {
    tokens.push_back({std::string_view(data + start, length), line});
    return true;
  });
  return tokens;
}

char Fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Folded(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = Fold(c);
  return out;
}

// Edits between two keys, letter case aside; a swap of two neighbours is one edit.
std::size_t Distance(std::string_view a, std::string_view b) {
  const std::string x = Folded(a), y = Folded(b);
  std::vector<std::vector<std::size_t>> d(x.size() + 1, std::vector<std::size_t>(y.size() + 1));
  for (std::size_t i = 0; i <= x.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= y.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= x.size(); ++i)
    for (std::size_t j = 1; j <= y.size(); ++j) {
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (x[i - 1] != y[j - 1])});
      if (i > 1 && j > 1 && x[i - 1] == y[j - 2] && x[i - 2] == y[j - 1]) d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  return d[x.size()][y.size()];
}

// How far a misspelling may lie from what was meant.
std::size_t Reach(std::string_view word) { return word.size() < 5 ? 1 : word.size() < 12 ? 2 : 3; }

// The numbers written in an unknown key, to fill a numbered key's places with.
std::vector<int> NumbersIn(std::string_view key) {
  std::vector<int> numbers;
  for (std::size_t i = 0; i < key.size();) {
    if (key[i] < '0' || key[i] > '9') {
      ++i;
      continue;
    }
    long long v = 0;
    for (; i < key.size() && key[i] >= '0' && key[i] <= '9'; ++i) v = std::min(v * 10 + (key[i] - '0'), 999999LL);
    numbers.push_back(static_cast<int>(v));
  }
  return numbers;
}

// The key as a screen would ask for it, its places filled with `numbers` (or the first of their
// ranges).
std::string Spelled(const SLayoutKey& key, const std::vector<int>& numbers) {
  std::string out;
  int place = 0;
  for (const char* p = key.name; *p; ++p) {
    if (p[0] == '%' && p[1] == 'd') {
      const int fallback = place == 0 ? key.first : key.first2;
      out += std::to_string(place < static_cast<int>(numbers.size()) ? numbers[static_cast<std::size_t>(place)] : fallback);
      ++place, ++p;
    } else {
      out += *p;
    }
  }
  return out;
}

bool IsDecimal(std::string_view s) {
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) s.remove_prefix(1);
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string Quoted(std::string_view s) { return "'" + std::string(s) + "'"; }

// The numbers a numbered key takes, for the note on one beyond them.
std::string Range(const SLayoutKey& key) {
  std::string s = std::to_string(key.first) + ".." + std::to_string(key.last);
  if (key.first2 != key.last2 || key.last2 != 0) s += " and " + std::to_string(key.first2) + ".." + std::to_string(key.last2);
  return s;
}

}  // namespace

const std::vector<CLayoutCheck::SRowList>& CLayoutCheck::RowLists() {
  // The engine takes these two cells at a time (four for the colours): a row with one cell too
  // few or too many puts every later row out of step.
  static const std::vector<SRowList> lists = {
      {"bgmlist.txt", 2, "a file name and a title", false},
      {"selist.txt", 2, "a file name and a title", false},
      {"charaname.txt", 2, "a voice prefix and a name", false},
      {"namecol.txt", 4, "a speaker and the red, green and blue of the name", true},
  };
  return lists;
}

const CLayoutCheck::SRowList* CLayoutCheck::FindRowList(std::string_view fileName) {
  for (const SRowList& l : RowLists())
    if (Folded(l.name) == Folded(fileName)) return &l;
  return nullptr;
}

std::string CLayoutCheck::Nearest(const SLayoutFile& file, std::string_view key) {
  const std::vector<int> numbers = NumbersIn(key);
  std::string best;
  std::size_t bestDistance = Reach(key) + 1;
  for (const SLayoutKey& k : file.keys) {
    const std::string candidate = Spelled(k, numbers);
    // Lengths further apart than the reach cannot be near: no need to count the edits.
    if (candidate.size() + Reach(key) < key.size() || key.size() + Reach(key) < candidate.size()) continue;
    const std::size_t d = Distance(key, candidate);
    if (d < bestDistance) bestDistance = d, best = candidate;
  }
  return best;
}

std::string CLayoutCheck::NearestScreen(std::string_view name) {
  std::string best;
  std::size_t bestDistance = Reach(name) + 1;
  for (const SLayoutFile& f : LayoutFiles()) {
    const std::string_view screen = f.screen;
    if (screen.size() + Reach(name) < name.size() || name.size() + Reach(name) < screen.size()) continue;
    const std::size_t d = Distance(name, screen);
    if (d < bestDistance) bestDistance = d, best = f.screen;
  }
  return best;
}

std::vector<SLayoutNote> CLayoutCheck::Settings(const SLayoutFile& file, const char* data, std::size_t size) {
  std::vector<SLayoutNote> notes;
  const std::vector<SToken> tokens = Tokens(data, size);
  std::map<std::string, int> seen;  // folded key -> its first line
  for (std::size_t i = 0; i < tokens.size(); i += 2) {
    const SToken& key = tokens[i];
    bool inRange = false;
    const SLayoutKey* known = FindLayoutKey(file, key.text, inRange);
    if (!known) {
      std::string text = "unknown key " + Quoted(key.text);
      if (const std::string near = Nearest(file, key.text); !near.empty()) text += " (did you mean " + Quoted(near) + "?)";
      else if (file.keys.empty()) text += " (this layout file takes no keys)";
      notes.push_back({key.line, text});
      continue;
    }
    if (i + 1 >= tokens.size()) {
      notes.push_back({key.line, "key " + Quoted(key.text) + " has no value"});
      break;
    }
    const SToken& value = tokens[i + 1];
    bool valueInRange = false;
    // A key whose value was left out takes the next key as its value, and every pair after it
    // is read the wrong way round: one note says it, the rest would only repeat it.
    if (value.line != key.line && FindLayoutKey(file, value.text, valueInRange)) {
      notes.push_back({key.line, "key " + Quoted(key.text) + " has no value on its line: the key " + Quoted(value.text) +
                                     " after it is read as its value, and each key after that as a value"});
      break;
    }
    if (!inRange) {
      notes.push_back({key.line, "key " + Quoted(key.text) + " is beyond the numbers the screen reads (" + Range(*known) + ")"});
      continue;
    }
    const auto [first, added] = seen.emplace(Folded(key.text), key.line);
    if (!added) {
      notes.push_back({key.line, "key " + Quoted(key.text) + " is given again (first on line " +
                                     std::to_string(first->second) + "); the screen reads the first"});
      continue;
    }
    if (known->number && !IsDecimal(value.text)) {
      const std::string cell(value.text);
      notes.push_back({value.line, "the value of " + Quoted(key.text) + " is " + Quoted(value.text) +
                                       ", not a number (the screen reads " +
                                       std::to_string(CTextList::DecimalValue(cell.c_str())) + ")"});
    }
  }
  return notes;
}

std::vector<SLayoutNote> CLayoutCheck::Rows(const SRowList& list, const char* data, std::size_t size) {
  // Rows may share a line; what matters is that each line ends where a row ends. A line that
  // leaves one unfinished is told once, and the count starts again after it.
  std::vector<SLayoutNote> notes;
  const std::vector<SToken> tokens = Tokens(data, size);
  static const char* const kLevels[] = {"red", "green", "blue"};
  const std::size_t cells = static_cast<std::size_t>(list.cells);
  for (std::size_t i = 0; i < tokens.size();) {
    std::size_t end = i;
    while (end < tokens.size() && tokens[end].line == tokens[i].line) ++end;
    const std::size_t count = end - i;
    if (count % cells != 0) {
      notes.push_back({tokens[i].line, "this line leaves a row unfinished (" + std::to_string(count) + " cell" +
                                           (count == 1 ? "" : "s") + "; a row is " + std::to_string(cells) + ": " +
                                           list.row + "), so every row after it is read out of step"});
    } else if (list.colours) {
      for (std::size_t row = i; row < end; row += cells)
        for (std::size_t k = 1; k < cells; ++k) {
          const std::string_view v = tokens[row + k].text;
          const bool level = IsDecimal(v) && v[0] != '+' && v[0] != '-' && v.size() <= 3 && std::stoi(std::string(v)) <= 255;
          if (!level)
            notes.push_back({tokens[i].line, Quoted(v) + " is not a colour level 0..255 (the " + kLevels[k - 1] + " of " +
                                                 Quoted(tokens[row].text) + ")"});
        }
    }
    i = end;
  }
  return notes;
}

namespace {

// The file at a game path, at most `limit` + 1 bytes of it (so that a longer one shows).
bool ReadGameFile(const char* path, std::size_t limit, std::string& bytes) {
  CFileHandle file(DataOpen(path, "rb"));
  if (!file) return false;
  char chunk[4096];
  for (std::size_t n; bytes.size() <= limit && (n = std::fread(chunk, 1, sizeof chunk, file.get())) > 0;)
    bytes.append(chunk, n);
  if (bytes.size() > limit + 1) bytes.resize(limit + 1);
  return true;
}

void Tell(const char* path, const std::vector<SLayoutNote>& notes, CProblemList& problems) {
  for (const SLayoutNote& n : notes) problems.AddLayoutNote(std::string(path) + ":" + std::to_string(n.line) + ": " + n.text);
}

}  // namespace

void CLayoutCheck::CheckSettingsFile(const char* path, std::string_view screen, std::size_t readLimit,
                                     CProblemList& problems) {
  const SLayoutFile* file = FindLayoutFile(screen);
  std::string bytes;
  if (!file || !path || !ReadGameFile(path, readLimit, bytes)) return;
  const std::size_t read = std::min(bytes.size(), readLimit);
  std::vector<SLayoutNote> notes = Settings(*file, bytes.data(), read);
  if (bytes.size() > readLimit) {
    const int line = 1 + static_cast<int>(std::count(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(read), '\n'));
    notes.push_back({line, "the file is longer than the screen reads (" + std::to_string(readLimit) +
                               " bytes): nothing after this line is read"});
  }
  Tell(path, notes, problems);
}

void CLayoutCheck::CheckRowsFile(const char* path, const SRowList& list, CProblemList& problems) {
  // The lists are read up to their cells' room; a check needs no more than a list can hold.
  constexpr std::size_t kLimit = 1 << 20;
  std::string bytes;
  if (!path || !ReadGameFile(path, kLimit, bytes)) return;
  Tell(path, Rows(list, bytes.data(), std::min(bytes.size(), kLimit)), problems);
}
