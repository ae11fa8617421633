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
  int found = 0;
  // The source is 96 x 64 = 6144 pixels. Each x gives its own red and each y its own green, so
  // every pixel is a distinct colour and found must equal 6144.
  ASSERT_TRUE(CColourQuantizer::Quantise(px.data(), w, h, {}, palette, indices, &found));
  EXPECT_EQ(found, w * h);
  EXPECT_GT(palette.size(), 200u);
  EXPECT_LE(palette.size(), 256u);
  EXPECT_EQ(palette[indices[0]], px[0]) << "the top-left colour, a keyed picture's key, stays exact";
  CPicture p;
  // Picture with kind '3' and no alpha reduces the colours through the writer, so the loaded
  // pixels show the palette's error.
  ASSERT_EQ(LoadBytes(p, Picture('3', px, nullptr, w, h)), 1);
  // The bound is per channel: no value may be off by more than 40, and the mean over all 96 * 64 *
  // 3 channel values must stay below 6.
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
  // Four distinct colours fit the palette, so every index must map back to its exact source
  // colour.
  ASSERT_TRUE(CColourQuantizer::Quantise(few.data(), 6, 1, {}, palette, indices, &found));
  EXPECT_EQ(found, 4);
  EXPECT_EQ(palette, (std::vector<std::uint32_t>{1, 2, 3, 0xFFFFFF}));
  for (int i = 0; i < 6; ++i) EXPECT_EQ(palette[indices[i]], few[i]);
}

TEST_F(DwqWriterTest, ToolRoundTrip) {
  const std::string tool = ORVALLE_DWQ_TOOL;
  const int w = 30, h = 20;
  std::vector<std::uint32_t> px(w * h);
  std::vector<std::uint8_t> alpha(w * h);
  // At most 97 colours, each a multiple of 0x020301, fit a 256-entry palette without reduction.
  // Alpha steps by 40 from 0 to 240, so the round trip must be exact.
  for (int i = 0; i < w * h; ++i) px[i] = static_cast<std::uint32_t>(i % 97) * 0x020301u, alpha[i] = static_cast<std::uint8_t>(i % 7 * 40);
  ASSERT_TRUE(CPngFile::WriteRgb(dir / "in.png", px.data(), w, h, w, alpha.data()));
  // Output is discarded and the raw system status is returned, so only zero against non-zero is
  // checked.
  auto run = [&](const std::string& args) { return std::system((tool + " " + args + " > /dev/null 2>&1").c_str()); };
  ASSERT_EQ(run("encode --kind 3 " + (dir / "in.png") + " " + (dir / "a.dwq")), 0);
  // With --mask-file the tool writes the mask to bm.dwq beside b.dwq, and decode takes it back
  // through --mask.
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

// Dithering trades banding for noise: seen from a little way off (8 x 8 blocks) a dithered
// gradient is closer to its source than the plain one, and its rows change colour far more often.
TEST_F(DwqWriterTest, DitheringSmoothsAGradient) {
  const int w = 256, h = 64;
  std::vector<std::uint32_t> px(w * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      px[y * w + x] = static_cast<std::uint32_t>(x) << 16 | static_cast<std::uint32_t>(y * 4) << 8 |
                      static_cast<std::uint32_t>((x + 4 * y) / 2);
  struct SResult {
    double blockError = 0;
    int changes = 0;
  };
  // Sums, over every 8 x 8 block and channel, the gap between the block's mean source value and
  // its mean palette value. It also counts index changes between neighbours in raster order,
  // including across row ends.
  auto reduce = [&](bool dither) {
    CColourQuantizer::SOptions options;
    options.dither = dither;
    std::vector<std::uint32_t> palette;
    std::vector<std::uint8_t> indices;
    SResult r;
    EXPECT_TRUE(CColourQuantizer::Quantise(px.data(), w, h, options, palette, indices));
    for (int by = 0; by < h; by += 8)
      for (int bx = 0; bx < w; bx += 8)
        for (int c = 0; c < 3; ++c) {
          long long source = 0, reduced = 0;
          for (int y = by; y < by + 8; ++y)
            for (int x = bx; x < bx + 8; ++x) {
              source += px[y * w + x] >> (8 * c) & 255;
              reduced += palette[indices[y * w + x]] >> (8 * c) & 255;
            }
          r.blockError += std::abs(static_cast<double>(source - reduced)) / 64;
        }
    for (int i = 1; i < w * h; ++i) r.changes += indices[i] != indices[i - 1];
    return r;
  };
  const SResult plain = reduce(false), dithered = reduce(true);
  EXPECT_LT(dithered.blockError, plain.blockError);
  // Integer division: the dithered picture needs over half as many changes again as the plain one.
  EXPECT_GT(dithered.changes, plain.changes * 3 / 2);
}

TEST_F(DwqWriterTest, ToolSaysWhenItReducesColoursAndNamesAMissingFolder) {
  const std::string tool = ORVALLE_DWQ_TOOL;
  const int w = 128, h = 64;
  std::vector<std::uint32_t> gradient(w * h), flat(w * h, 0x336699);
  // Red takes 128 values (x * 2) and green 64 values (y * 4) with blue fixed, giving 128 * 64 =
  // 8192 colours, the count the tool must report.
  for (int i = 0; i < w * h; ++i) gradient[i] = static_cast<std::uint32_t>(i % w * 2) << 16 | static_cast<std::uint32_t>(i / w * 4) << 8 | 0x40;
  ASSERT_TRUE(CPngFile::WriteRgb(dir / "gradient.png", gradient.data(), w, h, w, nullptr));
  ASSERT_TRUE(CPngFile::WriteRgb(dir / "flat.png", flat.data(), w, h, w, nullptr));
  // Keeps stdout and stderr in out.txt and err.txt, and returns the exit code, or -1 when the tool
  // did not exit normally.
  auto run = [&](const std::string& args) {
    const int status = std::system((tool + " " + args + " > " + (dir / "out.txt") + " 2> " + (dir / "err.txt")).c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  ASSERT_EQ(run("encode --kind 0 " + (dir / "gradient.png") + " " + (dir / "g.dwq")), 0);
  std::string err = dir.Read("err.txt");
  EXPECT_NE(err.find("8192 colours reduced to 256"), std::string::npos) << err;
  EXPECT_NE(err.find("--kind 5"), std::string::npos) << "a photograph or gradient is pointed to JPEG: " << err;
  ASSERT_EQ(run("encode --kind 3 --dither " + (dir / "gradient.png") + " " + (dir / "d.dwq")), 0);
  EXPECT_NE(dir.Read("err.txt").find("(dithered)"), std::string::npos);
  ASSERT_EQ(run("encode --kind 3 " + (dir / "flat.png") + " " + (dir / "f.dwq")), 0);
  EXPECT_EQ(dir.Read("err.txt"), "") << "nothing to say about a picture that fits its palette";
  // A missing destination folder must give exit code 1 and a message naming both the file and the
  // folder.
  EXPECT_EQ(run("encode --kind 3 " + (dir / "flat.png") + " " + (dir / "no/where/f.dwq")), 1);
  EXPECT_NE(dir.Read("err.txt").find("cannot write " + (dir / "no/where/f.dwq") + ": folder " + (dir / "no/where") +
                                     " does not exist"),
            std::string::npos)
      << dir.Read("err.txt");
}
