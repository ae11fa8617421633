// SPDX-License-Identifier: GPL-3.0-or-later
// The line table reader on arbitrary bytes: what it takes must answer every position without
// reading outside what it kept.
#include <cstdint>
#include <string>

#include "script/CSourceLines.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CSourceLines lines;
  std::string error;
  if (!lines.Parse(data, size, error)) {
    if (error.empty() || !lines.Empty()) __builtin_trap();
    return 0;
  }
  std::size_t sink = 0;
  // Each run's first word and the words beside it, and the ends of the range.
  for (const CSourceLines::SRun& r : lines.Runs()) {
    const int word = static_cast<int>(r.word);
    for (int p : {word - 1, word, word + 1}) sink += lines.Place(p).size();
  }
  for (int p : {-1, 0, 1 << 20, 0x7FFFFFFF}) sink += lines.Place(p).size();
  const std::uint32_t words[4] = {1, 2, 3, 4};
  sink += lines.Matches(words, 4) ? 1 : 0;
  return sink == static_cast<std::size_t>(-1) ? 1 : 0;
}
