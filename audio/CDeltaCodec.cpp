/*
 * Converts between 16-bit sample streams and the delta bit stream. Each value is a step from the
 * previous running value (which starts at 0): a 4-bit size k, then k bits that encode a signed
 * step of magnitude 2^(k-1) up to 2^k - 1. Bits are packed and read from the least significant
 * end. Decode and Encode share that mapping and both keep the running value wrapped to 16 bits.
 */
#include "audio/CDeltaCodec.h"

#include <cstdlib>

#include "platform/Endian.h"

std::size_t CDeltaCodec::Decode(const std::uint8_t* in, std::size_t inBytes, std::uint8_t* out,
                                std::size_t outCapacity) {
  if (!in || !out) return 0;
  // A 64-bit window over the input, refilled a byte at a time.
  std::uint64_t bits = 0;
  int have = 0;
  std::size_t at = 0;
  std::size_t written = 0;
  std::uint16_t s = 0;
  // Tops the window up a byte at a time until n bits are held; false only when the input ends
  // first.
  auto need = [&](int n) {
    while (have < n && at < inBytes) {
      bits |= static_cast<std::uint64_t>(in[at++]) << have;
      have += 8;
    }
    return have >= n;
  };
  while (written + 2 <= outCapacity) {
    if (!need(4)) break;
    const int k = static_cast<int>(bits & 0xF);
    bits >>= 4;
    have -= 4;
    int d = 0;
    // k = 0 codes a step of 0 and has no value bits.
    if (k > 0) {
      if (!need(k)) break;
      const int v = static_cast<int>(bits & ((1u << k) - 1));
      bits >>= k;
      have -= k;
      const int half = 1 << (k - 1);
      // With half = 2^(k-1), a clear top bit gives v + half and a set one gives a negative step;
      // for k = 3, v 0..3 gives 4..7 and v 4..7 gives -7..-4.
      d = (v & half) ? v - (3 * half - 1) : v + half;
    }
    // Wraps modulo 65536, matching the encoder's unsigned sum.
    s = static_cast<std::uint16_t>(s + d);
    WriteLE16(out + written, s);
    written += 2;
  }
  return written;
}

std::string CDeltaCodec::Encode(const std::uint16_t* values, std::size_t count) {
  std::string out;
  std::uint64_t bits = 0;
  int have = 0;
  auto put = [&](std::uint32_t v, int n) {
    bits |= static_cast<std::uint64_t>(v) << have;
    have += n;
    while (have >= 8) {
      out.push_back(static_cast<char>(bits & 0xFF));
      bits >>= 8;
      have -= 8;
    }
  };
  std::uint16_t s = 0;
  for (std::size_t i = 0; i < count; ++i) {
    // The difference is taken modulo 65536 and then read as signed, so going from 65535 to 0 is
    // coded as a step of +1.
    int d = static_cast<std::int16_t>(static_cast<std::uint16_t>(values[i] - s));
    if (d == -32768) d = 32767;  // no code for this step; the next one makes up for it
    if (d == 0) {
      put(0, 4);
    } else {
      const int magnitude = std::abs(d);
      int k = 0;
      while ((1 << k) <= magnitude) ++k;
      const int half = 1 << (k - 1);
      const int v = d > 0 ? d - half : d + 3 * half - 1;
      put(static_cast<std::uint32_t>(k), 4);
      put(static_cast<std::uint32_t>(v), k);
    }
    s = static_cast<std::uint16_t>(s + d);
  }
  // Leftover bits go out in a final byte whose unused high bits are zero.
  if (have > 0) out.push_back(static_cast<char>(bits & 0xFF));
  return out;
}
