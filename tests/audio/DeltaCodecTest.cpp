// The 4-bit delta coding: the decoder against hand-made bit streams, the coder against the
// decoder at every step size, and the output bound.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "audio/CDeltaCodec.h"
#include "platform/Endian.h"

namespace {
// Packs (value, bit count) pairs least significant bit first.
std::vector<std::uint8_t> Bits(const std::vector<std::pair<int, int>>& fields) {
  std::vector<std::uint8_t> out;
  int at = 0;
  for (auto [value, count] : fields)
    for (int b = 0; b < count; ++b, ++at) {
      if (at % 8 == 0) out.push_back(0);
      if ((value >> b) & 1) out.back() |= static_cast<std::uint8_t>(1 << (at % 8));
    }
  return out;
}

std::vector<std::int16_t> DecodeAll(const std::vector<std::uint8_t>& in, std::size_t maxValues) {
  std::vector<std::uint8_t> out(maxValues * 2);
  const std::size_t n = CDeltaCodec::Decode(in.data(), in.size(), out.data(), out.size());
  std::vector<std::int16_t> values(n / 2);
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<std::int16_t>(ReadLE16(&out[2 * i]));
  return values;
}
}  // namespace

TEST(DeltaCodec, DecodesTheDifferencesOfEachSize) {
  // k = 2: v = 0, 1, 2, 3 give 2, 3, -3, -2; k = 1: v = 0 gives 1, v = 1 gives -1; k = 0 repeats.
  const auto values = DecodeAll(Bits({{2, 4}, {0, 2}, {2, 4}, {1, 2}, {2, 4}, {2, 2}, {2, 4}, {3, 2},
                                      {1, 4}, {0, 1}, {1, 4}, {1, 1}, {0, 4}, {15, 4}, {0x7FFF, 15}}),
                                7);
  EXPECT_EQ(values, (std::vector<std::int16_t>{2, 5, 2, 0, 1, 0, 0}));
  // The last field (k = 15, v with bit 14 set) is cut off by the output room of 7 values above;
  // with room it is -(2^15 - 1) + ... : v = 0x7FFF gives -2^14.
  const auto more = DecodeAll(Bits({{15, 4}, {0x7FFF, 15}}), 1);
  EXPECT_EQ(more, (std::vector<std::int16_t>{-16384}));
}

TEST(DeltaCodec, SumsWrapAroundWithoutClamping) {
  // 32767 + 1 wraps to -32768.
  const auto values = DecodeAll(Bits({{15, 4}, {32767 - 16384, 15}, {1, 4}, {0, 1}}), 2);
  EXPECT_EQ(values, (std::vector<std::int16_t>{32767, -32768}));
}

TEST(DeltaCodec, RoundTripsEveryStepSizeAndRandomSound) {
  std::vector<std::uint16_t> values;
  for (int k = 1; k <= 15; ++k) {
    const int half = 1 << (k - 1), full = (1 << k) - 1;
    for (int d : {half, full, -half, -full}) values.push_back(static_cast<std::uint16_t>(values.empty() ? d : values.back() + d));
  }
  std::mt19937 random(7);
  for (int i = 0; i < 5000; ++i) values.push_back(static_cast<std::uint16_t>(random()));
  const std::string coded = CDeltaCodec::Encode(values.data(), values.size());
  std::vector<std::uint8_t> out(values.size() * 2 + 64);
  const std::size_t n = CDeltaCodec::Decode(reinterpret_cast<const std::uint8_t*>(coded.data()), coded.size(), out.data(), out.size());
  ASSERT_GE(n, values.size() * 2);
  int mismatches = 0, carried = 0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const std::uint16_t got = ReadLE16(&out[2 * i]);
    if (got != values[i]) {
      ++mismatches;
      // Only a step of exactly 32768 may miss, by one, and the next value is exact again.
      const std::uint16_t before = i ? values[i - 1] : 0;
      EXPECT_EQ(static_cast<std::uint16_t>(values[i] - before), 32768u) << "at " << i;
      EXPECT_EQ(static_cast<std::uint16_t>(got - values[i] + 1), 0u) << "at " << i;
      ++carried;
    }
  }
  EXPECT_EQ(mismatches, carried);
  EXPECT_LT(mismatches, 10);
}

TEST(DeltaCodec, NeverWritesPastTheOutputRoom) {
  std::vector<std::uint8_t> junk(4096, 0x00);  // all zero: a value per 4 bits, 8192 values
  std::vector<std::uint8_t> out(101, 0xAB);
  EXPECT_EQ(CDeltaCodec::Decode(junk.data(), junk.size(), out.data(), 100), 100u);
  EXPECT_EQ(out[100], 0xAB);
  EXPECT_EQ(CDeltaCodec::Decode(junk.data(), 0, out.data(), 100), 0u);
}
