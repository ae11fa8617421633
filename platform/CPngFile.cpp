/*
 * Wraps libpng to write 0x00RRGGBB pixels and to read any PNG back into that form plus an alpha
 * plane. Writing goes to a sibling .tmp file, which is renamed onto the target only after the data
 * is written and flushed. Reading loads the whole file and decodes it from memory through a read
 * callback. libpng errors longjmp back to the setjmp in each function, which frees the libpng
 * structures and reports failure.
 */
#include "platform/CPngFile.h"

#include <png.h>

#include <cstdio>
#include <cstring>

#include "platform/CFileHandle.h"


bool CPngFile::WriteRgb(const std::string& hostPath, const std::uint32_t* pixels, int width, int height, int pitch,
                        const std::uint8_t* alpha) {
  if (!pixels || width <= 0 || height <= 0) return false;
  std::string temp = hostPath + ".tmp";
  CFileHandle file(std::fopen(temp.c_str(), "wb"));
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // Read again after a longjmp, so it must not live in a register.
  volatile const int channels = alpha ? 4 : 3;
  std::vector<png_byte> row(static_cast<size_t>(width) * channels);
  // Any libpng error while writing lands here, and the partial temp file is deleted.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::remove(temp.c_str());
    return false;
  }
  png_init_io(png, file.get());
  // 8 bits per channel; the colour type follows whether an alpha plane was given.
  png_set_IHDR(png, info, width, height, 8, alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    // The pitch counts pixels, so row y starts y*pitch pixels in, while the alpha plane is packed
    // at width bytes per row.
    const std::uint32_t* src = pixels + static_cast<size_t>(y) * pitch;
    for (int x = 0; x < width; ++x) {
      png_byte* d = &row[static_cast<size_t>(x) * channels];
      // Red comes from bits 16-23, green from 8-15 and blue from 0-7; the top byte is ignored.
      d[0] = static_cast<png_byte>(src[x] >> 16);
      d[1] = static_cast<png_byte>(src[x] >> 8);
      d[2] = static_cast<png_byte>(src[x]);
      if (alpha) d[3] = alpha[static_cast<size_t>(y) * width + x];
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // On a failed flush the target path is left as it was.
  if (std::fflush(file.get()) != 0) return false;
  file.reset();
  return std::rename(temp.c_str(), hostPath.c_str()) == 0;
}

namespace {

struct SMemoryReader {
  const std::uint8_t* bytes;
  std::size_t size, at;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
  auto* reader = static_cast<SMemoryReader*>(png_get_io_ptr(png));
  // Checking against the bytes that remain makes a truncated file fail through png_error, which
  // QuietError turns into a longjmp, so nothing is read past the buffer.
  if (length > reader->size - reader->at) png_error(png, "the PNG data ends early");
  std::memcpy(out, reader->bytes + reader->at, length);
  reader->at += length;
}

// The reason given is the caller's own; libpng's messages would only clutter the output.
void QuietWarning(png_structp, png_const_charp) {}
// Must not return, since libpng needs its error handler to leave by longjmp.
[[noreturn]] void QuietError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

}  // namespace

bool CPngFile::Read(const std::string& hostPath, std::vector<std::uint32_t>& pixels, std::vector<std::uint8_t>& alpha,
                    int& width, int& height, std::string* error) {
  CFileHandle file(std::fopen(hostPath.c_str(), "rb"));
  if (!file) {
    if (error) *error = "cannot open file";
    return false;
  }
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[65536];
  std::size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
  return ReadMemory(bytes.data(), bytes.size(), pixels, alpha, width, height, error);
}

bool CPngFile::ReadMemory(const std::uint8_t* bytes, std::size_t size, std::vector<std::uint32_t>& pixels,
                          std::vector<std::uint8_t>& alpha, int& width, int& height, std::string* error) {
  auto fail = [&](const char* why) {
    if (error) *error = why;
    return false;
  };
  // The 8-byte signature is checked here, so the reader starts at offset 8 and png_set_sig_bytes
  // tells libpng those bytes are used.
  if (!bytes || size < 8 || png_sig_cmp(bytes, 0, 8) != 0) return fail("not a PNG file");
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietError, QuietWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return fail("out of memory");
  }
  // Both live outside the jump so a damaged image still frees them.
  std::vector<png_byte> buffer;
  std::vector<png_bytep> rows;
  SMemoryReader reader{bytes, size, 8};
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return fail("damaged PNG data");
  }
  png_set_read_fn(png, &reader, ReadFromMemory);
  png_set_sig_bytes(png, 8);
  png_read_info(png, info);
  png_uint_32 w = png_get_image_width(png, info);
  png_uint_32 h = png_get_image_height(png, info);
  // The limit bounds the buffer: at most 16384 × 16384 × 4 bytes, 1 GiB.
  if (w == 0 || h == 0 || w > 16384 || h > 16384) {
    png_destroy_read_struct(&png, &info, nullptr);
    return fail("unsupported PNG size");
  }
  // Palette, low-bit grey and transparency chunks are expanded, 16-bit channels are cut to 8, grey
  // becomes RGB, and an opaque alpha is added where none exists. Together with interlace handling,
  // every image arrives as 4-byte RGBA rows.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  buffer.resize(static_cast<size_t>(w) * h * 4);
  rows.resize(h);
  // Row pointers into one contiguous buffer, w*4 bytes apart.
  for (png_uint_32 y = 0; y < h; ++y) rows[y] = &buffer[static_cast<size_t>(y) * w * 4];
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  pixels.resize(static_cast<size_t>(w) * h);
  alpha.resize(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < pixels.size(); ++i) {
    const png_byte* s = &buffer[i * 4];
    // Packs R, G, B into 0x00RRGGBB and splits alpha into its own plane.
    pixels[i] = (static_cast<std::uint32_t>(s[0]) << 16) | (static_cast<std::uint32_t>(s[1]) << 8) | s[2];
    alpha[i] = s[3];
  }
  return true;
}
