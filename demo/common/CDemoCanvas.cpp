/*
 * Keeps one packed colour per pixel plus a separate alpha plane, both indexed row by row. Paint
 * blends antialiased shapes into both planes with the "over" rule. WritePng hands the colour plane
 * to the PNG writer and adds the alpha plane only when asked.
 */
#include "demo/common/CDemoCanvas.h"

#include <algorithm>
#include <cmath>

#include "platform/CPngFile.h"

using DemoColour::SColour;

namespace {
// Fraction of a pixel inside a shape, from 4x4 samples.
double Coverage(const DemoShapes::Shape& inside, int x, int y) {
  // Samples the centres of a 4x4 grid inside the pixel, so a pixel with 8 of its 16 samples inside
  // gets 0.5.
  int n = 0;
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) n += inside(x + (i + 0.5) / 4, y + (j + 0.5) / 4) ? 1 : 0;
  return n / 16.0;
}
}  // namespace

CDemoCanvas::CDemoCanvas(int width, int height, std::uint32_t fill, std::uint8_t alpha)
    : m_width(width),
      m_height(height),
      m_pixels(static_cast<std::size_t>(width) * height, fill),
      m_alpha(m_pixels.size(), alpha) {}

void CDemoCanvas::SetEach(const std::function<std::uint32_t(int x, int y)>& colourAt) {
  for (int y = 0; y < m_height; ++y)
    for (int x = 0; x < m_width; ++x) At(x, y) = colourAt(x, y);
}

void CDemoCanvas::Paint(const DemoShapes::Shape& inside, const DemoShapes::Fill& colour, double opacity, int x0,
                        int y0, int x1, int y1) {
  // A negative right or bottom bound means "to the edge". The clamp that follows keeps the loops
  // on the canvas.
  if (x1 < 0) x1 = m_width;
  if (y1 < 0) y1 = m_height;
  x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::min(x1, m_width), y1 = std::min(y1, m_height);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      // The source's alpha is coverage times opacity. When it is zero, the pixel's colour and
      // alpha stay as they were.
      const double c = Coverage(inside, x, y) * opacity;
      if (c <= 0) continue;
      const double da = Alpha(x, y) / 255.0;
      // This is "over" alpha: c 0.5 painted on da 0.5 gives 0.75.
      const double oa = c + da * (1 - c);
      const SColour src = colour(x + 0.5, y + 0.5), dst = DemoColour::Unpack(At(x, y));
      // Dividing by oa turns the weighted sum back into a plain colour. Over alpha 0 the result is
      // exactly src.
      const SColour out = oa > 0 ? SColour{(src.r * c + dst.r * da * (1 - c)) / oa, (src.g * c + dst.g * da * (1 - c)) / oa,
                                           (src.b * c + dst.b * da * (1 - c)) / oa}
                                 : src;
      At(x, y) = DemoColour::RgbRound(out);
      Alpha(x, y) = static_cast<std::uint8_t>(std::lround(oa * 255));
    }
}

bool CDemoCanvas::WritePng(const std::string& path, bool withAlpha) const {
  // The stride is m_width. A null alpha pointer asks for RGB.
  return CPngFile::WriteRgb(path, m_pixels.data(), m_width, m_height, m_width, withAlpha ? m_alpha.data() : nullptr);
}
