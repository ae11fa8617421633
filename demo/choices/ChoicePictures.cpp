// Draws the demo's picture for the choice screen as a PNG file (our own drawing): the highlight
// bar's eight animation frames, a keyed sheet whose top-left pixel's colour is transparent. The
// build turns it into a DWQ file. The scroll arrows and the back button are the menus' pictures.
#include "demo/choices/ChoicePictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "demo/common/CDemoCanvas.h"
#include "demo/common/CPictureFolder.h"
#include "demo/common/DemoColour.h"

namespace {

using DemoColour::MixRound;
using DemoColour::RgbRound;

constexpr double kPi = 3.14159265358979323846;

const std::uint32_t kKey = RgbRound(255, 0, 255);

// The choice highlight bar: eight frames of 7 x `rowsPerFrame`, stacked. Columns 0-2 are the left
// cap, 3 the fill that is stretched, 4-6 the right cap; the caps have rounded corners cut out in
// the key colour. The bar's glow breathes once over the eight frames.
CDemoCanvas HighlightBar(int rowsPerFrame) {
  constexpr int kWidth = 7, kRadius = 3;
  CDemoCanvas im(kWidth, 8 * rowsPerFrame, kKey);
  const int h = rowsPerFrame;
  for (int f = 0; f < 8; ++f) {
    const double glow = 0.5 - 0.5 * std::cos(2 * kPi * f / 8);
    for (int r = 0; r < h; ++r) {
      const double t = r / double(h - 1);
      // A glassy bar: light at the top, deeper blue below, a thin bright rim.
      std::uint32_t body = MixRound(RgbRound(120, 170, 235), RgbRound(40, 80, 160), t);
      body = MixRound(body, RgbRound(150, 205, 255), 0.35 * glow);
      if (r == h / 2 - 1) body = MixRound(body, RgbRound(255, 255, 255), 0.12);
      const std::uint32_t rim = MixRound(RgbRound(190, 225, 255), RgbRound(255, 255, 255), glow);
      for (int c = 0; c < kWidth; ++c) {
        // Distance from the bar's end: column 0 and column 6 are the outermost.
        const int fromEnd = c <= 3 ? c : kWidth - 1 - c;
        const double dx = std::max(0.0, kRadius - (fromEnd + 0.5));
        const double dy = std::max({0.0, kRadius - (r + 0.5), (r + 0.5) - (h - kRadius)});
        if (c != 3 && dx * dx + dy * dy > kRadius * kRadius) continue;  // cut corner: stays key
        const bool edge = r == 0 || r == h - 1 || (c != 3 && fromEnd == 0);
        im.Set(c, f * h + r, edge ? rim : body);
      }
    }
  }
  return im;
}

}  // namespace

bool DrawChoicePictures(const CPictureFolder& folder) {
  // The bar's frame height is the choice screen's cursorSizeY in init/SelectMessage.xtx.
  return folder.Save("ta_select01", HighlightBar(28), false);
}
