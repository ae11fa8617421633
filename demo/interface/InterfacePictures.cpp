// Draws the demo game's interface pictures as PNG files (our own procedural drawings): the
// message window with its speaker mark and its click-wait cursors, the mouse pointer, the menu
// corner with its buttons, the calendar plate's sheets, the error picture, the font's text canvas
// and its sheet of special glyphs. Labels are drawn with the host's Japanese font through the
// engine's own font layer. The build turns the PNG files into DWQ files with orvalle-dwq.
#include "demo/interface/InterfacePictures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "demo/common/CDemoCanvas.h"
#include "demo/common/CLabelWriter.h"
#include "demo/common/CPictureFolder.h"
#include "demo/common/DemoColour.h"
#include "demo/common/DemoShapes.h"

namespace {

using namespace DemoColour;
using namespace DemoShapes;

const SColour kNavy{22, 34, 70}, kDeepNavy{10, 16, 38}, kGold{226, 196, 120}, kCream{250, 244, 226}, kSky{120, 170, 230};

// The message window: a deep blue panel with a gold rim.
CDemoCanvas MessageWindow() {
  CDemoCanvas im(768, 174);
  im.Paint(RoundRect(1, 1, 767, 173, 14), [](double, double y) { return Mix(kNavy, kDeepNavy, y / 174); });
  im.Paint(Minus(RoundRect(1, 1, 767, 173, 14), RoundRect(4, 4, 764, 170, 11)), Flat(kGold));
  im.Paint(Minus(RoundRect(8, 8, 760, 166, 8), RoundRect(9, 9, 759, 165, 7)), Flat(Mix(kGold, kNavy, 0.55)));
  // A sprig in the left margin.
  im.Paint(Circle(40, 50, 9), Flat({236, 150, 170}));
  im.Paint(Circle(40, 50, 3.5), Flat(kGold));
  im.Paint(RoundRect(39, 58, 41, 140, 1), Flat({110, 150, 100}));
  im.Paint(Circle(48, 96, 6), Flat({110, 150, 100}));
  return im;
}

// The speaker mark, drawn over the window at its corner while someone speaks: a fading rule under
// the speaker line, which starts at (86, 31) in the window.
CDemoCanvas SpeakerMark() {
  CDemoCanvas im(384, 60);
  for (int x = 80; x < 380; ++x)
    im.Paint(RoundRect(x, 57, x + 1, 58.5, 0), Flat(kGold), 1.0 - (x - 80) / 300.0, x, 56, x + 1, 59);
  return im;
}

// The click-wait cursor: a soft downward arrow; automatic mode shows a double arrow in orange.
CDemoCanvas WaitCursor(bool automatic) {
  CDemoCanvas im(55, 53);
  const SColour c = automatic ? SColour{255, 170, 60} : kCream;
  im.Paint(Circle(27.5, 26.5, 20), Flat(Mix(kNavy, kSky, 0.35)), 0.55);
  if (automatic) {
    im.Paint(Triangle(16, 14, 39, 14, 27.5, 26), Flat(c));
    im.Paint(Triangle(16, 26, 39, 26, 27.5, 38), Flat(c));
  } else {
    im.Paint(Triangle(15, 17, 40, 17, 27.5, 37), Flat(c));
  }
  im.Paint(Ring(27.5, 26.5, 19, 21), Flat(kGold), 0.8);
  return im;
}

// The pointer: an arrow with a dark edge, its tip at (0, 0).
CDemoCanvas Pointer() {
  CDemoCanvas im(32, 32);
  const Shape arrow = Union({Triangle(1, 1, 1, 22, 16, 16), RoundRect(7, 14, 11.5, 27, 1.5)});
  const Shape edge = [arrow](double x, double y) {
    for (double dy = -1.2; dy <= 1.2; dy += 1.2)
      for (double dx = -1.2; dx <= 1.2; dx += 1.2)
        if (arrow(x + dx, y + dy)) return true;
    return false;
  };
  im.Paint(edge, Flat({20, 24, 40}));
  im.Paint(arrow, [](double, double y) { return Mix(kCream, {200, 214, 240}, y / 28); });
  return im;
}

// The menu corner: a gold bar along the top (base 1), the plate holding the button (base 2) and a
// bar down the right edge (base 3).
CDemoCanvas MenuBase1() {
  CDemoCanvas im(72, 7);
  im.Paint(RoundRect(2, 1, 80, 5.5, 2.2), [](double x, double) { return Mix(Mix(kGold, kNavy, 0.6), kGold, x / 72); });
  return im;
}
CDemoCanvas MenuBase3() {
  CDemoCanvas im(10, 47);
  im.Paint(RoundRect(2.5, -10, 7.5, 45, 2.4), [](double, double y) { return Mix(kGold, Mix(kGold, kNavy, 0.6), y / 47); });
  return im;
}
CDemoCanvas MenuBase2() {
  CDemoCanvas im(74, 79);
  im.Paint(RoundRect(0, -20, 90, 6, 2.5), Flat(kGold));
  im.Paint(RoundRect(66.5, -20, 71.5, 90, 2.4), Flat(kGold));
  im.Paint(Circle(33, 38, 33), [](double, double y) { return Mix({36, 52, 104}, kDeepNavy, y / 79); }, 0.85);
  im.Paint(Ring(33, 38, 31.5, 33.5), Flat(kGold));
  return im;
}

// A round button in two 54x54 frames side by side: normal and under the pointer.
CDemoCanvas RoundButton(CLabelWriter& writer, const std::u32string& label, bool backArrow) {
  CDemoCanvas im(108, 54);
  for (int f = 0; f < 2; ++f) {
    const double ox = 54.0 * f;
    const SColour top = f ? SColour{120, 170, 255} : SColour{70, 100, 180}, bottom = f ? SColour{40, 80, 170} : kNavy;
    im.Paint(Circle(ox + 27, 27, 25), [=](double, double y) { return Mix(top, bottom, y / 54); }, 1, int(ox), 0,
          int(ox) + 54, 54);
    im.Paint(Ring(ox + 27, 27, 23.5, 25.5), Flat(kGold), 1, int(ox), 0, int(ox) + 54, 54);
    if (backArrow) {
      im.Paint(Union({Triangle(ox + 12, 22, ox + 24, 12, ox + 24, 32), RoundRect(ox + 22, 18.5, ox + 40, 25.5, 3)}),
            Flat(kCream), 1, int(ox), 0, int(ox) + 54, 54);
      writer.Write(im, label, ox + 27, 39, 9, kCream, kDeepNavy);
    } else {
      for (int i = 0; i < 3; ++i)
        im.Paint(RoundRect(ox + 15, 13.5 + 6 * i, ox + 39, 16.5 + 6 * i, 1.5), Flat(kCream), 1, int(ox), 0, int(ox) + 54, 54);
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
CDemoCanvas Months(CLabelWriter& writer) {
  CDemoCanvas im(720, 36);
  for (int m = 1; m <= 12; ++m) {
    const double ox = (m - 1) * 60.0;
    im.Paint(RoundRect(ox + 1, 1, ox + 59, 35, 6), [](double, double y) { return Mix({250, 240, 220}, {230, 210, 180}, y / 36); },
          0.95, int(ox), 0, int(ox) + 60, 36);
    std::u32string label = Number(m);
    label.push_back(U'月');
    writer.Write(im, label, ox + 30, 18, 20, {140, 40, 40}, {255, 250, 240});
  }
  return im;
}
CDemoCanvas Days(CLabelWriter& writer) {
  CDemoCanvas im(1085, 33);
  for (int d = 1; d <= 31; ++d) {
    const double ox = (d - 1) * 35.0;
    writer.Write(im, Number(d), ox + 17.5, 16.5, 24, {40, 40, 60}, {255, 250, 240});
  }
  return im;
}
CDemoCanvas Weekdays(CLabelWriter& writer) {
  CDemoCanvas im(301, 21);
  const char32_t names[7] = {U'日', U'月', U'火', U'水', U'木', U'金', U'土'};
  for (int w = 0; w < 7; ++w) {
    const double ox = w * 43.0;
    const SColour c = w == 0 ? SColour{200, 40, 40} : w == 6 ? SColour{40, 70, 200} : SColour{50, 50, 60};
    writer.Write(im, std::u32string(1, names[w]), ox + 21.5, 10.5, 16, c, {255, 250, 240});
  }
  return im;
}

// The picture handed out for unknown interface pictures: a red cross on white.
CDemoCanvas ErrorPicture() {
  CDemoCanvas im(32, 32, 0xFFFFFF, 255);
  const Shape cross = [](double x, double y) { return std::abs(x - y) < 3 || std::abs(x + y - 32) < 3; };
  im.Paint(cross, Flat({220, 30, 30}));
  return im;
}

// The font's canvas: its pixels are overwritten by every line; the mask file must be opaque so
// the whole canvas can be drawn.
CDemoCanvas Canvas() { return CDemoCanvas(640, 32, 0xC0E080, 255); }

// Eleven special glyphs, 50x48 each at double resolution; any pixel that is not black is ink.
// 1 ellipsis, 2-4 the start, middle and end of a dash run (they join across cells), 5 heart,
// 6 sweat drop, 7 anger mark, 8 pointing arrow, 9 cat, 10 puff of breath, 11 rose.
CDemoCanvas GlyphSheet() {
  CDemoCanvas im(550, 48, 0, 255);
  auto glyph = [&](int g, const Shape& s) {
    const double ox = 50.0 * (g - 1);
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 50; ++x)
        if (s(x + 0.5, y + 0.5)) im.At(int(ox) + x, y) = 0xFFFFFF;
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

}  // namespace

bool DrawInterfacePictures(const CPictureFolder& folder) {
  CLabelWriter writer;
  // Without the font no picture is written.
  bool ok = writer.Open(folder) && folder.Save("ta_meswin", MessageWindow(), true) &&
            folder.Save("ta_meswin_name", SpeakerMark(), true);
  ok = ok && folder.Save("ta_mes_cur", WaitCursor(false), true) && folder.Save("ta_mes_cur2", WaitCursor(true), true);
  ok = ok && folder.Save("ta_mouse", Pointer(), true);
  ok = ok && folder.Save("ta_menubase1", MenuBase1(), true) && folder.Save("ta_menubase2", MenuBase2(), true) &&
       folder.Save("ta_menubase3", MenuBase3(), true);
  ok = ok && folder.Save("ta_menubtn", RoundButton(writer, U"MENU", false), true) &&
       folder.Save("ta_sceneback_btn", RoundButton(writer, U"BACK", true), true);
  ok = ok && folder.Save("ta_cld_month", Months(writer), true) && folder.Save("ta_cld_day", Days(writer), true) &&
       folder.Save("ta_cld_week", Weekdays(writer), true);
  ok = ok && folder.Save("error", ErrorPicture(), true) && folder.Save("w640x32", Canvas(), true) &&
       folder.Save("spfont24", GlyphSheet(), false);
  return ok;
}
