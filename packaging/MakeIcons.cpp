// Draws the program's icon, a beetle on a round leaf-green plate, at every size the desktop asks
// for: FOLDER/orvalle-<size>.png. Each size is drawn from the shapes themselves, not scaled down
// from a big one, so the small ones stay sharp.
#include <algorithm>
#include <cmath>
#include <string>

#include "demo/common/CDemoCanvas.h"
#include "demo/common/CPictureFolder.h"
#include "demo/common/DemoShapes.h"

namespace {

using namespace DemoShapes;
using DemoColour::SColour;

constexpr int kSizes[] = {16, 24, 32, 48, 64, 128, 256, 512};

CDemoCanvas DrawIcon(int size) {
  CDemoCanvas icon(size, size);
  const double s = size / 64.0;  // the design is on a 64-pixel grid
  auto at = [s](double v) { return v * s; };

  icon.Paint(Circle(at(32), at(32), at(31)), Vertical({150, 205, 110}, {60, 130, 60}, 0, size));
  icon.Paint(Ring(at(32), at(32), at(29), at(31)), Flat({35, 85, 40}));

  // Legs first, under the body: three a side.
  const SColour leg{40, 28, 20};
  const double legWidth = std::max(0.6, at(1.3));
  for (int side : {-1, 1}) {
    for (int i = 0; i < 3; ++i) {
      const double y = 26 + i * 8;
      icon.Paint(Line(at(32), at(y), at(32 + side * 19), at(y + (i - 1) * 5), legWidth), Flat(leg));
    }
    // Horns on the head.
    icon.Paint(Line(at(32 + side * 3), at(15), at(32 + side * 9), at(7), legWidth), Flat(leg));
  }
  // Head and shell: two wing cases split down the middle, with a shine on each.
  icon.Paint(Circle(at(32), at(17), at(6)), Flat({55, 35, 25}));
  const Shape shell = Circle(at(32), at(36), at(15));
  icon.Paint(shell, Vertical({170, 70, 35}, {95, 35, 20}, at(21), at(51)));
  icon.Paint(Line(at(32), at(22), at(32), at(51), std::max(0.5, at(0.8))), Flat({45, 20, 10}));
  for (int side : {-1, 1})
    icon.Paint(Circle(at(32 + side * 7), at(30), at(3.2)), Flat({255, 235, 200}), 0.55);
  return icon;
}

}  // namespace

int main(int argc, char** argv) {
  CPictureFolder folder("orvalle-make-icons", argc, argv);
  for (int size : kSizes)
    if (!folder.Save("orvalle-" + std::to_string(size), DrawIcon(size), true)) return 1;
  return 0;
}
