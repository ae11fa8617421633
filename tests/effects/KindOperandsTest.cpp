// The kinds whose motion and drawing are free still keep their operands, counts, draw choice and
// endings: defaults (some taken from other operands), clamps, where the operands are stored, how
// long the count runs and what the layer is left as at its end.
#include <utility>

#include "effects/CEffect.h"
#include "tests/effects/EffectsFixture.h"

namespace {
struct SKindCase {
  int kind;
  std::vector<std::int32_t> ops;
  int limit;
  std::vector<std::pair<int, int>> params;  // (p-number, value) expected in the record
  bool from30;                              // the duration lives only in the limit
  bool standardDraw;
  bool finishRedraws;                       // Finish answers true (and changes nothing)
};
constexpr int kUntouched = 777;
}  // namespace

TEST_F(EffectsTest, FreelyDrawnKindsKeepTheirOperandsCountsAndEndings) {
  WritePicture("ch", 120, 200, Checker, [](int x, int) { return static_cast<std::uint8_t>(x < 60 ? 255 : 0); });
  const SKindCase cases[] = {
      // 26: no operands at all; a long count.
      {26, {5, 6, 7}, 99999, {{1, kUntouched}}, true, true, true},
      // 64: angle end and start, centre offsets, (unused), zoom start and end, reciprocal flag.
      {64, {}, 20, {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 100}, {7, 100}, {8, 0}}, true, false, false},
      {64, {9, 90, -45, 3, 4, 0, 50, 200, 1}, 9, {{1, 90}, {2, -45}, {6, 50}, {7, 200}, {8, 1}}, true, false, false},
      // 65: the start scales and level default to the end ones.
      {65, {}, 20, {{1, 0}, {2, 0}, {3, 100}, {4, 100}, {5, 100}, {6, 100}, {7, 0}, {8, 0}, {9, 100}, {10, 100}}, true, false, false},
      {65, {7, 1, 2, 150, 60}, 7, {{3, 150}, {4, 60}, {5, 150}, {6, 60}, {9, 100}, {10, 100}}, true, false, false},
      {65, {7, 1, 2, 150, 60, 10, 20, 1, 1, 40}, 7, {{5, 10}, {6, 20}, {9, 40}, {10, 40}}, true, false, false},
      // 67: the start values default to the end ones, the last row to the screen's height.
      {67, {}, 20, {{1, 0}, {2, 0}, {3, 100}, {4, 100}, {5, 0}, {6, 0}, {7, 0}, {8, 100}, {9, 100}, {10, 0}, {11, 600}, {12, 0}, {13, 600}},
       true, false, false},
      {67, {9, 10, 20, 80, 90, 1, 2, 3, 4, 5, 100, 500}, 9, {{6, 2}, {9, 5}, {10, 100}, {11, 500}, {12, 100}, {13, 500}}, true, false, false},
      {67, {9, 10, 20, 80, 90}, 9, {{6, 10}, {7, 20}, {8, 80}, {9, 90}}, true, false, false},
      // 69: the centre defaults to the screen's; p5, p6, p9 at least 1, p8 in 0..100.
      {69, {}, 20, {{1, 0}, {2, 400}, {3, 300}, {4, 20}, {5, 30}, {6, 10}, {7, 8}, {8, 100}, {9, 100}, {10, 0}, {11, 0}, {12, 100}},
       true, false, false},
      {69, {5, 0, 1, 2, 3, 0, -4, 7, 150, 0}, 5, {{5, 1}, {6, 1}, {8, 100}, {9, 1}}, true, false, false},
      {69, {5, 0, 1, 2, 3, 4, 5, 6, -3}, 5, {{8, 0}}, true, false, false},
      // 70: count 1..300, first particle 0..299 with both together at most 300, at least one
      // cell column and row.
      {70, {}, 20, {{1, 100}, {2, 100}, {3, 100}, {4, 0}, {5, 1}, {6, 600}, {7, 300}, {8, 100}, {9, -100}, {10, 10}, {11, 0},
                    {12, 0}, {13, 0}, {14, 100}, {15, 100}, {16, 100}, {17, 50}, {18, 1}, {19, 1}},
       true, true, false},
      {70, {10, 250, 100, 100, 0, 0, 600, 300, 100, -100, 10, 0, 0, 120}, 10, {{1, 180}, {5, 1}, {13, 120}}, true, true, false},
      {70, {10, 0, 100, 100, 0, 3, 600, 300, 100, -100, 10, 0, 0, 500, 100, 100, 100, 50, 0}, 10, {{1, 1}, {5, 3}, {13, 299}, {18, 1}},
       true, true, false},
      // 71: the emitter defaults to the bottom right.
      {71, {}, 20, {{1, 100}, {2, 800}, {3, 420}, {4, 100}, {5, 100}, {6, 100}, {7, 255}, {8, 255}, {9, 255}, {10, 0}, {11, 0}, {12, 0},
                    {13, 100}},
       true, true, false},
      // 81, 82, 83, 85, 86, 93 keep their duration in word 29 as well.
      {81, {}, 20, {{0, 20}, {1, 100}, {2, 100}, {3, 400}, {4, 300}, {5, 30}, {6, 15}, {7, 15}, {8, 15}, {9, 0}, {10, 0}, {11, 100}},
       false, false, true},
      {81, {6}, 6, {{0, 6}, {3, 400}}, false, false, true},
      {82, {}, 20, {{0, 20}, {1, 0}, {2, 50}, {3, 200}, {4, 100}, {5, 500}, {6, 100}, {7, 0}, {13, 0}}, false, false, true},
      {83, {}, 20, {{0, 20}, {1, 128}, {2, 192}, {3, 255}, {4, 0}, {5, 600}, {6, 30}, {7, 43}, {8, 300}, {9, 250}, {10, 100}, {11, 100},
                    {12, 700}, {13, 100}},
       false, false, true},
      // 85: size raised to 81 when 80 or less; the rectangle only from all twelve operands, kept
      // inside the screen and at least three rows high.
      {85, {}, 20, {{0, 20}, {1, 10}, {2, 100}, {3, 3}, {4, 30}, {5, 255}, {6, 3}, {7, 3}, {8, 0}, {9, 0}, {10, 800}, {11, 600}},
       false, true, false},
      {85, {5, 4, 80, 3, 30, 255, 3, 3, 100, 100, 100}, 5, {{2, 81}, {8, 0}, {9, 0}, {10, 800}, {11, 600}}, false, true, false},
      {85, {5, 4, 81, 3, 30, 255, 3, 3, 100, 100, 100, 50}, 5, {{2, 81}, {8, 100}, {9, 100}, {10, 100}, {11, 50}}, false, true, false},
      {85, {5, 4, 50, 3, 30, 255, 3, 3, -20, 590, 2000, 1}, 5, {{2, 81}, {8, 0}, {9, 590}, {10, 800}, {11, 3}}, false, true, false},
      // 86: the angle in -90..90.
      {86, {}, 20, {{0, 20}, {1, 0}, {2, 100}, {3, 400}, {4, 300}, {5, 2}, {6, 1}}, false, false, false},
      {86, {5, 200}, 5, {{1, 90}}, false, false, false},
      {86, {5, -200}, 5, {{1, -90}}, false, false, false},
      // 93: the band's first row in 0..H - 1, its rows in 1..H - first.
      {93, {}, 20, {{0, 20}, {1, 300}, {2, 300}, {3, 500}, {4, 100}, {5, 0}, {6, 100}, {7, 5}, {8, 100}}, false, false, false},
      {93, {10, 700, 0}, 10, {{1, 599}, {2, 1}}, false, false, false},
      {93, {10, -5, 1000}, 10, {{1, 0}, {2, 600}}, false, false, false},
      {93, {10, 200, 500}, 10, {{1, 200}, {2, 400}}, false, false, false},
  };
  for (const SKindCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " operands " << ::testing::PrintToString(c.ops));
    fx->ResetLayers(false);
    Show(5, "ch");
    L(5).P(0) = kUntouched;
    L(5).P(1) = kUntouched;
    ASSERT_TRUE(Start(5, c.kind, c.ops));
    EXPECT_EQ(L(5)[EffectLayer::kActive], 1);
    EXPECT_EQ(L(5)[EffectLayer::kKind], c.kind);
    EXPECT_EQ(L(5).Counter(), 0);
    EXPECT_EQ(L(5).Limit(), c.limit);
    if (c.from30) {
      EXPECT_EQ(L(5).P(0), kUntouched) << "word 29";
    }
    for (const auto& [p, value] : c.params) EXPECT_EQ(L(5).P(p), value) << "p" << p;
    EXPECT_EQ(fx->Effect(c.kind)->DrawPicture(L(5), 5), c.standardDraw);

    // The end of the count: these kinds hand the layer to nobody; some ask for a full redraw.
    CBackBuffer::BeginFrameDirty();
    CBackBuffer::BeginFrameDirty();
    ASSERT_FALSE(CBackBuffer::IsFullRedraw());
    fx->AdvanceEffects(c.limit);
    EXPECT_EQ(L(5).Counter(), c.limit);
    EXPECT_EQ(L(5)[EffectLayer::kActive], 1);
    EXPECT_EQ(L(5)[EffectLayer::kKind], c.kind);
    EXPECT_EQ(L(5)[EffectLayer::kSlot], 5);
    EXPECT_EQ(CBackBuffer::IsFullRedraw(), c.finishRedraws);
  }
}

// Every kind whose operands are stored from word 30 on keeps its duration only in the limit:
// word 29 is not its to write.
TEST_F(EffectsTest, KindsStoringFromWord30LeaveWord29Alone) {
  WritePicture("ch", 120, 200, Checker, [](int x, int) { return static_cast<std::uint8_t>(x < 60 ? 255 : 0); });
  ASSERT_TRUE(Start(14, 73, {}));  // the saved screen that kind 2 needs
  Draw();
  const std::pair<int, int> kinds[] = {{2, 7},  {15, 7}, {17, 7}, {18, 7}, {20, 7}, {23, 7}, {24, 99999}, {28, 7}, {32, 7},
                                       {36, 7}, {37, 7}, {39, 7}, {43, 7}, {50, 7}, {51, 7}, {63, 7},      {64, 7}, {65, 7},
                                       {67, 7}, {68, 7}, {69, 7}, {70, 7}, {71, 7}, {72, 7}, {73, 7}, {74, 7},      {75, 7}};
  for (const auto& [kind, limit] : kinds) {
    fx->ResetLayer(5);
    Show(5, "ch");
    L(5).P(0) = kUntouched;
    ASSERT_TRUE(Start(5, kind, {7, 1, 2, 3})) << kind;
    EXPECT_EQ(L(5).Limit(), limit) << kind;
    EXPECT_EQ(L(5).P(0), kUntouched) << kind;
  }
}
