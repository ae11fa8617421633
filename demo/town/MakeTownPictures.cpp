// Draws the demo's calendar page and town map pictures as PNG files (our own procedural
// drawings): the page and its month, day, "remaining days" and digit sheets; the map of the
// town, the box behind each place, the ten place buttons, the hover cursor and the little
// portraits of the characters met at a place. Labels use the host's Japanese font through the
// engine's font layer. The build turns the PNG files into DWQ files with orvalle-dwq.
//
//   orvalle_demo_town OUTDIR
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

const SColour kNavy{22, 34, 70}, kDeepNavy{10, 16, 38}, kGold{226, 196, 120}, kCream{250, 244, 226}, kPaper{252, 248, 236},
    kInk{44, 46, 70}, kRed{196, 60, 60};

std::u32string Number(int n) {
  std::u32string s;
  for (char c : std::to_string(n)) s.push_back(static_cast<char32_t>(c));
  return s;
}

// A small deterministic noise in -1..1 for textures.
double Noise(int x, int y) {
  unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return ((h ^ (h >> 16)) & 0xFFFF) / 32767.5 - 1;
}

// ---------------------------------------------------------------------------------------------
// The calendar page. The month sheet goes at (172, 193) 215x123, the day at (401, 193) 170x124,
// "あと" at (312, 342), the digits at x 372..466 (one digit at 396) and "日" at (482, 342).

CDemoCanvas CalendarPage(CLabelWriter& writer) {
  CDemoCanvas im(800, 600, 0, 255);
  // A wooden desk with soft grain under a lamp's glow.
  im.SetEach([](int x, int y) {
    const double grain = 0.5 + 0.5 * std::sin(y / 7.0 + std::sin(x / 60.0) * 2.2);
    SColour c = Mix({120, 78, 48}, {92, 58, 36}, grain * 0.6);
    const double glow = std::exp(-std::hypot(x - 400.0, y - 280.0) / 420);
    return RgbRound(Mix({40, 26, 18}, c, 0.35 + 0.65 * glow));
  });
  // The page with its shadow, its red top band and two rings.
  im.Paint(RoundRect(146, 102, 666, 452, 10), Flat({20, 12, 8}), 0.45, 130, 90, 680, 470);
  im.Paint(RoundRect(140, 96, 660, 446, 8), Vertical(kPaper, {240, 232, 212}, 96, 446), 1, 130, 90, 680, 470);
  im.Paint(RoundRect(140, 96, 660, 170, 8), Vertical({214, 84, 78}, {168, 48, 48}, 96, 170), 1, 130, 90, 680, 180);
  im.Paint(RoundRect(140, 150, 660, 170, 0), Vertical({168, 48, 48}, {150, 40, 40}, 150, 170), 1, 130, 140, 680, 180);
  for (const double rx : {250.0, 550.0}) {
    im.Paint(Circle(rx, 112, 9), Flat({90, 30, 30}), 1, int(rx) - 12, 96, int(rx) + 12, 128);
    im.Paint(Ring(rx, 100, 10, 14), Vertical({230, 230, 236}, {140, 140, 150}, 86, 114), 1, int(rx) - 16, 80,
             int(rx) + 16, 116);
  }
  writer.Write(im, U"こよみ", 400, 133, 26, kCream, {110, 30, 30});
  CPixelFont::Draw(im, 560, 126, "ORVALLE", 2, RgbRound(kCream), RgbRound({110, 30, 30}));
  // The divider between month and day, the rule under them and the dotted line of the count.
  for (int y = 196; y < 314; y += 6) im.Paint(Circle(394, y, 1.2), Flat({200, 180, 160}), 1, 390, y - 3, 398, y + 3);
  im.Paint(RoundRect(170, 324, 630, 325.5, 0), Flat({214, 196, 172}), 1, 160, 320, 640, 330);
  for (int x = 300; x < 520; x += 8) im.Paint(Circle(x, 392, 1.2), Flat({210, 186, 160}), 1, x - 3, 388, x + 3, 396);
  writer.Write(im, U"今日も良い一日を", 400, 420, 14, {150, 120, 100}, kPaper);
  return im;
}

// The seasons' colours for the months: winter blue, spring pink, summer green, autumn orange.
SColour SeasonColour(int month) {
  if (month == 12 || month <= 2) return {70, 110, 190};
  if (month <= 5) return {216, 96, 140};
  if (month <= 8) return {60, 150, 90};
  return {214, 120, 50};
}

// Twelve months of 215x123 in a row: a tinted plate, the month's number and "月", and its name.
CDemoCanvas MonthSheet(CLabelWriter& writer) {
  const char* names[12] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                           "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
  CDemoCanvas im(215 * 12, 123);
  for (int m = 1; m <= 12; ++m) {
    const int ox = 215 * (m - 1);
    const SColour season = SeasonColour(m);
    im.Paint(RoundRect(ox + 6, 6, ox + 209, 117, 14), Flat(Mix(season, kPaper, 0.86)), 1, ox, 0, ox + 215, 123);
    im.Paint(Frame(ox + 6, 6, ox + 209, 117, 14, 2), Flat(Mix(season, kPaper, 0.35)), 1, ox, 0, ox + 215, 123);
    std::u32string label = Number(m);
    writer.Write(im, label, ox + 100, 54, 80, season, kPaper, CLabelWriter::kRight);
    writer.Write(im, U"月", ox + 104, 64, 40, Mix(season, kInk, 0.3), kPaper, CLabelWriter::kLeft);
    const int w = CPixelFont::Width(names[m - 1], 2);
    CPixelFont::Draw(im, ox + 107 - w / 2, 96, names[m - 1], 2, RgbRound(Mix(season, kInk, 0.4)),
                     RgbRound(Mix(season, kPaper, 0.7)));
  }
  return im;
}

// Thirty-one days of 170x124, seven to a row: a big number over a faint circle.
CDemoCanvas DaySheet(CLabelWriter& writer) {
  CDemoCanvas im(170 * 7, 124 * 5);
  for (int d = 1; d <= 31; ++d) {
    const int ox = 170 * ((d - 1) % 7), oy = 124 * ((d - 1) / 7);
    im.Paint(Circle(ox + 85, oy + 62, 56), Flat(Mix(kGold, kPaper, 0.7)), 0.9, ox, oy, ox + 170, oy + 124);
    im.Paint(Ring(ox + 85, oy + 62, 54, 56), Flat(Mix(kGold, kPaper, 0.3)), 1, ox, oy, ox + 170, oy + 124);
    writer.Write(im, Number(d), ox + 85, oy + 62, 92, kInk, kPaper);
  }
  return im;
}

CDemoCanvas Words(CLabelWriter& writer, const std::u32string& text, int w, int h, int size) {
  CDemoCanvas im(w, h);
  writer.Write(im, text, w / 2.0, h / 2.0 + 2, size, Mix(kInk, kRed, 0.2), kPaper);
  return im;
}

// The remaining days' digits, 46x52 each, 0 to 9 in a row, in red.
CDemoCanvas Digits(CLabelWriter& writer) {
  CDemoCanvas im(46 * 10, 52);
  for (int n = 0; n < 10; ++n) writer.Write(im, Number(n), 46 * n + 23, 27, 56, kRed, kPaper);
  return im;
}

// ---------------------------------------------------------------------------------------------
// The town map. The places' boxes (153x112) lie where the screen puts them; the map keeps to
// quiet ground under them and draws the town's features between.

struct SPlaceArt {
  const char32_t* name;
  SColour colour;
};
// The demo's places in the screen's order; their names are the ones of init\SelectPlace.xtx.
const SPlaceArt kPlaces[10] = {
    {U"森", {70, 140, 80}},      {U"川", {70, 130, 200}},   {U"丘", {150, 170, 70}},  {U"駅", {120, 110, 150}},
    {U"学校", {210, 140, 60}},   {U"商店街", {220, 90, 90}}, {U"神社", {200, 60, 50}}, {U"港", {40, 110, 170}},
    {U"公園", {100, 170, 110}}, {U"図書館", {150, 100, 70}},
};

CDemoCanvas TownMap(CLabelWriter& writer) {
  CDemoCanvas im(800, 600, 0, 255);
  // Meadow with gentle patches; the sea in the lower right behind a sandy shore.
  auto shore = [](double x) { return 430 + 60 * std::sin(x / 90.0); };
  auto river = [](double y) { return 300 - 0.45 * y + 40 * std::sin(y / 70.0); };
  im.SetEach([&](int x, int y) {
    const double patch = 0.5 + 0.25 * std::sin(x / 53.0) * std::cos(y / 41.0) + 0.04 * Noise(x, y);
    SColour c = Mix({150, 196, 120}, {118, 170, 100}, patch);
    // The hill in the top middle: lighter rings.
    const double hill = std::hypot((x - 430.0) / 1.6, y - 40.0);
    if (hill < 170) c = Mix(c, {196, 214, 140}, 0.35 * (1 - hill / 170) + 0.08 * (int(hill / 22) % 2));
    const double coast = shore(x) + (800 - x) * 0.25;
    if (x > 640 && y > coast - 10) c = Mix({230, 214, 168}, c, std::clamp((coast - y) / 10, 0.0, 1.0));
    if (x > 640 && y > coast + 8) c = Mix({70, 140, 200}, {40, 96, 170}, std::clamp((y - coast) / 160, 0.0, 1.0));
    // The river from the hills down to the lower left, blue with a light bank.
    const double d = std::abs(x - river(y));
    if (y > 60 && d < 22) c = d < 16 ? Mix({90, 160, 220}, {70, 130, 200}, d / 16) : Mix({210, 200, 160}, c, (d - 16) / 6);
    return RgbRound(c);
  });
  // The railway along the top right: sleepers and two rails.
  for (int x = 470; x < 800; x += 9) im.Paint(RoundRect(x, 72, x + 4, 86, 1), Flat({120, 90, 60}), 1, x, 70, x + 5, 88);
  for (const double ry : {75.5, 82.5})
    im.Paint(RoundRect(470, ry - 1, 800, ry + 1, 0), Flat({90, 90, 100}), 1, 468, int(ry) - 2, 800, int(ry) + 3);
  // The forest's trees in the top left and a few in the park on the right.
  auto tree = [&](double cx, double cy, double r) {
    im.Paint(Circle(cx + 2, cy + 3, r), Flat({40, 80, 40}), 0.4, int(cx - r), int(cy - r), int(cx + r + 4), int(cy + r + 5));
    im.Paint(Circle(cx, cy, r), Vertical({90, 160, 80}, {40, 110, 60}, cy - r, cy + r), 1, int(cx - r - 1),
             int(cy - r - 1), int(cx + r + 1), int(cy + r + 1));
  };
  for (int i = 0; i < 26; ++i) {
    const double cx = 12 + std::fmod(i * 47.3, 230), cy = 14 + std::fmod(i * 29.7, 50) + (i % 3) * 60;
    if (cx > 60 && cx < 222 && cy > 56 && cy < 178) continue;  // the forest's box
    tree(cx, cy, 9 + i % 4);
  }
  for (int i = 0; i < 7; ++i) tree(690 + std::fmod(i * 23.0, 90), 250 + std::fmod(i * 17.0, 40), 7 + i % 3);
  // Houses scattered between the places, clear of the boxes, the river, the sea and the railway.
  const int boxes[10][2] = {{65, 61}, {123, 482}, {352, 7}, {592, 92}, {293, 324},
                            {303, 180}, {12, 243}, {512, 486}, {518, 296}, {345, 470}};
  for (int i = 0; i < 120; ++i) {
    const double hx = 20 + (Noise(i, 7) + 1) * 370, hy = 20 + (Noise(i, 11) + 1) * 270;
    bool clear = std::abs(hx + 9 - river(hy)) > 34 && !(hx > 620 && hy > shore(hx) - 40) &&
                 !(hx > 450 && hy > 50 && hy < 100) && !(hx > 660 && hy < 80);  // the railway, the menu corner
    for (const auto& b : boxes)
      if (hx > b[0] - 34 && hx < b[0] + 160 && hy > b[1] - 26 && hy < b[1] + 122) clear = false;
    if (!clear) continue;
    const SColour roof = i % 3 == 0 ? SColour{190, 90, 70} : i % 3 == 1 ? SColour{80, 110, 170} : SColour{150, 110, 80};
    im.Paint(RoundRect(hx + 2, hy + 3, hx + 20, hy + 17, 1), Flat({40, 70, 40}), 0.3, int(hx), int(hy), int(hx) + 22,
             int(hy) + 19);
    im.Paint(RoundRect(hx, hy, hx + 18, hy + 14, 1), Flat({236, 226, 206}), 1, int(hx), int(hy), int(hx) + 19, int(hy) + 15);
    im.Paint(RoundRect(hx + 7, hy + 6, hx + 11, hy + 14, 0), Flat({120, 90, 60}), 1, int(hx) + 6, int(hy) + 5,
             int(hx) + 12, int(hy) + 15);
    im.Paint(Triangle(hx - 3, hy + 1, hx + 21, hy + 1, hx + 9, hy - 9), Flat(roof), 1, int(hx) - 4, int(hy) - 10,
             int(hx) + 22, int(hy) + 2);
  }
  // A compass in the lower left margin and the map's title in the bottom right corner.
  im.Paint(Circle(40, 560, 20), Flat(kPaper), 0.85, 18, 538, 62, 582);
  im.Paint(Triangle(40, 542, 35, 560, 45, 560), Flat(kRed), 1, 30, 540, 50, 562);
  im.Paint(Triangle(40, 578, 35, 560, 45, 560), Flat(kInk), 1, 30, 558, 50, 580);
  writer.Write(im, U"まちの地図", 790, 584, 18, kCream, kDeepNavy, CLabelWriter::kRight);
  return im;
}

// The box behind a place: a cream panel with a soft rim (drawn at half strength).
CDemoCanvas BoxBackground() {
  CDemoCanvas im(153, 112);
  im.Paint(RoundRect(1, 1, 152, 111, 12), Vertical(kPaper, {232, 224, 204}, 0, 112));
  im.Paint(Frame(1, 1, 152, 111, 12, 3), Flat({120, 100, 80}));
  return im;
}

// The cursor over the place under the pointer (drawn at 30%): a bright panel with a gold rim.
CDemoCanvas Cursor() {
  CDemoCanvas im(153, 112);
  im.Paint(RoundRect(0, 0, 153, 112, 13), Flat({255, 252, 220}));
  im.Paint(Frame(0, 0, 153, 112, 13, 6), Flat({255, 200, 60}));
  return im;
}

// A place's little picture in the right half of its button.
void PlaceIcon(CDemoCanvas& im, int place, double cx, double cy, int oy) {
  const int x0 = int(cx) - 28, y0 = oy, x1 = int(cx) + 28, y1 = oy + 102;
  auto paint = [&](const Shape& s, SColour c) { im.Paint(s, Flat(c), 1, x0, y0, x1, y1); };
  const SColour dark{50, 50, 60}, white{250, 250, 250};
  switch (place) {
    case 1:  // forest: two trees
      paint(RoundRect(cx - 10, cy + 4, cx - 6, cy + 20, 1), {110, 80, 50});
      paint(RoundRect(cx + 8, cy + 6, cx + 12, cy + 20, 1), {110, 80, 50});
      paint(Triangle(cx - 22, cy + 8, cx + 6, cy + 8, cx - 8, cy - 22), {50, 130, 70});
      paint(Triangle(cx - 4, cy + 10, cx + 24, cy + 10, cx + 10, cy - 14), {80, 160, 80});
      break;
    case 2:  // river: waves
      for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 4; ++k)
          paint(Ring(cx - 15 + k * 10, cy - 8 + i * 10, 4, 6.5), {60, 130, 210});
      break;
    case 3:  // hill with the sun
      paint(Circle(cx + 12, cy - 12, 8), {250, 180, 60});
      paint(Circle(cx - 4, cy + 30, 30), {120, 170, 70});
      break;
    case 4:  // station: a train
      paint(RoundRect(cx - 22, cy - 14, cx + 22, cy + 10, 5), {200, 70, 70});
      for (int k = 0; k < 3; ++k) paint(RoundRect(cx - 17 + k * 13, cy - 9, cx - 8 + k * 13, cy - 1, 1), white);
      paint(Circle(cx - 12, cy + 13, 4), dark);
      paint(Circle(cx + 12, cy + 13, 4), dark);
      break;
    case 5:  // school: a building with a clock
      paint(RoundRect(cx - 22, cy - 8, cx + 22, cy + 20, 1), {240, 226, 190});
      paint(Triangle(cx - 10, cy - 8, cx + 10, cy - 8, cx, cy - 22), {190, 90, 60});
      paint(Ring(cx, cy - 1, 4, 5.5), dark);
      for (int k = 0; k < 4; ++k) paint(RoundRect(cx - 19 + k * 11, cy + 8, cx - 13 + k * 11, cy + 15, 0), {110, 150, 200});
      break;
    case 6:  // shopping street: striped awnings
      for (int k = 0; k < 3; ++k) {
        const double sx = cx - 24 + k * 16;
        paint(RoundRect(sx, cy - 6, sx + 15, cy + 20, 0), {245, 235, 215});
        paint(Triangle(sx - 1, cy - 6, sx + 16, cy - 6, sx + 7.5, cy - 16), k == 1 ? SColour{60, 140, 200} : SColour{220, 80, 80});
      }
      break;
    case 7:  // shrine: a torii gate
      paint(RoundRect(cx - 24, cy - 18, cx + 24, cy - 13, 2), {200, 50, 40});
      paint(RoundRect(cx - 18, cy - 8, cx + 18, cy - 5, 1), {200, 50, 40});
      paint(RoundRect(cx - 15, cy - 14, cx - 10, cy + 22, 1), {200, 50, 40});
      paint(RoundRect(cx + 10, cy - 14, cx + 15, cy + 22, 1), {200, 50, 40});
      break;
    case 8:  // harbour: a boat on the water
      paint(Triangle(cx - 2, cy - 22, cx - 2, cy + 4, cx + 18, cy + 4), white);
      paint(RoundRect(cx - 3, cy - 22, cx - 1, cy + 8, 0), dark);
      paint(Triangle(cx - 22, cy + 8, cx + 22, cy + 8, cx + 14, cy + 18), {170, 90, 50});
      paint(RoundRect(cx - 26, cy + 20, cx + 26, cy + 24, 2), {60, 130, 210});
      break;
    case 9:  // park: a fountain
      paint(RoundRect(cx - 22, cy + 10, cx + 22, cy + 20, 4), {150, 150, 160});
      paint(RoundRect(cx - 2, cy - 8, cx + 2, cy + 12, 1), {150, 150, 160});
      paint(Ring(cx - 6, cy - 6, 8, 10), {90, 170, 230});
      paint(Ring(cx + 6, cy - 6, 8, 10), {90, 170, 230});
      break;
    default:  // library: an open book
      paint(Triangle(cx, cy - 6, cx - 24, cy - 14, cx - 24, cy + 14), {250, 246, 230});
      paint(Triangle(cx, cy - 6, cx - 24, cy + 14, cx, cy + 20), {250, 246, 230});
      paint(Triangle(cx, cy - 6, cx + 24, cy - 14, cx + 24, cy + 14), {240, 234, 214});
      paint(Triangle(cx, cy - 6, cx + 24, cy + 14, cx, cy + 20), {240, 234, 214});
      paint(RoundRect(cx - 1, cy - 6, cx + 1, cy + 20, 0), {120, 90, 60});
      break;
  }
}

// The ten place buttons, 124x102, stacked: a coloured tile with the name along the top and the
// place's picture on the right (the character's portrait covers the lower left).
CDemoCanvas PlaceButtons(CLabelWriter& writer) {
  CDemoCanvas im(124, 102 * 10);
  for (int p = 1; p <= 10; ++p) {
    const int oy = 102 * (p - 1);
    const SColour c = kPlaces[p - 1].colour;
    im.Paint(RoundRect(2, oy + 2, 122, oy + 100, 12), Vertical(Mix(c, kPaper, 0.55), Mix(c, kPaper, 0.8), oy, oy + 102), 1,
             0, oy, 124, oy + 102);
    im.Paint(Frame(2, oy + 2, 122, oy + 100, 12, 2.5), Flat(Mix(c, kInk, 0.3)), 1, 0, oy, 124, oy + 102);
    im.Paint(RoundRect(8, oy + 6, 116, oy + 34, 9), Flat(Mix(c, kInk, 0.15)), 1, 0, oy, 124, oy + 102);
    writer.Write(im, kPlaces[p - 1].name, 62, oy + 20, 20, kCream, Mix(c, kInk, 0.6));
    PlaceIcon(im, p, 92, oy + 66, oy);
  }
  return im;
}

// A character's portrait, 116x66: a card with a smiling face, the hair in the character's colour
// and the name beside it.
CDemoCanvas Portrait(CLabelWriter& writer, const std::u32string& name, SColour hair, SColour clothes, bool longHair) {
  CDemoCanvas im(116, 66);
  im.Paint(RoundRect(1, 1, 115, 65, 10), Vertical(kPaper, Mix(hair, kPaper, 0.75), 0, 66));
  im.Paint(Frame(1, 1, 115, 65, 10, 2), Flat(Mix(hair, kInk, 0.4)));
  const Shape card = RoundRect(3, 3, 113, 63, 8);
  auto paint = [&](const Shape& s, SColour c) {
    im.Paint([&](double x, double y) { return card(x, y) && s(x, y); }, Flat(c), 1, 3, 3, 113, 63);
  };
  if (longHair) paint(RoundRect(14, 18, 50, 64, 12), Mix(hair, kInk, 0.15));
  paint(Circle(32, 74, 22), clothes);                                   // shoulders
  paint(Circle(32, 32, 17), {252, 226, 206});                           // face
  paint(Minus(Circle(32, 27, 19), Circle(32, 37, 17.5)), hair);         // hair and fringe
  paint(Circle(25.5, 34, 2.4), kInk);                                   // eyes
  paint(Circle(38.5, 34, 2.4), kInk);
  paint(Circle(23, 39, 2.6), {250, 170, 170});                          // blush
  paint(Circle(41, 39, 2.6), {250, 170, 170});
  paint(Minus(Circle(32, 39, 4), Circle(32, 37.5, 4)), {170, 80, 80});  // smile
  writer.Write(im, name, 83, 33, name.size() > 1 ? 15 : 22, kInk, kPaper);
  return im;
}

}  // namespace

int main(int argc, char** argv) {
  const CPictureFolder folder("orvalle_demo_town", argc, argv);
  CLabelWriter writer;
  // Without the font no picture is written.
  bool ok = writer.Open(folder) && folder.Save("days_bg", CalendarPage(writer), false);
  ok = ok && folder.Save("ta_days_month", MonthSheet(writer), true) && folder.Save("ta_days_day", DaySheet(writer), true);
  ok = ok && folder.Save("ta_days_nokori1", Words(writer, U"あと", 54, 40, 26), true) &&
       folder.Save("ta_days_nokori2", Words(writer, U"日", 30, 40, 28), true) &&
       folder.Save("ta_days_day2", Digits(writer), true);
  ok = ok && folder.Save("idou_bg", TownMap(writer), false) && folder.Save("ta_idou_btnbg", BoxBackground(), true) &&
       folder.Save("ta_idou_cur", Cursor(), true) && folder.Save("ta_idou_bt", PlaceButtons(writer), true);
  // The demo's characters in the order of kvrdir\charaname.txt.
  ok = ok && folder.Save("ta_idou_chr1", Portrait(writer, U"晴", {60, 50, 60}, {80, 100, 160}, false), true) &&
       folder.Save("ta_idou_chr2", Portrait(writer, U"アキ", {200, 120, 60}, {220, 200, 90}, false), true) &&
       folder.Save("ta_idou_chr3", Portrait(writer, U"春香", {230, 150, 170}, {240, 240, 250}, true), true) &&
       folder.Save("ta_idou_chr4", Portrait(writer, U"莉子", {110, 70, 50}, {200, 90, 110}, true), true) &&
       folder.Save("ta_idou_chr5", Portrait(writer, U"楓", {150, 50, 40}, {90, 140, 90}, true), true);
  return ok ? 0 : 1;
}
