#pragma once
// A small built-in 5x7 pixel font for the demo's pictures: capitals, digits and a few signs.
#include <cstdint>

#include "demo/common/CDemoCanvas.h"
#include "demo/common/DemoShapes.h"

class CPixelFont {
 public:
  // Seven rows of five bits, high bit on the left; a box for characters the font lacks.
  static const char* Rows(char c);
  // Text in cells of `scale` pixels a dot, six dots a character, with a drop shadow half a cell
  // (at least a pixel) down and right.
  static void Draw(CDemoCanvas& canvas, int x, int y, const char* text, int scale, std::uint32_t colour,
                   std::uint32_t shadow);
  // The drawn width of the text, without the gap after its last character.
  static int Width(const char* text, int scale);
  // A character's pattern stretched over the box from (x, y), w x h, as a shape.
  static DemoShapes::Shape Glyph(char c, double x, double y, double w, double h);
};
