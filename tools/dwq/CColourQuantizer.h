#pragma once
// Reduces a picture to at most 256 colours for the paletted DWQ kinds: the exact colours when
// there are few enough, otherwise a median cut over the colour histogram with each pixel mapped
// to its nearest palette entry.
#include <cstdint>
#include <vector>

class CColourQuantizer {
 public:
  // pixels 0x00RRGGBB. Fills palette (1..maxColours entries) and one index per pixel.
  static void Quantise(const std::uint32_t* pixels, int count, int maxColours, std::vector<std::uint32_t>& palette,
                       std::vector<std::uint8_t>& indices);
};
