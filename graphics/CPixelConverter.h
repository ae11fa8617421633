#pragma once
// Converts rectangles of the 32-bit back buffer into the display's pixel format: 16-bit 565 or
// 555, 24-bit (B, G, R or R, G, B bytes) and 32-bit (0x00RRGGBB or red and blue exchanged).
// Truncation, no dithering. 16- and 24-bit rows are widened to whole groups of 8 pixels and the
// exchanged 32-bit form to pixel pairs, as the presentation always did; the widening never
// leaves the source row.
#include <cstdint>

class CPixelConverter {
 public:
  void SetMmx(bool mmx) { m_mmx = mmx; }
  bool HasMmx() const { return m_mmx; }
  void SetFormat(bool use565, bool standard24, bool standard32) {
    m_565 = use565, m_standard24 = standard24, m_standard32 = standard32;
  }
  void SetSource(const std::uint32_t* pixels, int pitchBytes, int width, int height);
  void SetDestination(void* pixels, int pitchBytes);
  // depth 16, 24 or 32; any other depth converts nothing.
  void Convert(int depth, int x, int y, int w, int h) const;

 private:
  bool m_mmx = false;
  std::uint8_t* m_destination = nullptr;
  int m_destinationPitch = 0;
  const std::uint8_t* m_source = nullptr;
  int m_sourcePitch = 0;
  int m_sourceWidth = 0, m_sourceHeight = 0;
  bool m_565 = true;
  bool m_standard24 = true;
  bool m_standard32 = true;
};
