// Frames of a started effect allocate nothing: tables, particles and saved screens are set up by
// Start or on the first drawn frame, and every later tick, update, draw and advance reuses them.
// A binary of its own, as it replaces the global operator new to count.
#include <cstdlib>
#include <map>

#include "tests/effects/EffectsFixture.h"
#include "tests/support/CountingNew.h"

TEST_F(EffectsTest, FramesOfEveryStartedKindAllocateNothing) {
  WritePicture("bg", 800, 600, Checker, [](int x, int y) { return static_cast<std::uint8_t>((x + y) % 3 ? 255 : 90); });
  WritePicture("ch", 120, 200, Checker, [](int x, int y) { return static_cast<std::uint8_t>((x * 2 + y) & 0xFF); });
  for (int f = 0; f < 10; ++f) WritePicture("an/an00000" + std::to_string(f), 800, 600, [f](int x, int) { return x < 80 * f ? 0xFFu : 0u; });
  // The sheets that the sprite and sparkle kinds load when they are made.
  WritePicture("sys/eff_saku", 256, 64, Checker);
  WritePicture("sys/eff_snow", 384, 192, Checker);
  WritePicture("sys/kirakira", 64, 64, [](int x, int y) { return static_cast<std::uint32_t>(x * 4 + y) & 0xFF; });
  fx = std::make_unique<CEffectManager>();
  // Operands for the kinds that cannot start without them; the others take their defaults.
  const std::map<int, std::vector<std::int32_t>> operands = {
      {40, {20, 7}}, {59, {9, 8, 20}}, {60, {8, 9, 20, 0, 0, 2}}, {79, {20, 0, 2}}, {22, {20}}};
  for (int kind = 0; kind < 256; ++kind) {
    if (!fx->Effect(kind)) continue;
    for (int layer : {4, 5}) {
      fx->ResetLayers(false);
      Show(0, "bg");
      for (int slot : {4, 8, 9}) Show(slot, "bg");
      for (int slot : {5, 7}) Show(slot, "ch");
      for (int slot : {7, 8, 9}) fx->SetLayerKind(slot, 66);
      if (kind == 2) {  // shows the screen that kind 73 saved
        ASSERT_TRUE(Start(14, 73, {}));
        Frame();
      }
      const auto it = operands.find(kind);
      ASSERT_TRUE(Start(layer, kind, it == operands.end() ? std::vector<std::int32_t>{} : it->second)) << kind;
      Frame();  // the first drawn frame may set up
      const long long before = g_allocations;
      for (int frame = 0; frame < 6; ++frame) Frame();
      const long long made = g_allocations - before;
      EXPECT_EQ(made, 0) << "kind " << kind << " on layer " << layer;
    }
  }
}
