// The PNG reader: a file and its bytes in memory read alike, and a file cut short or damaged
// anywhere is refused with a reason (and frees what it had taken).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/CPngFile.h"
#include "tests/support/TempDir.h"

namespace {

// Holds everything ReadMemory fills in, along with its error text.
struct SImage {
  std::vector<std::uint32_t> pixels;
  std::vector<std::uint8_t> alpha;
  int width = 0, height = 0;
  std::string error;
};

// Feeds PNG bytes held in a string to the in-memory reader, passing the error by pointer so the
// reason for a refusal lands in out.error.
bool ReadBytes(const std::string& bytes, SImage& out) {
  return CPngFile::ReadMemory(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), out.pixels, out.alpha,
                              out.width, out.height, &out.error);
}

class PngFileTest : public ::testing::Test {
 protected:
  // Builds a 13 by 7 image whose colour and alpha vary with the pixel index, writes it to a.png,
  // and keeps the file's bytes for the in-memory tests.
  void SetUp() override {
    for (int i = 0; i < kWidth * kHeight; ++i) {
      // The colour is masked to 24 bits because alpha is kept in its own array. For example, pixel
      // 2 is 0x020406 with alpha 22, and i*11 wraps past 255 from index 24 on.
      pixels.push_back(static_cast<std::uint32_t>(i * 0x010203u) & 0xFFFFFF);
      alpha.push_back(static_cast<std::uint8_t>(i * 11));
    }
    ASSERT_TRUE(CPngFile::WriteRgb(dir / "a.png", pixels.data(), kWidth, kHeight, kWidth, alpha.data()));
    file = dir.Read("a.png");
  }
  static constexpr int kWidth = 13, kHeight = 7;
  TempDir dir;
  std::vector<std::uint32_t> pixels;
  std::vector<std::uint8_t> alpha;
  std::string file;
};

}  // namespace

TEST_F(PngFileTest, TheFileAndItsBytesReadAlike) {
  SImage fromFile, fromMemory;
  ASSERT_TRUE(CPngFile::Read(dir / "a.png", fromFile.pixels, fromFile.alpha, fromFile.width, fromFile.height));
  ASSERT_TRUE(ReadBytes(file, fromMemory)) << fromMemory.error;
  EXPECT_EQ(fromMemory.width, kWidth);
  EXPECT_EQ(fromMemory.height, kHeight);
  EXPECT_EQ(fromMemory.pixels, pixels);
  EXPECT_EQ(fromMemory.alpha, alpha);
  EXPECT_EQ(fromFile.pixels, fromMemory.pixels);
  EXPECT_EQ(fromFile.alpha, fromMemory.alpha);
}

TEST_F(PngFileTest, CutOrDamagedDataIsRefusedWithAReason) {
  // Every prefix shorter than the whole file, starting with the empty one, must be refused and
  // give a non-empty reason.
  for (std::size_t cut = 0; cut < file.size(); ++cut) {
    SImage image;
    EXPECT_FALSE(ReadBytes(file.substr(0, cut), image)) << "cut at " << cut;
    EXPECT_FALSE(image.error.empty()) << "cut at " << cut;
  }
  // A flipped byte in the image data fails its check.
  std::string damaged = file;
  // A PNG ends with the 12-byte IEND chunk, so 20 bytes from the end falls in the data of the
  // chunk before it, four bytes ahead of that chunk's CRC.
  damaged[damaged.size() - 20] ^= 0x5A;
  SImage image;
  EXPECT_FALSE(ReadBytes(damaged, image));
  EXPECT_EQ(image.error, "damaged PNG data");
  // The same SImage is reused, and the new refusal overwrites its error text.
  EXPECT_FALSE(ReadBytes("not a png at all", image));
  EXPECT_EQ(image.error, "not a PNG file");
}
