/*
 * Holds what the wipes share: the check that both pictures cover the screen, the normalizing of
 * step and total, and the row-span copy that each wipe layers over a row.
 */
#include "effects/wipes/CWipe.h"

#include <algorithm>
#include <cstring>

#include "graphics/CBackBuffer.h"
#include "graphics/CPicture.h"
#include "platform/CPlatform.h"

// The base Run only logs, so a wipe without its own Run draws nothing.
void CWipe::Run(CPicture*, CPicture*, int, int, const int*, const int*) { DebugOutput("WipeCommon() "); }

bool CWipe::Usable(const CPicture* p) {
  return p && p->IsLoaded() && !p->IsPaletteMode() && p->Pixels() && p->Width() >= CBackBuffer::Width() &&
         p->Height() >= CBackBuffer::Height();
}

bool CWipe::Prepare(CPicture* from, CPicture* to, int& s, int& n) {
  if (!CBackBuffer::Exists() || !Usable(from) || !Usable(to)) return false;
  if (n < 1) n = 1;
  s = std::clamp(s, 0, n);
  return true;
}

void CWipe::CopySpan(int y, int x0, int x1, const CPicture* p, int shift) {
  const int w = CBackBuffer::Width();
  x0 = std::max(x0, 0);
  x1 = std::min(x1, w);
  if (x0 >= x1) return;
  // Spans are clipped to the buffer width, so callers may pass ends outside it. Each pixel is four
  // bytes, and the picture row stride is the picture's own width.
  std::memcpy(CBackBuffer::Pixels() + static_cast<std::size_t>(y) * w + x0,
              p->Pixels() + static_cast<std::size_t>(y) * p->Width() + x0 + shift, static_cast<std::size_t>(x1 - x0) * 4);
}
