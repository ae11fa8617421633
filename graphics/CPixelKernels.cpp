#include "graphics/CPixelKernels.h"

namespace {
const SPixelKernels* DetectFast() {
#if defined(__x86_64__) || defined(__i386__)
  if (__builtin_cpu_supports("sse2")) return &Sse2::kKernels;
#endif
  return nullptr;
}
const SPixelKernels* Best() {
  const SPixelKernels* fast = DetectFast();
  return fast ? fast : &Ref::kKernels;
}
}  // namespace

const SPixelKernels* CPixelKernels::s_active = Best();

const SPixelKernels& CPixelKernels::Reference() { return Ref::kKernels; }
const SPixelKernels* CPixelKernels::Fast() { return DetectFast(); }

void CPixelKernels::Select(bool allowFast) {
  const SPixelKernels* fast = allowFast ? DetectFast() : nullptr;
  s_active = fast ? fast : &Ref::kKernels;
}
