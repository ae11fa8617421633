// What showing a frame costs through the SDL platform: the whole 800x600 back buffer, and a frame
// in which only a 32x32 pointer changed, against memcpy of the same bytes. Each is measured for
// the window surface at 1:1, scaled to full screen and in a window of twice the size, and for the
// software renderer's streaming texture. Headless by default (SDL's dummy driver, whose window surface is plain memory);
// ORVALLE_BENCH_DISPLAY=1 uses the real display (for example an X server), where the window
// surface reaches the screen. After the run a table of ratios is printed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "graphics/CBackBuffer.h"
#include "graphics/CGraphics.h"
#include "graphics/CScreen.h"
#include "platform/Geometry.h"
#include "platform/sdl/CSdlPlatform.h"

namespace {

struct SPath {
  const char* name;
  bool fullScreen;
  int scale;
  bool streamingTexture;
};

const SPath kPaths[] = {
    {"window", false, 0, false},
    {"fullscreen", true, 0, false},
    {"double", false, 2, false},
    {"texture", false, 0, true},
    {"texture_fullscreen", true, 0, true},
};

CScreen* g_screen = nullptr;

LRESULT StageProc(HWND, std::uint32_t message, WPARAM wParam, LPARAM) {
  // As the engine does: a surface lost to the window system comes back on activation.
  if (message == WM_ACTIVATEAPP && wParam && g_screen && g_screen->RestoreSurfaces(true)) CBackBuffer::RequestFullRedraw();
  return 0;
}

// One platform with its window and screen; SDL allows one at a time, so a new path replaces the last.
struct SStage {
  std::unique_ptr<CSdlPlatform> platform;
  CScreen screen;
  bool ok = false;
  explicit SStage(const SPath& path) {
    const char* display = std::getenv("ORVALLE_BENCH_DISPLAY");
    SSdlOptions options;
    options.headless = !(display && std::strcmp(display, "1") == 0);
    options.scale = path.scale;
    options.streamingTexture = path.streamingTexture;
    platform = std::make_unique<CSdlPlatform>(options);
    std::string error;
    if (!platform->Init(error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return;
    }
    InstallPlatform(platform.get());
    HWND window =
        platform->CreateMainWindow("Orvalle bench", 0, 0, kScreenWidth, kScreenHeight, path.fullScreen, &StageProc);
    if (!window) return;
    platform->ShowMainWindow(true);
    GraphicsStartup(kScreenWidth, kScreenHeight);
    screen.Create(window, nullptr, kScreenWidth, kScreenHeight, 32, path.fullScreen);
    screen.SetDisplaySize(1 << 20, 1 << 20);
    g_screen = &screen;
    // Let the window system settle (mapping, full-screen size) before measuring.
    SWindowMessage message;
    for (int i = 0; i < 50; ++i) {
      while (platform->PeekMessage() && platform->GetMessage(message)) platform->DispatchMessage(message);
      platform->Sleep(10);
    }
    std::uint32_t* px = CBackBuffer::Pixels();
    for (int i = 0; i < 800 * 600; ++i) px[i] = static_cast<std::uint32_t>(i * 2654435761u) & 0xFFFFFF;
    CBackBuffer::RequestFullRedraw();
    CBackBuffer::BeginFrameDirty();
    screen.PresentBackBuffer(32);  // the layout is settled by the first presentation
    const SPresentRect view = platform->View();
    std::fprintf(stderr, "%s: picture %dx%d at (%d, %d)%s\n", path.name, view.w, view.h, view.x, view.y,
                 platform->IsSurfaceLost() ? ", surface lost" : "");
    ok = !platform->IsSurfaceLost();
  }
  ~SStage() {
    g_screen = nullptr;
    screen.Destroy();
    if (ok) GraphicsShutdown();
    InstallPlatform(nullptr);
  }
};

SStage* Stage(const SPath& path) {
  static std::unique_ptr<SStage> stage;
  static const SPath* current = nullptr;
  if (current != &path) {
    stage.reset();
    stage = std::make_unique<SStage>(path);
    current = &path;
  }
  return stage->ok ? stage.get() : nullptr;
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

void BM_PresentWholeFrame(benchmark::State& state, const SPath* path) {
  SStage* s = Stage(*path);
  if (!s) {
    state.SkipWithError("no platform");
    return;
  }
  for (auto _ : state) {
    CBackBuffer::RequestFullRedraw();
    CBackBuffer::BeginFrameDirty();
    s->screen.PresentBackBuffer(32);
  }
}

void BM_PresentPointerOnly(benchmark::State& state, const SPath* path) {
  SStage* s = Stage(*path);
  if (!s) {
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
    s->screen.PresentBackBuffer(32);
  }
}

// Keeps every benchmark's real and processor time per iteration (the medians when repeated) for
// the ratio table. On a busy machine the processor times are the steadier of the two.
class CRatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (!r.error_occurred && (r.run_type == Run::RT_Iteration || r.aggregate_name == "median")) {
        real[r.run_name.function_name] = r.GetAdjustedRealTime();
        cpu[r.run_name.function_name] = r.GetAdjustedCPUTime();
      }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> real, cpu;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RegisterBenchmark("BM_Memcpy", BM_Memcpy)->Unit(benchmark::kMicrosecond);
  for (const SPath& path : kPaths) {
    benchmark::RegisterBenchmark((std::string("BM_PresentWholeFrame/") + path.name).c_str(), BM_PresentWholeFrame, &path)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((std::string("BM_PresentPointerOnly/") + path.name).c_str(), BM_PresentPointerOnly, &path)
        ->Unit(benchmark::kMicrosecond);
  }
  CRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const auto* times : {&reporter.real, &reporter.cpu}) {
    auto at = [&](const std::string& name) {
      auto it = times->find(name);
      return it == times->end() ? 0.0 : it->second;
    };
    const double floor = at("BM_Memcpy");
    if (floor <= 0) continue;
    std::printf("\n%s time; memcpy of 1,920,000 bytes: %.1f us\n", times == &reporter.real ? "Real" : "Processor", floor);
    std::printf("  %-20s %12s %10s %12s %14s\n", "path", "whole (us)", "x memcpy", "pointer (us)", "pointer/whole");
    for (const SPath& path : kPaths) {
      const double whole = at(std::string("BM_PresentWholeFrame/") + path.name);
      const double pointer = at(std::string("BM_PresentPointerOnly/") + path.name);
      if (whole <= 0) continue;
      std::printf("  %-20s %12.1f %10.2f %12.1f %13.1f%%\n", path.name, whole, whole / floor, pointer, 100.0 * pointer / whole);
    }
  }
  benchmark::Shutdown();
  return 0;
}
