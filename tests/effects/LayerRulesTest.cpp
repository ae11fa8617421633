// The layer set's rules: reset, moves and their rounding, the finish order, the draw-pass
// decisions, and the save records with hostile contents.
#include <cstring>

#include "effects/CEffect.h"
#include "effects/EffectKindNumbers.h"
#include "effects/kinds/CTransitionEffect.h"
#include "platform/Endian.h"
#include "tests/effects/EffectsFixture.h"

namespace {
std::uint32_t Blue(int, int) { return 0x000000FFu; }
}  // namespace

TEST_F(EffectsTest, ResetLeavesNothingAndPassZeroClearsToBlack) {
  WritePicture("bg", 800, 600, Blue);
  Show(0, "bg");
  fx->ResetLayers(false);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(L(i)[EffectLayer::kActive], 0);
    EXPECT_EQ(L(i)[EffectLayer::kSlot], -1);
    EXPECT_EQ(L(i)[EffectLayer::kMoveEnd + 2], 800);
    EXPECT_EQ(L(i)[EffectLayer::kOpaque], (i <= 3 || i == 14) ? 1 : 0) << i;
  }
  FillScreen(Checker);
  Draw();
  EXPECT_TRUE(ScreenIs([](int, int) { return 0u; }));
}

TEST_F(EffectsTest, ResetClearsTheParameterWords) {
  ASSERT_TRUE(Start(4, 9, {10, 30, 70, 2, 5}));
  fx->ResetLayer(4);
  for (int k = EffectLayer::kParam; k <= EffectLayer::kLastParam; ++k) ASSERT_EQ(L(4)[k], 0) << k;
}

TEST_F(EffectsTest, ScreenFillingLayersSuppressTheBlackClear) {
  WritePicture("bg", 800, 600, Blue);
  // Layer 0 showing a full-screen picture: the picture is drawn, no clear is needed.
  Show(0, "bg");
  FillScreen(Checker);
  Draw();
  EXPECT_TRUE(ScreenIs(Blue));
  // Layer 0 active without a picture (kind 0 started on it): the screen is cleared.
  fx->ResetLayers(false);
  ASSERT_TRUE(Start(0, 0, {}));
  FillScreen(Checker);
  Draw();
  EXPECT_EQ(Px(5, 5), 0u);
  // A solid colour on layer 2 fills the screen itself.
  fx->ResetLayers(false);
  ASSERT_TRUE(Start(2, 54, {128}));
  FillScreen(Checker);
  Draw();
  EXPECT_TRUE(ScreenIs([](int, int) { return 0x00808080u; }));
}

TEST_F(EffectsTest, MovesRoundHalvesAwayFromZero) {
  struct Case {
    int from, to, limit, counter, expect;
  } cases[] = {{0, 3, 2, 1, 2}, {0, -3, 2, 1, -2}, {10, 20, 20, 5, 13}, {0, 1, 4, 1, 0}, {0, -1, 4, 2, -1}, {5, 5, 0, 0, 5}};
  WritePicture("ch", 64, 64, Blue);
  for (const Case& c : cases) {
    fx->ResetLayers(false);
    Show(5, "ch");
    const std::int32_t rect[8] = {c.from, 0, 64, 64, c.to, 7, 64, 64};
    fx->LayerRectCommand(5, rect);
    L(5)[EffectLayer::kLimit] = c.limit;
    L(5)[EffectLayer::kCounter] = c.counter;
    fx->UpdateEffects();
    EXPECT_EQ(L(5)[EffectLayer::kDest], c.expect) << c.from << "->" << c.to << " at " << c.counter << "/" << c.limit;
  }
}

TEST_F(EffectsTest, MoveWithoutACountPlacesTheLayerAtItsEnd) {
  WritePicture("ch", 64, 64, Blue);
  Show(5, "ch");
  const std::int32_t rect[8] = {100, 50, 64, 64, 300, 60, 32, 16};
  fx->LayerRectCommand(5, rect);
  fx->UpdateEffects();
  EXPECT_EQ(L(5)[EffectLayer::kDest], 300);
  EXPECT_EQ(L(5)[EffectLayer::kDest + 1], 60);
  EXPECT_EQ(L(5)[EffectLayer::kDest + 2], 32);
}

TEST_F(EffectsTest, TimedMoveReachesItsEndAndFinishesOnce) {
  WritePicture("ch", 64, 64, Blue);
  Show(5, "ch");
  const std::int32_t rect[8] = {0, 0, 64, 64, 200, 100, 64, 64};
  fx->LayerRectCommand(5, rect);
  ASSERT_TRUE(Start(5, 9, {20, 100, 0}));  // fade in over the same 20 ticks
  for (int frame = 0; frame < 20; ++frame) {
    EXPECT_EQ(L(5)[EffectLayer::kKind], 9) << frame;
    fx->UpdateEffects();
    EXPECT_EQ(L(5)[EffectLayer::kDest], frame * 10) << frame;
    fx->AdvanceEffects(1);
  }
  // Finish ran at the limit: the faded-in layer is a plain picture now.
  EXPECT_EQ(L(5)[EffectLayer::kKind], 0);
  fx->UpdateEffects();
  EXPECT_EQ(L(5)[EffectLayer::kDest], 200);
  EXPECT_EQ(L(5)[EffectLayer::kDest + 1], 100);
  // The next frame's finish pass makes the end the new start, so nothing moves any more.
  fx->DrawEffects(1);
  EXPECT_EQ(L(5)[EffectLayer::kMoveStart], 200);
}

TEST_F(EffectsTest, FinishEffectsEndsEveryCountAtOnce) {
  WritePicture("ch", 64, 64, Blue);
  Show(5, "ch");
  const std::int32_t rect[8] = {0, 0, 64, 64, 200, 100, 64, 64};
  fx->LayerRectCommand(5, rect);
  ASSERT_TRUE(Start(5, 9, {20, 0, 100}));   // fading out
  ASSERT_TRUE(Start(7, 17, {30, 1, 1, 9}));  // a flash, left in its colour
  fx->AdvanceEffects(3);
  fx->FinishEffects();
  EXPECT_EQ(L(5)[EffectLayer::kActive], 0);  // faded out: switched off
  EXPECT_EQ(L(5)[EffectLayer::kDest], 200);
  EXPECT_EQ(L(7)[EffectLayer::kKind], 54);
  EXPECT_EQ(L(7)[EffectLayer::kCounter], 30);
  EXPECT_EQ(L(7).P(0), 9);
}

TEST_F(EffectsTest, PassZeroDecidesWhenTheSceneMustBeRepainted) {
  WritePicture("bg", 800, 600, Blue);
  Show(0, "bg");
  auto repaintAsked = [&] {
    CBackBuffer::BeginFrameDirty();
    CBackBuffer::BeginFrameDirty();  // no request left over
    fx->DrawEffects(0);
    return CBackBuffer::IsFullRedraw();
  };
  EXPECT_FALSE(repaintAsked());  // a still picture costs nothing
  ASSERT_TRUE(Start(3, 66, {}));
  EXPECT_FALSE(repaintAsked());  // hidden layers neither
  ASSERT_TRUE(Start(3, 20, {10}));
  EXPECT_TRUE(repaintAsked());  // an animated kind
  fx->ResetLayer(3);
  const std::int32_t rect[8] = {0, 0, 800, 600, 10, 0, 800, 600};
  fx->LayerRectCommand(0, rect);
  EXPECT_TRUE(repaintAsked());  // a move
}

TEST_F(EffectsTest, PassesDrawTheirLayersWithTheOpaqueRule) {
  // A picture whose top-left colour is the key: drawn transparently on layers other than 0-3, 14.
  WritePicture("key", 16, 16, [](int x, int) { return x < 8 ? 0x00FF0000u : 0x0000FF00u; });
  for (int slot : {1, 5, 14, 15}) {
    ASSERT_TRUE(fx->GetPicture(slot)->Load("key"));
    fx->AttachPicture(slot, slot);
    const std::int32_t rect[8] = {slot * 20, 0, 16, 16, slot * 20, 0, 16, 16};
    fx->LayerRectCommand(slot, rect);
  }
  fx->UpdateEffects();
  FillScreen([](int, int) { return 0x00123456u; });
  CBackBuffer::RequestFullRedraw();
  fx->DrawEffects(0);
  EXPECT_EQ(Px(20, 0), 0x00FF0000u);   // layer 1 opaque
  // Layer 1 shows a picture, so the screen is not cleared: layer 5's key shows what was there.
  EXPECT_EQ(Px(100, 0), 0x00123456u);
  EXPECT_EQ(Px(108, 0), 0x0000FF00u);
  EXPECT_EQ(Px(280, 0), 0x00FF0000u);  // layer 14 opaque
  EXPECT_EQ(Px(308, 0), 0x00123456u);  // layer 15 waits for pass 1
  fx->DrawEffects(1);
  EXPECT_EQ(Px(300, 0), 0x00123456u);
  EXPECT_EQ(Px(308, 0), 0x0000FF00u);
}

TEST_F(EffectsTest, StartEffectChecksLayerAndKind) {
  int kinds = 0;
  for (int k = -5; k < 300; ++k) kinds += fx->Effect(k) != nullptr;
  EXPECT_EQ(kinds, 74);
  EXPECT_TRUE(Start(3, 1, {5, 6}));  // kind 1: true, nothing changes
  EXPECT_EQ(L(3)[EffectLayer::kActive], 0);
  EXPECT_EQ(L(3)[EffectLayer::kKind], 0);
  EXPECT_FALSE(Start(16, 0, {}));
  EXPECT_FALSE(Start(-1, 0, {}));
  EXPECT_FALSE(Start(3, 3, {}));  // no kind 3
  EXPECT_FALSE(Start(3, 256, {}));
  EXPECT_FALSE(Start(3, 59, {1}));  // the transition needs two operands
  fx->SetLayerKind(3, 1);           // kind 1 is never set
  EXPECT_EQ(L(3)[EffectLayer::kKind], 0);
}

TEST_F(EffectsTest, SaveAndLoadRoundTripRecordsAndPictures) {
  WritePicture("bg", 800, 600, Blue);
  WritePicture("ch", 64, 64, [](int, int) { return 0x00FF00FFu; });
  Show(0, "bg");
  Show(3, "ch");
  Show(6, "ch");
  ASSERT_TRUE(Start(6, 9, {20, 40, 90, 1, 4}));
  fx->AdvanceEffects(5);
  fx->ResetLayer(3);  // inactive: its picture is reloaded all the same
  std::vector<std::uint8_t> records(CEffectManager::kRecordBytes), names(CEffectManager::kNameBytes);
  fx->Save(records.data(), names.data());
  EXPECT_EQ(std::string(reinterpret_cast<char*>(names.data())), "bg");
  EXPECT_EQ(records[6 * 1024 + 2 * 4], 9);  // kind word, little-endian

  CEffectManager other;
  ASSERT_TRUE(other.Load(records.data(), records.size(), names.data(), names.size()));
  for (int i = 0; i < 16; ++i) EXPECT_EQ(std::memcmp(other.Layer(i)->w, L(i).w, 1024), 0) << i;
  EXPECT_STREQ(other.GetPicture(0)->Name(), "bg");
  EXPECT_STREQ(other.GetPicture(6)->Name(), "ch");
  EXPECT_STREQ(other.GetPicture(3)->Name(), "ch");
  for (int slot : {1, 2, 4, 5}) EXPECT_FALSE(other.GetPicture(slot)->IsLoaded()) << slot;  // no name saved
  EXPECT_TRUE(platform.Boxes().empty());
}

// Kinds that draw from another slot whose own layer is off: after loading the save in a fresh
// run the scene is the one that was saved. Layer 2 runs the kind over picture "a"; slot 5 holds
// "b" and slot 6 the rule, their layers inactive. The same save without slot 5's name shows
// that the case depends on that slot.
TEST_F(EffectsTest, LoadRestoresSlotsThatOtherLayersDrawFrom) {
  auto masked = [](int x, int y) { return static_cast<std::uint8_t>(((x + y) & 3) ? 255 : 96); };
  WritePicture("a", 800, 600, [](int x, int y) { return ((x / 16 + y / 16) & 1) ? 0x00C04020u : 0x00203040u; }, masked);
  WritePicture("b", 800, 600, [](int x, int y) { return ((x / 8) & 1) ? 0x0000E060u : 0x00106010u + static_cast<std::uint32_t>(y / 40); }, masked);
  WritePicture("r", 800, 600, [](int x, int) { return static_cast<std::uint32_t>(x * 255 / 799) * 0x010101u; });
  const struct {
    int kind;
    std::vector<std::int32_t> operands;
    int counter;
  } cases[] = {
      {19, {20, 1, 1, 0, 0, 100, 100, 5}, 0},        // one frame, the picture of slot 5
      {40, {20, 5}, 20},                             // the cross-fade's last step: layer 5's picture
      {60, {5, 6, 20}, 10},                          // target slot 5, rule slot 6
      {84, {20, 5}, 10},                             // doors half open on slot 5
      {91, {20, 0, 100, 200, 5, 100, 20, 2}, 7},     // scrolled rows of slot 5
      {92, {20, 20, 10, 10, 50, 2, 1, 5, 0, 3, 7}, 4},  // swinging rows of slot 5
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    fx = std::make_unique<CEffectManager>();
    Show(2, "a");
    Show(5, "b");
    Show(6, "r");
    L(5)[EffectLayer::kActive] = 0;
    L(6)[EffectLayer::kActive] = 0;
    ASSERT_TRUE(Start(2, c.kind, c.operands));
    L(2)[EffectLayer::kCounter] = c.counter;
    std::vector<std::uint8_t> records(CEffectManager::kRecordBytes), names(CEffectManager::kNameBytes);
    fx->Save(records.data(), names.data());
    auto scene = [&](CEffectManager& m) {
      FillScreen([](int, int) { return 0x00777777u; });
      CBackBuffer::RequestFullRedraw();
      m.UpdateEffects();
      m.DrawEffects(0);
      m.DrawEffects(1);
      return std::vector<std::uint32_t>(CBackBuffer::Pixels(), CBackBuffer::Pixels() + 800 * 600);
    };
    const std::vector<std::uint32_t> saved = scene(*fx);
    CEffectManager fresh;
    ASSERT_TRUE(fresh.Load(records.data(), records.size(), names.data(), names.size()));
    EXPECT_STREQ(fresh.GetPicture(5)->Name(), "b");
    EXPECT_TRUE(scene(fresh) == saved);
    std::memset(names.data() + 5 * 256, 0, 256);
    CEffectManager without;
    ASSERT_TRUE(without.Load(records.data(), records.size(), names.data(), names.size()));
    EXPECT_FALSE(scene(without) == saved);
  }
  EXPECT_TRUE(platform.Boxes().empty());
}

TEST_F(EffectsTest, LoadReportsMissingPicturesAndRestoresTheRest) {
  WritePicture("bg", 800, 600, Blue);
  Show(0, "bg");
  Show(2, "bg");
  std::vector<std::uint8_t> records(CEffectManager::kRecordBytes), names(CEffectManager::kNameBytes);
  fx->Save(records.data(), names.data());
  std::memcpy(names.data() + 2 * 256, "gone", 5);
  CEffectManager other;
  ASSERT_TRUE(other.Load(records.data(), records.size(), names.data(), names.size()));
  ASSERT_EQ(platform.Boxes().size(), 1u);
  EXPECT_EQ(platform.Boxes()[0].caption, "LOADDWQ ERROR");
  EXPECT_EQ(platform.Boxes()[0].text, "gone");
  EXPECT_TRUE(other.GetPicture(0)->IsLoaded());
  // Wrong chunk sizes leave the scene as it was.
  EXPECT_FALSE(other.Load(records.data(), 100, names.data(), names.size()));
}

TEST_F(EffectsTest, HostileSavedRecordsNeverReachOutside) {
  WritePicture("bg", 800, 600, Blue);
  WritePicture("ch", 64, 64, [](int, int) { return 0x00FF00FFu; }, [](int x, int) { return static_cast<std::uint8_t>(x * 4); });
  // Every kind that exists, started on layers of all sorts, then every word scrambled.
  std::vector<std::uint8_t> records(CEffectManager::kRecordBytes), names(CEffectManager::kNameBytes);
  const std::int32_t nasty[] = {0, 1, -1, 2, 15, 16, -2, 255, 256, 800, 600, 1000000, -1000000, 0x7FFFFFFF,
                                static_cast<std::int32_t>(0x80000000u), 99999};
  CRandom::Seed(7);
  for (int round = 0; round < 20; ++round) {
    for (int i = 0; i < 16; ++i)
      for (int k = 0; k < 256; ++k) {
        std::int32_t v = nasty[CRandom::Next() % 16];
        if (k == EffectLayer::kKind) v = CRandom::Next() % 300 - 20;
        if (k == EffectLayer::kActive) v = 1;
        WriteLE32s(records.data() + i * 1024 + k * 4, v);
      }
    std::memset(names.data(), 'x', names.size());  // no terminators at all
    std::memcpy(names.data(), "bg", 3);
    std::memcpy(names.data() + 256, "ch", 3);
    ASSERT_TRUE(fx->Load(records.data(), records.size(), names.data(), names.size()));
    for (int i = 0; i < 16; ++i) {
      EXPECT_GE(L(i)[EffectLayer::kSlot], -1);
      EXPECT_LE(L(i)[EffectLayer::kSlot], 15);
    }
    for (int frame = 0; frame < 3; ++frame) Frame();
    fx->FinishEffects();
    Draw();
  }
}

// The script compiler warns about kinds by these numbers: they must be the kinds the table makes.
TEST_F(EffectsTest, TheKindNumbersAreTheKindsTheTableMakes) {
  for (int kind = -2; kind < 258; ++kind) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(fx->Effect(kind) != nullptr, EffectKindNumbers::IsKind(kind));
  }
  const auto* transition = dynamic_cast<const CTransitionEffect*>(fx->Effect(EffectKindNumbers::kTransitionKind));
  ASSERT_NE(transition, nullptr);
  for (int wipe = -2; wipe < 258; ++wipe) {
    SCOPED_TRACE(wipe);
    EXPECT_EQ(transition->HasWipe(wipe), EffectKindNumbers::IsWipe(wipe));
  }
}
