/*
 * Builds DWQ files as byte vectors: a 64-byte header with the kind and the picture part's length,
 * then the picture part, then a mask part for kinds '3' and '7'. The paletted part is a 54-byte
 * bitmap header, four bytes per palette entry, and either padded plain rows or XOR-and-zero-run
 * coded rows. The JPEG part comes from libjpeg. Write picks the pieces by kind and checks sizes
 * against a 3 MB reader limit, reporting failures through error.
 */
#include "tools/dwq/CDwqWriter.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

#include "platform/Endian.h"
#include "tools/dwq/CColourQuantizer.h"

namespace {
void Append(CDwqWriter::Bytes& to, const CDwqWriter::Bytes& from) { to.insert(to.end(), from.begin(), from.end()); }

// libjpeg's error manager with a jump buffer; OnJpegError jumps back into Jpeg instead of letting
// libjpeg's default handler exit the process.
struct SJpegError {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
};
[[noreturn]] void OnJpegError(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<SJpegError*>(cinfo->err)->jump, 1); }
}  // namespace

// The tag is copied without its terminating zero. The other bytes stay zero, apart from the length
// at 32, width at 36, height at 40 and the kind character at 57.
CDwqWriter::Bytes CDwqWriter::Header(char kind, std::uint32_t partLength, int width, int height) {
  Bytes b(64, 0);
  static const char kTag[] = "DWQ picture (Orvalle)";
  std::memcpy(b.data(), kTag, sizeof kTag - 1);
  WriteLE32(&b[32], partLength);
  WriteLE32(&b[36], static_cast<std::uint32_t>(width));
  WriteLE32(&b[40], static_cast<std::uint32_t>(height));
  b[57] = static_cast<std::uint8_t>(kind);
  return b;
}

CDwqWriter::Bytes CDwqWriter::BitmapHeaders(int width, int biHeight, std::uint32_t clrUsed, int bitCount) {
  Bytes b(54, 0);
  b[0] = 'B', b[1] = 'M';
  // Pixel data starts after the 54 header bytes and the palette. A clrUsed of 0 stands for 256
  // entries, giving an offset of 54 + 1024 = 1078.
  WriteLE32(&b[10], 54 + 4 * (clrUsed ? clrUsed : 256));
  WriteLE32(&b[14], 40);
  WriteLE32(&b[18], static_cast<std::uint32_t>(width));
  WriteLE32(&b[22], static_cast<std::uint32_t>(biHeight));
  WriteLE16(&b[26], 1);
  WriteLE16(&b[28], static_cast<std::uint16_t>(bitCount));
  WriteLE32(&b[46], clrUsed);
  return b;
}

// Each entry is stored as blue, green, red, zero.
CDwqWriter::Bytes CDwqWriter::PaletteBytes(const std::vector<std::uint32_t>& palette) {
  Bytes b;
  for (std::uint32_t c : palette) {
    b.push_back(static_cast<std::uint8_t>(c));
    b.push_back(static_cast<std::uint8_t>(c >> 8));
    b.push_back(static_cast<std::uint8_t>(c >> 16));
    b.push_back(0);
  }
  return b;
}

CDwqWriter::Bytes CDwqWriter::PlainRows(const std::uint8_t* indices, int width, int height) {
  // Rows are padded to a multiple of 4 bytes: a width of 5 gives a stride of 8.
  const std::size_t stride = (static_cast<std::size_t>(width) + 3) & ~static_cast<std::size_t>(3);
  Bytes b(stride * height, 0);
  for (int y = 0; y < height; ++y) std::memcpy(b.data() + y * stride, indices + static_cast<std::size_t>(y) * width, width);
  return b;
}

CDwqWriter::Bytes CDwqWriter::CodedRows(const std::uint8_t* indices, int width, int height) {
  Bytes b;
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = indices + static_cast<std::size_t>(y) * width;
    // The first row is coded as it is; each later row is coded as its XOR with the row above, so
    // repeated rows become zeros.
    const std::uint8_t* prev = y ? row - width : nullptr;
    for (int x = 0; x < width;) {
      const std::uint8_t v = prev ? row[x] ^ prev[x] : row[x];
      if (v) {
        b.push_back(v);
        ++x;
        continue;
      }
      // Runs are capped at 255 to fit in one byte: 300 zeros are written as (0, 255) and then (0,
      // 45).
      int run = 0;
      while (x + run < width && run < 255 && (prev ? row[x + run] ^ prev[x + run] : row[x + run]) == 0) ++run;
      b.push_back(0);
      b.push_back(static_cast<std::uint8_t>(run));
      x += run;
    }
  }
  return b;
}

std::vector<std::uint32_t> CDwqWriter::GreyPalette() {
  std::vector<std::uint32_t> p(256);
  for (std::uint32_t i = 0; i < 256; ++i) p[i] = i * 0x010101u;
  return p;
}

CDwqWriter::Bytes CDwqWriter::MaskPart(const std::uint8_t* alpha, int width, int height) {
  std::vector<std::uint8_t> opaque;
  if (!alpha) {
    opaque.assign(static_cast<std::size_t>(width) * height, 255);
    alpha = opaque.data();
  }
  // The mask's bitmap header gets a positive height, unlike the -height of Write's picture part.
  Bytes b = BitmapHeaders(width, height, 0);
  Append(b, PaletteBytes(GreyPalette()));
  Append(b, CodedRows(alpha, width, height));
  return b;
}

CDwqWriter::Bytes CDwqWriter::WriteMaskFile(const std::uint8_t* alpha, int width, int height, char kind) {
  Bytes rows = kind == '0' ? PlainRows(alpha, width, height) : CodedRows(alpha, width, height);
  // The part length counts the 54 header bytes, the 1024 grey palette bytes and the rows.
  Bytes b = Header(kind, static_cast<std::uint32_t>(54 + 1024 + rows.size()), width, height);
  Append(b, BitmapHeaders(width, height, 0));
  Append(b, PaletteBytes(GreyPalette()));
  Append(b, rows);
  return b;
}

bool CDwqWriter::Jpeg(const std::uint32_t* pixels, int width, int height, int quality, Bytes& out, bool restartMarkers) {
  jpeg_compress_struct cinfo;
  SJpegError err;
  cinfo.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = OnJpegError;
  // volatile keeps these values reliable when longjmp returns to the setjmp below, where they are
  // freed.
  unsigned char* volatile buffer = nullptr;
  unsigned long size = 0;
  std::uint8_t* volatile row = nullptr;
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    std::free(row);
    return false;
  }
  jpeg_create_compress(&cinfo);
  unsigned char* mem = nullptr;
  jpeg_mem_dest(&cinfo, &mem, &size);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  // Sampling factors of 1 for all three components turn off chroma subsampling.
  for (int c = 0; c < 3; ++c) cinfo.comp_info[c].h_samp_factor = cinfo.comp_info[c].v_samp_factor = 1;
  cinfo.optimize_coding = TRUE;
  cinfo.dct_method = JDCT_ISLOW;
  if (restartMarkers) cinfo.restart_interval = 3;
  // One RGB scanline buffer, refilled from each 0x00RRGGBB source row before that row is written.
  row = static_cast<std::uint8_t*>(std::malloc(static_cast<std::size_t>(width) * 3));
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    const std::uint32_t* src = pixels + static_cast<std::size_t>(cinfo.next_scanline) * width;
    for (int x = 0; x < width; ++x) {
      row[3 * x] = static_cast<std::uint8_t>(src[x] >> 16);
      row[3 * x + 1] = static_cast<std::uint8_t>(src[x] >> 8);
      row[3 * x + 2] = static_cast<std::uint8_t>(src[x]);
    }
    JSAMPROW r = row;
    jpeg_write_scanlines(&cinfo, &r, 1);
  }
  jpeg_finish_compress(&cinfo);
  // buffer takes libjpeg's output only after compression has finished, and is freed once its bytes
  // have been copied into out.
  buffer = mem;
  out.assign(mem, mem + size);
  jpeg_destroy_compress(&cinfo);
  std::free(buffer);
  std::free(row);
  return true;
}

bool CDwqWriter::Write(char kind, const std::uint32_t* pixels, const std::uint8_t* alpha, int width, int height, Bytes& out,
                       int quality, std::string* error) {
  SOptions options;
  options.quality = quality;
  return Write(kind, pixels, alpha, width, height, out, options, error);
}

bool CDwqWriter::Write(char kind, const std::uint32_t* pixels, const std::uint8_t* alpha, int width, int height, Bytes& out,
                       const SOptions& options, std::string* error, SReport* report) {
  const int quality = options.quality;
  auto fail = [&](const char* why) {
    if (error) *error = why;
    return false;
  };
  if (width < 1 || width > 4096 || height < 1 || height > 32768) return fail("picture size out of range (width 1..4096)");
  // Kinds '5' and '7' are JPEG, and '3' and '7' carry a mask. Any other kind character is written
  // as a paletted bitmap with plain rows.
  const bool jpeg = kind == '5' || kind == '7', masked = kind == '3' || kind == '7';
  Bytes part;
  if (jpeg) {
    if (!Jpeg(pixels, width, height, quality, part)) return fail("JPEG encoding failed");
  } else {
    std::vector<std::uint32_t> palette;
    std::vector<std::uint8_t> indices;
    int colours = 0;
    if (!CColourQuantizer::Quantise(pixels, width, height, options.palette, palette, indices, &colours))
      return fail("the colour reduction failed");
    if (report) report->colours = colours;
    // The height is negative, and clrUsed is 0 for a full 256-entry palette; a 12-colour picture
    // records 12.
    part = BitmapHeaders(width, -height, palette.size() == 256 ? 0 : static_cast<std::uint32_t>(palette.size()));
    Append(part, PaletteBytes(palette));
    Append(part, kind == '3' ? CodedRows(indices.data(), width, height) : PlainRows(indices.data(), width, height));
  }
  // 3146806 is 0x300000 (3145728) plus the 54 header bytes and 1024 palette bytes of a full
  // palette.
  if (part.size() > 3146806) return fail("picture part larger than a reader's buffer (3 MB)");
  out = Header(kind, static_cast<std::uint32_t>(part.size()), width, height);
  Append(out, part);
  if (masked) {
    Bytes mask = MaskPart(alpha, width, height);
    // The mask check leaves out its own 1078 header and palette bytes, the same allowance as the
    // picture part's limit.
    if (mask.size() - 54 - 1024 > 0x300000) return fail("mask larger than a reader's buffer (3 MB)");
    Append(out, mask);
  }
  return true;
}
