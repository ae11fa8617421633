// One serializer saves and loads: what a service writes through it comes back through the same
// calls, at the fixed offsets, little-endian; fields past the chunk are left alone both ways.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/CChunkSerializer.h"

namespace {

// A service's fields as one function that both saves and loads them.
struct SFields {
  std::int32_t number = 0;
  char name[16] = {};
  std::uint8_t raw[3] = {};
  void Sync(CChunkSerializer& chunk) {
    chunk.Int(4, number);
    chunk.Text(8, 8, name, sizeof name);
    chunk.Bytes(16, raw, sizeof raw);
  }
};

TEST(ChunkSerializer, WhatIsSavedLoadsBackThroughTheSameCalls) {
  std::vector<std::uint8_t> chunk(20, 0xEE);
  SFields saved;
  saved.number = -2;
  std::strcpy(saved.name, "abcdefghij");
  saved.raw[0] = 1, saved.raw[1] = 2, saved.raw[2] = 3;
  CChunkSerializer out = CChunkSerializer::ForSaving(chunk.data(), chunk.size());
  saved.Sync(out);
  // -2 little-endian; the text keeps room - 2 bytes and clears the rest of its cell.
  const std::vector<std::uint8_t> expected = {0xEE, 0xEE, 0xEE, 0xEE, 0xFE, 0xFF, 0xFF, 0xFF, 'a', 'b',
                                              'c',  'd',  'e',  'f',  0,    0,    1,    2,    3,    0xEE};
  EXPECT_EQ(chunk, expected);

  SFields loaded;
  CChunkSerializer in = CChunkSerializer::ForLoading(chunk.data(), chunk.size());
  EXPECT_TRUE(in.IsLoading());
  loaded.Sync(in);
  EXPECT_EQ(loaded.number, -2);
  EXPECT_STREQ(loaded.name, "abcdef");
  EXPECT_EQ(std::vector<std::uint8_t>(loaded.raw, loaded.raw + 3), (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_EQ(in.Get(4), -2);
}

TEST(ChunkSerializer, ALoadedTextEndsWithinItsCellAndItsRoom) {
  std::vector<std::uint8_t> chunk(8, 'x');  // a cell without a terminator
  CChunkSerializer in = CChunkSerializer::ForLoading(chunk.data(), chunk.size());
  char text[5];
  in.Text(0, 8, text, sizeof text);
  EXPECT_STREQ(text, "xxxx");
  char wide[16];
  in.Text(0, 8, wide, sizeof wide);
  EXPECT_STREQ(wide, "xxxxxxxx");
}

TEST(ChunkSerializer, FieldsPastTheChunkAreLeftAloneBothWays) {
  std::vector<std::uint8_t> chunk(8, 0);
  CChunkSerializer out = CChunkSerializer::ForSaving(chunk.data(), chunk.size());
  std::int32_t value = 7;
  out.Int(5, value);  // would reach byte 9
  out.Int(static_cast<std::size_t>(-2), value);
  out.Put(8, 1);
  char text[4] = "ab";
  out.Text(4, 6, text, sizeof text);
  EXPECT_EQ(chunk, std::vector<std::uint8_t>(8, 0));
  EXPECT_EQ(out.SaveArea(4, 5), nullptr);
  EXPECT_EQ(out.LoadArea(0, 4), nullptr) << "a saving chunk has nothing to load";

  CChunkSerializer in = CChunkSerializer::ForLoading(chunk.data(), chunk.size());
  value = 9;
  in.Int(6, value);
  EXPECT_EQ(value, 9);
  EXPECT_EQ(in.Get(100), 0);
  in.Put(0, 5);  // only written when saving
  EXPECT_EQ(chunk[0], 0);
}

}  // namespace
