#include "platform/CProblemList.h"

#include <utility>

#include "platform/CPlatform.h"

void CProblemList::Add(std::string text, std::string caption) {
  m_problems.push_back({std::move(text), std::move(caption)});
}

void ShowProblems(const CProblemList& problems) {
  for (const CProblemList::SProblem& p : problems) ShowMessageBox(p.text.c_str(), p.caption.c_str(), MB_OK);
}
