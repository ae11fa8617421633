#pragma once
// The 4-bit delta coding of "1" kind sounds: a stream of 16-bit values, each written as its
// difference to the one before (starting from 0) in a 4-bit size k and k bits of value, bits
// taken from the least significant end of each byte.
#include <cstddef>
#include <cstdint>
#include <string>

class CDeltaCodec {
 public:
  // Decodes the whole input, writing little-endian 16-bit values; stops when the output area
  // is full or the bits run out. Answers the bytes written.
  static std::size_t Decode(const std::uint8_t* in, std::size_t inBytes, std::uint8_t* out, std::size_t outCapacity);
  // Codes the values. A step of exactly 32768 has no code: it is written as 32767 and the one
  // left over is carried into the next step, so only that one value is off by one.
  static std::string Encode(const std::uint16_t* values, std::size_t count);
};
