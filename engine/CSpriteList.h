#pragma once
// Save-under buffers for small pictures drawn over the finished frame (pointer, cursors,
// overlays): each entry remembers what lay under its last position so the next frame can put it
// back instead of redrawing the scene.
#include <cstdint>
#include <vector>

class CSpriteList {
 public:
  static constexpr int kEntries = 16;

  void Create(int index, int width, int height);
  // Saves the back-buffer area the entry will cover at (x, y); call before drawing there.
  void Place(int index, int x, int y);
  // Puts every saved area back (newest first) and marks it dirty.
  void EraseSprites();
  // Drops the saved areas without restoring them (the scene under them was redrawn).
  void ForgetSprites();

 private:
  struct SEntry {
    int width = 0, height = 0;
    bool placed = false;
    int x = 0, y = 0, w = 0, h = 0;  // the saved area, clipped to the screen
    std::vector<std::uint32_t> saved;
    int order = 0;
  };
  SEntry m_entries[kEntries];
  int m_order = 0;
};
