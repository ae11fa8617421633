#pragma once
// Wipes 6 and 8 (iris open: the target inside a growing circle) and 7 (iris close: the source
// inside a shrinking circle, the target outside).
#include "effects/wipes/CWipe.h"

class CIrisWipe : public CWipe {
 public:
  explicit CIrisWipe(bool close) : m_close(close) {}
  void Run(CPicture* from, CPicture* to, int step, int total, const int* fromOffset, const int* toOffset) override;

 private:
  bool m_close;
};
