// Full-screen (800x600) graphics operations measured against two floors in the same run: memcpy
// of the same bytes and pixman's nearest operation. After the run a table of ratios to memcpy
// (and to libjpeg-turbo for the JPEG decode) is printed.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "graphics/CBackBuffer.h"
#include "graphics/CGraphics.h"
#include "graphics/CPicture.h"
#include "graphics/CPixelConverter.h"
#include "platform/CFileHandle.h"
#include "tools/dwq/CDwqWriter.h"

namespace {
constexpr int W = 800, H = 600;
// One full screen of 32-bit pixels: 800 × 600 × 4 = 1,920,000 bytes. The memcpy floor copies this
// much, and the ratio table prints it.
constexpr std::size_t kBytes = static_cast<std::size_t>(W) * H * 4;

// Built once, before any run. It holds the source pixels, two masks, three encoded files and the
// pictures loaded from them, so that every benchmark reads the same data.
struct SData {
  std::vector<std::uint32_t> pixels;          // a picture: smooth colours with detail
  std::vector<std::uint8_t> spriteAlpha;      // a character: opaque body, soft edges, empty around
  std::vector<std::uint8_t> partialAlpha;     // every opacity strictly between 0 and 255
  std::vector<std::uint8_t> kind3, kind5, kind5Jpeg;
  CPicture opaque{W, H};
  CPicture sprite, partial;
  SData() {
    // A fixed seed gives every run the same noise, and so the same encoded files.
    std::mt19937 rng(7);
    pixels.resize(W * H);
    spriteAlpha.resize(W * H);
    partialAlpha.resize(W * H);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const int i = y * W + x;
        // Red ramps across, green ramps down and blue follows x + y, each with its low three bits
        // randomised. At (400, 300) the ramps give 127, 127 and 700 & 255 = 188 before the noise.
        pixels[i] = static_cast<std::uint32_t>((x * 255 / W) << 16 | (y * 255 / H) << 8 | ((x + y) & 255)) ^ (rng() & 0x070707);
        const double dx = (x - 400) / 260.0, dy = (y - 300) / 280.0, r = dx * dx + dy * dy;
        // Inside 0.9 the ellipse is opaque and beyond 1.0 it is clear. Between the two the rim
        // falls linearly: r = 0.95 gives 0.05 × 2550 = 127.
        spriteAlpha[i] = r < 0.9 ? 255 : r > 1.0 ? 0 : static_cast<std::uint8_t>((1.0 - r) * 2550);
        // The values run from 1 to 254, so no pixel is fully opaque or fully clear.
        partialAlpha[i] = static_cast<std::uint8_t>(1 + rng() % 254);
      }
    std::copy(pixels.begin(), pixels.end(), opaque.Pixels());
    // Paletted version of the picture (256 colours) with the sprite mask.
    std::vector<std::uint32_t> few(W * H);
    // Keeping 3 bits of red, 3 of green and 2 of blue leaves at most 8 × 8 × 4 = 256 colours,
    // which lets the kind 3 file be written with a palette.
    for (int i = 0; i < W * H; ++i) few[i] = pixels[i] & 0xE0E0C0;
    CDwqWriter::Write('3', few.data(), spriteAlpha.data(), W, H, kind3);
    CDwqWriter::Write('5', pixels.data(), nullptr, W, H, kind5, 90);
    // Everything after the first 64 bytes of the kind 5 file is handed to libjpeg as the stream
    // for BM_LibjpegDecodeRgb. Both decode benchmarks therefore read the same compressed picture.
    kind5Jpeg.assign(kind5.begin() + 64, kind5.end());
    Load(sprite, kind3);
    std::vector<std::uint8_t> partialFile;
    CDwqWriter::Write('7', pixels.data(), partialAlpha.data(), W, H, partialFile, 90);
    Load(partial, partialFile);
  }
  // fmemopen takes a non-const buffer, hence the non-const reference. Aborting on a failed load
  // keeps the benchmarks from timing an empty picture.
  static void Load(CPicture& p, std::vector<std::uint8_t>& bytes) {
    CFileHandle f(fmemopen(bytes.data(), bytes.size(), "rb"));
    if (!f || !p.LoadFromFile(f.get(), false)) std::abort();
  }
};

SData& Data() {
  // GraphicsStartup runs before the CPictures inside SData are built. The object is never deleted,
  // so it outlives every benchmark and is never destroyed during static destruction.
  static SData* d = [] {
    GraphicsStartup(W, H);
    return new SData();
  }();
  return *d;
}

// The back buffer exists only after Data() has run GraphicsStartup. main calls Data() before any
// run.
std::uint32_t* Screen() { return CBackBuffer::Pixels(); }

// ---- floors
void BM_Memcpy(benchmark::State& st) {
  // The source is a separate copy of the picture, so the copy never overlaps the screen.
  // ClobberMemory keeps the stores from being dropped.
  std::vector<std::uint32_t> src(Data().pixels);
  for (auto _ : st) {
    std::memcpy(Screen(), src.data(), kBytes);
    benchmark::ClobberMemory();
  }
}

// pixman works directly on the back buffer, the opaque picture and partialAlpha, without copying
// them. The a8 mask uses a stride of W bytes. Its constant mask has alpha 0x8000, about half of
// 0xFFFF. The images are never freed, and they live as long as Data().
struct SPixman {
  pixman_image_t *dst, *src, *mask, *solidMask;
  SPixman() {
    dst = pixman_image_create_bits(PIXMAN_x8r8g8b8, W, H, Screen(), W * 4);
    src = pixman_image_create_bits(PIXMAN_x8r8g8b8, W, H, Data().opaque.Pixels(), W * 4);
    mask = pixman_image_create_bits(PIXMAN_a8, W, H, reinterpret_cast<std::uint32_t*>(Data().partialAlpha.data()), W);
    pixman_color_t half = {0, 0, 0, 0x8000};
    solidMask = pixman_image_create_solid_fill(&half);
  }
};
SPixman& Pixman() {
  static SPixman p;
  return p;
}

void BM_PixmanSrc(benchmark::State& st) {
  // With no mask, SRC is a plain copy. OVER uses the per-pixel mask or the constant half mask. ADD
  // adds the source to the screen with saturation.
  for (auto _ : st) pixman_image_composite32(PIXMAN_OP_SRC, Pixman().src, nullptr, Pixman().dst, 0, 0, 0, 0, 0, 0, W, H);
}
void BM_PixmanOverA8Mask(benchmark::State& st) {
  for (auto _ : st) pixman_image_composite32(PIXMAN_OP_OVER, Pixman().src, Pixman().mask, Pixman().dst, 0, 0, 0, 0, 0, 0, W, H);
}
void BM_PixmanOverConstMask(benchmark::State& st) {
  for (auto _ : st)
    pixman_image_composite32(PIXMAN_OP_OVER, Pixman().src, Pixman().solidMask, Pixman().dst, 0, 0, 0, 0, 0, 0, W, H);
}
void BM_PixmanAdd(benchmark::State& st) {
  for (auto _ : st) pixman_image_composite32(PIXMAN_OP_ADD, Pixman().src, nullptr, Pixman().dst, 0, 0, 0, 0, 0, 0, W, H);
}

// ---- ours
void BM_DrawOpaque(benchmark::State& st) {
  for (auto _ : st) Data().opaque.DrawAt(0, 0, 0);
}
void BM_DrawMaskSprite(benchmark::State& st) {
  for (auto _ : st) Data().sprite.DrawAt(0, 0, 1);
}
void BM_DrawMaskPartial(benchmark::State& st) {
  for (auto _ : st) Data().partial.DrawAt(0, 0, 1);
}
void BM_DrawFaded(benchmark::State& st) {
  for (auto _ : st) Data().opaque.DrawFaded(0, 0, 0, 0, W, H, 50);
}
void BM_DrawKeyedFadedPartial(benchmark::State& st) {
  for (auto _ : st) Data().partial.DrawKeyedFaded(0, 0, 0, 0, W, H, 50);
}
void BM_DrawAdditive(benchmark::State& st) {
  for (auto _ : st) Data().opaque.DrawAdditive(0, 0, 0, 0, W, H);
}
void BM_TintScreenRect(benchmark::State& st) {
  for (auto _ : st) CBackBuffer::TintScreenRect(0, 0, W, H, 10, 20, 30, 40);
}
void BM_ClearScreen(benchmark::State& st) {
  for (auto _ : st) {
    CBackBuffer::ClearScreen(1, 2, 3);
    benchmark::ClobberMemory();
  }
}
void BM_FillScreenRect(benchmark::State& st) {
  for (auto _ : st) {
    CBackBuffer::FillScreenRect(0, 0, W, H, 1, 2, 3);
    benchmark::ClobberMemory();
  }
}
void BM_Convert32(benchmark::State& st) {
  std::vector<std::uint32_t> surface(W * H);
  CPixelConverter c;
  c.SetSource(Screen(), W * 4, W, H);
  c.SetDestination(surface.data(), W * 4);
  for (auto _ : st) {
    c.Convert(32, 0, 0, W, H);
    benchmark::ClobberMemory();
  }
}

// ---- decoding
void BM_LibjpegDecodeRgb(benchmark::State& st) {
  const auto& jpeg = Data().kind5Jpeg;
  std::vector<std::uint8_t> rgb(W * H * 3);
  for (auto _ : st) {
    // The decoder is created and destroyed in every iteration, so its set-up cost is timed along
    // with the decode.
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, jpeg.data(), jpeg.size());
    jpeg_read_header(&cinfo, TRUE);
    // JDCT_ISLOW selects libjpeg's accurate integer DCT.
    cinfo.dct_method = JDCT_ISLOW;
    jpeg_start_decompress(&cinfo);
    while (cinfo.output_scanline < cinfo.output_height) {
      // Each row goes to scanline × W × 3. This assumes an output W pixels wide with three
      // components.
      JSAMPROW row = rgb.data() + cinfo.output_scanline * W * 3;
      jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    benchmark::DoNotOptimize(rgb.data());
  }
}
void BM_DecodeKind5(benchmark::State& st) {
  auto& file = Data().kind5;
  CPicture p;
  for (auto _ : st) {
    // Reading advances the stream, so each iteration opens it again at the start.
    CFileHandle f(fmemopen(file.data(), file.size(), "rb"));
    benchmark::DoNotOptimize(p.LoadFromFile(f.get(), false));
  }
}
void BM_DecodeKind3WithMask(benchmark::State& st) {
  auto& file = Data().kind3;
  CPicture p;
  for (auto _ : st) {
    CFileHandle f(fmemopen(file.data(), file.size(), "rb"));
    benchmark::DoNotOptimize(p.LoadFromFile(f.get(), false));
  }
}

// Keeps every benchmark's time per iteration for the ratio table.
class CRatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // With repetitions, the median aggregate arrives after the repetitions for the same name.
    // Because it is reported later, it overwrites their times in the map.
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration || r.aggregate_name == "median")
        times[r.run_name.function_name] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};
}  // namespace

BENCHMARK(BM_Memcpy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PixmanSrc)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PixmanOverA8Mask)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PixmanOverConstMask)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PixmanAdd)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawOpaque)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawMaskSprite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawMaskPartial)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawFaded)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawKeyedFadedPartial)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawAdditive)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TintScreenRect)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClearScreen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FillScreenRect)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Convert32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LibjpegDecodeRgb)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeKind5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeKind3WithMask)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Building the data here keeps encoding and GraphicsStartup outside every benchmark's timing.
  Data();
  CRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto& t = reporter.times;
  // A benchmark left out by a filter reads as 0. This turns off the lines that need it.
  auto at = [&](const char* name) {
    auto it = t.find(name);
    return it == t.end() ? 0.0 : it->second;
  };
  const double floor = at("BM_Memcpy");
  if (floor > 0) {
    std::printf("\nRatio to memcpy of %zu bytes (%.1f us):\n", kBytes, floor);
    // The map is sorted by name, so the table comes out in alphabetical order. For example, a 250
    // µs draw against a 100 µs memcpy prints "2.50 x memcpy".
    for (const auto& [name, time] : t) std::printf("  %-28s %7.1f us  %5.2f x memcpy\n", name.c_str(), time, time / floor);
  }
  // Both decodes must have run for this ratio to be printed.
  if (at("BM_LibjpegDecodeRgb") > 0 && at("BM_DecodeKind5") > 0)
    std::printf("  kind 5 decode / libjpeg-turbo RGB decode: %.2f\n", at("BM_DecodeKind5") / at("BM_LibjpegDecodeRgb"));
  benchmark::Shutdown();
  return 0;
}
