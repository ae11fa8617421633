#pragma once
// A screen transition: Run draws step s of n from one full-screen picture to another straight
// into the back buffer. Pictures are read from their top-left corner, screen-sized; only the
// cross-fade honours the offsets and accepts a missing source (it then blends the back buffer).
#include <cstdint>

class CPicture;

class CWipe {
 public:
  virtual ~CWipe() = default;
  virtual void Run(CPicture* from, CPicture* to, int step, int total, const int* fromOffset, const int* toOffset);

 protected:
  // Both pictures present, with 32-bit pixels and at least the screen's size; s into 0..n, n >= 1.
  static bool Prepare(CPicture* from, CPicture* to, int& s, int& n);
  static bool Usable(const CPicture* p);
  // Screen row y, columns [x0, x1), from the same columns (shift 0) of a picture row, or from
  // the columns shifted by `shift`.
  static void CopySpan(int y, int x0, int x1, const CPicture* p, int shift = 0);
};
