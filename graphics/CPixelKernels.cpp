/*
 * Chooses the kernel table that CPixelKernels::Active returns. On x86, AVX2 is preferred over
 * SSE2. Elsewhere, or without either, the reference table is used. Select makes the choice again,
 * or forces the reference table.
 */
#include "graphics/CPixelKernels.h"

namespace {
const SPixelKernels* DetectFast() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2")) return &Avx2::kKernels;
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

int CPixelKernels::Supported(const SPixelKernels* tables[], int max) {
  int n = 0;
#if defined(__x86_64__) || defined(__i386__)
  __builtin_cpu_init();
  // SSE2 is listed before AVX2, with at most max entries; the return value is the number filled.
  if (n < max && __builtin_cpu_supports("sse2")) tables[n++] = &Sse2::kKernels;
  if (n < max && __builtin_cpu_supports("avx2")) tables[n++] = &Avx2::kKernels;
#endif
  return n;
}

void CPixelKernels::Select(bool allowFast) {
  const SPixelKernels* fast = allowFast ? DetectFast() : nullptr;
  s_active = fast ? fast : &Ref::kKernels;
}
