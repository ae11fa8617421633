/*
 * Build walks the list's cells once, recording group starts and sizes and each entry's first and
 * past-last cell in fixed arrays. The getters map (group, entry) to a flat entry through FlatEntry
 * and read cells back from the same list. The list must therefore outlive the table and stay
 * unchanged after Build. "@" cells before the first "[" take flat numbers but belong to no group.
 */
#include "config/CSceneVoiceTable.h"

#include "config/CTextList.h"

void CSceneVoiceTable::Build(const CTextList* list) {
  m_list = list;
  m_groups = m_entries = 0;
  for (auto& v : m_groupStart) v = 0;
  for (auto& v : m_groupSize) v = 0;
  for (auto& v : m_entryCell) v = 0;
  for (auto& v : m_entryEnd) v = 0;
  if (!list) return;
  // j counts groups, i entries, c the entries of the current group.
  int j = 0, i = 0, c = 0;
  int open = -1;  // the entry whose end is the next "[" or "@" cell
  const int cells = list->Count();
  for (int n = 0; n < cells; ++n) {
    const char* cell = list->GetCell(n);
    // Closes the open entry first, so both the group and entry branches below see it ended at n.
    if ((cell[0] == '[' || cell[0] == '@') && open >= 0) {
      m_entryEnd[open] = n;
      open = -1;
    }
    if (cell[0] == '[') {
      // Groups past kMaxGroups are still counted in j but not stored; m_groups is clamped below.
      if (j <= kMaxGroups) m_groupStart[j] = i;
      if (j > 0 && j - 1 < kMaxGroups) m_groupSize[j - 1] = c;
      c = 0;
      ++j;
    } else if (cell[0] == '@') {
      if (i < kMaxEntries) m_entryCell[i] = n, open = i;
      ++i;
      ++c;
    }
  }
  // Trace for cells "[","@a","x","@b","[","[","@c": entryCell 1,3,6; entryEnd 3,4,7; groupStart
  // 0,2,2,3; groupSize 2,0,1.
  if (open >= 0) m_entryEnd[open] = cells;
  if (j <= kMaxGroups) m_groupStart[j] = i;
  if (j > 0 && j - 1 < kMaxGroups) m_groupSize[j - 1] = c;
  // The closing slot past the last entry.
  if (i <= kMaxEntries) m_entryCell[i] = cells + 1;
  m_groups = j < kMaxGroups ? j : kMaxGroups;
  m_entries = i < kMaxEntries ? i : kMaxEntries;
}

// Accepts group == m_groups, the closing slot holding the total entry count.
int CSceneVoiceTable::GroupStart(int group) const {
  return (group >= 0 && group <= m_groups) ? m_groupStart[group] : 0;
}

int CSceneVoiceTable::GroupSize(int group) const {
  return (group >= 0 && group < m_groups) ? m_groupSize[group] : 0;
}

// Also answers -1 for a flat number past the stored entries, when a file had more than
// kMaxEntries.
int CSceneVoiceTable::FlatEntry(int group, int entry) const {
  if (group < 0 || group >= m_groups || entry < 0 || entry >= GroupSize(group)) return -1;
  int flat = m_groupStart[group] + entry;
  return flat < m_entries ? flat : -1;
}

int CSceneVoiceTable::Entry(int group, int entry) const {
  int flat = FlatEntry(group, entry);
  return flat < 0 ? -1 : m_entryCell[flat];
}

int CSceneVoiceTable::EntryLength(int group, int entry) const {
  int flat = FlatEntry(group, entry);
  if (flat < 0) return 0;
  // In the trace, entry 0 of group 0 has length 3 - 1 = 2.
  if (entry + 1 < GroupSize(group)) return m_entryCell[flat + 1] - m_entryCell[flat];
  // The group's last entry runs up to the next "[" cell (or the end of the list), even when
  // empty groups stand between it and the next entry.
  return m_entryEnd[flat] - m_entryCell[flat];
}

const char* CSceneVoiceTable::Text(int group, int entry) const {
  int cell = Entry(group, entry);
  const char* text = (cell >= 0 && m_list) ? m_list->GetCell(cell) : nullptr;
  // Skips the leading "@": "@a" gives "a".
  return text ? text + 1 : nullptr;
}

const char* CSceneVoiceTable::Name(int group, int entry) const {
  int cell = Entry(group, entry);
  if (cell < 0 || EntryLength(group, entry) < 2 || !m_list) return nullptr;
  const char* name = m_list->GetCell(cell + 1);
  if (!name || name[0] == '!') return nullptr;
  return name;
}

// k counts from the entry's third cell, so an entry of length 2 has no items.
const char* CSceneVoiceTable::Item(int group, int entry, int k) const {
  int cell = Entry(group, entry);
  if (cell < 0 || k < 0 || k >= EntryLength(group, entry) - 2 || !m_list) return nullptr;
  return m_list->GetCell(cell + k + 2);
}
