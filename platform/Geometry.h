#pragma once
// The screen the whole game is drawn for, and the rectangle every drawing call speaks in.

inline constexpr int kScreenWidth = 800;
inline constexpr int kScreenHeight = 600;

// A rectangle in back-buffer pixels: left, top, width, height.
struct SRect {
  int x = 0, y = 0, w = 0, h = 0;

  [[nodiscard]] bool IsEmpty() const { return w <= 0 || h <= 0; }
  [[nodiscard]] bool Contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
  friend bool operator==(const SRect&, const SRect&) = default;
};
