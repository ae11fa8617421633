/*
 * Loads DWQ pictures and their masks into memory and draws them into the back buffer: whole,
 * faded, additive, tinted, grey, red, scaled, or as filled silhouettes. Load builds the path under
 * "dwq", opens the file and lets CDwqReader fill this object's fields directly as a friend; name
 * caches make a repeated load of one name answer without reading. Blits with a source rectangle
 * check CanDraw first. Clip then trims the rectangle to the opaque box and the screen, and
 * ForEachSpan hands each clipped row to the active pixel kernels in pieces of at most kSpan, with
 * SourceRow turning palette indices into colours in a stack scratch row. Colour maps that no
 * kernel covers go pixel by pixel through DrawMapped, and DrawScaled clips and steps on its own;
 * capture and Resize reuse the same storage and drop cached names or the mask so later loads read
 * afresh.
 */
#include "graphics/CPicture.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "graphics/CBackBuffer.h"
#include "graphics/CDwqReader.h"
#include "graphics/CPixelKernels.h"
#include "platform/CDataPaths.h"
#include "platform/CFileHandle.h"
#include "platform/CPlatform.h"

namespace {
// Rows are handed to the kernels in pieces of at most this many pixels, so palette rows can be
// looked up into a small scratch row.
constexpr int kSpan = 1024;

// Byte i of a packed pixel: 0 is blue, 1 green, 2 red and 3 the top byte, so Byte(0x00123456, 2)
// is 0x12.
inline int Byte(std::uint32_t p, int i) { return static_cast<int>((p >> (8 * i)) & 0xFF); }
// Saturates so an out-of-range channel, such as 300 or -5, becomes 255 or 0 instead of spilling
// into its neighbour when packed.
inline int Clamp255(long long v) { return v < 0 ? 0 : (v > 255 ? 255 : static_cast<int>(v)); }
// Packs three clamped channels as 0x00RRGGBB with the top byte zero.
inline std::uint32_t Rgb(int r, int g, int b) {
  return static_cast<std::uint32_t>(Clamp255(r)) << 16 | static_cast<std::uint32_t>(Clamp255(g)) << 8 |
         static_cast<std::uint32_t>(Clamp255(b));
}

// floor(a / b) for b > 0.
inline long long FloorDiv(long long a, long long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// t = floor(level * 256 / 100). Beyond +-2^20 every blend saturates the same way, so t is held
// there to keep the products inside 32 bits.
inline int FadeWeight(int level) {
  // Worked values: level 50 gives 12800 / 100 = 128, level 100 gives 256, and level -1 gives
  // floor(-2.56) = -3 where plain truncation would give -2.
  return static_cast<int>(std::clamp<long long>(FloorDiv(static_cast<long long>(level) * 256, 100), -(1 << 20), 1 << 20));
}

// floor((x * a + d * (255 - a)) / 256) per byte: the partial-opacity blend of the tinted, grey,
// red and flat-colour operations.
inline std::uint32_t Blend255(std::uint32_t x, std::uint32_t d, int a) {
  // The top byte is blended as well. Example with x = 200, d = 100, a = 128: (25600 + 12700) / 256
  // = 149. At a = 255, x = 255 yields only 254, which is why callers copy the source outright when
  // the mask byte is 255.
  std::uint32_t r = 0;
  for (int i = 0; i < 4; ++i) r |= static_cast<std::uint32_t>((Byte(x, i) * a + Byte(d, i) * (255 - a)) / 256) << (8 * i);
  return r;
}

// floor(x*a/256) + floor(d*(255-a)/256) per byte, two bytes to a multiply (DrawScaled's masks).
inline std::uint32_t BlendSplit255(std::uint32_t x, std::uint32_t d, int a) {
  // k selects bytes 0 and 2, each in its own 16-bit lane; byte * weight is at most 255 * 255 =
  // 65025, so no product carries into the next lane.
  constexpr std::uint32_t k = 0x00FF00FFu;
  const std::uint32_t u = static_cast<std::uint32_t>(a), v = 255u - u;
  // Each term is floored on its own and the two floors sum to at most 254, so the addition cannot
  // carry. Example with x = d = 255 and a = 128: 127 + 126 = 253, where Blend255 gives 65025 / 256
  // = 254.
  const std::uint32_t lo = (((x & k) * u >> 8) & k) + (((d & k) * v >> 8) & k);
  const std::uint32_t hi = ((((x >> 8) & k) * u >> 8) & k) + ((((d >> 8) & k) * v >> 8) & k);
  return lo | hi << 8;
}

// Adds a signed offset to each colour channel with saturation and keeps the top byte; red 250 + 20
// becomes 255, and green 10 - 30 becomes 0.
inline std::uint32_t Tone(std::uint32_t s, int red, int green, int blue) {
  return (s & 0xFF000000u) | static_cast<std::uint32_t>(Clamp255(static_cast<long long>(Byte(s, 2)) + red)) << 16 |
         static_cast<std::uint32_t>(Clamp255(static_cast<long long>(Byte(s, 1)) + green)) << 8 |
         static_cast<std::uint32_t>(Clamp255(static_cast<long long>(Byte(s, 0)) + blue));
}
}  // namespace

CPicture::CPicture(const char* name, int columns, int rows, bool keepPalette) {
  // A sheet of zero cells would divide by zero; it is one cell.
  m_columns = columns < 1 ? 1 : columns;
  m_rows = rows < 1 ? 1 : rows;
  // A failed or absent load leaves the size at zero, so both cell sizes become zero.
  if (name) Load(name, keepPalette);
  // Integer division: a 100-pixel-wide sheet of 3 columns has 33-pixel cells, and the last pixel
  // column belongs to none of them.
  m_cellWidth = m_width / m_columns;
  m_cellHeight = m_height / m_rows;
}

CPicture::CPicture(int width, int height) {
  // The product is formed in long long and checked against kMaxPixels before any allocation; on
  // failure the object stays unloaded with zero size.
  if (width > 0 && height > 0 && static_cast<long long>(width) * height <= kMaxPixels &&
      EnsureStorage(static_cast<long long>(width) * height * 4)) {
    m_width = m_cellWidth = width;
    m_height = m_cellHeight = height;
    // No mask is scanned here, so the opaque box covers the whole surface.
    m_boxRight = width;
    m_boxBottom = height;
    m_loaded = true;
  }
}

// Storage comes from aligned_alloc or calloc, both of which std::free releases; free on nullptr
// does nothing.
CPicture::~CPicture() {
  std::free(m_pixels);
  std::free(m_mask);
  std::free(m_palette);
}

bool CPicture::EnsureStorage(long long bytes) {
  // 64 bytes of slack follow the pixels. The size is rounded up to a multiple of the 64-byte
  // alignment, as aligned_alloc requires; for example, 100 bytes need 164 and get 192.
  if (bytes < 0) return false;
  const long long need = bytes + 64;
  // A block that is already large enough is reused without clearing, so callers see the old
  // contents.
  if (m_pixels && m_pixelsSize >= need) return true;
  const long long size = (need + 63) / 64 * 64;
  void* p = std::aligned_alloc(64, static_cast<std::size_t>(size));
  if (!p) return false;
  std::memset(p, 0, static_cast<std::size_t>(size));
  // The old block is freed only after the new one exists, so a failed allocation leaves the
  // previous pixels intact.
  std::free(m_pixels);
  m_pixels = static_cast<std::uint8_t*>(p);
  m_pixelsSize = size;
  return true;
}

bool CPicture::EnsureMaskStorage(long long bytes) {
  if (bytes < 0) return false;
  // m_maskSize records the requested size without the 64 spare bytes calloc adds; a new block
  // arrives zeroed.
  if (m_mask && m_maskSize >= bytes) return true;
  void* p = std::calloc(static_cast<std::size_t>(bytes) + 64, 1);
  if (!p) return false;
  std::free(m_mask);
  m_mask = static_cast<std::uint8_t*>(p);
  m_maskSize = bytes;
  return true;
}

void CPicture::ForgetNames() {
  // With no name recorded, the next Load or LoadMaskFile of any name reads its file again.
  m_name[0] = m_maskName[0] = m_path[0] = '\0';
  m_haveName = m_haveMaskName = false;
}

// ---------------------------------------------------------------------------------------------
// Loading

bool CPicture::Load(const char* name, bool keepPalette) {
  if (!name) return false;
  // The same name again reads nothing and answers as the first time did.
  if (m_haveName && std::strcmp(name, m_name) == 0) return m_nameOk;
  const std::size_t len = std::strlen(name);
  // A name too long for m_name fails before anything is recorded, so the previous cache stays.
  if (len >= sizeof m_name) return false;
  std::memcpy(m_name, name, len + 1);
  m_haveName = true;
  // Cleared before reading so that every early return below leaves this name remembered as failed.
  m_nameOk = false;
  char path[kNameSize + 16];
  // The buffer holds the longest accepted name (255 characters) plus the 8 characters of prefix,
  // suffix and separator.
  std::snprintf(path, sizeof path, "%s\\%s.%s", "dwq", name, "dwq");
  if (std::strlen(path) >= sizeof m_path) return false;
  std::memcpy(m_path, path, std::strlen(path) + 1);
  CFileHandle file(DataOpen(path, "rb"));
  if (!file) return false;
  const bool loaded = LoadFromFile(file.get(), keepPalette);
  // The file is closed before logging; a file that cannot be opened returns false without a log
  // line.
  file.reset();
  if (!loaded) DebugOutputf("DWQ %s: %s", path, CDwqReader::LastError());
  m_nameOk = loaded;
  return loaded;
}

bool CPicture::LoadFromFile(std::FILE* file, bool keepPalette) {
  const bool loaded = CDwqReader::ReadPicture(file, keepPalette, *this);
  // New pixels need their own mask file read again.
  if (loaded) m_haveMaskName = false;
  return loaded;
}

// Only the cache compares maskName; the path is built from the picture's own name with an "m"
// appended.
bool CPicture::LoadMaskFile(const char* maskName) {
  if (!maskName) return false;
  if (m_haveMaskName && std::strcmp(maskName, m_maskName) == 0) {
    if (!m_maskNameOk) return false;
    // A cached success marks the mask present and ready again without reading the file.
    m_maskPresent = m_maskReady = true;
    return true;
  }
  const std::size_t len = std::strlen(maskName);
  if (len >= sizeof m_maskName) return false;
  std::memcpy(m_maskName, maskName, len + 1);
  m_haveMaskName = true;
  m_maskNameOk = false;
  // Sized for a picture name under kNameSize plus the 9 extra characters of the pattern.
  char path[2 * kNameSize];
  std::snprintf(path, sizeof path, "%s\\%sm.%s", "dwq", m_name, "dwq");
  CFileHandle file(DataOpen(path, "rb"));
  if (!file) return false;
  const bool loaded = LoadMaskFromFile(file.get());
  file.reset();
  if (!loaded) DebugOutputf("DWQ %s: %s", path, CDwqReader::LastError());
  m_maskNameOk = loaded;
  return loaded;
}

bool CPicture::LoadMaskFromFile(std::FILE* file) { return CDwqReader::ReadMaskFile(file, *this); }

std::uint8_t* CPicture::EditableMask() {
  if (!m_loaded || m_paletteMode || !m_pixels || m_width <= 0 || m_height <= 0) return nullptr;
  if (!HasMask()) {
    const long long bytes = static_cast<long long>(m_width) * m_height;
    if (!EnsureMaskStorage(bytes)) return nullptr;
    // EnsureMaskStorage may reuse an old block, so the mask is cleared explicitly to fully
    // transparent.
    std::memset(m_mask, 0, static_cast<std::size_t>(bytes));
    m_maskPresent = m_maskReady = true;
  }
  // The box now spans the whole picture, since writes into the mask could reach any pixel.
  m_boxLeft = m_boxTop = 0;
  m_boxRight = m_width;
  m_boxBottom = m_height;
  return m_mask;
}

// The box starts a pixel outside the first visible row and column and ends a little past the
// last visible column, so vector loops may run over the edge.
void CPicture::ComputeOpaqueBox() {
  // Needs m_mask to hold width * height bytes. Example with w = 10 and opaque bytes only in rows
  // 3..5, columns 4..6: top 2, left 3, right 6 + 3 = 9, bottom 10. Bottom is always the full
  // height.
  const int w = m_width, h = m_height;
  int firstRow = -1, firstCol = w, lastCol = -1;
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* row = m_mask + static_cast<std::size_t>(y) * w;
    int x0 = 0;
    while (x0 < w && row[x0] == 0) ++x0;
    // A fully transparent row takes no part in the box.
    if (x0 == w) continue;
    if (firstRow < 0) firstRow = y;
    firstCol = std::min(firstCol, x0);
    int x1 = w - 1;
    while (row[x1] == 0) --x1;
    lastCol = std::max(lastCol, x1);
  }
  // With no opaque byte at all, left = w - 1 and right = 2, so for pictures at least three pixels
  // wide Clip finds no width to draw.
  m_boxTop = firstRow < 0 ? h - 1 : std::max(firstRow - 1, 0);
  m_boxLeft = lastCol < 0 ? w - 1 : std::max(firstCol - 1, 0);
  if (lastCol < 0)
    m_boxRight = 2;
  else if (lastCol >= w - 2)
    m_boxRight = w;
  else if (lastCol == w - 3)
    m_boxRight = w - 1;
  else
    m_boxRight = lastCol + 3;
  m_boxBottom = h;
}

// ---------------------------------------------------------------------------------------------
// Clipping and row access

bool CPicture::CanDraw() const { return m_loaded && m_pixels && m_width > 0 && m_height > 0 && CBackBuffer::Exists(); }

bool CPicture::Clip(int dx0, int dy0, int sx0, int sy0, int w0, int h0, SClip& c) const {
  // Widened to long long so that corner plus size cannot overflow.
  long long dx = dx0, dy = dy0, sx = sx0, sy = sy0, w = w0, h = h0;
  // The opaque box first: the source corner moves into it together with the destination.
  if (sx < m_boxLeft) {
    const long long d = m_boxLeft - sx;
    sx += d, dx += d, w -= d;
  }
  if (sy < m_boxTop) {
    const long long d = m_boxTop - sy;
    sy += d, dy += d, h -= d;
  }
  if (sx + w > m_boxRight) w = m_boxRight - sx;
  if (sy + h > m_boxBottom) h = m_boxBottom - sy;
  if (w <= 0 || h <= 0) return false;
  // Then the screen.
  const long long cl = 0, ct = 0, cr = CBackBuffer::Width(), cb = CBackBuffer::Height();
  // A rectangle wholly off screen ends here. dx equal to the screen width passes this test but is
  // cut to zero width below.
  if (!(dx + w > cl && dy + h > ct && dx <= cr && dy <= cb)) return false;
  if (dx < cl) w -= cl - dx, sx += cl - dx, dx = cl;
  if (dy < ct) h -= ct - dy, sy += ct - dy, dy = ct;
  // Clipping to the screen can still leave a negative source corner; the destination moves right
  // by the same amount. For example dx = 10, sx = -4, w = 20 becomes dx = 14, sx = 0, w = 16.
  if (sx < 0) w += sx, dx -= sx, sx = 0;
  if (sy < 0) h += sy, dy -= sy, sy = 0;
  if (dx + w > cr) w = cr - dx;
  if (dy + h > cb) h = cb - dy;
  // The source rectangle is finally held inside the picture itself.
  if (sx + w > m_width) w = m_width - sx;
  if (sy + h > m_height) h = m_height - sy;
  if (w <= 0 || h <= 0 || sx >= m_width || sy >= m_height) return false;
  c = SClip{static_cast<int>(dx), static_cast<int>(dy), static_cast<int>(sx), static_cast<int>(sy), static_cast<int>(w),
            static_cast<int>(h)};
  return true;
}

template <class F>
void CPicture::ForEachSpan(const SClip& c, F&& f) const {
  // Row offsets are computed in long long. A 2500-pixel row goes out as spans of 1024, 1024 and
  // 452.
  std::uint32_t* bb = CBackBuffer::Pixels();
  const long long bw = CBackBuffer::Width();
  for (int r = 0; r < c.h; ++r)
    for (int x = 0; x < c.w; x += kSpan) f(bb + (c.dy + r) * bw + c.dx + x, c.sx + x, c.sy + r, std::min(kSpan, c.w - x));
}

const std::uint32_t* CPicture::SourceRow(int sx, int sy, int w, std::uint32_t* scratch) const {
  // scratch must hold w entries; it is read only in palette mode, so 32-bit callers may pass
  // nullptr.
  const std::size_t at = static_cast<std::size_t>(sy) * m_width + sx;
  if (!m_paletteMode) return reinterpret_cast<const std::uint32_t*>(m_pixels) + at;
  for (int i = 0; i < w; ++i) scratch[i] = m_palette[m_pixels[at + i]];
  return scratch;
}

std::uint32_t CPicture::KeyColour() const {
  // The top-left pixel is the key; in palette mode it is an index, not a colour.
  return m_paletteMode ? m_pixels[0] : reinterpret_cast<const std::uint32_t*>(m_pixels)[0];
}

bool CPicture::IsKey(int sx, int sy) const {
  const std::size_t at = static_cast<std::size_t>(sy) * m_width + sx;
  // Palette pictures compare indices, so another index with the same colour as the key is still
  // drawn.
  return m_paletteMode ? m_pixels[at] == m_pixels[0]
                       : reinterpret_cast<const std::uint32_t*>(m_pixels)[at] == reinterpret_cast<const std::uint32_t*>(m_pixels)[0];
}

std::uint32_t CPicture::PixelAt(int sx, int sy) const {
  const std::size_t at = static_cast<std::size_t>(sy) * m_width + sx;
  return m_paletteMode ? m_palette[m_pixels[at]] : reinterpret_cast<const std::uint32_t*>(m_pixels)[at];
}

// A picture drawn through a per-pixel colour map: every pixel, the key skipped (the top-left
// index in palette mode), or blended by the mask with weights a and 255 - a.
template <class Map>
void CPicture::DrawMapped(const SClip& c, int transparent, Map map) const {
  std::uint32_t* bb = CBackBuffer::Pixels();
  const long long bw = CBackBuffer::Width();
  // Palette pictures never blend through a mask here; they use the key instead.
  const bool masked = transparent && !m_paletteMode && HasMask();
  for (int r = 0; r < c.h; ++r) {
    std::uint32_t* d = bb + (c.dy + r) * bw + c.dx;
    const int sy = c.sy + r;
    const std::uint8_t* m = masked ? MaskRow(c.sx, sy) : nullptr;
    for (int i = 0; i < c.w; ++i) {
      const int sx = c.sx + i;
      if (masked) {
        const int a = m[i];
        // Full opacity copies directly, because Blend255 at 255 would darken by one step.
        if (a == 255)
          d[i] = map(PixelAt(sx, sy));
        else if (a != 0)
          d[i] = Blend255(map(PixelAt(sx, sy)), d[i], a);
      } else if (!transparent || !IsKey(sx, sy)) {
        d[i] = map(PixelAt(sx, sy));
      }
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Blits

int CPicture::DrawAt(int x, int y, int transparent) { return Draw(x, y, 0, 0, m_width, m_height, transparent); }

int CPicture::Draw(int dx, int dy, int sx, int sy, int w, int h, int transparent) {
  SClip c;
  if (!CanDraw() || !Clip(dx, dy, sx, sy, w, h, c)) return 0;
  const SPixelKernels& k = CPixelKernels::Active();
  std::uint32_t scratch[kSpan];
  if (!transparent) {
    ForEachSpan(c, [&](std::uint32_t* d, int x, int y, int n) { k.copy(d, SourceRow(x, y, n, scratch), n); });
  } else if (HasMask()) {
    // Palette pictures with a mask also take this path, since SourceRow turns their indices into
    // colours.
    ForEachSpan(c, [&](std::uint32_t* d, int x, int y, int n) { k.mask(d, SourceRow(x, y, n, scratch), MaskRow(x, y), n); });
  } else if (m_paletteMode) {
    // The key kernel would compare colours; palette pictures need the key compared by index.
    DrawMapped(c, transparent, [](std::uint32_t s) { return s; });
  } else {
    const std::uint32_t key = KeyColour();
    ForEachSpan(c, [&](std::uint32_t* d, int x, int y, int n) { k.key(d, SourceRow(x, y, n, scratch), n, key); });
  }
  return 0;
}

int CPicture::DrawFaded(int dx, int dy, int sx, int sy, int w, int h, int level) {
  SClip c;
  if (!CanDraw() || !Clip(dx, dy, sx, sy, w, h, c)) return 0;
  const SPixelKernels& k = CPixelKernels::Active();
  // level 100 gives t = 256; every pixel is passed to the kernel, the key included.
  const int t = FadeWeight(level);
  std::uint32_t scratch[kSpan];
  ForEachSpan(c, [&](std::uint32_t* d, int x, int y, int n) { k.fade(d, SourceRow(x, y, n, scratch), n, t); });
  return 0;
}

int CPicture::DrawKeyedFaded(int dx, int dy, int sx, int sy, int w, int h, int level) {
  SClip c;
  if (!CanDraw() || !Clip(dx, dy, sx, sy, w, h, c)) return 0;
  const SPixelKernels& k = CPixelKernels::Active();
  const int t = FadeWeight(level);
  std::uint32_t scratch[kSpan];
  if (HasMask()) {
    ForEachSpan(c, [&](std::uint32_t* d, int x, int y, int n) {
      k.maskFade(d, SourceRow(x, y, n, scratch), MaskRow(x, y), n, t);
    });
  } else if (m_paletteMode) {
    // Palette rows go pixel by pixel so the key can be tested by index, with a one-pixel kernel
    // call for each pixel drawn.
    ForEachSpan(c, [&](std::uint32_t* d, int x, int y, int n) {
      for (int i = 0; i < n; ++i)
        if (!IsKey(x + i, y)) {
          const std::uint32_t s = PixelAt(x + i, y);
          k.fade(d + i, &s, 1, t);
        }
    });
  } else {
    const std::uint32_t key = KeyColour();
    ForEachSpan(c, [&](std::uint32_t* d, int x, int y, int n) { k.keyFade(d, SourceRow(x, y, n, scratch), n, t, key); });
  }
  return 0;
}

int CPicture::DrawAdditive(int dx, int dy, int sx, int sy, int w, int h) {
  SClip c;
  if (!CanDraw() || !Clip(dx, dy, sx, sy, w, h, c)) return 0;
  // Pixel pairs: the destination starts on an even column and the width is even; the source
  // corner stays. A column past the picture's right edge adds nothing.
  if (c.dx & 1) --c.dx;
  if (c.w & 1) ++c.w;
  // The widened span is cut back at the screen's right edge.
  if (c.dx + c.w > CBackBuffer::Width()) c.w = CBackBuffer::Width() - c.dx;
  const SPixelKernels& k = CPixelKernels::Active();
  std::uint32_t scratch[kSpan];
  // Source columns left from the clipped corner to the picture's right edge; with m_width 100,
  // c.sx 95 and c.w widened to 6, avail is 5, so the last column gets nothing.
  const int avail = m_width - c.sx;
  ForEachSpan(c, [&](std::uint32_t* d, int x, int y, int n) {
    const int m = std::min(n, avail - (x - c.sx));
    if (m > 0) k.add(d, SourceRow(x, y, m, scratch), m);
  });
  return 0;
}

int CPicture::DrawTinted(int dx, int dy, int sx, int sy, int w, int h, int transparent, int red, int green, int blue) {
  SClip c;
  if (!CanDraw() || !Clip(dx, dy, sx, sy, w, h, c)) return 0;
  if (m_paletteMode) {
    // Palette pictures only brighten.
    const int r = std::max(red, 0), g = std::max(green, 0), b = std::max(blue, 0);
    DrawMapped(c, transparent, [=](std::uint32_t s) { return Tone(s, r, g, b); });
  } else if (!transparent) {
    const SPixelKernels& k = CPixelKernels::Active();
    ForEachSpan(c, [&](std::uint32_t* d, int x, int y, int n) {
      // Copies first, then tones the destination in place. nullptr scratch is enough because this
      // branch never runs in palette mode.
      k.copy(d, SourceRow(x, y, n, nullptr), n);
      k.tone(d, n, red, green, blue);
    });
  } else {
    // Transparent 32-bit pictures go through DrawMapped so the key or the mask still applies.
    DrawMapped(c, transparent, [=](std::uint32_t s) { return Tone(s, red, green, blue); });
  }
  return 0;
}

int CPicture::DrawGrey(int dx, int dy, int sx, int sy, int w, int h, int transparent) {
  SClip c;
  if (!CanDraw() || !Clip(dx, dy, sx, sy, w, h, c)) return 0;
  // The green byte is copied into all three channels: 0x00336699 becomes 0x00666666, with the top
  // byte zero.
  DrawMapped(c, transparent, [](std::uint32_t s) { return ((s >> 8) & 0xFF) * 0x010101u; });
  return 0;
}

int CPicture::DrawRed(int dx, int dy, int sx, int sy, int w, int h, int transparent) {
  SClip c;
  if (!CanDraw() || !Clip(dx, dy, sx, sy, w, h, c)) return 0;
  // Keeps only the red channel and zeroes the others, including the top byte.
  DrawMapped(c, transparent, [](std::uint32_t s) { return s & 0x00FF0000u; });
  return 0;
}

int CPicture::FillThroughMask(int dx, int dy, int sx, int sy, int w, int h, int red, int green, int blue) {
  SClip c;
  // Needs 32-bit pixels with a mask; channels out of range are clamped by Rgb.
  if (!CanDraw() || !HasMask() || m_paletteMode || !Clip(dx, dy, sx, sy, w, h, c)) return 0;
  const std::uint32_t col = Rgb(red, green, blue);
  ForEachSpan(c, [&](std::uint32_t* d, int x, int y, int n) {
    const std::uint8_t* m = MaskRow(x, y);
    for (int i = 0; i < n; ++i) {
      if (m[i] == 255)
        d[i] = col;
      else if (m[i] != 0)
        d[i] = Blend255(col, d[i], m[i]);
    }
  });
  return 0;
}

int CPicture::FillSilhouette(int dx, int dy, int sx, int sy, int w, int h, int red, int green, int blue) {
  return FillSilhouetteGradient(dx, dy, sx, sy, w, h, red, green, blue, red, green, blue);
}

int CPicture::FillSilhouetteGradient(int dx, int dy, int sx, int sy, int w, int h, int red0, int green0, int blue0, int red1,
                                     int green1, int blue1) {
  SClip c;
  if (!CanDraw() || !HasMask() || !Clip(dx, dy, sx, sy, w, h, c)) return 0;
  // The top-left mask byte counts as the background. Each pixel whose mask byte differs gets the
  // colour outright, with no blending.
  const std::uint8_t background = m_mask[0];
  // With h of 0 or 1, span is 1 and i stays 0, so only the first colour is used.
  const long long span = h > 1 ? h - 1 : 1;
  ForEachSpan(c, [&](std::uint32_t* d, int x, int y, int n) {
    // Row i of the requested rectangle, whatever clipping removed above it.
    const long long i = h > 1 ? static_cast<long long>(c.dy) + (y - c.sy) - dy : 0;
    // The division truncates toward zero. From red 0 to 255 over h = 5, the rows get 0, 63, 127,
    // 191 and 255.
    const std::uint32_t col = Rgb(static_cast<int>(red0 + (static_cast<long long>(red1) - red0) * i / span),
                                  static_cast<int>(green0 + (static_cast<long long>(green1) - green0) * i / span),
                                  static_cast<int>(blue0 + (static_cast<long long>(blue1) - blue0) * i / span));
    const std::uint8_t* m = MaskRow(x, y);
    for (int k = 0; k < n; ++k)
      if (m[k] != background) d[k] = col;
  });
  return 0;
}

int CPicture::DrawScaled(int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh, int level, int transparent) {
  // Neither Clip nor the opaque box applies here; the screen clipping is done by hand below.
  if (!CanDraw() || dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return 0;
  const bool masked = transparent != kKeyed && HasMask();
  // Modes: 0 opaque, 1 key at full level, 2 mask at full level, 3 mask scaled by the level, 4 key
  // with fade. Mode 0 ignores level.
  const int mode = !transparent ? 0 : masked ? (level == 100 ? 2 : 3) : (level == 100 ? 1 : 4);
  // 16.16 fixed point: sw = 100 onto dw = 200 gives 6553600 / 200 = 32768, half a source pixel per
  // screen pixel.
  const long long stepX = (static_cast<long long>(sw) << 16) / dw, stepY = (static_cast<long long>(sh) << 16) / dh;
  const long long sw0 = CBackBuffer::Width(), sh0 = CBackBuffer::Height();
  long long x0 = dx, y0 = dy, x1 = static_cast<long long>(dx) + dw, y1 = static_cast<long long>(dy) + dh;
  long long px0 = 0, py0 = 0;
  // Columns cut off at the left still advance the source phase: dx = -10 at that step gives px0 =
  // 327680, so sampling starts 5 source columns in.
  if (x0 < 0) px0 = -x0 * stepX, x0 = 0;
  if (y0 < 0) py0 = -y0 * stepY, y0 = 0;
  x1 = std::min(x1, sw0);
  y1 = std::min(y1, sh0);
  if (x0 >= x1 || y0 >= y1) return 0;
  const int t = FadeWeight(level);
  const SPixelKernels& k = CPixelKernels::Active();
  std::uint32_t* bb = CBackBuffer::Pixels();
  // Only 32-bit pictures outside mode 4 take this path; the generic lambda below is instantiated
  // once per mode, so the mode test is resolved at compile time.
  if (!m_paletteMode && mode != 4) {
    // 32-bit pictures: the mode chosen once, the source column stepped along the row.
    const auto* px = reinterpret_cast<const std::uint32_t*>(m_pixels);
    // The sizes as locals: the stores into the back buffer could otherwise alias them.
    const long long width = m_width, height = m_height;
    const std::uint8_t* mask = m_mask;
    auto rows = [&](auto modeTag) {
      constexpr int kMode = decltype(modeTag)::value;
      const std::uint32_t key = px[0];
      for (long long y = y0; y < y1; ++y) {
        const long long syy = sy + ((py0 + (y - y0) * stepY) >> 16);
        if (syy < 0 || syy >= height) continue;
        const std::uint32_t* srow = px + syy * width;
        const std::uint8_t* mrow = kMode >= 2 ? mask + syy * width : nullptr;
        std::uint32_t* d = bb + y * sw0;
        long long at = px0;
        for (long long x = x0; x < x1; ++x, at += stepX) {
          const long long sxx = sx + (at >> 16);
          // The unsigned compare rejects negative and too-large columns in one test.
          if (static_cast<unsigned long long>(sxx) >= static_cast<unsigned long long>(width)) continue;
          const std::uint32_t sp = srow[sxx];
          if constexpr (kMode == 0) {
            d[x] = sp;
          } else if constexpr (kMode == 1) {
            if (sp != key) d[x] = sp;
          } else {
            int a = mrow[sxx];
            // Example: a = 200 at level 50 (t = 128) becomes 100; t = 256 leaves a unchanged, and
            // a negative t clamps to 0, so nothing is drawn.
            if constexpr (kMode == 3) a = std::clamp((a * t) >> 8, 0, 255);
            if (a == 255)
              d[x] = sp;
            else if (a != 0)
              d[x] = BlendSplit255(sp, d[x], a);
          }
        }
      }
    };
    // Mode 4 never reaches this switch, so default stands for mode 3.
    switch (mode) {
      case 0: rows(std::integral_constant<int, 0>{}); break;
      case 1: rows(std::integral_constant<int, 1>{}); break;
      case 2: rows(std::integral_constant<int, 2>{}); break;
      default: rows(std::integral_constant<int, 3>{}); break;
    }
    return 0;
  }
  // Palette pictures and mode 4 go pixel by pixel, recomputing both sample positions and reading
  // through PixelAt and IsKey.
  for (long long y = y0; y < y1; ++y) {
    const long long syy = sy + ((py0 + (y - y0) * stepY) >> 16);
    // Samples outside the picture are not drawn.
    if (syy < 0 || syy >= m_height) continue;
    std::uint32_t* d = bb + y * sw0;
    for (long long x = x0; x < x1; ++x) {
      const long long sxx = sx + ((px0 + (x - x0) * stepX) >> 16);
      if (sxx < 0 || sxx >= m_width) continue;
      const int ix = static_cast<int>(sxx), iy = static_cast<int>(syy);
      const std::uint32_t s = PixelAt(ix, iy);
      std::uint32_t& dst = d[x];
      switch (mode) {
        case 0: dst = s; break;
        case 1:
          if (!IsKey(ix, iy)) dst = s;
          break;
        case 2:
        case 3: {
          int a = *MaskRow(ix, iy);
          if (mode == 3) a = std::clamp((a * t) >> 8, 0, 255);
          if (a == 255) {
            dst = s;
          } else if (a != 0) {
            std::uint32_t r = 0;
            // The per-byte sum of two floors, as in BlendSplit255, so both paths give the same
            // pixels.
            for (int b = 0; b < 4; ++b) r |= static_cast<std::uint32_t>(Byte(s, b) * a / 256 + Byte(dst, b) * (255 - a) / 256) << (8 * b);
            dst = r;
          }
          break;
        }
        default:
          if (!IsKey(ix, iy)) k.fade(&dst, &s, 1, t);
          break;
      }
    }
  }
  return 0;
}

// ---------------------------------------------------------------------------------------------
// Capture and storage

bool CPicture::CaptureScreen() {
  if (!CBackBuffer::Exists()) return false;
  const int w = CBackBuffer::Width(), h = CBackBuffer::Height();
  // A picture of another size could not take the screen's rows as they are.
  if (m_paletteMode || m_width != w || m_height != h || !m_pixels) {
    m_paletteMode = false;
    if (!Resize(w, h)) return false;
  }
  // Takes the back buffer's rows as lying Width pixels apart with no gap, as every blit here does.
  std::memcpy(m_pixels, CBackBuffer::Pixels(), static_cast<std::size_t>(w) * h * 4);
  m_loaded = true;
  // Its names are forgotten, so loading the earlier picture's name reads the file again.
  ForgetNames();
  return true;
}

bool CPicture::CaptureScreenRect(int x, int y, int w, int h) {
  if (!CBackBuffer::Exists() || !m_pixels || m_paletteMode) return false;
  // -1 stands for the picture's own width or height.
  if (w == -1) w = m_width;
  if (h == -1) h = m_height;
  if (w <= 0 || h <= 0 || w > m_width || h > m_height) return false;
  // Only the part of the rectangle on the screen is copied, to the same place in the picture.
  const long long x0 = std::max(x, 0), y0 = std::max(y, 0);
  const long long x1 = std::min<long long>(static_cast<long long>(x) + w, CBackBuffer::Width());
  const long long y1 = std::min<long long>(static_cast<long long>(y) + h, CBackBuffer::Height());
  std::uint32_t* px = reinterpret_cast<std::uint32_t*>(m_pixels);
  // Rows land relative to the rectangle's corner: for x = -3 the screen's column 0 goes to picture
  // column 3.
  for (long long row = y0; row < y1 && x0 < x1; ++row)
    std::memcpy(px + (row - y) * m_width + (x0 - x), CBackBuffer::Pixels() + row * CBackBuffer::Width() + x0,
                static_cast<std::size_t>(x1 - x0) * 4);
  ForgetNames();
  return true;
}

bool CPicture::Resize(int w, int h) {
  if (w <= 0 || h <= 0 || static_cast<long long>(w) * h > kMaxPixels) return false;
  const long long count = static_cast<long long>(w) * h;
  // Palette pictures need one byte per pixel. Reused storage keeps its old bytes, which are not
  // rearranged for the new size.
  if (!EnsureStorage(m_paletteMode ? count : count * 4)) return false;
  if (w != m_width || h != m_height) {
    // The mask belongs to the old size.
    m_maskPresent = m_maskReady = false;
    m_haveMaskName = false;
  }
  m_width = w;
  m_height = h;
  m_boxLeft = 0, m_boxTop = 0, m_boxRight = w, m_boxBottom = h;
  return true;
}

bool CPicture::PixelDiffers(int x, int y, int x2, int y2) const {
  if (!m_pixels || x < 0 || y < 0 || x >= m_width || y >= m_height) return false;
  if (x2 < 0 || y2 < 0 || x2 >= m_width || y2 >= m_height) return false;
  const std::size_t a = static_cast<std::size_t>(y) * m_width + x, b = static_cast<std::size_t>(y2) * m_width + x2;
  // Palette pictures compare indices; a file of mask kind with a ready mask compares mask bytes;
  // other pictures compare colours.
  if (m_paletteMode) return m_pixels[a] != m_pixels[b];
  if (m_hasMask && HasMask()) return m_mask[a] != m_mask[b];
  const std::uint32_t* px = reinterpret_cast<const std::uint32_t*>(m_pixels);
  return px[a] != px[b];
}
