#pragma once
// Wipes 0, 10..13: a cross-fade, level s * 100 / n.
#include "effects/wipes/CWipe.h"

class CCrossFadeWipe : public CWipe {
 public:
  void Run(CPicture* from, CPicture* to, int step, int total, const int* fromOffset, const int* toOffset) override;
  // floor((f*wf + t*wt) / 256) per byte for n pixels; wf + wt <= 256.
  static void BlendRow(std::uint32_t* d, const std::uint32_t* f, const std::uint32_t* t, int n, int wf, int wt);
};
