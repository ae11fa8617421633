// DWQ reading: every kind and mask form, the row coding, the opaque box, name caching and the
// rejection of malformed files.
#include <climits>
#include <cstdlib>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <filesystem>

#include <jpeglib.h>

#include "GraphicsFixture.h"
#include "graphics/CDwqReader.h"
#include "platform/CFileHandle.h"
#include "platform/CPngFile.h"
#include "platform/Endian.h"

namespace {

std::vector<std::uint32_t> Pattern(int w, int h, int colours) {
  std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h);
  for (int i = 0; i < w * h; ++i) {
    const std::uint32_t c = static_cast<std::uint32_t>((i * 7 + i / w * 3) % colours);
    px[i] = (c * 37 % 256) << 16 | (c * 91 % 256) << 8 | (c * 53 % 256);
  }
  return px;
}

// Smooth colours that survive JPEG well.
std::vector<std::uint32_t> Smooth(int w, int h) {
  std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      px[y * w + x] = static_cast<std::uint32_t>(40 + 150 * x / w) << 16 | static_cast<std::uint32_t>(200 - 120 * y / h) << 8 |
                      static_cast<std::uint32_t>(90 + 60 * (x + y) / (w + h));
  return px;
}

// The JFIF conversion written out with real floor, independent of the engine's code.
std::uint32_t Jfif(int Y, int Cb, int Cr) {
  const double u = Cb - 128, v = Cr - 128;
  auto c = [](double x) { return static_cast<std::uint32_t>(std::clamp(x, 0.0, 255.0)); };
  const double r = Y + std::floor(4 * v * 22970 / 65536);
  const double g = Y + std::floor(4 * u * -5637 / 65536) + std::floor(4 * v * -11699 / 65536);
  const double b = Y + std::floor(4 * u * 29032 / 65536);
  return c(r) << 16 | c(g) << 8 | c(b);
}

// Decodes the JPEG part of a DWQ file to Y, Cb, Cr with libjpeg's plain interface and converts
// it with the formula above.
std::vector<std::uint32_t> ExpectedJpegPixels(const Bytes& file, int& w, int& h) {
  const std::uint32_t len = ReadLE32(&file[32]);
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr err;
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, file.data() + 64, len);
  jpeg_read_header(&cinfo, TRUE);
  cinfo.out_color_space = JCS_YCbCr;
  cinfo.dct_method = JDCT_ISLOW;
  jpeg_start_decompress(&cinfo);
  w = static_cast<int>(cinfo.output_width), h = static_cast<int>(cinfo.output_height);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(w) * 3);
  std::vector<std::uint32_t> out;
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW r = row.data();
    jpeg_read_scanlines(&cinfo, &r, 1);
    for (int x = 0; x < w; ++x) out.push_back(Jfif(row[3 * x], row[3 * x + 1], row[3 * x + 2]));
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return out;
}

std::vector<std::uint32_t> PixelsOf(const CPicture& p) {
  return std::vector<std::uint32_t>(p.Pixels(), p.Pixels() + static_cast<std::size_t>(p.Width()) * p.Height());
}

}  // namespace

class DwqReaderTest : public GraphicsTest {};

TEST_F(DwqReaderTest, PalettedKindsDecodeExactly) {
  // 13 x 7: neither width nor stride a multiple of 4 or 8.
  const int w = 13, h = 7;
  const auto px = Pattern(w, h, 200);
  std::vector<std::uint8_t> alpha(w * h);
  for (int i = 0; i < w * h; ++i) alpha[i] = static_cast<std::uint8_t>(i * 29 % 256);
  for (char kind : {'0', '3'}) {
    SCOPED_TRACE(kind);
    CPicture p;
    ASSERT_EQ(LoadBytes(p, Picture(kind, px, &alpha, w, h)), 1);
    EXPECT_EQ(p.Width(), w);
    EXPECT_EQ(p.Height(), h);
    EXPECT_EQ(PixelsOf(p), px);
    EXPECT_EQ(p.HasMask(), kind == '3');
    if (kind == '3') {
      EXPECT_EQ(std::vector<std::uint8_t>(p.Mask(), p.Mask() + w * h), alpha);
    }
  }
}

TEST_F(DwqReaderTest, JpegKindsFollowTheJfifFormula) {
  for (auto [w, h] : {std::pair{13, 11}, std::pair{64, 16}}) {
    const auto px = Smooth(w, h);
    std::vector<std::uint8_t> alpha(w * h, 255);
    alpha[w + 3] = 0;
    alpha[5] = 77;
    for (char kind : {'5', '7'}) {
      SCOPED_TRACE(std::string(1, kind) + " " + std::to_string(w));
      const Bytes file = Picture(kind, px, &alpha, w, h);
      int ew = 0, eh = 0;
      auto expected = ExpectedJpegPixels(file, ew, eh);
      CPicture p;
      ASSERT_EQ(LoadBytes(p, file), 1);
      ASSERT_EQ(p.Width(), ew);
      ASSERT_EQ(p.Height(), eh);
      if (kind == '7') {
        // Hidden pixels carry the top-left colour, for colour-key drawing.
        expected[w + 3] = expected[0];
        EXPECT_EQ(p.Mask()[5], 77);
      }
      EXPECT_EQ(PixelsOf(p), expected);
      // And close to the source picture: no channel mix-up.
      for (int i = 0; i < w * h; ++i)
        for (int c = 0; c < 3 && (kind == '5' || alpha[i] != 0); ++c)
          ASSERT_NEAR(static_cast<int>(px[i] >> (8 * c) & 255), static_cast<int>(p.Pixels()[i] >> (8 * c) & 255), 12)
              << i;
    }
  }
}

TEST_F(DwqReaderTest, JpegWithRestartMarkers) {
  const int w = 40, h = 24;
  const auto px = Smooth(w, h);
  Bytes jpeg;
  ASSERT_TRUE(CDwqWriter::Jpeg(px.data(), w, h, 90, jpeg, true));
  const Bytes file = CDwqWriter::Header('5', static_cast<std::uint32_t>(jpeg.size()), w, h) + jpeg;
  int ew, eh;
  CPicture p;
  ASSERT_EQ(LoadBytes(p, file), 1);
  EXPECT_EQ(PixelsOf(p), ExpectedJpegPixels(file, ew, eh));
}

TEST_F(DwqReaderTest, ZeroRunCoding) {
  struct Case {
    const char* what;
    int w, h;
    Bytes stream;
    std::vector<std::uint8_t> rows;
  };
  const Case cases[] = {
      // Every row equals the previous one: one zero byte and a run per row after the first.
      {"repeated rows", 4, 3, {1, 2, 3, 4, 0, 4, 0, 4}, {1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4}},
      {"run of zero adds nothing", 3, 1, {5, 0, 0, 6, 7}, {5, 6, 7}},
      // A run past the row ends it; the next row starts with the next stream byte.
      {"run crossing the row end", 3, 2, {9, 0, 200, 1, 2, 3}, {9, 0, 0, 1 ^ 9, 2, 3}},
      {"rows xor the previous row", 2, 2, {0x0F, 0xF0, 0xFF, 0x0F}, {0x0F, 0xF0, 0xF0, 0xFF}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint8_t> out(c.rows.size());
    ASSERT_TRUE(CDwqReader::DecodeZeroRun(c.stream.data(), c.stream.size(), out.data(), c.w, c.h));
    EXPECT_EQ(out, c.rows);
  }
  // Streams that end early are refused, also in the middle of a (0, n) pair.
  std::uint8_t out[8];
  const std::uint8_t shortRows[] = {1, 2, 3, 0};
  EXPECT_FALSE(CDwqReader::DecodeZeroRun(shortRows, 3, out, 2, 2));
  EXPECT_FALSE(CDwqReader::DecodeZeroRun(shortRows, 4, out, 4, 1));
  // The writer's coding is read back for random rows.
  std::mt19937 rng(5);
  std::vector<std::uint8_t> rows(37 * 9);
  for (auto& b : rows) b = rng() % 3 == 0 ? static_cast<std::uint8_t>(rng()) : 0;
  const Bytes coded = CDwqWriter::CodedRows(rows.data(), 37, 9);
  std::vector<std::uint8_t> back(rows.size());
  ASSERT_TRUE(CDwqReader::DecodeZeroRun(coded.data(), coded.size(), back.data(), 37, 9));
  EXPECT_EQ(back, rows);
}

TEST_F(DwqReaderTest, BitmapHeaderFields) {
  const std::vector<std::uint8_t> idx = {0, 1, 2, 3, 4, 5};
  std::vector<std::uint32_t> pal16(16), pal256(256);
  for (int i = 0; i < 256; ++i) pal256[i] = static_cast<std::uint32_t>(i) * 0x010203u;
  for (int i = 0; i < 16; ++i) pal16[i] = pal256[i];
  const std::vector<std::uint32_t> want = {pal256[0], pal256[1], pal256[2], pal256[3], pal256[4], pal256[5]};
  for (char kind : {'0', '3'}) {
    for (int biHeight : {2, -2}) {
      for (bool full : {false, true}) {
        SCOPED_TRACE(std::string(1, kind) + " height " + std::to_string(biHeight) + (full ? " 256" : " 16"));
        CPicture p;
        // Rows are top row first whatever the sign of biHeight; biClrUsed 0 means 256 entries.
        ASSERT_EQ(LoadBytes(p, Paletted(kind, idx, 3, biHeight, full ? pal256 : pal16, full ? 0 : 16)), 1)
            << CDwqReader::LastError();
        EXPECT_EQ(p.Height(), 2);
        EXPECT_EQ(PixelsOf(p), want);
      }
    }
  }
}

TEST_F(DwqReaderTest, PaletteModeKeepsIndices) {
  const std::vector<std::uint8_t> idx = {3, 1, 2, 0};
  const std::vector<std::uint32_t> pal = {0x000000, 0x112233, 0x445566, 0x778899};
  CPicture p;
  ASSERT_EQ(LoadBytes(p, Paletted('0', idx, 2, 2, pal, 4), true), 1);
  ASSERT_TRUE(p.IsPaletteMode());
  EXPECT_EQ(std::vector<std::uint8_t>(p.Indices(), p.Indices() + 4), idx);
  EXPECT_EQ(p.Palette()[3], 0x778899u);
  EXPECT_EQ(p.Palette()[200], 0u);  // entries past the stored count
  // JPEG pictures are never in palette mode.
  CPicture j;
  ASSERT_EQ(LoadBytes(j, Picture('5', Smooth(8, 8), nullptr, 8, 8), true), 1);
  EXPECT_FALSE(j.IsPaletteMode());
}

TEST_F(DwqReaderTest, OpaqueBoxFromMask) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> opaque;  // (x, y)
    int left, right, top, bottom;
  };
  const Case cases[] = {
      {"only column 10", {{10, 20}, {10, 30}}, 9, 13, 19, 50},
      {"corner pixel", {{0, 0}}, 0, 3, 0, 50},
      {"last column", {{99, 5}}, 98, 100, 4, 50},
      {"second to last column", {{98, 5}}, 97, 100, 4, 50},
      {"third to last column", {{97, 5}}, 96, 99, 4, 50},
      {"empty mask", {}, 99, 2, 49, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint8_t> alpha(100 * 50, 0);
    for (auto [x, y] : c.opaque) alpha[y * 100 + x] = 1;
    CPicture p;
    ASSERT_EQ(LoadBytes(p, Picture('3', Pattern(100, 50, 4), &alpha, 100, 50)), 1);
    int l, r, t, b;
    p.GetOpaqueBox(l, r, t, b);
    EXPECT_EQ(l, c.left);
    EXPECT_EQ(r, c.right);
    EXPECT_EQ(t, c.top);
    EXPECT_EQ(b, c.bottom);
  }
}

TEST_F(DwqReaderTest, NameCachingAndMissingFiles) {
  const auto a = Pattern(4, 4, 3), b = Pattern(4, 4, 9);
  WriteDwq("sys/a", Picture('0', a, nullptr, 4, 4));
  WriteDwq("b", Picture('0', b, nullptr, 4, 4));
  CPicture p("sys\\A");  // letter case of the data tree does not matter
  ASSERT_TRUE(p.IsLoaded());
  EXPECT_EQ(PixelsOf(p), a);
  EXPECT_STREQ(p.Path(), "dwq\\sys\\A.dwq");
  // The same name reads nothing: the file may even be gone.
  std::filesystem::remove(dir / "dwq/sys/a.dwq");
  EXPECT_TRUE(p.Load("sys\\A"));
  // A missing file keeps the old picture; asking again answers the same without reading.
  EXPECT_FALSE(p.Load("missing"));
  EXPECT_EQ(PixelsOf(p), a);
  EXPECT_STREQ(p.Name(), "missing");
  EXPECT_FALSE(p.Load("missing"));
  EXPECT_TRUE(p.Load("b"));
  EXPECT_EQ(PixelsOf(p), b);
  // After a screen capture the same name is read again.
  WriteDwq("b", Picture('0', a, nullptr, 4, 4));
  EXPECT_TRUE(p.Load("b"));
  EXPECT_EQ(PixelsOf(p), b);
  ASSERT_TRUE(p.CaptureScreen());
  EXPECT_TRUE(p.Load("b"));
  EXPECT_EQ(PixelsOf(p), a);
  // Cells of a sheet.
  CPicture sheet("b", 2, 4);
  EXPECT_EQ(sheet.CellWidth(), 2);
  EXPECT_EQ(sheet.CellHeight(), 1);
  CPicture none("nothing", 0, 0);
  EXPECT_FALSE(none.IsLoaded());
}

TEST_F(DwqReaderTest, SeparateMaskFiles) {
  const int w = 6, h = 3;
  std::vector<std::uint8_t> alpha(w * h);
  for (int i = 0; i < w * h; ++i) alpha[i] = static_cast<std::uint8_t>(i * 15);
  WriteDwq("pic", Picture('0', Pattern(w, h, 5), nullptr, w, h));
  for (char maskKind : {'0', '3'}) {
    SCOPED_TRACE(maskKind);
    WriteDwq("picm", CDwqWriter::WriteMaskFile(alpha.data(), w, h, maskKind));
    CPicture p("pic");
    EXPECT_FALSE(p.HasMask());
    ASSERT_TRUE(p.LoadMaskFile(maskKind == '0' ? "m0" : "m3"));
    ASSERT_TRUE(p.HasMask());
    EXPECT_EQ(std::vector<std::uint8_t>(p.Mask(), p.Mask() + w * h), alpha);
    // The opaque box is not recomputed.
    int l, r, t, b;
    p.GetOpaqueBox(l, r, t, b);
    EXPECT_EQ(r, w);
  }
  // The same mask name reads nothing; the file opened always follows the picture's name.
  CPicture p("pic");
  ASSERT_TRUE(p.LoadMaskFile("any"));
  std::filesystem::remove(dir / "dwq/picm.dwq");
  EXPECT_TRUE(p.LoadMaskFile("any"));
  EXPECT_FALSE(p.LoadMaskFile("other"));
  // A failed mask stays failed for its name instead of reporting a mask that is not there.
  EXPECT_FALSE(p.LoadMaskFile("other"));
  // New pixels from another picture need their own mask.
  WriteDwq("big", Picture('0', Pattern(50, 40, 5), nullptr, 50, 40));
  ASSERT_TRUE(p.Load("big"));
  EXPECT_FALSE(p.HasMask());
  EXPECT_FALSE(p.LoadMaskFile("any"));
  EXPECT_FALSE(p.HasMask());
}

TEST_F(DwqReaderTest, MalformedFilesAreRefused) {
  const int w = 5, h = 4;
  const auto px = Pattern(w, h, 6);
  std::vector<std::uint8_t> alpha(w * h, 200);
  const Bytes good0 = Picture('0', px, nullptr, w, h), good3 = Picture('3', px, &alpha, w, h);
  const Bytes good5 = Picture('5', Smooth(16, 16), nullptr, 16, 16), good7 = Picture('7', Smooth(16, 16), nullptr, 16, 16);
  auto cut = [](Bytes b, std::size_t n) { return Bytes(b.begin(), b.end() - static_cast<std::ptrdiff_t>(n)); };
  auto patch32 = [](Bytes b, std::size_t at, std::uint32_t v) {
    WriteLE32(&b[at], v);
    return b;
  };
  auto jpegWith = [&](auto setup) {
    const auto s = Smooth(16, 16);
    std::vector<std::uint8_t> rgb;
    for (auto p : s) rgb.insert(rgb.end(), {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8), static_cast<std::uint8_t>(p)});
    jpeg_compress_struct c;
    jpeg_error_mgr e;
    c.err = jpeg_std_error(&e);
    jpeg_create_compress(&c);
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &mem, &size);
    c.image_width = 16, c.image_height = 16, c.input_components = 3, c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    setup(c);
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < 16) {
      JSAMPROW r = rgb.data() + c.next_scanline * 48;
      jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    Bytes j(mem, mem + size);
    jpeg_destroy_compress(&c);
    free(mem);
    return CDwqWriter::Header('5', static_cast<std::uint32_t>(j.size()), 16, 16) + j;
  };
  const std::size_t bmp = 64, palette = 64 + 54;
  struct Case {
    const char* what;
    Bytes file;
  };
  const Case cases[] = {
      {"empty file", {}},
      {"header only", Bytes(good0.begin(), good0.begin() + 64)},
      {"truncated palette", Bytes(good0.begin(), good0.begin() + palette + 10)},
      {"plain rows cut short", cut(good0, 1)},
      {"coded picture part cut short", Bytes(good3.begin(), good3.begin() + 64 + 60)},
      {"mask rows cut short", cut(good3, 3)},
      {"mask header missing", Bytes(good3.begin(), good3.begin() + 64 + ReadLE32(&good3[32]) + 20)},
      {"palette of 257", patch32(good0, bmp + 46, 257)},
      {"24 bits per pixel", patch32(good0, bmp + 28, 24)},
      {"width 0", patch32(good0, bmp + 18, 0)},
      {"width 4097", patch32(good0, bmp + 18, 4097)},
      {"negative width", patch32(good0, bmp + 18, static_cast<std::uint32_t>(-5))},
      {"height INT_MIN", patch32(good0, bmp + 22, 0x80000000u)},
      {"height 0", patch32(good0, bmp + 22, 0)},
      {"size beyond the pixel limit", patch32(patch32(good0, bmp + 18, 4096), bmp + 22, 30000)},
      {"coded part shorter than its headers", patch32(good3, 32, 20)},
      {"coded part larger than the read buffer", patch32(good3, 32, 4000000)},
      {"JPEG part larger than the read buffer", patch32(good5, 32, 4000000)},
      {"JPEG cut short", cut(good5, 40)},
      {"JPEG part length past the file", patch32(good5, 32, static_cast<std::uint32_t>(good5.size()))},
      {"JPEG garbage", CDwqWriter::Header('5', 100, 16, 16) + Bytes(100, 0x5A)},
      {"JPEG mask cut short", cut(good7, 2)},
      {"progressive JPEG", jpegWith([](jpeg_compress_struct& c) { jpeg_simple_progression(&c); })},
      {"JPEG 4:2:0", jpegWith([](jpeg_compress_struct& c) { c.comp_info[0].h_samp_factor = c.comp_info[0].v_samp_factor = 2; })},
      {"greyscale JPEG", jpegWith([](jpeg_compress_struct& c) { jpeg_set_colorspace(&c, JCS_GRAYSCALE); })},
      {"extended (SOF1) JPEG", jpegWith([](jpeg_compress_struct& c) {
         for (int i = 0; i < 3; ++i) c.comp_info[i].h_samp_factor = c.comp_info[i].v_samp_factor = 1;
         jpeg_set_quality(&c, 100, FALSE);  // 16-bit tables at quality 100 without the baseline limit
         c.quant_tbl_ptrs[0]->quantval[0] = 300;
       })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CPicture p;
    ASSERT_EQ(LoadBytes(p, good3), 1);
    const auto before = PixelsOf(p);
    EXPECT_EQ(LoadBytes(p, c.file), 0);
    EXPECT_STRNE(CDwqReader::LastError(), "");
    // The picture is left as it was.
    EXPECT_EQ(PixelsOf(p), before);
    EXPECT_EQ(p.Width(), w);
    EXPECT_TRUE(p.HasMask());
  }
  // A malformed file by name: 0, the old picture stays, a diagnostic line is written.
  WriteDwq("bad", cut(good0, 1));
  CPicture q;
  EXPECT_FALSE(q.Load("bad"));
  EXPECT_FALSE(q.IsLoaded());
}

// Files written once by orvalle-dwq and kept in the tree: the format on disk must keep reading
// the same, whatever happens to the writer.
TEST_F(DwqReaderTest, CheckedInFiles) {
  const std::string data = ORVALLE_GRAPHICS_TEST_DATA;
  std::vector<std::uint32_t> px, golden;
  std::vector<std::uint8_t> alpha, goldenAlpha;
  int w = 0, h = 0, gw = 0, gh = 0;
  ASSERT_TRUE(CPngFile::Read(data + "fixture.png", px, alpha, w, h));
  auto load = [&](const char* name, CPicture& p) {
    CFileHandle f(std::fopen((data + name).c_str(), "rb"));
    ASSERT_NE(f.get(), nullptr) << name;
    EXPECT_TRUE(p.LoadFromFile(f.get(), false)) << name;
  };
  CPicture k0, k3, k5, k7;
  load("k0.dwq", k0);
  load("k3.dwq", k3);
  EXPECT_EQ(PixelsOf(k0), px);
  EXPECT_EQ(PixelsOf(k3), px);
  EXPECT_EQ(std::vector<std::uint8_t>(k3.Mask(), k3.Mask() + w * h), alpha);
  CFileHandle m(std::fopen((data + "k0m.dwq").c_str(), "rb"));
  ASSERT_NE(m.get(), nullptr);
  EXPECT_TRUE(k0.LoadMaskFromFile(m.get()));
  m.reset();
  EXPECT_EQ(std::vector<std::uint8_t>(k0.Mask(), k0.Mask() + w * h), alpha);
  for (auto [name, png] : {std::pair{"k5.dwq", "k5.png"}, std::pair{"k7.dwq", "k7.png"}}) {
    CPicture& p = name[1] == '5' ? k5 : k7;
    load(name, p);
    ASSERT_TRUE(CPngFile::Read(data + png, golden, goldenAlpha, gw, gh));
    EXPECT_EQ(PixelsOf(p), golden) << name;
    if (name[1] == '7') {
      EXPECT_EQ(std::vector<std::uint8_t>(p.Mask(), p.Mask() + w * h), alpha);
    }
  }
}
