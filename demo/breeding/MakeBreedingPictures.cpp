// Draws the demo's breeding-screen pictures as PNG files (our own procedural drawings): the
// greenhouse backdrop, the companion and her thought marks, the description window, the sheet of
// twelve insect buttons (grown and growing), the labels under the buttons, the growth bar, the
// care-point marks and their track, the decide button, the stock digits and the insect that flies
// up in the harvest and growth shows. Labels use the host's Japanese font through the engine's
// font layer. The build turns the PNG files into DWQ files with orvalle-dwq.
//
//   orvalle_demo_breeding OUTDIR
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "demo/common/CDemoCanvas.h"
#include "demo/common/CLabelWriter.h"
#include "demo/common/CPictureFolder.h"
#include "demo/common/CPixelFont.h"
#include "demo/common/DemoColour.h"
#include "demo/common/DemoShapes.h"

namespace {

using namespace DemoColour;
using namespace DemoShapes;

const SColour kLeaf{70, 130, 80}, kDeepLeaf{22, 52, 38}, kMoss{120, 160, 90}, kGold{226, 196, 120},
    kCream{250, 244, 226}, kBark{96, 70, 50}, kInk{30, 36, 30}, kLavender{186, 160, 220}, kPlum{92, 60, 128};

// The screen's layout, as the breeding screen places its parts.
constexpr int kSlotLeft = 23, kSlotTop = 260, kPitchX = 142, kPitchY = 100, kButtonW = 134, kButtonH = 62;

Shape Ellipse(double cx, double cy, double rx, double ry) {
  return [=](double x, double y) {
    const double u = (x - cx) / rx, v = (y - cy) / ry;
    return u * u + v * v <= 1;
  };
}

// An ellipse turned by angle a (radians) about its centre.
Shape TiltedEllipse(double cx, double cy, double rx, double ry, double a) {
  const double c = std::cos(a), s = std::sin(a);
  return [=](double x, double y) {
    const double dx = x - cx, dy = y - cy;
    const double u = (dx * c + dy * s) / rx, v = (-dx * s + dy * c) / ry;
    return u * u + v * v <= 1;
  };
}

// A four-pointed sparkle.
Shape Sparkle(double cx, double cy, double r) {
  return [=](double x, double y) {
    const double dx = std::abs(x - cx), dy = std::abs(y - cy);
    return std::sqrt(dx) + std::sqrt(dy) <= std::sqrt(r);
  };
}

// ---------------------------------------------------------------------------------------------
// The twelve insects

struct SInsect {
  const char32_t* name;
  SColour body, wing;
  int kind;
};

const SInsect kInsects[12] = {
    {U"ハナバチ", {236, 186, 60}, {220, 236, 250}, 0},   {U"ツノカブト", {120, 70, 50}, {160, 110, 80}, 1},
    {U"アオトンボ", {60, 140, 220}, {210, 235, 255}, 2}, {U"ヒカリムシ", {80, 90, 60}, {250, 240, 120}, 3},
    {U"コロガネ", {40, 120, 100}, {200, 170, 110}, 4},   {U"ハカマキリ", {110, 180, 80}, {190, 230, 150}, 5},
    {U"イトグモ", {130, 110, 150}, {240, 240, 250}, 6},  {U"ヨルチョウ", {70, 60, 140}, {150, 120, 230}, 7},
    {U"ミツアリ", {170, 70, 40}, {250, 200, 90}, 8},     {U"カゼバッタ", {150, 190, 70}, {220, 240, 170}, 9},
    {U"イシムカデ", {150, 90, 70}, {220, 170, 120}, 10}, {U"ユメマユ", {230, 200, 240}, {255, 250, 210}, 11},
};

// Paints insect `in` centred at (cx, cy), s pixels to a unit (an icon is about 30 units wide),
// only within the box.
void Bug(CDemoCanvas& im, const SInsect& in, double cx, double cy, double s, int x0, int y0, int x1, int y1) {
  auto paint = [&](const Shape& shape, SColour c, double opacity = 1) { im.Paint(shape, Flat(c), opacity, x0, y0, x1, y1); };
  auto at = [&](double u, double v) { return std::pair<double, double>{cx + u * s, cy + v * s}; };
  const SColour dark = Mix(in.body, {0, 0, 0}, 0.45), light = Mix(in.body, {255, 255, 255}, 0.45);
  auto legs = [&](int pairs, double spread, double len) {
    for (int i = 0; i < pairs; ++i) {
      const double v = (i - (pairs - 1) / 2.0) * spread;
      for (int side : {-1, 1}) {
        auto [ax, ay] = at(0, v);
        auto [bx, by] = at(side * len, v + 2.5);
        paint(Line(ax, ay, bx, by, 0.7 * s), dark);
      }
    }
  };
  auto eyes = [&](double v, double gap) {
    for (int side : {-1, 1}) {
      auto [ex, ey] = at(side * gap, v);
      paint(Circle(ex, ey, 1.6 * s), kInk);
      paint(Circle(ex - 0.4 * s, ey - 0.5 * s, 0.6 * s), {255, 255, 255});
    }
  };
  switch (in.kind) {
    case 0: {  // bee: round wings over a striped body
      for (int side : {-1, 1}) {
        auto [wx, wy] = at(side * 7, -6);
        paint(TiltedEllipse(wx, wy, 7 * s, 4.5 * s, side * 0.5), in.wing, 0.8);
      }
      auto [bx, by] = at(0, 2);
      paint(Ellipse(bx, by, 8 * s, 10 * s), in.body);
      for (int i = 0; i < 3; ++i) {
        // A copy, not the binding: older compilers cannot capture structured bindings.
        const double sy = at(0, -1 + 4 * i).second;
        paint([=, body = Ellipse(bx, by, 8 * s, 10 * s)](double x, double y) { return body(x, y) && std::abs(y - sy) < 1.1 * s; },
              kInk);
      }
      eyes(-5, 3);
      break;
    }
    case 1: {  // horned beetle
      legs(3, 5, 11);
      auto [bx, by] = at(0, 3);
      paint(Ellipse(bx, by, 10 * s, 11 * s), in.body);
      paint(Line(bx, by - 11 * s, bx, by + 11 * s, 0.5 * s), dark);
      auto [hx, hy] = at(0, -10);
      paint(Circle(hx, hy, 5 * s), dark);
      auto [tx, ty] = at(0, -18);
      paint(Line(hx, hy, tx, ty, 1.4 * s), dark);
      paint(Line(tx, ty, tx - 3 * s, ty - 2 * s, 1.0 * s), dark);
      paint(Ellipse(bx - 4 * s, by - 4 * s, 2.5 * s, 4 * s), light, 0.7);
      break;
    }
    case 2: {  // dragonfly: four long wings and a thin tail
      for (int side : {-1, 1})
        for (int k = 0; k < 2; ++k) {
          auto [wx, wy] = at(side * 9, -5 + 5 * k);
          paint(TiltedEllipse(wx, wy, 10 * s, 2.8 * s, side * (k ? 0.25 : -0.15)), in.wing, 0.75);
        }
      auto [ax, ay] = at(0, -4);
      auto [bx, by] = at(0, 16);
      paint(Line(ax, ay, bx, by, 1.5 * s), in.body);
      auto [hx, hy] = at(0, -8);
      paint(Circle(hx, hy, 3.5 * s), dark);
      eyes(-8, 2.2);
      break;
    }
    case 3: {  // firefly: a glowing tail
      auto [gx, gy] = at(0, 7);
      for (int r = 12; r >= 6; r -= 2) paint(Circle(gx, gy, r * s), in.wing, 0.12);
      paint(Ellipse(gx, gy, 5 * s, 5.5 * s), in.wing);
      legs(2, 4, 8);
      auto [bx, by] = at(0, -2);
      paint(Ellipse(bx, by, 5 * s, 7 * s), in.body);
      eyes(-7, 2.2);
      break;
    }
    case 4: {  // rolling beetle with its ball
      auto [qx, qy] = at(6, 6);
      paint(Circle(qx, qy, 8 * s), in.wing);
      paint(Circle(qx - 2 * s, qy - 3 * s, 2.5 * s), Mix(in.wing, {255, 255, 255}, 0.5));
      auto [bx, by] = at(-6, -2);
      paint(Ellipse(bx, by, 7 * s, 8 * s), in.body);
      paint(Ellipse(bx - 2 * s, by - 3 * s, 2 * s, 3 * s), light, 0.7);
      break;
    }
    case 5: {  // mantis: triangle head and folded arms
      auto [ax, ay] = at(0, -4);
      auto [bx, by] = at(0, 15);
      paint(Ellipse(ax, (ay + by) / 2, 4 * s, 11 * s), in.body);
      auto [hx, hy] = at(0, -12);
      paint(Triangle(hx - 6 * s, hy - 3 * s, hx + 6 * s, hy - 3 * s, hx, hy + 4 * s), in.body);
      for (int side : {-1, 1}) {
        auto [ex, ey] = at(side * 5, -6);
        auto [fx, fy] = at(side * 8, 2);
        paint(Line(ax, ay, ex, ey, 1.2 * s), dark);
        paint(Line(ex, ey, fx, fy, 1.2 * s), dark);
      }
      eyes(-13, 4);
      break;
    }
    case 6: {  // spider on a thread
      auto [tx, ty] = at(0, -20);
      auto [bx, by] = at(0, 2);
      paint(Line(tx, ty, bx, by, 0.4 * s), in.wing);
      for (int i = 0; i < 4; ++i)
        for (int side : {-1, 1}) {
          auto [lx, ly] = at(side * 12, -6 + 5 * i);
          auto [kx, ky] = at(side * 8, -3 + 3 * i);
          paint(Line(bx, by, kx, ky, 0.7 * s), dark);
          paint(Line(kx, ky, lx, ly, 0.7 * s), dark);
        }
      paint(Circle(bx, by, 7 * s), in.body);
      eyes(0, 2.5);
      break;
    }
    case 7: {  // night butterfly
      for (int side : {-1, 1}) {
        auto [ux, uy] = at(side * 8, -5);
        auto [lx, ly] = at(side * 6, 6);
        paint(TiltedEllipse(ux, uy, 9 * s, 7 * s, side * -0.4), in.wing);
        paint(TiltedEllipse(lx, ly, 6 * s, 5 * s, side * 0.4), Mix(in.wing, in.body, 0.4));
        paint(Circle(ux + side * 2 * s, uy, 2.2 * s), kGold);
      }
      auto [ax, ay] = at(0, -8);
      auto [bx, by] = at(0, 10);
      paint(Line(ax, ay, bx, by, 1.6 * s), in.body);
      for (int side : {-1, 1}) {
        auto [fx, fy] = at(side * 4, -15);
        paint(Line(ax, ay, fx, fy, 0.5 * s), in.body);
      }
      break;
    }
    case 8: {  // honey ant: three beads, the last one full of honey
      legs(3, 3, 9);
      auto [hx, hy] = at(0, -10);
      auto [mx, my] = at(0, -3);
      auto [gx, gy] = at(0, 7);
      paint(Circle(gx, gy, 7 * s), in.wing);
      paint(Circle(gx - 2 * s, gy - 2 * s, 2 * s), {255, 240, 200});
      paint(Ellipse(mx, my, 3.5 * s, 4 * s), in.body);
      paint(Circle(hx, hy, 4 * s), in.body);
      eyes(-11, 1.8);
      break;
    }
    case 9: {  // grasshopper with its strong hind leg
      auto [ax, ay] = at(-10, 2);
      auto [bx, by] = at(10, 2);
      paint(Line(ax, ay, bx, by, 4 * s), in.body);
      auto [kx, ky] = at(2, -7);
      auto [fx, fy] = at(12, 8);
      paint(Line(ax + 10 * s, ay, kx, ky, 1.5 * s), dark);
      paint(Line(kx, ky, fx, fy, 1.0 * s), dark);
      auto [wx, wy] = at(2, -1);
      paint(TiltedEllipse(wx, wy, 9 * s, 2.5 * s, 0.05), in.wing, 0.8);
      paint(Circle(ax, ay, 4.5 * s), in.body);
      paint(Circle(ax - 1 * s, ay - 1.5 * s, 1.4 * s), kInk);
      break;
    }
    case 10: {  // centipede: a chain of beads
      for (int i = 6; i >= 0; --i) {
        const double t = i / 6.0;
        auto [px, py] = at(-13 + 26 * t, 6 * std::sin(t * 5.5));
        for (int side : {-1, 1}) paint(Line(px, py, px + 1 * s, py + side * 5 * s, 0.5 * s), dark);
        paint(Circle(px, py, (i == 0 ? 4.2 : 3.4) * s), i % 2 ? in.body : Mix(in.body, in.wing, 0.4));
      }
      auto [hx, hy] = at(-13, 0);
      paint(Circle(hx - 1 * s, hy - 1 * s, 1.1 * s), kInk);
      break;
    }
    default: {  // dream cocoon: a glowing cocoon with sparkles
      auto [bx, by] = at(0, 0);
      for (int r = 16; r >= 10; r -= 2) paint(Circle(bx, by, r * s), in.wing, 0.12);
      paint(Ellipse(bx, by, 7 * s, 12 * s), in.body);
      for (int i = 0; i < 4; ++i) {
        auto [lx, ly] = at(0, -8 + 5 * i);
        paint(Line(lx - 6 * s, ly, lx + 6 * s, ly + 2 * s, 0.5 * s), kLavender);
      }
      auto [sx, sy] = at(10, -10);
      paint(Sparkle(sx, sy, 4 * s), in.wing);
      auto [tx, ty] = at(-11, 8);
      paint(Sparkle(tx, ty, 3 * s), in.wing);
      break;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Pictures

std::u32string Text(const char32_t* s) { return std::u32string(s); }

// The greenhouse: a green glass house at dusk, a title plate, soft beds behind the slot buttons
// and a label beside the care points.
CDemoCanvas Backdrop(CLabelWriter& writer) {
  CDemoCanvas im(800, 600, 0, 255);
  im.SetEach([](int x, int y) {
    SColour c = Mix({58, 104, 86}, kDeepLeaf, y / 599.0);
    // The glass panes of the house: faint bright frames every 100 pixels.
    const bool mullion = x % 100 < 3 || (y < 250 && y % 84 < 3);
    if (mullion) c = Mix(c, {200, 230, 200}, 0.12);
    const double light = std::exp(-((x - 620.0) * (x - 620.0) + (y - 60.0) * (y - 60.0)) / 90000.0);
    return RgbRound(Mix(c, {250, 240, 190}, 0.35 * light));
  });
  // Hanging leaves along the top.
  for (int i = 0; i < 18; ++i) {
    const double x = 170 + i * 36.0, len = 26 + 14 * std::sin(i * 1.7);
    im.Paint(TiltedEllipse(x, 10 + len / 2, 7, len / 2, 0.3 * std::sin(i * 2.3)), Flat(Mix(kLeaf, kMoss, (i % 3) / 2.0)), 0.8,
             int(x) - 30, 0, int(x) + 30, 80);
  }
  // Title plate.
  // Title plate, under the calendar plate's corner and clear of the companion.
  im.Paint(RoundRect(30, 70, 280, 118, 12), Vertical(Mix(kBark, kGold, 0.25), kBark, 70, 118), 0.95, 20, 60, 290, 125);
  im.Paint(Frame(30, 70, 280, 118, 12, 2.5), Flat(kGold), 1, 20, 60, 290, 125);
  writer.Write(im, U"むしの育成", 155, 94, 30, kCream, kBark);
  writer.Write(im, U"世話をして、たくさん育てよう", 296, 102, 16, kCream, kDeepLeaf, CLabelWriter::kLeft);
  // Soil beds: one soft plate behind every slot, from the insect's flight room to the stock line.
  for (int slot = 0; slot < 12; ++slot) {
    const int x = kSlotLeft + kPitchX * (slot % 4), y = kSlotTop + kPitchY * (slot / 4);
    im.Paint(RoundRect(x - 4, y - 6, x + kButtonW + 4, y + 80, 10), Vertical({60, 46, 34}, {40, 30, 24}, y - 6, y + 80), 0.55,
             x - 6, y - 8, x + kButtonW + 6, y + 82);
    im.Paint(Frame(x - 4, y - 6, x + kButtonW + 4, y + 80, 10, 1.5), Flat(Mix(kGold, kBark, 0.5)), 0.7, x - 6, y - 8,
             x + kButtonW + 6, y + 82);
  }
  // A shelf with pots on the right, where the companion stands when she is there.
  im.Paint(RoundRect(600, 420, 790, 432, 3), Flat(kBark), 1, 595, 415, 795, 440);
  for (int i = 0; i < 3; ++i) {
    const double px = 630 + i * 60.0;
    im.Paint(Union({RoundRect(px - 18, 390, px + 18, 420, 4), RoundRect(px - 21, 386, px + 21, 394, 3)}),
             Vertical({190, 110, 80}, {140, 80, 60}, 386, 420), 1, int(px) - 25, 380, int(px) + 25, 422);
    for (int k = 0; k < 4; ++k)
      im.Paint(TiltedEllipse(px + (k - 1.5) * 7, 370 - (k % 2) * 8, 5, 14, (k - 1.5) * 0.35), Flat(Mix(kLeaf, kMoss, k / 3.0)),
               1, int(px) - 30, 340, int(px) + 30, 392);
  }
  // The care points' label beside their track.
  writer.Write(im, U"のこりの育成ポイント", 342, 566, 16, kCream, kDeepLeaf, CLabelWriter::kLeft);
  return im;
}

// The companion: a girl in lavender holding a glass jar with a glowing insect. Her face is up to
// the right, so the thought marks run from her towards the description window.
CDemoCanvas Companion() {
  CDemoCanvas im(266, 578);
  const SColour skin{255, 226, 208}, hair{96, 64, 140}, hairLight{140, 104, 184};
  // Long hair behind.
  im.Paint(Union({Ellipse(160, 110, 70, 80), RoundRect(92, 110, 228, 330, 40)}), Vertical(hair, Mix(hair, kPlum, 0.5), 40, 330));
  // Dress and sleeves.
  im.Paint(Union({Triangle(160, 150, 40, 578, 266, 578), RoundRect(110, 150, 210, 300, 30)}),
           Vertical(kLavender, Mix(kLavender, kPlum, 0.45), 150, 578));
  im.Paint(RoundRect(120, 158, 200, 178, 9), Flat(kCream));  // collar
  im.Paint(Union({Triangle(150, 178, 170, 178, 160, 196)}), Flat(kPlum));
  for (int side : {-1, 1})
    im.Paint(TiltedEllipse(160 + side * 58, 250, 20, 70, side * -0.35), Vertical(kLavender, Mix(kLavender, kPlum, 0.3), 180, 320));
  // Neck and face.
  im.Paint(RoundRect(148, 120, 172, 160, 8), Flat(Mix(skin, {220, 170, 150}, 0.3)));
  im.Paint(Ellipse(160, 92, 46, 52), Flat(skin));
  im.Paint(Ellipse(128, 110, 8, 5), Flat({255, 180, 180}), 0.5);
  im.Paint(Ellipse(192, 110, 8, 5), Flat({255, 180, 180}), 0.5);
  for (int side : {-1, 1}) {
    const double ex = 160 + side * 18;
    im.Paint(Ellipse(ex, 96, 7, 9.5), Vertical(kPlum, {40, 24, 60}, 86, 106));
    im.Paint(Circle(ex - 2, 92, 2.6), Flat({255, 255, 255}));
  }
  im.Paint([](double x, double y) { return std::abs(std::hypot(x - 160, y - 112) - 8) < 1.1 && y > 114; }, Flat({190, 90, 100}));
  // Bangs and a ribbon.
  im.Paint(Minus(Ellipse(160, 70, 54, 40), Union({Ellipse(140, 104, 22, 26), Ellipse(180, 104, 22, 26), Ellipse(160, 112, 12, 30)})),
           Vertical(hairLight, hair, 30, 100));
  im.Paint(Union({Triangle(196, 40, 226, 24, 222, 56), Triangle(196, 40, 176, 18, 174, 52)}), Flat({230, 110, 150}));
  im.Paint(Circle(198, 40, 6), Flat({250, 150, 180}));
  // Hands and the jar with its glowing insect.
  const double jx = 160, jy = 330;
  for (int r = 44; r >= 26; r -= 6) im.Paint(Circle(jx, jy, r), Flat({250, 240, 140}), 0.08);
  im.Paint(RoundRect(jx - 26, jy - 30, jx + 26, jy + 32, 12), Flat({200, 230, 240}), 0.55);
  im.Paint(RoundRect(jx - 22, jy - 38, jx + 22, jy - 28, 3), Flat(kBark));
  Bug(im, kInsects[3], jx, jy + 4, 1.3, 0, 0, 266, 578);
  for (int side : {-1, 1}) im.Paint(Ellipse(jx + side * 30, jy + 12, 10, 8), Flat(skin));
  return im;
}

// The thought marks: five bubbles in 54x54 cells, from a small one beside her face to a large one
// by the window.
CDemoCanvas Marks() {
  CDemoCanvas im(270, 54);
  for (int k = 0; k < 5; ++k) {
    const double cx = 54 * k + 27, cy = 27, r = 6 + 4.5 * k;
    im.Paint(Circle(cx, cy, r), [=](double, double y) { return Mix({255, 255, 255}, kLavender, (y - cy + r) / (2 * r) * 0.6); },
             0.95, 54 * k, 0, 54 * k + 54, 54);
    im.Paint(Ring(cx, cy, r - 1.5, r), Flat(kPlum), 0.8, 54 * k, 0, 54 * k + 54, 54);
    im.Paint(Circle(cx - r * 0.35, cy - r * 0.35, r * 0.22), Flat({255, 255, 255}), 1, 54 * k, 0, 54 * k + 54, 54);
  }
  return im;
}

// The description window.
CDemoCanvas DescriptionWindow() {
  CDemoCanvas im(544, 108);
  im.Paint(RoundRect(1, 1, 543, 107, 12), Vertical(Mix(kDeepLeaf, {0, 0, 0}, 0.2), kDeepLeaf, 0, 108), 0.9);
  im.Paint(Frame(1, 1, 543, 107, 12, 2.5), Flat(kGold));
  im.Paint(Frame(6, 6, 538, 102, 8, 1), Flat(Mix(kGold, kDeepLeaf, 0.5)));
  im.Paint(Sparkle(528, 18, 6), Flat(kGold));
  return im;
}

// The slot buttons: row i is insect i; the left column shows it grown, the right one growing (an
// egg with the insect's colours). Each leaves a groove at (19..123, 43..56) for the growth bar.
CDemoCanvas Buttons(CLabelWriter& writer) {
  CDemoCanvas im(2 * kButtonW, 12 * kButtonH);
  for (int i = 0; i < 12; ++i) {
    const SInsect& in = kInsects[i];
    for (int col = 0; col < 2; ++col) {
      const int ox = col * kButtonW, oy = i * kButtonH;
      const int bx1 = ox + kButtonW, by1 = oy + kButtonH;
      auto paint = [&](const Shape& s, const Fill& f, double o = 1) { im.Paint(s, f, o, ox, oy, bx1, by1); };
      const bool grown = col == 0;
      const SColour top = grown ? Mix(in.body, kCream, 0.7) : Mix({230, 220, 200}, in.body, 0.12);
      const SColour bottom = grown ? Mix(in.body, kCream, 0.35) : Mix({190, 180, 160}, in.body, 0.12);
      paint(RoundRect(ox + 1, oy + 1, bx1 - 1, by1 - 1, 9), Vertical(top, bottom, oy, by1));
      paint(Frame(ox + 1, oy + 1, bx1 - 1, by1 - 1, 9, 2), Flat(grown ? kGold : SColour{150, 130, 110}));
      // The icon in its round window.
      paint(Circle(ox + 23, oy + 23, 17), Flat(grown ? kCream : SColour{240, 234, 220}));
      paint(Ring(ox + 23, oy + 23, 16, 17.5), Flat(grown ? Mix(kGold, in.body, 0.4) : SColour{170, 150, 130}));
      if (grown) {
        Bug(im, in, ox + 23, oy + 23, 0.85, ox + 6, oy + 6, ox + 41, oy + 41);
      } else {
        paint(Ellipse(ox + 23, oy + 24, 9, 12), Vertical({255, 252, 240}, {230, 220, 200}, oy + 12, oy + 36));
        paint(Circle(ox + 19, oy + 20, 2.2), Flat(in.body), 0.7);
        paint(Circle(ox + 27, oy + 27, 1.8), Flat(in.body), 0.7);
        paint(Circle(ox + 22, oy + 31, 1.4), Flat(in.body), 0.7);
      }
      writer.Write(im, Text(in.name), ox + 44, oy + 21, 14, grown ? kInk : SColour{90, 80, 70}, kCream, CLabelWriter::kLeft,
                   0.8);
      paint(RoundRect(ox + 19, oy + 43, ox + 123, oy + 56, 4), Flat({40, 36, 30}), 0.55);
    }
  }
  return im;
}

// A small label in a soft plate, for under the buttons.
CDemoCanvas Label(CLabelWriter& writer, const std::u32string& text, int w, SColour plate) {
  CDemoCanvas im(w, 18);
  im.Paint(RoundRect(0.5, 1, w - 0.5, 17, 6), Flat(plate), 0.85);
  writer.Write(im, text, w / 2.0, 9, 13, kCream, Mix(plate, {0, 0, 0}, 0.4));
  return im;
}

CDemoCanvas Bar(bool on) {
  CDemoCanvas im(100, 9);
  if (on)
    im.Paint(RoundRect(0, 0.5, 100, 8.5, 3), Vertical({200, 250, 140}, {80, 170, 60}, 0, 9));
  else
    im.Paint(RoundRect(0, 0.5, 100, 8.5, 3), Vertical({50, 46, 40}, {80, 74, 64}, 0, 9));
  return im;
}

// The track under the ten care-point marks.
CDemoCanvas PointsTrack() {
  CDemoCanvas im(292, 14);
  im.Paint(RoundRect(0.5, 1, 291.5, 13, 6), Vertical({40, 32, 24}, {70, 56, 40}, 0, 14), 0.9);
  im.Paint(Frame(0.5, 1, 291.5, 13, 6, 1.2), Flat(Mix(kGold, kBark, 0.3)));
  return im;
}

// One care point: a seed-shaped capsule, bright when the point is left.
CDemoCanvas PointMark(bool on) {
  CDemoCanvas im(10, 20);
  const SColour top = on ? SColour{255, 240, 150} : SColour{90, 96, 80}, bottom = on ? SColour{120, 200, 80} : SColour{50, 56, 46};
  im.Paint(RoundRect(0.5, 0.5, 9.5, 19.5, 4.5), Vertical(top, bottom, 0, 20));
  im.Paint(Frame(0.5, 0.5, 9.5, 19.5, 4.5, 1), Flat(on ? kGold : SColour{30, 34, 28}));
  if (on) im.Paint(RoundRect(2.5, 3, 4.5, 9, 1), Flat({255, 255, 255}), 0.7);
  return im;
}

// The decide button: normal and under the pointer, side by side.
CDemoCanvas DecideButton(CLabelWriter& writer) {
  CDemoCanvas im(116, 38);
  for (int f = 0; f < 2; ++f) {
    const int ox = 58 * f;
    const SColour top = f ? SColour{250, 200, 110} : SColour{200, 150, 80}, bottom = f ? SColour{200, 120, 50} : kBark;
    im.Paint(RoundRect(ox + 1, 1, ox + 57, 37, 10), Vertical(top, bottom, 0, 38), 1, ox, 0, ox + 58, 38);
    im.Paint(Frame(ox + 1, 1, ox + 57, 37, 10, 2), Flat(f ? kCream : kGold), 1, ox, 0, ox + 58, 38);
    writer.Write(im, U"決定", ox + 29, 19, 18, kCream, Mix(bottom, {0, 0, 0}, 0.4));
  }
  return im;
}

// The stock digits, 10x18 cells: the 5x7 patterns stretched, cream with a dark edge.
CDemoCanvas Digits() {
  constexpr int kW = 10, kH = 18, gw = 7, gh = 13;
  CDemoCanvas im(kW * 10, kH);
  for (int g = 0; g < 10; ++g) {
    const char* rows = CPixelFont::Rows(static_cast<char>('0' + g));
    const int ox = g * kW + (kW - gw) / 2, oy = (kH - gh) / 2;
    const Shape glyph = [=](double x, double y) {
      const double u = (x - ox) / gw * 5, v = (y - oy) / gh * 7;
      if (u < 0 || v < 0 || u >= 5 || v >= 7) return false;
      return (rows[int(v)] & (0x10 >> int(u))) != 0;
    };
    const Shape outline = [=](double x, double y) {
      for (double dy = -1; dy <= 1; dy += 1)
        for (double dx = -1; dx <= 1; dx += 1)
          if (glyph(x + dx, y + dy)) return true;
      return false;
    };
    im.Paint(outline, Flat(kDeepLeaf), 1, g * kW, 0, (g + 1) * kW, kH);
    im.Paint(glyph, Vertical(kCream, kGold, oy, oy + gh), 1, g * kW, 0, (g + 1) * kW, kH);
  }
  return im;
}

// The insect of the harvest and growth shows: a bee on the wing with a trail of sparkles.
CDemoCanvas FlyingInsect() {
  CDemoCanvas im(96, 50);
  for (int i = 0; i < 3; ++i) im.Paint(Sparkle(14 + i * 12, 38 - i * 5, 4 - i * 0.8), Flat(kGold), 0.9);
  Bug(im, kInsects[0], 62, 25, 1.25, 0, 0, 96, 50);
  return im;
}

}  // namespace

int main(int argc, char** argv) {
  const CPictureFolder folder("orvalle_demo_breeding", argc, argv);
  CLabelWriter writer;
  // Without the font no picture is written.
  bool ok = writer.Open(folder) && folder.Save("ikusei_bg", Backdrop(writer), false);
  ok = ok && folder.Save("ta_ikujin1", Companion(), true) && folder.Save("ta_iku_maru", Marks(), true);
  ok = ok && folder.Save("ta_iku_meswin", DescriptionWindow(), true) && folder.Save("ta_iku_bt", Buttons(writer), true);
  ok = ok && folder.Save("ta_iku_syoyu", Label(writer, U"所持数", 58, kBark), true) &&
       folder.Save("ta_ikusei", Label(writer, U"育成中", 58, kLeaf), true);
  ok = ok && folder.Save("ta_iku_baroff", Bar(false), true) && folder.Save("ta_iku_baron", Bar(true), true);
  ok = ok && folder.Save("ta_iku_bar", PointsTrack(), true) && folder.Save("ta_iku_on", PointMark(true), true) &&
       folder.Save("ta_iku_off", PointMark(false), true);
  ok = ok && folder.Save("ta_iku_kettei", DecideButton(writer), true) && folder.Save("ta_font_iku", Digits(), true) &&
       folder.Save("ta_iku_mushi", FlyingInsect(), true);
  return ok ? 0 : 1;
}
