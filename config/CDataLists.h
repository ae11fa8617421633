#pragma once
// The data lists of kvrdir read at start: script names, variables, music, sounds, characters,
// the game's commands and functions, the scene voices and the eleven CG lists, with the lookups
// built on them.
#include <memory>

#include "config/CSceneVoiceTable.h"
#include "config/CTextList.h"
#include "config/CVarNames.h"

class CProblemList;

class CDataLists {
 public:
  enum EList { kSystemSe, kBgmList, kProject, kVarList, kSeList, kCharaName, kFunction, kCommand, kSceneVoice, kListCount };
  static constexpr int kCgGroups = 11;

  CDataLists();
  ~CDataLists();
  CDataLists(const CDataLists&) = delete;
  CDataLists& operator=(const CDataLists&) = delete;

  // Reads the variable names first (kvrdir\var.txt), so that lookups may follow before the rest.
  // What goes wrong (a missing list, a cell too long) is added to problems in reading order.
  void ReadVariableNames(CProblemList& problems);
  // Reads every other list and the CG lists, in the game's order.
  void ReadOthers(CProblemList& problems);

  [[nodiscard]] const CTextList& List(EList which) const { return *m_lists[which]; }
  [[nodiscard]] const CVarNames& VarNames() const { return m_varNames; }
  [[nodiscard]] const CSceneVoiceTable& SceneVoices() const { return m_sceneVoices; }
  // Cell `index` of CG list `group` (0..10); nullptr outside.
  [[nodiscard]] const char* CgName(int group, int index) const;
  [[nodiscard]] int CgCount(int group) const;
  // The entry number of a name in command.txt or function.txt: its cell halved (an absent name
  // gives 0).
  // The number of a game command or function by its name; -1 (matching none) when the list lacks it.
  [[nodiscard]] int CommandNumber(const char* name) const { return NumberOf(kCommand, name); }
  [[nodiscard]] int FunctionNumber(const char* name) const { return NumberOf(kFunction, name); }

 private:
  [[nodiscard]] int NumberOf(int list, const char* name) const;

  std::unique_ptr<CTextList> m_lists[kListCount];
  std::unique_ptr<CTextList> m_cgLists[kCgGroups];
  int m_cgCounts[kCgGroups] = {};
  CVarNames m_varNames;
  CSceneVoiceTable m_sceneVoices;
};
