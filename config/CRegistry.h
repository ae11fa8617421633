#pragma once
// The installation settings the game once kept in the system registry ("installmode",
// "wavedirectory") and the player's lasting options, read from a small settings file:
// "orvalle.ini" in the data root, then the user's "$XDG_CONFIG_HOME/orvalle/orvalle.ini" (which
// wins). Lines are "key = value"; '#' starts a comment. Missing files or keys leave the defaults.
// Lines that are not "key = value", unknown keys and values a known key cannot take are collected
// as problems, one per line, named by file and line number.
#include <map>
#include <string>
#include <vector>

class CRegistry {
 public:
  static CRegistry& Instance();

  void Clear() {
    m_values.clear();
    m_problems.clear();
  }
  void LoadDefaultFiles();
  bool LoadFile(const std::string& hostPath);
  // `source` names the text in problems; path values (font, soundfont, screenshotdir) that are
  // relative are taken from `baseDir` when it is given, "~/" from $HOME.
  void LoadText(const std::string& text, const std::string& source = "orvalle.ini", const std::string& baseDir = {});

  bool GetNumber(const char* key, long long& value) const;
  bool GetString(const char* key, std::string& value) const;
  void Set(const std::string& key, const std::string& value) { m_values[key] = value; }

  // "FILE:LINE: what is wrong", in the order met.
  const std::vector<std::string>& Problems() const { return m_problems; }

  // The folder of the voice packs: "cdvaw", unless installmode is 0 and wavedirectory is set.
  std::string VoiceDirectory() const;

 private:
  std::map<std::string, std::string> m_values;
  std::vector<std::string> m_problems;
};
