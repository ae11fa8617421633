#pragma once
// A picture in memory: 32-bit pixels 0x00RRGGBB (or index bytes with a palette), an optional
// mask of one opacity byte per pixel (0 transparent .. 255 opaque), a cell grid for sprite sheets
// and the opaque box that keeps transparent borders out of the loops. Pictures come from DWQ
// files (Load, LoadMaskFile) or are blank surfaces (screen captures, work pictures).
//
// Every draw writes into the back buffer (CBackBuffer) and nowhere else, clips to the screen,
// returns 0 and never records dirty rectangles: callers mark what they drew.
#include <cstdint>
#include <cstdio>

#include "platform/Geometry.h"

class CPicture {
 public:
  static constexpr int kNameSize = 256;
  static constexpr int kMaxWidth = 4096;                 // row buffers of the reader are 4096 bytes
  static constexpr int kMaxHeight = 32768;
  static constexpr long long kMaxPixels = 4096LL * 4096;  // 64 MB of pixels at most

  // name may be null for an empty picture; columns and rows describe a sheet of equal cells.
  explicit CPicture(const char* name = nullptr, int columns = 1, int rows = 1, bool keepPalette = false);
  // A blank surface of the given size (contents zero), already loaded.
  CPicture(int width, int height);
  virtual ~CPicture();
  CPicture(const CPicture&) = delete;
  CPicture& operator=(const CPicture&) = delete;

  // Loading (DWQ files under "dwq"). True when loaded or when this name is already loaded; false
  // when the file is missing or malformed. A failed load keeps the previous picture as it was and
  // reports a malformed file itself, so screens that can do without a picture may ignore it.
  bool Load(const char* name, bool keepPalette = false);
  // The separate mask "dwq\<picture name>m.dwq"; maskName is only compared and remembered.
  bool LoadMaskFile(const char* maskName);
  // Reads a DWQ file that is already open (the reading position at its start).
  [[nodiscard]] bool LoadFromFile(std::FILE* file, bool keepPalette);
  [[nodiscard]] bool LoadMaskFromFile(std::FILE* file);

  // Blits. (dx, dy) destination corner, (sx, sy) source corner, (w, h) size.
  int DrawAt(int x, int y, int transparent);
  int Draw(int dx, int dy, int sx, int sy, int w, int h, int transparent);
  int DrawFaded(int dx, int dy, int sx, int sy, int w, int h, int level);
  int DrawKeyedFaded(int dx, int dy, int sx, int sy, int w, int h, int level);
  int DrawAdditive(int dx, int dy, int sx, int sy, int w, int h);
  int DrawTinted(int dx, int dy, int sx, int sy, int w, int h, int transparent, int red, int green, int blue);
  int DrawGrey(int dx, int dy, int sx, int sy, int w, int h, int transparent);
  int DrawRed(int dx, int dy, int sx, int sy, int w, int h, int transparent);
  int FillThroughMask(int dx, int dy, int sx, int sy, int w, int h, int red, int green, int blue);
  int FillSilhouette(int dx, int dy, int sx, int sy, int w, int h, int red, int green, int blue);
  // The colour runs from the first to the second over the rows of the requested rectangle.
  int FillSilhouetteGradient(int dx, int dy, int sx, int sy, int w, int h, int red0, int green0, int blue0, int red1,
                             int green1, int blue1);
  // Nearest-neighbour scaling of (sx, sy, sw, sh) onto (dx, dy, dw, dh). transparent: 0 opaque,
  // 1 through the mask (the colour key without one), kKeyed the colour key even with a mask.
  static constexpr int kKeyed = 2;
  int DrawScaled(int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh, int level, int transparent);

  // Screen capture and storage; false when there is no screen or the size cannot be had.
  bool CaptureScreen();
  bool CaptureScreenRect(int x, int y, int w, int h);
  bool Resize(int w, int h);
  // Whether two pixels (index, mask byte or colour) differ; false when either lies outside.
  [[nodiscard]] bool PixelDiffers(int x, int y, int x2, int y2) const;

  // Accessors for effects and screens.
  SRect GetSize() const { return SRect{0, 0, m_width, m_height}; }
  int Width() const { return m_width; }
  int Height() const { return m_height; }
  int CellWidth() const { return m_cellWidth; }
  int CellHeight() const { return m_cellHeight; }
  int Columns() const { return m_columns; }
  int Rows() const { return m_rows; }
  bool IsLoaded() const { return m_loaded; }
  bool IsPaletteMode() const { return m_paletteMode; }
  // 32-bit pixels, width x height without gaps (nullptr in palette mode or without storage).
  std::uint32_t* Pixels() { return m_paletteMode ? nullptr : reinterpret_cast<std::uint32_t*>(m_pixels); }
  const std::uint32_t* Pixels() const { return m_paletteMode ? nullptr : reinterpret_cast<const std::uint32_t*>(m_pixels); }
  // Index bytes in palette mode (nullptr otherwise) and the 256-entry palette.
  const std::uint8_t* Indices() const { return m_paletteMode ? m_pixels : nullptr; }
  const std::uint32_t* Palette() const { return m_paletteMode ? m_palette : nullptr; }
  const std::uint8_t* Mask() const { return HasMask() ? m_mask : nullptr; }
  // The mask as bytes to write in place (the font's text canvas); a picture without one gets a
  // transparent mask. A written mask is never scanned again, so from then on drawing clips to
  // the whole picture rather than to the opaque box. nullptr without 32-bit pixels.
  std::uint8_t* EditableMask();
  bool IsMaskReady() const { return m_maskReady; }
  bool HasMask() const { return m_maskPresent && m_maskReady && m_mask != nullptr; }
  const char* Name() const { return m_name; }
  const char* MaskName() const { return m_maskName; }
  const char* Path() const { return m_path; }
  // Opaque box: left, right (exclusive), top, bottom (exclusive).
  void GetOpaqueBox(int& left, int& right, int& top, int& bottom) const {
    left = m_boxLeft, right = m_boxRight, top = m_boxTop, bottom = m_boxBottom;
  }
  // The DWQ kind of the last file read.
  bool IsJpegKind() const { return m_jpeg; }
  bool IsMaskKind() const { return m_hasMask; }
  bool IsCompressedKind() const { return m_compressed; }

 private:
  friend class CDwqReader;

  struct SClip {
    int dx, dy, sx, sy, w, h;
  };
  // The clipping of every blit with a source rectangle; false when nothing is left to draw.
  bool Clip(int dx, int dy, int sx, int sy, int w, int h, SClip& c) const;
  bool CanDraw() const;
  template <class F>
  void ForEachSpan(const SClip& c, F&& f) const;
  template <class Map>
  void DrawMapped(const SClip& c, int transparent, Map map) const;
  bool EnsureStorage(long long bytes);
  bool EnsureMaskStorage(long long bytes);
  // The source row at (sx, sy) as 32-bit pixels: the pixels themselves, or in palette mode the
  // indices looked up into scratch.
  const std::uint32_t* SourceRow(int sx, int sy, int w, std::uint32_t* scratch) const;
  std::uint32_t KeyColour() const;
  bool IsKey(int sx, int sy) const;
  std::uint32_t PixelAt(int sx, int sy) const;
  const std::uint8_t* MaskRow(int sx, int sy) const { return m_mask + static_cast<long long>(sy) * m_width + sx; }
  void ComputeOpaqueBox();
  void ForgetNames();

  // Opaque box.
  int m_boxLeft = 0, m_boxRight = 0, m_boxTop = 0, m_boxBottom = 0;
  int m_width = 0, m_height = 0;
  int m_cellWidth = 0, m_cellHeight = 0;
  int m_columns = 1, m_rows = 1;
  // Pixel storage: owned, 64-byte aligned, 64 bytes beyond what the pixels need.
  std::uint8_t* m_pixels = nullptr;
  long long m_pixelsSize = 0;
  std::uint8_t* m_mask = nullptr;
  long long m_maskSize = 0;
  std::uint32_t* m_palette = nullptr;  // 256 words, palette mode only
  bool m_paletteMode = false;
  bool m_maskPresent = false, m_maskReady = false;
  bool m_loaded = false;
  // Kind of the last file read.
  bool m_hasHeader = false, m_jpeg = false, m_hasMask = false, m_compressed = false;
  // Whether the recorded names were read successfully: a repeated name answers the same.
  bool m_haveName = false, m_nameOk = false;
  bool m_haveMaskName = false, m_maskNameOk = false;
  char m_name[kNameSize] = {};
  char m_maskName[kNameSize] = {};
  char m_path[kNameSize] = {};
};
