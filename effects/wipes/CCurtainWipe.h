#pragma once
// Wipe 1: blocks of 32 columns across the screen, opening like a curtain.
#include "effects/wipes/CWipe.h"

class CCurtainWipe : public CWipe {
 public:
  void Run(CPicture* from, CPicture* to, int step, int total, const int* fromOffset, const int* toOffset) override;
};
