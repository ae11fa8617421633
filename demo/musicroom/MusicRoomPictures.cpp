// Draws the demo's music room as PNG files (our own procedural drawings): the background with the
// list panel, the status plate and the volume track; the transport sheet (five buttons, normal
// on the left, lit 85 pixels to the right); the eight frames of the row highlight; the digits of
// the time and track number; the list arrows. The build turns them into DWQ files.
#include "demo/musicroom/MusicRoomPictures.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "demo/common/CDemoCanvas.h"
#include "demo/common/CLabelWriter.h"
#include "demo/common/CPictureFolder.h"
#include "demo/common/CPixelFont.h"
#include "demo/common/DemoColour.h"
#include "demo/common/DemoShapes.h"

namespace {

using namespace DemoColour;
using namespace DemoShapes;

const SColour kNavy{22, 34, 70}, kDeepNavy{10, 16, 38}, kGold{226, 196, 120}, kCream{250, 244, 226},
    kViolet{130, 100, 200}, kMint{120, 210, 190};

// The screen's fixed places (the room's layout is not read from a file).
constexpr int kListX = 76, kListY = 199, kListW = 294, kRowStep = 26, kRows = 8;
constexpr int kStatusY = 101;
constexpr int kTransportX = 66, kTransportY = 133;
constexpr int kBarX = 53, kBarY = 464, kBarW = 338, kBarH = 19;
constexpr int kButtonW[5] = {72, 85, 72, 40, 42};

CDemoCanvas Background(CLabelWriter& writer) {
  CDemoCanvas im(800, 600, 0, 255);
  im.SetEach([&](int x, int y) {
    SColour c = Mix({40, 36, 90}, kDeepNavy, y / 599.0);
    // Faint staves across the right half.
    const double wave = 300 + 40 * std::sin(x / 70.0);
    for (int line = 0; line < 5; ++line)
      if (std::abs(y - (wave + 14 * line)) < 0.8 && x > 420) c = Mix(c, kGold, 0.25);
    return RgbRound(Mix(c, kViolet, 0.05 + 0.04 * std::sin((x - y) / 80.0)));
  });
  im.Paint(RoundRect(-20, 18, 300, 62, 20), Vertical(Mix(kViolet, kNavy, 0.2), Mix(kViolet, kDeepNavy, 0.6), 18, 62), 0.9);
  im.Paint(RoundRect(-20, 60, 300, 62.5, 0), Flat(kGold));
  writer.Write(im, U"音楽鑑賞", 32, 40, 28, kCream, kDeepNavy, CLabelWriter::kLeft);
  writer.Write(im, U"MUSIC", 32 + CLabelWriter::Width(U"音楽鑑賞", 28) + 14, 44, 14, kGold, kDeepNavy, CLabelWriter::kLeft);

  auto panel = [&](double x0, double y0, double x1, double y1) {
    im.Paint(RoundRect(x0, y0, x1, y1, 10), Flat({6, 8, 24}), 0.6);
    im.Paint(Frame(x0, y0, x1, y1, 10, 1.2), Flat(Mix(kGold, kNavy, 0.4)));
  };
  // The status plate: track number at 162, minutes at 276, seconds at 334, all 22 high.
  panel(56, 90, 390, 128);
  writer.Write(im, U"No.", 154, kStatusY + 11, 14, kGold, kDeepNavy, CLabelWriter::kRight);
  writer.Write(im, U"残り", 268, kStatusY + 11, 13, kGold, kDeepNavy, CLabelWriter::kRight);
  im.Paint(Circle(321, kStatusY + 7, 2), Flat(kCream));
  im.Paint(Circle(321, kStatusY + 15, 2), Flat(kCream));
  // The transport strip under the buttons.
  im.Paint(RoundRect(kTransportX - 4, kTransportY - 3, 385, kTransportY + 32, 8), Flat({4, 6, 18}), 0.7);
  // The list: eight rows between the arrows.
  panel(kListX - 10, 178, kListX + kListW + 10, 436);
  for (int r = 1; r < kRows; ++r) {
    const double y = kListY + kRowStep * r - 0.5;
    im.Paint(RoundRect(kListX + 12, y, kListX + kListW - 12, y + 1, 0), Flat(Mix(kGold, kNavy, 0.6)), 0.6);
  }
  // The volume track.
  writer.Write(im, U"音量", kBarX, kBarY - 14, 14, kCream, kDeepNavy, CLabelWriter::kLeft);
  im.Paint(RoundRect(kBarX - 2, kBarY - 2, kBarX + kBarW + 2, kBarY + kBarH + 2, 6), Flat({4, 6, 16}), 0.9);
  im.Paint(Frame(kBarX - 2, kBarY - 2, kBarX + kBarW + 2, kBarY + kBarH + 2, 6, 1), Flat(Mix(kGold, kNavy, 0.3)));
  writer.Write(im, U"この画面の中だけの音量です", kBarX, kBarY + 36, 12, Mix(kCream, kMint, 0.3), kDeepNavy,
               CLabelWriter::kLeft);
  // Help on the right.
  panel(440, 120, 770, 250);
  writer.Write(im, U"曲名をクリックすると再生します", 460, 150, 14, kCream, kDeepNavy, CLabelWriter::kLeft);
  writer.Write(im, U"曲は一度だけ流れます", 460, 180, 14, kCream, kDeepNavy, CLabelWriter::kLeft);
  writer.Write(im, U"設定の「音楽」で MIDI と CD を選べます", 460, 210, 13, Mix(kCream, kMint, 0.3), kDeepNavy,
               CLabelWriter::kLeft);
  return im;
}

// Five buttons in rows 29 high: previous, play, next, pause, stop. Normal look at x 0, lit at x 85.
CDemoCanvas TransportSheet(CLabelWriter& writer) {
  CDemoCanvas im(170, 145);
  for (int b = 0; b < 5; ++b) {
    for (int lit = 0; lit < 2; ++lit) {
      const double ox = 85.0 * lit, oy = 29.0 * b, w = kButtonW[b];
      const SColour top = lit ? SColour{255, 226, 150} : Mix(kViolet, kNavy, 0.3);
      const SColour bottom = lit ? SColour{215, 140, 60} : kDeepNavy;
      const SColour ink = lit ? SColour{80, 36, 10} : kCream;
      const int x0 = int(ox), y0 = int(oy), x1 = int(ox + w), y1 = int(oy + 29);
      im.Paint(RoundRect(ox + 1, oy + 1, ox + w - 1, oy + 28, 7), Vertical(top, bottom, oy, oy + 29), 1, x0, y0, x1, y1);
      im.Paint(Frame(ox + 1, oy + 1, ox + w - 1, oy + 28, 7, 1.2), Flat(kGold), 1, x0, y0, x1, y1);
      const double cx = ox + w / 2, cy = oy + 14.5;
      Shape icon;
      switch (b) {
        case 0:
          icon = Union({RoundRect(cx - 13, cy - 6, cx - 10, cy + 6, 0), Triangle(cx - 10, cy, cx - 1, cy - 6, cx - 1, cy + 6),
                        Triangle(cx - 1, cy, cx + 8, cy - 6, cx + 8, cy + 6)});
          break;
        case 1: icon = Triangle(cx - 26, cy - 7, cx - 26, cy + 7, cx - 14, cy); break;
        case 2:
          icon = Union({Triangle(cx - 8, cy - 6, cx - 8, cy + 6, cx + 1, cy), Triangle(cx + 1, cy - 6, cx + 1, cy + 6, cx + 10, cy),
                        RoundRect(cx + 10, cy - 6, cx + 13, cy + 6, 0)});
          break;
        case 3: icon = Union({RoundRect(cx - 6, cy - 7, cx - 2, cy + 7, 0), RoundRect(cx + 2, cy - 7, cx + 6, cy + 7, 0)}); break;
        default: icon = RoundRect(cx - 6, cy - 6, cx + 6, cy + 6, 1); break;
      }
      im.Paint(icon, Flat(ink), 1, x0, y0, x1, y1);
      if (b == 1) writer.Write(im, U"再生", cx + 9, cy, 13, ink, lit ? SColour{255, 240, 200} : kDeepNavy);
    }
  }
  return im;
}

// The selected row's highlight, 294x27, eight frames stacked: a glow whose bright spot travels.
CDemoCanvas Highlight() {
  CDemoCanvas im(kListW, 27 * 8);
  for (int f = 0; f < 8; ++f) {
    const double oy = 27.0 * f, spot = 20 + f * (kListW - 40) / 7.0;
    im.Paint(RoundRect(2, oy + 2, kListW - 2, oy + 25, 8), [=](double x, double y) {
      const double glow = std::exp(-std::pow((x - spot) / 60, 2));
      return Mix(Mix({60, 40, 120}, {40, 90, 130}, (y - oy) / 27), kGold, 0.55 * glow);
    }, 0.85, 0, int(oy), kListW, int(oy) + 27);
    im.Paint(Frame(2, oy + 2, kListW - 2, oy + 25, 8, 1), Flat(kGold), 1, 0, int(oy), kListW, int(oy) + 27);
  }
  return im;
}

// Digits 0..9 in 16x22 cells from the 5x7 pattern font, with a dark edge.
CDemoCanvas Digits() {
  CDemoCanvas im(16 * 10, 22);
  for (int g = 0; g < 10; ++g) {
    const char* rows = CPixelFont::Rows(static_cast<char>('0' + g));
    const int ox = g * 16 + 2, oy = 2, gw = 12, gh = 18;
    const Shape glyph = [=](double x, double y) {
      const double u = (x - ox) / gw * 5, v = (y - oy) / gh * 7;
      if (u < 0 || v < 0 || u >= 5 || v >= 7) return false;
      return (rows[int(v)] & (0x10 >> int(u))) != 0;
    };
    const Shape outline = [=](double x, double y) {
      for (double dy = -1.5; dy <= 1.5; dy += 1.5)
        for (double dx = -1.5; dx <= 1.5; dx += 1.5)
          if (glyph(x + dx, y + dy)) return true;
      return false;
    };
    im.Paint(outline, Flat(kDeepNavy), 1, g * 16, 0, (g + 1) * 16, 22);
    im.Paint(glyph, Vertical(kCream, Mix(kCream, kMint, 0.6), oy, oy + gh), 1, g * 16, 0, (g + 1) * 16, 22);
  }
  return im;
}

// A list arrow in five 41x20 frames: a chevron whose shine runs along it.
CDemoCanvas Arrow(bool up) {
  CDemoCanvas im(205, 20);
  for (int f = 0; f < 5; ++f) {
    const double ox = 41.0 * f;
    auto flip = [up](double y) { return up ? y : 20 - y; };
    const double shine = ox + 6 + f * 7.0;
    im.Paint(Triangle(ox + 4, flip(18.5), ox + 37, flip(18.5), ox + 20.5, flip(1.5)), Flat(kDeepNavy), 0.7, int(ox), 0,
             int(ox) + 41, 20);
    im.Paint(Triangle(ox + 6, flip(17), ox + 35, flip(17), ox + 20.5, flip(3)), [=](double x, double) {
      return Mix(kCream, kMint, std::clamp(std::abs(x - shine - 3.5) / 10, 0.0, 1.0));
    }, 1, int(ox), 0, int(ox) + 41, 20);
  }
  return im;
}

}  // namespace

bool DrawMusicRoomPictures(const CPictureFolder& folder) {
  CLabelWriter writer;
  // Without the font no picture is written.
  bool ok = writer.Open(folder) && folder.Save("bgm_bg", Background(writer), false) &&
            folder.Save("ta_bgm_bt", TransportSheet(writer), true);
  ok = ok && folder.Save("ta_bgm_selc", Highlight(), true) && folder.Save("ta_bgm_num1", Digits(), true) &&
       folder.Save("ta_bgm_cur1", Arrow(true), true) && folder.Save("ta_bgm_cur2", Arrow(false), true);
  return ok;
}
