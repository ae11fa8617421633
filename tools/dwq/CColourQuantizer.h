#pragma once
// Reduces a picture to at most 256 colours for the paletted DWQ kinds: the exact colours when
// there are few enough, otherwise libimagequant's palette, with or without dithering.
#include <cstdint>
#include <vector>

class CColourQuantizer {
 public:
  struct SOptions {
    int maxColours = 256;
    // Error diffusion smooths gradients but sprinkles flat areas and edges with noise, which
    // the zero-run row coding and colour-keyed pictures both pay for; so it is asked for.
    bool dither = false;
  };

  // pixels 0x00RRGGBB, width x height. Fills palette (1..maxColours entries) and one index per
  // pixel, and answers how many distinct colours the picture had (more than maxColours means
  // they were reduced). The top-left colour, which keyed pictures take as transparent, is kept
  // exact. False only when the reduction itself failed.
  static bool Quantise(const std::uint32_t* pixels, int width, int height, const SOptions& options,
                       std::vector<std::uint32_t>& palette, std::vector<std::uint8_t>& indices, int* coloursFound = nullptr);
};
