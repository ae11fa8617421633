#pragma once
// Wipes 4 (slide-in: the target slides in from the right behind a 45 degree edge) and 5 (push:
// the old picture moves out to the left at the same time).
#include "effects/wipes/CWipe.h"

class CDiagonalWipe : public CWipe {
 public:
  explicit CDiagonalWipe(bool push) : m_push(push) {}
  void Run(CPicture* from, CPicture* to, int step, int total, const int* fromOffset, const int* toOffset) override;

 private:
  bool m_push;
};
