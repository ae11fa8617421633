#pragma once
// The installation settings the game once kept in the system registry ("installmode",
// "wavedirectory") and a few of our own, read from a small settings file: "orvalle.ini" in the
// data root, then the user's "$XDG_CONFIG_HOME/orvalle/orvalle.ini" (which wins). Lines are
// "key = value"; '#' starts a comment. Missing files or keys leave the defaults.
#include <map>
#include <string>

class CRegistry {
 public:
  static CRegistry& Instance();

  void Clear() { m_values.clear(); }
  void LoadDefaultFiles();
  bool LoadFile(const std::string& hostPath);
  void LoadText(const std::string& text);

  bool GetNumber(const char* key, long long& value) const;
  bool GetString(const char* key, std::string& value) const;
  void Set(const std::string& key, const std::string& value) { m_values[key] = value; }

  // The folder of the voice packs: "cdvaw", unless installmode is 0 and wavedirectory is set.
  std::string VoiceDirectory() const;

 private:
  std::map<std::string, std::string> m_values;
};
