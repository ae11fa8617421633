#pragma once
// Window sizes that fit the desktop's usable area (the desktop without its panels).
#include <algorithm>

// The largest whole scale, at most wanted and at least 1, at which the game picture plus the
// window's decoration (decoW, decoH) fits the usable area.
inline int FitWindowScale(int wanted, int gameW, int gameH, int usableW, int usableH, int decoW, int decoH) {
  int scale = std::max(wanted, 1);
  while (scale > 1 && (static_cast<long long>(gameW) * scale + decoW > usableW ||
                       static_cast<long long>(gameH) * scale + decoH > usableH))
    --scale;
  return scale;
}

// Whether a remembered client size may be used again: at least half the game's size (the
// window's minimum) and no larger than the desktop.
inline bool IsUsableWindowSize(int width, int height, int gameW, int gameH, int desktopW, int desktopH) {
  return width >= gameW / 2 && height >= gameH / 2 && width <= desktopW && height <= desktopH;
}
