// The PNG reader of the authoring tools on arbitrary bytes: whatever it accepts has the size it
// reports, one pixel and one alpha value per place.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/CPngFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint32_t> pixels;
  std::vector<std::uint8_t> alpha;
  int width = -1, height = -1;
  std::string error;
  if (CPngFile::ReadMemory(data, size, pixels, alpha, width, height, &error)) {
    const auto count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (width <= 0 || height <= 0 || pixels.size() != count || alpha.size() != count) __builtin_trap();
    for (std::uint32_t p : pixels)
      if (p > 0xFFFFFF) __builtin_trap();
  } else if (error.empty()) {
    __builtin_trap();
  }
  return 0;
}
