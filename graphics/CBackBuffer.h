#pragma once
// The one drawing surface of the program (800x600 pixels 0x00RRGGBB, two spare rows for
// vector reads past the end) and the list of rectangles drawn in the current frame.
// Process-wide by design: every drawing part of the program writes here.
#include <cstdint>

class CBackBuffer {
 public:
  static constexpr int kMaxDirty = 255;

  // Graphics start-up and shut-down.
  static bool Create(int width, int height);
  static void Destroy();
  static bool Exists() { return s_pixels != nullptr; }
  static std::uint32_t* Pixels() { return s_pixels; }
  static int Width() { return s_width; }
  static int Height() { return s_height; }

  // Dirty rectangles.
  static void BeginFrameDirty();
  static void AddDirtyRect(int x, int y, int w, int h);
  static void RequestFullRedraw();
  static void SetFullRedraw(bool flag);
  static bool IsFullRedraw();
  static int DirtyCount();
  // Rectangle i of this frame; false (and an 8x8 square at the origin) when there is no such one.
  static bool GetDirtyRect(int i, int& x, int& y, int& w, int& h);
  static void ResetDirtyState();  // as at start: both flags true, list empty

  // Screen-wide drawing without a source picture; none of these records dirty rectangles.
  static void ClearScreen(int red, int green, int blue);
  static void FillScreenRect(int x, int y, int w, int h, int red, int green, int blue);
  // Level 0..100 (clamped): floor((col*t + d*(256-t)) / 256) with t = floor(level*256/100).
  static void TintScreenRect(int x, int y, int w, int h, int red, int green, int blue, int level);
  // Cross-fade towards the colour in 1/32768 steps; level 0 keeps the pixels.
  static void MixScreenRect(int x, int y, int w, int h, int red, int green, int blue, int level);
  // Whole screen: keep percent of each pixel plus add percent of the colour (both 0..100).
  static void AdjustScreen(int keep, int add, int red, int green, int blue);
  // Whole screen: contrast about mid-grey by k / 256 (k < 0 turns the picture into its negative);
  // each colour byte becomes 128 + floor((v - 128) * k / 256), held to 0..255.
  static void ContrastScreen(int k);
  // Whole rows y .. y + rows - 1 toned by signed offsets running from the first to the last.
  static void GradientRows(int x, int y, int w, int rows, int red0, int green0, int blue0, int red1, int green1,
                           int blue1);
  // Rows y0 .. y1 filled between edges running from (x0, w0) to (x1, w1): a trapezoid.
  static void FillSpans(int x0, int y0, int w0, int x1, int y1, int w1, int red, int green, int blue);
  // Signed per-channel offsets inside an ellipse, or inside the first and outside the second.
  static void ToneEllipse(int cx, int cy, int rx, int ry, int red, int green, int blue);
  static void ToneRing(int cx, int cy, int rx, int ry, int cx2, int cy2, int rx2, int ry2, int red, int green, int blue);
  // Half-width of an ellipse's row dy from its centre, rounded to the nearest pixel.
  static int EllipseHalfWidth(int rx, int ry, int dy);

 private:
  static bool ClipRect(int& x, int& y, int& w, int& h);
  static void ToneRows(bool ring, int cx, int cy, int rx, int ry, int cx2, int cy2, int rx2, int ry2, int red, int green,
                       int blue);
  static void ToneSpan(int y, long long left, long long right, int red, int green, int blue);

  static std::uint32_t* s_pixels;
  static int s_width, s_height;
};
