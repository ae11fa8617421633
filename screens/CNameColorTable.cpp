/*
 * Speaker colours are kept as parallel vectors of names and packed colours. Read and
 * ReadFromMemory both load a CTextList and rebuild the table through Take, and Lookup scans the
 * names in order.
 */
#include "screens/CNameColorTable.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "config/CLayoutCheck.h"
#include "config/CTextList.h"

namespace {
// Room for a few hundred speakers.
constexpr int kCells = 4000;

std::uint32_t Component(const char* cell) {
  // A null cell counts as 0, and values are clamped, so "300" gives 255 and "-5" gives 0.
  return static_cast<std::uint32_t>(std::clamp(std::atoi(cell ? cell : "0"), 0, 255));
}
}  // namespace

bool CNameColorTable::Read(const char* fileName, CProblemList& problems) {
  CTextList list(kCells);
  const bool ok = list.Read(fileName, problems);
  // Whatever the layout calls it, the file is read four cells at a time.
  if (ok) CLayoutCheck::CheckRowsFile(fileName, *CLayoutCheck::FindRowList("namecol.txt"), problems);
  // Take runs even after a failed read, which clears the table.
  Take(list);
  return ok;
}

bool CNameColorTable::ReadFromMemory(const char* data, std::size_t size, CProblemList& problems) {
  CTextList list(kCells);
  const bool ok = list.ReadFromMemory(data, size, problems);
  Take(list);
  return ok;
}

bool CNameColorTable::Take(const CTextList& list) {
  m_names.clear();
  m_colours.clear();
  // Trailing cells short of a full group are dropped: 10 cells give 2 entries.
  const int entries = list.Count() / 4;
  for (int i = 0; i < entries; ++i) {
    const char* name = list.GetCell(4 * i);
    // The name is kept with its terminating zero so that strcmp can compare against data().
    m_names.emplace_back(name, name + std::strlen(name) + 1);
    m_colours.push_back(Component(list.GetCell(4 * i + 1)) << 16 | Component(list.GetCell(4 * i + 2)) << 8 |
                        Component(list.GetCell(4 * i + 3)));
  }
  return entries > 0;
}

std::uint32_t CNameColorTable::Lookup(const char* speaker) const {
  if (!speaker) return kWhite;
  for (std::size_t i = 0; i < m_names.size(); ++i)
    if (std::strcmp(m_names[i].data(), speaker) == 0) return m_colours[i];
  return kWhite;
}
