#pragma once
// Variable names: cell i of kvrdir\var.txt names script variable i.
class CTextList;

class CVarNames {
 public:
  void Attach(const CTextList* list) { m_list = list; }
  // The number of the first non-empty cell equal to name, or -1 when there is none; whoever asks
  // decides whether a missing name is worth reporting.
  int Lookup(const char* name) const;
  const char* NameOf(int number) const;

 private:
  const CTextList* m_list = nullptr;
};
