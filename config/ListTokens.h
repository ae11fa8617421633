// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tokens of a text list, as the list reader cuts them: runs of tab, line feed, carriage return
// and space separate them, and so do commas; one comma at the start of a separator goes with it,
// any other comma makes an empty token. The reading stops at the end of the data or at a NUL byte.
// The reader and the layout checks share this one walk, so that they never disagree on a cell.
#include <cstddef>

// Calls token(start, length, line) for each token in order, the line counted from 1; a token
// answers false to stop the walk.
template <class F>
void ForEachListToken(const char* data, std::size_t size, F&& token) {
  auto blank = [](char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; };
  std::size_t pos = 0;
  int line = 1;
  for (;;) {
    if (pos < size && data[pos] == ',') ++pos;
    for (; pos < size && blank(data[pos]); ++pos)
      if (data[pos] == '\n') ++line;
    if (pos >= size || data[pos] == '\0') return;
    std::size_t length = 0;
    for (char c; pos + length < size && !blank(c = data[pos + length]) && c != ',' && c != '\0';) ++length;
    if (!token(pos, length, line)) return;
    pos += length;
  }
}
