#pragma once
// What the compiler knows of a game's data tree when it is given one: which files it holds
// (compared without letter case, as the engine opens them), the music and sound lists and the
// voice tables, so that a script can be warned about numbers beyond the lists and names that name
// nothing there.
#include <map>
#include <set>
#include <string>
#include <vector>

class CDataTreeIndex {
 public:
  // Indexes the folder; false (and why) when it is not a readable folder.
  bool Load(const std::string& dir, std::string& error);
  // For tests: the same from relative paths ("dwq/bg/bg_room.dwq") and list texts.
  void LoadFromMemory(const std::vector<std::string>& files, const std::string& bgmList, const std::string& seList);

  // A voice table's bytes (cdvaw/PREFIX.vtb) under its two-letter prefix.
  void AddVoiceTable(const std::string& prefix, const std::string& bytes);

  bool Loaded() const { return m_loaded; }
  bool Has(const std::string& relativePath) const;
  // -1 when the tree has no such list.
  int MusicCount() const { return m_hasBgmList ? static_cast<int>(m_music.size()) : -1; }
  int SoundCount() const { return m_hasSeList ? static_cast<int>(m_sounds.size()) : -1; }
  // The file names the lists give piece or sound n (valid for 0 <= n < count).
  const std::string& MusicName(int n) const { return m_music[static_cast<std::size_t>(n)]; }
  const std::string& SoundName(int n) const { return m_sounds[static_cast<std::size_t>(n)]; }

  // Whether the voice table of the name's prefix lists the voice; `table` names that table.
  bool HasVoice(const std::string& name, std::string& table) const;

  // Where the engine looks for them.
  static std::string PicturePath(const std::string& name);  // dwq/<first two letters>/NAME.dwq
  static std::string MusicPath(const std::string& name) { return "bgm/" + name + ".mid"; }
  static std::string SoundPath(const std::string& name) { return "vaw/se/" + name + ".vaw"; }

 private:
  static std::vector<std::string> Names(const std::string& listText);

  bool m_loaded = false, m_hasBgmList = false, m_hasSeList = false;
  std::set<std::string> m_files;  // lower case, '/' separated
  std::vector<std::string> m_music, m_sounds;
  std::map<std::string, std::set<std::string>> m_voices;  // lower-case prefix -> lower-case names
};
