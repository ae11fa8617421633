// The reference forms of the row kernels: one pixel, one byte at a time, written straight from
// the formulas. The vector forms are checked against these byte for byte.
#include <algorithm>

#include "graphics/CPixelKernels.h"

namespace Ref {
namespace {

inline int Byte(std::uint32_t p, int i) { return static_cast<int>((p >> (8 * i)) & 0xFF); }
inline int Clamp255(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

// Applies f to each of the four bytes (the top byte is a channel like the others).
template <class F>
inline std::uint32_t PerByte(std::uint32_t s, std::uint32_t d, F f) {
  std::uint32_t r = 0;
  // Each result is masked to 8 bits, so f must keep its value in 0..255 itself.
  for (int i = 0; i < 4; ++i) r |= static_cast<std::uint32_t>(f(Byte(s, i), Byte(d, i)) & 0xFF) << (8 * i);
  return r;
}

// floor(x / 256) for any sign; >> on signed values is arithmetic in C++20.
inline int FloorDiv256(int x) { return x >> 8; }

inline std::uint32_t Fade(std::uint32_t s, std::uint32_t d, int t) {
  // Example: t = 128, sb = 200, db = 100 gives (25600 + 12800) >> 8 = 150. A t outside 0..256 can
  // push the sum out of range, which the clamp holds.
  return PerByte(s, d, [t](int sb, int db) { return Clamp255(FloorDiv256(sb * t + db * (256 - t))); });
}

void Copy(std::uint32_t* d, const std::uint32_t* s, int n) {
  for (int i = 0; i < n; ++i) d[i] = s[i];
}

void Key(std::uint32_t* d, const std::uint32_t* s, int n, std::uint32_t key) {
  for (int i = 0; i < n; ++i)
    if (s[i] != key) d[i] = s[i];
}

void Mask(std::uint32_t* d, const std::uint32_t* s, const std::uint8_t* m, int n) {
  for (int i = 0; i < n; ++i) {
    const int a = m[i];
    if (a == 0) continue;
    if (a == 255) {
      d[i] = s[i];
      continue;
    }
    // Each term is floored on its own, so the result can fall below a single division. Example: a
    // = 1, sb = db = 255 gives 0 + 254 = 254.
    d[i] = PerByte(s[i], d[i], [a](int sb, int db) { return sb * a / 256 + db * (256 - a) / 256; });
  }
}

void FadeRow(std::uint32_t* d, const std::uint32_t* s, int n, int t) {
  for (int i = 0; i < n; ++i) d[i] = Fade(s[i], d[i], t);
}

void KeyFade(std::uint32_t* d, const std::uint32_t* s, int n, int t, std::uint32_t key) {
  for (int i = 0; i < n; ++i)
    if (s[i] != key) d[i] = Fade(s[i], d[i], t);
}

void MaskFade(std::uint32_t* d, const std::uint32_t* s, const std::uint8_t* m, int n, int t) {
  for (int i = 0; i < n; ++i) {
    const int a = m[i];
    if (a == 0) continue;
    if (a == 255) {
      // A fully opaque mask byte uses Fade with t itself; only partial mask bytes go through k
      // below.
      d[i] = Fade(s[i], d[i], t);
      continue;
    }
    // An opacity never leaves 0..255, whatever level the caller passes.
    const int k = std::clamp(FloorDiv256(a * t), 0, 255);
    // The weights sum to 255 over 256, so even k = 255 with sb = 255 and db = 0 gives 65025 / 256
    // = 254.
    d[i] = PerByte(s[i], d[i], [k](int sb, int db) { return (sb * k + db * (255 - k)) / 256; });
  }
}

void Add(std::uint32_t* d, const std::uint32_t* s, int n) {
  // Sums saturate at 255 per byte, the top byte included.
  for (int i = 0; i < n; ++i) d[i] = PerByte(s[i], d[i], [](int sb, int db) { return std::min(255, sb + db); });
}

void Fill(std::uint32_t* d, int n, std::uint32_t col) {
  for (int i = 0; i < n; ++i) d[i] = col;
}

void Tint(std::uint32_t* d, int n, std::uint32_t col, int t) {
  for (int i = 0; i < n; ++i)
    d[i] = PerByte(col, d[i], [t](int cb, int db) { return (cb * t + db * (256 - t)) / 256; });
}

void Mix(std::uint32_t* d, int n, std::uint32_t col, int k1, int k2) {
  for (int i = 0; i < n; ++i)
    d[i] = PerByte(col, d[i], [k1, k2](int cb, int db) {
      // The col term is floored before it is doubled, so it moves in steps of 2. Example: cb = 255
      // and k2 = 32768 gives 2 * 127 = 254. The d term is doubled before the division.
      return static_cast<int>(std::min<long long>(255, 2LL * db * k1 / 65536 + 2 * (static_cast<long long>(cb) * k2 / 65536)));
    });
}

void Adjust(std::uint32_t* d, int n, std::uint32_t col, int ka, int kb) {
  for (int i = 0; i < n; ++i)
    d[i] = PerByte(col, d[i], [ka, kb](int cb, int db) {
      // Unlike Mix, both products are doubled before the division. Example: cb = 255, kb = 32768
      // gives 255.
      return static_cast<int>(std::min<long long>(255, 2LL * db * ka / 65536 + 2LL * cb * kb / 65536));
    });
}

void Tone(std::uint32_t* d, int n, int red, int green, int blue) {
  // Offsets follow byte order (blue in the lowest byte); the top byte gets 0, so it stays
  // unchanged.
  const int off[4] = {blue, green, red, 0};
  for (int i = 0; i < n; ++i) {
    std::uint32_t r = 0;
    for (int b = 0; b < 4; ++b) {
      const long long v = static_cast<long long>(Byte(d[i], b)) + off[b];
      r |= static_cast<std::uint32_t>(v < 0 ? 0 : (v > 255 ? 255 : v)) << (8 * b);
    }
    d[i] = r;
  }
}

// JFIF in fixed point: factors 1.402, 0.34414, 0.71414 and 1.772 in units of 1/16384, applied
// to 4u and 4v and divided by 65536 with floor.
void Ycc(std::uint32_t* d, const std::uint8_t* y, const std::uint8_t* cb, const std::uint8_t* cr, int n) {
  for (int i = 0; i < n; ++i) {
    const int u = cb[i] - 128, v = cr[i] - 128, yy = y[i];
    // Example: y = 100, cr = 255 gives v = 127 and (4 * 127 * 22970) >> 16 = 178, so r = 278,
    // clamped to 255.
    const int r = Clamp255(yy + ((4 * v * 22970) >> 16));
    const int g = Clamp255(yy + ((4 * u * -5637) >> 16) + ((4 * v * -11699) >> 16));
    const int b = Clamp255(yy + ((4 * u * 29032) >> 16));
    // The top byte of the result is always 0.
    d[i] = static_cast<std::uint32_t>(r << 16 | g << 8 | b);
  }
}

void Contrast(std::uint32_t* d, int n, int k) {
  for (int i = 0; i < n; ++i) {
    std::uint32_t r = d[i] & 0xFF000000u;
    for (int b = 0; b < 3; ++b) {
      // Wide enough for any k; >> floors.
      const long long v = 128 + ((static_cast<long long>(Byte(d[i], b)) - 128) * k >> 8);
      r |= static_cast<std::uint32_t>(v < 0 ? 0 : (v > 255 ? 255 : v)) << (8 * b);
    }
    d[i] = r;
  }
}

void Halve(std::uint32_t* out, std::uint8_t* mask, const std::uint32_t* top, const std::uint32_t* bottom,
           const std::uint8_t* cTop, const std::uint8_t* cBottom, int n, bool keepUncovered) {
  // Indexed by the number of covered samples; four gives 255 so that the value fits a byte.
  static constexpr std::uint8_t kOpacity[5] = {0, 64, 128, 192, 255};
  for (int x = 0; x < n; ++x) {
    // Reads samples 2x and 2x + 1, so top, bottom, cTop and cBottom must each hold 2n entries.
    const std::uint32_t sample[4] = {top[2 * x], top[2 * x + 1], bottom[2 * x], bottom[2 * x + 1]};
    const bool covered[4] = {cTop[2 * x] != 0, cTop[2 * x + 1] != 0, cBottom[2 * x] != 0, cBottom[2 * x + 1] != 0};
    int k = 0, sum[3] = {0, 0, 0};
    for (int i = 0; i < 4; ++i) {
      if (!covered[i]) continue;
      ++k;
      for (int b = 0; b < 3; ++b) sum[b] += Byte(sample[i], b);
    }
    if (k == 0) {
      // out[x] is left unwritten here.
      if (!keepUncovered) mask[x] = 0;
      continue;
    }
    // Integer division floors. Example: three covered blue bytes 10, 11 and 11 give 32 / 3 = 10.
    out[x] = static_cast<std::uint32_t>(sum[2] / k) << 16 | static_cast<std::uint32_t>(sum[1] / k) << 8 |
             static_cast<std::uint32_t>(sum[0] / k);
    mask[x] = kOpacity[k];
  }
}

void Glyph(std::uint32_t* d, std::uint8_t* covered, const std::uint8_t* on, int n, std::uint32_t col) {
  for (int i = 0; i < n; ++i)
    if (on[i]) d[i] = col, covered[i] = 1;
}

}  // namespace

// The entries are positional, so their order must match the field order of SPixelKernels.
const SPixelKernels kKernels = {"reference", Copy, Key,  Mask,   FadeRow, KeyFade, MaskFade, Add,
                                Fill,        Tint, Mix,  Adjust, Tone,    Ycc,     Contrast, Halve, Glyph};

}  // namespace Ref
