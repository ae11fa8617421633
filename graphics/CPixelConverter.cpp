/*
 * Converts a rectangle of a 32-bit source image into a destination buffer at 16, 24 or 32 bits per
 * pixel. SetSource and SetDestination store raw pointers and pitches; Convert writes nothing until
 * both are set. Convert clips the rectangle to the source, widens it horizontally, then converts
 * each row, using the same row and column in both buffers.
 */
#include "graphics/CPixelConverter.h"

#include <algorithm>
#include <cstring>

void CPixelConverter::SetSource(const std::uint32_t* pixels, int pitchBytes, int width, int height) {
  m_source = reinterpret_cast<const std::uint8_t*>(pixels);
  m_sourcePitch = pitchBytes;
  m_sourceWidth = width;
  m_sourceHeight = height;
}

void CPixelConverter::SetDestination(void* pixels, int pitchBytes) {
  m_destination = static_cast<std::uint8_t*>(pixels);
  m_destinationPitch = pitchBytes;
}

void CPixelConverter::Convert(int depth, int x, int y, int w, int h) const {
  if (!m_source || !m_destination) return;
  if (depth != 16 && depth != 24 && depth != 32) return;
  // Clip to the source.
  long long x0 = std::max(x, 0), y0 = std::max(y, 0);
  // The sums are taken in long long so that x + w cannot overflow int.
  long long x1 = std::min<long long>(static_cast<long long>(x) + w, m_sourceWidth);
  const long long y1 = std::min<long long>(static_cast<long long>(y) + h, m_sourceHeight);
  if (x1 <= x0 || y1 <= y0) return;
  if (depth != 32) {
    // Whole groups of 8: count = floor((w + x mod 8 + 7) / 8) from x rounded down.
    const long long start = x0 & ~7LL;
    // Example: x = 5, w = 6 gives x0 = 5, x1 = 11, start = 0, then (11 - 5 + 5 + 7) / 8 * 8 = 16,
    // so columns 0..15 are converted, capped at the source width.
    x1 = std::min<long long>(start + (x1 - x0 + (x0 & 7) + 7) / 8 * 8, m_sourceWidth);
    x0 = start;
  } else if (!m_standard32) {
    // Rounds x0 down to even and the length up to even. Example: x0 = 3, x1 = 7 gives (7 - 2) & 1
    // = 1, so x1 = 8 and x0 = 2.
    x1 = std::min<long long>(x1 + ((x1 - (x0 & ~1LL)) & 1), m_sourceWidth);
    x0 &= ~1LL;
  }
  const int n = static_cast<int>(x1 - x0);
  for (long long row = y0; row < y1; ++row) {
    const std::uint32_t* s = reinterpret_cast<const std::uint32_t*>(m_source + row * m_sourcePitch) + x0;
    // The destination has no x offset here; each branch adds x0 scaled by its own bytes per pixel.
    std::uint8_t* d = m_destination + row * m_destinationPitch;
    if (depth == 16) {
      std::uint16_t* o = reinterpret_cast<std::uint16_t*>(d) + x0;
      if (m_565) {
        for (int i = 0; i < n; ++i)
          o[i] = static_cast<std::uint16_t>((s[i] >> 19 & 0x1F) << 11 | (s[i] >> 10 & 0x3F) << 5 | (s[i] >> 3 & 0x1F));
      } else {
        for (int i = 0; i < n; ++i)
          o[i] = static_cast<std::uint16_t>((s[i] >> 19 & 0x1F) << 10 | (s[i] >> 11 & 0x1F) << 5 | (s[i] >> 3 & 0x1F));
      }
    } else if (depth == 24) {
      std::uint8_t* o = d + x0 * 3;
      for (int i = 0; i < n; ++i, o += 3) {
        const std::uint8_t b = static_cast<std::uint8_t>(s[i]), g = static_cast<std::uint8_t>(s[i] >> 8),
                           r = static_cast<std::uint8_t>(s[i] >> 16);
        o[0] = m_standard24 ? b : r;
        o[1] = g;
        o[2] = m_standard24 ? r : b;
      }
    } else if (m_standard32) {
      std::memcpy(d + x0 * 4, s, static_cast<std::size_t>(n) * 4);
    } else {
      std::uint32_t* o = reinterpret_cast<std::uint32_t*>(d) + x0;
      // Exchanges red and blue and clears the top byte.
      for (int i = 0; i < n; ++i) o[i] = (s[i] & 0xFF) << 16 | (s[i] & 0xFF00) | (s[i] >> 16 & 0xFF);
    }
  }
}
