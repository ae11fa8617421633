/*
 * Load walks the folder recursively, collects each regular file's path relative to it with '/'
 * separators, and hands these with the two list texts to LoadFromMemory. That call lower-cases the
 * paths into the file set and parses the lists. Voice tables under cdvaw/ are added only after it,
 * because it clears the voice map. Every lookup lower-cases its argument as well, so matching
 * ignores letter case. Load sets the list flags again at the end, so a list file that exists but
 * is empty counts as a list of 0 rather than -1.
 */
#include "tools/scriptc/CDataTreeIndex.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "audio/CVoiceTableCache.h"
#include "config/CTextList.h"
#include "platform/CProblemList.h"

namespace fs = std::filesystem;

namespace {
// Only ASCII letters change; other bytes, such as those of Shift-JIS or UTF-8 characters, pass
// through untouched.
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}
}  // namespace

std::vector<std::string> CDataTreeIndex::Names(const std::string& listText) {
  // The lists come in pairs: a file name, then its title.
  CTextList list;
  CProblemList problems;
  // Problems the reader reports are collected here and dropped; whatever cells it produced are
  // still used.
  list.ReadFromMemory(listText.data(), listText.size(), problems);
  std::vector<std::string> names;
  // Takes cells 0, 2, 4 and so on, skipping the titles; a null cell becomes an empty name so later
  // numbers keep their place. Example: cells a, "Title A", b, "Title B" give names a and b, so
  // piece 1 is b.
  for (int i = 0; i < list.Count(); i += 2) names.push_back(list.GetCell(i) ? list.GetCell(i) : "");
  return names;
}

bool CDataTreeIndex::Load(const std::string& dir, std::string& error) {
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    error = "the data tree " + dir + " is not a folder";
    return false;
  }
  std::vector<std::string> files;
  // The error code ends the walk at its first failure, and that failure is reported below instead
  // of what was read so far.
  for (auto it = fs::recursive_directory_iterator(dir, fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
    if (it->is_regular_file(ec)) files.push_back(fs::relative(it->path(), dir, ec).generic_string());
  if (ec) {
    error = "cannot read the data tree " + dir + ": " + ec.message();
    return false;
  }
  // `name` must already be lower case, since it is compared with the lowered path; the first match
  // wins, and a file that cannot be opened still gives true with empty text.
  auto read = [&](const char* name, std::string& text) {
    for (const std::string& f : files)
      if (Lower(f) == name) {
        std::ifstream in(fs::path(dir) / f, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        text = s.str();
        return true;
      }
    return false;
  };
  std::string bgm, se;
  const bool haveBgm = read("kvrdir/bgmlist.txt", bgm), haveSe = read("kvrdir/selist.txt", se);
  LoadFromMemory(files, bgm, se);
  for (const std::string& f : files) {
    const std::string lower = Lower(f);
    // Exactly 12 characters means "cdvaw/", two prefix characters, then ".vtb", as in
    // "cdvaw/ab.vtb"; characters 6 and 7 are the prefix.
    if (lower.size() == 12 && lower.rfind("cdvaw/", 0) == 0 && lower.compare(8, 4, ".vtb") == 0) {
      std::string bytes;
      read(lower.c_str(), bytes);
      AddVoiceTable(lower.substr(6, 2), bytes);
    }
  }
  // Overrides LoadFromMemory's guess, which treats empty text as no list.
  m_hasBgmList = haveBgm;
  m_hasSeList = haveSe;
  return true;
}

void CDataTreeIndex::LoadFromMemory(const std::vector<std::string>& files, const std::string& bgmList,
                                    const std::string& seList) {
  m_files.clear();
  m_voices.clear();
  for (const std::string& f : files) m_files.insert(Lower(f));
  m_music = Names(bgmList);
  m_sounds = Names(seList);
  m_hasBgmList = !bgmList.empty();
  m_hasSeList = !seList.empty();
  m_loaded = true;
}

void CDataTreeIndex::AddVoiceTable(const std::string& prefix, const std::string& bytes) {
  // Entries of a name and the voice's offset; the last entry only closes the one before it.
  std::set<std::string>& names = m_voices[Lower(prefix)];
  // Bytes past kMaxTableBytes are ignored, and the division drops a trailing partial entry.
  const std::size_t entries = std::min<std::size_t>(bytes.size(), CVoiceTableCache::kMaxTableBytes) / CVoiceTableCache::kEntryBytes;
  // `i + 1 < entries` skips the last whole entry; with fewer than two entries nothing is added,
  // and there is no underflow when entries is 0.
  for (std::size_t i = 0; i + 1 < entries; ++i) {
    const char* name = bytes.data() + i * CVoiceTableCache::kEntryBytes;
    // strnlen stops at the first zero byte or at kNameBytes, so a name that fills its field needs
    // no terminator.
    names.insert(Lower(std::string(name, strnlen(name, CVoiceTableCache::kNameBytes))));
  }
}

bool CDataTreeIndex::HasVoice(const std::string& name, std::string& table) const {
  // `table` is set even when the voice is missing, so the caller can name the table in its
  // warning; a one-letter name uses that one letter as its prefix.
  table = "cdvaw/" + Lower(name.substr(0, 2)) + ".vtb";
  auto it = m_voices.find(Lower(name.substr(0, 2)));
  return it != m_voices.end() && it->second.count(Lower(name)) != 0;
}

bool CDataTreeIndex::Has(const std::string& relativePath) const { return m_files.count(Lower(relativePath)) != 0; }

std::string CDataTreeIndex::PicturePath(const std::string& name) {
  // Only the folder part is lowered; the file name keeps its case, which Has ignores anyway.
  return "dwq/" + Lower(name.substr(0, 2)) + "/" + name + ".dwq";
}
