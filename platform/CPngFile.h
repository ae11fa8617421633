#pragma once
// PNG reading and writing for screenshots, golden images and the authoring tools.
#include <cstdint>
#include <string>
#include <vector>

class CPngFile {
 public:
  // Writes 0x00RRGGBB pixels as an RGB PNG (or RGBA when alpha is given, one byte per pixel).
  // The pitch is in pixels, not bytes.
  static bool WriteRgb(const std::string& hostPath, const std::uint32_t* pixels, int width, int height, int pitch,
                       const std::uint8_t* alpha = nullptr);
  // Reads any PNG into 0x00RRGGBB pixels and an alpha plane (255 where the image has none).
  static bool Read(const std::string& hostPath, std::vector<std::uint32_t>& pixels, std::vector<std::uint8_t>& alpha,
                   int& width, int& height, std::string* error = nullptr);
  // The same from a whole file's bytes in memory.
  static bool ReadMemory(const std::uint8_t* bytes, std::size_t size, std::vector<std::uint32_t>& pixels,
                         std::vector<std::uint8_t>& alpha, int& width, int& height, std::string* error = nullptr);
};
