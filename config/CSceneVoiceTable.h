#pragma once
// The scene gallery's voice table, built from kvrdir\scenevoice.txt: groups opened by "[" cells,
// entries opened by "@" cells, the cells after an "@" belonging to its entry.
class CTextList;

class CSceneVoiceTable {
 public:
  static constexpr int kMaxGroups = 98;
  static constexpr int kMaxEntries = 999;

  void Build(const CTextList* list);

  int GroupStart(int group) const;
  int GroupSize(int group) const;
  int Entry(int group, int entry) const;        // cell number of the entry's "@" cell
  int EntryLength(int group, int entry) const;  // cells of the entry, "@" cell included
  const char* Text(int group, int entry) const;  // the "@" cell after its "@"
  const char* Name(int group, int entry) const;  // second cell unless missing or starting with "!"
  const char* Item(int group, int entry, int k) const;
  int GroupCount() const { return m_groups; }

 private:
  int FlatEntry(int group, int entry) const;  // -1 when out of range
  const CTextList* m_list = nullptr;
  // One slot past the last group and entry holds the closing values.
  int m_groupStart[kMaxGroups + 1] = {};
  int m_groupSize[kMaxGroups + 1] = {};
  int m_entryCell[kMaxEntries + 1] = {};
  // Where each entry's cells stop: the next "[" or "@" cell, or the end of the list. Kept at the
  // build so that a group's last entry is not walked again for every item asked of it.
  int m_entryEnd[kMaxEntries] = {};
  int m_groups = 0;
  int m_entries = 0;
};
