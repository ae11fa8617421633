#pragma once
// One scalable face of the host's fonts, found through fontconfig and drawn with FreeType: bold,
// one bit per pixel (callers smooth by drawing at twice the size and reducing), glyphs cached per
// size. Callers give characters as Unicode code points and get pixels in their own buffer.
#include <cstdint>
#include <memory>
#include <string>

// Where DrawChar draws: 32-bit pixels and a coverage byte per pixel, both with the same stride.
// Drawing is clipped to width x height.
struct SGlyphTarget {
  std::uint32_t* pixels = nullptr;
  std::uint8_t* covered = nullptr;
  int stride = 0;
  int width = 0, height = 0;
};

// A glyph's bitmap as cached: one byte per pixel, 1 where covered, with its top-left corner at
// (left, top) from the cell's top-left. Valid until the next glyph is asked for.
struct SGlyphBitmap {
  bool found = false;  // false: the face's fallback glyph
  int left = 0, top = 0;
  int width = 0, rows = 0;
  const std::uint8_t* bits = nullptr;
};

class CFontFace {
 public:
  CFontFace();
  ~CFontFace();
  CFontFace(const CFontFace&) = delete;
  CFontFace& operator=(const CFontFace&) = delete;

  // A font file (the first face of a collection).
  bool OpenFile(const std::string& path);
  // The installed face of this family (UTF-8). False when fontconfig could only offer another
  // family in its place: a substitute is never taken for the asked face.
  bool OpenFamily(const std::string& family);
  // Whatever fontconfig offers best for a pattern such as "monospace:lang=ja".
  bool OpenBestMatch(const std::string& pattern);
  bool IsOpen() const;
  // Family and file, for diagnostics.
  const std::string& Description() const;

  // The size as a classic font height: ascender plus descender in pixels.
  bool SetCellHeight(int pixels);
  int CellHeight() const;

  bool HasGlyph(char32_t code) const;
  // Draws the character in bold with the top-left of its cell at (x, y): every pixel it covers
  // gets colour and coverage 1. Answers false when the face has no glyph for the character; its
  // fallback glyph is drawn instead.
  bool DrawChar(char32_t code, int x, int y, std::uint32_t colour, const SGlyphTarget& target);
  // The bitmap DrawChar would draw, for callers that composite it themselves. Empty (no bits)
  // without a face or a size.
  SGlyphBitmap Bitmap(char32_t code);

 private:
  struct SImpl;
  std::unique_ptr<SImpl> m;
};
