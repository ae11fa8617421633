/*
 * Keeps reader problems in arrival order, each Add variant tagging its kind, and ShowProblems
 * reports them. Plain messages become dialogs at once, in order. Missing files and variables are
 * joined with commas, and layout notes are logged one by one, with only the first eight going into
 * the single closing notice.
 */
#include "platform/CProblemList.h"

#include <utility>

#include "platform/CMessages.h"
#include "platform/CPlatform.h"

void CProblemList::Add(std::string text, std::string caption) {
  m_problems.push_back({std::move(text), std::move(caption)});
}

void CProblemList::AddMissingFile(std::string name) {
  // The name goes in text; the fixed caption is not used by ShowProblems.
  m_problems.push_back({std::move(name), "file not found", EKind::kMissingFile});
}

void CProblemList::AddMissingVariable(std::string name) {
  m_problems.push_back({std::move(name), "var not found", EKind::kMissingVariable});
}

void CProblemList::AddLayoutNote(std::string note) {
  m_problems.push_back({std::move(note), "layout", EKind::kLayoutNote});
}

void ShowProblems(const CProblemList& problems) {
  // A notice shows this many layout notes; a long list would only hide the first ones.
  constexpr int kShownNotes = 8;
  std::string files, variables, notes;
  int noteCount = 0;
  for (const CProblemList::SProblem& p : problems) {
    switch (p.kind) {
      case CProblemList::EKind::kMessage: ShowMessageBox(p.text.c_str(), p.caption.c_str(), MB_OK); break;
      case CProblemList::EKind::kMissingFile: files += (files.empty() ? "" : ", ") + p.text; break;
      case CProblemList::EKind::kMissingVariable: variables += (variables.empty() ? "" : ", ") + p.text; break;
      case CProblemList::EKind::kLayoutNote:
        DebugOutputf("layout: %s", p.text.c_str());
        // Counts every note so the overflow line can say how many were left out; for example, 11
        // notes show 8, plus a line for 3.
        if (noteCount++ < kShownNotes) notes += "\n" + p.text;
        break;
    }
  }
  if (noteCount > kShownNotes) notes += "\n" + FormatMessage(EMessage::kMoreLayoutNotes, std::to_string(noteCount - kShownNotes));
  // With only dialog problems, no notice is sent.
  if (files.empty() && variables.empty() && notes.empty()) return;
  std::string text;
  if (!files.empty() || !variables.empty()) {
    std::string what;
    if (!files.empty()) what = FormatMessage(EMessage::kMissingFiles, files);
    if (!variables.empty()) what += (what.empty() ? "" : "; ") + FormatMessage(EMessage::kMissingVariables, variables);
    text = FormatMessage(EMessage::kMissingSummary, what);
  }
  // Layout notes follow the missing summary on a new line, or stand alone when nothing is missing.
  if (!notes.empty()) text += (text.empty() ? "" : "\n") + FormatMessage(EMessage::kLayoutNotes, notes);
  Platform().Notice(text.c_str());
}
