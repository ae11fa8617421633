#pragma once
// Pixel helpers shared by the effect kinds: integer rounding rules, colour packing, and the row
// draws that several kinds use (row-shift and partial-row draws through a picture's mask).
#include <cstddef>
#include <cstdint>

class CPicture;

class CEffectPixels {
 public:
  static int Clamp(long long v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : static_cast<int>(v)); }
  static std::uint32_t Rgb(int r, int g, int b) {
    return static_cast<std::uint32_t>(Clamp(r, 0, 255)) << 16 | static_cast<std::uint32_t>(Clamp(g, 0, 255)) << 8 |
           static_cast<std::uint32_t>(Clamp(b, 0, 255));
  }
  static int Byte(std::uint32_t p, int i) { return static_cast<int>((p >> (8 * i)) & 0xFF); }
  static long long FloorDiv(long long a, long long b) {
    if (b == 0) b = 1;
    if (b < 0) a = -a, b = -b;
    return a >= 0 ? a / b : -((-a + b - 1) / b);
  }
  // The non-negative remainder; a divisor of 0 counts as 1.
  static long long Mod(long long a, long long b) {
    if (b == 0) return 0;
    if (b < 0) b = -b;
    const long long r = a % b;
    return r < 0 ? r + b : r;
  }
  // a / b with halves rounded away from zero (b > 0).
  static long long RoundAway(long long a, long long b) {
    if (b <= 0) b = 1;
    return (a >= 0 ? a + b / 2 : a - b / 2) / b;
  }
  // a / b rounded by adding half the divisor before dividing (halves up).
  static long long RoundUp(long long a, long long b) {
    if (b <= 0) b = 1;
    return FloorDiv(a + b / 2, b);
  }

  // Moves a box of rows by one row: sums[i] += in[i] - out[i] over n bytes (out may be null).
  // 16-bit sums wrap, and a sum that ends in range is exact whatever the steps between wrapped.
  static void SlideSums(std::uint16_t* sums, const std::uint8_t* in, const std::uint8_t* out, long long n);

  // Per byte floor(s*a/256) + floor(d*b/256), for a + b at most 256: two bytes to a multiply.
  static std::uint32_t Weigh(std::uint32_t s, std::uint32_t d, std::uint32_t a, std::uint32_t b) {
    constexpr std::uint32_t k = 0x00FF00FFu;
    const std::uint32_t lo = (((s & k) * a >> 8) & k) + (((d & k) * b >> 8) & k);
    const std::uint32_t hi = ((((s >> 8) & k) * a >> 8) & k) + ((((d >> 8) & k) * b >> 8) & k);
    return lo | hi << 8;
  }
  // Per byte floor((s*t + d*(256-t)) / 256), t in 0..256.
  static std::uint32_t Mix(std::uint32_t s, std::uint32_t d, std::uint32_t t) {
    constexpr std::uint32_t k = 0x00FF00FFu;
    const std::uint32_t lo = ((s & k) * t + (d & k) * (256 - t)) >> 8 & k;
    const std::uint32_t hi = (((s >> 8) & k) * t + ((d >> 8) & k) * (256 - t)) >> 8 & k;
    return lo | hi << 8;
  }

  // Kinds 92 and 93: rows of (sx, sy, w, h) drawn at (dx, dy + r), row r moved by offsets[r].
  // Masked: t = 0 keeps the screen, 255 copies, else floor(t*p/256) + floor((255-t)*d/256).
  // A masked draw of a picture without a mask draws nothing.
  static void RowShiftDraw(const CPicture& picture, int sx, int sy, int w, int h, int dx, int dy, const int* offsets,
                           bool masked);
  // Kind 86: rows of (sx, sy, w, h) at (dx, dy) through the mask (the blend of Draw), row r only
  // up to screen column limits[r] (exclusive) or only from it.
  static void DrawRowsUpTo(const CPicture& picture, int sx, int sy, int w, int h, int dx, int dy, const int* limits);
  static void DrawRowsFrom(const CPicture& picture, int sx, int sy, int w, int h, int dx, int dy, const int* limits);
  // Every byte of n pixels through a table.
  static void MapBytes(std::uint32_t* d, std::size_t n, const std::uint8_t* table);
  // Moves the back buffer by (dx, dy); what is uncovered turns black.
  static void ShiftScreen(int dx, int dy);
  // One back-buffer row moved sideways by d in place; uncovered pixels black.
  static void ShiftRow(std::uint32_t* row, int width, int d);
};
