#pragma once
// The text font: renders one line of glyph cells into the 640x32 canvas picture as anti-aliased,
// shadowed text. Glyphs are drawn bold at twice the size into a 1280x64 buffer and reduced 2x2;
// the number of covered samples in each block becomes the pixel's opacity (64, 128, 192, 255).
// Eleven special glyphs (ellipsis, dash pieces, symbols) come from the sheet "sys\spfont24".
// The text printer draws the rendered part of the canvas into the back buffer.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

class CFontFace;
class CPicture;

class CFont {
 public:
  static constexpr int kBitmapWidth = 1280, kBitmapHeight = 64;
  static constexpr int kCanvasWidth = 640, kCanvasHeight = 32;
  static constexpr int kSheetCellWidth = 50, kSheetCellHeight = 48, kSpecialGlyphs = 11;
  static constexpr std::uint32_t kCanvasFill = 0xC0E080;
  static constexpr int kSizeCount = 7;
  static constexpr int kSizes[kSizeCount] = {12, 14, 16, 18, 20, 22, 24};
  // A cell whose high byte is this is special glyph (low byte) 1..11.
  static constexpr std::uint16_t kSpecialLead = 0x80;

  struct SSettings {
    int fontChoice = 0;         // 0 the gothic face, other values the mincho face
    bool useFaceName = false;   // try faceName first
    std::string faceName;       // Shift-JIS, as the system file keeps it
    std::string fontFile;       // a font file that overrides every face setting
  };

  explicit CFont(const SSettings& settings);
  ~CFont();
  CFont(const CFont&) = delete;
  CFont& operator=(const CFont&) = delete;

  // Raises size to the first available one (24 above that) and selects it, unless a size is
  // already selected: between SelectSize and EndText the size stays.
  void SelectSize(int size);
  void EndText() { m_sizeSelected = false; }
  int CurrentSize() const { return m_currentSize; }

  // Renders count cells (lead << 8 | trail; 0x80nn is special glyph nn) in the colour, or with
  // cellColours (one 0x00BBGGRR word per cell) when given. red -1 means 255, green -1 red, blue
  // -1 green. spacing is added to the size to give each cell's advance; shadow is a 0x00BBGGRR
  // colour drawn one pixel right and down, or -1 for none. Answers the drawn width (at most 640)
  // in the low 16 bits and the size in the high 16 bits; 0 when no size is selected.
  int RenderLine(const std::uint16_t* cells, int count, int red, int green, int blue, int spacing, int shadow,
                 const std::uint32_t* cellColours = nullptr);

  // The picture the last line was rendered into (pixels and mask, rows 0..size-1).
  CPicture* GetCanvas() { return m_canvas.get(); }
  bool HasFace() const;
  const std::string& FaceDescription() const { return m_faceDescription; }

 private:
  void OpenFace(const SSettings& settings);
  void ClearArea(int width, int height);
  void DrawCell(std::uint16_t cell, int x, int y, std::uint32_t colour, int width, int height);
  void DrawSpecial(int glyph, int x, int y, std::uint32_t colour, int width, int height);
  // The 2x2 reduction of the double-size area into canvas rows 0..size-1, columns 0..width-1.
  // keepUncovered leaves blocks without any covered sample as they are.
  void Reduce(int width, int size, bool keepUncovered);

  std::unique_ptr<CFontFace> m_face;
  std::string m_faceDescription;
  std::unique_ptr<CPicture> m_canvas;
  std::uint8_t* m_canvasMask = nullptr;
  std::unique_ptr<CPicture> m_sheet;
  std::vector<std::uint32_t> m_bits;
  std::vector<std::uint8_t> m_covered;
  bool m_sizeSelected = false;
  int m_currentSize = -1;
  std::unordered_set<std::uint16_t> m_reported;  // characters already logged as missing
};
