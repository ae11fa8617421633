// Every vector table must give the reference loops' bytes: every kernel on random rows and
// parameters, then whole operations on random pictures, masks, levels and positions.
#include "GraphicsFixture.h"
#include "graphics/CPixelKernels.h"

namespace {
// Fade and draw levels around the 0 and 100 ends and well past them (-300, 150, 400), so any
// clamping or saturation in the vector code meets the reference's.
const int kLevels[] = {-300, -1, 0, 1, 33, 50, 99, 100, 101, 150, 400};
const int kWeights[] = {-5, 0, 1, 127, 128, 255, 256, 257, 1000};
// Copies v into the three low bytes, e.g. Grey(7) = 0x070707. For v up to 255 the top byte stays
// 0.
constexpr std::uint32_t Grey(int v) { return static_cast<std::uint32_t>(v) * 0x010101u; }

// Holds up to four vector tables from Supported and checks each against CPixelKernels::Reference()
// on identical input.
class KernelSweepTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    // Supported fills tables with at most 4 entries and returns how many it filled. When it
    // returns 0, every test of this fixture is skipped.
    count = CPixelKernels::Supported(tables, 4);
    if (count == 0) GTEST_SKIP() << "no vector kernels on this processor";
  }
  void TearDown() override {
    // Compare and the JPEG test leave the last table passed to Use active. Select(true) runs
    // before the base TearDown destroys the back buffer.
    CPixelKernels::Select(true);
    GraphicsTest::TearDown();
  }
  // One word in four is all-ones or zero, half each; the rest are random 32-bit words. This sends
  // saturating and empty pixels through every kernel often.
  std::uint32_t Word() { return rng() % 4 == 0 ? (rng() % 2 ? 0xFFFFFFFFu : 0u) : static_cast<std::uint32_t>(rng()); }
  // A quarter of the values are 0 and a quarter are 255, so the fully transparent and fully opaque
  // paths are hit. The other half is a random byte.
  std::uint8_t Opacity() {
    const unsigned r = rng() % 4;
    return r == 0 ? 0 : r == 1 ? 255 : static_cast<std::uint8_t>(rng());
  }
  // Runs op with the reference and with each vector table on the same starting screen; the
  // screens must match.
  template <class Op>
  void Compare(const char* what, Op op) {
    // The operations draw over what is already on the screen, so the whole 800x600 screen is saved
    // first. Each table then starts from the same pixels.
    start.assign(CBackBuffer::Pixels(), CBackBuffer::Pixels() + 800 * 600);
    // The reference runs first, and its result becomes the screen that every vector table must
    // reproduce.
    CPixelKernels::Use(CPixelKernels::Reference());
    op();
    reference.assign(CBackBuffer::Pixels(), CBackBuffer::Pixels() + 800 * 600);
    for (int t = 0; t < count; ++t) {
      // The saved screen is restored before each table, so one table's drawing never feeds into
      // the next table's run.
      std::copy(start.begin(), start.end(), CBackBuffer::Pixels());
      CPixelKernels::Use(*tables[t]);
      op();
      const std::uint32_t* got = CBackBuffer::Pixels();
      for (int i = 0; i < 800 * 600; ++i)
        if (got[i] != reference[i]) {
          // Only the first differing pixel is reported. Its index is split into x and y, e.g. i =
          // 1601 gives (1, 2). The return then skips the remaining tables for this operation.
          ADD_FAILURE() << what << " (" << tables[t]->name << "): pixel (" << i % 800 << ", " << i / 800 << ") " << std::hex
                        << got[i] << " != " << reference[i];
          return;
        }
    }
  }

  // Filled by Supported in SetUp; only the first count entries are set.
  const SPixelKernels* tables[4] = {};
  int count = 0;
  // A fixed seed, so every run sweeps the same rows, pictures and parameters, and a failure
  // reported with its iter can be repeated.
  std::mt19937 rng{1234};
  // Whole-screen copies that Compare uses: the starting screen and the reference's result.
  std::vector<std::uint32_t> start, reference;
};
}  // namespace

TEST_F(KernelSweepTest, EveryKernelOnRandomRows) {
  const SPixelKernels& ref = CPixelKernels::Reference();
  for (int iter = 0; iter < 3000; ++iter) {
    // Row lengths run from 0 to 39, which includes empty rows and lengths that are not a multiple
    // of any vector width. Buffers hold n + 1 elements, so data() is valid at n = 0 and the
    // element after the row is compared too.
    const int n = static_cast<int>(rng() % 40);
    std::vector<std::uint32_t> s(n + 1), d(n + 1);
    std::vector<std::uint8_t> m(n + 1), y(n + 1), cb(n + 1), cr(n + 1);
    for (int i = 0; i <= n; ++i) {
      s[i] = Word(), d[i] = Word(), m[i] = Opacity();
      y[i] = static_cast<std::uint8_t>(rng()), cb[i] = static_cast<std::uint8_t>(rng()), cr[i] = static_cast<std::uint8_t>(rng());
    }
    // Long runs of equal mask bytes reach the all-0 / all-255 shortcuts.
    if (iter % 3 == 0) std::fill(m.begin(), m.end(), static_cast<std::uint8_t>(iter % 2 ? 255 : 0));
    // On odd iterations the key equals s[0], so at least one source pixel matches it. The colour
    // keeps only its low three bytes.
    const std::uint32_t key = iter % 2 ? s[0] : Word(), col = Word() & 0xFFFFFF;
    const int t = kWeights[rng() % std::size(kWeights)] + (iter % 5 == 0 ? static_cast<int>(rng() % 256) : 0);
    // k1 covers 0..65535. k2 is pinned to 65535 on every seventh iteration and is otherwise
    // 0..32768.
    const int k1 = static_cast<int>(rng() % 65536), k2 = iter % 7 == 0 ? 65535 : static_cast<int>(rng() % 32769);
    // The first two tone offsets range over -350..350 and the third over -50..50, so results
    // overflow a byte both ways.
    const int tone[3] = {static_cast<int>(rng() % 701) - 350, static_cast<int>(rng() % 701) - 350, static_cast<int>(rng() % 101) - 50};
    // Contrast factors: the whole range the vector form takes, its edges, and beyond.
    const int contrasts[] = {-256, -255, -254, 0, 1, 254, 255, 256, 1000, -70000};
    // Three iterations in four take a random factor in -255..255; the fourth takes one of the
    // listed edge values.
    const int kc = iter % 4 ? static_cast<int>(rng() % 511) - 255 : contrasts[rng() % std::size(contrasts)];
    // Runs call on a fresh copy of d for the reference and for each table and compares the whole
    // buffers. An ASSERT failure here returns only from the lambda.
    auto check = [&](const char* what, auto call) {
      std::vector<std::uint32_t> a = d;
      call(ref, a.data());
      for (int k = 0; k < count; ++k) {
        std::vector<std::uint32_t> b = d;
        call(*tables[k], b.data());
        ASSERT_EQ(a, b) << what << " (" << tables[k]->name << ") n=" << n << " t=" << t << " iter=" << iter;
      }
    };
    check("copy", [&](const SPixelKernels& k, std::uint32_t* o) { k.copy(o, s.data(), n); });
    check("key", [&](const SPixelKernels& k, std::uint32_t* o) { k.key(o, s.data(), n, key); });
    check("mask", [&](const SPixelKernels& k, std::uint32_t* o) { k.mask(o, s.data(), m.data(), n); });
    check("fade", [&](const SPixelKernels& k, std::uint32_t* o) { k.fade(o, s.data(), n, t); });
    check("keyFade", [&](const SPixelKernels& k, std::uint32_t* o) { k.keyFade(o, s.data(), n, t, key); });
    check("maskFade", [&](const SPixelKernels& k, std::uint32_t* o) { k.maskFade(o, s.data(), m.data(), n, t); });
    check("add", [&](const SPixelKernels& k, std::uint32_t* o) { k.add(o, s.data(), n); });
    check("fill", [&](const SPixelKernels& k, std::uint32_t* o) { k.fill(o, n, col); });
    // Tint gets the weight held to 0..256, so -5 becomes 0 and 1000 becomes 256.
    check("tint", [&](const SPixelKernels& k, std::uint32_t* o) { k.tint(o, n, col, std::clamp(t, 0, 256)); });
    check("mix", [&](const SPixelKernels& k, std::uint32_t* o) { k.mix(o, n, col, k1, k2); });
    // The halved weights reach at most 32767 each, since 65535 / 2 = 32767 in integer division.
    check("adjust", [&](const SPixelKernels& k, std::uint32_t* o) { k.adjust(o, n, col, k1 / 2, k2 / 2); });
    check("tone", [&](const SPixelKernels& k, std::uint32_t* o) { k.tone(o, n, tone[0], tone[1], tone[2]); });
    check("ycc", [&](const SPixelKernels& k, std::uint32_t* o) { k.ycc(o, y.data(), cb.data(), cr.data(), n); });
    check("contrast", [&](const SPixelKernels& k, std::uint32_t* o) { k.contrast(o, n, kc); });
  }
  // Every Y, Cb, Cr combination of the colour conversion.
  std::vector<std::uint8_t> y(256), cb(256), cr(256);
  std::vector<std::uint32_t> a(256), b(256);
  // This pass is exhaustive: each of the 65536 Cb/Cr pairs is converted with all 256 Y values in
  // one 256-pixel row, for each table.
  for (int u = 0; u < 256; ++u)
    for (int v = 0; v < 256; ++v) {
      for (int i = 0; i < 256; ++i) y[i] = static_cast<std::uint8_t>(i), cb[i] = static_cast<std::uint8_t>(u), cr[i] = static_cast<std::uint8_t>(v);
      ref.ycc(a.data(), y.data(), cb.data(), cr.data(), 256);
      for (int k = 0; k < count; ++k) {
        tables[k]->ycc(b.data(), y.data(), cb.data(), cr.data(), 256);
        ASSERT_EQ(a, b) << tables[k]->name << " cb " << u << " cr " << v;
      }
    }
}

// The font's kernels. The reduction: random samples (top bytes set, which the result drops),
// coverage bytes of any nonzero value, empty stretches, both treatments of uncovered blocks.
// The glyph rows: the same coverage bytes as a bitmap over random pixels and coverage.
TEST_F(KernelSweepTest, FontKernelsOnRandomRows) {
  const SPixelKernels& ref = CPixelKernels::Reference();
  for (int iter = 0; iter < 3000; ++iter) {
    const int n = static_cast<int>(rng() % 40);
    // halve reads samples 2j and 2j + 1 of both rows for output j, so n outputs need 2n samples.
    // The extra element of each vector is spare.
    std::vector<std::uint32_t> top(2 * n + 1), bottom(2 * n + 1), out(n + 1);
    std::vector<std::uint8_t> cTop(2 * n + 1), cBottom(2 * n + 1), mask(n + 1);
    // Each coverage byte is nonzero with probability density/4, and any nonzero value is 1..255.
    const unsigned density = rng() % 4;  // 0: nothing covered ... 3: nearly everything
    for (int i = 0; i <= 2 * n; ++i) {
      top[i] = Word(), bottom[i] = Word();
      cTop[i] = rng() % 4 < density ? static_cast<std::uint8_t>(1 + rng() % 255) : 0;
      cBottom[i] = rng() % 4 < density ? static_cast<std::uint8_t>(1 + rng() % 255) : 0;
    }
    for (int i = 0; i <= n; ++i) out[i] = Word(), mask[i] = static_cast<std::uint8_t>(rng());
    // keep alternates between iterations. Uncovered blocks either keep their mask byte or get 0,
    // as the hand-pinned test below shows.
    const bool keep = iter % 2 == 0;
    std::vector<std::uint32_t> wantOut = out;
    std::vector<std::uint8_t> wantMask = mask;
    // halve writes both out and mask, so both buffers are compared for every table.
    ref.halve(wantOut.data(), wantMask.data(), top.data(), bottom.data(), cTop.data(), cBottom.data(), n, keep);
    for (int k = 0; k < count; ++k) {
      std::vector<std::uint32_t> gotOut = out;
      std::vector<std::uint8_t> gotMask = mask;
      tables[k]->halve(gotOut.data(), gotMask.data(), top.data(), bottom.data(), cTop.data(), cBottom.data(), n, keep);
      ASSERT_EQ(wantOut, gotOut) << tables[k]->name << " n=" << n << " iter=" << iter;
      ASSERT_EQ(wantMask, gotMask) << tables[k]->name << " n=" << n << " iter=" << iter;
    }
    const std::uint32_t col = Word();
    // The reduction's buffers are reused for glyph: top is the pixel row, cBottom the covered
    // bytes it updates, and cTop the coverage read. Rows are 2n + 1 long, so every odd length from
    // 1 to 79 occurs.
    std::vector<std::uint32_t> wantRow = top;
    std::vector<std::uint8_t> wantCovered = cBottom;
    ref.glyph(wantRow.data(), wantCovered.data(), cTop.data(), 2 * n + 1, col);
    for (int k = 0; k < count; ++k) {
      std::vector<std::uint32_t> gotRow = top;
      std::vector<std::uint8_t> gotCovered = cBottom;
      tables[k]->glyph(gotRow.data(), gotCovered.data(), cTop.data(), 2 * n + 1, col);
      ASSERT_EQ(wantRow, gotRow) << tables[k]->name << " glyph n=" << 2 * n + 1 << " iter=" << iter;
      ASSERT_EQ(wantCovered, gotCovered) << tables[k]->name << " glyph n=" << 2 * n + 1 << " iter=" << iter;
    }
  }
}

TEST_F(KernelSweepTest, WholeOperationsOnRandomPictures) {
  for (int iter = 0; iter < 24; ++iter) {
    // Pictures are 1..70 wide and 1..30 high, so small and odd sizes are common.
    const int w = 1 + static_cast<int>(rng() % 70), h = 1 + static_cast<int>(rng() % 30);
    std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h);
    std::vector<std::uint8_t> alpha(px.size());
    // Pixels are drawn from 1..200 random colours rather than being fully random.
    const int colours = 1 + static_cast<int>(rng() % 200);
    std::vector<std::uint32_t> palette(colours);
    for (auto& c : palette) c = static_cast<std::uint32_t>(rng()) & 0xFFFFFF;
    for (std::size_t i = 0; i < px.size(); ++i) px[i] = palette[rng() % colours], alpha[i] = Opacity();
    CPicture masked, plain;
    // The same pixels are loaded twice: as kind '3' with an opacity per pixel and as kind '0' with
    // no mask. LoadBytes returns 1 only when the load succeeds.
    ASSERT_EQ(LoadBytes(masked, Picture('3', px, &alpha, w, h)), 1);
    ASSERT_EQ(LoadBytes(plain, Picture('0', px, nullptr, w, h)), 1);
    // Random words are written at strides of 1..3. The pixels skipped keep what the previous
    // iteration drew.
    for (int i = 0; i < 800 * 600; i += 1 + static_cast<int>(rng() % 3)) CBackBuffer::Pixels()[i] = Word();

    for (int j = 0; j < 4; ++j) {
      // Destinations run from -50 to 849 across and -50 to 649 down, so draws cross every screen
      // edge or fall wholly off it.
      const int dx = static_cast<int>(rng() % 900) - 50, dy = static_cast<int>(rng() % 700) - 50;
      // The source corner may lie up to 2 pixels outside the picture, and the size may be 0 or run
      // up to 2 pixels past it, so the source clipping is exercised too.
      const int sx = static_cast<int>(rng() % (w + 4)) - 2, sy = static_cast<int>(rng() % (h + 4)) - 2;
      const int cw = static_cast<int>(rng() % (w + 3)), ch = static_cast<int>(rng() % (h + 3));
      const int level = kLevels[rng() % std::size(kLevels)];
      // r, g and b range over -300..299, beyond a byte on both sides.
      const int r = static_cast<int>(rng() % 600) - 300, g = static_cast<int>(rng() % 600) - 300, b = static_cast<int>(rng() % 600) - 300;
      for (CPicture* p : {&masked, &plain}) {
        Compare("Draw", [&] { p->Draw(dx, dy, sx, sy, cw, ch, 0); });
        Compare("Draw transparent", [&] { p->Draw(dx, dy, sx, sy, cw, ch, 1); });
        Compare("DrawFaded", [&] { p->DrawFaded(dx, dy, sx, sy, cw, ch, level); });
        Compare("DrawKeyedFaded", [&] { p->DrawKeyedFaded(dx, dy, sx, sy, cw, ch, level); });
        Compare("DrawAdditive", [&] { p->DrawAdditive(dx, dy, sx, sy, cw, ch); });
        Compare("DrawTinted", [&] { p->DrawTinted(dx, dy, sx, sy, cw, ch, 0, r, g, b); });
        // The target is cw*2+1 by ch+3, so the horizontal and vertical scales differ and neither
        // is a whole factor.
        Compare("DrawScaled", [&] { p->DrawScaled(dx, dy, cw * 2 + 1, ch + 3, sx, sy, cw, ch, level, 1); });
      }
      // The screen operations reuse the same random position and colour, with rectangles up to
      // nine times the source size, so many of them cross the screen edges.
      Compare("FillScreenRect", [&] { CBackBuffer::FillScreenRect(dx, dy, cw * 9, ch * 9, r, g, b); });
      Compare("TintScreenRect", [&] { CBackBuffer::TintScreenRect(dx, dy, cw * 9, ch * 9, r, g, b, level); });
      Compare("MixScreenRect", [&] { CBackBuffer::MixScreenRect(dx, dy, cw * 9, ch * 9, r, g, b, level); });
      Compare("GradientRows", [&] { CBackBuffer::GradientRows(0, dy, 0, ch * 5, r, g, b, g, b, r); });
      Compare("FillSpans", [&] { CBackBuffer::FillSpans(dx, dy, cw * 3, sx * 9, dy + ch * 4, cw, r, g, b); });
      Compare("ToneRing", [&] { CBackBuffer::ToneRing(dx, dy, cw * 4 + 1, ch * 4 + 1, dx + 3, dy, cw + 1, ch + 1, r, g, b); });
    }
    // keep and add each range over 0..119.
    const int keep = static_cast<int>(rng() % 120), add = static_cast<int>(rng() % 120);
    Compare("AdjustScreen", [&] { CBackBuffer::AdjustScreen(keep, add, 9, 99, 199); });
    // contrast ranges over -254..254.
    const int contrast = static_cast<int>(rng() % 509) - 254;
    Compare("ContrastScreen", [&] { CBackBuffer::ContrastScreen(contrast); });
  }
}

TEST_F(KernelSweepTest, JpegPicturesDecodeAlike) {
  std::vector<std::uint32_t> px(77 * 45);
  for (auto& p : px) p = static_cast<std::uint32_t>(rng()) & 0xFFFFFF;
  // Kind '5' at quality 100 over 77x45 random pixels. Both odd sizes leave partial blocks and
  // rows.
  const Bytes file = Picture('5', px, nullptr, 77, 45, 100);
  CPicture a;
  // The pixels decoded while the reference is active become what each table's decode must equal.
  CPixelKernels::Use(CPixelKernels::Reference());
  ASSERT_EQ(LoadBytes(a, file), 1);
  for (int k = 0; k < count; ++k) {
    CPicture b;
    CPixelKernels::Use(*tables[k]);
    ASSERT_EQ(LoadBytes(b, file), 1);
    EXPECT_TRUE(std::equal(a.Pixels(), a.Pixels() + 77 * 45, b.Pixels())) << tables[k]->name;
  }
}

namespace {
// The row kernels that RunKernel dispatches; ycc, halve and glyph are tested separately.
enum class EKernel { Copy, Key, Mask, Fade, KeyFade, MaskFade, Add, Fill, Tint, Mix, Adjust, Tone, Contrast };
// One kernel over n pixels; s doubles as the key or the colour, a, b and c as the weights or the
// tone offsets.
void RunKernel(const SPixelKernels& k, EKernel which, std::uint32_t* d, const std::uint32_t* s, const std::uint8_t* m, int n,
               int a, int b, int c) {
  // For Key, a is the key. KeyFade takes the weight from a and the key from b. Fill, Tint, Mix and
  // Adjust take their colour from s[0].
  switch (which) {
    case EKernel::Copy: k.copy(d, s, n); break;
    case EKernel::Key: k.key(d, s, n, static_cast<std::uint32_t>(a)); break;
    case EKernel::Mask: k.mask(d, s, m, n); break;
    case EKernel::Fade: k.fade(d, s, n, a); break;
    case EKernel::KeyFade: k.keyFade(d, s, n, a, static_cast<std::uint32_t>(b)); break;
    case EKernel::MaskFade: k.maskFade(d, s, m, n, a); break;
    case EKernel::Add: k.add(d, s, n); break;
    case EKernel::Fill: k.fill(d, n, s[0]); break;
    case EKernel::Tint: k.tint(d, n, s[0], a); break;
    case EKernel::Mix: k.mix(d, n, s[0], a, b); break;
    case EKernel::Adjust: k.adjust(d, n, s[0], a, b); break;
    case EKernel::Tone: k.tone(d, n, a, b, c); break;
    case EKernel::Contrast: k.contrast(d, n, a); break;
  }
}
}  // namespace

// The sweep holds the vector tables to the reference; this holds every table, the reference
// included, to bytes worked out by hand. Each kernel runs over 16 equal pixels so that the vector
// bodies run too.
TEST(PixelKernelsTest, EveryTableGivesTheHandPinnedBytes) {
  // Each case fills all 16 source, destination and mask entries with s, d and m. It expects want
  // in every destination pixel.
  const struct {
    const char* what;
    EKernel kernel;
    int a, b, c;
    std::uint32_t s, d;
    std::uint8_t m;
    std::uint32_t want;
  } cases[] = {
      {"copy", EKernel::Copy, 0, 0, 0, 0x12345678u, 0u, 0, 0x12345678u},
      {"key skips", EKernel::Key, 0x00FF00FF, 0, 0, 0x00FF00FFu, Grey(7), 0, Grey(7)},
      {"key copies", EKernel::Key, 0x00FF00FF, 0, 0, Grey(9), Grey(7), 0, Grey(9)},
      // Mask: floor(s*a/256) + floor(d*(256 - a)/256), the top byte alike.
      {"mask 128", EKernel::Mask, 0, 0, 0, 0xFFFFFFFFu, 0u, 128, 0x7F7F7F7Fu},  // 255*128/256 = 127.5
      {"mask 1", EKernel::Mask, 0, 0, 0, Grey(255), Grey(255), 1, Grey(254)},   // 0 + 255*255/256
      {"mask 0", EKernel::Mask, 0, 0, 0, Grey(255), Grey(3), 0, Grey(3)},
      {"mask 255", EKernel::Mask, 0, 0, 0, 0x01020304u, Grey(3), 255, 0x01020304u},
      // Fade: floor((s*t + d*(256 - t))/256), held to 0..255.
      {"fade 128", EKernel::Fade, 128, 0, 0, Grey(255), 0u, 0, Grey(127)},
      {"fade 384", EKernel::Fade, 384, 0, 0, Grey(100), Grey(255), 0, Grey(22)},  // (38400 - 32640)/256 = 22.5
      {"fade -26", EKernel::Fade, -26, 0, 0, Grey(200), Grey(100), 0, Grey(89)},  // (-5200 + 28200)/256 = 89.8
      {"keyFade", EKernel::KeyFade, 64, 1, 0, Grey(200), Grey(100), 0, Grey(125)},  // (12800 + 19200)/256
      {"keyFade key", EKernel::KeyFade, 64, 0x00C8C8C8, 0, Grey(200), Grey(100), 0, Grey(100)},
      // A partial mask at t: k = a*t/256 weighs k and 255 - k.
      {"maskFade 128", EKernel::MaskFade, 128, 0, 0, Grey(0), Grey(255), 128, Grey(190)},  // k = 64: 255*191/256
      {"maskFade 255", EKernel::MaskFade, 128, 0, 0, Grey(255), 0u, 255, Grey(127)},      // the fade itself
      {"add", EKernel::Add, 0, 0, 0, 0x000A64C8u, 0x00146464u, 0, 0x001EC8FFu},  // 10 + 20, 100 + 100, 200 + 100
      {"fill", EKernel::Fill, 0, 0, 0, 0x00010203u, Grey(9), 0, 0x00010203u},
      {"tint", EKernel::Tint, 128, 0, 0, Grey(200), Grey(100), 0, Grey(150)},  // (200*128 + 100*128)/256
      // Level 50: 2*201*16384/65536 = 100.5 and 2*(100*16384/65536) = 50.
      {"mix", EKernel::Mix, 16384, 16384, 0, Grey(100), Grey(201), 0, Grey(150)},
      // 50/50: 2*100*16383/65536 = 49.99 and 2*200*16383/65536 = 99.99.
      {"adjust", EKernel::Adjust, 16383, 16383, 0, Grey(200), Grey(100), 0, Grey(148)},
      {"tone", EKernel::Tone, 200, -150, 10, 0u, 0x05808080u, 0, 0x05FF008Au},  // held to a byte; top byte kept
      // 128 + floor((v - 128) * k / 256) for red, green, blue; the top byte kept.
      // k = 128: 200 -> 128 + 36, 0 -> 128 - 64, 129 -> 128 + floor(0.5).
      {"contrast half", EKernel::Contrast, 128, 0, 0, 0u, 0x07C80081u, 0, 0x07A44080u},
      // k = -128: 129 -> 128 + floor(-0.5) = 127, 0 -> 128 + 64.
      {"contrast inverted half", EKernel::Contrast, -128, 0, 0, 0u, 0x00810000u, 0, 0x007FC0C0u},
      // k = -254: 255 -> 128 + floor(-126.01) = 1, 128 stays, 0 -> 128 + 127.
      {"contrast negative", EKernel::Contrast, -254, 0, 0, 0u, 0x00FF8000u, 0, 0x000180FFu},
      {"contrast flat", EKernel::Contrast, 0, 0, 0, 0u, 0x00FF8000u, 0, 0x00808080u},
      // k = 1024: 200 -> 416 held at 255, 127 -> 124, 0 -> -384 held at 0.
      {"contrast beyond a byte", EKernel::Contrast, 1024, 0, 0, 0u, 0x00C87F00u, 0, 0x00FF7C00u},
  };
  // The reference comes first, then whatever vector tables this processor supports.
  std::vector<const SPixelKernels*> all = {&CPixelKernels::Reference()};
  const SPixelKernels* fast[4] = {};
  all.insert(all.end(), fast, fast + CPixelKernels::Supported(fast, 4));
  // Sixteen pixels, so the vector bodies run and not only the scalar tails.
  constexpr int n = 16;
  for (const SPixelKernels* table : all)
    for (const auto& c : cases) {
      // The kernel writes into d in place, and every one of the 16 results must equal want.
      std::vector<std::uint32_t> s(n, c.s), d(n, c.d);
      std::vector<std::uint8_t> m(n, c.m);
      RunKernel(*table, c.kernel, d.data(), s.data(), m.data(), n, c.a, c.b, c.c);
      EXPECT_EQ(d, std::vector<std::uint32_t>(n, c.want)) << c.what << " (" << table->name << ")";
    }
}

// The reduction's counts, worked out by hand, for every table: four blocks side by side with
// one to four covered samples, then an empty one, repeated so the vector bodies run.
TEST(PixelKernelsTest, FontHalvingAveragesTheCoveredSamplesOfEachBlock) {
  // Samples of block j are top[2j], top[2j+1], bottom[2j], bottom[2j+1].
  const std::uint32_t t[10] = {0xFF102030u, 0u, 0x00100000u, 0x00200000u, 0x000000FFu, 0x000000FEu, 0x00FFFFFFu, 0x00FFFFFFu, 0x00FFFFFFu, 0u};
  // With t: block 0 has one covered sample, block 1 two, block 2 three, block 3 four and block 4
  // none.
  const std::uint32_t b[10] = {0u, 0u, 0u, 0u, 0x000000FFu, 0u, 0x00FFFFFFu, 0x00FDFDFDu, 0u, 0u};
  // The coverage of 7 at top[3] averages the same as 1, giving 0x18 from 0x10 and 0x20. Coverage
  // counts samples; it does not weight them.
  const std::uint8_t ct[10] = {1, 0, 1, 7, 1, 1, 1, 1, 0, 0};
  const std::uint8_t cb[10] = {0, 0, 0, 0, 1, 0, 1, 1, 0, 0};
  // One sample (top byte dropped); two: (0x10+0x20)/2; three: (255+254+255)/3 = 254.67;
  // four: (3*255+253)/4 = 254.5; none: pixel kept.
  const std::uint32_t want[5] = {0x00102030u, 0x00180000u, 0x000000FEu, 0x00FEFEFEu, 0xABCDEF01u};
  // 64 per covered sample, so 1, 2 and 3 samples give 64, 128 and 192, and four give 255, not 256.
  // An empty block gives 0 when keep is false and keeps the prefilled 9 when it is true.
  const std::uint8_t wantMask[2][5] = {{64, 128, 192, 255, 0}, {64, 128, 192, 255, 9}};
  // Five blocks repeated four times give 20 outputs read from 40 samples per row.
  constexpr int kRepeats = 4, n = 5 * kRepeats;
  std::vector<std::uint32_t> top, bottom;
  std::vector<std::uint8_t> cTop, cBottom;
  for (int r = 0; r < kRepeats; ++r) {
    top.insert(top.end(), t, t + 10), bottom.insert(bottom.end(), b, b + 10);
    cTop.insert(cTop.end(), ct, ct + 10), cBottom.insert(cBottom.end(), cb, cb + 10);
  }
  std::vector<const SPixelKernels*> all = {&CPixelKernels::Reference()};
  const SPixelKernels* fast[4] = {};
  all.insert(all.end(), fast, fast + CPixelKernels::Supported(fast, 4));
  for (const SPixelKernels* table : all)
    for (int keep = 0; keep < 2; ++keep) {
      // out and mask are prefilled with a marker, so the empty block shows that halve left them
      // untouched.
      std::vector<std::uint32_t> out(n, 0xABCDEF01u);
      std::vector<std::uint8_t> mask(n, 9);
      table->halve(out.data(), mask.data(), top.data(), bottom.data(), cTop.data(), cBottom.data(), n, keep != 0);
      for (int x = 0; x < n; ++x) {
        // x % 5 gives the block's place within its repeat, e.g. x = 13 expects want[3].
        EXPECT_EQ(out[x], want[x % 5]) << table->name << " x=" << x;
        EXPECT_EQ(mask[x], wantMask[keep][x % 5]) << table->name << " x=" << x << " keep=" << keep;
      }
    }
}
