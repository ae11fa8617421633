// Draws the demo's picture for the choice screen as a PNG file (our own drawing): the highlight
// bar's eight animation frames, a keyed sheet whose top-left pixel's colour is transparent. The
// build turns it into a DWQ file. The scroll arrows and the back button are the menus' pictures.
//
//   orvalle_demo_choices OUTDIR
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/CPngFile.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

struct SImage {
  int w, h;
  std::vector<std::uint32_t> px;
  SImage(int width, int height, std::uint32_t fill) : w(width), h(height), px(static_cast<size_t>(width) * height, fill) {}
  void Set(int x, int y, std::uint32_t c) {
    if (x >= 0 && y >= 0 && x < w && y < h) px[static_cast<size_t>(y) * w + x] = c;
  }
  bool Save(const std::string& path) const { return CPngFile::WriteRgb(path, px.data(), w, h, w); }
};

std::uint32_t Rgb(double r, double g, double b) {
  auto c = [](double v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0, 255.0) + 0.5); };
  return c(r) << 16 | c(g) << 8 | c(b);
}

std::uint32_t Mix(std::uint32_t a, std::uint32_t b, double t) {
  auto ch = [&](int s) { return ((a >> s) & 0xFF) * (1 - t) + ((b >> s) & 0xFF) * t; };
  return Rgb(ch(16), ch(8), ch(0));
}

const std::uint32_t kKey = Rgb(255, 0, 255);

// The choice highlight bar: eight frames of 7 x `rowsPerFrame`, stacked. Columns 0-2 are the left
// cap, 3 the fill that is stretched, 4-6 the right cap; the caps have rounded corners cut out in
// the key colour. The bar's glow breathes once over the eight frames.
SImage HighlightBar(int rowsPerFrame) {
  constexpr int kWidth = 7, kRadius = 3;
  SImage im(kWidth, 8 * rowsPerFrame, kKey);
  const int h = rowsPerFrame;
  for (int f = 0; f < 8; ++f) {
    const double glow = 0.5 - 0.5 * std::cos(2 * kPi * f / 8);
    for (int r = 0; r < h; ++r) {
      const double t = r / double(h - 1);
      // A glassy bar: light at the top, deeper blue below, a thin bright rim.
      std::uint32_t body = Mix(Rgb(120, 170, 235), Rgb(40, 80, 160), t);
      body = Mix(body, Rgb(150, 205, 255), 0.35 * glow);
      if (r == h / 2 - 1) body = Mix(body, Rgb(255, 255, 255), 0.12);
      const std::uint32_t rim = Mix(Rgb(190, 225, 255), Rgb(255, 255, 255), glow);
      for (int c = 0; c < kWidth; ++c) {
        // Distance from the bar's end: column 0 and column 6 are the outermost.
        const int fromEnd = c <= 3 ? c : kWidth - 1 - c;
        const double dx = std::max(0.0, kRadius - (fromEnd + 0.5));
        const double dy = std::max({0.0, kRadius - (r + 0.5), (r + 0.5) - (h - kRadius)});
        if (c != 3 && dx * dx + dy * dy > kRadius * kRadius) continue;  // cut corner: stays key
        const bool edge = r == 0 || r == h - 1 || (c != 3 && fromEnd == 0);
        im.Set(c, f * h + r, edge ? rim : body);
      }
    }
  }
  return im;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: orvalle_demo_choices OUTDIR\n");
    return 2;
  }
  const std::string out = argv[1];
  // The bar's frame height is the choice screen's cursorSizeY in init/SelectMessage.xtx.
  const bool ok = HighlightBar(28).Save(out + "/ta_select01.png");
  if (!ok) {
    std::fprintf(stderr, "orvalle_demo_choices: cannot write into %s\n", out.c_str());
    return 1;
  }
  return 0;
}
