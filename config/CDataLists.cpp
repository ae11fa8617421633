#include "config/CDataLists.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "config/CLayoutCheck.h"

CDataLists::CDataLists() {
  for (auto& list : m_lists) list = std::make_unique<CTextList>(1000);
  for (auto& list : m_cgLists) list = std::make_unique<CTextList>(1000);
  m_varNames.Attach(m_lists[kVarList].get());
}

CDataLists::~CDataLists() = default;

void CDataLists::ReadVariableNames(CProblemList& problems) { m_lists[kVarList]->Read("kvrdir\\var.txt", problems); }

void CDataLists::ReadOthers(CProblemList& problems) {
  // The lists taken two cells at a time are checked row by row as they are read.
  auto readRows = [&](EList list, const char* name) {
    const std::string path = std::string("kvrdir\\") + name;
    if (m_lists[list]->Read(path.c_str(), problems))
      CLayoutCheck::CheckRowsFile(path.c_str(), *CLayoutCheck::FindRowList(name), problems);
  };
  readRows(kBgmList, "bgmlist.txt");
  m_lists[kSystemSe]->Read("kvrdir\\systemse.txt", problems);
  readRows(kSeList, "selist.txt");
  m_lists[kProject]->Read("kvrdir\\project.txt", problems);
  readRows(kCharaName, "charaname.txt");
  m_lists[kFunction]->Read("kvrdir\\function.txt", problems);
  m_lists[kCommand]->Read("kvrdir\\command.txt", problems);
  m_lists[kSceneVoice]->Read("kvrdir\\scenevoice.txt", problems);
  m_sceneVoices.Build(m_lists[kSceneVoice].get());
  // Named by the tens and units of 1..11: cglist01 .. cglist11.
  for (int g = 0; g < kCgGroups; ++g) {
    char name[64];
    std::snprintf(name, sizeof name, "kvrdir\\cglist%d%d.txt", (g + 1) / 10, (g + 1) % 10);
    m_cgLists[g]->Read(name, problems);
    m_cgCounts[g] = m_cgLists[g]->Count();
  }
}

int CDataLists::NumberOf(int list, const char* name) const {
  // Names stand in the even cells (2n for number n); whatever follows a name is not one.
  const CTextList& cells = *m_lists[list];
  if (!name || name[0] == '\0') return -1;
  for (int i = 0; i < cells.Count(); i += 2)
    if (std::strcmp(cells.GetCell(i), name) == 0) return i / 2;
  return -1;
}

const char* CDataLists::CgName(int group, int index) const {
  return (group >= 0 && group < kCgGroups) ? m_cgLists[group]->GetCell(index) : nullptr;
}

int CDataLists::CgCount(int group) const { return (group >= 0 && group < kCgGroups) ? m_cgCounts[group] : 0; }
