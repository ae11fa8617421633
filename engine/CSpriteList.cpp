/*
 * Keeps each sprite's save-under area so the scene can be put back without redrawing it. Create
 * sizes an entry's buffer. Place copies the clipped back-buffer area before the sprite is drawn
 * and stamps it with a rising order number. EraseSprites writes the saved areas back, newest
 * first, and clears their placed flags; ForgetSprites only clears the flags.
 */
#include "engine/CSpriteList.h"

#include <algorithm>
#include <cstring>

#include "graphics/CBackBuffer.h"

void CSpriteList::Create(int index, int width, int height) {
  if (index < 0 || index >= kEntries || width <= 0 || height <= 0) return;
  SEntry& e = m_entries[index];
  e.width = width;
  e.height = height;
  e.placed = false;
  // Re-creating an entry also clears its placed flag, so any pending save is dropped without being
  // restored.
  e.saved.assign(static_cast<std::size_t>(width) * height, 0);
}

void CSpriteList::Place(int index, int x, int y) {
  if (index < 0 || index >= kEntries || !CBackBuffer::Exists()) return;
  SEntry& e = m_entries[index];
  if (e.width <= 0) return;
  // Only one save per frame: a second place of the same entry must not save its own drawing.
  if (e.placed) return;
  const int W = CBackBuffer::Width(), H = CBackBuffer::Height();
  // Clipping example: x = -10, width 32, W = 800 gives x0 = 0, x1 = 22, w = 22. Saved rows are
  // packed at stride e.w, not at the full width.
  int x0 = std::max(x, 0), y0 = std::max(y, 0);
  int x1 = std::min(x + e.width, W), y1 = std::min(y + e.height, H);
  if (x1 <= x0 || y1 <= y0) return;
  e.x = x0, e.y = y0, e.w = x1 - x0, e.h = y1 - y0;
  const std::uint32_t* src = CBackBuffer::Pixels();
  for (int row = 0; row < e.h; ++row)
    std::memcpy(&e.saved[static_cast<std::size_t>(row) * e.w], src + static_cast<std::size_t>(e.y + row) * W + e.x,
                static_cast<std::size_t>(e.w) * 4);
  e.placed = true;
  e.order = ++m_order;
}

void CSpriteList::EraseSprites() {
  if (!CBackBuffer::Exists()) return;
  SEntry* order[kEntries];
  int n = 0;
  for (auto& e : m_entries)
    if (e.placed) order[n++] = &e;
  // Newest first: where sprites overlap, an older entry saved the plain scene, while a newer one
  // saved the older sprite's drawing. The older area must therefore be written last.
  std::sort(order, order + n, [](const SEntry* a, const SEntry* b) { return a->order > b->order; });
  const int W = CBackBuffer::Width();
  std::uint32_t* dst = CBackBuffer::Pixels();
  for (int i = 0; i < n; ++i) {
    SEntry& e = *order[i];
    for (int row = 0; row < e.h; ++row)
      std::memcpy(dst + static_cast<std::size_t>(e.y + row) * W + e.x, &e.saved[static_cast<std::size_t>(row) * e.w],
                  static_cast<std::size_t>(e.w) * 4);
    CBackBuffer::AddDirtyRect(e.x, e.y, e.w, e.h);
    e.placed = false;
  }
}

void CSpriteList::ForgetSprites() {
  for (auto& e : m_entries) e.placed = false;
}
