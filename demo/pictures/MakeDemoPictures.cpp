// Draws the demo game's pictures as PNG files (our own procedural drawings): a gradient
// background, a character silhouette with soft edges and a sheet of buttons. The build turns
// them into DWQ files with orvalle-dwq.
//
//   orvalle_demo_pictures OUTDIR
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "demo/common/CDemoCanvas.h"
#include "demo/common/CPictureFolder.h"
#include "demo/common/DemoColour.h"

namespace {

using DemoColour::RgbFloor;

double Smooth(double e0, double e1, double x) {
  const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

// Evening sky over hills: vertical gradient, a low sun glow and two hill silhouettes.
CDemoCanvas Background() {
  CDemoCanvas im(800, 600);
  im.SetEach([&](int x, int y) {
    const double t = y / 599.0;
    double r = 40 + 200 * t, g = 50 + 90 * t, b = 120 - 40 * t;
    const double dx = (x - 560) / 800.0, dy = (y - 380) / 600.0;
    const double glow = std::exp(-(dx * dx + dy * dy) * 18);
    r += 80 * glow, g += 60 * glow, b += 20 * glow;
    const double hill1 = 430 + 40 * std::sin(x / 120.0) + 15 * std::sin(x / 37.0);
    const double hill2 = 480 + 30 * std::sin(x / 90.0 + 2) + 10 * std::sin(x / 23.0);
    if (y > hill1) r = 60 - (y - hill1) / 6, g = 70 - (y - hill1) / 8, b = 90 - (y - hill1) / 5;
    if (y > hill2) r = 30, g = 45 + (y - hill2) / 10, b = 40;
    return RgbFloor(r, g, b);
  });
  return im;
}

// A standing figure built from ellipses, shaded from the left, with a two-pixel soft edge.
CDemoCanvas Character() {
  CDemoCanvas im(240, 400);
  struct E {
    double cx, cy, rx, ry;
  };
  const E parts[] = {{120, 70, 42, 48}, {120, 140, 22, 20}, {120, 230, 70, 95}, {72, 220, 18, 80},
                     {168, 220, 18, 80}, {96, 340, 24, 60}, {144, 340, 24, 60}};
  for (int y = 0; y < im.Height(); ++y)
    for (int x = 0; x < im.Width(); ++x) {
      double inside = 0;  // signed distance-like measure, > 0 inside
      for (const E& e : parts) {
        const double dx = (x - e.cx) / e.rx, dy = (y - e.cy) / e.ry;
        const double d = (1 - std::sqrt(dx * dx + dy * dy)) * std::min(e.rx, e.ry);
        inside = std::max(inside, d + 1.0);
      }
      const double cover = Smooth(0.0, 2.0, inside);
      im.Alpha(x, y) = static_cast<std::uint8_t>(std::lround(cover * 255));
      const double light = 0.6 + 0.4 * (1 - x / 240.0);
      const double hair = y < 60 ? 1.0 : 0.0;
      im.At(x, y) = cover > 0 ? RgbFloor((200 - 120 * hair) * light, (150 - 90 * hair) * light, (140 - 40 * hair) * light)
                              : 0x000000;
    }
  return im;
}

// Three frames of a 160x48 button (normal, hover, pressed) stacked vertically on a magenta key.
CDemoCanvas ButtonSheet() {
  CDemoCanvas im(160, 144);
  for (int f = 0; f < 3; ++f)
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 160; ++x) {
        const double ex = std::max(0.0, std::max(12.0 - x, x - 147.0)), ey = std::max(0.0, std::max(12.0 - y, y - 35.0));
        const bool in = ex * ex + ey * ey <= 144.0 && y > 1 && y < 46 && x > 1 && x < 158;
        const double base = f == 0 ? 90 : f == 1 ? 130 : 60;
        const double shade = base + 60 * (1 - y / 47.0) * (f == 2 ? -0.3 : 1);
        im.At(x, f * 48 + y) = in ? RgbFloor(shade * 0.6, shade * 0.8, shade + 40) : 0xFF00FF;
      }
  return im;
}

}  // namespace

int main(int argc, char** argv) {
  const CPictureFolder folder("orvalle_demo_pictures", argc, argv);
  const bool ok = folder.Save("bg_demo", Background(), false) && folder.Save("chara_demo", Character(), true) &&
                  folder.Save("ta_demo_bt", ButtonSheet(), false);
  return ok ? 0 : 1;
}
