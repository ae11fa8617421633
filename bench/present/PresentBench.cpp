// What showing a frame costs through the SDL platform: the whole 800x600 back buffer, and a frame
// in which only a 32x32 pointer changed, against memcpy of the same bytes. Headless by default
// (SDL's dummy driver, whose window surface is plain memory); ORVALLE_BENCH_DISPLAY=1 uses the real
// display (for example an X server), where the window surface reaches the screen.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "graphics/CBackBuffer.h"
#include "graphics/CGraphics.h"
#include "graphics/CScreen.h"
#include "platform/sdl/CSdlPlatform.h"

namespace {

struct SStage {
  std::unique_ptr<CSdlPlatform> platform;
  CScreen screen;
  bool ok = false;
  SStage() {
    const char* display = std::getenv("ORVALLE_BENCH_DISPLAY");
    SSdlOptions options;
    options.headless = !(display && std::strcmp(display, "1") == 0);
    platform = std::make_unique<CSdlPlatform>(options);
    std::string error;
    if (!platform->Init(error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return;
    }
    InstallPlatform(platform.get());
    HWND window = platform->CreateMainWindow("Orvalle bench", 0, 0, 800, 600, false, nullptr);
    if (!window) return;
    platform->ShowMainWindow(true);
    GraphicsStartup(800, 600);
    screen.Create(window, nullptr, 800, 600, 32, false);
    screen.SetDisplaySize(1 << 20, 1 << 20);
    std::uint32_t* px = CBackBuffer::Pixels();
    for (int i = 0; i < 800 * 600; ++i) px[i] = static_cast<std::uint32_t>(i * 2654435761u) & 0xFFFFFF;
    ok = true;
  }
  ~SStage() {
    if (ok) GraphicsShutdown();
    InstallPlatform(nullptr);
  }
};

SStage& Stage() {
  static SStage stage;
  return stage;
}

void BM_Memcpy(benchmark::State& state) {
  std::vector<std::uint32_t> a(800 * 600, 1), b(800 * 600);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), a.size() * 4);
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 800 * 600 * 4);
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMicrosecond);

void BM_PresentWholeFrame(benchmark::State& state) {
  SStage& s = Stage();
  if (!s.ok) {
    state.SkipWithError("no platform");
    return;
  }
  for (auto _ : state) {
    CBackBuffer::RequestFullRedraw();
    CBackBuffer::BeginFrameDirty();
    s.screen.PresentBackBuffer(32);
  }
}
BENCHMARK(BM_PresentWholeFrame)->Unit(benchmark::kMicrosecond);

void BM_PresentPointerOnly(benchmark::State& state) {
  SStage& s = Stage();
  if (!s.ok) {
    state.SkipWithError("no platform");
    return;
  }
  CBackBuffer::BeginFrameDirty();
  CBackBuffer::BeginFrameDirty();
  int x = 0;
  for (auto _ : state) {
    CBackBuffer::BeginFrameDirty();
    x = (x + 37) % 760;
    CBackBuffer::AddDirtyRect(x, 300, 32, 32);
    s.screen.PresentBackBuffer(32);
  }
}
BENCHMARK(BM_PresentPointerOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
