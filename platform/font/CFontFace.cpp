/*
 * Opens one scalable font face, either from a file or by asking fontconfig for a family or
 * pattern, and renders its glyphs with FreeType as thickened one-bit bitmaps unpacked to one byte
 * per pixel. The public CFontFace calls go through SImpl, which owns the FreeType library and
 * face, the current pixel size and a glyph cache keyed by size and code point. A face must be
 * opened and SetCellHeight called before Bitmap or DrawChar produce pixels. Opening another face
 * resets the size and empties the cache. DrawChar clips the cached bitmap into the caller's
 * buffers.
 */
#include "platform/font/CFontFace.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cstring>
#include <cctype>
#include <cstdlib>
#include <unordered_map>
#include <vector>

namespace {

// One rendered glyph as kept in the cache; found stays false when the face maps the code to glyph
// 0, and bits stays empty when loading or rendering failed.
struct SGlyph {
  bool found = false;
  int left = 0, top = 0;  // of the bitmap, from the cell's top-left corner
  int width = 0, rows = 0;
  std::vector<std::uint8_t> bits;  // one byte per pixel, 1 where covered
};

// Bounds the cache: a line uses at most 50 characters, a game a few thousand.
constexpr std::size_t kMaxCachedGlyphs = 8192;

// Family names compare as fontconfig's do: without regard to ASCII case or spaces.
// Fontconfig is set up once for the process and taken down at its exit, so its tables are
// released (they would otherwise be reported as leaks by leak checkers).
bool StartFontconfig() {
  // A function-local static runs the initialisation once even with several faces or threads;
  // FcFini is registered only after FcInit succeeded, and a failure is remembered, so fontconfig
  // is never retried.
  static const bool ready = [] {
    if (!FcInit()) return false;
    std::atexit(FcFini);
    return true;
  }();
  return ready;
}

// Drops spaces and lowercases byte by byte in the current C locale; "Noto Sans" and "notosans"
// fold alike, and UTF-8 bytes above 0x7F pass through unchanged.
std::string FoldName(const std::string& name) {
  std::string out;
  for (unsigned char c : name)
    if (c != ' ') out.push_back(static_cast<char>(std::tolower(c)));
  return out;
}

}  // namespace

struct CFontFace::SImpl {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  std::string description;
  // 0 means no size is set yet; Glyph keys the cache by it, and Bitmap refuses to render while it
  // is 0.
  int cellHeight = 0;
  // Ascender of the current size in whole pixels, rounded from FreeType's 26.6 value by
  // SetCellHeight.
  int ascender = 0;
  std::unordered_map<std::uint64_t, SGlyph> cache;

  bool Open(const std::string& path, int index, const std::string& family) {
    // The FreeType library is created on the first Open and reused by later ones.
    if (!library && FT_Init_FreeType(&library) != 0) return false;
    FT_Face opened = nullptr;
    if (FT_New_Face(library, path.c_str(), index, &opened) != 0) return false;
    if (!FT_IS_SCALABLE(opened)) {
      FT_Done_Face(opened);
      return false;
    }
    // The old face is released only once the new one has opened and proved scalable, so a failed
    // Open leaves the previous face usable.
    if (face) FT_Done_Face(face);
    face = opened;
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    // Uses the caller's family name, else the face's own, else "?", followed by the path in
    // parentheses, e.g. "Some Sans (/fonts/some.ttf)".
    description = (family.empty() ? std::string(face->family_name ? face->family_name : "?") : family) + " (" + path + ")";
    // Reset so that the next SetCellHeight, which skips an unchanged size, really sizes the new
    // face.
    cellHeight = 0;
    // Cache keys carry no face, so glyphs of the previous face must not survive.
    cache.clear();
    return true;
  }

  // Runs a fontconfig match; answers the file, index and every family name of the match.
  static bool Match(FcPattern* pattern, std::string& file, int& index, std::vector<std::string>& families) {
    if (!StartFontconfig()) return false;
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    if (!match) return false;
    FcChar8* path = nullptr;
    const bool ok = FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path;
    if (ok) {
      file = reinterpret_cast<const char*>(path);
      // A match without an index is taken as the first face of its file.
      if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
      FcChar8* name = nullptr;
      // Collects every family value of the match in order; the strings are copied before the match
      // pattern is destroyed below.
      for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        families.emplace_back(reinterpret_cast<const char*>(name));
    }
    FcPatternDestroy(match);
    return ok;
  }

  const SGlyph& Glyph(char32_t code) {
    // Height in the upper 32 bits and the code point in the lower ones, so each size keeps its own
    // glyphs and switching sizes back and forth reuses them.
    const std::uint64_t key = static_cast<std::uint64_t>(cellHeight) << 32 | code;
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    // A full cache is emptied whole, which invalidates every SGlyphBitmap handed out earlier.
    if (cache.size() >= kMaxCachedGlyphs) cache.clear();
    SGlyph& g = cache[key];
    // Index 0 is the face's missing-glyph shape; it is still loaded and drawn, only found reports
    // it.
    const FT_UInt index = FT_Get_Char_Index(face, code);
    g.found = index != 0;
    // Outlines only (embedded bitmaps skipped), hinted for one-bit output; on failure the entry
    // stays cached with empty bits, so the load is not retried.
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO) != 0) return g;
    FT_GlyphSlot slot = face->glyph;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
      // Bold as a classic renderer simulates it for faces without a bold weight: strokes widen
      // by about a twenty-fourth of the size across and half that down.
      const FT_Pos across = std::max<FT_Pos>(64, static_cast<FT_Pos>(cellHeight) * 64 / 24);
      // Strengths are 26.6 fixed point: at height 24 across is 64 (1 px) and down 32 (half a
      // pixel); at 48 they are 128 and 64.
      const FT_Pos down = std::max<FT_Pos>(32, static_cast<FT_Pos>(cellHeight) * 64 / 48);
      FT_Outline_EmboldenXY(&slot->outline, across, down);
      // FreeType's y axis points up, so this lowers the thickened outline by half its vertical
      // growth.
      FT_Outline_Translate(&slot->outline, 0, -down / 2);
    }
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return g;
    const FT_Bitmap& b = slot->bitmap;
    g.left = slot->bitmap_left;
    // bitmap_top counts up from the baseline; subtracting it from the ascender gives the offset
    // from the cell top, e.g. ascender 20 and bitmap_top 15 give top 5.
    g.top = ascender - slot->bitmap_top;
    g.width = static_cast<int>(b.width);
    g.rows = static_cast<int>(b.rows);
    g.bits.assign(static_cast<std::size_t>(g.width) * g.rows, 0);
    for (int y = 0; y < g.rows; ++y) {
      // pitch is signed, so the row address is computed in signed arithmetic.
      const unsigned char* row = b.buffer + static_cast<std::ptrdiff_t>(y) * b.pitch;
      for (int x = 0; x < g.width; ++x) {
        // Mono bitmaps pack 8 pixels per byte with the leftmost in bit 7 (x = 10 reads byte 1,
        // mask 0x20); any other pixel mode is read as grey and counts from 128 up.
        const bool on = b.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x >> 3] & (0x80 >> (x & 7))) != 0 : row[x] >= 128;
        g.bits[static_cast<std::size_t>(y) * g.width + x] = on ? 1 : 0;
      }
    }
    return g;
  }
};

CFontFace::CFontFace() : m(std::make_unique<SImpl>()) {}

// The face is released before the library it was created from.
CFontFace::~CFontFace() {
  if (m->face) FT_Done_Face(m->face);
  if (m->library) FT_Done_FreeType(m->library);
}

// An empty family makes the description use the face's own family name.
bool CFontFace::OpenFile(const std::string& path) { return m->Open(path, 0, ""); }

bool CFontFace::OpenFamily(const std::string& family) {
  if (family.empty()) return false;
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return false;
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  std::string file;
  int index = 0;
  std::vector<std::string> families;
  const bool matched = SImpl::Match(pattern, file, index, families);
  FcPatternDestroy(pattern);
  if (!matched) return false;
  const std::string wanted = FoldName(family);
  // Accepts the match only when one of its families folds to the asked name, so "DejaVu Sans"
  // matches "dejavusans" but a fontconfig substitute is refused.
  const bool same = std::any_of(families.begin(), families.end(), [&](const std::string& f) { return FoldName(f) == wanted; });
  return same && m->Open(file, index, family);
}

bool CFontFace::OpenBestMatch(const std::string& pattern) {
  // FcNameParse runs before Match, so fontconfig has to be started here first.
  if (!StartFontconfig()) return false;
  FcPattern* p = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
  if (!p) return false;
  std::string file;
  int index = 0;
  std::vector<std::string> families;
  const bool matched = SImpl::Match(p, file, index, families);
  FcPatternDestroy(p);
  return matched && m->Open(file, index, families.empty() ? std::string() : families.front());
}

bool CFontFace::IsOpen() const { return m->face != nullptr; }
const std::string& CFontFace::Description() const { return m->description; }
int CFontFace::CellHeight() const { return m->cellHeight; }

bool CFontFace::SetCellHeight(int pixels) {
  if (!m->face || pixels <= 0) return false;
  if (pixels == m->cellHeight) return true;
  FT_Size_RequestRec request = {};
  // A real-dimension request sizes ascender plus descender to the height, given in 26.6 units
  // (pixels * 64).
  request.type = FT_SIZE_REQUEST_TYPE_REAL_DIM;
  request.width = 0;
  request.height = static_cast<FT_Long>(pixels) * 64;
  if (FT_Request_Size(m->face, &request) != 0) return false;
  m->cellHeight = pixels;
  // Adding 32 before the shift rounds to the nearest pixel: 1312 (20.5 px) becomes 21.
  m->ascender = static_cast<int>((m->face->size->metrics.ascender + 32) >> 6);
  return true;
}

bool CFontFace::HasGlyph(char32_t code) const { return m->face && FT_Get_Char_Index(m->face, code) != 0; }

bool CFontFace::DrawChar(char32_t code, int x, int y, std::uint32_t colour, const SGlyphTarget& target) {
  if (!target.pixels || !target.covered) return false;
  const SGlyphBitmap g = Bitmap(code);
  // Nothing to draw (blank glyph, failed render or no size): nothing is touched, but found is
  // still reported.
  if (!g.bits) return g.found;
  const int x0 = x + g.left, y0 = y + g.top;
  // Column clipping: with x0 = -3, width 10 and target width 5, from is 3 and to is 8, so glyph
  // columns 3..7 land on target columns 0..4.
  const int from = std::max(0, -x0), to = std::min(g.width, target.width - x0);
  for (int row = std::max(0, -y0); row < g.rows && from < to; ++row) {
    const int ty = y0 + row;
    if (ty >= target.height) break;
    const std::uint8_t* bits = g.bits + static_cast<std::size_t>(row) * g.width;
    // stride counts pixels, not bytes; the same index addresses pixels and covered.
    const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(ty) * target.stride + x0;
    for (int col = from; col < to; ++col)
      if (bits[col]) target.pixels[at + col] = colour, target.covered[at + col] = 1;
  }
  return g.found;
}

SGlyphBitmap CFontFace::Bitmap(char32_t code) {
  if (!m->face || m->cellHeight <= 0) return {};
  const SGlyph& g = m->Glyph(code);
  // The pointer refers into the cache and is valid only as long as the cache entry.
  return {g.found, g.left, g.top, g.width, g.rows, g.bits.empty() ? nullptr : g.bits.data()};
}
