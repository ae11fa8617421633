#pragma once
// Variable names: cell i of kvrdir\var.txt names script variable i.
class CTextList;

class CVarNames {
 public:
  void Attach(const CTextList* list) { m_list = list; }
  // The number of the first non-empty cell equal to name; -1 (after a "var not found" dialog)
  // when there is none.
  int FindVar(const char* name) const;
  // The same lookup without the dialog.
  int Lookup(const char* name) const;
  const char* NameOf(int number) const;

 private:
  const CTextList* m_list = nullptr;
};
