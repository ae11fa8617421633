/*
 * Turns 0x00RRGGBB pixels into a palette and one byte index per pixel. It first counts the
 * distinct colours, ignoring the top byte. If they fit within maxColours, it builds an exact,
 * sorted palette itself. Otherwise it hands an opaque RGBA copy to libimagequant with the top-left
 * colour pinned, and copies back the library's palette and remapped indices.
 */
#include "tools/dwq/CColourQuantizer.h"

#include <libimagequant.h>

#include <algorithm>
#include <memory>
#include <unordered_map>

namespace {
// Lets unique_ptr release each libimagequant object with its matching destroy function.
struct SLiqFree {
  void operator()(liq_attr* p) const { liq_attr_destroy(p); }
  void operator()(liq_image* p) const { liq_image_destroy(p); }
  void operator()(liq_result* p) const { liq_result_destroy(p); }
};
template <typename T>
using LiqPtr = std::unique_ptr<T, SLiqFree>;
}  // namespace

bool CColourQuantizer::Quantise(const std::uint32_t* pixels, int width, int height, const SOptions& options,
                                std::vector<std::uint32_t>& palette, std::vector<std::uint8_t>& indices,
                                int* coloursFound) {
  // Out-of-range limits are clamped: 0 becomes 2 and 1000 becomes 256.
  const int maxColours = std::clamp(options.maxColours, 2, 256);
  const std::size_t count = width > 0 && height > 0 ? static_cast<std::size_t>(width) * static_cast<std::size_t>(height) : 0;
  palette.clear();
  indices.assign(count, 0);
  std::unordered_map<std::uint32_t, std::uint8_t> exact;
  std::size_t distinct = 0;
  {
    std::unordered_map<std::uint32_t, int> seen;
    for (std::size_t i = 0; i < count; ++i) seen.emplace(pixels[i] & 0xFFFFFF, 0);
    distinct = seen.size();
    // Capped so the count fits in an int.
    if (coloursFound) *coloursFound = static_cast<int>(std::min<std::size_t>(distinct, 0x7FFFFFFF));
    if (distinct <= static_cast<std::size_t>(maxColours)) {
      // Few enough: every colour as it is, in ascending order.
      std::vector<std::uint32_t> colours;
      for (const auto& entry : seen) colours.push_back(entry.first);
      // Sorting makes the palette order independent of the hash map's order, so the same picture
      // always gives the same palette.
      std::sort(colours.begin(), colours.end());
      for (std::uint32_t rgb : colours) {
        exact[rgb] = static_cast<std::uint8_t>(palette.size());
        palette.push_back(rgb);
      }
      // A picture with zero width or height still gets one black entry, so the palette is never
      // empty.
      if (palette.empty()) palette.push_back(0);
      for (std::size_t i = 0; i < count; ++i) indices[i] = exact[pixels[i] & 0xFFFFFF];
      return true;
    }
  }

  // The picture's own mask carries transparency, so every pixel goes in opaque.
  std::vector<std::uint8_t> rgba(count * 4);
  for (std::size_t i = 0; i < count; ++i) {
    rgba[4 * i] = static_cast<std::uint8_t>(pixels[i] >> 16);
    rgba[4 * i + 1] = static_cast<std::uint8_t>(pixels[i] >> 8);
    rgba[4 * i + 2] = static_cast<std::uint8_t>(pixels[i]);
    rgba[4 * i + 3] = 255;
  }
  LiqPtr<liq_attr> attr(liq_attr_create());
  if (!attr || liq_set_max_colors(attr.get(), maxColours) != LIQ_OK) return false;
  LiqPtr<liq_image> image(liq_image_create_rgba(attr.get(), rgba.data(), width, height, 0));
  if (!image) return false;
  // The top-left pixel is added as a fixed colour so that it stays exact in the reduced palette;
  // count is non-zero here because distinct exceeded maxColours.
  const std::uint32_t key = pixels[0];
  liq_image_add_fixed_color(image.get(), liq_color{static_cast<unsigned char>(key >> 16), static_cast<unsigned char>(key >> 8),
                                                   static_cast<unsigned char>(key), 255});
  liq_result* raw = nullptr;
  if (liq_image_quantize(image.get(), attr.get(), &raw) != LIQ_OK || !raw) return false;
  LiqPtr<liq_result> result(raw);
  // Level 1.0 is full error diffusion and 0.0 is none; it applies to the remap that follows.
  liq_set_dithering_level(result.get(), options.dither ? 1.0f : 0.0f);
  if (liq_write_remapped_image(result.get(), image.get(), indices.data(), indices.size()) != LIQ_OK) return false;
  const liq_palette* colours = liq_get_palette(result.get());
  if (!colours || colours->count == 0) return false;
  for (unsigned i = 0; i < colours->count; ++i) {
    const liq_color& c = colours->entries[i];
    palette.push_back(static_cast<std::uint32_t>(c.r) << 16 | static_cast<std::uint32_t>(c.g) << 8 | c.b);
  }
  return true;
}
