// The cost of text: laying out a message line, rendering it with the font (glyphs cached after
// the first line), and printing a whole message window's worth of lines to the back buffer.
#include <benchmark/benchmark.h>

#include <string>

#include "graphics/CBackBuffer.h"
#include "graphics/CFont.h"
#include "platform/CDataPaths.h"
#include "platform/CNullPlatform.h"
#include "platform/CTextCodec.h"
#include "platform/Geometry.h"
#include "screens/CTextLayout.h"
#include "screens/CTextPrinter.h"

namespace {

struct SWorld {
  CNullPlatform platform;
  std::unique_ptr<CFont> font;
  std::unique_ptr<CTextPrinter> printer;
  std::string line = SjisFromUtf8("#赤アキ#白は花壇の前で手を振っている。――風がそっと花びらを運んでいく……");
  SWorld() {
    InstallPlatform(&platform);
    CDataPaths::SetDataRoot("/nonexistent");
    CBackBuffer::Create(kScreenWidth, kScreenHeight);
    font = std::make_unique<CFont>(CFont::SSettings{});
    printer = std::make_unique<CTextPrinter>(font.get());
  }
};

SWorld& World() {
  static SWorld world;
  return world;
}

void BM_LayoutLine(benchmark::State& state) {
  SWorld& w = World();
  int cells = 0;
  for (auto _ : state) {
    CTextLayout::Layout(w.line.c_str(), 255, 255, 255, {}, [&](const STextLine& l) { cells += l.count; });
    benchmark::DoNotOptimize(cells);
  }
}
BENCHMARK(BM_LayoutLine);

void BM_RenderLine(benchmark::State& state) {
  SWorld& w = World();
  std::vector<std::uint16_t> cells;
  CTextLayout::Layout(w.line.c_str(), 255, 255, 255, {}, [&](const STextLine& l) { cells.assign(l.cells, l.cells + l.count); });
  w.font->SelectSize(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(w.font->RenderLine(cells.data(), static_cast<int>(cells.size()), 255, 255, 255, 1, 0));
  w.font->EndText();
  state.SetItemsProcessed(state.iterations() * static_cast<long long>(cells.size()));
}
BENCHMARK(BM_RenderLine)->Arg(16)->Arg(24);

// A full redraw of the message window: the speaker line and three text lines.
void BM_PrintMessageWindow(benchmark::State& state) {
  SWorld& w = World();
  const std::string speaker = SjisFromUtf8("アキ");
  for (auto _ : state) {
    w.printer->PrintLine(102, 457, speaker.c_str(), 24, 255, 255, 255, 1, 20, 0);
    for (int i = 1; i <= 3; ++i) w.printer->PrintLine(102, 457 + 30 * i, w.line.c_str(), 24, 255, 255, 255, 1, 30, 0);
    CBackBuffer::BeginFrameDirty();
  }
}
BENCHMARK(BM_PrintMessageWindow);

}  // namespace
