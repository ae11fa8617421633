/*
 * Checks a picture cache that loads each named picture once from the data root, hands out an error
 * picture for a null or empty name or a full cache, and keeps a missing file as an unloaded entry.
 * Before each case the fixture writes two small pictures into a temporary data root; the cases
 * then call Get and Count, and the last one uses the global GetSystemPicture lookup set by
 * CSystemPictures::Install.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/CBackBuffer.h"
#include "graphics/CPicture.h"
#include "graphics/CSystemPictures.h"
#include "platform/CDataPaths.h"
#include "platform/CNullPlatform.h"
#include "platform/Geometry.h"
#include "tests/support/TempDir.h"
#include "tools/dwq/CDwqWriter.h"

namespace {

class SystemPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallPlatform(&platform);
    CDataPaths::SetDataRoot(data.path());
    // The error picture is 4 pixels wide and ta_back_bt is 8, so a width shows which file a Get
    // returned.
    Write("sys/error", 4, 4);
    Write("sys/ta_back_bt", 8, 2);
  }
  void TearDown() override {
    InstallPlatform(nullptr);
    // Points the data root back at the working folder, so a later test does not read this case's
    // temporary folder.
    CDataPaths::SetDataRoot(".");
  }
  void Write(const std::string& name, int w, int h) {
    std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h, 0x123456);
    CDwqWriter::Bytes bytes;
    // An ASSERT inside this void helper returns only from the helper; the test goes on but is
    // marked failed.
    ASSERT_TRUE(CDwqWriter::Write('0', px.data(), nullptr, w, h, bytes));
    data.Write("dwq/" + name + ".dwq", std::string(bytes.begin(), bytes.end()));
  }
  int Logged(const std::string& text) const {
    int n = 0;
    // Counts matching lines, not matches, so a line holding the text twice counts as one.
    for (const auto& line : platform.DebugLines()) n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
  }

  CNullPlatform platform;
  TempDir data;
};

TEST_F(SystemPictures, OneLoadPerNameAndTheErrorPictureForNoName) {
  CSystemPictures cache;
  CPicture* first = cache.Get("ta_back_bt");
  ASSERT_TRUE(first->IsLoaded());
  EXPECT_EQ(first->Width(), 8);
  // The file is gone; the cached picture still answers.
  std::filesystem::remove(data / "dwq/sys/ta_back_bt.dwq");
  EXPECT_EQ(cache.Get("ta_back_bt"), first);
  // Two entries: the error picture is already cached, and ta_back_bt is added once.
  EXPECT_EQ(cache.Count(), 2);

  CPicture* error = cache.Get(nullptr);
  EXPECT_TRUE(error->IsLoaded());
  EXPECT_EQ(error->Width(), 4);
  // An empty name is treated like null and adds no entry.
  EXPECT_EQ(cache.Get(""), error);
  EXPECT_EQ(cache.Count(), 2);
}

TEST_F(SystemPictures, AMissingFileIsReportedOnceAndStaysEmpty) {
  CSystemPictures cache;
  CPicture* missing = cache.Get("ta_nothing");
  ASSERT_NE(missing, nullptr);
  EXPECT_FALSE(missing->IsLoaded());
  EXPECT_EQ(cache.Get("ta_nothing"), missing);
  // A second Get of the same missing name neither loads nor logs again.
  EXPECT_EQ(Logged("Load SystemPicture Error:ta_nothing"), 1);
  // It draws nothing.
  ASSERT_TRUE(CBackBuffer::Create(kScreenWidth, kScreenHeight));
  EXPECT_EQ(missing->DrawAt(0, 0, 1), 0);
  CBackBuffer::Destroy();
}

TEST_F(SystemPictures, LongNamesAreCutAndFoundAgain) {
  const std::string name(35, 'a');
  Write("sys/" + name.substr(0, 30), 2, 2);
  CSystemPictures cache;
  CPicture* p = cache.Get(name.c_str());
  EXPECT_TRUE(p->IsLoaded()) << "the file name is the cut name";
  // The full 35-character name appears in exactly one logged line.
  EXPECT_EQ(Logged(name), 1);
  // Asking again finds the cut entry instead of adding a copy every time.
  EXPECT_EQ(cache.Get(name.c_str()), p);
  EXPECT_EQ(cache.Get(name.substr(0, 30).c_str()), p);
  EXPECT_EQ(cache.Count(), 2);
}

TEST_F(SystemPictures, AFullCacheHandsOutTheErrorPicture) {
  CSystemPictures cache;
  // Starts at 1 because the error picture already fills one of the kCapacity slots.
  for (int i = 1; i < CSystemPictures::kCapacity; ++i) cache.Get(("p" + std::to_string(i)).c_str());
  EXPECT_EQ(cache.Count(), CSystemPictures::kCapacity);
  EXPECT_EQ(cache.Get("one_more"), cache.Get(nullptr));
  EXPECT_NE(cache.Get("p5"), cache.Get(nullptr)) << "entries already there are still found";
}

TEST_F(SystemPictures, TheInstalledCacheServesCodeWithoutAnEngine) {
  EXPECT_EQ(GetSystemPicture("ta_back_bt"), nullptr);
  {
    CSystemPictures cache;
    CSystemPictures::Install(&cache);
    EXPECT_EQ(GetSystemPicture("ta_back_bt"), cache.Get("ta_back_bt"));
  }
  // Destroying the cache undoes Install, so the lookup falls back to nullptr.
  EXPECT_EQ(GetSystemPicture("ta_back_bt"), nullptr) << "a cache that is gone is no longer installed";
}

}  // namespace
