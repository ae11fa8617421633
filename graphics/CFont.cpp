/*
 * Renders one line of Shift-JIS cells into a 640x32 canvas picture with coverage-based opacity.
 * The constructor opens a font face and loads the canvas and special-glyph sheet pictures, falling
 * back to a blank canvas. SelectSize must run before RenderLine, which returns 0 until a size is
 * selected. RenderLine clears the double-size buffers m_bits and m_covered, draws the cells into
 * them through DrawCell (outline glyphs) or DrawSpecial (sheet glyphs), and Reduce halves the
 * result into the canvas and its mask. An optional shadow pass is drawn and reduced first, then
 * the text pass is reduced over it.
 */
#include "graphics/CFont.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "config/CRunOptions.h"
#include "graphics/CPicture.h"
#include "graphics/CPixelKernels.h"
#include "platform/CPlatform.h"
#include "platform/CTextCodec.h"
#include "platform/font/CCp932Table.h"
#include "platform/font/CFontFace.h"

namespace {

// The built-in faces: the installed Japanese gothic and mincho faces, then whatever Japanese face
// the host prefers of the same style.
const char* const kBuiltInFamily[2] = {"IPAGothic", "IPAMincho"};
// Fontconfig-style patterns for OpenBestMatch, tried only after the named family fails.
const char* const kBuiltInPattern[2] = {"monospace:lang=ja", "serif:lang=ja"};

// Turns a 0x00BBGGRR word into 0x00RRGGBB. For example, 0x000000FF becomes 0xFF0000.
inline std::uint32_t RgbFromColorRef(std::uint32_t c) {
  return (c & 0xFF) << 16 | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

}  // namespace

CFont::CFont(const SSettings& settings)
    : m_face(std::make_unique<CFontFace>()),
      m_bits(static_cast<std::size_t>(kBitmapWidth) * kBitmapHeight, 0),
      m_covered(m_bits.size(), 0) {
  // The order of preference is the explicit font file, then the named face, then the built-in
  // family, then the best match.
  OpenFace(settings);

  // The canvas only lends its storage: every pixel a line uses is written before it is drawn,
  // so a missing or unusable file is replaced by a blank canvas of the same size.
  m_canvas = std::make_unique<CPicture>("sys\\w640x32");
  // The mask file is loaded only onto a loaded canvas; the fallback canvas below gets no mask
  // file.
  if (m_canvas->IsLoaded()) m_canvas->LoadMaskFile("sys\\w640x32");
  if (!m_canvas->IsLoaded() || !m_canvas->Pixels() || m_canvas->Width() < kCanvasWidth ||
      m_canvas->Height() < kCanvasHeight) {
    DebugOutput("font: the text canvas dwq\\sys\\w640x32.dwq is missing or too small; a blank canvas is used");
    m_canvas = std::make_unique<CPicture>(kCanvasWidth, kCanvasHeight);
  }
  // Kept as a raw pointer for Reduce and RenderLine; it stays valid only while m_canvas is not
  // replaced.
  m_canvasMask = m_canvas->EditableMask();

  m_sheet = std::make_unique<CPicture>("sys\\spfont24");
  if (!m_sheet->IsLoaded()) DebugOutput("font: the special glyph sheet dwq\\sys\\spfont24.dwq is missing; its glyphs draw nothing");
}

CFont::~CFont() = default;

void CFont::OpenFace(const SSettings& settings) {
  if (!settings.fontFile.empty()) {
    if (m_face->OpenFile(settings.fontFile)) {
      m_faceDescription = m_face->Description();
      return;
    }
    // Named by the player on the command line: said plainly, not only in the diagnostic lines.
    DebugOutputf("font: %s cannot be opened as a font; the configured face is used", settings.fontFile.c_str());
    // Verbose runs already print DebugOutput, so stderr is used only when they are off, which
    // avoids saying it twice.
    if (!CRunOptions::Get().verbose)
      std::fprintf(stderr, "orvalle: the font %s cannot be opened (missing, or not a font); the game's own face is used instead\n",
                   settings.fontFile.c_str());
  }
  if (settings.useFaceName && !settings.faceName.empty()) {
    const std::string family = Utf8FromSjis(settings.faceName);
    if (m_face->OpenFamily(family)) {
      m_faceDescription = m_face->Description();
      return;
    }
    DebugOutputf("font: the face \"%s\" is not installed; the default face is used", settings.faceName.c_str());
  }
  // Any nonzero choice selects the second entry of the built-in tables.
  const int style = settings.fontChoice != 0 ? 1 : 0;
  if (m_face->OpenFamily(kBuiltInFamily[style]) || m_face->OpenBestMatch(kBuiltInPattern[style])) {
    m_faceDescription = m_face->Description();
    return;
  }
  DebugOutput("font: no Japanese font is installed (fonts-ipafont-gothic); text shows only its special glyphs");
}

bool CFont::HasFace() const { return m_face->IsOpen(); }

void CFont::SelectSize(int size) {
  if (m_sizeSelected) return;
  // Rounds up to the next listed size and caps at the largest. For example, 15 gives 16 and 30
  // gives 24.
  int chosen = kSizes[kSizeCount - 1];
  for (int s : kSizes)
    if (s >= size) {
      chosen = s;
      break;
    }
  if (chosen != m_currentSize) {
    m_currentSize = chosen;
    // The face draws at twice the chosen size, because glyphs go into the double-size buffer
    // before reduction.
    m_face->SetCellHeight(2 * chosen);
  }
  m_sizeSelected = true;
}

void CFont::ClearArea(int width, int height) {
  // Plain pointers and memset: these run for every line drawn, and the vectors' checked
  // element access is not inlined in every build.
  if (width <= 0) return;
  std::uint32_t* bits = m_bits.data();
  std::uint8_t* covered = m_covered.data();
  // Only the top-left width by height block is cleared; rows are kBitmapWidth apart.
  for (int y = 0; y < height; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * kBitmapWidth;
    std::memset(bits + row, 0, static_cast<std::size_t>(width) * sizeof *bits);
    std::memset(covered + row, 0, static_cast<std::size_t>(width));
  }
}

void CFont::DrawSpecial(int glyph, int x, int y, std::uint32_t colour, int width, int height) {
  if (glyph < 1 || glyph > kSpecialGlyphs || !m_sheet->IsLoaded()) return;
  const std::uint32_t* sheet = m_sheet->Pixels();
  if (!sheet) return;
  const int s = m_currentSize;
  const int sheetW = m_sheet->Width(), sheetH = m_sheet->Height();
  // A glyph cell is 2s+2 by 2s in the double buffer, scaled from a 50x48 sheet cell by nearest
  // sampling. For example, s = 12 gives 26 by 24, with sy = 2i and sx = 50*(glyph-1) + 50j/26.
  const int cols = 2 * s + 2, rows = 2 * s;
  for (int i = 0; i < rows; ++i) {
    const int ty = y + i;
    const int sy = kSheetCellHeight * i / (2 * s);
    if (ty < 0 || ty >= height || sy >= sheetH) continue;
    for (int j = 0; j < cols; ++j) {
      const int tx = x + j;
      const int sx = kSheetCellWidth * (glyph - 1) + kSheetCellWidth * j / cols;
      if (tx < 0 || tx >= width || sx >= sheetW) continue;
      // Any nonzero sheet pixel counts as fully covered.
      if (sheet[static_cast<std::size_t>(sy) * sheetW + sx] != 0) {
        m_bits[static_cast<std::size_t>(ty) * kBitmapWidth + tx] = colour;
        m_covered[static_cast<std::size_t>(ty) * kBitmapWidth + tx] = 1;
      }
    }
  }
}

void CFont::DrawCell(std::uint16_t cell, int x, int y, std::uint32_t colour, int width, int height) {
  // Any cell whose high byte is kSpecialLead goes to the sheet, even when no face is open.
  if ((cell >> 8) == kSpecialLead) {
    DrawSpecial(cell & 0xFF, x, y, colour, width, height);
    return;
  }
  if (!m_face->IsOpen()) return;
  const char32_t code = CCp932Table::ToUnicode(cell);
  const SGlyphBitmap g = m_face->Bitmap(code);
  const bool found = g.found;
  if (g.bits) {
    const int x0 = x + g.left, y0 = y + g.top;
    // Clips the glyph's columns to 0..width-1 of the target area. An empty range skips every row
    // through the loop condition.
    const int from = std::max(0, -x0), to = std::min(g.width, width - x0);
    const auto glyph = CPixelKernels::Active().glyph;
    for (int row = std::max(0, -y0); row < g.rows && from < to && y0 + row < height; ++row) {
      const std::size_t at = static_cast<std::size_t>(y0 + row) * kBitmapWidth + static_cast<std::size_t>(x0 + from);
      glyph(m_bits.data() + at, m_covered.data() + at, g.bits + static_cast<std::size_t>(row) * g.width + from, to - from, colour);
    }
  }
  // Logs each missing cell only once, because insert reports whether the cell is new.
  if ((!found || code == 0) && m_reported.insert(cell).second)
    DebugOutputf("font: no glyph for Shift-JIS %04X (U+%04X) in %s; its fallback glyph is drawn", cell,
                 static_cast<unsigned>(code), m_faceDescription.c_str());
}

void CFont::Reduce(int width, int size, bool keepUncovered) {
  std::uint32_t* canvas = m_canvas->Pixels();
  const int stride = m_canvas->Width();
  const auto halve = CPixelKernels::Active().halve;
  for (int y = 0; y < size; ++y) {
    // Canvas row y takes buffer rows 2y and 2y+1; the halve kernel reduces each 2x2 block into one
    // pixel and its mask value.
    const std::size_t top = static_cast<std::size_t>(2 * y) * kBitmapWidth;
    const std::size_t bottom = top + kBitmapWidth;
    halve(canvas + static_cast<std::size_t>(y) * stride, m_canvasMask + static_cast<std::size_t>(y) * stride,
          m_bits.data() + top, m_bits.data() + bottom, m_covered.data() + top, m_covered.data() + bottom, width,
          keepUncovered);
  }
}

int CFont::RenderLine(const std::uint16_t* cells, int count, int red, int green, int blue, int spacing, int shadow,
                      const std::uint32_t* cellColours) {
  if (!m_sizeSelected || !m_canvasMask || !cells) return 0;
  const int s = m_currentSize;
  // An advance below one pixel would stack every cell (and divide by zero in the printer).
  const int advance = std::max(1, s + spacing);
  // Even huge counts are cut to 640 cells, and the widths below are computed in long long. For
  // example, s 24, spacing 0 and 10 cells give advance 24, doubleWidth 480 and width 240.
  const int n = std::clamp(count, 0, kCanvasWidth);
  const int a = 2 * advance;
  const int doubleWidth = static_cast<int>(std::min<long long>(kBitmapWidth, static_cast<long long>(n) * a));
  const int width = static_cast<int>(std::min<long long>(kCanvasWidth, static_cast<long long>(n) * advance));
  const int doubleHeight = 2 * s;

  // For example, red 200 with green and blue -1 gives grey 200,200,200; all three -1 give white.
  if (red == -1) red = 255;
  if (green == -1) green = red;
  if (blue == -1) blue = green;
  const std::uint32_t colour = static_cast<std::uint32_t>(std::clamp(red, 0, 255)) << 16 |
                               static_cast<std::uint32_t>(std::clamp(green, 0, 255)) << 8 |
                               static_cast<std::uint32_t>(std::clamp(blue, 0, 255));

  // Glyphs are drawn only inside the area the reduction reads, so nothing of an earlier line
  // (a shadow's last rows, an overhanging glyph) is left over for the next one.
  std::uint32_t* canvas = m_canvas->Pixels();
  const int stride = m_canvas->Width();
  const auto fill = CPixelKernels::Active().fill;
  // Resets the canvas pixels the reduction reads to the fill colour before either pass.
  for (int y = 0; y < s; ++y) fill(canvas + static_cast<std::size_t>(y) * stride, width, kCanvasFill);
  if (shadow != -1) {
    ClearArea(doubleWidth, doubleHeight);
    const std::uint32_t shade = RgbFromColorRef(static_cast<std::uint32_t>(shadow));
    // An offset of 2 in the double buffer is one canvas pixel right and down.
    for (int k = 0; k < n && k * a < doubleWidth; ++k) DrawCell(cells[k], 2 + k * a, 2, shade, doubleWidth, doubleHeight);
    // keepUncovered false writes every block, so this pass sets the whole mask area, including
    // zero where no shadow falls.
    Reduce(width, s, false);
  } else {
    // Without a shadow the reduction would find nothing covered and only clear the mask.
    for (int y = 0; y < s; ++y) std::memset(m_canvasMask + static_cast<std::size_t>(y) * stride, 0, static_cast<std::size_t>(width));
  }

  ClearArea(doubleWidth, doubleHeight);
  for (int k = 0; k < n && k * a < doubleWidth; ++k) {
    const std::uint32_t c = cellColours ? RgbFromColorRef(cellColours[k]) : colour;
    DrawCell(cells[k], k * a, 0, c, doubleWidth, doubleHeight);
  }
  // keepUncovered true keeps the shadow, or the cleared mask, wherever the text covers no sample.
  Reduce(width, s, true);

  // Pixel 0 is forced back to the fill colour, whatever the reduction wrote there.
  canvas[0] = kCanvasFill;
  // For example, width 240 at size 24 returns 240 | 24 << 16.
  return width | s << 16;
}
