// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/scriptc/CLayoutTree.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "config/CLayoutCheck.h"
#include "config/LayoutKeys.h"

namespace fs = std::filesystem;

namespace {

// Only ASCII letters change, so Shift-JIS and UTF-8 bytes are left as they are.
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// The files of one folder of the tree, by name.
std::vector<fs::path> FilesIn(const fs::path& dir) {
  std::vector<fs::path> files;
  std::error_code ec;
  // An error ends the listing quietly, and the files found so far are still returned.
  for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
    if (it->is_regular_file(ec)) files.push_back(it->path());
  // Sorting by path makes the notes come out in the same order, whatever order the file system
  // lists them in.
  std::sort(files.begin(), files.end());
  return files;
}

// The folder `name` of dir, whatever its letter case.
fs::path Folder(const std::string& dir, const char* name) {
  std::error_code ec;
  // `name` must be lower case; if several folders differ only in case, the first one listed wins.
  // An empty path means none was found or the folder could not be read.
  for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
    if (it->is_directory(ec) && Lower(it->path().filename().string()) == name) return it->path();
  return {};
}

std::string Read(const fs::path& path) {
  // A file that cannot be opened reads as empty text.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Sources in UTF-8 may start with a byte-order mark, which the conversion to Shift-JIS drops.
std::string WithoutMark(std::string text) {
  // Only the three-byte UTF-8 mark at the very start is removed.
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
  return text;
}

void Add(std::vector<SDiagnostic>& out, const fs::path& file, const std::vector<SLayoutNote>& notes) {
  // Notes have no column, and each is pushed with the same final flag as the whole-file notes
  // below.
  for (const SLayoutNote& n : notes) out.push_back({file.generic_string(), n.line, 0, n.text, true});
}

}  // namespace

std::vector<SDiagnostic> CLayoutTree::Check(const std::string& dir) {
  std::vector<SDiagnostic> out;
  if (const fs::path init = Folder(dir, "init"); !init.empty()) {
    for (const fs::path& file : FilesIn(init)) {
      // The extension is compared in lower case, so ".XTX" files are checked too.
      if (Lower(file.extension().string()) != ".xtx") continue;
      const std::string screen = file.stem().string();
      // The stem keeps its letter case for the lookup.
      const SLayoutFile* keys = FindLayoutFile(screen);
      if (!keys) {
        std::string text = "no screen reads a layout file of this name";
        if (const std::string near = CLayoutCheck::NearestScreen(screen); !near.empty())
          text += " (did you mean '" + near + ".xtx'?)";
        out.push_back({file.generic_string(), 1, 0, text, true});
        continue;
      }
      const std::string bytes = WithoutMark(Read(file));
      Add(out, file, CLayoutCheck::Settings(*keys, bytes.data(), bytes.size()));
    }
  }
  if (const fs::path kvrdir = Folder(dir, "kvrdir"); !kvrdir.empty()) {
    for (const fs::path& file : FilesIn(kvrdir)) {
      // Lists not known by file name are skipped; the name is passed with its own letter case.
      if (const CLayoutCheck::SRowList* list = CLayoutCheck::FindRowList(file.filename().string())) {
        const std::string bytes = WithoutMark(Read(file));
        Add(out, file, CLayoutCheck::Rows(*list, bytes.data(), bytes.size()));
      }
    }
  }
  return out;
}
