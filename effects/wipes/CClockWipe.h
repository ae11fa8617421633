#pragma once
// Wipe 9: a hand through the screen centre turns clockwise from 12 o'clock; the swept sector
// shows the target.
#include "effects/wipes/CWipe.h"

class CClockWipe : public CWipe {
 public:
  void Run(CPicture* from, CPicture* to, int step, int total, const int* fromOffset, const int* toOffset) override;
};
