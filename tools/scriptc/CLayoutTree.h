// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The layout files and lists of a game's sources (or data tree), checked as the game will read
// them: DIR/init/*.xtx against the keys of their screens, and the lists of DIR/kvrdir that are
// read a row at a time. Each note is a warning naming the file and line.
#include <string>
#include <vector>

#include "tools/scriptc/CSourceLexer.h"

class CLayoutTree {
 public:
  // Files are matched without regard to letter case, as the engine opens them; a folder that
  // lacks init/ or kvrdir/ has nothing to check there.
  static std::vector<SDiagnostic> Check(const std::string& dir);
};
