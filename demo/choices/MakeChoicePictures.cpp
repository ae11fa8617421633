// Draws the demo's pictures for the choice screen and the menus' shared controls as PNG files
// (our own drawings): the choice highlight bar's eight animation frames, the up and down scroll
// arrows with five frames each, and the back button with its normal and hover frames. All are
// keyed sheets: the top-left pixel's colour is transparent. The build turns them into DWQ files.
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

// A scroll arrow sheet: five frames of 41 x 20 side by side, the arrow pointing up or down and
// moving a pixel back and forth while it brightens.
SImage ScrollArrow(bool up) {
  constexpr int kW = 41, kH = 20, kFrames = 5;
  SImage im(kW * kFrames, kH, kKey);
  const int lift[kFrames] = {0, 1, 2, 1, 0};
  for (int f = 0; f < kFrames; ++f) {
    const double glow = lift[f] / 2.0;
    const std::uint32_t fill = Mix(Rgb(90, 180, 230), Rgb(170, 235, 255), glow);
    const std::uint32_t edge = Rgb(20, 40, 80);
    const int shift = up ? -lift[f] : lift[f];
    // A triangle 27 wide and 13 high, centred in the frame; its outline one pixel wide.
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const int ay = y - shift - 3;  // 0 .. 13 inside the triangle's rows
        if (ay < 0 || ay > 13) continue;
        const int row = up ? ay : 13 - ay;  // 0 at the tip
        const int half = row;                // the triangle widens a pixel on each side per row
        const int dx = std::abs(x - kW / 2);
        if (dx > half) continue;
        const bool outline = dx == half || row == 13;
        im.Set(f * kW + x, y, outline ? edge : fill);
      }
  }
  return im;
}

// 5x7 capitals for the button's label; each row is five bits, high bit on the left.
const char* Glyph(char c) {
  switch (c) {
    case 'B': return "\x1E\x11\x11\x1E\x11\x11\x1E";
    case 'A': return "\x0E\x11\x11\x1F\x11\x11\x11";
    case 'C': return "\x0E\x11\x10\x10\x10\x11\x0E";
    case 'K': return "\x11\x12\x14\x18\x14\x12\x11";
    default: return "\x00\x00\x00\x00\x00\x00\x00";
  }
}

void Text(SImage& im, int x, int y, const std::string& text, int scale, std::uint32_t ink) {
  for (char c : text) {
    const char* rows = Glyph(c);
    for (int r = 0; r < 7; ++r)
      for (int b = 0; b < 5; ++b)
        if (rows[r] & (0x10 >> b))
          for (int j = 0; j < scale; ++j)
            for (int i = 0; i < scale; ++i) im.Set(x + b * scale + i, y + r * scale + j, ink);
    x += 6 * scale;
  }
}

// The back button, 55 x 38: the normal frame and, to its right, the hover frame.
SImage BackButton() {
  constexpr int kW = 55, kH = 38, kRadius = 8;
  SImage im(2 * kW, kH, kKey);
  for (int frame = 0; frame < 2; ++frame) {
    const std::uint32_t top = frame ? Rgb(255, 225, 160) : Rgb(80, 95, 150);
    const std::uint32_t bottom = frame ? Rgb(225, 150, 80) : Rgb(30, 40, 80);
    const std::uint32_t rim = frame ? Rgb(255, 250, 230) : Rgb(180, 195, 235);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const double cx = std::clamp(x + 0.5, double(kRadius), double(kW - kRadius));
        const double cy = std::clamp(y + 0.5, double(kRadius), double(kH - kRadius));
        const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
        if (d > kRadius) continue;
        const bool edge = d > kRadius - 2 || x < 2 || x >= kW - 2 || y < 2 || y >= kH - 2;
        im.Set(frame * kW + x, y, edge ? rim : Mix(top, bottom, y / double(kH - 1)));
      }
    // "BACK" in 2x capitals: 4 letters of 12 pixels less the last gap.
    const int tw = 4 * 12 - 2;
    Text(im, frame * kW + (kW - tw) / 2, (kH - 14) / 2, "BACK", 2, frame ? Rgb(70, 35, 10) : Rgb(240, 244, 255));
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
  const bool ok = HighlightBar(28).Save(out + "/ta_select01.png") && ScrollArrow(true).Save(out + "/ta_scr_cur1.png") &&
                  ScrollArrow(false).Save(out + "/ta_scr_cur2.png") && BackButton().Save(out + "/ta_back_bt.png");
  if (!ok) {
    std::fprintf(stderr, "orvalle_demo_choices: cannot write into %s\n", out.c_str());
    return 1;
  }
  return 0;
}
