// One frame of each battle intro, move animation and end phase, and the capture's contrast pass
// alone, on the full 800x600 screen, next to memcpy of the back buffer in the same run. The
// scene: a photograph-like intro picture and background, a full-screen hurt opponent whose mask
// is an opaque body with soft edges, and the attack sheets drawn with masks. Allocations made
// during the timed frames are counted.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/CBattleAnimations.h"
#include "graphics/CBackBuffer.h"
#include "graphics/CPicture.h"
#include "graphics/CSystemPictures.h"
#include "platform/CDataPaths.h"
#include "platform/CFileHandle.h"
#include "platform/CRandom.h"
#include "platform/Geometry.h"
#include "tests/support/CountingNew.h"
#include "tools/dwq/CDwqWriter.h"


namespace {
constexpr int W = kScreenWidth, H = kScreenHeight;

struct SScene {
  std::filesystem::path dir;
  CPicture intro{W, H}, background{W, H}, hurt{W, H};
  std::unique_ptr<CSystemPictures> cache;
  std::unique_ptr<CBattleAnimations> anim;

  SScene() {
    dir = std::filesystem::temp_directory_path() / ("orvalle-bench-battle-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "dwq" / "sys");
    CBackBuffer::Create(W, H);
    CDataPaths::SetDataRoot(dir.string());
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const int i = y * W + x;
        background.Pixels()[i] = static_cast<std::uint32_t>((x * 255 / W) << 16 | (y * 255 / H) << 8 | ((x + y) & 255));
        intro.Pixels()[i] = background.Pixels()[i] ^ 0x00304050u;
        hurt.Pixels()[i] = static_cast<std::uint32_t>(((x / 3 + y / 5) & 0xFF) * 0x010201u);
      }
    // The opponent: an opaque body with a soft rim, nothing around it.
    std::uint8_t* mask = hurt.EditableMask();
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const double dx = (x - 400) / 220.0, dy = (y - 300) / 260.0, r = dx * dx + dy * dy;
        mask[y * W + x] = r < 0.9 ? 255 : r > 1.0 ? 0 : static_cast<std::uint8_t>((1.0 - r) * 2550);
      }
    Sheet(CBattleAnimations::kAttackPicture, 300, 336);
    Sheet(CBattleAnimations::kAttackSheet2, 660, 248);
    Sheet(CBattleAnimations::kAttackSheet3, 900, 150);
    Sheet(CBattleAnimations::kDialogPicture, 360, 150);
    cache = std::make_unique<CSystemPictures>();
    anim = std::make_unique<CBattleAnimations>(*cache);
    anim->SetPictures({&intro, &background, &hurt});
    CRandom::Seed(1);
    anim->MakeBolts();
  }
  ~SScene() {
    anim.reset();
    cache.reset();
    CBackBuffer::Destroy();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  static SScene& Get() {
    static SScene scene;
    return scene;
  }
  // A sheet of soft discs on a clear ground, each cell its own colour.
  void Sheet(const char* name, int w, int h) {
    std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h);
    std::vector<std::uint8_t> alpha(px.size());
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const double dx = (x % h - h / 2.0) / (h / 2.0), dy = (y - h / 2.0) / (h / 2.0), r = dx * dx + dy * dy;
        px[static_cast<std::size_t>(y) * w + x] = static_cast<std::uint32_t>(0xF0C000 + (x / h) * 0x20 + (y & 0x1F));
        alpha[static_cast<std::size_t>(y) * w + x] = r < 0.8 ? 255 : r > 1.0 ? 0 : static_cast<std::uint8_t>((1.0 - r) * 1275);
      }
    CDwqWriter::Bytes out;
    CDwqWriter::Write('3', px.data(), alpha.data(), w, h, out);
    CFileHandle file(std::fopen((dir / "dwq" / "sys" / (std::string(name) + ".dwq")).c_str(), "wb"));
    std::fwrite(out.data(), 1, out.size(), file.get());
  }
};

template <class F>
void Frames(benchmark::State& state, F frame) {
  SScene& scene = SScene::Get();
  frame(*scene.anim);  // the scene below and any first-frame set-up
  const long long before = g_allocations;
  for (auto _ : state) {
    frame(*scene.anim);
    benchmark::DoNotOptimize(CBackBuffer::Pixels()[1234]);
  }
  state.counters["allocs/frame"] = static_cast<double>(g_allocations - before) / static_cast<double>(state.iterations());
}

void BM_Memcpy(benchmark::State& state) {
  SScene& scene = SScene::Get();
  for (auto _ : state) {
    std::memcpy(CBackBuffer::Pixels(), scene.background.Pixels(), static_cast<std::size_t>(W) * H * 4);
    benchmark::DoNotOptimize(CBackBuffer::Pixels()[1234]);
  }
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMicrosecond)->UseRealTime();

// (kind, remaining)
void BM_Intro(benchmark::State& state) {
  const int kind = static_cast<int>(state.range(0)), n = static_cast<int>(state.range(1));
  Frames(state, [&](CBattleAnimations& a) { a.DrawIntro(kind, n); });
}
BENCHMARK(BM_Intro)
    ->ArgNames({"kind", "left"})
    ->Args({0, 0})    // mosaic, 2 x 2 blocks: the most blocks
    ->Args({0, 15})   // mosaic, 16 x 16 blocks
    ->Args({1, 7})    // wipe, half way
    ->Args({2, 8})    // zoom, half way
    ->Args({2, 14})   // zoom, the smallest rectangle
    ->Args({3, 25})   // wave, full amplitude
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

void BM_ContrastPass(benchmark::State& state) {
  Frames(state, [](CBattleAnimations&) { CBackBuffer::ContrastScreen(-127); });
}
BENCHMARK(BM_ContrastPass)->Unit(benchmark::kMicrosecond)->UseRealTime();

// (move, frames passed)
void BM_Move(benchmark::State& state) {
  const int move = static_cast<int>(state.range(0)), e = static_cast<int>(state.range(1));
  const int countdown = BattleMoveLength(move) - e;
  Frames(state, [&](CBattleAnimations& a) {
    // Seed 1 makes the lightning's frame a drawn one, not a white flash.
    CRandom::Seed(1);
    a.DrawMove(move, countdown, true);
  });
}
BENCHMARK(BM_Move)
    ->ArgNames({"move", "e"})
    ->Args({101, 3})
    ->Args({102, 0})
    ->Args({103, 20})
    ->Args({104, 0})
    ->Args({105, 0})
    ->Args({106, 15})
    ->Args({107, 20})
    ->Args({108, 15})
    ->Args({109, 10})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

void BM_Combo(benchmark::State& state) {
  Frames(state, [](CBattleAnimations& a) { a.DrawCombo(16); });
}
BENCHMARK(BM_Combo)->Unit(benchmark::kMicrosecond)->UseRealTime();

// (phase, countdown)
void BM_End(benchmark::State& state) {
  const int phase = static_cast<int>(state.range(0)), n = static_cast<int>(state.range(1));
  Frames(state, [&](CBattleAnimations& a) { a.DrawEnd(phase, n); });
}
BENCHMARK(BM_End)
    ->ArgNames({"phase", "left"})
    ->Args({2, 20})
    ->Args({3, 45})
    ->Args({4, 50})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
}  // namespace

BENCHMARK_MAIN();
