#pragma once
// Labels for the demo's pictures in the host's Japanese font, through the engine's font layer:
// drawn four times larger and reduced, with an outline.
#include <string>

#include "demo/common/CDemoCanvas.h"
#include "demo/common/CPictureFolder.h"
#include "demo/common/DemoColour.h"
#include "platform/font/CFontFace.h"

class CLabelWriter {
 public:
  enum Align { kLeft, kCentre, kRight };

  // Opens the host's Japanese font; when none is installed, complains under the folder's
  // generator name.
  bool Open(const CPictureFolder& folder);
  // Width in pixels at the given cell height: full-width characters take the height, the others
  // half of it.
  static int Width(const std::u32string& text, int height);
  // (x, cy): the anchor on the left, centre or right edge and the vertical centre. The outline is
  // the text's coverage spread by one pixel, at edgeOpacity (0: none).
  void Write(CDemoCanvas& canvas, const std::u32string& text, double x, double cy, int height, DemoColour::SColour fill,
             DemoColour::SColour edge, Align align = kCentre, double edgeOpacity = 0.9);

 private:
  CFontFace m_face;
};
