// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every key each screen reads from its layout file "init\<screen>.xtx" (and the breeding screen
// from init\Breeding.xtx): the one list the layout checks compare a file with, at build time and
// when the game starts. A screen that reads a new key adds it here; a screen that asks for a key
// its list lacks says so in the diagnostic lines (CMode).
#include <string_view>
#include <vector>

struct SLayoutKey {
  // The key as the screen asks for it; each "%d" stands for a number of the range that follows.
  const char* name;
  bool number = true;  // the value is an integer; otherwise a text (a picture or file name, a label)
  int first = 0, last = 0;    // the numbers of the first %d
  int first2 = 0, last2 = 0;  // and of the second
};

struct SLayoutFile {
  const char* screen;  // the file's name without folder and extension, as the screen spells it
  std::vector<SLayoutKey> keys;
};

// Every layout file a screen reads.
const std::vector<SLayoutFile>& LayoutFiles();
// The file of this screen name, compared without regard to letter case (as files are opened);
// null when no screen reads such a file.
const SLayoutFile* FindLayoutFile(std::string_view screen);
// Whether the key (compared without regard to letter case, as screens read keys) is one of the
// file's; `inRange` tells whether its numbers are ones the screen reads.
bool MatchesLayoutKey(const SLayoutKey& key, std::string_view text, bool& inRange);
const SLayoutKey* FindLayoutKey(const SLayoutFile& file, std::string_view text, bool& inRange);
