#pragma once
// Shapes and fills for painting on a CDemoCanvas: a shape says whether a point is inside, a fill
// gives the colour at a point. Coordinates are in pixels, pixel (x, y) covering [x, x + 1).
#include <functional>
#include <vector>

#include "demo/common/DemoColour.h"

namespace DemoShapes {

using Shape = std::function<bool(double x, double y)>;
using Fill = std::function<DemoColour::SColour(double x, double y)>;

Fill Flat(DemoColour::SColour c);
// From top at y0 to bottom at y1, held beyond them.
Fill Vertical(DemoColour::SColour top, DemoColour::SColour bottom, double y0, double y1);

Shape RoundRect(double x0, double y0, double x1, double y1, double r);
// The rim of a rounded rectangle, `width` thick inwards.
Shape Frame(double x0, double y0, double x1, double y1, double r, double width);
Shape Circle(double cx, double cy, double r);
Shape Ring(double cx, double cy, double r0, double r1);
Shape Triangle(double ax, double ay, double bx, double by, double cx, double cy);
// A stroke from a to b with round ends.
Shape Line(double ax, double ay, double bx, double by, double halfWidth);
Shape Union(std::vector<Shape> shapes);
Shape Minus(Shape a, Shape b);
// The shape grown by `by` pixels: inside where it is, or `by` away in any of the eight directions.
Shape Grown(Shape s, double by);

}  // namespace DemoShapes
