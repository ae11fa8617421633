#pragma once
// The scene table (kvrdir\scene.dat): scene groups, the script each scene belongs to, the
// entry labels of its segments and the seen flags of those segments. The scene gallery and the
// replay work from it.
#include <cstddef>
#include <cstdint>
#include <vector>

class CProblemList;

class CSceneTable {
 public:
  // The built-in one-scene table until something is loaded.
  CSceneTable();

  // Loads "kvrdir\scene.dat"; a missing file keeps the built-in table and is added to problems.
  void Load(CProblemList& problems);
  // Takes the table from the bytes of a scene.dat file (which must hold at least its size word).
  void LoadFromBytes(const std::uint8_t* data, std::size_t size);

  int GroupCount() const { return m_groupCount; }
  bool IsBuiltIn() const { return m_builtIn; }
  // Groups that the file announced but did not hold completely (they are left out).
  int DroppedGroups() const { return m_droppedGroups; }

  int SceneCount(int group) const;
  int MarkedCount(int group) const;
  int ScriptOf(int group, int scene) const;
  bool IsMarked(int group, int scene) const;
  int SegmentCount(int group, int scene) const;
  int SegmentLabel(int group, int scene, int segment) const;  // -1 outside the table
  int SegmentFlag(int group, int scene, int segment) const;   // -1: the segment has no seen flag

 private:
  void UseBuiltIn();
  void Index();
  int Record(int group, int scene) const;  // word position of the scene's record, -1 outside
  std::int32_t SegmentWord(int group, int scene, int segment) const;

  std::vector<std::int32_t> m_words;
  int m_groupCount = 0;
  int m_droppedGroups = 0;
  bool m_builtIn = false;
  std::vector<int> m_groupFirst, m_groupScenes, m_groupMarked;
  std::vector<int> m_records;
};
