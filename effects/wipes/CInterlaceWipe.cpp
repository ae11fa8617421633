#include "effects/wipes/CInterlaceWipe.h"

#include "graphics/CBackBuffer.h"

void CInterlaceWipe::Run(CPicture* from, CPicture* to, int s, int n, const int*, const int*) {
  if (!Prepare(from, to, s, n)) return;
  const int W = CBackBuffer::Width(), half = CBackBuffer::Height() / 2;
  const int r = static_cast<int>(static_cast<long long>(s) * half / n);
  // Pair i counts from half - 1 at the top down to 0 at the bottom, so that r pairs of each
  // kind are filled: none at the first step, all at the last.
  for (int p = 0; p < half; ++p) {
    const int i = half - 1 - p;
    CopySpan(2 * p, 0, W, i < r ? to : from);
    CopySpan(2 * p + 1, 0, W, i >= half - r ? to : from);
  }
}
