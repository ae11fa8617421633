/*
 * Builds shapes and fills as closures over their parameters, so each is a value that Paint can
 * call at any sample point. Union, Minus and Grown wrap other shapes and call them point by point.
 * Points on a boundary count as inside.
 */
#include "demo/common/DemoShapes.h"

#include <algorithm>
#include <utility>

namespace DemoShapes {

using DemoColour::SColour;

Fill Flat(SColour c) {
  return [c](double, double) { return c; };
}

Fill Vertical(SColour top, SColour bottom, double y0, double y1) {
  // With y0 20, y1 54 and y 37, t is 0.5. The clamp holds the end colours beyond the range.
  return [=](double, double y) { return DemoColour::Mix(top, bottom, std::clamp((y - y0) / (y1 - y0), 0.0, 1.0)); };
}

Shape RoundRect(double x0, double y0, double x1, double y1, double r) {
  return [=](double x, double y) {
    if (x < x0 || x > x1 || y < y0 || y > y1) return false;
    // Finds the nearest point of the rectangle shrunk by r. The point is inside when it lies
    // within r of it, which rounds only the corners; r 0 gives a plain box.
    const double cx = std::clamp(x, x0 + r, x1 - r), cy = std::clamp(y, y0 + r, y1 - r);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
  };
}

Shape Frame(double x0, double y0, double x1, double y1, double r, double width) {
  const Shape outer = RoundRect(x0, y0, x1, y1, r),
              inner = RoundRect(x0 + width, y0 + width, x1 - width, y1 - width, std::max(0.0, r - width));
  return [=](double x, double y) { return outer(x, y) && !inner(x, y); };
}

Shape Circle(double cx, double cy, double r) {
  return [=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
}

Shape Ring(double cx, double cy, double r0, double r1) {
  return [=](double x, double y) {
    const double d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
    // Squared distances are compared, so no square root is needed.
    return d >= r0 * r0 && d <= r1 * r1;
  };
}

Shape Triangle(double ax, double ay, double bx, double by, double cx, double cy) {
  return [=](double x, double y) {
    auto side = [](double x0, double y0, double x1, double y1, double px, double py) {
      // The sign of this cross product tells which side of the edge the point is on.
      return (x1 - x0) * (py - y0) - (y1 - y0) * (px - x0);
    };
    const double d1 = side(ax, ay, bx, by, x, y), d2 = side(bx, by, cx, cy, x, y), d3 = side(cx, cy, ax, ay, x, y);
    // Accepting all three signs the same either way makes both windings work.
    return (d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0);
  };
}

Shape Line(double ax, double ay, double bx, double by, double halfWidth) {
  return [=](double x, double y) {
    const double vx = bx - ax, vy = by - ay, len2 = vx * vx + vy * vy;
    // Projects the point onto the segment and clamps t, so the distance beyond an end is measured
    // from that end, giving round caps.
    const double t = std::clamp(((x - ax) * vx + (y - ay) * vy) / len2, 0.0, 1.0);
    const double dx = x - (ax + t * vx), dy = y - (ay + t * vy);
    return dx * dx + dy * dy <= halfWidth * halfWidth;
  };
}

Shape Union(std::vector<Shape> shapes) {
  return [shapes = std::move(shapes)](double x, double y) {
    for (const auto& s : shapes)
      if (s(x, y)) return true;
    return false;
  };
}

Shape Minus(Shape a, Shape b) {
  return [a = std::move(a), b = std::move(b)](double x, double y) { return a(x, y) && !b(x, y); };
}

Shape Grown(Shape s, double by) {
  return [s = std::move(s), by](double x, double y) {
    // Tests nine points: the point itself and its eight neighbours `by` away.
    for (double dy = -by; dy <= by; dy += by)
      for (double dx = -by; dx <= by; dx += by)
        if (s(x + dx, y + dy)) return true;
    return false;
  };
}

}  // namespace DemoShapes
