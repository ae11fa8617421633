/*
 * Checks UTF-8 and Shift JIS conversion: a round trip keeps the backslash as the single byte 0x5C,
 * and bytes that form no character become '?'.
 */
#include "platform/CTextCodec.h"

#include <gtest/gtest.h>

TEST(TextCodec, RoundTripsJapaneseAndKeepsBackslash) {
  std::string sjis = SjisFromUtf8("a\\b二重起動はできません");
  EXPECT_EQ(static_cast<unsigned char>(sjis[1]), 0x5C);
  EXPECT_EQ(static_cast<unsigned char>(sjis[3]), 0x93);  // 二 = 0x93F1
  EXPECT_EQ(static_cast<unsigned char>(sjis[4]), 0xF1);
  EXPECT_EQ(Utf8FromSjis(sjis), "a\\b二重起動はできません");
}

TEST(TextCodec, BrokenBytesBecomeQuestionMarks) {
  // A final lead byte with no trail byte decodes as a single '?'.
  EXPECT_EQ(Utf8FromSjis(std::string("ok\x81", 3)), "ok?");
  EXPECT_STREQ(SJ("警告"), "\x8C\x78\x8D\x90");
}
