#pragma once
// Decodes the JPEG part of a DWQ file: baseline sequential, 8-bit, three components Y, Cb, Cr
// with 1x1 sampling in one interleaved scan. libjpeg-turbo does the entropy decoding and the
// inverse DCT and hands back the raw planes; the colour conversion is ours (CPixelKernels::ycc),
// so the pixels follow the JFIF fixed-point formula exactly.
#include <cstddef>
#include <cstdint>

struct SJpegPlanes {
  int width = 0, height = 0;
  int stride = 0;  // bytes per plane row
  const std::uint8_t* y = nullptr;
  const std::uint8_t* cb = nullptr;
  const std::uint8_t* cr = nullptr;
};

class CJpegDecoder {
 public:
  // The work area the planes live in; grows when a picture needs more and is reused after.
  static bool Startup(int width, int height);
  static void Shutdown();

  // Decodes the stream into the work area. False, with a reason, for streams of another form,
  // corrupt or truncated data, or sizes beyond the picture limits; the planes are then unusable.
  static bool Decode(const std::uint8_t* data, std::size_t size, int maxWidth, long long maxPixels, SJpegPlanes& out,
                     const char** reason = nullptr);

 private:
  static bool Reserve(std::size_t bytes);
  static std::uint8_t* s_work;
  static std::size_t s_workSize;
};
