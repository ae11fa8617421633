#pragma once
// What a reader met on its way, in the order it met it: each problem is the text and caption of
// the message a player would be shown. Readers only add to a list; the caller that owns it
// decides whether, when and how to tell anyone.
#include <cstddef>
#include <string>
#include <vector>

class CProblemList {
 public:
  // A missing file or variable the game can do without is told in one summary line with the
  // others of its kind, and what an author got wrong in a layout file or list ("path:line: what")
  // in the same notice; any other problem gets a dialog of its own.
  enum class EKind { kMessage, kMissingFile, kMissingVariable, kLayoutNote };
  struct SProblem {
    std::string text, caption;
    EKind kind = EKind::kMessage;
  };

  void Add(std::string text, std::string caption);
  void AddMissingFile(std::string name);
  void AddMissingVariable(std::string name);
  void AddLayoutNote(std::string note);
  void Add(const SProblem& problem) { m_problems.push_back(problem); }
  [[nodiscard]] bool IsEmpty() const { return m_problems.empty(); }
  [[nodiscard]] std::size_t Count() const { return m_problems.size(); }
  [[nodiscard]] const SProblem& operator[](std::size_t index) const { return m_problems[index]; }
  [[nodiscard]] std::vector<SProblem>::const_iterator begin() const { return m_problems.begin(); }
  [[nodiscard]] std::vector<SProblem>::const_iterator end() const { return m_problems.end(); }
  void Clear() { m_problems.clear(); }

 private:
  std::vector<SProblem> m_problems;
};

// The top level's way of telling the player: one OK message box per problem, in order, then one
// notice that names every missing file and variable and the first layout notes (all of them go
// to the diagnostic lines).
void ShowProblems(const CProblemList& problems);
