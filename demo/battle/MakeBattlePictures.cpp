// Draws the pictures the battle screen loads itself, as PNG files (our own procedural drawings):
// the eleven opponents seen from above with their hurt looks, the eight places' backgrounds, the
// insect buttons, the HP bars with their digits, the name plates, the status icons and the
// pop-ups. The animations' pictures belong to the battle's drawing. The build turns the PNG files
// into DWQ files with orvalle-dwq.
//
//   orvalle_demo_battle OUTDIR
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "demo/common/CDemoCanvas.h"
#include "demo/common/CLabelWriter.h"
#include "demo/common/CPictureFolder.h"
#include "demo/common/DemoColour.h"
#include "demo/common/DemoShapes.h"

namespace {

using namespace DemoColour;
using namespace DemoShapes;

constexpr double kPi = 3.14159265358979;
const SColour kNavy{22, 34, 70}, kDeepNavy{10, 16, 38}, kGold{226, 196, 120}, kCream{250, 244, 226};

// --- Shapes and fills of our own ---------------------------------------------------------------

Shape Ellipse(double cx, double cy, double rx, double ry, double degrees = 0) {
  // The rotation is turned into radians once, outside the lambda. Each tested point is turned back
  // by that angle into the ellipse's own axes (u, v) and divided by the radii, so it is inside
  // when u² + v² ≤ 1. With degrees = 0, c is 1 and s is 0, so u = dx / rx and v = dy / ry.
  const double c = std::cos(degrees * kPi / 180), s = std::sin(degrees * kPi / 180);
  return [=](double x, double y) {
    const double dx = x - cx, dy = y - cy;
    const double u = (dx * c + dy * s) / rx, v = (-dx * s + dy * c) / ry;
    return u * u + v * v <= 1;
  };
}

// A stroke from a to b whose half-width runs from w0 to w1.
Shape Taper(double ax, double ay, double bx, double by, double w0, double w1) {
  return [=](double x, double y) {
    const double vx = bx - ax, vy = by - ay, len2 = vx * vx + vy * vy;
    // t is where the point projects onto the segment a→b, clamped to 0..1, which gives both ends
    // round caps. The half-width is interpolated at that same t. For example, Taper(400, 150, 400,
    // 92, 12, 8) at (400, 121) gives t = 0.5 and a half-width of 10.
    const double t = std::clamp(((x - ax) * vx + (y - ay) * vy) / len2, 0.0, 1.0);
    const double dx = x - (ax + t * vx), dy = y - (ay + t * vy), w = w0 + (w1 - w0) * t;
    return dx * dx + dy * dy <= w * w;
  };
}

// A stroke through several points, tapering from w0 to w1 along them.
Shape Limb(const std::vector<std::pair<double, double>>& p, double w0, double w1) {
  std::vector<Shape> parts;
  // n + 1 points give n segments. Segment i starts at the width where segment i − 1 ended, so
  // there is no step at a joint. For example, SixLegs' four joints with w0 = 6 and w1 = 3.3 give n
  // = 3 and widths 6→5.1, 5.1→4.2, 4.2→3.3.
  const int n = static_cast<int>(p.size()) - 1;
  for (int i = 0; i < n; ++i) {
    const double a = w0 + (w1 - w0) * i / n, b = w0 + (w1 - w0) * (i + 1) / n;
    parts.push_back(Taper(p[i].first, p[i].second, p[i + 1].first, p[i + 1].second, a, b));
  }
  return Union(parts);
}

// The left-hand twin of a shape drawn on the right of the insect's midline x = 400.
Shape Mirror(const Shape& s) {
  // A point at x on the left is tested as 800 − x on the right, so a pixel at 350 reads the
  // right-hand shape at 450.
  return [s](double x, double y) { return s(800 - x, y); };
}

// A lit surface: the base colour, brightening towards a highlight at (hx, hy).
Fill Gloss(SColour base, SColour light, double hx, double hy, double r) {
  return [=](double x, double y) {
    // t falls linearly from 1 at the highlight to 0 at distance r and is squared, so the shine
    // stays tight. Halfway out, t = 0.5 and only a quarter of the light colour is mixed in.
    const double t = std::max(0.0, 1 - std::hypot(x - hx, y - hy) / r);
    return Mix(base, light, t * t);
  };
}

// Deterministic value noise in 0..1.
double Hash(int x, int y, int seed) {
  // The arithmetic is unsigned 32-bit, so the multiplications wrap modulo 2³², and negative x or y
  // convert without trouble. The same (x, y, seed) always gives the same value.
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                    static_cast<std::uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  // Only the low 24 bits are kept and divided by 2²⁴, so the result lies in [0, 1).
  return ((h ^ (h >> 16)) & 0xFFFFFF) / double(0x1000000);
}
double Noise(double x, double y, double scale, int seed) {
  const double fx = x / scale, fy = y / scale;
  // floor rather than truncation, so negative coordinates still fall into the cell to their left.
  const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
  const double tx = fx - ix, ty = fy - iy;
  // Smoothstep weights (3t² − 2t³) hide the lattice grid. For example, tx = 0.25 gives sx =
  // 0.15625, and tx = 0.5 gives 0.5.
  const double sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
  const double a = Hash(ix, iy, seed), b = Hash(ix + 1, iy, seed), c = Hash(ix, iy + 1, seed), d = Hash(ix + 1, iy + 1, seed);
  // A bilinear blend of the four corner hashes with those weights. As a convex combination, it
  // stays within 0..1.
  return (a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy;
}
double Fractal(double x, double y, double scale, int seed) {
  // Three octaves, each finer and with its own seed. The weights add to 1, so the sum keeps the
  // 0..1 range of Noise.
  return 0.55 * Noise(x, y, scale, seed) + 0.3 * Noise(x, y, scale / 2.3, seed + 1) + 0.15 * Noise(x, y, scale / 5.1, seed + 2);
}

// Multiplies every channel by k. Below 1 it darkens, as the hurt tint and the shadowed parts use
// it.
SColour Scale(SColour c, double k) { return {c.r * k, c.g * k, c.b * k}; }

// --- The opponents -----------------------------------------------------------------------------

struct SBox {
  // Corners in the upright insect's coordinates: (x0, y0) top-left and (x1, y1) bottom-right.
  double x0, y0, x1, y1;
};

// Paints an insect seen from above, head up, symmetric about x = 400. The hurt look tilts it,
// darkens it towards red, crosses out its eyes and adds scratches and dizzy stars.
class CBug {
 public:
  // A hurt insect is turned 7 degrees about (400, 260). An unhurt one keeps cos 1 and sin 0, so
  // Forward and Back leave points unchanged.
  CBug(CDemoCanvas& canvas, bool hurt) : m_im(canvas), m_hurt(hurt) {
    const double a = hurt ? 7 * kPi / 180 : 0;
    m_cos = std::cos(a), m_sin = std::sin(a);
  }

  // Every pixel is turned back into the upright frame before the caller's shape and fill are
  // asked. The drawing functions can therefore be written untilted, and the tilt applies to all of
  // them at once.
  void Part(const Shape& s, const Fill& f, SBox box, double opacity = 1) {
    const Shape shape = [this, s](double x, double y) {
      const auto [u, v] = Back(x, y);
      return s(u, v);
    };
    const Fill fill = [this, f](double x, double y) {
      const auto [u, v] = Back(x, y);
      const SColour c = f(u, v);
      // The hurt tint first takes the colour down to 85 % and then mixes 22 % towards a dark red.
      return m_hurt ? Mix(Scale(c, 0.85), SColour{150, 30, 30}, 0.22) : c;
    };
    // The box's corners, carried along with the insect.
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    // All four corners are carried forward, and their minimum and maximum make the tilted box. The
    // ±1e9 starting values are replaced by the first corner.
    for (double bx : {box.x0, box.x1})
      for (double by : {box.y0, box.y1}) {
        const auto [px, py] = Forward(bx, by);
        x0 = std::min(x0, px), y0 = std::min(y0, py), x1 = std::max(x1, px), y1 = std::max(y1, py);
      }
    // Truncating to int can lose a pixel, so the box is widened by 2 at the start and 3 at the end
    // before it goes to Paint.
    m_im.Paint(shape, fill, opacity, int(x0) - 2, int(y0) - 2, int(x1) + 3, int(y1) + 3);
  }
  // A part on the right and its mirror on the left.
  void Pair(const Shape& right, const Fill& f, SBox box, double opacity = 1) {
    // The fill is mirrored as well as the shape, so a highlight at the upper left of the right
    // part lands at the upper right of the left part. The box is mirrored with its ends swapped to
    // keep x0 < x1. For example, {446, 224, 494, 252} becomes {306, 224, 354, 252}.
    Part(right, f, box, opacity);
    Part(Mirror(right), [f](double x, double y) { return f(800 - x, y); }, {800 - box.x1, box.y0, 800 - box.x0, box.y1},
         opacity);
  }
  // A pair of legs through the given joints of the right one.
  void Legs(const std::vector<std::pair<double, double>>& joints, double w0, double w1, SColour c) {
    // The box is the joints' bounds, padded by w0 on every side. The highlight is put at its
    // top-left corner.
    SBox box{1e9, 1e9, -1e9, -1e9};
    for (const auto& [x, y] : joints)
      box = {std::min(box.x0, x - w0), std::min(box.y0, y - w0), std::max(box.x1, x + w0), std::max(box.y1, y + w0)};
    Pair(Limb(joints, w0, w1), Gloss(c, Mix(c, {255, 255, 255}, 0.35), box.x0, box.y0, 60), box);
  }
  // Eyes at (±dx from the midline, y): glossy, or crossed out when hurt.
  void Eyes(double dx, double y, double r, SColour c) {
    // Both the glossy and the crossed-out eye use the same box, centred dx to the right of the
    // midline and mirrored by Pair.
    const SBox box{400 + dx - r, y - r, 400 + dx + r, y + r};
    if (!m_hurt) {
      Pair(Circle(400 + dx, y, r), Gloss(c, {255, 255, 255}, 400 + dx - r * 0.4, y - r * 0.4, r * 1.1), box);
      return;
    }
    // The crossed-out eye is halved in brightness and then covered by two diagonals reaching 0.8 r
    // from its centre. Their width is 0.18 r, but never under 1.2. For example, r = 5 gives 1.2
    // and r = 19 gives 3.42.
    Pair(Circle(400 + dx, y, r), Flat(Scale(c, 0.5)), box);
    const double k = r * 0.8;
    Pair(Union({Line(400 + dx - k, y - k, 400 + dx + k, y + k, std::max(1.2, r * 0.18)),
                Line(400 + dx - k, y + k, 400 + dx + k, y - k, std::max(1.2, r * 0.18))}),
         Flat({255, 240, 240}), box);
  }
  // What a hurt insect shows over its body: scratches and stars around its head.
  void Marks(double headY) {
    // An unhurt insect gets no marks. The scratches are fixed points on the canvas, the same for
    // every insect.
    if (!m_hurt) return;
    const double scratches[3][4] = {{440, 230, 470, 275}, {350, 290, 385, 330}, {410, 320, 438, 360}};
    for (const auto& s : scratches)
      Part(Taper(s[0], s[1], s[2], s[3], 3.5, 1), Flat({255, 210, 210}), {s[0] - 5, s[1] - 5, s[2] + 5, s[3] + 5}, 0.9);
    for (int i = 0; i < 3; ++i) {
      // The stars sit at x 330, 400 and 470, 40 above headY, with the middle one (i == 1 converts
      // to 1) 12 higher still. headY = 150 puts them at y 110, 98 and 110.
      const double cx = 330 + 70 * i, cy = headY - 40 - 12 * (i == 1);
      Part(Star(cx, cy, 13, 5.5), Flat({255, 226, 90}), {cx - 14, cy - 14, cx + 14, cy + 14});
    }
  }

 private:
  static Shape Star(double cx, double cy, double r0, double r1) {
    return [=](double x, double y) {
      const double dx = x - cx, dy = y - cy, d = std::hypot(dx, dy);
      // The angle is shifted by a quarter turn before the five-fold fraction is taken. Adding 10.5
      // keeps fmod's argument positive, since t is never below −π/2.
      const double t = std::atan2(dy, dx) + kPi / 2;
      // A worked case: straight below the centre, atan2 gives π/2 and t = π. The fraction is 13
      // mod 1 = 0, so k = 1 and this is a point of radius r0. Straight above, the fraction is 0.5,
      // so k = 0 and this is an inner corner at r1.
      const double k = std::fabs(std::fmod(t * 5 / (2 * kPi) + 10.5, 1.0) - 0.5) * 2;  // 1 at a point, 0 between
      return d <= r1 + (r0 - r1) * k;
    };
  }
  // Turns a point by the tilt angle about (400, 260), the pivot that Part uses for boxes.
  std::pair<double, double> Forward(double x, double y) const {
    const double dx = x - 400, dy = y - 260;
    return {400 + dx * m_cos - dy * m_sin, 260 + dx * m_sin + dy * m_cos};
  }
  // The exact inverse of Forward (the transposed rotation), so Back(Forward(p)) gives p again.
  std::pair<double, double> Back(double x, double y) const {
    const double dx = x - 400, dy = y - 260;
    return {400 + dx * m_cos + dy * m_sin, 260 - dx * m_sin + dy * m_cos};
  }

  // Only a reference: the canvas must outlive the CBug. Opponent keeps both in one scope.
  CDemoCanvas& m_im;
  bool m_hurt;
  double m_cos = 1, m_sin = 0;
};

const SColour kWhite{255, 255, 255};

// A beetle's back: two wing cases meeting along a seam.
void WingCases(CBug& b, double cy, double rx, double ry, SColour c, SColour light) {
  // The whole back is one glossy ellipse lit from its upper left. A pale streak is then mirrored
  // on both cases at 35 % opacity.
  b.Part(Ellipse(400, cy, rx, ry), Gloss(c, light, 400 - rx * 0.45, cy - ry * 0.5, rx * 0.9), {400 - rx, cy - ry, 400 + rx, cy + ry});
  b.Pair(Ellipse(400 + rx * 0.45, cy - ry * 0.25, rx * 0.16, ry * 0.45, -8), Flat(Mix(c, light, 0.5)),
         {400 + rx * 0.2, cy - ry * 0.75, 400 + rx * 0.7, cy + ry * 0.25}, 0.35);
  // A 2.8-wide dark seam down the midline, stopping 6 short of each end of the ellipse. It is
  // painted after the cases, so it lies on top of them.
  b.Part(RoundRect(398.6, cy - ry + 6, 401.4, cy + ry - 6, 1), Flat(Scale(c, 0.45)), {396, cy - ry, 404, cy + ry});
}

void SixLegs(CBug& b, SColour c, double w = 6) {
  // Three legs on the right, each mirrored by Legs, tapering to 55 % of w. They are drawn before
  // the body in the callers, so the body covers their roots.
  b.Legs({{440, 190}, {505, 165}, {535, 118}, {548, 100}}, w, w * 0.55, c);
  b.Legs({{462, 245}, {540, 238}, {575, 282}, {590, 300}}, w, w * 0.55, c);
  b.Legs({{462, 300}, {530, 335}, {560, 388}, {570, 405}}, w, w * 0.55, c);
}

void Antennae(CBug& b, double y, double length, SColour c, double spread = 0.6) {
  // The antenna starts 18 to the right of the midline. Its tip is length up and length × spread
  // out. For example, Antennae(b, 150, 40, …, 1.1) ends at (462, 110).
  b.Pair(Taper(418, y, 418 + length * spread, y - length, 2.2, 1.4), Flat(c),
         {412, y - length - 4, 424 + length * spread, y + 4});
}

// 2: the great horned beetle.
void HornedBeetle(CBug& b) {
  const SColour c{70, 34, 18}, light{214, 132, 78};
  SixLegs(b, {50, 26, 16}, 7);
  WingCases(b, 290, 95, 105, c, light);
  b.Part(Ellipse(400, 197, 82, 46), Gloss(c, light, 370, 180, 70), {318, 150, 482, 244});
  b.Part(Ellipse(400, 150, 36, 24), Gloss(Scale(c, 0.8), light, 390, 140, 40), {364, 126, 436, 174});
  // The horn is a trunk from the head up to y 92 that forks into two prongs, all in one union so
  // they share one gloss.
  b.Part(Union({Taper(400, 150, 400, 92, 12, 8), Taper(400, 92, 382, 58, 8, 4), Taper(400, 92, 418, 58, 8, 4)}),
         Gloss(Scale(c, 0.8), light, 392, 100, 50), {370, 50, 430, 160});
  b.Part(Taper(400, 178, 400, 158, 7, 3), Flat(Scale(c, 0.7)), {390, 150, 410, 186});
  b.Eyes(28, 156, 5, {30, 20, 10});
  b.Marks(150);
}

// 3: the orchid mantis.
void OrchidMantis(CBug& b) {
  const SColour c{246, 196, 222}, light{255, 250, 252}, deep{214, 120, 170};
  // The two walking legs and their petal-like lobes come first, so the abdomen and thorax painted
  // next overlap their inner ends.
  b.Legs({{412, 250}, {480, 232}, {528, 262}, {548, 300}}, 4.5, 3, deep);
  b.Legs({{414, 290}, {492, 318}, {540, 378}, {550, 400}}, 4.5, 3, deep);
  b.Pair(Ellipse(470, 238, 22, 11, -12), Gloss(c, light, 465, 233, 20), {446, 224, 494, 252});
  b.Pair(Ellipse(486, 322, 22, 12, 30), Gloss(c, light, 480, 316, 20), {462, 306, 510, 338});
  b.Part(Union({Ellipse(400, 300, 54, 82), Ellipse(400, 360, 30, 30)}), Gloss(c, light, 385, 275, 80), {346, 218, 454, 392});
  b.Part(Ellipse(400, 205, 15, 52), Gloss(c, light, 396, 190, 40), {384, 150, 416, 258});
  // The raised forelegs are painted after the thorax and before the head triangle, so they lie
  // over the thorax and under the head.
  b.Legs({{410, 178}, {462, 150}, {432, 106}}, 8, 5, deep);
  b.Pair(Union({Triangle(454, 142, 466, 144, 458, 130), Triangle(446, 126, 456, 130, 444, 116)}), Flat(light), {440, 112, 470, 148});
  b.Part(Triangle(356, 128, 444, 128, 400, 168), Gloss(c, light, 392, 136, 40), {354, 124, 446, 170});
  b.Eyes(40, 128, 11, {120, 170, 90});
  Antennae(b, 132, 46, deep, 0.5);
  b.Marks(132);
}

// 4: the swallowtail.
void Swallowtail(CBug& b) {
  const SColour black{24, 26, 36}, band{96, 208, 226};
  const Fill wing = [=](double x, double y) {
    // A turquoise band runs from the body out across both wings.
    const double d = std::fabs((x - 400) * 0.42 + (y - 210) * 0.9 - 40 + 18 * std::sin(x / 23.0));
    // Outside the band the wing is near-black with noise, giving up to 60 % of a lighter
    // blue-grey.
    const SColour edge = Mix(black, {56, 62, 88}, Noise(x, y, 24, 4) * 0.6);
    return d < 22 ? Mix(band, kWhite, d < 10 ? 0.25 : 0) : edge;
  };
  b.Pair(Union({Ellipse(512, 172, 118, 58, -22), Ellipse(600, 120, 40, 28, -30)}), wing, {395, 85, 650, 245});
  b.Pair(Union({Ellipse(482, 268, 84, 62, 28), Taper(520, 300, 548, 378, 10, 6)}), wing, {395, 200, 570, 390});
  // Two red spots near each hind wing's tail, mirrored like the wings.
  b.Pair(Union({Circle(560, 300, 7), Circle(510, 318, 6)}), Flat({230, 80, 60}), {500, 290, 570, 326});
  b.Part(Ellipse(400, 236, 11, 78), Gloss(black, {120, 120, 150}, 396, 210, 40), {388, 156, 412, 316});
  b.Part(Circle(400, 152, 13), Gloss(black, {120, 120, 150}, 396, 146, 16), {386, 138, 414, 166});
  b.Eyes(8, 148, 5, {80, 90, 60});
  b.Pair(Union({Taper(406, 142, 450, 74, 1.6, 1.3), Circle(451, 72, 3.6)}), Flat(black), {402, 66, 456, 146});
  b.Marks(150);
}

// 5: the stag beetle.
void StagBeetle(CBug& b) {
  const SColour c{112, 52, 26}, light{230, 150, 86};
  SixLegs(b, {80, 36, 18}, 6);
  WingCases(b, 298, 80, 96, c, light);
  b.Part(Ellipse(400, 206, 74, 38), Gloss(c, light, 372, 192, 60), {326, 168, 474, 244});
  b.Part(Union({Ellipse(400, 160, 64, 28), Ellipse(454, 150, 16, 14), Ellipse(346, 150, 16, 14)}),
         Gloss(Scale(c, 0.85), light, 380, 150, 50), {330, 132, 470, 188});
  b.Pair(Union({Limb({{424, 142}, {448, 104}, {432, 66}}, 10, 5), Triangle(440, 98, 450, 104, 430, 110)}),
         Gloss(Scale(c, 0.8), light, 440, 100, 40), {418, 58, 462, 148});
  b.Eyes(58, 156, 6, {20, 14, 10});
  Antennae(b, 150, 40, {60, 30, 16}, 1.1);
  b.Marks(150);
}

// 6: the dragonfly.
void Dragonfly(CBug& b) {
  const SColour dark{24, 30, 24}, yellow{236, 210, 60}, glass{220, 236, 255};
  const Fill wing = [=](double x, double y) {
    // Veins are the pixels within 1.2 of every 26th column out from the midline, or within 0.9 of
    // every 13th slanted row. Everything else is pale glass.
    const bool vein = std::fmod(std::fabs(x - 400), 26) < 1.2 || std::fmod(y + x * 0.1, 13) < 0.9;
    return vein ? SColour{90, 100, 120} : glass;
  };
  // The wings are painted at half opacity, so the background and the other wing show through.
  b.Pair(Ellipse(545, 166, 150, 22, -8), wing, {395, 130, 700, 205}, 0.5);
  b.Pair(Ellipse(540, 204, 145, 27, 7), wing, {395, 170, 692, 240}, 0.5);
  // The thorax fill takes only x: a strip 6 either side of the midline is yellow, and the rest is
  // a dark green mix.
  b.Part(Ellipse(400, 188, 25, 32), [=](double x, double) { return std::fabs(x - 400) < 6 ? yellow : Mix(dark, {70, 110, 60}, 0.5); },
         {374, 154, 426, 222});
  // The abdomen is banded every 28 pixels of y from 220, yellow for the first 8 of each period.
  b.Part(Union({Ellipse(400, 305, 9, 110), Ellipse(400, 410, 6, 8)}),
         [=](double, double y) { return std::fmod(y - 220, 28) < 8 ? yellow : dark; }, {390, 194, 410, 420});
  b.Part(Ellipse(400, 152, 18, 12), Flat(dark), {380, 138, 420, 166});
  b.Eyes(17, 138, 19, {60, 170, 90});
  b.Legs({{412, 196}, {440, 214}, {448, 240}}, 2.5, 1.6, dark);
  b.Marks(136);
}

// 7: the hornet.
void Hornet(CBug& b) {
  const SColour orange{232, 150, 40}, brown{92, 48, 20}, black{26, 20, 16};
  // Both wing pairs are pale and half transparent, painted before the body so it covers their
  // roots.
  b.Pair(Ellipse(480, 214, 88, 22, 22), Flat({236, 196, 120}), {395, 170, 570, 262}, 0.5);
  b.Pair(Ellipse(466, 240, 70, 18, 38), Flat({236, 196, 120}), {395, 190, 540, 292}, 0.45);
  b.Legs({{428, 212}, {470, 236}, {490, 272}}, 3.5, 2.2, {150, 90, 30});
  b.Legs({{424, 232}, {478, 270}, {500, 320}}, 3.5, 2.2, {150, 90, 30});
  b.Part(Union({Ellipse(400, 300, 54, 76), Triangle(392, 368, 408, 368, 400, 396)}),
         [=](double x, double y) {
           // Black for 13 pixels in every 30 from y 236, orange otherwise. A sheen then adds up to
           // 30 % white, fading out 60 from (380, 270).
           const SColour band = std::fmod(y - 236, 30) < 13 ? black : orange;
           return Mix(band, kWhite, std::max(0.0, 0.3 - std::hypot(x - 380, y - 270) / 200));
         },
         {344, 222, 456, 398});
  b.Part(Ellipse(400, 205, 42, 34), Gloss(brown, {200, 130, 70}, 388, 192, 40), {356, 170, 444, 240});
  b.Part(Ellipse(400, 148, 36, 30), Gloss(orange, {255, 230, 150}, 390, 136, 36), {362, 116, 438, 180});
  b.Eyes(26, 142, 9, {60, 30, 20});
  b.Pair(Taper(410, 174, 420, 186, 5, 2), Flat(black), {402, 168, 426, 192});
  Antennae(b, 126, 40, black, 0.7);
  b.Marks(140);
}

// 8: the giant water bug.
void WaterBug(CBug& b) {
  const SColour c{124, 98, 60}, light{206, 180, 130}, dark{72, 54, 32};
  // These legs widen towards their ends (6 to 9 and 6 to 10), not narrowing like the others.
  b.Legs({{450, 250}, {530, 262}, {580, 300}}, 6, 9, dark);
  b.Legs({{446, 300}, {520, 346}, {560, 398}}, 6, 10, dark);
  b.Part(Union({Ellipse(400, 278, 90, 118), Triangle(340, 360, 460, 360, 400, 402)}),
         [=](double x, double y) {
           const SColour base = Gloss(c, light, 380, 240, 110)(x, y);
           // A fractal mottle darkens the glossy base by up to half.
           return Mix(base, dark, 0.5 * Fractal(x, y, 26, 8));
         },
         {308, 158, 492, 404});
  // Three thin lines on the back, at 70 % opacity, drawn over the mottled body.
  b.Part(Union({Line(400, 250, 400, 392, 1.3), Line(400, 250, 340, 300, 1.1), Line(400, 250, 460, 300, 1.1)}),
         Flat(dark), {336, 246, 464, 394}, 0.7);
  b.Part(Triangle(372, 176, 428, 176, 400, 130), Gloss(c, light, 396, 150, 30), {368, 126, 432, 180});
  // The thick forelegs are painted after the body and head, so they lie over them. The dark claw
  // tips follow.
  b.Legs({{428, 176}, {494, 152}, {472, 98}}, 13, 8, c);
  b.Pair(Triangle(470, 104, 480, 96, 462, 88), Flat(dark), {458, 84, 484, 108});
  b.Eyes(20, 160, 7, {50, 40, 30});
  b.Marks(150);
}

// 9: the hercules beetle.
void HerculesBeetle(CBug& b) {
  const SColour olive{204, 184, 92}, oliveLight{250, 238, 170}, black{24, 22, 22}, blackLight{150, 140, 150};
  SixLegs(b, black, 6.5);
  b.Part(Ellipse(400, 296, 92, 108),
         [=](double x, double y) {
           const SColour base = Gloss(olive, oliveLight, 360, 250, 100)(x, y);
           // Where the noise passes 0.72 the olive is mixed 75 % towards black, which gives
           // scattered dark spots on the back.
           return Noise(x, y, 14, 3) > 0.72 ? Mix(base, black, 0.75) : base;
         },
         {306, 186, 494, 406});
  // The seam is painted after the spotted back so it runs over the spots.
  b.Part(RoundRect(398.6, 196, 401.4, 398, 1), Flat({90, 80, 40}), {396, 190, 404, 404});
  b.Part(Ellipse(400, 196, 72, 40), Gloss(black, blackLight, 376, 182, 60), {326, 154, 474, 238});
  b.Part(Union({Taper(400, 180, 400, 62, 13, 7), Taper(400, 62, 414, 48, 7, 3)}), Gloss(black, blackLight, 394, 100, 60),
         {382, 42, 420, 186});
  b.Part(Ellipse(400, 152, 28, 18), Gloss(black, blackLight, 392, 146, 30), {370, 132, 430, 172});
  b.Part(Union({Taper(400, 146, 400, 104, 9, 5), Triangle(396, 122, 404, 122, 400, 112)}), Flat(Scale(blackLight, 0.6)),
         {388, 98, 412, 150});
  b.Eyes(24, 156, 5, {60, 50, 40});
  b.Marks(150);
}

// 11: the giraffe stag beetle.
void GiraffeBeetle(CBug& b) {
  const SColour c{32, 28, 34}, light{160, 150, 176};
  SixLegs(b, {20, 18, 22}, 6);
  WingCases(b, 300, 76, 92, c, light);
  b.Part(Ellipse(400, 210, 68, 36), Gloss(c, light, 376, 196, 60), {330, 172, 470, 248});
  b.Part(Ellipse(400, 170, 46, 22), Gloss(c, light, 390, 162, 40), {352, 146, 448, 194});
  std::vector<Shape> teeth;
  for (int i = 0; i < 6; ++i) {
    // Six teeth climb along the jaw as t goes from 0.25 to 0.8 in steps of 0.11. For i = 0, t =
    // 0.25, so x = 431.2 and y = 132.5. For i = 5, t = 0.8, so x = 455.84 and y = 72.
    const double t = 0.25 + 0.11 * i, x = 420 + (448 - 420) * t * 1.6, y = 160 - 110 * t;
    teeth.push_back(Triangle(x - 4, y, x + 2, y - 3, x - 10, y - 8));
  }
  // The long jaw is added to the same list, so teeth and jaw are one shape sharing one gloss and
  // one mirror.
  teeth.push_back(Limb({{418, 162}, {452, 104}, {440, 52}, {426, 40}}, 8, 3));
  b.Pair(Union(teeth), Gloss(c, light, 446, 96, 40), {396, 34, 462, 168});
  b.Eyes(44, 168, 5, {90, 60, 40});
  b.Marks(160);
}

// 13: the pill bug.
void PillBug(CBug& b) {
  const SColour c{128, 130, 142}, light{226, 228, 240}, dark{70, 72, 84};
  b.Legs({{470, 230}, {500, 236}}, 3, 2, dark);
  b.Legs({{478, 280}, {506, 290}}, 3, 2, dark);
  b.Legs({{470, 330}, {496, 344}}, 3, 2, dark);
  b.Part(Ellipse(400, 270, 88, 122),
         [=](double x, double y) {
           const SColour base = Gloss(c, light, 372, 220, 120)(x, y);
           // The ring lines run every 24 pixels down the back and bend downwards away from the
           // midline. At x = 400 ± 80 they are shifted by 12.8. The first 3 of each period are
           // darkened 70 %.
           const double ring = std::fmod(y - 150 + 0.002 * (x - 400) * (x - 400), 24);
           return ring < 3 ? Mix(base, dark, 0.7) : base;
         },
         {310, 146, 490, 394});
  // The head plate is painted over the front of the ringed body.
  b.Part(Ellipse(400, 152, 48, 18), Gloss(dark, light, 390, 146, 40), {350, 132, 450, 172});
  Antennae(b, 146, 36, dark, 1.0);
  b.Eyes(30, 152, 4, {20, 20, 24});
  b.Marks(150);
}

// 15: the ladybird.
void Ladybird(CBug& b) {
  const SColour red{214, 36, 30}, light{255, 170, 150}, black{22, 20, 22};
  SixLegs(b, black, 4.5);
  b.Part(Ellipse(400, 272, 96, 106),
         [=](double x, double y) {
           // A pixel within 20 of any of the seven spot centres is black, and the gloss is only
           // worked out for the rest.
           const double spots[7][2] = {{400, 232}, {350, 260}, {450, 260}, {345, 320}, {455, 320}, {380, 350}, {420, 350}};
           for (const auto& s : spots)
             if (std::hypot(x - s[0], y - s[1]) < 20) return black;
           return Gloss(red, light, 362, 220, 110)(x, y);
         },
         {302, 164, 498, 380});
  // The black seam, the pronotum and the two pale patches on it go over the spotted back in that
  // order.
  b.Part(RoundRect(398.8, 176, 401.2, 376, 1), Flat(black), {396, 172, 404, 380});
  b.Part(Ellipse(400, 176, 62, 30), Gloss(black, {140, 140, 150}, 384, 166, 50), {336, 144, 464, 208});
  b.Pair(Ellipse(436, 172, 14, 10), Flat({246, 244, 236}), {420, 160, 452, 184});
  b.Eyes(22, 158, 5, {60, 60, 60});
  b.Marks(160);
}

struct SOpponent {
  // number becomes part of the file names, and draw is called on a CBug that is already tilted or
  // not.
  int number;
  void (*draw)(CBug&);
};
// Eleven opponents, whose numbers are not consecutive. EnemyNames lists its plates in this same
// order.
constexpr SOpponent kOpponents[] = {{2, HornedBeetle},   {3, OrchidMantis}, {4, Swallowtail}, {5, StagBeetle},
                                    {6, Dragonfly},      {7, Hornet},       {8, WaterBug},    {9, HerculesBeetle},
                                    {11, GiraffeBeetle}, {13, PillBug},     {15, Ladybird}};

// The opponent on a transparent 800x600 picture, with a soft shadow under it.
CDemoCanvas Opponent(const SOpponent& o, bool hurt) {
  CDemoCanvas im(800, 600);
  // The shadow is painted straight onto the canvas before the CBug exists, so it is never tilted
  // or tinted.
  im.Paint(Ellipse(400, 392, 150, 22), Flat({0, 0, 0}), 0.3, 240, 360, 560, 420);
  CBug bug(im, hurt);
  o.draw(bug);
  return im;
}

// --- The places --------------------------------------------------------------------------------

// Trees: trunks standing at the given x with their widths.
bool Trunk(int x, int y, const std::vector<std::array<double, 3>>& trunks) {
  // Each trunk is {centre x, half-width, bottom y}. The centre sways by 6 pixels along a sine of
  // y, and t[0] also shifts the phase, so no two trunks sway alike. A trunk only exists above its
  // bottom y.
  for (const auto& t : trunks)
    if (std::fabs(x - t[0] - 6 * std::sin(y / 40.0 + t[0])) < t[1] && y < t[2]) return true;
  return false;
}

// Bark: dark furrows running down the trunk.
SColour Bark(int x, int y) {
  // Vertical furrows come from a sine of x whose phase is bent by noise. A finer noise then varies
  // the tone within each furrow.
  const double furrow = 0.5 + 0.5 * std::sin(x * 0.7 + 3 * Noise(x, y, 30, 7));
  return Mix({58, 42, 30}, {118, 90, 64}, 0.3 + 0.7 * furrow * (0.6 + 0.4 * Noise(x, y, 8, 6)));
}

// The fraction is clamped, so everything below the horizon line keeps the bottom colour. With
// horizon 280, y = 140 is halfway.
SColour Sky(double y, SColour top, SColour bottom, double horizon) { return Mix(top, bottom, std::clamp(y / horizon, 0.0, 1.0)); }

// 1: a forest path.
CDemoCanvas ForestPath() {
  CDemoCanvas im(800, 600);
  const std::vector<std::array<double, 3>> trunks = {{60, 26, 330}, {190, 14, 300}, {610, 16, 300}, {740, 30, 340}};
  // Each pixel is built in layers, each later test replacing c: sky, leaves, ground and path, then
  // trunks over all.
  im.SetEach([&](int x, int y) {
    SColour c = Sky(y, {170, 210, 200}, {220, 236, 210}, 280);
    const double canopy = 120 + 70 * Fractal(x, 0, 90, 1) + 50 * std::sin(x / 70.0);
    // The threshold for leaf clumps falls as y grows, so clumps are more common lower down. At y =
    // 270 it is 0.42.
    if (y < canopy || Fractal(x, y, 40, 2) > 0.72 - y / 900.0) c = Mix({40, 84, 50}, {90, 140, 80}, Fractal(x, y, 12, 3));
    if (y > 270) {
      c = Mix({70, 120, 60}, {120, 160, 80}, Fractal(x, y, 20, 4));
      // The path widens towards the viewer: its half-width is 30 at y = 270 and 343.5 at y = 600.
      // It also sways 30 pixels to either side.
      const double half = 30 + (y - 270) * 0.95;
      if (std::fabs(x - 400 - 30 * std::sin(y / 90.0)) < half) c = Mix({180, 150, 110}, {150, 120, 86}, Fractal(x, y, 10, 5));
    }
    if (Trunk(x, y, trunks)) c = Bark(x, y);
    return RgbRound(c);
  });
  return im;
}

// 2: a riverbank.
CDemoCanvas Riverbank() {
  CDemoCanvas im(800, 600);
  im.SetEach([&](int x, int y) {
    SColour c = Sky(y, {120, 176, 236}, {210, 228, 240}, 230);
    const double hills = 200 + 40 * Fractal(x, 0, 120, 11);
    if (y > hills) c = Mix({90, 130, 110}, {120, 150, 120}, Fractal(x, y, 30, 12));
    // The water lies between y 270 and the bank line, which rises and falls by 20 along x.
    if (y > 270 && y < 380 - 20 * std::sin(x / 130.0)) {
      const double wave = 0.5 + 0.5 * std::sin(x / 14.0 + y * 0.9 + 3 * Noise(x, y, 30, 13));
      c = Mix({60, 110, 160}, {160, 200, 230}, wave * 0.55);
    }
    if (y >= 380 - 20 * std::sin(x / 130.0)) {
      // y is stretched by 1.6 before the noise is read, so the stones come out flatter than they
      // are wide. A second noise darkens some of them to 75 %.
      const double stone = Noise(x, y * 1.6, 11, 14);
      c = Mix({150, 146, 136}, {210, 206, 196}, stone);
      if (Noise(x, y * 1.6, 11, 15) > 0.8) c = Scale(c, 0.75);
    }
    return RgbRound(c);
  });
  return im;
}

// 3: a meadow of flowers.
CDemoCanvas Meadow() {
  CDemoCanvas im(800, 600);
  im.SetEach([&](int x, int y) {
    SColour c = Sky(y, {110, 170, 240}, {200, 226, 250}, 260);
    // Clouds only above y 240, with y stretched 2.2 so they come out flat.
    if (y < 240 && Fractal(x, y * 2.2, 60, 21) > 0.62) c = Mix(c, kWhite, 0.8);
    const double hill = 250 + 30 * std::sin(x / 150.0) + 14 * Fractal(x, 0, 50, 22);
    if (y > hill) {
      c = Mix({100, 170, 70}, {150, 200, 90}, Fractal(x, y, 18, 23));
      // The meadow is cut into 18 × 14 cells. A cell below y 300 holds a flower when its hash
      // passes 0.82. The flower's radius grows with depth, from 2.5 at y = 300 to 4.5 at y = 480.
      const int cx = x / 18, cy = y / 14;
      if (y > 300 && Hash(cx, cy, 24) > 0.82 && std::hypot(x % 18 - 9, y % 14 - 7) < 2.5 + (y - 300) / 90.0) {
        const double k = Hash(cx, cy, 25);
        // A second hash of the same cell picks one of three colours in equal thirds.
        c = k < 0.33 ? SColour{250, 240, 120} : k < 0.66 ? SColour{250, 250, 250} : SColour{240, 150, 190};
      }
    }
    return RgbRound(c);
  });
  return im;
}

// 4: a shrine's grounds with its gate.
CDemoCanvas Shrine() {
  CDemoCanvas im(800, 600);
  im.SetEach([&](int x, int y) {
    SColour c = Sky(y, {236, 190, 150}, {250, 226, 190}, 260);
    const double trees = 150 + 60 * Fractal(x, 0, 70, 31);
    // Trees only outside the middle band, where the gate stands.
    if (y > trees && (x < 230 || x > 570)) c = Mix({40, 70, 46}, {80, 110, 70}, Fractal(x, y, 14, 32));
    if (y > 280) {
      c = Mix({190, 180, 160}, {160, 150, 136}, Fractal(x, y, 8, 33));
      if (std::fabs(x - 400) < 50 + (y - 280) * 0.7) {
        // Rows of stone joints get taller towards the viewer (30 plus 12 % of the depth). The
        // vertical joints every 60 are shifted by 7 on every other 30-pixel band of y.
        const bool joint = std::fmod(y - 280, 30 + (y - 280) * 0.12) < 2 || std::fmod(x + 7 * (int(y / 30) % 2), 60) < 2;
        c = joint ? SColour{130, 124, 116} : Mix({214, 206, 190}, {190, 184, 170}, Noise(x, y, 7, 34));
      }
    }
    return RgbRound(c);
  });
  const SColour vermilion{214, 70, 40};
  const Shape gate = Union({RoundRect(300, 96, 500, 110, 3), RoundRect(290, 86, 510, 96, 4), RoundRect(316, 128, 484, 138, 2),
                            RoundRect(330, 96, 344, 290, 2), RoundRect(456, 96, 470, 290, 2)});
  // The gate is painted after the background over it, with two posts running down to y 290. The
  // dark cap and post feet follow in the second Paint.
  im.Paint(gate, Gloss(vermilion, {250, 150, 110}, 360, 100, 200), 1, 280, 80, 520, 300);
  im.Paint(Union({RoundRect(286, 82, 514, 88, 3), RoundRect(326, 282, 348, 292, 2), RoundRect(452, 282, 474, 292, 2)}),
           Flat({40, 30, 30}), 1, 280, 78, 520, 296);
  return im;
}

// 5: woods with sunbeams.
CDemoCanvas Woods() {
  CDemoCanvas im(800, 600);
  const std::vector<std::array<double, 3>> trunks = {
      {40, 20, 600}, {150, 12, 360}, {280, 9, 300}, {520, 10, 310}, {660, 15, 360}, {770, 22, 600}};
  im.SetEach([&](int x, int y) {
    SColour c = Mix({30, 66, 40}, {70, 110, 60}, Fractal(x, y, 30, 41));
    if (y > 300) c = Mix({70, 96, 50}, {110, 130, 70}, Fractal(x, y, 14, 42));
    if (Trunk(x, y, trunks)) c = Scale(Bark(x, y), 0.85);
    // Beams run along diagonals where the sine exceeds 0.75. They add at most 30 % of warm light,
    // less further down.
    const double beam = std::sin((x + y * 0.55) / 38.0);
    if (beam > 0.75) c = Mix(c, {255, 246, 190}, (beam - 0.75) * 1.2 * (1 - y / 900.0));
    return RgbRound(c);
  });
  return im;
}

// 6: fields at sunset.
CDemoCanvas Fields() {
  CDemoCanvas im(800, 600);
  im.SetEach([&](int x, int y) {
    // Two gradients meet at y 150: violet to orange, then orange to pale gold down to y 260.
    SColour c = y < 150 ? Mix({90, 70, 140}, {230, 120, 90}, y / 150.0) : Mix({230, 120, 90}, {250, 200, 120}, (y - 150) / 110.0);
    if (std::hypot(x - 560, y - 236) < 34) c = {255, 236, 170};
    if (y > 250 + 8 * std::sin(x / 60.0)) c = Mix({60, 50, 70}, {90, 70, 80}, Fractal(x, y, 40, 51));
    if (y > 270) {
      // The furrow period grows with depth, so the rows fan out from x 400 like a field seen in
      // perspective. The floor of 1 keeps the divisor positive near y 240, and at y = 270 it is
      // 3.6.
      const double row = std::sin((x - 400) / std::max(1.0, (y - 240) * 0.12) * 0.9);
      c = Mix({120, 86, 60}, {170, 120, 70}, 0.5 + 0.5 * row);
      // A warm glow of up to 30 % over the near field, gone by y 450.
      c = Mix(c, {250, 170, 110}, std::max(0.0, 0.3 - (y - 270) / 600.0));
    }
    if (y > 214 && y < 254 && x > 130 && x < 200) c = {50, 40, 50};
    // A roof over the dark rectangle: its half-width is 5 at y = 196 and 43 at y = 215, sitting on
    // the house below.
    if (y > 196 && y < 216 && std::fabs(x - 165) < 45 - (216 - y) * 2.0) c = {50, 40, 50};
    return RgbRound(c);
  });
  return im;
}

// 7: the woods at night, with fireflies.
CDemoCanvas NightWoods() {
  CDemoCanvas im(800, 600);
  const std::vector<std::array<double, 3>> trunks = {{70, 24, 600}, {230, 12, 330}, {590, 14, 330}, {730, 26, 600}};
  im.SetEach([&](int x, int y) {
    SColour c = Sky(y, {10, 16, 44}, {30, 44, 84}, 300);
    // Stars are the few pixels above y 200 whose hash passes 0.998.
    if (Hash(x, y, 61) > 0.998 && y < 200) c = {230, 230, 250};
    if (std::hypot(x - 640, y - 90) < 30) c = {250, 246, 214};
    const double canopy = 90 + 70 * Fractal(x, 0, 80, 62);
    if (y < canopy - 30 && (x < 520 || x > 760)) c = {12, 24, 22};
    if (y > 290) c = Mix({16, 30, 26}, {30, 50, 40}, Fractal(x, y, 20, 63));
    if (Trunk(x, y, trunks)) c = {14, 16, 20};
    for (int i = 0; i < 40; ++i) {
      // Each firefly's place comes from the hash of its index alone, so every pixel sees the same
      // forty fireflies. Their glow falls off with the square of distance within 9 pixels.
      const double fx = Hash(i, 1, 64) * 800, fy = 120 + Hash(i, 2, 64) * 420;
      const double d = std::hypot(x - fx, y - fy);
      if (d < 9) c = Mix(c, {220, 250, 130}, std::pow(1 - d / 9, 2));
    }
    return RgbRound(c);
  });
  return im;
}

// 8: a mountain pass.
CDemoCanvas MountainPass() {
  CDemoCanvas im(800, 600);
  im.SetEach([&](int x, int y) {
    SColour c = Sky(y, {90, 150, 230}, {200, 220, 240}, 240);
    // Clouds only above y 200, stretched by the scaled x and y.
    if (y < 200 && Fractal(x * 0.6, y * 2.5, 70, 71) > 0.64) c = Mix(c, kWhite, 0.75);
    const double far = 150 + 70 * Fractal(x, 0, 110, 72), mid = 210 + 60 * Fractal(x, 1, 80, 73);
    // Two ridges: the far one fades with distance below its line, and the nearer one covers it
    // with green noise.
    if (y > far) c = Mix({120, 140, 170}, {160, 176, 200}, (y - far) / 120.0);
    if (y > mid) c = Mix({90, 110, 90}, {120, 136, 100}, Fractal(x, y, 22, 74));
    if (y > 300) {
      c = Mix({150, 140, 124}, {110, 102, 90}, Fractal(x, y, 9, 75));
      // Paler rocks where a stretched noise passes 0.78, over the scree below y 300.
      if (Noise(x, y * 1.5, 16, 76) > 0.78) c = Mix(c, {200, 194, 180}, 0.6);
    }
    return RgbRound(c);
  });
  return im;
}

// --- The interface parts -----------------------------------------------------------------------

std::u32string Number(int n) {
  std::u32string s;
  // std::to_string gives ASCII digits (and a minus sign for negatives), each widened to one
  // char32_t for the label writer.
  for (char c : std::to_string(n)) s.push_back(static_cast<char32_t>(c));
  return s;
}

// The eleven insect buttons, normal and under the pointer side by side (120x56 each), by kind:
// attacks warm, lowerings violet, raises green, captures pink. The stock is printed at (94, 20).
CDemoCanvas Buttons(CLabelWriter& writer) {
  // Two columns of 120 for the normal and pointer looks, and eleven rows of 56, which make 616.
  CDemoCanvas im(240, 616);
  const char32_t* names[11] = {U"ハリアリ", U"カマキリ", U"カブト", U"クワガタ", U"ドクガ", U"ホタル",
                               U"トンボ",   U"タマムシ", U"ヒカリ", U"カオリ",   U"ネムリ"};
  const char32_t* kinds[4] = {U"攻撃", U"弱体", U"強化", U"捕獲"};
  const SColour tops[4] = {{236, 120, 70}, {150, 100, 210}, {90, 180, 110}, {236, 120, 170}};
  for (int i = 0; i < 11; ++i) {
    // Buttons 0 to 3 are attacks, 4 and 5 lowerings, 6 and 7 raises, 8 to 10 captures. For
    // example, i = 5 is kind 1.
    const int kind = i < 4 ? 0 : i < 6 ? 1 : i < 8 ? 2 : 3;
    for (int f = 0; f < 2; ++f) {
      const double ox = 120.0 * f, oy = 56.0 * i;
      const int bx0 = int(ox), by0 = int(oy), bx1 = bx0 + 120, by1 = by0 + 56;
      // The pointer look (f = 1) lightens the top 30 % and gets a thicker cream frame in place of
      // the thin gold one.
      const SColour top = f ? Mix(tops[kind], kWhite, 0.3) : tops[kind], bottom = Mix(tops[kind], kDeepNavy, 0.55);
      im.Paint(RoundRect(ox + 1, oy + 1, ox + 119, oy + 55, 10), Vertical(top, bottom, oy, oy + 56), 1, bx0, by0, bx1, by1);
      im.Paint(Frame(ox + 1, oy + 1, ox + 119, oy + 55, 10, f ? 2.5 : 1.5), Flat(f ? kCream : kGold), 1, bx0, by0, bx1, by1);
      // The insect's badge: a disc with its kind's mark.
      im.Paint(Circle(ox + 22, oy + 28, 16), Gloss(Mix(tops[kind], kDeepNavy, 0.35), kWhite, ox + 16, oy + 22, 22), 1, bx0, by0,
               bx1, by1);
      // Attack and raise marks point up, lowering marks point down, and capture is a ring of outer
      // radius 9 and inner radius 5.
      const Shape mark = kind == 0   ? Union({Triangle(ox + 22, oy + 16, ox + 30, oy + 36, ox + 14, oy + 36)})
                         : kind == 1 ? Union({Triangle(ox + 14, oy + 22, ox + 30, oy + 22, ox + 22, oy + 38)})
                         : kind == 2 ? Union({Triangle(ox + 14, oy + 34, ox + 30, oy + 34, ox + 22, oy + 18)})
                                     : Minus(Circle(ox + 22, oy + 28, 9), Circle(ox + 22, oy + 28, 5));
      im.Paint(mark, Flat(kCream), 1, bx0, by0, bx1, by1);
      writer.Write(im, names[i], ox + 56, oy + 20, 13, kCream, kDeepNavy, CLabelWriter::kCentre);
      writer.Write(im, kinds[kind], ox + 56, oy + 40, 10, Mix(kCream, tops[kind], 0.3), kDeepNavy, CLabelWriter::kCentre);
      // The stock's well.
      im.Paint(RoundRect(ox + 90, oy + 16, ox + 116, oy + 40, 5), Flat(kDeepNavy), 0.75, bx0, by0, bx1, by1);
    }
  }
  return im;
}

CDemoCanvas HpBase() {
  // 403 × 18. The dark trough from (4, 2) to (398, 15) is 394 × 13, the same size as the HpBar
  // picture.
  CDemoCanvas im(403, 18);
  im.Paint(RoundRect(0.5, 0.5, 402.5, 17.5, 6), Vertical({40, 40, 56}, kDeepNavy, 0, 18));
  im.Paint(Frame(0.5, 0.5, 402.5, 17.5, 6, 1.5), Flat(kGold));
  im.Paint(RoundRect(4, 2, 398, 15, 2), Flat({8, 10, 20}));
  return im;
}

CDemoCanvas HpBar() {
  CDemoCanvas im(394, 13);
  im.Paint(RoundRect(0, 0, 394, 13, 0), [](double x, double y) {
    // Yellow at the left turns fully green by x = 200 and stays green after. The top is mixed 45 %
    // with white and the bottom darkened to 70 %.
    const SColour across = Mix({240, 200, 60}, {80, 220, 110}, std::min(1.0, x / 200.0));
    return Mix(Mix(across, kWhite, 0.45), Scale(across, 0.7), y / 13.0);
  });
  return im;
}

CDemoCanvas HpLabel(CLabelWriter& writer) {
  CDemoCanvas im(30, 18);
  writer.Write(im, U"HP", 15, 9, 14, kGold, kDeepNavy);
  return im;
}

// The plate behind the maximum HP, with its slash at the left.
CDemoCanvas HpNumberBase() {
  CDemoCanvas im(50, 16);
  // The plate starts at x 6, which leaves room for the slash from (1.5, 14) to (5.5, 2) on its
  // left.
  im.Paint(RoundRect(6, 1, 49, 15, 4), Flat(kDeepNavy), 0.7);
  im.Paint(Line(1.5, 14, 5.5, 2, 1.2), Flat(kCream));
  return im;
}

// Ten digits of `w` x `h` side by side.
CDemoCanvas Digits(CLabelWriter& writer, int w, int h, SColour fill) {
  CDemoCanvas im(10 * w, h);
  // Digit d is centred in the d-th cell at d × w + w/2. With w = 10, digit 7 sits at x 75.
  for (int d = 0; d < 10; ++d) writer.Write(im, Number(d), d * w + w / 2.0, h / 2.0, h, fill, kDeepNavy);
  return im;
}

CDemoCanvas HDegreeBase(CLabelWriter& writer) {
  CDemoCanvas im(116, 16);
  im.Paint(RoundRect(0.5, 0.5, 115.5, 15.5, 7), Vertical({120, 40, 80}, {60, 16, 40}, 0, 16));
  im.Paint(Frame(0.5, 0.5, 115.5, 15.5, 7, 1.2), Flat({250, 180, 210}));
  writer.Write(im, U"Ｈ度", 32, 8, 12, {255, 220, 236}, {60, 16, 40});
  return im;
}

// The opponents' name plates, 132x52 each, one under another in the order of their numbers.
CDemoCanvas EnemyNames(CLabelWriter& writer) {
  // Eleven plates of 52 one under another make 572, each painted only within its own strip.
  CDemoCanvas im(132, 572);
  const char32_t* names[11] = {U"オオツノカブト", U"ハナカマキリ", U"アオスジアゲハ", U"ミヤマクワガタ",
                               U"オニヤンマ",     U"スズメバチ",   U"タガメ",         U"ヘラクレス",
                               U"ギラファ",       U"ダンゴムシ",   U"テントウムシ"};
  for (int i = 0; i < 11; ++i) {
    const double oy = 52.0 * i;
    const int y0 = int(oy), y1 = y0 + 52;
    im.Paint(RoundRect(1, oy + 4, 131, oy + 48, 10), Vertical(kNavy, kDeepNavy, oy, oy + 52), 0.92, 0, y0, 132, y1);
    im.Paint(Frame(1, oy + 4, 131, oy + 48, 10, 1.5), Flat(kGold), 1, 0, y0, 132, y1);
    im.Paint(Triangle(12, oy + 26, 20, oy + 18, 20, oy + 34), Flat({230, 80, 70}), 1, 0, y0, 132, y1);
    writer.Write(im, U"てき", 22, oy + 14, 9, {250, 170, 160}, kDeepNavy, CLabelWriter::kLeft);
    const std::u32string name = names[i];
    // Names longer than six characters drop from 16 to 14. For example, the first name has seven
    // characters, so it gets 14.
    const int height = name.size() > 6 ? 14 : 16;
    writer.Write(im, name, 74, oy + 31, height, kCream, kDeepNavy);
  }
  return im;
}

CDemoCanvas SelfName(CLabelWriter& writer) {
  CDemoCanvas im(53, 44);
  im.Paint(RoundRect(1, 1, 52, 43, 9), Vertical({60, 110, 90}, {16, 40, 34}, 0, 44), 0.95);
  im.Paint(Frame(1, 1, 52, 43, 9, 1.5), Flat(kGold));
  writer.Write(im, U"わたし", 26.5, 22, 14, kCream, {16, 40, 34});
  return im;
}

// Shared by the icons and the pop-ups, so the stat order is the same in both pictures.
const char32_t* kStatNames[5] = {U"命中", U"回避", U"攻撃", U"防御", U"会心"};

// The raised (top row) and lowered (bottom row) marks of the five stats, 60x48 each.
CDemoCanvas StatusIcons(CLabelWriter& writer) {
  // Five columns of 60 and two rows of 48: raised on top, lowered below.
  CDemoCanvas im(300, 96);
  for (int row = 0; row < 2; ++row)
    for (int f = 0; f < 5; ++f) {
      const double ox = 60.0 * f, oy = 48.0 * row;
      const int x0 = int(ox), y0 = int(oy);
      const SColour c = row == 0 ? SColour{60, 170, 90} : SColour{90, 90, 200};
      im.Paint(RoundRect(ox + 3, oy + 3, ox + 57, oy + 45, 9), Vertical(Mix(c, kWhite, 0.3), Scale(c, 0.6), oy, oy + 48), 0.9, x0, y0,
               x0 + 60, y0 + 48);
      im.Paint(Frame(ox + 3, oy + 3, ox + 57, oy + 45, 9, 1.3), Flat(kCream), 1, x0, y0, x0 + 60, y0 + 48);
      // The raised arrow points up at the top of its cell with the label lower, at 32. The lowered
      // arrow points down at the bottom with the label at 16.
      const Shape arrow = row == 0 ? Union({Triangle(ox + 30, oy + 6, ox + 40, oy + 18, ox + 20, oy + 18), RoundRect(ox + 26, oy + 17, ox + 34, oy + 22, 1)})
                                   : Union({Triangle(ox + 30, oy + 42, ox + 40, oy + 30, ox + 20, oy + 30), RoundRect(ox + 26, oy + 26, ox + 34, oy + 31, 1)});
      im.Paint(arrow, Flat(row == 0 ? SColour{255, 240, 140} : SColour{200, 220, 255}), 1, x0, y0, x0 + 60, y0 + 48);
      writer.Write(im, kStatNames[f], ox + 30, oy + (row == 0 ? 32 : 16), 13, kCream, Scale(c, 0.4));
    }
  return im;
}

// The status pop-ups, 82x34 each: glyphs 0..4 a stat going up, 5..9 going down.
CDemoCanvas StatusPopups(CLabelWriter& writer) {
  CDemoCanvas im(410, 68);
  for (int g = 0; g < 10; ++g) {
    // Glyph g lies in column g % 5 and row g / 5. For example, g = 7 is at (164, 34) and shows
    // kStatNames[2] with the going-down suffix.
    const double ox = 82.0 * (g % 5), oy = 34.0 * (g / 5);
    const bool up = g < 5;
    std::u32string text = kStatNames[g % 5];
    text += up ? U"アップ" : U"ダウン";
    writer.Write(im, text, ox + 41, oy + 17, 15, up ? SColour{255, 236, 120} : SColour{160, 200, 255}, kDeepNavy,
                 CLabelWriter::kCentre, 1.0);
  }
  return im;
}

CDemoCanvas CriticalPopup(CLabelWriter& writer) {
  CDemoCanvas im(90, 22);
  writer.Write(im, U"CRITICAL!", 45, 11, 18, {255, 210, 60}, {120, 20, 10}, CLabelWriter::kCentre, 1.0);
  return im;
}

CDemoCanvas MissPopup(CLabelWriter& writer) {
  CDemoCanvas im(48, 22);
  writer.Write(im, U"MISS", 24, 11, 18, {220, 230, 255}, kDeepNavy, CLabelWriter::kCentre, 1.0);
  return im;
}

}  // namespace

int main(int argc, char** argv) {
  // The folder is built from the program's name and its arguments, and the label writer must open
  // from it before anything is drawn.
  const CPictureFolder folder("orvalle_demo_battle", argc, argv);
  CLabelWriter writer;
  bool ok = writer.Open(folder);
  const struct {
    const char* name;
    CDemoCanvas (*draw)();
  } places[] = {{"bg060104", ForestPath}, {"bg0903", Riverbank}, {"bg080304", Meadow},     {"bg0202", Shrine},
                {"bg060102", Woods},      {"bg040102", Fields},  {"bg070202", NightWoods}, {"bg080105", MountainPass}};
  // Every save is chained with ok &&, so after the first failure the later pictures are neither
  // drawn nor saved, and the exit code is 1. The places are saved with false and every other
  // picture with true.
  for (const auto& p : places) ok = ok && folder.Save(p.name, p.draw(), false);
  for (const SOpponent& o : kOpponents) {
    char name[32];
    // Each opponent is saved twice. Number 2 gives ta_btlchr02 for the normal look and
    // ta_btlchr02d for the hurt one.
    std::snprintf(name, sizeof name, "ta_btlchr%02d", o.number);
    ok = ok && folder.Save(name, Opponent(o, false), true);
    std::snprintf(name, sizeof name, "ta_btlchr%02dd", o.number);
    ok = ok && folder.Save(name, Opponent(o, true), true);
  }
  ok = ok && folder.Save("ta_btl_bt", Buttons(writer), true);
  ok = ok && folder.Save("ta_btl_hpbase", HpBase(), true) && folder.Save("ta_btl_hpbar", HpBar(), true) &&
       folder.Save("ta_btl_hp", HpLabel(writer), true) && folder.Save("ta_btlhpnum_base", HpNumberBase(), true);
  // One digit sheet drawing serves three purposes: cream and pale blue at 10 × 16, and pink at 12
  // × 20.
  ok = ok && folder.Save("ta_btl_hpnum1", Digits(writer, 10, 16, kCream), true) &&
       folder.Save("ta_btl_hpnum2", Digits(writer, 10, 16, {170, 200, 240}), true) &&
       folder.Save("ta_btl_hdonum1", Digits(writer, 12, 20, {255, 170, 210}), true);
  ok = ok && folder.Save("ta_btlhdo_base", HDegreeBase(writer), true);
  ok = ok && folder.Save("ta_btlname_en", EnemyNames(writer), true) && folder.Save("ta_btlname_self", SelfName(writer), true);
  ok = ok && folder.Save("ta_chr_sts", StatusIcons(writer), true) && folder.Save("ta_dmg_sts", StatusPopups(writer), true);
  ok = ok && folder.Save("ta_dmg_crit", CriticalPopup(writer), true) && folder.Save("ta_dmg_miss", MissPopup(writer), true);
  // 0 only if the writer opened and every picture was saved.
  return ok ? 0 : 1;
}
