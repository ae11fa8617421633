// Draws the demo's boot pictures as PNG files (our own drawings): two logos, the title and extras
// backgrounds and their button sheets. Labels use a small built-in pixel font.
//
//   orvalle_demo_boot OUTDIR
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/CPngFile.h"

namespace {

struct SImage {
  int w, h;
  std::vector<std::uint32_t> px;
  SImage(int width, int height, std::uint32_t fill = 0) : w(width), h(height), px(static_cast<size_t>(width) * height, fill) {}
  void Set(int x, int y, std::uint32_t c) {
    if (x >= 0 && y >= 0 && x < w && y < h) px[static_cast<size_t>(y) * w + x] = c;
  }
  std::uint32_t Get(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
  bool Save(const std::string& path) const { return CPngFile::WriteRgb(path, px.data(), w, h, w); }
};

std::uint32_t Rgb(double r, double g, double b) {
  auto c = [](double v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0, 255.0)); };
  return c(r) << 16 | c(g) << 8 | c(b);
}

std::uint32_t Mix(std::uint32_t a, std::uint32_t b, double t) {
  auto ch = [&](int s) { return ((a >> s) & 0xFF) * (1 - t) + ((b >> s) & 0xFF) * t; };
  return Rgb(ch(16), ch(8), ch(0));
}

// 5x7 capitals, digits and a few signs; each row is five bits, high bit on the left.
const char* Glyph(char c) {
  static const struct {
    char c;
    const char* rows;
  } font[] = {
      {'A', "\x0E\x11\x11\x1F\x11\x11\x11"}, {'B', "\x1E\x11\x11\x1E\x11\x11\x1E"}, {'C', "\x0E\x11\x10\x10\x10\x11\x0E"},
      {'D', "\x1E\x11\x11\x11\x11\x11\x1E"}, {'E', "\x1F\x10\x10\x1E\x10\x10\x1F"}, {'F', "\x1F\x10\x10\x1E\x10\x10\x10"},
      {'G', "\x0E\x11\x10\x17\x11\x11\x0F"}, {'H', "\x11\x11\x11\x1F\x11\x11\x11"}, {'I', "\x0E\x04\x04\x04\x04\x04\x0E"},
      {'J', "\x07\x02\x02\x02\x02\x12\x0C"}, {'K', "\x11\x12\x14\x18\x14\x12\x11"}, {'L', "\x10\x10\x10\x10\x10\x10\x1F"},
      {'M', "\x11\x1B\x15\x15\x11\x11\x11"}, {'N', "\x11\x11\x19\x15\x13\x11\x11"}, {'O', "\x0E\x11\x11\x11\x11\x11\x0E"},
      {'P', "\x1E\x11\x11\x1E\x10\x10\x10"}, {'Q', "\x0E\x11\x11\x11\x15\x12\x0D"}, {'R', "\x1E\x11\x11\x1E\x14\x12\x11"},
      {'S', "\x0F\x10\x10\x0E\x01\x01\x1E"}, {'T', "\x1F\x04\x04\x04\x04\x04\x04"}, {'U', "\x11\x11\x11\x11\x11\x11\x0E"},
      {'V', "\x11\x11\x11\x11\x11\x0A\x04"}, {'W', "\x11\x11\x11\x15\x15\x15\x0A"}, {'X', "\x11\x11\x0A\x04\x0A\x11\x11"},
      {'Y', "\x11\x11\x0A\x04\x04\x04\x04"}, {'Z', "\x1F\x01\x02\x04\x08\x10\x1F"}, {'0', "\x0E\x11\x13\x15\x19\x11\x0E"},
      {'1', "\x04\x0C\x04\x04\x04\x04\x0E"}, {'2', "\x0E\x11\x01\x02\x04\x08\x1F"}, {'.', "\x00\x00\x00\x00\x00\x0C\x0C"},
      {'-', "\x00\x00\x00\x1F\x00\x00\x00"}, {' ', "\x00\x00\x00\x00\x00\x00\x00"},
  };
  for (const auto& g : font)
    if (g.c == c) return g.rows;
  return "\x1F\x11\x11\x11\x11\x11\x1F";
}

// Text in pixel-font cells of `scale` pixels, with a one-cell drop shadow.
void Text(SImage& im, int x, int y, const char* text, int scale, std::uint32_t colour, std::uint32_t shadow) {
  for (int pass = 0; pass < 2; ++pass) {
    const int off = pass == 0 ? std::max(1, scale / 2) : 0;
    const std::uint32_t c = pass == 0 ? shadow : colour;
    int cx = x;
    for (const char* p = text; *p; ++p, cx += 6 * scale) {
      const char* rows = Glyph(*p);
      for (int r = 0; r < 7; ++r)
        for (int b = 0; b < 5; ++b)
          if (rows[r] & (0x10 >> b))
            for (int dy = 0; dy < scale; ++dy)
              for (int dx = 0; dx < scale; ++dx) im.Set(cx + b * scale + dx + off, y + r * scale + dy + off, c);
    }
  }
}

int TextWidth(const char* text, int scale) { return static_cast<int>(std::strlen(text)) * 6 * scale - scale; }

// Logo 1: the engine's name over a ring of light. Logo 2: the demo's maker line.
SImage Logo(int which) {
  SImage im(800, 600, Rgb(16, 24, 48));
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      const double d = std::hypot(x - 400.0, y - 260.0);
      const double ring = std::exp(-std::pow((d - 150) / 18, 2));
      const double glow = std::exp(-d / 260);
      im.Set(x, y, Rgb(16 + 60 * glow + 200 * ring * (which == 1), 24 + 70 * glow + 150 * ring,
                       48 + 90 * glow + 120 * ring * (which == 2 ? 1.5 : 1)));
    }
  const char* title = which == 1 ? "ORVALLE" : "DEMO GAME";
  const char* line = which == 1 ? "AN OPEN ENGINE" : "MADE WITH ORVALLE";
  Text(im, 400 - TextWidth(title, 10) / 2, 225, title, 10, Rgb(250, 244, 230), Rgb(8, 12, 24));
  Text(im, 400 - TextWidth(line, 4) / 2, 460, line, 4, Rgb(200, 210, 240), Rgb(8, 12, 24));
  return im;
}

// Title backgrounds: a dusk town of simple houses under a gradient sky.
SImage TitleBackground(bool extras) {
  SImage im(800, 600);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      const double t = y / 599.0;
      std::uint32_t sky = extras ? Mix(Rgb(30, 60, 110), Rgb(150, 120, 170), t) : Mix(Rgb(40, 30, 90), Rgb(240, 150, 90), t);
      im.Set(x, y, sky);
    }
  for (int i = 0; i < 12; ++i) {
    const int hx = 20 + i * 68, hw = 50 + (i * 7) % 20, hh = 90 + (i * 37) % 80;
    const int base = 600;
    for (int y = base - hh; y < base; ++y)
      for (int x = hx; x < hx + hw; ++x) im.Set(x, y, Rgb(30 + i * 3, 28 + i * 2, 45 + i * 4));
    for (int r = 0; r < 30; ++r)
      for (int x = hx - 4 + r; x < hx + hw + 4 - r; ++x) im.Set(x, base - hh - r, Rgb(60 + i * 4, 40, 50));
    // lit windows
    for (int wy = base - hh + 20; wy < base - 20; wy += 26)
      for (int wx = hx + 8; wx < hx + hw - 12; wx += 18)
        if ((wx * 13 + wy * 7 + i) % 3 != 0)
          for (int y = wy; y < wy + 10; ++y)
            for (int x = wx; x < wx + 8; ++x) im.Set(x, y, Rgb(250, 220, 140));
  }
  const char* name = extras ? "EXTRAS" : "ORVALLE";
  Text(im, 60, 80, name, 12, Rgb(255, 250, 235), Rgb(20, 10, 30));
  return im;
}

// A sheet of buttons: button i in row i, the normal frame at x 0 and the hover frame beside it.
// The top-left pixel is the key colour, so the corners stay transparent.
SImage ButtonSheet(const std::vector<const char*>& labels) {
  const int w = 200, h = 44;
  const std::uint32_t key = Rgb(255, 0, 255);
  SImage im(2 * w, h * static_cast<int>(labels.size()), key);
  for (size_t i = 0; i < labels.size(); ++i)
    for (int frame = 0; frame < 2; ++frame) {
      const int ox = frame * w, oy = static_cast<int>(i) * h;
      for (int y = 3; y < h - 3; ++y)
        for (int x = 3; x < w - 3; ++x) {
          const bool edge = y < 5 || y >= h - 5 || x < 5 || x >= w - 5;
          const double t = (y - 3) / double(h - 6);
          std::uint32_t c = frame ? Mix(Rgb(255, 220, 150), Rgb(230, 150, 80), t) : Mix(Rgb(70, 80, 130), Rgb(30, 35, 70), t);
          if (edge) c = frame ? Rgb(255, 250, 230) : Rgb(180, 190, 230);
          im.Set(ox + x, oy + y, c);
        }
      const int tw = TextWidth(labels[i], 3);
      Text(im, ox + (w - tw) / 2, oy + (h - 21) / 2, labels[i], 3, frame ? Rgb(60, 30, 10) : Rgb(240, 240, 255),
           frame ? Rgb(255, 240, 200) : Rgb(10, 10, 30));
    }
  return im;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: orvalle_demo_boot OUTDIR\n");
    return 2;
  }
  const std::string out = argv[1];
  bool ok = Logo(1).Save(out + "/logo1.png") && Logo(2).Save(out + "/logo2.png") &&
            TitleBackground(false).Save(out + "/title_bg.png") && TitleBackground(true).Save(out + "/title_bg2.png") &&
            ButtonSheet({"NEW GAME", "LOAD", "CONFIG", "EXTRAS", "QUIT"}).Save(out + "/ta_title_bt1.png") &&
            ButtonSheet({"GALLERY", "SCENES", "MUSIC", "BACK"}).Save(out + "/ta_title_bt2.png");
  if (!ok) {
    std::fprintf(stderr, "orvalle_demo_boot: cannot write into %s\n", out.c_str());
    return 1;
  }
  return 0;
}
