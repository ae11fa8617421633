#pragma once
// Writes DWQ picture files: the 64-byte header, a paletted bitmap (plain rows for kind "0",
// zero-run row coding for kind "3") or a baseline JPEG with 1x1 sampling (kinds "5" and "7"), and
// the mask part (kinds "3" and "7") or a separate mask file. The pieces are public so tests can
// build files with exactly the fields they need.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/dwq/CColourQuantizer.h"

class CDwqWriter {
 public:
  using Bytes = std::vector<std::uint8_t>;

  struct SOptions {
    int quality = 92;  // JPEG quality 1..100
    CColourQuantizer::SOptions palette;
  };
  struct SReport {
    int colours = 0;  // distinct colours of a paletted picture (more than 256: they were reduced)
  };

  // A whole picture file of the given kind ('0', '3', '5', '7'). alpha (one byte per pixel,
  // 255 opaque) becomes the mask of kinds "3" and "7" and may be null (all opaque). quality is
  // the JPEG quality 1..100.
  static bool Write(char kind, const std::uint32_t* pixels, const std::uint8_t* alpha, int width, int height, Bytes& out,
                    int quality = 92, std::string* error = nullptr);
  static bool Write(char kind, const std::uint32_t* pixels, const std::uint8_t* alpha, int width, int height, Bytes& out,
                    const SOptions& options, std::string* error, SReport* report = nullptr);
  // A separate mask file: plain rows when kind is '0', coded rows otherwise.
  static Bytes WriteMaskFile(const std::uint8_t* alpha, int width, int height, char kind);

  // Pieces.
  static Bytes Header(char kind, std::uint32_t partLength, int width, int height);
  static Bytes BitmapHeaders(int width, int biHeight, std::uint32_t clrUsed, int bitCount = 8);
  static Bytes PaletteBytes(const std::vector<std::uint32_t>& palette);
  static Bytes PlainRows(const std::uint8_t* indices, int width, int height);
  // Each row XOR the previous one, then zero runs as (0, count) pairs of at most 255.
  static Bytes CodedRows(const std::uint8_t* indices, int width, int height);
  static bool Jpeg(const std::uint32_t* pixels, int width, int height, int quality, Bytes& out, bool restartMarkers = false);
  // The mask part of kinds "3" and "7": headers, a grey palette of 256 entries, coded rows.
  static Bytes MaskPart(const std::uint8_t* alpha, int width, int height);
  static std::vector<std::uint32_t> GreyPalette();
};
