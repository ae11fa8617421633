// The blits of CPicture: each formula at its boundary values, colour keys and masks, clipping,
// scaling, capture and the rule that blits never mark anything dirty.
#include "GraphicsFixture.h"

namespace {
constexpr std::uint32_t Grey(int v) { return static_cast<std::uint32_t>(v) * 0x010101u; }
}  // namespace

class PictureBlitTest : public GraphicsTest {
 protected:
  // A picture with a mask: one row of grey pixels with the given opacities.
  void MaskedRow(CPicture& p, const std::vector<int>& greys, const std::vector<std::uint8_t>& alpha) {
    std::vector<std::uint32_t> px;
    for (int g : greys) px.push_back(Grey(g));
    ASSERT_EQ(LoadBytes(p, Picture('3', px, &alpha, static_cast<int>(px.size()), 1)), 1);
  }
};

TEST_F(PictureBlitTest, DrawCopiesKeysAndBlends) {
  CPicture p(3, 2);
  FillPicture(p, [](int x, int y) { return x == 1 && y == 1 ? 0xFF0000u : 0x010203u * (x + 3 * y + 1); });
  p.Pixels()[0] = 0xFF0000;  // top-left is the key
  CBackBuffer::ClearScreen(9, 9, 9);
  p.DrawAt(10, 20, 0);
  EXPECT_EQ(Bb(10, 20), 0xFF0000u);
  EXPECT_EQ(Bb(12, 21), 0x010203u * 6);
  CBackBuffer::ClearScreen(9, 9, 9);
  p.DrawAt(10, 20, 1);  // every red pixel is skipped
  EXPECT_EQ(Bb(10, 20), Grey(9));
  EXPECT_EQ(Bb(11, 21), Grey(9));
  EXPECT_EQ(Bb(11, 20), 0x010203u * 2);

  // Mask blend: floor(s*a/256) + floor(d*(256-a)/256) per byte, top byte included.
  struct Case {
    int s;
    std::uint32_t d;
    std::uint8_t a;
    std::uint32_t want;
  };
  const Case cases[] = {
      {255, 0, 128, Grey(127)}, {255, 0, 255, Grey(255)},   {255, 0, 0, 0},
      {255, Grey(255), 1, Grey(254)}, {0, Grey(255), 254, Grey(1)}, {0, 0xFFFFFFFFu, 128, 0x7F7F7F7Fu},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a);
    CPicture m;
    MaskedRow(m, {c.s}, {c.a});
    SetBb(0, 0, c.d);
    m.Draw(0, 0, 0, 0, 1, 1, 1);
    EXPECT_EQ(Bb(0, 0), c.want);
  }
}

TEST_F(PictureBlitTest, FadedDraws) {
  struct Case {
    int level, s, d, want;
  };
  const Case cases[] = {
      {50, 255, 0, 127}, {100, 200, 7, 200}, {0, 200, 7, 7},
      // Levels are not clamped: the result is held to 0..255.
      {150, 100, 0, 150}, {150, 255, 0, 255}, {150, 0, 100, 0}, {-10, 200, 100, 89},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    CPicture p(1, 1);
    p.Pixels()[0] = Grey(c.s);
    SetBb(5, 5, Grey(c.d));
    p.DrawFaded(5, 5, 0, 0, 1, 1, c.level);
    EXPECT_EQ(Bb(5, 5), Grey(c.want));
  }
  // Keyed: with a mask, 255 fades like DrawFaded and partial opacity k = a*t/256 weighs k, 255-k.
  CPicture m;
  MaskedRow(m, {255, 255, 255, 200}, {255, 128, 0, 255});
  for (int x = 0; x < 4; ++x) SetBb(x, 0, 0);
  m.DrawKeyedFaded(0, 0, 0, 0, 4, 1, 100);
  EXPECT_EQ(Bb(0, 0), Grey(255));
  m.DrawKeyedFaded(0, 1, 0, 0, 4, 1, 50);
  EXPECT_EQ(Bb(0, 1), Grey(127));
  EXPECT_EQ(Bb(1, 1), Grey(255 * 64 / 256));
  EXPECT_EQ(Bb(2, 1), 0u);
  EXPECT_EQ(Bb(3, 1), Grey(100));
  // Without a mask the top-left colour is skipped.
  CPicture k(2, 1);
  k.Pixels()[0] = Grey(50), k.Pixels()[1] = Grey(200);
  SetBb(0, 2, Grey(10)), SetBb(1, 2, Grey(0));
  k.DrawKeyedFaded(0, 2, 0, 0, 2, 1, 50);
  EXPECT_EQ(Bb(0, 2), Grey(10));
  EXPECT_EQ(Bb(1, 2), Grey(100));
}

TEST_F(PictureBlitTest, AdditiveWorksInPixelPairs) {
  CPicture p(4, 1);
  FillPicture(p, [](int x, int) { return Grey(100 + 10 * x); });
  for (int x = 8; x < 16; ++x) SetBb(x, 0, Grey(150));
  // Odd x starts one pixel to the left; the odd width becomes even, taking one more source pixel.
  p.DrawAdditive(11, 0, 0, 0, 3, 1);
  EXPECT_EQ(Bb(9, 0), Grey(150));
  EXPECT_EQ(Bb(10, 0), Grey(250));
  EXPECT_EQ(Bb(11, 0), Grey(255));
  EXPECT_EQ(Bb(13, 0), Grey(255));
  EXPECT_EQ(Bb(14, 0), Grey(150));
  // Past the picture's right edge nothing is added.
  for (int x = 8; x < 16; ++x) SetBb(x, 1, Grey(1));
  p.DrawAdditive(8, 1, 1, 0, 3, 1);
  EXPECT_EQ(Bb(10, 1), Grey(131));
  EXPECT_EQ(Bb(11, 1), Grey(1));
}

TEST_F(PictureBlitTest, TintedGreyRedAndFlatColours) {
  CPicture m;
  MaskedRow(m, {100, 100, 100}, {255, 128, 0});
  for (int x = 0; x < 3; ++x) SetBb(x, 0, Grey(40)), SetBb(x, 1, Grey(40)), SetBb(x, 2, Grey(40)), SetBb(x, 3, Grey(40));
  m.DrawTinted(0, 0, 0, 0, 3, 1, 0, 200, -150, 10);
  EXPECT_EQ(Bb(2, 0), 0xFF006Eu);
  m.DrawTinted(0, 1, 0, 0, 3, 1, 1, 200, -150, 10);
  EXPECT_EQ(Bb(0, 1), 0xFF006Eu);
  EXPECT_EQ(Bb(1, 1), static_cast<std::uint32_t>((255 * 128 + 40 * 127) / 256 << 16 | (40 * 127 / 256) << 8 |
                                                 (110 * 128 + 40 * 127) / 256));
  EXPECT_EQ(Bb(2, 1), Grey(40));

  CPicture g;
  std::vector<std::uint8_t> alpha = {255, 100};
  ASSERT_EQ(LoadBytes(g, Picture('3', {0x123456, 0x123456}, &alpha, 2, 1)), 1);
  g.DrawGrey(0, 2, 0, 0, 2, 1, 1);
  EXPECT_EQ(Bb(0, 2), Grey(0x34));
  EXPECT_EQ(Bb(1, 2), Grey((0x34 * 100 + 40 * 155) / 256));
  g.DrawRed(0, 3, 0, 0, 2, 1, 0);
  EXPECT_EQ(Bb(0, 3), 0x120000u);
  EXPECT_EQ(Bb(1, 3), 0x120000u);

  // Palette pictures only brighten and are keyed on their top-left index.
  CPicture pal;
  ASSERT_EQ(LoadBytes(pal, Paletted('0', {0, 1}, 2, 1, {0x000000, 0x808080}, 2), true), 1);
  SetBb(0, 4, Grey(7));
  pal.DrawTinted(0, 4, 0, 0, 2, 1, 1, 20, -50, 0);
  EXPECT_EQ(Bb(0, 4), Grey(7));
  EXPECT_EQ(Bb(1, 4), 0x948080u);

  // Flat colour through the mask, and silhouettes wherever the mask differs from its first byte.
  for (int x = 0; x < 3; ++x) SetBb(x, 5, Grey(40));
  m.FillThroughMask(0, 5, 0, 0, 3, 1, 255, 0, 0);
  EXPECT_EQ(Bb(0, 5), 0xFF0000u);
  EXPECT_EQ(Bb(1, 5), static_cast<std::uint32_t>((255 * 128 + 40 * 127) / 256 << 16 | (40 * 127 / 256) * 0x0101u));
  EXPECT_EQ(Bb(2, 5), Grey(40));
  CPicture s;
  std::vector<std::uint8_t> sa = {0, 1, 0, 9, 0, 0, 200, 0, 0};
  ASSERT_EQ(LoadBytes(s, Picture('3', std::vector<std::uint32_t>(9, 0x010101), &sa, 3, 3)), 1);
  for (int y = 10; y < 13; ++y)
    for (int x = 0; x < 3; ++x) SetBb(x, y, 0);
  s.FillSilhouetteGradient(0, 10, 0, 0, 3, 3, 0, 0, 0, 100, 255, 51);
  EXPECT_EQ(Bb(1, 10), 0u);
  EXPECT_EQ(Bb(0, 11), 0x327F19u);  // halfway, truncated
  EXPECT_EQ(Bb(0, 12), 0x64FF33u);
  EXPECT_EQ(Bb(0, 10), 0u);
  s.FillSilhouette(0, 10, 0, 0, 3, 3, 1, 2, 3);
  EXPECT_EQ(Bb(1, 10), 0x010203u);
  EXPECT_EQ(Bb(2, 10), 0u);
  // Operations that need a mask draw nothing without one.
  CPicture plain(2, 2);
  SetBb(0, 20, 5);
  plain.FillThroughMask(0, 20, 0, 0, 2, 2, 255, 255, 255);
  plain.FillSilhouette(0, 20, 0, 0, 2, 2, 255, 255, 255);
  EXPECT_EQ(Bb(0, 20), 5u);
}

TEST_F(PictureBlitTest, ScaledDraws) {
  CPicture p(2, 2);
  FillPicture(p, [](int x, int y) { return Grey(10 + x + 2 * y); });
  p.DrawScaled(0, 0, 4, 4, 0, 0, 2, 2, 100, 0);
  EXPECT_EQ(Bb(1, 1), Grey(10));
  EXPECT_EQ(Bb(2, 1), Grey(11));
  EXPECT_EQ(Bb(3, 3), Grey(13));
  // Left of the screen the source position is advanced.
  p.DrawScaled(-1, 10, 4, 1, 0, 0, 2, 1, 100, 0);
  EXPECT_EQ(Bb(0, 10), Grey(10));
  EXPECT_EQ(Bb(1, 10), Grey(11));
  // Colour key, then colour key with a fade (mode 4).
  SetBb(0, 20, Grey(200)), SetBb(2, 20, Grey(200));
  p.DrawScaled(0, 20, 4, 2, 0, 0, 2, 1, 100, 1);
  EXPECT_EQ(Bb(0, 20), Grey(200));
  EXPECT_EQ(Bb(2, 20), Grey(11));
  SetBb(2, 21, Grey(1));
  p.DrawScaled(0, 21, 4, 1, 0, 0, 2, 1, 50, 1);
  EXPECT_EQ(Bb(2, 21), Grey((11 * 128 + 1 * 128) / 256));
  // Mask modes: 2 at level 100, 3 scales the opacity first.
  CPicture m;
  std::vector<std::uint8_t> alpha = {255, 128};
  ASSERT_EQ(LoadBytes(m, Picture('3', {Grey(200), Grey(200)}, &alpha, 2, 1)), 1);
  SetBb(1, 30, Grey(100)), SetBb(1, 31, Grey(100));
  m.DrawScaled(0, 30, 2, 1, 0, 0, 2, 1, 100, 1);
  EXPECT_EQ(Bb(0, 30), Grey(200));
  EXPECT_EQ(Bb(1, 30), Grey(200 * 128 / 256 + 100 * 127 / 256));
  m.DrawScaled(0, 31, 2, 1, 0, 0, 2, 1, 50, 1);
  EXPECT_EQ(Bb(1, 31), Grey(200 * 64 / 256 + 100 * 191 / 256));
  // The colour key asked for by name ignores the mask: the key is skipped where the mask is
  // opaque, the other colour drawn where it is transparent.
  CPicture k;
  std::vector<std::uint8_t> keyAlpha = {255, 0};
  ASSERT_EQ(LoadBytes(k, Picture('3', {Grey(200), Grey(50)}, &keyAlpha, 2, 1)), 1);
  SetBb(0, 32, Grey(100)), SetBb(1, 32, Grey(100));
  k.DrawScaled(0, 32, 2, 1, 0, 0, 2, 1, 100, CPicture::kKeyed);
  EXPECT_EQ(Bb(0, 32), Grey(100));
  EXPECT_EQ(Bb(1, 32), Grey(50));
  // Samples outside the picture are not drawn.
  SetBb(3, 40, 77);
  p.DrawScaled(0, 40, 4, 1, 0, 0, 4, 1, 100, 0);
  EXPECT_EQ(Bb(1, 40), Grey(11));
  EXPECT_EQ(Bb(3, 40), 77u);
}

TEST_F(PictureBlitTest, Clipping) {
  CPicture p(10, 10);
  FillPicture(p, [](int x, int y) { return static_cast<std::uint32_t>(1 + x + 16 * y); });
  CBackBuffer::ClearScreen(0, 0, 0);
  // Left of the screen: the right part of the picture shows at x = 0.
  p.DrawAt(-4, 0, 0);
  EXPECT_EQ(Bb(0, 0), 5u);
  EXPECT_EQ(Bb(5, 9), 10u + 16 * 9);
  EXPECT_EQ(Bb(6, 0), 0u);
  // Bottom-right corner and fully outside.
  p.DrawAt(795, 595, 0);
  EXPECT_EQ(Bb(799, 599), 5u + 16 * 4);
  p.DrawAt(800, 0, 0);
  p.DrawAt(-10, 0, 0);
  p.Draw(0, 300, 0, 0, -3, 5, 0);
  EXPECT_EQ(Bb(0, 300), 0u);
  // Extreme values do not overflow.
  p.Draw(0x7FFFFFF0, 0x7FFFFFF0, 0, 0, 0x7FFFFFFF, 0x7FFFFFFF, 0);
  p.Draw(-0x7FFFFFFF, 0, 0x7FFFFFF0, 0, 0x7FFFFFFF, 10, 0);
  // The source rectangle is cut at the picture.
  p.Draw(100, 100, 8, 8, 10, 10, 0);
  EXPECT_EQ(Bb(101, 101), 10u + 16 * 9);
  EXPECT_EQ(Bb(102, 101), 0u);

  // A source corner outside the opaque box moves into it with its destination.
  std::vector<std::uint8_t> alpha(100, 0);
  for (int y = 4; y <= 6; ++y)
    for (int x = 5; x <= 7; ++x) alpha[y * 10 + x] = 255;
  CPicture m;
  std::vector<std::uint32_t> px(100);
  for (int i = 0; i < 100; ++i) px[i] = static_cast<std::uint32_t>(i % 50 + 1);
  ASSERT_EQ(LoadBytes(m, Picture('3', px, &alpha, 10, 10)), 1);
  int l, r, t, b;
  m.GetOpaqueBox(l, r, t, b);
  ASSERT_EQ(l, 4);
  ASSERT_EQ(r, 9);
  ASSERT_EQ(t, 3);
  m.Draw(200, 200, 0, 0, 10, 10, 0);
  EXPECT_EQ(Bb(203, 203), 0u);
  EXPECT_EQ(Bb(204, 203), px[34]);
  EXPECT_EQ(Bb(208, 209), px[98]);
  EXPECT_EQ(Bb(209, 209), 0u);

  // Nothing draws without pixels or without a back buffer.
  CPicture empty;
  EXPECT_EQ(empty.DrawAt(0, 0, 0), 0);
  CBackBuffer::Destroy();
  EXPECT_EQ(p.DrawAt(0, 0, 0), 0);
  p.DrawFaded(0, 0, 0, 0, 10, 10, 50);
  p.DrawScaled(0, 0, 5, 5, 0, 0, 10, 10, 100, 0);
}

TEST_F(PictureBlitTest, BlitsNeverMarkDirtyRectangles) {
  CPicture p(8, 8);
  CPicture m;
  std::vector<std::uint8_t> alpha(64, 128);
  ASSERT_EQ(LoadBytes(m, Picture('3', std::vector<std::uint32_t>(64, 5), &alpha, 8, 8)), 1);
  CBackBuffer::BeginFrameDirty();
  CBackBuffer::BeginFrameDirty();
  ASSERT_FALSE(CBackBuffer::IsFullRedraw());
  p.DrawAt(1, 1, 0);
  m.DrawAt(1, 1, 1);
  p.DrawFaded(0, 0, 0, 0, 8, 8, 50);
  m.DrawKeyedFaded(0, 0, 0, 0, 8, 8, 50);
  p.DrawAdditive(0, 0, 0, 0, 8, 8);
  p.DrawTinted(0, 0, 0, 0, 8, 8, 0, 1, 1, 1);
  m.DrawGrey(0, 0, 0, 0, 8, 8, 1);
  m.DrawRed(0, 0, 0, 0, 8, 8, 1);
  m.FillThroughMask(0, 0, 0, 0, 8, 8, 1, 1, 1);
  m.FillSilhouette(0, 0, 0, 0, 8, 8, 1, 1, 1);
  p.DrawScaled(0, 0, 16, 16, 0, 0, 8, 8, 100, 0);
  CBackBuffer::FillScreenRect(0, 0, 10, 10, 1, 2, 3);
  CBackBuffer::TintScreenRect(0, 0, 10, 10, 1, 2, 3, 50);
  CBackBuffer::ToneEllipse(50, 50, 10, 10, 5, 5, 5);
  EXPECT_EQ(CBackBuffer::DirtyCount(), 0);
  EXPECT_FALSE(CBackBuffer::IsFullRedraw());
}

TEST_F(PictureBlitTest, CaptureResizeAndPixelTests) {
  CBackBuffer::ClearScreen(0, 0, 0);
  SetBb(3, 4, 0x123456);
  SetBb(799, 599, 0xABCDEF);
  CPicture cap(10, 10);
  ASSERT_TRUE(cap.CaptureScreen());
  EXPECT_EQ(cap.Width(), 800);
  EXPECT_EQ(cap.Pixels()[4 * 800 + 3], 0x123456u);
  EXPECT_EQ(cap.Pixels()[599 * 800 + 799], 0xABCDEFu);
  // A larger picture is made screen-sized too, so rows stay in step.
  CPicture big(1000, 700);
  ASSERT_TRUE(big.CaptureScreen());
  EXPECT_EQ(big.Width(), 800);
  EXPECT_EQ(big.Pixels()[599 * 800 + 799], 0xABCDEFu);

  CPicture part(4, 4);
  FillPicture(part, [](int, int) { return 7u; });
  ASSERT_TRUE(part.CaptureScreenRect(2, 3, -1, -1));
  EXPECT_EQ(part.Pixels()[1 * 4 + 1], 0x123456u);
  // Partly off the screen: only the visible part is copied, to its own place.
  FillPicture(part, [](int, int) { return 7u; });
  ASSERT_TRUE(part.CaptureScreenRect(797, 597, 4, 4));
  EXPECT_EQ(part.Pixels()[2 * 4 + 2], 0xABCDEFu);
  EXPECT_EQ(part.Pixels()[3 * 4 + 3], 7u);
  EXPECT_FALSE(part.CaptureScreenRect(0, 0, 5, 4));  // larger than the picture
  CPicture pal;
  ASSERT_EQ(LoadBytes(pal, Paletted('0', {1, 0, 0, 1}, 2, 2, {0, 0xFF}, 2), true), 1);
  EXPECT_FALSE(pal.CaptureScreenRect(0, 0, 1, 1));  // palette mode

  // Resize sets the size and box and drops a mask of the old size.
  CPicture m;
  std::vector<std::uint8_t> alpha(16, 255);
  ASSERT_EQ(LoadBytes(m, Picture('3', std::vector<std::uint32_t>(16, 1), &alpha, 4, 4)), 1);
  ASSERT_TRUE(m.Resize(30, 20));
  EXPECT_EQ(m.Width(), 30);
  EXPECT_FALSE(m.HasMask());
  int l, r, t, b;
  m.GetOpaqueBox(l, r, t, b);
  EXPECT_EQ(r, 30);
  EXPECT_EQ(b, 20);
  EXPECT_FALSE(m.Resize(0, 5));

  // PixelDiffers: pixel words, mask bytes for masked kinds, indices in palette mode.
  CPicture key(3, 1);
  key.Pixels()[0] = 0xFF00FF, key.Pixels()[1] = 0xFF00FF, key.Pixels()[2] = 1;
  EXPECT_FALSE(key.PixelDiffers(1, 0, 0, 0));
  EXPECT_TRUE(key.PixelDiffers(2, 0, 0, 0));
  EXPECT_FALSE(key.PixelDiffers(3, 0, 0, 0));
  EXPECT_FALSE(key.PixelDiffers(-1, 0, 0, 0));
  CPicture mk;
  std::vector<std::uint8_t> a2 = {0, 0, 9};
  ASSERT_EQ(LoadBytes(mk, Picture('3', {1, 2, 1}, &a2, 3, 1)), 1);
  EXPECT_FALSE(mk.PixelDiffers(1, 0, 0, 0));
  EXPECT_TRUE(mk.PixelDiffers(2, 0, 0, 0));
  EXPECT_TRUE(pal.PixelDiffers(1, 0, 0, 0));
  EXPECT_FALSE(pal.PixelDiffers(1, 1, 0, 0));
}
