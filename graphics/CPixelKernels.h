#pragma once
// Row kernels behind every blit and screen-wide fill. Each operation exists as a plain scalar
// loop (the reference, graphics/reference/) and, for the hot ones, a vector form
// (graphics/simd/). Both must produce the same bytes; the table in use is chosen once at start-up.
#include <cstdint>

struct SPixelKernels {
  const char* name;
  // Picture to back buffer. n pixels; s source row, d destination row, m mask row.
  void (*copy)(std::uint32_t* d, const std::uint32_t* s, int n);
  void (*key)(std::uint32_t* d, const std::uint32_t* s, int n, std::uint32_t key);
  // Mask blend of Draw: a = 0 keeps d, 255 copies s, else floor(s*a/256) + floor(d*(256-a)/256).
  void (*mask)(std::uint32_t* d, const std::uint32_t* s, const std::uint8_t* m, int n);
  // floor((s*t + d*(256-t)) / 256), saturated to 0..255; any t.
  void (*fade)(std::uint32_t* d, const std::uint32_t* s, int n, int t);
  void (*keyFade)(std::uint32_t* d, const std::uint32_t* s, int n, int t, std::uint32_t key);
  // DrawKeyedFaded with a mask.
  void (*maskFade)(std::uint32_t* d, const std::uint32_t* s, const std::uint8_t* m, int n, int t);
  void (*add)(std::uint32_t* d, const std::uint32_t* s, int n);
  // Screen-wide. col is 0x00RRGGBB.
  void (*fill)(std::uint32_t* d, int n, std::uint32_t col);
  void (*tint)(std::uint32_t* d, int n, std::uint32_t col, int t);          // t 0..256
  void (*mix)(std::uint32_t* d, int n, std::uint32_t col, int k1, int k2);  // k 0..65535
  void (*adjust)(std::uint32_t* d, int n, std::uint32_t col, int ka, int kb);
  void (*tone)(std::uint32_t* d, int n, int red, int green, int blue);  // signed offsets
  // JPEG planes to pixels with the JFIF fixed-point conversion.
  void (*ycc)(std::uint32_t* d, const std::uint8_t* y, const std::uint8_t* cb, const std::uint8_t* cr, int n);
  // Contrast about mid-grey: each colour byte v becomes 128 + floor((v - 128) * k / 256), held
  // to 0..255 (k < 0 gives the negative); the top byte is kept.
  void (*contrast)(std::uint32_t* d, int n, int k);
  // The font's half-size reduction of one row: output x averages (floor) the covered samples of
  // the 2x2 block at 2x of the rows top and bottom (cTop/cBottom nonzero = covered), giving
  // 0x00RRGGBB, and its mask byte is 64 per covered sample (255 for four). A block without any
  // covered sample keeps its pixel, and its mask byte too when keepUncovered, else clears it.
  void (*halve)(std::uint32_t* out, std::uint8_t* mask, const std::uint32_t* top, const std::uint32_t* bottom,
                const std::uint8_t* cTop, const std::uint8_t* cBottom, int n, bool keepUncovered);
  // A row of a glyph's bitmap onto the font's drawing: where on[i] is nonzero, d[i] = col and
  // covered[i] = 1; elsewhere both stay.
  void (*glyph)(std::uint32_t* d, std::uint8_t* covered, const std::uint8_t* on, int n, std::uint32_t col);
};

class CPixelKernels {
 public:
  // The table the blits use. Until Select runs it is the fastest one the processor supports.
  static const SPixelKernels& Active() { return *s_active; }
  static const SPixelKernels& Reference();
  // The best vector table for this processor (AVX2, else SSE2), or nullptr when there is none.
  static const SPixelKernels* Fast();
  // Every vector table this processor can run (for tests that hold each to the reference).
  static int Supported(const SPixelKernels* tables[], int max);
  // Chooses the table once at start-up; tests switch tables to compare them.
  static void Select(bool allowFast);
  static void Use(const SPixelKernels& table) { s_active = &table; }

 private:
  static const SPixelKernels* s_active;
};

namespace Ref {
extern const SPixelKernels kKernels;
}
namespace Sse2 {
extern const SPixelKernels kKernels;
}
namespace Avx2 {
extern const SPixelKernels kKernels;
}
