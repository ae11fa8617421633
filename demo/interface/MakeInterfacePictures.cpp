// Draws the demo game's interface pictures as PNG files (our own procedural drawings): the
// message window and its click-wait cursors, the mouse pointer, the menu corner with its buttons,
// the calendar plate's sheets, the error picture, the font's text canvas and its sheet of special
// glyphs. Labels are drawn with the host's Japanese font through the engine's own font layer. The
// build turns the PNG files into DWQ files with orvalle-dwq.
//
//   orvalle_demo_interface OUTDIR
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/CPngFile.h"
#include "platform/font/CFontFace.h"

namespace {

struct SImage {
  int w, h;
  std::vector<std::uint32_t> px;
  std::vector<std::uint8_t> alpha;
  SImage(int width, int height, std::uint32_t fill = 0, std::uint8_t a = 0)
      : w(width), h(height), px(static_cast<std::size_t>(width) * height, fill), alpha(px.size(), a) {}
  std::uint32_t& at(int x, int y) { return px[static_cast<std::size_t>(y) * w + x]; }
  std::uint8_t& a(int x, int y) { return alpha[static_cast<std::size_t>(y) * w + x]; }
};

struct SColour {
  double r, g, b;
};

std::uint32_t Rgb(SColour c) {
  auto k = [](double v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0, 255.0) + 0.5); };
  return k(c.r) << 16 | k(c.g) << 8 | k(c.b);
}

SColour Mix(SColour a, SColour b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

SColour Unpack(std::uint32_t p) { return {double(p >> 16 & 0xFF), double(p >> 8 & 0xFF), double(p & 0xFF)}; }

// Fraction of a pixel inside a shape, from 4x4 samples.
using Shape = std::function<bool(double x, double y)>;
double Coverage(const Shape& inside, int x, int y) {
  int n = 0;
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) n += inside(x + (i + 0.5) / 4, y + (j + 0.5) / 4) ? 1 : 0;
  return n / 16.0;
}

// Paints a shape over the image ("over" compositing with its own opacity).
void Paint(SImage& im, const Shape& inside, const std::function<SColour(double, double)>& colour, double opacity = 1,
           int x0 = 0, int y0 = 0, int x1 = -1, int y1 = -1) {
  if (x1 < 0) x1 = im.w;
  if (y1 < 0) y1 = im.h;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const double c = Coverage(inside, x, y) * opacity;
      if (c <= 0) continue;
      const double da = im.a(x, y) / 255.0;
      const double oa = c + da * (1 - c);
      const SColour src = colour(x + 0.5, y + 0.5), dst = Unpack(im.at(x, y));
      const SColour out = oa > 0 ? SColour{(src.r * c + dst.r * da * (1 - c)) / oa, (src.g * c + dst.g * da * (1 - c)) / oa,
                                           (src.b * c + dst.b * da * (1 - c)) / oa}
                                 : src;
      im.at(x, y) = Rgb(out);
      im.a(x, y) = static_cast<std::uint8_t>(std::lround(oa * 255));
    }
}

std::function<SColour(double, double)> Flat(SColour c) {
  return [c](double, double) { return c; };
}

Shape RoundRect(double x0, double y0, double x1, double y1, double r) {
  return [=](double x, double y) {
    if (x < x0 || x > x1 || y < y0 || y > y1) return false;
    const double cx = std::clamp(x, x0 + r, x1 - r), cy = std::clamp(y, y0 + r, y1 - r);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
  };
}

Shape Circle(double cx, double cy, double r) {
  return [=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
}

Shape Ring(double cx, double cy, double r0, double r1) {
  return [=](double x, double y) {
    const double d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
    return d >= r0 * r0 && d <= r1 * r1;
  };
}

// Inside a triangle given by its corners.
Shape Triangle(double ax, double ay, double bx, double by, double cx, double cy) {
  return [=](double x, double y) {
    auto side = [](double x0, double y0, double x1, double y1, double px, double py) {
      return (x1 - x0) * (py - y0) - (y1 - y0) * (px - x0);
    };
    const double d1 = side(ax, ay, bx, by, x, y), d2 = side(bx, by, cx, cy, x, y), d3 = side(cx, cy, ax, ay, x, y);
    return (d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0);
  };
}

Shape Union(std::vector<Shape> shapes) {
  return [shapes](double x, double y) {
    for (const auto& s : shapes)
      if (s(x, y)) return true;
    return false;
  };
}

Shape Minus(Shape a, Shape b) {
  return [a, b](double x, double y) { return a(x, y) && !b(x, y); };
}

// Text labels through the engine's font layer, drawn four times larger and reduced.
class CLabelWriter {
 public:
  bool Open() { return m_face.OpenFamily("IPAGothic") || m_face.OpenBestMatch("sans-serif:lang=ja"); }
  // Centres the UTF-8 text in the box with the given cell height; an outline in `edge`.
  void Write(SImage& im, const std::u32string& text, double cx, double cy, int height, SColour fill, SColour edge) {
    const int k = 4;
    const int cellH = height * k;
    m_face.SetCellHeight(cellH);
    const int cellW = cellH;  // full-width characters; half-width ones take half
    int width = 0;
    for (char32_t c : text) width += c < 0x100 ? cellW / 2 : cellW;
    const int W = width + 8 * k, H = cellH + 8 * k;
    std::vector<std::uint32_t> px(static_cast<std::size_t>(W) * H, 0);
    std::vector<std::uint8_t> cov(px.size(), 0);
    SGlyphTarget target{px.data(), cov.data(), W, W, H};
    int x = 4 * k;
    for (char32_t c : text) {
      m_face.DrawChar(c, x, 4 * k, 1, target);
      x += c < 0x100 ? cellW / 2 : cellW;
    }
    const int ox = static_cast<int>(std::lround(cx - W / (2.0 * k))), oy = static_cast<int>(std::lround(cy - H / (2.0 * k)));
    auto sample = [&](int gx, int gy) {
      int n = 0;
      for (int j = 0; j < k; ++j)
        for (int i = 0; i < k; ++i) {
          const int sx = gx * k + i, sy = gy * k + j;
          if (sx >= 0 && sy >= 0 && sx < W && sy < H) n += cov[static_cast<std::size_t>(sy) * W + sx];
        }
      return n / double(k * k);
    };
    const int gw = W / k, gh = H / k;
    // The outline: the text's coverage spread by one pixel.
    for (int pass = 0; pass < 2; ++pass)
      for (int gy = 0; gy < gh; ++gy)
        for (int gx = 0; gx < gw; ++gx) {
          double c = sample(gx, gy);
          if (pass == 0) {
            for (int dy = -1; dy <= 1; ++dy)
              for (int dx = -1; dx <= 1; ++dx) c = std::max(c, sample(gx + dx, gy + dy) * 0.9);
          }
          const int x0 = ox + gx, y0 = oy + gy;
          if (c <= 0 || x0 < 0 || y0 < 0 || x0 >= im.w || y0 >= im.h) continue;
          Paint(im, [](double, double) { return true; }, Flat(pass == 0 ? edge : fill), c, x0, y0, x0 + 1, y0 + 1);
        }
  }

 private:
  CFontFace m_face;
};

const SColour kNavy{22, 34, 70}, kDeepNavy{10, 16, 38}, kGold{226, 196, 120}, kCream{250, 244, 226}, kSky{120, 170, 230};

// The message window: a deep blue panel with a gold rim and a fading rule under the speaker line.
SImage MessageWindow() {
  SImage im(768, 174);
  Paint(im, RoundRect(1, 1, 767, 173, 14), [](double, double y) { return Mix(kNavy, kDeepNavy, y / 174); });
  Paint(im, Minus(RoundRect(1, 1, 767, 173, 14), RoundRect(4, 4, 764, 170, 11)), Flat(kGold));
  Paint(im, Minus(RoundRect(8, 8, 760, 166, 8), RoundRect(9, 9, 759, 165, 7)), Flat(Mix(kGold, kNavy, 0.55)));
  // The rule under the speaker line, which starts at (86, 31) in the window.
  for (int x = 80; x < 380; ++x)
    Paint(im, RoundRect(x, 57, x + 1, 58.5, 0), Flat(kGold), 1.0 - (x - 80) / 300.0, x, 56, x + 1, 59);
  // A sprig in the left margin.
  Paint(im, Circle(40, 50, 9), Flat({236, 150, 170}));
  Paint(im, Circle(40, 50, 3.5), Flat(kGold));
  Paint(im, RoundRect(39, 58, 41, 140, 1), Flat({110, 150, 100}));
  Paint(im, Circle(48, 96, 6), Flat({110, 150, 100}));
  return im;
}

// The click-wait cursor: a soft downward arrow; automatic mode shows a double arrow in orange.
SImage WaitCursor(bool automatic) {
  SImage im(55, 53);
  const SColour c = automatic ? SColour{255, 170, 60} : kCream;
  Paint(im, Circle(27.5, 26.5, 20), Flat(Mix(kNavy, kSky, 0.35)), 0.55);
  if (automatic) {
    Paint(im, Triangle(16, 14, 39, 14, 27.5, 26), Flat(c));
    Paint(im, Triangle(16, 26, 39, 26, 27.5, 38), Flat(c));
  } else {
    Paint(im, Triangle(15, 17, 40, 17, 27.5, 37), Flat(c));
  }
  Paint(im, Ring(27.5, 26.5, 19, 21), Flat(kGold), 0.8);
  return im;
}

// The pointer: an arrow with a dark edge, its tip at (0, 0).
SImage Pointer() {
  SImage im(32, 32);
  const Shape arrow = Union({Triangle(1, 1, 1, 22, 16, 16), RoundRect(7, 14, 11.5, 27, 1.5)});
  const Shape edge = [arrow](double x, double y) {
    for (double dy = -1.2; dy <= 1.2; dy += 1.2)
      for (double dx = -1.2; dx <= 1.2; dx += 1.2)
        if (arrow(x + dx, y + dy)) return true;
    return false;
  };
  Paint(im, edge, Flat({20, 24, 40}));
  Paint(im, arrow, [](double, double y) { return Mix(kCream, {200, 214, 240}, y / 28); });
  return im;
}

// The menu corner: a gold bar along the top (base 1), the plate holding the button (base 2) and a
// bar down the right edge (base 3).
SImage MenuBase1() {
  SImage im(72, 7);
  Paint(im, RoundRect(2, 1, 80, 5.5, 2.2), [](double x, double) { return Mix(Mix(kGold, kNavy, 0.6), kGold, x / 72); });
  return im;
}
SImage MenuBase3() {
  SImage im(10, 47);
  Paint(im, RoundRect(2.5, -10, 7.5, 45, 2.4), [](double, double y) { return Mix(kGold, Mix(kGold, kNavy, 0.6), y / 47); });
  return im;
}
SImage MenuBase2() {
  SImage im(74, 79);
  Paint(im, RoundRect(0, -20, 90, 6, 2.5), Flat(kGold));
  Paint(im, RoundRect(66.5, -20, 71.5, 90, 2.4), Flat(kGold));
  Paint(im, Circle(33, 38, 33), [](double, double y) { return Mix({36, 52, 104}, kDeepNavy, y / 79); }, 0.85);
  Paint(im, Ring(33, 38, 31.5, 33.5), Flat(kGold));
  return im;
}

// A round button in two 54x54 frames side by side: normal and under the pointer.
SImage RoundButton(CLabelWriter& writer, const std::u32string& label, bool backArrow) {
  SImage im(108, 54);
  for (int f = 0; f < 2; ++f) {
    const double ox = 54.0 * f;
    const SColour top = f ? SColour{120, 170, 255} : SColour{70, 100, 180}, bottom = f ? SColour{40, 80, 170} : kNavy;
    Paint(im, Circle(ox + 27, 27, 25), [=](double, double y) { return Mix(top, bottom, y / 54); }, 1, int(ox), 0,
          int(ox) + 54, 54);
    Paint(im, Ring(ox + 27, 27, 23.5, 25.5), Flat(kGold), 1, int(ox), 0, int(ox) + 54, 54);
    if (backArrow) {
      Paint(im, Union({Triangle(ox + 12, 22, ox + 24, 12, ox + 24, 32), RoundRect(ox + 22, 18.5, ox + 40, 25.5, 3)}),
            Flat(kCream), 1, int(ox), 0, int(ox) + 54, 54);
      writer.Write(im, label, ox + 27, 39, 9, kCream, kDeepNavy);
    } else {
      for (int i = 0; i < 3; ++i)
        Paint(im, RoundRect(ox + 15, 13.5 + 6 * i, ox + 39, 16.5 + 6 * i, 1.5), Flat(kCream), 1, int(ox), 0, int(ox) + 54, 54);
      writer.Write(im, label, ox + 27, 39, 9, kCream, kDeepNavy);
    }
  }
  return im;
}

std::u32string Number(int n) {
  std::u32string s;
  for (char c : std::to_string(n)) s.push_back(static_cast<char32_t>(c));
  return s;
}

// The calendar plate's sheets: twelve months, thirty-one days, seven weekdays from Sunday.
SImage Months(CLabelWriter& writer) {
  SImage im(720, 36);
  for (int m = 1; m <= 12; ++m) {
    const double ox = (m - 1) * 60.0;
    Paint(im, RoundRect(ox + 1, 1, ox + 59, 35, 6), [](double, double y) { return Mix({250, 240, 220}, {230, 210, 180}, y / 36); },
          0.95, int(ox), 0, int(ox) + 60, 36);
    std::u32string label = Number(m);
    label.push_back(U'月');
    writer.Write(im, label, ox + 30, 18, 20, {140, 40, 40}, {255, 250, 240});
  }
  return im;
}
SImage Days(CLabelWriter& writer) {
  SImage im(1085, 33);
  for (int d = 1; d <= 31; ++d) {
    const double ox = (d - 1) * 35.0;
    writer.Write(im, Number(d), ox + 17.5, 16.5, 24, {40, 40, 60}, {255, 250, 240});
  }
  return im;
}
SImage Weekdays(CLabelWriter& writer) {
  SImage im(301, 21);
  const char32_t names[7] = {U'日', U'月', U'火', U'水', U'木', U'金', U'土'};
  for (int w = 0; w < 7; ++w) {
    const double ox = w * 43.0;
    const SColour c = w == 0 ? SColour{200, 40, 40} : w == 6 ? SColour{40, 70, 200} : SColour{50, 50, 60};
    writer.Write(im, std::u32string(1, names[w]), ox + 21.5, 10.5, 16, c, {255, 250, 240});
  }
  return im;
}

// The picture handed out for unknown interface pictures: a red cross on white.
SImage ErrorPicture() {
  SImage im(32, 32, 0xFFFFFF, 255);
  const Shape cross = [](double x, double y) { return std::abs(x - y) < 3 || std::abs(x + y - 32) < 3; };
  Paint(im, cross, Flat({220, 30, 30}));
  return im;
}

// The font's canvas: its pixels are overwritten by every line; the mask file must be opaque so
// the whole canvas can be drawn.
SImage Canvas() { return SImage(640, 32, 0xC0E080, 255); }

// Eleven special glyphs, 50x48 each at double resolution; any pixel that is not black is ink.
// 1 ellipsis, 2-4 the start, middle and end of a dash run (they join across cells), 5 heart,
// 6 sweat drop, 7 anger mark, 8 pointing arrow, 9 cat, 10 puff of breath, 11 rose.
SImage GlyphSheet() {
  SImage im(550, 48, 0, 255);
  auto glyph = [&](int g, const Shape& s) {
    const double ox = 50.0 * (g - 1);
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 50; ++x)
        if (s(x + 0.5, y + 0.5)) im.at(int(ox) + x, y) = 0xFFFFFF;
  };
  glyph(1, Union({Circle(9, 26, 3.6), Circle(25, 26, 3.6), Circle(41, 26, 3.6)}));
  glyph(2, RoundRect(5, 23, 52, 27, 0));
  glyph(3, RoundRect(-2, 23, 52, 27, 0));
  glyph(4, RoundRect(-2, 23, 45, 27, 0));
  glyph(5, [](double x, double y) {
    const double u = (x - 25) / 17, v = (26 - y) / 17;
    const double q = u * u + v * v - 1;
    return q * q * q - u * u * v * v * v <= 0;
  });
  glyph(6, Union({Circle(25, 30, 10), Triangle(25, 6, 15.5, 27, 34.5, 27)}));
  glyph(7, [](double x, double y) {
    // Four bent strokes around the centre.
    const double dx = x - 25, dy = y - 24;
    const double ax = std::abs(dx), ay = std::abs(dy);
    const bool arm = (ax > 4 && ax < 15 && ay > 4 && ay < 15) && (std::abs(ax - 4.5) < 2.5 || std::abs(ay - 4.5) < 2.5);
    return arm;
  });
  glyph(8, Union({Triangle(22, 10, 22, 38, 44, 24), RoundRect(6, 19, 24, 29, 2)}));
  glyph(9, Union({Minus(Circle(25, 28, 15), Union({Circle(19, 26, 2.5), Circle(31, 26, 2.5), Triangle(22, 32, 28, 32, 25, 35)})),
                  Triangle(11, 22, 13, 6, 24, 15), Triangle(39, 22, 37, 6, 26, 15)}));
  glyph(10, Union({Circle(17, 28, 8), Circle(27, 22, 10), Circle(36, 29, 7), RoundRect(12, 28, 40, 36, 4)}));
  glyph(11, [](double x, double y) {
    const double dx = x - 25, dy = y - 22;
    const double r = std::sqrt(dx * dx + dy * dy), t = std::atan2(dy, dx);
    const bool flower = r < 13 + 3 * std::cos(5 * t) && !(r > 4 && r < 5.5);
    const bool stem = std::abs(x - 25) < 1.8 && y > 30 && y < 46;
    return flower || stem;
  });
  return im;
}

bool Save(const std::string& dir, const char* name, const SImage& im, bool alpha) {
  const std::string path = dir + "/" + name + ".png";
  if (CPngFile::WriteRgb(path, im.px.data(), im.w, im.h, im.w, alpha ? im.alpha.data() : nullptr)) return true;
  std::fprintf(stderr, "orvalle_demo_interface: cannot write %s\n", path.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: orvalle_demo_interface OUTDIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  CLabelWriter writer;
  if (!writer.Open()) {
    std::fprintf(stderr, "orvalle_demo_interface: no Japanese font is installed (fonts-ipafont-gothic)\n");
    return 1;
  }
  bool ok = Save(dir, "ta_meswin", MessageWindow(), true);
  ok = ok && Save(dir, "ta_mes_cur", WaitCursor(false), true) && Save(dir, "ta_mes_cur2", WaitCursor(true), true);
  ok = ok && Save(dir, "ta_mouse", Pointer(), true);
  ok = ok && Save(dir, "ta_menubase1", MenuBase1(), true) && Save(dir, "ta_menubase2", MenuBase2(), true) &&
       Save(dir, "ta_menubase3", MenuBase3(), true);
  ok = ok && Save(dir, "ta_menubtn", RoundButton(writer, U"MENU", false), true) &&
       Save(dir, "ta_sceneback_btn", RoundButton(writer, U"BACK", true), true);
  ok = ok && Save(dir, "ta_cld_month", Months(writer), true) && Save(dir, "ta_cld_day", Days(writer), true) &&
       Save(dir, "ta_cld_week", Weekdays(writer), true);
  ok = ok && Save(dir, "error", ErrorPicture(), true) && Save(dir, "w640x32", Canvas(), true) &&
       Save(dir, "spfont24", GlyphSheet(), false);
  return ok ? 0 : 1;
}
