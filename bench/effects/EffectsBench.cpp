// The screen-wide effect kinds on a full 800x600 scene: one drawn frame each (the kind on layer
// 15, drawn by pass 1 over a full-screen picture), with the allocations made per frame counted.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "effects/CEffectManager.h"
#include "effects/EffectLayer.h"
#include "engine/CRandom.h"
#include "graphics/CBackBuffer.h"
#include "graphics/CPicture.h"
#include "platform/CDataPaths.h"
#include "tools/dwq/CDwqWriter.h"

namespace {
std::atomic<long long> g_allocations{0};
}

void* operator new(std::size_t n) {
  ++g_allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {
struct SScene {
  std::filesystem::path dir;
  std::unique_ptr<CEffectManager> fx;

  SScene() {
    dir = std::filesystem::temp_directory_path() / ("orvalle-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "dwq");
    CBackBuffer::Create(800, 600);
    CDataPaths::SetDataRoot(dir.string());
    Write("a", [](int x, int y) { return static_cast<std::uint32_t>((x * 3 + y) & 0xFF) * 0x010203u; });
    Write("b", [](int x, int y) { return static_cast<std::uint32_t>((x + y * 5) & 0xFF) * 0x030201u; });
    Write("rule", [](int x, int y) { return static_cast<std::uint32_t>(((x ^ y) * 7) & 0xFF) * 0x010101u; });
    CRandom::Seed(1);
    fx = std::make_unique<CEffectManager>();
    for (int slot = 0; slot < 3; ++slot) {
      fx->GetPicture(slot)->Load(slot == 0 ? "a" : slot == 1 ? "b" : "rule");
      fx->AttachPicture(slot, slot);
    }
    fx->SetLayerKind(1, 66);
    fx->SetLayerKind(2, 66);
  }
  ~SScene() {
    fx.reset();
    CBackBuffer::Destroy();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  template <class F>
  void Write(const char* name, F f) {
    std::vector<std::uint32_t> px(800 * 600);
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 800; ++x) px[y * 800 + x] = f(x, y);
    CDwqWriter::Bytes out;
    CDwqWriter::Write('5', px.data(), nullptr, 800, 600, out);
    std::FILE* file = std::fopen((dir / "dwq" / (std::string(name) + ".dwq")).c_str(), "wb");
    std::fwrite(out.data(), 1, out.size(), file);
    std::fclose(file);
  }
};

// Starts the kind on layer `layer` at the middle of its count and draws frames.
void DrawKind(benchmark::State& state, int layer, int kind, std::vector<std::int32_t> params) {
  SScene scene;
  scene.fx->StartEffect(layer, kind, static_cast<int>(params.size()), params.data());
  EffectLayer& l = *scene.fx->Layer(layer);
  l[EffectLayer::kCounter] = l.Limit() / 2;
  CBackBuffer::RequestFullRedraw();
  scene.fx->DrawEffects(0);  // the scene below, and any first-frame set-up
  scene.fx->DrawEffects(1);
  const long long before = g_allocations;
  for (auto _ : state) {
    CBackBuffer::RequestFullRedraw();
    scene.fx->DrawEffects(layer == 15 ? 1 : 0);
    benchmark::DoNotOptimize(CBackBuffer::Pixels()[1234]);
  }
  state.counters["allocs/frame"] = static_cast<double>(g_allocations - before) / static_cast<double>(state.iterations());
}
}  // namespace

static void BM_RuleTransition60(benchmark::State& s) { DrawKind(s, 0, 60, {1, 2, 20, 0, 0, 2}); }
static void BM_CrossFade59(benchmark::State& s) { DrawKind(s, 0, 59, {0, 1, 20}); }
static void BM_WaveGhost22(benchmark::State& s) { DrawKind(s, 15, 22, {20}); }
static void BM_Magnify74(benchmark::State& s) { DrawKind(s, 15, 74, {20, 400, 300, 150, 110, 60}); }
static void BM_Relief33(benchmark::State& s) { DrawKind(s, 15, 33, {20}); }
static void BM_Negative31(benchmark::State& s) { DrawKind(s, 15, 31, {20}); }
static void BM_Noise29(benchmark::State& s) { DrawKind(s, 15, 29, {0, 0, 800, 600, 1, 20, 30, 80}); }
static void BM_ColourCast20(benchmark::State& s) { DrawKind(s, 15, 20, {20}); }
static void BM_Reflection24(benchmark::State& s) { DrawKind(s, 15, 24, {0, 300}); }
static void BM_ColourFade10(benchmark::State& s) { DrawKind(s, 15, 10, {20}); }
static void BM_Mosaic43(benchmark::State& s) { DrawKind(s, 15, 43, {100, 4, 4}); }
BENCHMARK(BM_RuleTransition60)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrossFade59)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WaveGhost22)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Magnify74)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Relief33)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Negative31)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Noise29)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColourCast20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Reflection24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColourFade10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mosaic43)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
