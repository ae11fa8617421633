// The battle's intros, move animations, combo icons and end phases, pixel by pixel against the
// formulas worked out here (and values pinned by hand), on a scene of known pictures: an intro
// picture whose every pixel is different, a place background, and a hurt opponent whose mask is
// an opaque ellipse.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/CBattleAnimations.h"
#include "graphics/CBackBuffer.h"
#include "graphics/CPicture.h"
#include "graphics/CSystemPictures.h"
#include "platform/CDataPaths.h"
#include "platform/CRandom.h"
#include "platform/Geometry.h"
#include "tests/support/TempDir.h"
#include "tools/dwq/CDwqWriter.h"

namespace {
constexpr int W = kScreenWidth, H = kScreenHeight;
constexpr std::uint32_t kUntouched = 0x00123456u;
constexpr std::uint32_t kBolt = 0x00FFF080u;
// Colours of the sheets' frames and of the dialog.
constexpr std::uint32_t kSheet2[3] = {0x00C01010u, 0x0010C010u, 0x001010C0u};
constexpr std::uint32_t kSheet3[6] = {0x00F0F000u, 0x00F000F0u, 0x0000F0F0u, 0x00806040u, 0x00406080u, 0x00608040u};
constexpr std::uint32_t kDialog = 0x00E0C080u;

std::uint32_t Intro(int x, int y) { return static_cast<std::uint32_t>(y) << 10 | static_cast<std::uint32_t>(x); }
std::uint32_t Background(int x, int y) { return 0x00204000u | static_cast<std::uint32_t>((x + 2 * y) & 0xFF) << 16 | (y & 0x3F); }
std::uint32_t Hurt(int x, int y) { return 0x00A00080u | static_cast<std::uint32_t>((3 * x) & 0xFF) << 8 | (y & 0x7F); }
bool InHurt(int x, int y) {
  const double dx = (x - 400) / 200.0, dy = (y - 280) / 220.0;
  return dx * dx + dy * dy <= 1.0;
}
// The place with the hurt opponent over it.
std::uint32_t Field(int x, int y) { return InHurt(x, y) ? Hurt(x, y) : Background(x, y); }
// The attack picture of move 101: a colour per band of 16 rows; its first four columns are clear.
std::uint32_t Attack1(int, int y) { return 0x0000C030u | static_cast<std::uint32_t>(y / 16 * 10) << 16; }

int Channel(std::uint32_t p, int c) { return static_cast<int>(p >> (8 * c) & 0xFF); }
std::uint32_t Rgb(int r, int g, int b) {
  auto c = [](int v) { return static_cast<std::uint32_t>(std::clamp(v, 0, 255)); };
  return c(r) << 16 | c(g) << 8 | c(b);
}
// Signed offsets added per channel, held to a byte.
std::uint32_t Offset(std::uint32_t p, int r, int g, int b) {
  return Rgb(Channel(p, 2) + r, Channel(p, 1) + g, Channel(p, 0) + b);
}
// floor((s*t + d*(256 - t)) / 256) per channel.
std::uint32_t Faded(std::uint32_t s, std::uint32_t d, int t) {
  auto f = [&](int c) { return (Channel(s, c) * t + Channel(d, c) * (256 - t)) / 256; };
  return Rgb(f(2), f(1), f(0));
}
// 128 + floor((v - 128) * k / 256) per channel.
std::uint32_t Contrasted(std::uint32_t p, int k) {
  auto f = [&](int c) { return 128 + static_cast<int>(std::floor((Channel(p, c) - 128) * k / 256.0)); };
  return Rgb(f(2), f(1), f(0));
}

class BattleAnimationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CBackBuffer::Create(W, H));
    CDataPaths::SetDataRoot(data.path());
    WriteSheet(CBattleAnimations::kAttackPicture, 300, 336, Attack1, [](int x, int) { return x >= 4; });
    WriteSheet(
        CBattleAnimations::kAttackSheet2, 660, 248, [](int x, int) { return kSheet2[x / 220]; },
        [](int x, int y) { return x % 220 >= 4 && x % 220 < 216 && y >= 4 && y < 244; });
    WriteSheet(
        CBattleAnimations::kAttackSheet3, 900, 150, [](int x, int) { return kSheet3[x / 150]; },
        [](int x, int y) { return x % 150 >= 16 && x % 150 < 134 && y >= 16 && y < 134; });
    WriteSheet(
        CBattleAnimations::kDialogPicture, 360, 150, [](int, int) { return kDialog; },
        [](int x, int y) { return x >= 10 && x < 350 && y >= 10 && y < 140; });
    Fill(intro, Intro);
    Fill(background, Background);
    Fill(hurt, Hurt);
    std::uint8_t* mask = hurt.EditableMask();
    ASSERT_NE(mask, nullptr);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) mask[y * W + x] = InHurt(x, y) ? 255 : 0;
    cache = std::make_unique<CSystemPictures>();
    anim = std::make_unique<CBattleAnimations>(*cache);
    anim->SetPictures({&intro, &background, &hurt});
    CBackBuffer::ClearScreen(0x12, 0x34, 0x56);
  }
  void TearDown() override {
    anim.reset();
    cache.reset();
    CBackBuffer::Destroy();
    CDataPaths::SetDataRoot(".");
  }

  template <class Colour, class Opaque>
  void WriteSheet(const char* name, int w, int h, Colour colour, Opaque opaque) {
    std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h);
    std::vector<std::uint8_t> alpha(px.size());
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        px[static_cast<std::size_t>(y) * w + x] = colour(x, y);
        alpha[static_cast<std::size_t>(y) * w + x] = opaque(x, y) ? 255 : 0;
      }
    CDwqWriter::Bytes bytes;
    ASSERT_TRUE(CDwqWriter::Write('3', px.data(), alpha.data(), w, h, bytes));
    data.Write(std::string("dwq/sys/") + name + ".dwq", std::string(bytes.begin(), bytes.end()));
  }
  static void Fill(CPicture& p, std::uint32_t (*f)(int, int)) {
    for (int y = 0; y < p.Height(); ++y)
      for (int x = 0; x < p.Width(); ++x) p.Pixels()[y * p.Width() + x] = f(x, y);
  }
  static std::uint32_t Bb(int x, int y) { return CBackBuffer::Pixels()[y * W + x]; }

  // The whole screen against want(x, y); reports the first pixel that differs.
  static void ExpectScreen(const std::function<std::uint32_t(int, int)>& want, const std::string& what) {
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        if (Bb(x, y) != want(x, y)) {
          ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") is " << std::hex << Bb(x, y) << ", want " << want(x, y);
          return;
        }
  }

  TempDir data;
  CPicture intro{W, H}, background{W, H}, hurt{W, H};
  std::unique_ptr<CSystemPictures> cache;
  std::unique_ptr<CBattleAnimations> anim;
};

// ---------------------------------------------------------------------------------------------
// Intros

TEST_F(BattleAnimationsTest, WipeRepeatsTheColumnAtItsEdge) {
  // Length 15. k = e * 898 / 15 + 1 within 1..799.
  const struct {
    int remaining, k;
  } cases[] = {
      {15, 1},    // e = 0: the first pixel, then the second repeated
      {7, 479},   // e = 8: 7184 / 15 + 1
      {0, 799},   // e = 15: 899 cut to 799, which is the whole picture
      {-3, 799},  // past the end counts as the end
  };
  for (const auto& c : cases) {
    anim->DrawIntro(1, c.remaining);
    ExpectScreen([&](int x, int y) { return Intro(std::min(x, c.k), y); }, "wipe, " + std::to_string(c.remaining) + " left");
  }
  EXPECT_EQ(Bb(0, 9), Intro(0, 9));
  anim->DrawIntro(1, 15);
  EXPECT_EQ(Bb(799, 599), Intro(1, 599));
}

TEST_F(BattleAnimationsTest, MosaicFillsWholeBlocksFromTheFramesOffsets) {
  // With seed 1 the first two draws are 41 and 18467: offsets 41 and 2083. Block (0, 0) takes
  // column 41 % 16 = 9 of row 0; block (1, 0) column 16 + 35 % 16 = 19 of row 2083 / 256 = 8.
  CRandom::Seed(1);
  anim->DrawIntro(0, 15);
  EXPECT_EQ(Bb(0, 0), Intro(9, 0));
  EXPECT_EQ(Bb(15, 15), Intro(9, 0));
  EXPECT_EQ(Bb(16, 0), Intro(19, 8));
  EXPECT_EQ(Bb(31, 15), Intro(19, 8));

  struct SCase {
    int remaining, block;
  };
  for (const SCase c : {SCase{15, 16}, SCase{12, 16}, SCase{9, 8}, SCase{5, 4}, SCase{0, 2}, SCase{-4, 2}}) {
    CBackBuffer::ClearScreen(0x12, 0x34, 0x56);
    CRandom::Seed(77 + c.remaining);
    int offsets[101];
    for (int& r : offsets) r = CRandom::Next() % 16384;
    CRandom::Seed(77 + c.remaining);
    anim->DrawIntro(0, c.remaining);
    const int b = c.block, across = W / b, down = H / b;
    ExpectScreen(
        [&](int x, int y) {
          const int i = x / b, j = y / b;
          if (j >= down) return kUntouched;  // below the last whole row of blocks
          const int r = offsets[(j * across + i) % 101];
          return Intro(i * b + (r & 255) % b, j * b + (r >> 8) % b);
        },
        "mosaic, block " + std::to_string(b));
  }
  // Blocks of 16: 50 x 37 whole blocks cover 592 rows; the last 8 keep what they had.
  CBackBuffer::ClearScreen(0x12, 0x34, 0x56);
  anim->DrawIntro(0, 14);
  EXPECT_NE(Bb(799, 591), kUntouched);
  EXPECT_EQ(Bb(0, 592), kUntouched);
  EXPECT_EQ(Bb(799, 599), kUntouched);
}

TEST_F(BattleAnimationsTest, ZoomStretchesARectangleThatOpensToTheWholePicture) {
  // Length 15, s = 16 - remaining; the source rectangles worked out by hand.
  const struct {
    int remaining, left, top, right, bottom;
  } cases[] = {
      {15, 728, 112, 800, 180},  // s = 1: 780 - 52, 120 - 8, 820 - 1 cut to 800, 150 + 30
      {8, 364, 56, 800, 390},    // s = 8: 780 - 416, 120 - 64, 820 - 10 cut to 800, 150 + 240
      {2, 52, 8, 800, 570},      // s = 14: 780 - 728, 120 - 112, 820 - 18 cut to 800, 150 + 420
  };
  for (const auto& c : cases) {
    const long long sx = (c.right - c.left) * 65536LL / 800, sy = (c.bottom - c.top) * 65536LL / 600;
    anim->DrawIntro(2, c.remaining);
    ExpectScreen([&](int x, int y) { return Intro(c.left + static_cast<int>(x * sx >> 16), c.top + static_cast<int>(y * sy >> 16)); },
                 "zoom, " + std::to_string(c.remaining) + " left");
  }
  // s = 15 and 16 reach the length: the picture whole.
  for (int remaining : {1, 0}) {
    anim->DrawIntro(2, remaining);
    ExpectScreen(Intro, "zoom at the end");
  }
}

TEST_F(BattleAnimationsTest, WaveShiftsRowsAndBlackensWhatTheyUncover) {
  // Length 25, a = remaining / 25. Shifts pinned from the formula by hand at rows 0, 300, 599.
  const struct {
    int remaining, y, shift;
  } pins[] = {{25, 0, 148}, {25, 300, 115}, {25, 599, 72}, {12, 0, -50}, {12, 300, -66}};
  for (const auto& p : pins) {
    anim->DrawIntro(3, p.remaining);
    for (int x = 0; x < W; ++x) {
      const int from = x - p.shift;
      const std::uint32_t want = from >= 0 && from < W ? Intro(from, p.y) : 0u;
      ASSERT_EQ(Bb(x, p.y), want) << "row " << p.y << " x " << x << " with " << p.remaining << " left";
    }
  }
  // Every row, at one frame.
  anim->DrawIntro(3, 17);
  ExpectScreen(
      [](int x, int y) {
        const double a = 17 / 25.0;
        const double shift = a * (100 * std::cos(37.69908 * y / 600 + 18.84954 * a) + 50 * std::sin(27.017674 * y / 600 + 33.300854 * a));
        const int from = x - static_cast<int>(shift + 0.5);
        return from >= 0 && from < W ? Intro(from, y) : 0u;
      },
      "wave, 17 left");
  // At the end the wave is flat (a = 0: every shift is trunc(0.5) = 0).
  anim->DrawIntro(3, 0);
  ExpectScreen(Intro, "wave at the end");
}

TEST_F(BattleAnimationsTest, IntroWithoutAFullScreenPictureLeavesTheScreen) {
  CPicture small(400, 300);
  Fill(small, Intro);
  for (CPicture* p : {static_cast<CPicture*>(nullptr), &small}) {
    anim->SetPictures({p, &background, &hurt});
    for (int kind = 0; kind < 5; ++kind) anim->DrawIntro(kind, 7);
    ExpectScreen([](int, int) { return kUntouched; }, "intro without a picture");
  }
  // An unknown kind shows the picture as it is.
  anim->SetPictures({&intro, &background, &hurt});
  anim->DrawIntro(9, 7);
  ExpectScreen(Intro, "unknown kind");
}

// ---------------------------------------------------------------------------------------------
// Moves

TEST_F(BattleAnimationsTest, ClawRevealsItsTopRowsFrameByFrame) {
  // Length 4: rows (e + 1) * 336 / 4 of the picture at (268, 63), keyed (its clear columns skipped).
  for (int e = 0; e <= 4; ++e) {
    anim->DrawMove(101, 4 - e, false);
    const int rows = std::min(336, (e + 1) * 84);
    ExpectScreen(
        [&](int x, int y) {
          const int px = x - 268, py = y - 63;
          return px >= 4 && px < 300 && py >= 0 && py < rows ? Attack1(px, py) : Field(x, y);
        },
        "move 101, frame " + std::to_string(e));
  }
}

TEST_F(BattleAnimationsTest, SheetFramesFollowTheFrameCount) {
  // Move 102: frame (e mod 6) / 2 of three at (310, 122), inner 212 x 240 opaque.
  const int frames102[] = {0, 0, 1, 1, 2, 2, 0, 0, 1};
  for (int e = 0; e < 9; ++e) {
    anim->DrawMove(102, 24 - e, false);
    const std::uint32_t want = kSheet2[frames102[e]];
    EXPECT_EQ(Bb(310 + 4, 122 + 4), want) << e;
    EXPECT_EQ(Bb(310 + 215, 122 + 243), want) << e;
    EXPECT_EQ(Bb(310 + 3, 122 + 100), Field(313, 222)) << e;
    EXPECT_EQ(Bb(310 + 216, 122 + 100), Field(526, 222)) << e;
  }
  // Move 104: frame (e mod 12) / 2 of six at (243 + rand % 200, 69 + rand % 200), x drawn first.
  // Seed 1 draws 41 and 18467: (284, 136).
  CRandom::Seed(1);
  anim->DrawMove(104, 24 - 7, false);
  ExpectScreen(
      [](int x, int y) {
        const int px = x - 284, py = y - 136;
        return px >= 16 && px < 134 && py >= 16 && py < 134 ? kSheet3[3] : Field(x, y);
      },
      "move 104, frame 7");
  for (int e = 0; e <= 24; ++e) {
    CRandom::Seed(1000 + e);
    const int x = 243 + CRandom::Next() % 200, y = 69 + CRandom::Next() % 200;
    CRandom::Seed(1000 + e);
    anim->DrawMove(104, 24 - e, false);
    EXPECT_EQ(Bb(x + 16, y + 16), kSheet3[(e % 12) / 2]) << e;
    EXPECT_EQ(Bb(x + 133, y + 133), kSheet3[(e % 12) / 2]) << e;
    EXPECT_EQ(Bb(x + 15, y + 16), Field(x + 15, y + 16)) << e;
  }
}

TEST_F(BattleAnimationsTest, GlowingSilhouetteRunsDownTheRows) {
  // Move 103, e = 20, q = 50: from (76, 8, 0) at row 0 to (182, 177, 77) at row 599; no opponent
  // picture, only its mask. Row 300: 76 + 106 * 300 / 599, 8 + 169 * 300 / 599, 77 * 300 / 599.
  anim->DrawMove(103, 20, false);
  EXPECT_EQ(Bb(400, 300), 0x00815C26u);
  // The top of the silhouette, row 60: 76 + 10, 8 + 16, 0 + 7.
  EXPECT_EQ(Bb(400, 60), Rgb(86, 24, 7));
  EXPECT_EQ(Bb(400, 59), Background(400, 59));
  ExpectScreen(
      [](int x, int y) {
        if (!InHurt(x, y)) return Background(x, y);
        return Rgb(76 + 106 * y / 599, 8 + 169 * y / 599, 77 * y / 599);
      },
      "move 103, frame 20");
  // The first frame: black-red to grey (128, 128, 128).
  anim->DrawMove(103, 40, false);
  EXPECT_EQ(Bb(400, 299), Rgb(128 * 299 / 599, 128 * 299 / 599, 128 * 299 / 599));
}

TEST_F(BattleAnimationsTest, ColourCastsSwingOverTheRows) {
  // Move 105. e = 0: u = v = 20, offsets (120, -140, 200) at the top to (-50, 200, 70) at the
  // bottom. e = 5: cos 2 theta is -1, so u = 0 and v = 10: (0, 0, 0) to (-25, 100, 35).
  const struct {
    int e, first[3], last[3];
  } cases[] = {{0, {120, -140, 200}, {-50, 200, 70}}, {5, {0, 0, 0}, {-25, 100, 35}}};
  for (const auto& c : cases) {
    anim->DrawMove(105, 20 - c.e, false);
    ExpectScreen(
        [&](int x, int y) {
          auto off = [&](int i) { return c.first[i] + (c.last[i] - c.first[i]) * y / 599; };
          return Offset(Field(x, y), off(0), off(1), off(2));
        },
        "move 105, frame " + std::to_string(c.e));
  }
  anim->DrawMove(105, 20, false);
  EXPECT_EQ(Bb(0, 599), Offset(Background(0, 599), -50, 200, 70));
}

TEST_F(BattleAnimationsTest, BoltRootsLieInTheirBandsAndBranchDownwards) {
  // Seed 1: 41 % 3 + 3 = 5 bolts, w = 152; roots at 75, 26, 52, 17, 68 past their bands' starts.
  CRandom::Seed(1);
  anim->MakeBolts();
  const int roots[5] = {135, 238, 416, 533, 736};
  for (int i = 0; i < 5; ++i) {
    const auto& s = anim->Segment(i);
    EXPECT_EQ(s.level, 0);
    EXPECT_EQ(s.x0, roots[i]);
    EXPECT_EQ(s.x1, roots[i]);
    EXPECT_EQ(s.y0, 0);
    EXPECT_EQ(s.y1, 1);
    EXPECT_EQ(s.w0, 10);
    EXPECT_EQ(s.w1, 10);
  }
  EXPECT_EQ(anim->Segment(5).level, 1);

  // Many seeds: the roots' bands for their count, and every child hangs from a parent's end.
  for (std::uint32_t seed = 0; seed < 300; ++seed) {
    CRandom::Seed(seed);
    const int bolts = CRandom::Next() % 3 + 3;
    CRandom::Seed(seed);
    anim->MakeBolts();
    const int n = anim->SegmentCount();
    ASSERT_GE(n, bolts);
    ASSERT_LE(n, CBattleAnimations::kMaxSegments);
    const int w = 760 / bolts;
    for (int i = 0; i < bolts; ++i) {
      const auto& s = anim->Segment(i);
      ASSERT_EQ(s.level, 0);
      EXPECT_GE(s.x0, 60 + w * i) << seed;
      EXPECT_LE(s.x0, 60 + w * i + w / 2 - 1) << seed;
    }
    for (int i = bolts; i < n; ++i) {
      const auto& s = anim->Segment(i);
      ASSERT_GE(s.level, 1);
      ASSERT_LE(s.level, CBattleAnimations::kBoltLevels);
      EXPECT_GE(s.level, anim->Segment(i - 1).level) << "levels are made in order";
      bool hasParent = false;
      for (int j = 0; j < i && !hasParent; ++j) {
        const auto& p = anim->Segment(j);
        hasParent = p.level == s.level - 1 && p.x1 == s.x0 && p.y1 == s.y0 && p.w1 == s.w0;
      }
      EXPECT_TRUE(hasParent) << "segment " << i << " of seed " << seed;
      EXPECT_LT(s.y0, 599);
      EXPECT_GE(s.x0, -60);
      EXPECT_LT(s.x0, 860);
      EXPECT_LE(std::abs(s.x1 - s.x0), 90);
      EXPECT_EQ(s.y1, std::min(599, s.y1)) << "ends on the screen";
      EXPECT_GE(s.y1 - s.y0, std::min(37, 599 - s.y0));
      EXPECT_LE(s.y1 - s.y0, 186);
      EXPECT_GE(s.w1, 10);
      EXPECT_LE(s.w1, 19);
    }
  }
}

TEST_F(BattleAnimationsTest, LightningFlashesWhiteOrShowsTheLevelsReachedSoFar) {
  CRandom::Seed(1);
  anim->MakeBolts();
  // Seed 0 draws 38: a white frame and nothing else.
  CRandom::Seed(0);
  anim->DrawMove(106, 10, false);
  ExpectScreen([](int, int) { return 0x00FFFFFFu; }, "white flash");

  // Seed 1 draws 41: the frame is drawn. At e = 0 only the roots: rows 0 and 1, ten wide.
  const int roots[5] = {135, 238, 416, 533, 736};
  CRandom::Seed(1);
  anim->DrawMove(106, 16, false);
  ExpectScreen(
      [&](int x, int y) {
        for (int r : roots)
          if (y <= 1 && x >= r && x < r + 10) return kBolt;
        return Field(x, y);
      },
      "lightning, frame 0");

  // Later frames reach each drawn segment's far end, just right of its end point.
  for (int e : {1, 3, 15}) {
    CRandom::Seed(1);
    anim->DrawMove(106, 16 - e, false);
    int checked = 0;
    for (int i = 0; i < anim->SegmentCount(); ++i) {
      const auto& s = anim->Segment(i);
      if (s.level == 0 || s.level > e || s.y1 - s.y0 < 37 || s.x1 + 3 < 0 || s.x1 + 3 >= W) continue;
      EXPECT_EQ(Bb(s.x1 + 3, s.y1), kBolt) << "segment " << i << " at frame " << e;
      ++checked;
    }
    EXPECT_GT(checked, 0) << e;
  }
  // After 16 frames no bolt is drawn any more.
  CRandom::Seed(1);
  anim->DrawMove(106, 0, false);
  ExpectScreen(Field, "lightning, frame 16");
}

TEST_F(BattleAnimationsTest, LetterboxBarsThenSweepingLines) {
  const struct {
    int e, top, bottom, w, grey;
  } cases[] = {
      {0, 0, 0, 0, 0},
      {5, 36, 173, 0, 0},        // 73 * 5 / 10, 346 * 5 / 10
      {10, 73, 346, 0, 0},       // bars closed, no line yet
      {15, 73, 346, 400, 191},   // f = 5: 400 wide, 127 + 64
      {18, 73, 346, 640, 229},   // f = 8: 640 stays
      {19, 73, 346, 800, 242},   // f = 9: 720 is past 640, so 800; 127 + 115
      {30, 73, 346, 800, 255},   // f = 10
  };
  for (const auto& c : cases) {
    anim->DrawMove(107, 30 - c.e, false);
    ExpectScreen(
        [&](int x, int y) {
          // The lines, 3 rows at 73 from the left and 4 rows at 251 from the right, over the bars.
          const bool line = c.w > 0 && ((y >= 73 && y < 76 && x < c.w) || (y >= 251 && y < 255 && x >= 800 - c.w));
          if (line) return Rgb(c.grey, c.grey, c.grey);
          return y < c.top || y >= 600 - c.bottom ? 0u : Field(x, y);
        },
        "letterbox, frame " + std::to_string(c.e));
  }
}

TEST_F(BattleAnimationsTest, ShockRingsGrowAndTheLastOneShrinks) {
  // Ring 5 shrinks over frames 1..5 from 80 to 1 while its offsets brighten from 192 to 255:
  // radius 80 - 79 t / 4 and offset 192 + 63 t / 4 (truncated). Down the centre column only it
  // reaches that high.
  const struct {
    int e, radius, offset;
  } shrink[] = {{1, 80, 192}, {2, 61, 207}, {3, 41, 223}, {4, 21, 239}};
  for (const auto& c : shrink) {
    anim->DrawMove(108, 40 - c.e, false);
    const int top = 300 - c.radius;
    EXPECT_EQ(Bb(400, top), Offset(Field(400, top), c.offset, c.offset, c.offset)) << c.e;
    EXPECT_EQ(Bb(400, top - 1), Field(400, top - 1)) << c.e;
  }
  // At frame 5 it is a single pixel's cross of white; at frame 6 it is gone (the pixel above the
  // centre lies inside the inner ellipses of both rings and outside ring 3's 1 x 1).
  anim->DrawMove(108, 35, false);
  EXPECT_EQ(Bb(400, 299), 0x00FFFFFFu);
  EXPECT_EQ(Bb(400, 297), Field(400, 297));
  // Frame 15: ring 1 is at 840 x 210 with offsets (128, 128, 128); its top is the one pixel
  // (400, 90), and row 91 spans 400 +- 82. Ring 2 (1055 x 263 around 891 x 236) and the
  // ellipses do not reach there.
  anim->DrawMove(108, 25, false);
  EXPECT_EQ(Bb(400, 90), Offset(Field(400, 90), 128, 128, 128));
  EXPECT_EQ(Bb(401, 90), Field(401, 90));
  EXPECT_EQ(Bb(400, 89), Field(400, 89));
  EXPECT_EQ(Bb(318, 91), Offset(Field(318, 91), 128, 128, 128));
  EXPECT_EQ(Bb(317, 91), Field(317, 91));
  // Frame 39: every shape has ended.
  anim->DrawMove(108, 1, false);
  ExpectScreen(Field, "rings after their frames");
}

TEST_F(BattleAnimationsTest, CaptureContrastGoesNegativeOrComesBack) {
  // k = 254 - f * 508 / 40; f = e after a success, and after a failure e, 20, then 2 (40 - e).
  const struct {
    int e;
    bool captured;
    int k;
  } cases[] = {
      {0, false, 254},  {0, true, 254},    {10, true, 127},   {20, true, 0},     {40, true, -254},
      {19, false, 13},  {25, false, 0},    {29, false, 0},    {35, false, 127},  {40, false, 254},
  };
  for (const auto& c : cases) {
    anim->DrawMove(109 + c.e % 3, 40 - c.e, c.captured);
    ExpectScreen([&](int x, int y) { return Contrasted(Field(x, y), c.k); },
                 std::string(c.captured ? "capture" : "failed capture") + ", frame " + std::to_string(c.e));
  }
  // Flat grey at k = 0; a full success is the negative.
  anim->DrawMove(110, 20, true);
  EXPECT_EQ(Bb(0, 0), 0x00808080u);
  anim->DrawMove(111, 0, true);
  // The hurt pixel there is (160, 176, 152): 128 + floor(32 * -254 / 256) = 96, 128 - 48, 128 - 24.
  EXPECT_EQ(Bb(400, 280), Rgb(96, 80, 104));
}

// ---------------------------------------------------------------------------------------------
// Combo icons, the end, and what every frame asks of the presentation

TEST_F(BattleAnimationsTest, ComboIconsRowUpToSixteen) {
  // Each icon: the part (32, 32) of 96 x 96 of the third sheet's first frame, at (16 + 64 i, 16).
  const struct {
    int combo, icons;
  } cases[] = {{-2, 0}, {0, 0}, {1, 1}, {3, 3}, {16, 16}, {40, 16}};
  for (const auto& c : cases) {
    CBackBuffer::ClearScreen(0x12, 0x34, 0x56);
    anim->DrawCombo(c.combo);
    ExpectScreen(
        [&](int x, int y) {
          // The part's opaque square is columns and rows 32..133 of the frame, i.e. all of it.
          const bool on = c.icons > 0 && y >= 16 && y < 112 && x >= 16 && x < 16 + 64 * (c.icons - 1) + 96;
          return on ? kSheet3[0] : kUntouched;
        },
        "combo " + std::to_string(c.combo));
  }
}

TEST_F(BattleAnimationsTest, EndPhases) {
  // Victory: the hurt opponent sinks by (40 - n) * 600 / 40 at level n * 60 / 40 + 30 over the
  // place. n = 40: level 90, t = 230; n = 20: 300 lower, level 60, t = 153.
  const struct {
    int n, drop, t;
  } sink[] = {{40, 0, 230}, {20, 300, 153}, {0, 600, 0}};
  for (const auto& c : sink) {
    anim->DrawEnd(2, c.n);
    ExpectScreen(
        [&](int x, int y) {
          const int hy = y - c.drop;
          return hy >= 0 && InHurt(x, hy) ? Faded(Hurt(x, hy), Background(x, y), c.t) : Background(x, y);
        },
        "victory, " + std::to_string(c.n) + " left");
  }
  // Defeat: the field tinted red at min(100, (60 - n) * 100 / 30), then red, then red fading out
  // as n * 255 / 15.
  anim->DrawEnd(3, 60);
  ExpectScreen(Intro, "defeat, first frame");
  anim->DrawEnd(3, 45);  // level 50, t = 128
  ExpectScreen([](int x, int y) { return Faded(0x00FF0000u, Intro(x, y), 128); }, "defeat, level 50");
  const struct {
    int n;
    std::uint32_t colour;
  } red[] = {{30, 0x00FF0000u}, {29, 0x00FF0000u}, {15, 0x00FF0000u}, {14, 0x00EE0000u}, {10, 0x00AA0000u}, {0, 0u}};
  for (const auto& c : red) {
    anim->DrawEnd(3, c.n);
    ExpectScreen([&](int, int) { return c.colour; }, "defeat, " + std::to_string(c.n) + " left");
  }
  // No insects left: the dialog over the field at min(100, (80 - n) * 200 / 80) * 60 / 100 + 20:
  // 50 at the start (t = 128), 80 from n = 40 on (t = 204).
  const struct {
    int n, t;
  } dialog[] = {{60, 128}, {50, 166}, {40, 204}, {0, 204}};  // n = 50: 75 * 60 / 100 + 20 = 65
  for (const auto& c : dialog) {
    anim->DrawEnd(4, c.n);
    ExpectScreen(
        [&](int x, int y) {
          const int dx = x - 220, dy = y - 160;
          return dx >= 10 && dx < 350 && dy >= 10 && dy < 140 ? Faded(kDialog, Intro(x, y), c.t) : Intro(x, y);
        },
        "no insects, " + std::to_string(c.n) + " left");
  }
}

TEST_F(BattleAnimationsTest, EveryFrameIsPresentedWholeAndBadInputDrawsSafely) {
  const std::vector<std::function<void()>> calls = {
      [&] { anim->DrawIntro(0, 3); },        [&] { anim->DrawIntro(3, 30); },   [&] { anim->DrawMove(101, 2, false); },
      [&] { anim->DrawMove(106, 4, false); }, [&] { anim->DrawMove(110, 7, true); }, [&] { anim->DrawMove(5, 7, true); },
      [&] { anim->DrawCombo(4); },           [&] { anim->DrawEnd(2, 9); },      [&] { anim->DrawEnd(7, 9); },
  };
  for (std::size_t i = 0; i < calls.size(); ++i) {
    CBackBuffer::BeginFrameDirty();
    CBackBuffer::BeginFrameDirty();
    ASSERT_FALSE(CBackBuffer::IsFullRedraw());
    calls[i]();
    EXPECT_TRUE(CBackBuffer::IsFullRedraw()) << "call " << i;
  }

  // Countdowns far outside their ranges, unknown moves and phases, and no pictures at all.
  for (int pass = 0; pass < 2; ++pass) {
    for (int kind = -1; kind <= 4; ++kind)
      for (int n : {INT_MIN, -1, 0, 7, 26, INT_MAX}) anim->DrawIntro(kind, n);
    for (int move : {INT_MIN, 0, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, INT_MAX})
      for (int n : {INT_MIN, -1, 0, 5, 41, INT_MAX}) anim->DrawMove(move, n, n > 0);
    for (int phase = -1; phase <= 5; ++phase)
      for (int n : {INT_MIN, -1, 0, 30, 61, INT_MAX}) anim->DrawEnd(phase, n);
    for (int combo : {INT_MIN, -1, 17, INT_MAX}) anim->DrawCombo(combo);
    anim->SetPictures({});
  }
  // Unknown moves and phases draw nothing.
  CBackBuffer::ClearScreen(0x12, 0x34, 0x56);
  anim->DrawMove(100, 3, false);
  anim->DrawMove(112, 3, false);
  anim->DrawEnd(1, 3);
  anim->DrawEnd(5, 3);
  ExpectScreen([](int, int) { return kUntouched; }, "unknown moves and phases");
  EXPECT_EQ(anim->Segment(-1).level, 0);
  EXPECT_EQ(anim->Segment(CBattleAnimations::kMaxSegments).x1, 0);
}

}  // namespace
