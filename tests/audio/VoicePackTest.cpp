// Voice packs: finding a voice through its table, the table cache and its limits, the one-name
// cache, and failures that must not leave an older voice behind.
#include <gtest/gtest.h>

#include <cstdio>

#include "audio/CVoiceTableCache.h"
#include "audio/CWaveBuffer.h"
#include "platform/CDataPaths.h"
#include "platform/CFileHandle.h"
#include "platform/CNullPlatform.h"
#include "platform/Endian.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/support/TempDir.h"
#include "tools/vaw/CVoicePackWriter.h"

using namespace audiotest;

namespace {
class VoicePackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallPlatform(&platform);
    CDataPaths::SetDataRoot(data.path());
  }
  void TearDown() override {
    InstallPlatform(nullptr);
    CDataPaths::SetDataRoot(".");
  }
  // A pack of voices whose lengths tell them apart: voice i lasts 100 * (i + 1) samples.
  void WritePack(const std::string& prefix, const std::vector<std::string>& names, const std::string& dir = "cdvaw") {
    std::vector<CVoicePackWriter::SEntry> entries;
    for (std::size_t i = 0; i < names.size(); ++i) entries.push_back({names[i], Vaw('1', Sine(100 * static_cast<int>(i + 1)))});
    std::string pack, table, error;
    ASSERT_TRUE(CVoicePackWriter::Build(entries, pack, table, error)) << error;
    data.Write(dir + "/" + prefix + ".vpk", pack);
    data.Write("cdvaw/" + prefix + ".vtb", table);
  }
  CNullPlatform platform;
  TempDir data;
};
}  // namespace

TEST_F(VoicePackTest, FindsVoicesWhateverTheirLetterCase) {
  WritePack("ha", {"ha0001", "HA0002", "ha0003"});
  CWaveBuffer buffer;
  ASSERT_TRUE(buffer.LoadFromPack("HA0002"));
  EXPECT_EQ(buffer.SampleBytes(), 400);
  ASSERT_TRUE(buffer.LoadFromPack("ha0001"));
  EXPECT_EQ(buffer.SampleBytes(), 200);
  // "ha" and "HA" share the table read once.
  EXPECT_EQ(CWaveBuffer::VoiceTables()->Count(), 1);
  EXPECT_EQ(CWaveBuffer::VoiceTables()->Reads(), 1);
}

TEST_F(VoicePackTest, LimitsOfTheTable) {
  WritePack("ka", {"ka0001", "ka000001", "ka0002"});
  CWaveBuffer buffer;
  EXPECT_TRUE(buffer.LoadFromPack("ka000001"));  // eight characters fill the name
  EXPECT_FALSE(buffer.LoadFromPack("ka0000011"));  // nine never match
  EXPECT_FALSE(buffer.LoadFromPack("ka000"));
  // The pack writer closes with an end marker; a table whose last named entry has no follower
  // cannot play it.
  std::string pack, table, error;
  ASSERT_TRUE(CVoicePackWriter::Build({{"ri0001", Vaw('0', Sine(50))}, {"ri0002", Vaw('0', Sine(60))}}, pack, table, error));
  table.resize(table.size() - CVoiceTableCache::kEntryBytes);  // drop the end marker
  data.Write("cdvaw/ri.vpk", pack);
  data.Write("cdvaw/ri.vtb", table);
  EXPECT_TRUE(buffer.LoadFromPack("ri0001"));
  EXPECT_FALSE(buffer.LoadFromPack("ri0002"));
}

TEST_F(VoicePackTest, TheHundredAndFirstTableCannotBeLoaded) {
  CWaveBuffer buffer;
  for (int i = 0; i < 101; ++i) {
    char prefix[3] = {static_cast<char>('a' + i / 26), static_cast<char>('a' + i % 26), 0};
    WritePack(prefix, {std::string(prefix) + "01"});
  }
  for (int i = 0; i < 100; ++i) {
    char name[5] = {static_cast<char>('a' + i / 26), static_cast<char>('a' + i % 26), '0', '1', 0};
    ASSERT_TRUE(buffer.LoadFromPack(name)) << name;
  }
  EXPECT_FALSE(buffer.LoadFromPack("dw01"));  // the 101st prefix
  EXPECT_TRUE(buffer.LoadFromPack("aa01"));   // the first ones still play
}

TEST_F(VoicePackTest, ReplayingTheSameVoiceReadsThePackOnce) {
  WritePack("ha", {"ha0001", "ha0002"});
  CWaveBuffer buffer;
  ASSERT_TRUE(buffer.LoadFromPack("ha0001"));
  ASSERT_TRUE(buffer.LoadFromPack("HA0001"));
  EXPECT_EQ(CWaveBuffer::PackOpens(), 1);
  ASSERT_TRUE(buffer.LoadFromPack("ha0002"));
  EXPECT_EQ(CWaveBuffer::PackOpens(), 2);
}

TEST_F(VoicePackTest, AFailedLoadIsNotRememberedAsLoaded) {
  WritePack("ha", {"ha0001", "ha0002"});
  // The table is there but the pack is not yet.
  WritePack("ri", {"ri0001"});
  const std::string pack = data.Read("cdvaw/ri.vpk");
  std::filesystem::remove(data / "cdvaw/ri.vpk");
  CWaveBuffer buffer;
  ASSERT_TRUE(buffer.LoadFromPack("ha0001"));
  EXPECT_FALSE(buffer.LoadFromPack("ri0001"));
  EXPECT_EQ(buffer.ImageSize(), 0);  // the old voice is not left to play as the new one
  EXPECT_FALSE(buffer.LoadFromPack("ri0001"));  // nor is the name cached
  data.Write("cdvaw/ri.vpk", pack);
  EXPECT_TRUE(buffer.LoadFromPack("ri0001"));
  EXPECT_FALSE(buffer.LoadFromPack("ha0009"));
  EXPECT_FALSE(buffer.LoadFromPack("ha0009"));
  EXPECT_EQ(buffer.ImageSize(), 0);
}

TEST_F(VoicePackTest, DamagedTablesAndPacksFailQuietly) {
  CWaveBuffer buffer;
  auto entry = [](const std::string& name, std::uint32_t offset) {
    std::string e(12, '\0');
    e.replace(0, name.size(), name);
    WriteLE32(reinterpret_cast<std::uint8_t*>(&e[8]), offset);
    return e;
  };
  const std::string vaw = Vaw('0', Sine(100));
  data.Write("cdvaw/xa.vpk", vaw);
  const std::vector<std::pair<const char*, std::string>> tables = {
      {"offsets going backwards", entry("xa01", 500) + entry("", 0)},
      {"entry beyond the pack", entry("xa01", 100000) + entry("", 100000 + static_cast<std::uint32_t>(vaw.size()))},
      {"entry shorter than a header", entry("xa01", 0) + entry("", 30)},
      {"entry of 4 GB", entry("xa01", 0) + entry("", 0xFFFFFFFFu)},
      {"a few stray bytes", std::string("xa01\0\0\0\0", 8)},
  };
  for (const auto& [what, table] : tables) {
    SCOPED_TRACE(what);
    CWaveBuffer::VoiceTables()->Clear();
    data.Write("cdvaw/xa.vtb", table);
    EXPECT_FALSE(buffer.LoadFromPack("xa01"));
  }
  EXPECT_TRUE(platform.Boxes().empty());
}

TEST_F(VoicePackTest, PacksFromAnotherVoiceDirectory) {
  WritePack("ha", {"ha0001"}, "voices");
  CWaveBuffer buffer;
  EXPECT_FALSE(buffer.LoadFromPack("ha0001"));  // not in cdvaw
  EXPECT_TRUE(buffer.LoadFromPack("ha0001", "voices"));
  CWaveBuffer other;
  EXPECT_TRUE(other.LoadFromPack("ha0001", data / "voices"));  // a folder outside the data tree
}

TEST_F(VoicePackTest, APackInMemoryPlaysAsItsFileDoes) {
  std::string pack, table, error;
  ASSERT_TRUE(CVoicePackWriter::Build({{"mo0001", Vaw('1', Sine(100))}, {"mo0002", Vaw('1', Sine(300))}}, pack, table,
                                      error));
  CWaveBuffer buffer;  // the table cache lives while a buffer does
  CVoiceTableCache* tables = CWaveBuffer::VoiceTables();
  ASSERT_EQ(tables->Add("mo", reinterpret_cast<const std::uint8_t*>(table.data()), table.size()), 0);
  EXPECT_EQ(tables->Find("MO0002"), 0);  // found under its prefix, nothing read
  EXPECT_EQ(tables->Reads(), 0);
  auto open = [&] { return CFileHandle(fmemopen(pack.data(), pack.size(), "rb")); };
  ASSERT_TRUE(buffer.LoadFromOpenPack("mo0002", open()));
  EXPECT_EQ(buffer.SampleBytes(), 600);
  EXPECT_FALSE(buffer.LoadFromOpenPack("mo0009", open()));
  EXPECT_EQ(buffer.ImageSize(), 0);
  EXPECT_FALSE(buffer.LoadFromOpenPack("zz0001", open()));  // no table for that prefix
  EXPECT_FALSE(buffer.LoadFromOpenPack("mo0001", CFileHandle()));
  EXPECT_EQ(tables->Add("mo", nullptr, 0), -1);
}
