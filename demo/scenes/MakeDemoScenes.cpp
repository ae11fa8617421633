// Draws the pictures of the demo's scenes as PNG files (our own procedural drawings): the garden
// and the harbour backgrounds, Aki and Kuro, a rule picture for rule transitions, a short movie,
// and the particle sheets of the petal, snow and sparkle effects. The build turns them into DWQ
// files with orvalle-dwq.
//
//   orvalle_demo_scenes OUTDIR
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

#include "demo/common/CDemoCanvas.h"
#include "demo/common/CPictureFolder.h"
#include "demo/common/DemoColour.h"

namespace {

using DemoColour::RgbFloor;

constexpr double kPi = 3.14159265358979;

// Colours quantised to steps of 16 keep the paletted files exact.
std::uint32_t Rgb16(double r, double g, double b) {
  auto q = [](double v) { return std::floor(std::clamp(v, 0.0, 255.0) / 16) * 16; };
  return RgbFloor(q(r), q(g), q(b));
}

// A spring garden: soft sky, a hedge line, a lawn and beds of flowers.
CDemoCanvas Garden() {
  CDemoCanvas im(800, 600);
  im.SetEach([&](int x, int y) {
    const double t = y / 599.0;
    double r = 150 + 80 * t, g = 200 + 30 * t, b = 250 - 30 * t;
    const double hedge = 300 + 18 * std::sin(x / 40.0) + 8 * std::sin(x / 13.0);
    if (y > hedge) r = 40, g = 110 + 20 * std::sin(x / 9.0) * std::sin(y / 7.0), b = 50;
    if (y > 380) r = 90 + 30 * std::sin(x / 50.0), g = 170 - (y - 380) / 6.0, b = 70;
    for (int k = 0; k < 14; ++k) {
      const double fx = 40 + k * 56, fy = 450 + 60 * std::sin(k * 1.7);
      const double d = std::hypot(x - fx, (y - fy) * 1.4);
      if (d < 14) r = k % 3 == 0 ? 250 : 240, g = k % 3 == 1 ? 220 : 120 + 40 * (k % 2), b = k % 3 == 2 ? 200 : 150;
      if (d < 4) r = 255, g = 230, b = 80;
    }
    return RgbFloor(r, g, b);
  });
  return im;
}

// A harbour at dusk: a warm sky, the sun on the water, piers in silhouette.
CDemoCanvas Harbour() {
  CDemoCanvas im(800, 600);
  im.SetEach([&](int x, int y) {
    const double t = y / 340.0;
    double r = 60 + 190 * t, g = 40 + 110 * t, b = 110 - 30 * t;
    const double sun = std::hypot(x - 520.0, y - 300.0);
    if (sun < 60) r = 255, g = 220, b = 140;
    if (y > 330) {
      const double wave = std::sin(x / 17.0 + y / 3.0) * 0.5 + 0.5;
      r = 40 + 60 * wave, g = 50 + 40 * wave, b = 90 + 50 * wave;
      if (std::fabs(x - 520.0) < 50 - (y - 330) / 8.0 && wave > 0.4) r = 250, g = 200, b = 130;
    }
    if ((x > 80 && x < 110 && y > 250) || (y > 400 && y < 420 && x < 300) || (x > 660 && x < 700 && y > 200))
      r = 20, g = 15, b = 30;
    return RgbFloor(r, g, b);
  });
  return im;
}

// A standing figure with soft edges: hair, face, dress, in the given colours.
CDemoCanvas Figure(double hr, double hg, double hb, double dr, double dg, double db) {
  CDemoCanvas im(240, 400);
  struct E {
    double cx, cy, rx, ry;
    int part;  // 0 hair, 1 skin, 2 dress
  };
  const E parts[] = {{120, 62, 50, 54, 0},  {120, 80, 36, 40, 1},  {120, 140, 18, 20, 1}, {120, 250, 72, 100, 2},
                     {66, 220, 16, 78, 1},  {174, 220, 16, 78, 1}, {98, 350, 20, 52, 1},  {142, 350, 20, 52, 1}};
  for (int y = 0; y < im.Height(); ++y)
    for (int x = 0; x < im.Width(); ++x) {
      double best = -1e9;
      int part = 0;
      for (const E& e : parts) {
        const double dx = (x - e.cx) / e.rx, dy = (y - e.cy) / e.ry;
        const double d = (1 - std::sqrt(dx * dx + dy * dy)) * std::min(e.rx, e.ry);
        if (d > best - 0.5) best = std::max(best, d), part = d > 0 ? e.part : part;
      }
      const double cover = std::clamp((best + 1.0) / 2.0, 0.0, 1.0);
      im.Alpha(x, y) = static_cast<std::uint8_t>(std::lround(cover * 255));
      const double light = 0.7 + 0.3 * (1 - x / 240.0);
      if (cover <= 0) {
        im.At(x, y) = 0;
      } else if (part == 0) {
        im.At(x, y) = Rgb16(hr * light, hg * light, hb * light);
      } else if (part == 1) {
        im.At(x, y) = Rgb16(250 * light, 210 * light, 190 * light);
      } else {
        im.At(x, y) = Rgb16(dr * light, dg * light, db * light);
      }
    }
  return im;
}

// The rule of a rule transition: a spiral, bright at the centre.
CDemoCanvas Rule() {
  CDemoCanvas im(800, 600);
  im.SetEach([&](int x, int y) {
    const double dx = x - 400.0, dy = y - 300.0;
    const double angle = std::atan2(dy, dx) / (2 * kPi) + 0.5, radius = std::hypot(dx, dy) / 500.0;
    const double v = std::fmod(angle + radius * 1.5, 1.0);
    return static_cast<std::uint32_t>(255 * (1 - v)) * 0x010101u;
  });
  return im;
}

// Movie frame f of 12: a ball bouncing over a striped floor, in few colours.
CDemoCanvas MovieFrame(int f) {
  CDemoCanvas im(800, 600);
  const double t = f / 12.0;
  const double bx = 100 + 600 * t, by = 420 - 300 * std::fabs(std::sin(t * 2 * kPi));
  im.SetEach([&](int x, int y) {
    // Sky above y 460, the striped floor below.
    std::uint32_t c = ((x + f * 16) / 64) % 2 ? RgbFloor(200, 160, 96) : RgbFloor(160, 112, 64);
    if (y < 460) c = Rgb16(40, 60 + y / 6, 120 + y / 5);
    const double d = std::hypot(x - bx, y - by);
    if (d < 40) c = d < 28 ? RgbFloor(240, 64, 48) : RgbFloor(255, 208, 192);
    if (y > 462 && std::hypot((x - bx) / 3.0, y - 470.0) < 12 && by > 300) c = RgbFloor(96, 64, 32);
    return c;
  });
  return im;
}

// A particle sheet on black: one row of `frames` square cells for each size class, the rows
// stacked from the largest. `colour` gives a pixel from its place in the cell (u, v in -0.5..0.5)
// and the frame, 0 to leave it black; each cell's top-left pixel stays black.
CDemoCanvas ParticleSheet(int width, int height, const std::vector<int>& cells, int frames,
                          const std::function<std::uint32_t(double u, double v, int frame)>& colour) {
  CDemoCanvas im(width, height);
  int row = 0;
  for (const int cell : cells) {
    for (int f = 0; f < frames; ++f)
      for (int y = 0; y < cell; ++y)
        for (int x = 0; x < cell; ++x) {
          const double u = (x + 0.5) / cell - 0.5, v = (y + 0.5) / cell - 0.5;
          const std::uint32_t c = colour(u, v, f);
          if (c && (x || y)) im.At(cell * f + x, row + y) = c;
        }
    row += cell;
  }
  return im;
}

// The petal sheet: three size classes (32, 16 and 8 pixels) in five turning frames.
CDemoCanvas Petals() {
  return ParticleSheet(160, 56, {32, 16, 8}, 5, [](double u, double v, int f) -> std::uint32_t {
    const double squash = 0.25 + 0.2 * std::cos(f * kPi / 4);
    return u * u / (squash * squash) + v * v / 0.2 < 1 ? RgbFloor(255, 176, 208) : 0;
  });
}

// The snow sheet: six size classes (64 down to 8 pixels) in four frames.
CDemoCanvas Snow() {
  return ParticleSheet(256, 192, {64, 48, 32, 24, 16, 8}, 4, [](double u, double v, int f) -> std::uint32_t {
    const double r = std::hypot(u, v) * (1 + 0.1 * f);
    return r < 0.3 ? (r < 0.15 ? RgbFloor(255, 255, 255) : RgbFloor(208, 224, 255)) : 0;
  });
}

// The sparkle: a four-pointed star whose blue byte is its intensity.
CDemoCanvas Sparkle() {
  CDemoCanvas im(64, 64);
  im.SetEach([&](int x, int y) {
    const double u = std::fabs(x - 31.5), v = std::fabs(y - 31.5);
    const double star = std::max(0.0, 1 - std::min(u, v) / 3.0) * std::max(0.0, 1 - std::max(u, v) / 32.0);
    const double glow = std::max(0.0, 1 - std::hypot(u, v) / 14.0);
    const double i = std::clamp(std::max(star, glow * glow) * 255, 0.0, 255.0);
    return RgbFloor(i, i, i);
  });
  return im;
}

}  // namespace

int main(int argc, char** argv) {
  const CPictureFolder folder("orvalle_demo_scenes", argc, argv);
  bool ok = folder.Save("bg_garden", Garden(), false) && folder.Save("bg_harbour", Harbour(), false) &&
            folder.Save("ch_aki01", Figure(120, 70, 40, 230, 120, 150), true) &&
            folder.Save("ch_kuro01", Figure(40, 40, 60, 70, 110, 200), true) && folder.Save("ru_spiral", Rule(), false) &&
            folder.Save("eff_saku", Petals(), false) && folder.Save("eff_snow", Snow(), false) &&
            folder.Save("kirakira", Sparkle(), false);
  for (int f = 0; ok && f < 12; ++f) {
    char name[32];
    std::snprintf(name, sizeof name, "an001%03d", f);
    ok = folder.Save(name, MovieFrame(f), false);
  }
  return ok ? 0 : 1;
}
