/*
 * Decodes baseline 8-bit YCbCr JPEGs with 1x1 sampling into three raw planes inside one shared
 * work buffer that only grows. IsBaseline screens the marker segments before libjpeg runs, and
 * Decode then checks the header fields and size limits. Errors and warnings from libjpeg longjmp
 * back to Decode's setjmp point. The returned planes point into s_work and stay valid only until
 * the next Decode or Shutdown.
 */
#include "graphics/CJpegDecoder.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

std::uint8_t* CJpegDecoder::s_work = nullptr;
std::size_t CJpegDecoder::s_workSize = 0;

namespace {
struct SErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  const char* reason;
};

[[noreturn]] void OnError(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<SErrorManager*>(cinfo->err);
  err->reason = "corrupt JPEG data";
  std::longjmp(err->jump, 1);
}

// libjpeg carries on after corrupt data with a warning and made-up pixels; a picture file in
// that state is refused instead.
void OnMessage(j_common_ptr cinfo, int level) {
  if (level < 0) {
    auto* err = reinterpret_cast<SErrorManager*>(cinfo->err);
    err->reason = "damaged JPEG data";
    std::longjmp(err->jump, 1);
  }
}

void Quiet(j_common_ptr) {}

// Walks the marker segments before the first scan: the frame must be SOF0 (baseline) and every
// quantisation table 8-bit. libjpeg itself would also take extended and 16-bit forms.
__attribute__((noinline)) bool IsBaseline(const std::uint8_t* p, std::size_t size) {
  if (size < 4 || p[0] != 0xFF || p[1] != 0xD8) return false;
  std::size_t at = 2;
  bool sof0 = false;
  while (at + 4 <= size) {
    if (p[at] != 0xFF) return false;
    const std::uint8_t marker = p[at + 1];
    // Extra 0xFF bytes may pad the space between marker segments.
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0xDA) return sof0;
    const std::size_t length = static_cast<std::size_t>(p[at + 2]) << 8 | p[at + 3];
    if (length < 2 || at + 2 + length > size) return false;
    // Matches the SOFn markers, since C4, C8 and CC in that range are other segments; only SOF0 is
    // accepted.
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
      if (marker != 0xC0) return false;
      sof0 = true;
    }
    if (marker == 0xDB) {
      // Each 8-bit table is one precision/id byte plus 64 values, which is 65 bytes; a nonzero
      // high nibble means 16-bit values.
      for (std::size_t q = at + 4; q < at + 2 + length; q += 65)
        if (p[q] >> 4 != 0) return false;
    }
    at += 2 + length;
  }
  // Reaching the end of the data without a scan start is a failure.
  return false;
}
}  // namespace

bool CJpegDecoder::Reserve(std::size_t bytes) {
  if (bytes <= s_workSize) return true;
  void* p = std::realloc(s_work, bytes);
  if (!p) return false;
  s_work = static_cast<std::uint8_t*>(p);
  s_workSize = bytes;
  return true;
}

bool CJpegDecoder::Startup(int width, int height) {
  // Rounds both sides up to whole 8x8 blocks, with three planes. For example, 641 by 480 gives
  // 648*480*3 bytes.
  const std::size_t w = (static_cast<std::size_t>(width) + 7) / 8 * 8, h = (static_cast<std::size_t>(height) + 7) / 8 * 8;
  return Reserve(w * h * 3);
}

void CJpegDecoder::Shutdown() {
  std::free(s_work);
  s_work = nullptr;
  s_workSize = 0;
}

bool CJpegDecoder::Decode(const std::uint8_t* data, std::size_t size, int maxWidth, long long maxPixels, SJpegPlanes& out,
                          const char** reason) {
  // Everything touched after setjmp lives in volatile or plain storage without destructors.
  if (!IsBaseline(data, size)) {
    if (reason) *reason = "JPEG is not baseline with 8-bit tables";
    return false;
  }
  jpeg_decompress_struct cinfo;
  SErrorManager err;
  cinfo.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = OnError;
  err.pub.emit_message = OnMessage;
  err.pub.output_message = Quiet;
  err.reason = nullptr;
  // Declared volatile so its value stays defined after a longjmp back to the setjmp below.
  const char* volatile why = nullptr;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    if (reason) *reason = err.reason ? err.reason : "corrupt JPEG data";
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
  if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) {
    why = "no JPEG picture";
  } else if (cinfo.progressive_mode || cinfo.arith_code || cinfo.data_precision != 8) {
    why = "JPEG is not baseline 8-bit";
  } else if (cinfo.num_components != 3 || cinfo.jpeg_color_space != JCS_YCbCr || cinfo.comps_in_scan != 3) {
    why = "JPEG is not Y, Cb, Cr in one scan";
  } else if (cinfo.comp_info[0].h_samp_factor != 1 || cinfo.comp_info[0].v_samp_factor != 1 ||
             cinfo.comp_info[1].h_samp_factor != 1 || cinfo.comp_info[1].v_samp_factor != 1 ||
             cinfo.comp_info[2].h_samp_factor != 1 || cinfo.comp_info[2].v_samp_factor != 1) {
    why = "JPEG sampling is not 1x1";
  } else if (cinfo.image_width < 1 || cinfo.image_height < 1 || cinfo.image_width > static_cast<unsigned>(maxWidth) ||
             static_cast<long long>(cinfo.image_width) * cinfo.image_height > maxPixels) {
    why = "JPEG size out of range";
  }
  // The padding to multiples of 8 lets the last block row's eight row pointers stay inside the
  // buffer.
  const std::size_t stride = (static_cast<std::size_t>(cinfo.image_width) + 7) / 8 * 8;
  const std::size_t rows = (static_cast<std::size_t>(cinfo.image_height) + 7) / 8 * 8;
  if (!why && !Reserve(stride * rows * 3)) why = "out of memory";
  if (why) {
    jpeg_destroy_decompress(&cinfo);
    if (reason) *reason = why;
    return false;
  }
  // Raw output skips libjpeg's colour conversion and upsampling, so the planes stay Y, Cb and Cr;
  // the caller converts them.
  cinfo.raw_data_out = TRUE;
  cinfo.out_color_space = JCS_YCbCr;
  cinfo.dct_method = JDCT_ISLOW;
  cinfo.do_fancy_upsampling = FALSE;
  jpeg_start_decompress(&cinfo);
  std::uint8_t* planes[3] = {s_work, s_work + stride * rows, s_work + 2 * stride * rows};
  JSAMPROW rowPtrs[3][DCTSIZE];
  JSAMPARRAY comps[3] = {rowPtrs[0], rowPtrs[1], rowPtrs[2]};
  while (cinfo.output_scanline < cinfo.output_height) {
    const std::size_t y0 = cinfo.output_scanline;
    for (int c = 0; c < 3; ++c)
      for (int r = 0; r < DCTSIZE; ++r) rowPtrs[c][r] = planes[c] + (y0 + r) * stride;
    // A zero return is treated like a libjpeg error and takes the same longjmp path.
    if (jpeg_read_raw_data(&cinfo, comps, DCTSIZE) == 0) OnError(reinterpret_cast<j_common_ptr>(&cinfo));
  }
  jpeg_finish_decompress(&cinfo);
  out.width = static_cast<int>(cinfo.image_width);
  out.height = static_cast<int>(cinfo.image_height);
  out.stride = static_cast<int>(stride);
  out.y = planes[0];
  out.cb = planes[1];
  out.cr = planes[2];
  jpeg_destroy_decompress(&cinfo);
  return true;
}
