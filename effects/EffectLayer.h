#pragma once
// One layer of the scene: 256 signed words, saved verbatim in the save slots. Words that no kind
// uses stay 0 after a reset.
#include <cstdint>

struct EffectLayer {
  enum Word {
    kActive = 0,
    kSlot = 1,       // picture slot 0..15, -1 none
    kKind = 2,       // effect kind 0..255, -1 none
    kSource = 3,     // x, y, w, h
    kDest = 7,       // where the picture is drawn this frame
    kSource2 = 11,   // second source
    kMoveStart = 15,
    kSource2End = 19,
    kMoveEnd = 23,
    kCounter = 27,
    kLimit = 28,
    kParam = 29,     // the kind's parameters, 29..252
    kOpaque = 253,
  };
  static constexpr int kWords = 256;
  static constexpr int kBytes = kWords * 4;
  static constexpr int kLastParam = 252;

  std::int32_t w[kWords] = {};

  std::int32_t& operator[](int i) { return w[i]; }
  std::int32_t operator[](int i) const { return w[i]; }
  // Parameter k (p-number counted from word 29).
  std::int32_t& P(int k) { return w[kParam + k]; }
  std::int32_t P(int k) const { return w[kParam + k]; }
  bool Active() const { return w[kActive] != 0; }
  bool HasPicture() const { return w[kSlot] != -1; }
  int Counter() const { return w[kCounter]; }
  int Limit() const { return w[kLimit]; }
  void SetRect(int at, int x, int y, int width, int height) {
    w[at] = x, w[at + 1] = y, w[at + 2] = width, w[at + 3] = height;
  }
  void CopyRect(int to, int from) {
    for (int i = 0; i < 4; ++i) w[to + i] = w[from + i];
  }
  bool SameRect(int a, int b) const {
    return w[a] == w[b] && w[a + 1] == w[b + 1] && w[a + 2] == w[b + 2] && w[a + 3] == w[b + 3];
  }
};
static_assert(sizeof(EffectLayer) == EffectLayer::kBytes);
