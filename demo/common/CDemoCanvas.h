#pragma once
// A picture being drawn by one of the demo's generators: 0x00RRGGBB pixels and an alpha plane,
// written out as PNG for orvalle-dwq to convert.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "demo/common/DemoShapes.h"

class CDemoCanvas {
 public:
  // A fresh canvas is transparent (alpha 0) unless told otherwise; painting makes it opaque.
  CDemoCanvas(int width, int height, std::uint32_t fill = 0, std::uint8_t alpha = 0);

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  std::uint32_t& At(int x, int y) { return m_pixels[Index(x, y)]; }
  std::uint8_t& Alpha(int x, int y) { return m_alpha[Index(x, y)]; }
  // Sets a pixel's colour; points off the canvas are ignored.
  void Set(int x, int y, std::uint32_t colour) {
    if (x >= 0 && y >= 0 && x < m_width && y < m_height) m_pixels[Index(x, y)] = colour;
  }

  // Sets every pixel, row by row, to colourAt(x, y).
  void SetEach(const std::function<std::uint32_t(int x, int y)>& colourAt);

  // Paints a shape "over" the canvas with its own opacity, each pixel covered by the share of
  // 4x4 samples inside the shape, only within the box [x0, x1) x [y0, y1) (x1, y1 < 0: to the
  // edge).
  void Paint(const DemoShapes::Shape& inside, const DemoShapes::Fill& colour, double opacity = 1, int x0 = 0,
             int y0 = 0, int x1 = -1, int y1 = -1);

  // An RGBA PNG when withAlpha, else RGB.
  bool WritePng(const std::string& path, bool withAlpha) const;

 private:
  std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * m_width + x; }

  int m_width, m_height;
  std::vector<std::uint32_t> m_pixels;
  std::vector<std::uint8_t> m_alpha;
};
