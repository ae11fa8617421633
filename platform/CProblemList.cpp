#include "platform/CProblemList.h"

#include <utility>

#include "platform/CMessages.h"
#include "platform/CPlatform.h"

void CProblemList::Add(std::string text, std::string caption) {
  m_problems.push_back({std::move(text), std::move(caption)});
}

void CProblemList::AddMissingFile(std::string name) {
  m_problems.push_back({std::move(name), "file not found", EKind::kMissingFile});
}

void CProblemList::AddMissingVariable(std::string name) {
  m_problems.push_back({std::move(name), "var not found", EKind::kMissingVariable});
}

void ShowProblems(const CProblemList& problems) {
  std::string files, variables;
  for (const CProblemList::SProblem& p : problems) {
    switch (p.kind) {
      case CProblemList::EKind::kMessage: ShowMessageBox(p.text.c_str(), p.caption.c_str(), MB_OK); break;
      case CProblemList::EKind::kMissingFile: files += (files.empty() ? "" : ", ") + p.text; break;
      case CProblemList::EKind::kMissingVariable: variables += (variables.empty() ? "" : ", ") + p.text; break;
    }
  }
  if (files.empty() && variables.empty()) return;
  std::string what;
  if (!files.empty()) what = FormatMessage(EMessage::kMissingFiles, files);
  if (!variables.empty()) what += (what.empty() ? "" : "; ") + FormatMessage(EMessage::kMissingVariables, variables);
  Platform().Notice(FormatMessage(EMessage::kMissingSummary, what).c_str());
}
