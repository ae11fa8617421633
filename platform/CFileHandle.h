#pragma once
// A C stream that closes itself: every reader and writer of the program holds its FILE this way,
// so no early return can leak one.
#include <cstdio>
#include <memory>

struct SFileCloser {
  void operator()(std::FILE* f) const {
    if (f) std::fclose(f);
  }
};

using CFileHandle = std::unique_ptr<std::FILE, SFileCloser>;
