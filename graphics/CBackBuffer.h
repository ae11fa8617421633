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
  static int GetDirtyRect(int i, int& x, int& y, int& w, int& h);
  static void ResetDirtyState();  // as at start: both flags true, list empty

  // Screen-wide drawing without a source picture; none of these records dirty rectangles.
  static void ClearScreen(int red, int green, int blue);
  static void FillScreenRect(int x, int y, int w, int h, int red, int green, int blue);

 private:
  static std::uint32_t* s_pixels;
  static int s_width, s_height;
};
