// The effect kinds that work on the whole screen (or a whole screen-sized picture), on a full
// 800x600 scene: one frame each (tick, update and the draw pass of the kind's layer), with the
// allocations made per frame counted.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "effects/CEffectManager.h"
#include "effects/EffectLayer.h"
#include "platform/CRandom.h"
#include "graphics/CBackBuffer.h"
#include "graphics/CPicture.h"
#include "platform/CDataPaths.h"
#include "platform/CFileHandle.h"
#include "platform/Geometry.h"
#include "tests/support/CountingNew.h"
#include "tools/dwq/CDwqWriter.h"


namespace {
// Slots: 0 and 1 photographs, 2 a rule, 3 and 4 screen-sized pictures with masks, 5 a sprite
// with a mask. Layer 0 shows slot 0; the others are attached and hidden (kind 66).
struct SScene {
  std::filesystem::path dir;
  std::unique_ptr<CEffectManager> fx;

  SScene() {
    dir = std::filesystem::temp_directory_path() / ("orvalle-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "dwq" / "an");
    CBackBuffer::Create(kScreenWidth, kScreenHeight);
    CDataPaths::SetDataRoot(dir.string());
    Write("a", '5', 800, 600, [](int x, int y) { return static_cast<std::uint32_t>((x * 3 + y) & 0xFF) * 0x010203u; });
    Write("b", '5', 800, 600, [](int x, int y) { return static_cast<std::uint32_t>((x + y * 5) & 0xFF) * 0x030201u; });
    Write("rule", '5', 800, 600, [](int x, int y) { return static_cast<std::uint32_t>(((x ^ y) * 7) & 0xFF) * 0x010101u; });
    // Masks with soft edges and holes, so that no blend takes only the copy or skip shortcut.
    Write("m", '3', 800, 600, [](int x, int y) { return static_cast<std::uint32_t>((x / 3 + y / 5) & 0xFF) * 0x010201u; },
          [](int x, int y) { return static_cast<std::uint8_t>((x + y) % 7 == 0 ? 0 : (x * 5 + y) % 3 ? 255 : (x + y * 3) & 0xFF); });
    Write("n", '3', 800, 600, [](int x, int y) { return static_cast<std::uint32_t>((x / 7 + y / 2) & 0xFF) * 0x020101u; },
          [](int x, int y) { return static_cast<std::uint8_t>((x * 3 + y * 2) & 0xFF); });
    Write("ch", '3', 160, 240, [](int x, int y) { return static_cast<std::uint32_t>((x + y) & 0xFF) * 0x010101u; },
          [](int x, int y) { return static_cast<std::uint8_t>(x > 10 && x < 150 && y > 10 && y < 230 ? 255 : 0); });
    for (int f = 0; f < 20; ++f)
      Write("an/an000" + std::string(f < 10 ? "00" : "0") + std::to_string(f), '0', 800, 600,
            [f](int x, int y) { return static_cast<std::uint32_t>(((x + y + 8 * f) / 16) % 200) * 0x010101u; });
    CRandom::Seed(1);
    fx = std::make_unique<CEffectManager>();
    const char* names[6] = {"a", "b", "rule", "m", "n", "ch"};
    for (int slot = 0; slot < 6; ++slot) fx->GetPicture(slot)->Load(names[slot]);
  }
  // The layers as every benchmark starts them.
  void Reset() {
    fx->ResetLayers(false);
    for (int slot = 0; slot < 6; ++slot) {
      fx->AttachPicture(slot, slot);
      if (slot > 0) fx->SetLayerKind(slot, 66);
    }
  }
  // Made once: writing the pictures and movie frames takes longer than the runs.
  static SScene& Get() {
    static SScene scene;
    return scene;
  }
  ~SScene() {
    fx.reset();
    CBackBuffer::Destroy();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  template <class F>
  void Write(const std::string& name, char kind, int w, int h, F f, std::uint8_t (*alpha)(int, int) = nullptr) {
    std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h);
    std::vector<std::uint8_t> a(px.size(), 255);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        px[static_cast<std::size_t>(y) * w + x] = f(x, y);
        if (alpha) a[static_cast<std::size_t>(y) * w + x] = alpha(x, y);
      }
    CDwqWriter::Bytes out;
    CDwqWriter::Write(kind, px.data(), alpha ? a.data() : nullptr, w, h, out);
    CFileHandle file(std::fopen((dir / "dwq" / (name + ".dwq")).c_str(), "wb"));
    std::fwrite(out.data(), 1, out.size(), file.get());
  }
};

struct SKindBench {
  const char* name;
  int layer, kind;
  std::vector<std::int32_t> params;
  bool advance;  // the count moves on every frame (a movie reads a new file each time)
};

// Starts the kind at the middle of its count and runs frames of it.
void RunKind(benchmark::State& state, const SKindBench& k) {
  SScene& scene = SScene::Get();
  scene.Reset();
  // The kind alone: layer 0's photograph is hidden unless the kind is on layer 0 or above all.
  if (k.layer != 0 && k.layer != 15) scene.fx->SetLayerKind(0, 66);
  if (k.layer >= 1 && k.layer <= 5) scene.fx->SetLayerKind(k.layer, 0);
  if (!scene.fx->StartEffect(k.layer, k.kind, static_cast<int>(k.params.size()), k.params.data())) {
    state.SkipWithError("the kind did not start");
    return;
  }
  EffectLayer& l = *scene.fx->Layer(k.layer);
  const int limit = l.Limit();
  l[EffectLayer::kCounter] = limit / 2;
  const int pass = k.layer == 15 ? 1 : 0;
  // The scene below and any first-frame set-up.
  CBackBuffer::RequestFullRedraw();
  scene.fx->DrawEffects(0);
  scene.fx->DrawEffects(1);
  const long long before = g_allocations;
  for (auto _ : state) {
    if (k.advance) l[EffectLayer::kCounter] = (l.Counter() + 1) % limit;
    CBackBuffer::RequestFullRedraw();
    scene.fx->TickEffects();
    scene.fx->UpdateEffects();
    scene.fx->DrawEffects(pass);
    benchmark::DoNotOptimize(CBackBuffer::Pixels()[1234]);
  }
  state.counters["allocs/frame"] = static_cast<double>(g_allocations - before) / static_cast<double>(state.iterations());
}

const std::vector<SKindBench>& Kinds() {
  static const std::vector<SKindBench> kinds = {
      {"RuleTransition60", 0, 60, {1, 2, 20, 0, 0, 2}, false},
      {"CrossFade59", 0, 59, {0, 1, 20}, false},
      {"ClockWipe59", 0, 59, {9, 1, 20}, false},
      {"WaveGhost22", 15, 22, {20}, false},
      {"Magnify74", 15, 74, {20, 400, 300, 150, 110, 60}, false},
      {"Relief33", 15, 33, {20}, false},
      {"Negative31", 15, 31, {20}, false},
      {"Noise29", 15, 29, {0, 0, 800, 600, 1, 20, 30, 80}, false},
      {"ColourCast20", 15, 20, {20}, false},
      {"Reflection24", 15, 24, {0, 300}, false},
      {"ColourFadeIn10", 15, 10, {20}, false},
      {"ColourFadeOut11", 15, 11, {20}, false},
      {"Mosaic43", 15, 43, {100, 4, 4}, false},
      {"Blur77", 0, 77, {20, 16, 16, 0, 100}, false},
      {"DirectionalSmearDown76", 0, 76, {20, 0, 0, 0, 32}, false},
      {"DirectionalSmearAcross76", 0, 76, {20, 2, 0, 0, 32}, false},
      {"RotateZoom64", 0, 64, {20, 30, 0, 0, 0, 0, 100, 150}, false},
      {"Perspective67", 0, 67, {20, 0, 200, 60, 100}, false},
      {"Ripple69", 0, 69, {20}, false},
      {"ZoomFromRect36", 0, 36, {20}, false},
      {"ZoomIn37", 0, 37, {20}, false},
      {"GlowingSides26", 15, 26, {}, false},
      {"Wobble23", 15, 23, {20, 1, 64}, false},
      {"RowFade80", 0, 80, {20}, false},
      {"Shake18", 15, 18, {20}, false},
      {"ColourIris28", 15, 28, {20}, false},
      {"Smear32", 15, 32, {20}, false},
      {"ScrollTile39", 0, 39, {20}, false},
      {"FallingJitter48", 0, 48, {50}, false},
      {"GradientCast50", 15, 50, {20}, false},
      {"LightBands15", 15, 15, {20}, false},
      {"SolidColour54", 15, 54, {}, false},
      {"Stretch65", 0, 65, {20, 0, 0, 150, 120}, false},
      {"Warp81", 0, 81, {20}, false},
      {"Movie79", 15, 79, {20, 0, 1}, true},
      {"MaskCrossFade40", 3, 40, {20, 4}, false},
      {"TwoMaskColour78", 3, 78, {20, 4, 60, -40, 20}, false},
      {"Rainbow96", 3, 96, {20}, false},
      {"Glass72", 3, 72, {20}, false},
      {"AngledReveal86", 3, 86, {20}, false},
      {"SwingRows92", 3, 92, {20}, false},
      {"RowWaves93", 3, 93, {20, 0, 600}, false},
      {"RecedingScroll91", 3, 91, {20, 0, 0, 600}, false},
      {"Spotlight87", 15, 87, {20, 0, 0, 400, 300}, false},
      {"Ring89", 15, 89, {20, 0, 0, 400, 300}, false},
      {"PictureField82", 5, 82, {20}, false},
      {"PictureField83", 5, 83, {20}, false},
  };
  return kinds;
}
}  // namespace

int main(int argc, char** argv) {
  for (const SKindBench& k : Kinds())
    benchmark::RegisterBenchmark(k.name, [&k](benchmark::State& s) { RunKind(s, k); })->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
