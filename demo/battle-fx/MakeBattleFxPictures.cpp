// Draws the demo game's battle effect pictures as PNG files (our own procedural drawings): the
// claw slashes of the first insect move, the three-frame impact burst of the second, the six
// frames of sparks of the fourth (whose first frame is also the wheel combo icon) and the
// "no insects left" dialog. The effects glow on a clear ground; the build keeps their alpha as
// the picture's mask.
//
//   orvalle_demo_battle_fx OUTDIR
#include <algorithm>
#include <cmath>
#include <string>

#include "demo/common/CDemoCanvas.h"
#include "demo/common/CLabelWriter.h"
#include "demo/common/CPictureFolder.h"
#include "demo/common/DemoColour.h"
#include "demo/common/DemoShapes.h"

namespace {

using namespace DemoColour;
using namespace DemoShapes;

const double kPi = 3.14159265358979323846;
const SColour kNavy{22, 34, 70}, kDeepNavy{10, 16, 38}, kGold{226, 196, 120}, kCream{250, 244, 226};

double Smooth(double edge0, double edge1, double v) {
  const double t = std::clamp((v - edge0) / (edge1 - edge0), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

// Puts colour c over the pixel at opacity a, as CDemoCanvas::Paint does.
void Over(CDemoCanvas& im, int x, int y, SColour c, double a) {
  a = std::min(a, 1.0);
  if (a <= 0.002) return;
  const double da = im.Alpha(x, y) / 255.0, oa = a + da * (1 - a);
  const SColour d = Unpack(im.At(x, y));
  im.At(x, y) = RgbRound({(c.r * a + d.r * da * (1 - a)) / oa, (c.g * a + d.g * da * (1 - a)) / oa, (c.b * a + d.b * da * (1 - a)) / oa});
  im.Alpha(x, y) = static_cast<std::uint8_t>(std::lround(oa * 255));
}

// A glowing stroke along a quadratic curve, thickest in its middle and sharp at both ends:
// a white core, a coloured body and a soft halo.
struct SStroke {
  double ax, ay, bx, by, cx, cy;  // start, bend, end
  double width;                   // the half-width at the middle
};

void Slash(CDemoCanvas& im, const SStroke& s, SColour body, SColour halo) {
  constexpr int kSteps = 96;
  double px[kSteps + 1], py[kSteps + 1];
  for (int i = 0; i <= kSteps; ++i) {
    const double t = static_cast<double>(i) / kSteps, u = 1 - t;
    px[i] = u * u * s.ax + 2 * u * t * s.bx + t * t * s.cx;
    py[i] = u * u * s.ay + 2 * u * t * s.by + t * t * s.cy;
  }
  const double reach = s.width + 18;
  const int x0 = static_cast<int>(std::min({s.ax, s.bx, s.cx}) - reach), x1 = static_cast<int>(std::max({s.ax, s.bx, s.cx}) + reach);
  const int y0 = static_cast<int>(std::min({s.ay, s.by, s.cy}) - reach), y1 = static_cast<int>(std::max({s.ay, s.by, s.cy}) + reach);
  for (int y = std::max(0, y0); y < std::min(im.Height(), y1); ++y)
    for (int x = std::max(0, x0); x < std::min(im.Width(), x1); ++x) {
      // The nearest point of the curve, as a polyline of short pieces.
      double best = 1e9, bestT = 0;
      for (int i = 0; i < kSteps; ++i) {
        const double vx = px[i + 1] - px[i], vy = py[i + 1] - py[i];
        const double u = std::clamp(((x + 0.5 - px[i]) * vx + (y + 0.5 - py[i]) * vy) / (vx * vx + vy * vy), 0.0, 1.0);
        const double d = std::hypot(x + 0.5 - px[i] - u * vx, y + 0.5 - py[i] - u * vy);
        if (d < best) best = d, bestT = (i + u) / kSteps;
      }
      const double hw = s.width * std::pow(std::sin(kPi * bestT), 0.7);
      const double glow = 0.55 * std::exp(-std::max(0.0, best - hw) / 7) * std::sin(kPi * bestT);
      Over(im, x, y, halo, glow);
      Over(im, x, y, body, 1 - Smooth(hw - 1, hw + 0.8, best));
      Over(im, x, y, {255, 255, 255}, 1 - Smooth(hw * 0.35 - 1, hw * 0.35 + 0.8, best));
    }
}

// A soft round spark: a white dot inside a coloured glow.
void Spark(CDemoCanvas& im, double cx, double cy, double r, SColour c, double strength = 1) {
  for (int y = std::max(0, int(cy - 4 * r)); y < std::min(im.Height(), int(cy + 4 * r) + 1); ++y)
    for (int x = std::max(0, int(cx - 4 * r)); x < std::min(im.Width(), int(cx + 4 * r) + 1); ++x) {
      const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
      Over(im, x, y, c, strength * std::exp(-d * d / (2 * r * r)));
      Over(im, x, y, {255, 255, 255}, strength * (1 - Smooth(r * 0.4, r * 0.6, d)));
    }
}

// Move 101: three claw slashes raking down from the upper right, pale blue with white cores.
CDemoCanvas Claw() {
  CDemoCanvas im(300, 336);
  const SColour body{170, 225, 255}, halo{60, 120, 255};
  const SStroke strokes[3] = {
      {214, 18, 150, 140, 42, 300, 13},
      {256, 36, 196, 168, 96, 318, 15},
      {290, 64, 240, 196, 150, 330, 12},
  };
  for (const SStroke& s : strokes) Slash(im, s, body, halo);
  // Chips of light thrown off the strokes.
  const double chips[][3] = {{70, 240, 3}, {118, 262, 2.5}, {176, 286, 3}, {230, 110, 2}, {184, 70, 2.5}, {262, 150, 2}};
  for (const auto& c : chips) Spark(im, c[0], c[1], c[2], body);
  return im;
}

// Move 102: an impact burst in three frames, growing and breaking into a ring of shards.
CDemoCanvas Impact() {
  CDemoCanvas im(660, 248);
  const SColour yellow{255, 226, 90}, orange{255, 140, 40}, red{220, 60, 30};
  for (int f = 0; f < 3; ++f) {
    const double cx = 220.0 * f + 110, cy = 124;
    const double size = f == 0 ? 46 : f == 1 ? 84 : 96;
    const double fade = f == 2 ? 0.55 : 1.0;
    for (int y = 0; y < 248; ++y)
      for (int x = 220 * f; x < 220 * f + 220; ++x) {
        const double dx = x + 0.5 - cx, dy = y + 0.5 - cy, r = std::hypot(dx, dy), th = std::atan2(dy, dx);
        // Twelve spikes of uneven length around a round core.
        const double spike = std::pow(std::abs(std::cos(6 * th + 0.3 * f)), 10) * (0.75 + 0.25 * std::sin(5 * th + f));
        const double edge = size * (0.5 + 0.5 * spike);
        const double inside = 1 - Smooth(edge - 1.5, edge + 1.5, r);
        const double glow = 0.6 * std::exp(-std::max(0.0, r - edge) / 10);
        Over(im, x, y, red, glow * fade * (f == 2 ? Smooth(40, 80, r) : 1.0));
        if (f < 2) {
          const SColour c = r < edge * 0.3 ? SColour{255, 255, 240} : Mix(yellow, orange, std::clamp((r / edge - 0.3) / 0.7, 0.0, 1.0));
          Over(im, x, y, c, inside * fade);
        } else {
          // The last frame: a hollow ring where the burst was, its spikes thinning out.
          const double ring = std::exp(-std::pow((r - 78) / 9, 2));
          const double shard = inside * Smooth(edge * 0.55, edge, r);
          Over(im, x, y, Mix(orange, yellow, ring), std::max(ring, shard * 0.8) * fade);
        }
      }
    // A second, thin shock ring on the middle frame.
    if (f == 1)
      im.Paint(Ring(cx, cy, 92, 95), Flat({255, 245, 200}), 0.8, int(220 * f), 0, int(220 * f) + 220, 248);
    if (f == 2)
      for (int k = 0; k < 9; ++k) {
        const double a = k * 2 * kPi / 9 + 0.4;
        Spark(im, cx + 100 * std::cos(a), cy + 100 * std::sin(a), 3.2, yellow, 0.9);
      }
  }
  return im;
}

// Move 104 and the combo icon: six frames of a spark bursting outwards. The first frame is a
// gold four-pointed star that fits the icon's 96 x 96 middle.
CDemoCanvas Sparks() {
  CDemoCanvas im(900, 150);
  const SColour gold{255, 214, 90}, amber{255, 150, 50};
  for (int f = 0; f < 6; ++f) {
    const double cx = 150.0 * f + 75, cy = 75;
    const double grow = f / 5.0;
    for (int y = 0; y < 150; ++y)
      for (int x = 150 * f; x < 150 * f + 150; ++x) {
        const double dx = x + 0.5 - cx, dy = y + 0.5 - cy, r = std::hypot(dx, dy), th = std::atan2(dy, dx);
        if (f == 0) {
          // A star with four long points and four short ones.
          const double points = 0.3 + 0.7 * std::pow(std::abs(std::cos(2 * th)), 6) + 0.25 * std::pow(std::abs(std::sin(2 * th)), 10);
          const double edge = 44 * std::min(1.0, points);
          Over(im, x, y, amber, 0.6 * std::exp(-r / 16));
          Over(im, x, y, {255, 250, 220}, 0.9 * std::exp(-std::pow((r - 30) / 2.2, 2)));
          Over(im, x, y, Mix({255, 255, 235}, gold, std::min(1.0, r / edge)), 1 - Smooth(edge - 1.2, edge + 1.2, r));
          continue;
        }
        // Later frames: a fading core and a ring of streaks flying out.
        const double core = (1 - grow) * std::exp(-r * r / (2 * 14.0 * 14.0));
        Over(im, x, y, gold, core);
        const double ringR = 20 + 48 * grow;
        const double streaks = std::pow(std::abs(std::cos(4 * th + grow)), 24);
        const double band = std::exp(-std::pow((r - ringR) / (5 + 6 * grow), 2));
        Over(im, x, y, Mix(gold, amber, grow), band * (0.35 + 0.65 * streaks) * (1 - 0.45 * grow));
      }
    if (f > 0)
      for (int k = 0; k < 8; ++k) {
        const double a = k * kPi / 4 + 0.2 * f, d = 26 + 46 * f / 5.0;
        Spark(im, cx + d * std::cos(a), cy + d * std::sin(a), 2.8 - 0.3 * f, gold, 1 - 0.12 * f);
      }
  }
  return im;
}

// Phase 4: the dialog saying that no insect is left to fight, in the message window's colours.
CDemoCanvas Dialog(CLabelWriter& writer) {
  CDemoCanvas im(360, 150);
  im.Paint(RoundRect(1, 1, 359, 149, 14), [](double, double y) { return Mix(kNavy, kDeepNavy, y / 150); });
  im.Paint(Frame(1, 1, 359, 149, 14, 3), Flat(kGold));
  im.Paint(Frame(8, 8, 352, 142, 8, 1), Flat(Mix(kGold, kNavy, 0.55)));
  // A sprig on either side of the heading.
  for (double side : {1.0, -1.0}) {
    const double cx = 180 + side * 130;
    im.Paint(Circle(cx, 54, 7), Flat({236, 150, 170}));
    im.Paint(Circle(cx, 54, 2.8), Flat(kGold));
    im.Paint(Line(cx, 62, cx, 96, 1), Flat({110, 150, 100}));
    im.Paint(Circle(cx + side * 6, 82, 4.5), Flat({110, 150, 100}));
  }
  writer.Write(im, U"戦える蟲がいません", 180, 60, 24, kCream, kDeepNavy);
  for (int x = 90; x < 270; ++x)
    im.Paint(RoundRect(x, 84, x + 1, 85.5, 0), Flat(kGold), 1 - std::abs(x - 180) / 90.0, x, 83, x + 1, 86);
  writer.Write(im, U"バトル終了", 180, 108, 16, kGold, kDeepNavy);
  return im;
}

}  // namespace

int main(int argc, char** argv) {
  const CPictureFolder folder("orvalle_demo_battle_fx", argc, argv);
  CLabelWriter writer;
  // Without the font no picture is written.
  bool ok = writer.Open(folder);
  ok = ok && folder.Save("ta_btl_atk1", Claw(), true) && folder.Save("ta_btl_atk2", Impact(), true) &&
       folder.Save("ta_btl_atk3", Sparks(), true) && folder.Save("ta_btl_dialog", Dialog(writer), true);
  return ok ? 0 : 1;
}
