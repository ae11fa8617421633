/*
 * Draws a label at four times its size into a private buffer through the font face. Each 4x4 block
 * of coverage is averaged and painted as one canvas pixel, in two passes: the outline first, then
 * the fill on top. Write draws with the face that Open loads.
 */
#include "demo/common/CLabelWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

bool CLabelWriter::Open(const CPictureFolder& folder) {
  // Tries the named family first, then the best match for a Japanese sans-serif pattern.
  if (m_face.OpenFamily("IPAGothic") || m_face.OpenBestMatch("sans-serif:lang=ja")) return true;
  folder.Complain("no Japanese font is installed (fonts-ipafont-gothic)");
  return false;
}

int CLabelWriter::Width(const std::u32string& text, int height) {
  int w = 0;
  // Code points below 0x100 count as half width, and all others count as full width.
  for (char32_t c : text) w += c < 0x100 ? height / 2 : height;
  return w;
}

void CLabelWriter::Write(CDemoCanvas& canvas, const std::u32string& text, double x, double cy, int height,
                         DemoColour::SColour fill, DemoColour::SColour edge, Align align, double edgeOpacity) {
  const int k = 4;
  const int cellH = height * k;
  m_face.SetCellHeight(cellH);
  const int width = Width(text, cellH);
  // A margin of 4 target pixels (16 large ones) on each side leaves room for the outline.
  const int W = width + 8 * k, H = cellH + 8 * k;
  std::vector<std::uint32_t> px(static_cast<std::size_t>(W) * H, 0);
  std::vector<std::uint8_t> cov(px.size(), 0);
  SGlyphTarget target{px.data(), cov.data(), W, W, H};
  int pen = 4 * k;
  for (char32_t c : text) {
    m_face.DrawChar(c, pen, 4 * k, 1, target);
    pen += c < 0x100 ? cellH / 2 : cellH;
  }
  // The 4-pixel shifts cancel the margin, so the text's own edge lands on x.
  const double left = align == kLeft ? x - 4 : align == kRight ? x - W / double(k) + 4 : x - W / (2.0 * k);
  const int ox = static_cast<int>(std::lround(left)), oy = static_cast<int>(std::lround(cy - H / (2.0 * k)));
  auto sample = [&](int gx, int gy) {
    int n = 0;
    for (int j = 0; j < k; ++j)
      for (int i = 0; i < k; ++i) {
        const int sx = gx * k + i, sy = gy * k + j;
        if (sx >= 0 && sy >= 0 && sx < W && sy < H) n += cov[static_cast<std::size_t>(sy) * W + sx];
      }
    // Returns the average of the block's coverage values. Samples outside the buffer add nothing.
    return n / double(k * k);
  };
  const int gw = W / k, gh = H / k;
  for (int pass = 0; pass < 2; ++pass)
    for (int gy = 0; gy < gh; ++gy)
      for (int gx = 0; gx < gw; ++gx) {
        double c = sample(gx, gy);
        if (pass == 0) {
          // In the outline pass, each pixel takes the largest coverage in its 3x3 neighbourhood
          // times edgeOpacity, which spreads the text by one pixel.
          if (edgeOpacity <= 0) continue;
          for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) c = std::max(c, sample(gx + dx, gy + dy) * edgeOpacity);
        }
        const int x0 = ox + gx, y0 = oy + gy;
        if (c <= 0 || x0 < 0 || y0 < 0 || x0 >= canvas.Width() || y0 >= canvas.Height()) continue;
        // The shape covers everything, so Coverage is full and c becomes the opacity of this
        // single pixel.
        canvas.Paint([](double, double) { return true; }, DemoShapes::Flat(pass == 0 ? edge : fill), c, x0, y0, x0 + 1,
                     y0 + 1);
      }
}
