/*
 * Reads a DWQ file into a CPicture in two phases: it first reads and checks the header, the
 * picture part (paletted rows, zero-run coded rows or a JPEG stream) and an optional mask part
 * into shared static buffers, then writes the result into the picture. Any failure before the
 * write phase leaves the picture untouched and records a reason in s_lastError. Startup must run
 * before any read; EnsureBuffers repeats it so a read after Shutdown still works. The index and
 * mask work areas grow through Reserve and are reused by every later read. ReadMaskFile adds a
 * separate mask file to a picture that is already loaded.
 */
#include "graphics/CDwqReader.h"

#include <cstdlib>
#include <cstring>

#include "graphics/CJpegDecoder.h"
#include "graphics/CPicture.h"
#include "graphics/CPixelKernels.h"
#include "platform/CPlatform.h"
#include "platform/Endian.h"

// Shared by every read: the read buffer holds a JPEG part or coded rows, and the two work areas
// hold decoded picture indices and mask indices. The size fields record each work area's current
// capacity.
std::uint8_t* CDwqReader::s_readBuffer = nullptr;
std::uint8_t* CDwqReader::s_indexWork = nullptr;
std::size_t CDwqReader::s_indexWorkSize = 0;
std::uint8_t* CDwqReader::s_maskWork = nullptr;
std::size_t CDwqReader::s_maskWorkSize = 0;
const char* CDwqReader::s_lastError = "";

namespace {
// A zero-byte request succeeds without touching the file; any short read counts as failure.
bool ReadExact(std::FILE* file, void* dst, std::size_t n) { return n == 0 || std::fread(dst, 1, n, file) == n; }

// Offsets inside the 14-byte file header + 40-byte info header.
constexpr int kBiWidth = 18, kBiHeight = 22, kBiBitCount = 28, kBiClrUsed = 46;

// Palette entries given by biClrUsed (0 means 256); -1 beyond 256.
int PaletteEntries(const std::uint8_t* bitmapHeaders) {
  // biClrUsed, little-endian; a count above 256 gives -1 so callers can refuse the file before
  // reading any palette bytes.
  const std::uint32_t n = ReadLE32(bitmapHeaders + kBiClrUsed);
  if (n == 0) return 256;
  return n > 256 ? -1 : static_cast<int>(n);
}
}  // namespace

// Stores only the pointer, so every reason passed in must be a string literal or otherwise outlive
// the next read.
bool CDwqReader::Fail(const char* why) {
  s_lastError = why;
  return false;
}

bool CDwqReader::Startup() {
  // Allocates only on the first call; later calls just report whether the buffer exists.
  if (!s_readBuffer) s_readBuffer = static_cast<std::uint8_t*>(std::malloc(kReadBufferSize));
  return s_readBuffer != nullptr;
}

void CDwqReader::Shutdown() {
  std::free(s_maskWork);
  std::free(s_indexWork);
  std::free(s_readBuffer);
  // Nulling the pointers and sizes lets a later Startup or Reserve allocate afresh instead of
  // reusing freed memory.
  s_maskWork = s_indexWork = s_readBuffer = nullptr;
  s_maskWorkSize = s_indexWorkSize = 0;
}

bool CDwqReader::EnsureBuffers() { return Startup(); }

// Grows and never shrinks. If realloc fails, the old buffer and size stay as they were and the
// caller sees null.
std::uint8_t* CDwqReader::Reserve(std::uint8_t*& buffer, std::size_t& size, std::size_t bytes) {
  if (bytes > size) {
    void* p = std::realloc(buffer, bytes);
    if (!p) return nullptr;
    buffer = static_cast<std::uint8_t*>(p);
    size = bytes;
  }
  return buffer;
}

// Row coding: each nonzero byte is a literal, and a zero byte followed by a count byte n gives n
// zeros. For example, width 6 and the stream 05 07 00 03 09 give 05 07 00 00 00 09. Every row
// after the first is then XORed with the decoded row above it.
bool CDwqReader::DecodeZeroRun(const std::uint8_t* src, std::size_t size, std::uint8_t* dst, int width, int height) {
  std::size_t p = 0;
  const std::uint8_t* prev = nullptr;
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = dst + static_cast<std::size_t>(y) * width;
    int x = 0;
    while (x < width) {
      // Literal bytes up to the next zero (or the end of the row or stream).
      const std::size_t avail = size - p;
      const int want = width - x;
      const int limit = avail < static_cast<std::size_t>(want) ? static_cast<int>(avail) : want;
      int k = 0;
      while (k < limit && src[p + k] != 0) ++k;
      std::memcpy(row + x, src + p, static_cast<std::size_t>(k));
      x += k;
      p += static_cast<std::size_t>(k);
      if (x == width) break;
      // Reached when a zero byte starts a run, or when the stream ran out before the row was full.
      // A zero byte needs its count byte, so p + 2 must fit.
      if (p + 2 > size) return false;  // the stream ends inside the row
      int run = src[p + 1];
      p += 2;
      if (run > width - x) run = width - x;  // a run past the row ends it; the rest is dropped
      std::memset(row + x, 0, static_cast<std::size_t>(run));
      x += run;
    }
    if (prev) {
      // Undo the row difference eight bytes at a time.
      int i = 0;
      for (; i + 8 <= width; i += 8) {
        // memcpy avoids unaligned 64-bit loads, since a row of any width may start at any offset.
        std::uint64_t a, b;
        std::memcpy(&a, row + i, 8);
        std::memcpy(&b, prev + i, 8);
        a ^= b;
        std::memcpy(row + i, &a, 8);
      }
      for (; i < width; ++i) row[i] ^= prev[i];
    }
    prev = row;
  }
  return true;
}

bool CDwqReader::ReadPalette(std::FILE* file, const std::uint8_t* bitmapHeaders, std::uint32_t palette[256]) {
  const int n = PaletteEntries(bitmapHeaders);
  if (n < 0) return false;
  std::uint8_t raw[256 * 4];
  if (!ReadExact(file, raw, static_cast<std::size_t>(n) * 4)) return false;
  // Each stored entry is blue, green, red, reserved; it becomes 0x00RRGGBB. For example, 10 20 30
  // 00 gives 0x302010. Entries past the stored count are zero.
  for (int i = 0; i < 256; ++i)
    palette[i] = i < n ? static_cast<std::uint32_t>(raw[4 * i + 2]) << 16 | static_cast<std::uint32_t>(raw[4 * i + 1]) << 8 |
                             raw[4 * i]
                       : 0;
  return true;
}

// Mask rows: plain rows padded to 4 bytes, or the coded stream up to the end of the file.
bool CDwqReader::ReadRows(std::FILE* file, bool coded, int width, int height, std::uint8_t*& out, std::uint8_t*& work,
                          std::size_t& workSize) {
  const std::size_t w = static_cast<std::size_t>(width), h = static_cast<std::size_t>(height);
  if (coded) {
    if (!Reserve(work, workSize, w * h)) return false;
    // The coded mask has no stored length, so the reader takes whatever remains in the file, up to
    // kMaxMaskStream bytes.
    const std::size_t got = std::fread(s_readBuffer, 1, kMaxMaskStream, file);
    out = work;
    return DecodeZeroRun(s_readBuffer, got, work, width, height);
  }
  // Plain rows are padded to a multiple of 4 bytes. For example, width 5 gives stride 8.
  const std::size_t stride = (w + 3) & ~static_cast<std::size_t>(3);
  if (!Reserve(work, workSize, stride * h) || !ReadExact(file, work, stride * h)) return false;
  // Packs the rows in place to width bytes each. Row 0 is already in place, and each destination
  // y*w never lies past its source y*stride, so an ascending pass never overwrites rows it has not
  // yet moved.
  for (std::size_t y = 1; y < h; ++y) std::memmove(work + y * w, work + y * stride, w);
  out = work;
  return true;
}

bool CDwqReader::ReadPicture(std::FILE* file, bool keepPalette, CPicture& pic) {
  if (!file) return Fail("no file");
  if (!EnsureBuffers()) return Fail("out of memory");
  std::uint8_t header[kHeaderSize];
  if (!ReadExact(file, header, sizeof header)) return Fail("file shorter than the DWQ header");
  // The kind byte picks the layout: '3' is coded rows with a mask, '5' is JPEG, '7' is JPEG with a
  // mask, and any other value is plain rows.
  const char kind = static_cast<char>(header[57]);
  const bool compressed = kind == '3', jpeg = kind == '5' || kind == '7', hasMask = kind == '3' || kind == '7';
  // The length of the picture part, little-endian at offset 32. It sizes the JPEG stream and the
  // coded rows.
  const std::uint32_t partLength = ReadLE32(header + 32);

  int width = 0, height = 0;
  std::uint32_t palette[256] = {};
  const std::uint8_t* indices = nullptr;
  SJpegPlanes planes;
  if (jpeg) {
    if (partLength > kReadBufferSize) return Fail("JPEG part larger than the read buffer");
    if (!ReadExact(file, s_readBuffer, partLength)) return Fail("file shorter than its JPEG part");
    const char* why = nullptr;
    if (!CJpegDecoder::Decode(s_readBuffer, partLength, CPicture::kMaxWidth, CPicture::kMaxPixels, planes, &why))
      return Fail(why);
    // The decoder limits only the width and the pixel count, so the height is checked against the
    // picture limit here.
    if (planes.height > CPicture::kMaxHeight) return Fail("JPEG size out of range");
    width = planes.width;
    height = planes.height;
  } else {
    std::uint8_t bmp[kBitmapHeadersSize];
    if (!ReadExact(file, bmp, sizeof bmp)) return Fail("file shorter than its bitmap header");
    const std::int32_t biWidth = ReadLE32s(bmp + kBiWidth), biHeight = ReadLE32s(bmp + kBiHeight);
    if (ReadLE16(bmp + kBiBitCount) != 8) return Fail("bitmap is not 8 bits per pixel");
    if (biWidth < 1 || biWidth > CPicture::kMaxWidth || biHeight == 0 || biHeight < -CPicture::kMaxHeight ||
        biHeight > CPicture::kMaxHeight)
      return Fail("bitmap size out of range");
    width = biWidth;
    // Only the magnitude of a negative height is used; rows are taken in the order they are
    // stored.
    height = biHeight < 0 ? -biHeight : biHeight;
    // The product is taken in long long so that two in-range sides cannot overflow int. For
    // example, 2000 by 2000 is checked as 4000000.
    if (static_cast<long long>(width) * height > CPicture::kMaxPixels) return Fail("bitmap size out of range");
    const int entries = PaletteEntries(bmp);
    if (entries < 0) return Fail("palette larger than 256 entries");
    if (!ReadPalette(file, bmp, palette)) return Fail("file shorter than its palette");
    std::uint8_t* rows = nullptr;
    if (compressed) {
      // The part length covers the headers, the palette and the coded rows. For example, 100000 -
      // 54 - 4*256 leaves 98922 coded bytes.
      const long long coded = static_cast<long long>(partLength) - kBitmapHeadersSize - 4LL * entries;
      if (coded < 0) return Fail("picture part shorter than its headers");
      if (coded > static_cast<long long>(kReadBufferSize)) return Fail("picture part larger than the read buffer");
      if (!ReadExact(file, s_readBuffer, static_cast<std::size_t>(coded))) return Fail("file shorter than its picture part");
      if (!Reserve(s_indexWork, s_indexWorkSize, static_cast<std::size_t>(width) * height)) return Fail("out of memory");
      if (!DecodeZeroRun(s_readBuffer, static_cast<std::size_t>(coded), s_indexWork, width, height))
        return Fail("coded rows end early");
      rows = s_indexWork;
    } else if (!ReadRows(file, false, width, height, rows, s_indexWork, s_indexWorkSize)) {
      return Fail("file shorter than its rows");
    }
    indices = rows;
  }

  const std::uint8_t* maskIndices = nullptr;
  std::uint32_t maskPalette[256] = {};
  if (hasMask) {
    std::uint8_t bmp[kBitmapHeadersSize];
    if (!ReadExact(file, bmp, sizeof bmp)) return Fail("file shorter than its mask header");
    // Only the mask palette's red byte is used later, as an opacity.
    if (!ReadPalette(file, bmp, maskPalette)) return Fail("mask palette missing or larger than 256 entries");
    std::uint8_t* rows = nullptr;
    if (!ReadRows(file, true, width, height, rows, s_maskWork, s_maskWorkSize)) return Fail("mask rows end early");
    maskIndices = rows;
  }

  // Everything is read: now the picture changes.
  const bool paletteMode = keepPalette && !jpeg;
  const long long count = static_cast<long long>(width) * height;
  // Palette mode keeps one index byte per pixel; otherwise each pixel takes 4 bytes.
  if (!pic.EnsureStorage(paletteMode ? count : count * 4)) return Fail("out of memory");
  if (hasMask && !pic.EnsureMaskStorage(count)) return Fail("out of memory");
  if (paletteMode && !pic.m_palette) {
    pic.m_palette = static_cast<std::uint32_t*>(std::calloc(256, sizeof(std::uint32_t)));
    if (!pic.m_palette) return Fail("out of memory");
  }
  pic.m_width = width;
  pic.m_height = height;
  pic.m_paletteMode = paletteMode;
  pic.m_hasHeader = true;
  pic.m_jpeg = jpeg;
  pic.m_hasMask = hasMask;
  pic.m_compressed = compressed;
  // The box starts as the whole picture; ComputeOpaqueBox may narrow it below.
  pic.m_boxLeft = 0, pic.m_boxTop = 0, pic.m_boxRight = width, pic.m_boxBottom = height;
  std::uint32_t* px = reinterpret_cast<std::uint32_t*>(pic.m_pixels);
  if (jpeg) {
    const SPixelKernels& k = CPixelKernels::Active();
    for (int y = 0; y < height; ++y) {
      const std::size_t off = static_cast<std::size_t>(y) * planes.stride;
      // Each row goes through the active YCbCr conversion kernel. The planes use the decoder's
      // padded stride, and the output uses the picture width.
      k.ycc(px + static_cast<std::size_t>(y) * width, planes.y + off, planes.cb + off, planes.cr + off, width);
    }
  } else if (paletteMode) {
    std::memcpy(pic.m_pixels, indices, static_cast<std::size_t>(count));
    std::memcpy(pic.m_palette, palette, sizeof palette);
  } else {
    // Expands each index through the 0x00RRGGBB palette.
    for (long long i = 0; i < count; ++i) px[i] = palette[indices[i]];
  }
  pic.m_loaded = true;
  pic.m_maskPresent = pic.m_maskReady = false;
  if (hasMask) {
    std::uint8_t opacity[256];
    // The opacity is bits 16..23 of the converted mask entry, which is the stored red byte.
    for (int i = 0; i < 256; ++i) opacity[i] = static_cast<std::uint8_t>(maskPalette[i] >> 16);
    for (long long i = 0; i < count; ++i) pic.m_mask[i] = opacity[maskIndices[i]];
    pic.m_maskPresent = pic.m_maskReady = true;
    if (!paletteMode) pic.ComputeOpaqueBox();
    // Colour-key drawing and mask drawing agree when the hidden pixels carry the key colour.
    if (kind == '7') {
      // The first pixel's colour becomes the key. It is read before the loop, so overwriting pixel
      // 0 cannot change it.
      const std::uint32_t key = px[0];
      for (long long i = 0; i < count; ++i)
        if (pic.m_mask[i] == 0) px[i] = key;
    }
  }
  s_lastError = "";
  return true;
}

bool CDwqReader::ReadMaskFile(std::FILE* file, CPicture& pic) {
  if (!file) return Fail("no file");
  if (!pic.m_loaded || pic.m_width < 1 || pic.m_height < 1) return Fail("no picture for the mask");
  if (!EnsureBuffers()) return Fail("out of memory");
  std::uint8_t header[kHeaderSize], bmp[kBitmapHeadersSize];
  if (!ReadExact(file, header, sizeof header)) return Fail("file shorter than the DWQ header");
  if (!ReadExact(file, bmp, sizeof bmp)) return Fail("file shorter than its mask header");
  std::uint32_t palette[256];
  if (!ReadPalette(file, bmp, palette)) return Fail("mask palette missing or larger than 256 entries");
  std::uint8_t* rows = nullptr;
  // Kind '0' means plain padded rows; any other kind byte means zero-run coding. The mask must
  // match the loaded picture's size, since that size is used to decode it.
  if (!ReadRows(file, header[57] != '0', pic.m_width, pic.m_height, rows, s_maskWork, s_maskWorkSize))
    return Fail("mask rows end early");
  const long long count = static_cast<long long>(pic.m_width) * pic.m_height;
  if (!pic.EnsureMaskStorage(count * 2)) return Fail("out of memory");
  std::uint8_t opacity[256];
  for (int i = 0; i < 256; ++i) opacity[i] = static_cast<std::uint8_t>(palette[i] >> 16);
  // Same opacity mapping as the mask part of ReadPicture.
  for (long long i = 0; i < count; ++i) pic.m_mask[i] = opacity[rows[i]];
  pic.m_maskPresent = pic.m_maskReady = true;
  s_lastError = "";
  return true;
}
