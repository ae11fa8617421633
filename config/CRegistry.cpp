/*
 * Reads "key = value" settings text into the one CRegistry's map, checking each known key against
 * its kind and collecting every complaint as "source:line: what". LoadDefaultFiles loads the
 * data-root file and then the user's config file; LoadFile reads a whole file and passes it to
 * LoadText with the file's folder as the base for relative paths. A later load overwrites the same
 * key, so the user's file wins. The getters fold the asked key to lower case, matching how
 * LoadText stores keys.
 */
#include "config/CRegistry.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/CDataPaths.h"

namespace {

// An all-blank line gives "" rather than a bad substr; otherwise " a b \r" gives "a b".
std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}
// ASCII only: bytes of UTF-8 or Shift-JIS text pass through unchanged.
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// Base 0 takes "0x10" as 16 and "010" as 8; any trailing character ("12abc") fails and leaves
// value unchanged.
bool ParseWhole(const std::string& text, long long& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  const long long v = std::strtoll(text.c_str(), &end, 0);
  if (!end || *end != '\0') return false;
  value = v;
  return true;
}

// The keys the program knows, and what each may hold.
enum class EKind { kNumber, kText, kPath, kLanguage };
struct SKey {
  const char* name;
  EKind kind;
  long long min, max;  // numbers only
};
// The largest long long; a min of -kAny is what makes the problem text say just "a number" with no
// range.
constexpr long long kAny = 0x7FFFFFFFFFFFFFFF;
// Names are lower case because LoadText folds each key before FindKey.
constexpr SKey kKeys[] = {
    {"installmode", EKind::kNumber, -kAny, kAny},
    {"wavedirectory", EKind::kText, 0, 0},
    {"scriptmask", EKind::kNumber, 0, 0xFFFFFFFF},
    {"copylines", EKind::kNumber, 0, 1},
    {"speak", EKind::kNumber, 0, 1},
    {"speechlanguage", EKind::kText, 0, 0},
    {"gamename", EKind::kText, 0, 0},
    {"scale", EKind::kNumber, 1, 8},
    {"fullscreen", EKind::kNumber, 0, 1},
    {"mute", EKind::kNumber, 0, 1},
    {"language", EKind::kLanguage, 0, 0},
    {"font", EKind::kPath, 0, 0},
    {"soundfont", EKind::kPath, 0, 0},
    {"screenshotdir", EKind::kPath, 0, 0},
};

const SKey* FindKey(const std::string& name) {
  for (const SKey& k : kKeys)
    if (name == k.name) return &k;
  return nullptr;
}

// With HOME=/home/u, "~/fonts/a.ttf" becomes "/home/u/fonts/a.ttf" (substr(1) keeps the slash);
// without HOME it falls through and is joined to baseDir like any relative path.
std::string ExpandPath(const std::string& value, const std::string& baseDir) {
  if (value.rfind("~/", 0) == 0) {
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + value.substr(1);
  }
  if (baseDir.empty() || std::filesystem::path(value).is_absolute()) return value;
  return (std::filesystem::path(baseDir) / value).string();
}

}  // namespace

CRegistry& CRegistry::Instance() {
  static CRegistry registry;
  return registry;
}

// An empty XDG_CONFIG_HOME falls back to $HOME/.config; with neither set, only the data-root file
// is read.
void CRegistry::LoadDefaultFiles() {
  std::string host;
  if (CDataPaths::ResolveExisting("orvalle.ini", host)) LoadFile(host);
  std::string config;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
    config = xdg;
  else if (const char* home = std::getenv("HOME"); home && *home)
    config = std::string(home) + "/.config";
  if (!config.empty()) LoadFile(config + "/orvalle/orvalle.ini");
}

// False only when the file cannot be opened; problems in its content do not change the answer.
bool CRegistry::LoadFile(const std::string& hostPath) {
  std::ifstream in(hostPath);
  if (!in) return false;
  std::stringstream text;
  text << in.rdbuf();
  LoadText(text.str(), hostPath, std::filesystem::path(hostPath).parent_path().string());
  return true;
}

// Line numbers count every line, blank and comment lines included, so each problem names the
// file's own line.
void CRegistry::LoadText(const std::string& text, const std::string& source, const std::string& baseDir) {
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  auto problem = [&](const std::string& what) {
    m_problems.push_back(source + ":" + std::to_string(number) + ": " + what);
  };
  while (std::getline(lines, line)) {
    ++number;
    if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);  // a UTF-8 mark from an editor
    size_t hash = line.find('#');
    // A '#' anywhere cuts the rest, so no value can hold one.
    if (hash != std::string::npos) line.erase(hash);
    if (Trim(line).empty()) continue;
    size_t eq = line.find('=');
    // No '=' or nothing before it gives an empty key, which is the not-"key = value" case.
    std::string key = eq == std::string::npos ? std::string() : Lower(Trim(line.substr(0, eq)));
    if (key.empty()) {
      problem("not a \"key = value\" line: " + Trim(line));
      continue;
    }
    std::string value = Trim(line.substr(eq + 1));
    const SKey* known = FindKey(key);
    // Unknown keys are stored unchecked, so GetNumber may still fail on them.
    if (!known) {
      // Kept all the same: an older program must not lose what a newer one reads.
      problem("unknown key \"" + key + "\"");
      m_values[key] = value;
      continue;
    }
    // An empty value skips every check and is stored as is.
    if (!value.empty()) {
      long long n = 0;
      // "scale = 9" gives "scale takes a number from 1 to 8, not "9"", and any earlier scale value
      // stays, because of the continue.
      if (known->kind == EKind::kNumber && (!ParseWhole(value, n) || n < known->min || n > known->max)) {
        problem(key + " takes " +
                (known->min == -kAny ? std::string("a number")
                                     : "a number from " + std::to_string(known->min) + " to " + std::to_string(known->max)) +
                ", not \"" + value + "\"");
        continue;
      }
      if (known->kind == EKind::kLanguage) {
        if (Lower(value) != "ja" && Lower(value) != "en") {
          problem(key + " takes ja or en, not \"" + value + "\"");
          continue;
        }
        // Stored folded, so "EN" is kept as "en".
        value = Lower(value);
      }
      if (known->kind == EKind::kPath) value = ExpandPath(value, baseDir);
    }
    m_values[key] = value;
  }
}

// False both for a missing key and for text that is not a whole number.
bool CRegistry::GetNumber(const char* key, long long& value) const {
  auto it = m_values.find(Lower(key));
  return it != m_values.end() && ParseWhole(it->second, value);
}

bool CRegistry::GetString(const char* key, std::string& value) const {
  auto it = m_values.find(Lower(key));
  if (it == m_values.end()) return false;
  value = it->second;
  return true;
}

// Mode starts at 1, so a missing installmode, a wavedirectory that is empty, or one longer than
// 256 bytes all give "cdvaw".
std::string CRegistry::VoiceDirectory() const {
  long long mode = 1;
  std::string dir;
  if (GetNumber("installmode", mode) && mode == 0 && GetString("wavedirectory", dir) && !dir.empty() &&
      dir.size() <= 256)
    return dir;
  return "cdvaw";
}
