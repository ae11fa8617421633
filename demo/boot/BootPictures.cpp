// Draws the demo's boot pictures as PNG files (our own drawings): two logos, the title and extras
// backgrounds and their button sheets. Labels use the small built-in pixel font.
#include "demo/boot/BootPictures.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "demo/common/CDemoCanvas.h"
#include "demo/common/CPictureFolder.h"
#include "demo/common/CPixelFont.h"
#include "demo/common/DemoColour.h"

namespace {

using DemoColour::MixFloor;
using DemoColour::RgbFloor;

// Logo 1: the engine's name over a ring of light. Logo 2: the demo's maker line.
CDemoCanvas Logo(int which) {
  CDemoCanvas im(800, 600);
  im.SetEach([&](int x, int y) {
    const double d = std::hypot(x - 400.0, y - 260.0);
    const double ring = std::exp(-std::pow((d - 150) / 18, 2));
    const double glow = std::exp(-d / 260);
    return RgbFloor(16 + 60 * glow + 200 * ring * (which == 1), 24 + 70 * glow + 150 * ring,
                    48 + 90 * glow + 120 * ring * (which == 2 ? 1.5 : 1));
  });
  const char* title = which == 1 ? "ORVALLE" : "DEMO GAME";
  const char* line = which == 1 ? "AN OPEN ENGINE" : "MADE WITH ORVALLE";
  const std::uint32_t shadow = RgbFloor(8, 12, 24);
  CPixelFont::Draw(im, 400 - CPixelFont::Width(title, 10) / 2, 225, title, 10, RgbFloor(250, 244, 230), shadow);
  CPixelFont::Draw(im, 400 - CPixelFont::Width(line, 4) / 2, 460, line, 4, RgbFloor(200, 210, 240), shadow);
  return im;
}

// Title backgrounds: a dusk town of simple houses under a gradient sky.
CDemoCanvas TitleBackground(bool extras) {
  CDemoCanvas im(800, 600);
  im.SetEach([&](int, int y) {
    const double t = y / 599.0;
    return extras ? MixFloor(RgbFloor(30, 60, 110), RgbFloor(150, 120, 170), t)
                  : MixFloor(RgbFloor(40, 30, 90), RgbFloor(240, 150, 90), t);
  });
  for (int i = 0; i < 12; ++i) {
    const int hx = 20 + i * 68, hw = 50 + (i * 7) % 20, hh = 90 + (i * 37) % 80;
    const int base = 600;
    for (int y = base - hh; y < base; ++y)
      for (int x = hx; x < hx + hw; ++x) im.Set(x, y, RgbFloor(30 + i * 3, 28 + i * 2, 45 + i * 4));
    for (int r = 0; r < 30; ++r)
      for (int x = hx - 4 + r; x < hx + hw + 4 - r; ++x) im.Set(x, base - hh - r, RgbFloor(60 + i * 4, 40, 50));
    // lit windows
    for (int wy = base - hh + 20; wy < base - 20; wy += 26)
      for (int wx = hx + 8; wx < hx + hw - 12; wx += 18)
        if ((wx * 13 + wy * 7 + i) % 3 != 0)
          for (int y = wy; y < wy + 10; ++y)
            for (int x = wx; x < wx + 8; ++x) im.Set(x, y, RgbFloor(250, 220, 140));
  }
  const char* name = extras ? "EXTRAS" : "ORVALLE";
  CPixelFont::Draw(im, 60, 80, name, 12, RgbFloor(255, 250, 235), RgbFloor(20, 10, 30));
  return im;
}

// A sheet of buttons: button i in row i, the normal frame at x 0 and the hover frame beside it.
// The top-left pixel is the key colour, so the corners stay transparent.
CDemoCanvas ButtonSheet(const std::vector<const char*>& labels) {
  const int w = 200, h = 44;
  const std::uint32_t key = RgbFloor(255, 0, 255);
  CDemoCanvas im(2 * w, h * static_cast<int>(labels.size()), key);
  for (size_t i = 0; i < labels.size(); ++i)
    for (int frame = 0; frame < 2; ++frame) {
      const int ox = frame * w, oy = static_cast<int>(i) * h;
      for (int y = 3; y < h - 3; ++y)
        for (int x = 3; x < w - 3; ++x) {
          const bool edge = y < 5 || y >= h - 5 || x < 5 || x >= w - 5;
          const double t = (y - 3) / double(h - 6);
          std::uint32_t c = frame ? MixFloor(RgbFloor(255, 220, 150), RgbFloor(230, 150, 80), t)
                                  : MixFloor(RgbFloor(70, 80, 130), RgbFloor(30, 35, 70), t);
          if (edge) c = frame ? RgbFloor(255, 250, 230) : RgbFloor(180, 190, 230);
          im.Set(ox + x, oy + y, c);
        }
      const int tw = CPixelFont::Width(labels[i], 3);
      CPixelFont::Draw(im, ox + (w - tw) / 2, oy + (h - 21) / 2, labels[i], 3,
                       frame ? RgbFloor(60, 30, 10) : RgbFloor(240, 240, 255),
                       frame ? RgbFloor(255, 240, 200) : RgbFloor(10, 10, 30));
    }
  return im;
}

}  // namespace

bool DrawBootPictures(const CPictureFolder& folder) {
  const bool ok = folder.Save("logo1", Logo(1), false) && folder.Save("logo2", Logo(2), false) &&
                  folder.Save("title_bg", TitleBackground(false), false) &&
                  folder.Save("title_bg2", TitleBackground(true), false) &&
                  folder.Save("ta_title_bt1", ButtonSheet({"NEW GAME", "LOAD", "CONFIG", "EXTRAS", "QUIT"}), false) &&
                  folder.Save("ta_title_bt2", ButtonSheet({"GALLERY", "SCENES", "MUSIC", "BACK"}), false);
  return ok;
}
