/*
 * Checks CCp932Table::ToUnicode on one code from each kind of range in code page 932. Single-byte
 * codes are given as values below 0x100, and double-byte codes as the lead byte times 256 plus the
 * trail byte. Codes that stand for no character map to 0.
 */
#include <gtest/gtest.h>

#include "platform/font/CCp932Table.h"

namespace {

TEST(Cp932Table, CodesOfEveryRowKind) {
  // Each case pairs a code with its expected character and a label that is printed when the case
  // fails.
  struct {
    std::uint16_t code;
    char32_t unicode;
    const char* what;
  } const cases[] = {
      {0x0041, U'A', "ASCII"},
      {0x00B1, U'\uFF71', "half-width katakana"},
      {0x00DF, U'\uFF9F', "half-width semi-voiced mark"},
      {0x82A0, U'\u3042', "hiragana"},
      {0x889F, U'\u4E9C', "first kanji row"},
      {0x815C, U'\u2015', "horizontal bar as Windows maps it"},
      {0x8160, U'\uFF5E', "wave dash as Windows maps it"},
      {0x8740, U'\u2460', "NEC special row"},
      {0xED40, U'\u7E8A', "NEC-chosen IBM extension"},
      {0xFA40, U'\u2170', "IBM extension"},
      {0xFC4B, U'\u9ED1', "last IBM extension character"},
      {0xF040, U'\uE000', "user-defined area"},
      {0x8100, 0, "a lead byte with a byte that cannot follow it"},
      {0x00A0, 0, "an unused single byte"},
  };
  for (const auto& c : cases) EXPECT_EQ(CCp932Table::ToUnicode(c.code), c.unicode) << c.what;
}

}  // namespace
