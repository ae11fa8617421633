/*
 * Checks the little-endian helpers by reading and writing 16- and 32-bit values, signed and
 * unsigned, against fixed byte strings, and by appending values to a byte vector and a
 * std::string.
 */
#include "platform/Endian.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Fixed byte strings, so that a reader and writer wrong in the same way cannot pass each other.
TEST(Endian, ReadsAndWritesTheLowByteFirst) {
  struct SCase {
    std::vector<std::uint8_t> bytes;
    std::uint32_t value;
    std::int32_t signedValue;
  };
  // The cases are ascending bytes, all ones (-1 signed), only the sign bit set (INT32_MIN) and
  // mixed high-bit bytes, so a swapped byte order or a sign-extension slip shows up.
  const SCase cases[] = {
      {{0x01, 0x02, 0x03, 0x04}, 0x04030201u, 0x04030201},
      {{0xFF, 0xFF, 0xFF, 0xFF}, 0xFFFFFFFFu, -1},
      {{0x00, 0x00, 0x00, 0x80}, 0x80000000u, INT32_MIN},
      {{0xFE, 0x80, 0x7F, 0x00}, 0x007F80FEu, 0x007F80FE},
  };
  for (const SCase& c : cases) {
    EXPECT_EQ(ReadLE32(c.bytes.data()), c.value);
    EXPECT_EQ(ReadLE32s(c.bytes.data()), c.signedValue);
    // The low half comes from the first two bytes and the high half from the last two; for 01 02
    // 03 04 these are 0x0201 and 0x0403.
    EXPECT_EQ(ReadLE16(c.bytes.data()), static_cast<std::uint16_t>(c.value));
    EXPECT_EQ(ReadLE16(c.bytes.data() + 2), static_cast<std::uint16_t>(c.value >> 16));

    std::uint8_t out[4] = {};
    WriteLE32(out, c.value);
    EXPECT_EQ(std::vector<std::uint8_t>(out, out + 4), c.bytes);
    std::uint8_t outSigned[4] = {};
    WriteLE32s(outSigned, c.signedValue);
    EXPECT_EQ(std::vector<std::uint8_t>(outSigned, outSigned + 4), c.bytes);
    // Two 16-bit writes, low half first, must give the same four bytes as one 32-bit write.
    std::uint8_t halves[4] = {};
    WriteLE16(halves, static_cast<std::uint16_t>(c.value));
    WriteLE16(halves + 2, static_cast<std::uint16_t>(c.value >> 16));
    EXPECT_EQ(std::vector<std::uint8_t>(halves, halves + 4), c.bytes);
  }
}

TEST(Endian, AppendsTheSameBytesToVectorsAndStrings) {
  // The vector starts non-empty, which shows the bytes are added after the existing content.
  std::vector<std::uint8_t> v{0xAA};
  AppendLE32(v, 0x04030201u);
  AppendLE16(v, 0x8006u);
  EXPECT_EQ(v, (std::vector<std::uint8_t>{0xAA, 0x01, 0x02, 0x03, 0x04, 0x06, 0x80}));
  std::string s("x");
  AppendLE32(s, 0xFF0080FEu);
  AppendLE16(s, 0x8006u);
  // The length 7 is needed because the expected string contains a NUL byte.
  EXPECT_EQ(s, std::string("x\xFE\x80\x00\xFF\x06\x80", 7));
}
