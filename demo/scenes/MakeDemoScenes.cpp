// Draws the pictures of the demo's scenes as PNG files (our own procedural drawings): the garden
// and the harbour backgrounds, Aki and Kuro, a rule picture for rule transitions, a short movie,
// and the particle sheets of the petal, snow and sparkle effects. The build turns them into DWQ
// files with orvalle-dwq.
//
//   orvalle_demo_scenes OUTDIR
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/CPngFile.h"

namespace {
struct SImage {
  int w, h;
  std::vector<std::uint32_t> px;
  std::vector<std::uint8_t> alpha;
  SImage(int width, int height) : w(width), h(height), px(static_cast<std::size_t>(width) * height), alpha(px.size(), 255) {}
  std::uint32_t& at(int x, int y) { return px[static_cast<std::size_t>(y) * w + x]; }
  std::uint8_t& a(int x, int y) { return alpha[static_cast<std::size_t>(y) * w + x]; }
};

constexpr double kPi = 3.14159265358979;

std::uint32_t Rgb(double r, double g, double b) {
  auto c = [](double v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0, 255.0)); };
  return c(r) << 16 | c(g) << 8 | c(b);
}
// Colours quantised to steps of 16 keep the paletted files exact.
std::uint32_t Rgb16(double r, double g, double b) {
  auto q = [](double v) { return std::floor(std::clamp(v, 0.0, 255.0) / 16) * 16; };
  return Rgb(q(r), q(g), q(b));
}

// A spring garden: soft sky, a hedge line, a lawn and beds of flowers.
SImage Garden() {
  SImage im(800, 600);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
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
      im.at(x, y) = Rgb(r, g, b);
    }
  return im;
}

// A harbour at dusk: a warm sky, the sun on the water, piers in silhouette.
SImage Harbour() {
  SImage im(800, 600);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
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
      im.at(x, y) = Rgb(r, g, b);
    }
  return im;
}

// A standing figure with soft edges: hair, face, dress, in the given colours.
SImage Figure(double hr, double hg, double hb, double dr, double dg, double db) {
  SImage im(240, 400);
  struct E {
    double cx, cy, rx, ry;
    int part;  // 0 hair, 1 skin, 2 dress
  };
  const E parts[] = {{120, 62, 50, 54, 0},  {120, 80, 36, 40, 1},  {120, 140, 18, 20, 1}, {120, 250, 72, 100, 2},
                     {66, 220, 16, 78, 1},  {174, 220, 16, 78, 1}, {98, 350, 20, 52, 1},  {142, 350, 20, 52, 1}};
  for (int y = 0; y < im.h; ++y)
    for (int x = 0; x < im.w; ++x) {
      double best = -1e9;
      int part = 0;
      for (const E& e : parts) {
        const double dx = (x - e.cx) / e.rx, dy = (y - e.cy) / e.ry;
        const double d = (1 - std::sqrt(dx * dx + dy * dy)) * std::min(e.rx, e.ry);
        if (d > best - 0.5) best = std::max(best, d), part = d > 0 ? e.part : part;
      }
      const double cover = std::clamp((best + 1.0) / 2.0, 0.0, 1.0);
      im.a(x, y) = static_cast<std::uint8_t>(std::lround(cover * 255));
      const double light = 0.7 + 0.3 * (1 - x / 240.0);
      if (cover <= 0) {
        im.at(x, y) = 0;
      } else if (part == 0) {
        im.at(x, y) = Rgb16(hr * light, hg * light, hb * light);
      } else if (part == 1) {
        im.at(x, y) = Rgb16(250 * light, 210 * light, 190 * light);
      } else {
        im.at(x, y) = Rgb16(dr * light, dg * light, db * light);
      }
    }
  return im;
}

// The rule of a rule transition: a spiral, bright at the centre.
SImage Rule() {
  SImage im(800, 600);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      const double dx = x - 400.0, dy = y - 300.0;
      const double angle = std::atan2(dy, dx) / (2 * kPi) + 0.5, radius = std::hypot(dx, dy) / 500.0;
      const double v = std::fmod(angle + radius * 1.5, 1.0);
      im.at(x, y) = static_cast<std::uint32_t>(255 * (1 - v)) * 0x010101u;
    }
  return im;
}

// Movie frame f of 12: a ball bouncing over a striped floor, in few colours.
SImage MovieFrame(int f) {
  SImage im(800, 600);
  const double t = f / 12.0;
  const double bx = 100 + 600 * t, by = 420 - 300 * std::fabs(std::sin(t * 2 * kPi));
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      std::uint32_t c = y < 460 ? Rgb16(40, 60 + y / 6, 120 + y / 5) : (((x + f * 16) / 64) % 2 ? Rgb(200, 160, 96) : Rgb(160, 112, 64));
      const double d = std::hypot(x - bx, y - by);
      if (d < 40) c = d < 28 ? Rgb(240, 64, 48) : Rgb(255, 208, 192);
      if (y > 462 && std::hypot((x - bx) / 3.0, y - 470.0) < 12 && by > 300) c = Rgb(96, 64, 32);
      im.at(x, y) = c;
    }
  return im;
}

// The petal sheet: three size classes (32, 16 and 8 pixels) in five turning frames, on black.
SImage Petals() {
  SImage im(160, 56);
  const int cell[3] = {32, 16, 8}, row[3] = {0, 32, 48};
  for (int k = 0; k < 3; ++k)
    for (int f = 0; f < 5; ++f)
      for (int y = 0; y < cell[k]; ++y)
        for (int x = 0; x < cell[k]; ++x) {
          const double u = (x + 0.5) / cell[k] - 0.5, v = (y + 0.5) / cell[k] - 0.5;
          const double squash = 0.25 + 0.2 * std::cos(f * kPi / 4);
          if (u * u / (squash * squash) + v * v / 0.2 < 1 && (x || y)) im.at(cell[k] * f + x, row[k] + y) = Rgb(255, 176, 208);
        }
  return im;
}

// The snow sheet: six size classes (64 down to 8 pixels) in four frames, on black.
SImage Snow() {
  SImage im(256, 192);
  const int cell[6] = {64, 48, 32, 24, 16, 8}, row[6] = {0, 64, 112, 144, 168, 184};
  for (int k = 0; k < 6; ++k)
    for (int f = 0; f < 4; ++f)
      for (int y = 0; y < cell[k]; ++y)
        for (int x = 0; x < cell[k]; ++x) {
          const double u = (x + 0.5) / cell[k] - 0.5, v = (y + 0.5) / cell[k] - 0.5;
          const double r = std::hypot(u, v) * (1 + 0.1 * f);
          if (r < 0.3 && (x || y)) im.at(cell[k] * f + x, row[k] + y) = r < 0.15 ? Rgb(255, 255, 255) : Rgb(208, 224, 255);
        }
  return im;
}

// The sparkle: a four-pointed star whose blue byte is its intensity.
SImage Sparkle() {
  SImage im(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const double u = std::fabs(x - 31.5), v = std::fabs(y - 31.5);
      const double star = std::max(0.0, 1 - std::min(u, v) / 3.0) * std::max(0.0, 1 - std::max(u, v) / 32.0);
      const double glow = std::max(0.0, 1 - std::hypot(u, v) / 14.0);
      const double i = std::clamp(std::max(star, glow * glow) * 255, 0.0, 255.0);
      im.at(x, y) = Rgb(i, i, i);
    }
  return im;
}

bool Save(const std::string& dir, const std::string& name, const SImage& im, bool alpha) {
  const std::string path = dir + "/" + name + ".png";
  if (CPngFile::WriteRgb(path, im.px.data(), im.w, im.h, im.w, alpha ? im.alpha.data() : nullptr)) return true;
  std::fprintf(stderr, "orvalle_demo_scenes: cannot write %s\n", path.c_str());
  return false;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: orvalle_demo_scenes OUTDIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  bool ok = Save(dir, "bg_garden", Garden(), false) && Save(dir, "bg_harbour", Harbour(), false) &&
            Save(dir, "ch_aki01", Figure(120, 70, 40, 230, 120, 150), true) &&
            Save(dir, "ch_kuro01", Figure(40, 40, 60, 70, 110, 200), true) && Save(dir, "ru_spiral", Rule(), false) &&
            Save(dir, "eff_saku", Petals(), false) && Save(dir, "eff_snow", Snow(), false) &&
            Save(dir, "kirakira", Sparkle(), false);
  for (int f = 0; ok && f < 12; ++f) {
    char name[32];
    std::snprintf(name, sizeof name, "an001%03d", f);
    ok = Save(dir, name, MovieFrame(f), false);
  }
  return ok ? 0 : 1;
}
