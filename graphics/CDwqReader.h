#pragma once
// Reads DWQ picture files into a CPicture. A DWQ file is a 64-byte header, a picture part (an
// 8-bit paletted bitmap, plain or in zero-run row coding, or a baseline JPEG stream) and, for
// kinds "3" and "7", a mask part. Everything is checked and decoded into shared work areas
// first; the picture is only changed once the whole file has been read without fault.
#include <cstddef>
#include <cstdint>
#include <cstdio>

class CPicture;

class CDwqReader {
 public:
  static constexpr std::size_t kReadBufferSize = 3146806;  // 3 MB of coded rows + headers and palette
  static constexpr std::size_t kMaxMaskStream = 0x300000;
  static constexpr int kHeaderSize = 64;
  static constexpr int kBitmapHeadersSize = 54;

  // The shared read buffer and work areas: made once, never shrunk.
  static bool Startup();
  static void Shutdown();

  // False when the file is not a usable DWQ picture (or mask); the picture is then unchanged.
  [[nodiscard]] static bool ReadPicture(std::FILE* file, bool keepPalette, CPicture& picture);
  [[nodiscard]] static bool ReadMaskFile(std::FILE* file, CPicture& picture);

  // Zero-run row coding: false when the stream ends before width x height bytes are produced.
  static bool DecodeZeroRun(const std::uint8_t* src, std::size_t size, std::uint8_t* dst, int width, int height);
  // Why the last read failed (for diagnostics and tools); "" after a success.
  static const char* LastError() { return s_lastError; }

 private:
  static bool EnsureBuffers();
  static std::uint8_t* Reserve(std::uint8_t*& buffer, std::size_t& size, std::size_t bytes);
  static bool ReadPalette(std::FILE* file, const std::uint8_t* bitmapHeaders, std::uint32_t palette[256]);
  static bool ReadRows(std::FILE* file, bool coded, int width, int height, std::uint8_t*& out, std::uint8_t*& work,
                       std::size_t& workSize);
  static bool Fail(const char* why);  // records why, answers false

  static std::uint8_t* s_readBuffer;
  static std::uint8_t* s_indexWork;
  static std::size_t s_indexWorkSize;
  static std::uint8_t* s_maskWork;
  static std::size_t s_maskWorkSize;
  static const char* s_lastError;
};
