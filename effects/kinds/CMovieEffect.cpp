/*
 * Plays a movie by loading one bitmap frame per step into the back buffer. Start stores the count,
 * the movie number and the counts per frame. DrawOver works out the frame from the count. Only
 * when the frame or the movie has changed does it take the name from FramePath, the file from
 * OpenFrame and the decoded pixels from ReadFrame, and it then copies the screen-sized m_frame
 * whole.
 */
#include "effects/kinds/CMovieEffect.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "graphics/CBackBuffer.h"
#include "platform/CDataPaths.h"
#include "platform/CPlatform.h"
#include "platform/Endian.h"

CMovieEffect::CMovieEffect(CEffectManager* manager, int kind) : CEffect(manager, kind) {
  m_frame.assign(static_cast<std::size_t>(std::max(W(), 0)) * std::max(H(), 0), 0);
  m_row.assign(static_cast<std::size_t>(std::max(W(), 0)), 0);
  m_folder.reserve(4096), m_folderRoot.reserve(4096), m_file.reserve(4096 + 32);
}

bool CMovieEffect::Start(EffectLayer& layer, int count, const std::int32_t* params, int) {
  static constexpr int kDefaults[4] = {20, 0, 1, 0};
  for (int k = 0; k < 4; ++k) layer.P(k) = Op(count, params, k, kDefaults[k]);
  Begin(layer, layer.P(0));
  return true;
}

void CMovieEffect::FramePath(int movie, int frame, char* path, int size) {
  // Only the last three digits of each absolute value are used: movie 7 with frame 1042 gives
  // "an007042.dwq".
  const long long m = movie < 0 ? -static_cast<long long>(movie) : movie, f = frame < 0 ? -static_cast<long long>(frame) : frame;
  std::snprintf(path, static_cast<std::size_t>(size), "dwq\\an\\an%d%d%d%d%d%d.dwq", static_cast<int>(m / 100 % 10),
                static_cast<int>(m / 10 % 10), static_cast<int>(m % 10), static_cast<int>(f / 100 % 10),
                static_cast<int>(f / 10 % 10), static_cast<int>(f % 10));
}

CFileHandle CMovieEffect::OpenFrame(const char* path) {
  // The folder is looked up again only when the data root changes; a failed lookup leaves m_folder
  // empty, which sends every frame to DataOpen.
  if (!m_folderLooked || m_folderRoot != CDataPaths::DataRoot()) {
    m_folderLooked = true;
    m_folderRoot = CDataPaths::DataRoot();
    if (!CDataPaths::ResolveExisting("dwq\\an", m_folder)) m_folder.clear();
  }
  const char* name = std::strrchr(path, '\\');
  // The '/' replaces the backslash that name points at, so this length check matches the final
  // path's length and keeps it within the reserved capacity.
  if (!m_folder.empty() && name && m_folder.size() + std::strlen(name) < m_file.capacity()) {
    m_file.assign(m_folder);
    m_file.push_back('/');
    m_file.append(name + 1);
    if (CFileHandle file{std::fopen(m_file.c_str(), "rb")}) return file;
  }
  return CFileHandle(DataOpen(path, "rb"));
}

bool CMovieEffect::ReadFrame(const char* path) {
  CFileHandle handle = OpenFrame(path);
  std::FILE* file = handle.get();
  if (!file) {
    DebugOutputf("movie frame %s: missing", path);
    return false;
  }
  const int w = W(), h = H();
  std::uint8_t head[64 + 54];
  std::uint32_t palette[256] = {};
  bool ok = std::fread(head, 1, sizeof head, file) == sizeof head;
  // The header is 64 bytes followed by the 54 bytes of a BMP file and info header; offset 28 of
  // that is the bit count and offset 46 the number of palette colours, where 0 means 256.
  const int bits = ok ? ReadLE16(head + 64 + 28) : 0;
  // Only 8-bit frames carry the palette the index bytes need.
  ok = ok && bits == 8;
  if (ok) {
    std::uint32_t colours = ReadLE32(head + 64 + 46);
    if (colours == 0 || colours > 256) colours = 256;
    std::uint8_t entries[256 * 4];
    ok = std::fread(entries, 4, colours, file) == colours;
    // Entries are stored as blue, green, red and a spare byte, and become 0x00RRGGBB; entries past
    // the colour count stay black.
    for (std::uint32_t i = 0; ok && i < colours; ++i)
      palette[i] = static_cast<std::uint32_t>(entries[4 * i + 2]) << 16 | static_cast<std::uint32_t>(entries[4 * i + 1]) << 8 |
                   entries[4 * i];
  }
  for (int y = 0; ok && y < h; ++y) {
    ok = std::fread(m_row.data(), 1, static_cast<std::size_t>(w), file) == static_cast<std::size_t>(w);
    std::uint32_t* d = m_frame.data() + static_cast<std::size_t>(y) * w;
    for (int x = 0; ok && x < w; ++x) d[x] = palette[m_row[x]];
  }
  handle.reset();
  if (!ok) DebugOutputf("movie frame %s: not an 8-bit frame of the screen's size", path);
  return ok;
}

void CMovieEffect::DrawOver(EffectLayer& layer, int) {
  if (!CBackBuffer::Exists() || m_frame.empty()) return;
  // The count is held at its last step, so the last frame stays after the count ends; with p2 at
  // 2, count 5 shows frame 2.
  const long long shown = std::min<long long>(layer.Counter(), static_cast<long long>(layer.Limit()) - 1);
  const int f = static_cast<int>(std::max(0LL, shown) / std::max(1, layer.P(2)));
  // The same frame of the same movie is not read again: the pixels are still here.
  if (!(m_valid && f == m_shown && layer.P(1) == m_movie)) {
    char path[64];
    FramePath(layer.P(1), f, path, sizeof path);
    // A failed read leaves m_valid false, so the next draw tries the file again and copies nothing
    // in the meantime.
    m_valid = ReadFrame(path);
    m_shown = f;
    m_movie = layer.P(1);
  }
  if (m_valid) std::memcpy(CBackBuffer::Pixels(), m_frame.data(), m_frame.size() * 4);
}
