/*
 * Turns a variable name into its cell number in the attached list and back; without a list,
 * lookups answer -1 or null.
 */
#include "config/CVarNames.h"

#include <cstring>

#include "config/CTextList.h"

int CVarNames::Lookup(const char* name) const {
  if (!m_list || !name) return -1;
  for (int i = 0; i < m_list->Count(); ++i) {
    const char* cell = m_list->GetCell(i);
    if (cell[0] != '\0' && std::strcmp(cell, name) == 0) return i;
  }
  return -1;
}

const char* CVarNames::NameOf(int number) const { return m_list ? m_list->GetCell(number) : nullptr; }
