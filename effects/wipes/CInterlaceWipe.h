#pragma once
// Wipe 3: row pairs; upper rows fill with the target from the bottom, lower rows from the top.
#include "effects/wipes/CWipe.h"

class CInterlaceWipe : public CWipe {
 public:
  void Run(CPicture* from, CPicture* to, int step, int total, const int* fromOffset, const int* toOffset) override;
};
