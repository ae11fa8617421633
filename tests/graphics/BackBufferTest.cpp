// The dirty-rectangle list and the screen-wide drawing operations.
#include <climits>

#include "GraphicsFixture.h"

namespace {
// Packs one value into all three channels, so Grey(100) is 0x646464; the tests compare grey pixels
// through it.
constexpr std::uint32_t Grey(int v) { return static_cast<std::uint32_t>(v) * 0x010101u; }
}  // namespace

class BackBufferTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    // Two frames in: no full redraw pending.
    CBackBuffer::BeginFrameDirty();
    // The second call is needed because a pending full redraw covers the frame it is made in and
    // the next one, as the end of DirtyRectangles shows.
    CBackBuffer::BeginFrameDirty();
  }
  // Returns GetDirtyRect's result followed by the rectangle, so one comparison checks a whole
  // entry.
  static std::vector<int> Rect(int i) {
    int x, y, w, h;
    const int r = CBackBuffer::GetDirtyRect(i, x, y, w, h);
    return {r, x, y, w, h};
  }
};

TEST_F(BackBufferTest, DirtyRectangles) {
  ASSERT_FALSE(CBackBuffer::IsFullRedraw());
  CBackBuffer::AddDirtyRect(10, 10, 20, 20);
  CBackBuffer::AddDirtyRect(10, 10, 20, 20);
  CBackBuffer::AddDirtyRect(12, 12, 5, 5);  // inside the first
  // Repeats and rectangles inside a kept one add no entry.
  EXPECT_EQ(CBackBuffer::DirtyCount(), 1);
  CBackBuffer::AddDirtyRect(-10, -10, 20, 20);
  CBackBuffer::AddDirtyRect(790, 590, 50, 50);
  CBackBuffer::AddDirtyRect(800, 0, 5, 5);
  CBackBuffer::AddDirtyRect(0, 0, 0, 5);
  // Rectangles sticking out of the 800x600 screen are cut to it; ones wholly past the right edge
  // or with zero width are dropped.
  EXPECT_EQ(CBackBuffer::DirtyCount(), 3);
  // Entries count from 0: entry 1 is the second rectangle, cut from (-10,-10,20,20) to
  // (0,0,10,10).
  EXPECT_EQ(Rect(1), (std::vector<int>{1, 0, 0, 10, 10}));
  EXPECT_EQ(Rect(2), (std::vector<int>{1, 790, 590, 10, 10}));
  // An index past the count gives 0.
  EXPECT_EQ(Rect(3), (std::vector<int>{0, 0, 0, 8, 8}));
  EXPECT_FALSE(CBackBuffer::IsFullRedraw());
  CBackBuffer::AddDirtyRect(0, 0, 800, 600);
  EXPECT_TRUE(CBackBuffer::IsFullRedraw());

  // The 256th rectangle of a frame turns the frame into a full redraw.
  CBackBuffer::BeginFrameDirty();
  // Each of these 1x1 rectangles has its own x (i * 3 stays below 790), so none merges and the
  // count reaches 255.
  for (int i = 0; i < 255; ++i) CBackBuffer::AddDirtyRect(i * 3 % 790, i / 3, 1, 1);
  EXPECT_EQ(CBackBuffer::DirtyCount(), 255);
  EXPECT_FALSE(CBackBuffer::IsFullRedraw());
  CBackBuffer::AddDirtyRect(700, 500, 2, 2);
  EXPECT_TRUE(CBackBuffer::IsFullRedraw());

  // A request makes this frame and the next one full.
  CBackBuffer::BeginFrameDirty();
  CBackBuffer::RequestFullRedraw();
  CBackBuffer::BeginFrameDirty();
  EXPECT_TRUE(CBackBuffer::IsFullRedraw());
  CBackBuffer::BeginFrameDirty();
  EXPECT_FALSE(CBackBuffer::IsFullRedraw());
}

TEST_F(BackBufferTest, FillsTintsAndMixes) {
  CBackBuffer::ClearScreen(1, 2, 3);
  EXPECT_EQ(Bb(799, 599), 0x010203u);
  // The fill is cut to the screen: x -5..4 keeps columns 0..4, and rows 590..689 stop at 599.
  CBackBuffer::FillScreenRect(-5, 590, 10, 100, 255, 0, 0);
  EXPECT_EQ(Bb(4, 599), 0xFF0000u);
  EXPECT_EQ(Bb(5, 599), 0x010203u);
  EXPECT_EQ(Bb(4, 589), 0x010203u);

  struct Case {
    const char* what;
    void (*op)();
    int d, want;
  };
  // Tint 50 weighs by 50 * 256 / 100 = 128, giving (200 * 128 + 100 * 128) / 256 = 150.
  const Case cases[] = {
      {"tint 50", [] { CBackBuffer::TintScreenRect(0, 0, 4, 1, 200, 200, 200, 50); }, 100, (200 * 128 + 100 * 128) / 256},
      {"tint 150 acts as 100", [] { CBackBuffer::TintScreenRect(0, 0, 4, 1, 200, 200, 200, 150); }, 100, 200},
      {"tint -5 acts as 0", [] { CBackBuffer::TintScreenRect(0, 0, 4, 1, 200, 200, 200, -5); }, 100, 100},
      {"mix 0 keeps", [] { CBackBuffer::MixScreenRect(0, 0, 4, 1, 200, 200, 200, 0); }, 77, 77},
      {"mix 100 odd colour one lower", [] { CBackBuffer::MixScreenRect(0, 0, 4, 1, 255, 255, 255, 100); }, 3, 254},
      {"mix 50", [] { CBackBuffer::MixScreenRect(0, 0, 4, 1, 100, 100, 100, 50); }, 201, 402 * 16384 / 65536 + 2 * (100 * 16384 / 65536)},
      {"mix -50: colour weight held at 0", [] { CBackBuffer::MixScreenRect(0, 0, 4, 1, 100, 100, 100, -50); }, 100, 150},
      {"mix 300: weights held to 16 bits", [] { CBackBuffer::MixScreenRect(0, 0, 4, 1, 100, 100, 100, 300); }, 100, 198},
      {"adjust 100/0 (32767ths)", [] { CBackBuffer::AdjustScreen(100, 0, 0, 0, 0); }, 100, 99},
      {"adjust 50/50", [] { CBackBuffer::AdjustScreen(50, 50, 200, 200, 200); }, 100, 148},
      {"adjust clamps keep", [] { CBackBuffer::AdjustScreen(300, 0, 0, 0, 0); }, 100, 99},
      {"adjust saturates", [] { CBackBuffer::AdjustScreen(100, 100, 255, 255, 255); }, 255, 255},
  };
  // Each case clears to grey d, runs its operation on the 4x1 strip at the top left and reads the
  // strip's last pixel.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CBackBuffer::ClearScreen(c.d, c.d, c.d);
    c.op();
    EXPECT_EQ(Bb(3, 0), Grey(c.want));
  }
  CBackBuffer::ClearScreen(100, 100, 100);
  // The rectangle covers columns and rows 2..4; 5 lies outside on both axes.
  CBackBuffer::TintScreenRect(2, 2, 3, 3, 0, 0, 0, 100);
  EXPECT_EQ(Bb(2, 2), 0u);
  EXPECT_EQ(Bb(5, 2), Grey(100));
  EXPECT_EQ(Bb(2, 5), Grey(100));
}

TEST_F(BackBufferTest, GradientRowsAndSpans) {
  CBackBuffer::ClearScreen(100, 100, 100);
  // Three rows from y = 10 cover the whole width; row k gets the end offsets times k / 2, so row
  // 11 adds (+50, -50, +5) and row 12 the full (+100, -100, +11).
  CBackBuffer::GradientRows(300, 10, 5, 3, 0, 0, 0, 100, -100, 11);
  EXPECT_EQ(Bb(0, 10), Grey(100));
  EXPECT_EQ(Bb(799, 11), 0x963269u);  // (+50, -50, +5)
  EXPECT_EQ(Bb(0, 12), 0xC8006Fu);    // green stops at 0
  EXPECT_EQ(Bb(0, 13), Grey(100));
  // Rows above the screen still count: the first visible row takes its own offset.
  CBackBuffer::GradientRows(0, -1, 0, 3, 0, 0, 0, 20, 20, 20);
  EXPECT_EQ(Bb(0, 0), Grey(110));
  // With a single row the start offsets are used as they stand, with no division by zero.
  CBackBuffer::GradientRows(0, 20, 0, 1, -7, -7, -7, 50, 50, 50);
  EXPECT_EQ(Bb(0, 20), Grey(93));

  CBackBuffer::ClearScreen(0, 0, 0);
  // Rows 100..102 take edges moved from (10..14) towards (20..20) by k / 3, one more than the
  // steps drawn, so row 101 spans 13..16 and row 102, the last, stops short at 16..18.
  CBackBuffer::FillSpans(10, 100, 5, 20, 102, 1, 9, 9, 9);
  auto span = [](int y) {
    int l = -1, r = -1;
    for (int x = 0; x < 800; ++x)
      if (Bb(x, y)) {
        if (l < 0) l = x;
        r = x;
      }
    return std::pair{l, r};
  };
  EXPECT_EQ(span(100), (std::pair{10, 14}));
  EXPECT_EQ(span(101), (std::pair{13, 16}));
  EXPECT_EQ(span(102), (std::pair{16, 18}));
  EXPECT_EQ(span(103), (std::pair{-1, -1}));
  // Edges past the screen are cut; upside-down spans draw nothing.
  CBackBuffer::FillSpans(-50, 599, 1000, -50, 650, 1000, 1, 1, 1);
  EXPECT_EQ(span(599), (std::pair{0, 799}));
  // A last row above the first draws nothing.
  CBackBuffer::FillSpans(0, 300, 10, 0, 299, 10, 1, 1, 1);
  CBackBuffer::FillSpans(0, 300, 10, 0, 200, 10, 1, 1, 1);
  EXPECT_EQ(span(300), (std::pair{-1, -1}));
}

// Interpolated offsets and edges are cut towards zero, also when they fall.
TEST_F(BackBufferTest, FallingGradientsAndSpansCutTowardsZero) {
  CBackBuffer::ClearScreen(100, 100, 100);
  // Unlike the spans, the gradient divides by rows - 1, so row 33, the fourth, reaches the full
  // -100.
  CBackBuffer::GradientRows(0, 30, 0, 4, 0, 0, 0, -100, -100, -100);
  EXPECT_EQ(Bb(5, 30), Grey(100));
  EXPECT_EQ(Bb(5, 31), Grey(67));  // -100/3 = -33
  EXPECT_EQ(Bb(5, 32), Grey(34));  // -200/3 = -66
  EXPECT_EQ(Bb(5, 33), Grey(0));

  CBackBuffer::ClearScreen(0, 0, 0);
  CBackBuffer::FillSpans(20, 200, 5, 10, 202, 1, 9, 9, 9);  // leftwards and narrowing over three rows
  auto span = [](int y) {
    int l = -1, r = -1;
    for (int x = 0; x < 800; ++x)
      if (Bb(x, y)) {
        if (l < 0) l = x;
        r = x;
      }
    return std::pair{l, r};
  };
  EXPECT_EQ(span(200), (std::pair{20, 24}));
  EXPECT_EQ(span(201), (std::pair{17, 20}));  // 20 - 10/3 = 17, 24 - 14/3 = 20
  EXPECT_EQ(span(202), (std::pair{14, 15}));  // 20 - 20/3 = 14, 24 - 28/3 = 15
}

TEST_F(BackBufferTest, EllipsesAndRings) {
  auto count = [](int y) {
    int n = 0;
    for (int x = 0; x < 800; ++x) n += Bb(x, y) != Grey(100);
    return n;
  };
  CBackBuffer::ClearScreen(100, 100, 100);
  // A zero radius on either axis changes no pixel.
  CBackBuffer::ToneEllipse(100, 100, 5, 0, 50, 50, 50);
  CBackBuffer::ToneEllipse(100, 100, 0, 5, 50, 50, 50);
  EXPECT_EQ(count(100), 0);
  // ry = 1: three rows, the middle one 2 rx + 1 wide.
  CBackBuffer::ToneEllipse(100, 100, 5, 1, 10, -10, 300);
  EXPECT_EQ(count(98), 0);
  EXPECT_EQ(count(99), 1);
  EXPECT_EQ(count(100), 11);
  EXPECT_EQ(count(101), 1);
  EXPECT_EQ(Bb(95, 100), 0x6E5AFFu);
  EXPECT_EQ(Bb(94, 100), Grey(100));
  // Takes the two radii and the row's distance from the centre; at the rim the half width is 0,
  // leaving only the centre column.
  EXPECT_EQ(CBackBuffer::EllipseHalfWidth(10, 10, 5), 9);
  EXPECT_EQ(CBackBuffer::EllipseHalfWidth(10, 10, 10), 0);

  // A ring: inside the first ellipse, outside the second.
  CBackBuffer::ClearScreen(100, 100, 100);
  // The outer ellipse of radius 10 minus the inner one of radius 4: row 200 loses the 9 inner
  // columns 196..204, and red -300 is held at 0.
  CBackBuffer::ToneRing(200, 200, 10, 10, 200, 200, 4, 4, -300, 0, 0);
  EXPECT_EQ(count(200), 21 - 9);
  EXPECT_NE(Bb(195, 200), Grey(100));
  EXPECT_EQ(Bb(196, 200), Grey(100));
  EXPECT_EQ(Bb(204, 200), Grey(100));
  EXPECT_EQ(Bb(190, 200), 0x006464u);
  // Row 204 is the inner ellipse's last: only its centre column is left out.
  EXPECT_EQ(count(204), 2 * CBackBuffer::EllipseHalfWidth(10, 10, 4) + 1 - 1);
  EXPECT_EQ(count(205), 2 * CBackBuffer::EllipseHalfWidth(10, 10, 5) + 1);
  // Off the screen and at the edges nothing breaks.
  CBackBuffer::ToneEllipse(0, 0, 1000, 1000, 1, 1, 1);
  CBackBuffer::ToneRing(799, 599, 2000000000, 2000000000, 0, 0, 1, 1, 1, 1, 1);
  CBackBuffer::ToneEllipse(-5000, 300, 10, 10, 1, 1, 1);
  CBackBuffer::ClearScreen(100, 100, 100);
  // Extreme tones clamp to 0 and 255 without overflowing the per-channel sum.
  CBackBuffer::ToneEllipse(400, 300, 3, 3, INT_MIN, INT_MAX, 0);
  EXPECT_EQ(Bb(400, 300), 0x00FF64u);
}
