#pragma once
// Wipe 2: the curtain on rows, blocks of 32 rows down the screen.
#include "effects/wipes/CWipe.h"

class CCurtain2Wipe : public CWipe {
 public:
  void Run(CPicture* from, CPicture* to, int step, int total, const int* fromOffset, const int* toOffset) override;
};
