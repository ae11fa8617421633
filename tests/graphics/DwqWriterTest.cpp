// The authoring side: palette reduction for pictures with many colours, and the orvalle-dwq
// tool's PNG -> DWQ -> PNG round trip.
#include <cstdlib>

#include "GraphicsFixture.h"
#include "platform/CPngFile.h"
#include "tools/dwq/CColourQuantizer.h"

class DwqWriterTest : public GraphicsTest {};

TEST_F(DwqWriterTest, ManyColoursAreReducedToAFaithfulPalette) {
  const int w = 96, h = 64;
  std::vector<std::uint32_t> px(w * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      px[y * w + x] = static_cast<std::uint32_t>(x * 255 / (w - 1)) << 16 | static_cast<std::uint32_t>(y * 255 / (h - 1)) << 8 |
                      static_cast<std::uint32_t>((x + y) * 255 / (w + h));
  std::vector<std::uint32_t> palette;
  std::vector<std::uint8_t> indices;
  CColourQuantizer::Quantise(px.data(), w * h, 256, palette, indices);
  EXPECT_EQ(palette.size(), 256u);
  CPicture p;
  ASSERT_EQ(LoadBytes(p, Picture('3', px, nullptr, w, h)), 1);
  long long total = 0;
  for (int i = 0; i < w * h; ++i)
    for (int c = 0; c < 3; ++c) {
      const int e = std::abs(static_cast<int>(px[i] >> (8 * c) & 255) - static_cast<int>(p.Pixels()[i] >> (8 * c) & 255));
      ASSERT_LE(e, 40) << i;
      total += e;
    }
  EXPECT_LT(static_cast<double>(total) / (w * h * 3), 6.0);
  // Few colours stay exact.
  std::vector<std::uint32_t> few = {1, 2, 3, 0xFFFFFF, 2, 1};
  CColourQuantizer::Quantise(few.data(), 6, 256, palette, indices);
  EXPECT_EQ(palette.size(), 4u);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(palette[indices[i]], few[i]);
}

TEST_F(DwqWriterTest, ToolRoundTrip) {
  const std::string tool = ORVALLE_DWQ_TOOL;
  const int w = 30, h = 20;
  std::vector<std::uint32_t> px(w * h);
  std::vector<std::uint8_t> alpha(w * h);
  for (int i = 0; i < w * h; ++i) px[i] = static_cast<std::uint32_t>(i % 97) * 0x020301u, alpha[i] = static_cast<std::uint8_t>(i % 7 * 40);
  ASSERT_TRUE(CPngFile::WriteRgb(dir / "in.png", px.data(), w, h, w, alpha.data()));
  auto run = [&](const std::string& args) { return std::system((tool + " " + args + " > /dev/null 2>&1").c_str()); };
  ASSERT_EQ(run("encode --kind 3 " + (dir / "in.png") + " " + (dir / "a.dwq")), 0);
  ASSERT_EQ(run("encode --kind 0 --mask-file " + (dir / "in.png") + " " + (dir / "b.dwq")), 0);
  EXPECT_TRUE(dir.Exists("bm.dwq"));
  ASSERT_EQ(run("info " + (dir / "a.dwq")), 0);
  ASSERT_EQ(run("decode " + (dir / "a.dwq") + " " + (dir / "a.png")), 0);
  ASSERT_EQ(run("decode " + (dir / "b.dwq") + " " + (dir / "b.png") + " --mask " + (dir / "bm.dwq")), 0);
  for (const char* out : {"a.png", "b.png"}) {
    std::vector<std::uint32_t> back;
    std::vector<std::uint8_t> backAlpha;
    int bw = 0, bh = 0;
    ASSERT_TRUE(CPngFile::Read(dir / out, back, backAlpha, bw, bh));
    EXPECT_EQ(back, px) << out;
    EXPECT_EQ(backAlpha, alpha) << out;
  }
  // Bad input: a clear failure, not a crash.
  dir.Write("bad.dwq", "DWQ");
  EXPECT_NE(run("decode " + (dir / "bad.dwq") + " " + (dir / "c.png")), 0);
  EXPECT_NE(run("info " + (dir / "bad.dwq")), 0);
  EXPECT_NE(run("encode --kind 9 " + (dir / "in.png") + " " + (dir / "c.dwq")), 0);
}
