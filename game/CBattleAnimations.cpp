#include "game/CBattleAnimations.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "graphics/CBackBuffer.h"
#include "graphics/CPicture.h"
#include "graphics/CSystemPictures.h"
#include "platform/CRandom.h"

namespace {
constexpr int W = kScreenWidth, H = kScreenHeight;

// The frame of a moment: how many of its frames have passed, countdown `left` of `length`,
// held to 0..length.
int Elapsed(int length, int left) {
  return static_cast<int>(std::clamp<long long>(static_cast<long long>(length) - left, 0, length));
}

// A value moving linearly from `first` to `second` over d frames, t of them passed.
int Lerp(int first, int second, int t, int d) { return first + (second - first) * t / d; }

bool ScreenIsFull() { return CBackBuffer::Exists() && CBackBuffer::Width() == W && CBackBuffer::Height() == H; }

void FillRow(std::uint32_t* d, int n, std::uint32_t colour) {
  for (int i = 0; i < n; ++i) d[i] = colour;
}
}  // namespace

CBattleAnimations::CBattleAnimations(CSystemPictures& pictures)
    : m_attack1(pictures.Get(kAttackPicture)),
      m_attack2(pictures.Get(kAttackSheet2)),
      m_attack3(pictures.Get(kAttackSheet3)),
      m_dialog(pictures.Get(kDialogPicture)) {}

void CBattleAnimations::SetPictures(const SPictures& pictures) { m_pictures = pictures; }

const CBattleAnimations::SSegment& CBattleAnimations::Segment(int i) const {
  static const SSegment kNone;
  return i >= 0 && i < m_segmentCount ? m_segments[i] : kNone;
}

void CBattleAnimations::DrawBackground() {
  if (m_pictures.background) m_pictures.background->DrawAt(0, 0, 0);
}

// The place with the opponent as the battle opened; the bare place when there is no such picture.
void CBattleAnimations::DrawField() {
  if (m_pictures.intro)
    m_pictures.intro->DrawAt(0, 0, 0);
  else
    DrawBackground();
}

void CBattleAnimations::DrawHurt() {
  if (m_pictures.hurt) m_pictures.hurt->DrawAt(0, 0, 1);
}

// ---------------------------------------------------------------------------------------------
// Intros

const std::uint32_t* CBattleAnimations::IntroPixels(int& stride) const {
  const CPicture* p = m_pictures.intro;
  if (!p || !p->IsLoaded() || !p->Pixels() || p->Width() < W || p->Height() < H || !ScreenIsFull()) return nullptr;
  stride = p->Width();
  return p->Pixels();
}

void CBattleAnimations::DrawIntro(int kind, int remaining) {
  CBackBuffer::RequestFullRedraw();
  const int length = BattleIntroLength(kind);
  const int n = std::clamp(remaining, 0, length);
  // The mosaic's offsets are drawn every frame, whether or not there is a picture to cut up.
  if (kind == 0)
    for (int& r : m_mosaic) r = CRandom::Next() % 16384;
  int stride = 0;
  const std::uint32_t* p = IntroPixels(stride);
  if (!p) return;
  switch (kind) {
    case 0: IntroMosaic(p, stride, n); break;
    case 1: IntroWipe(p, stride, length, n); break;
    case 2: IntroZoom(p, stride, length, n); break;
    case 3: IntroWave(p, stride, length, n); break;
    default: IntroWhole(p, stride); break;
  }
}

void CBattleAnimations::IntroWhole(const std::uint32_t* p, int stride) {
  std::uint32_t* bb = CBackBuffer::Pixels();
  for (int y = 0; y < H; ++y) std::memcpy(bb + y * W, p + static_cast<long long>(y) * stride, W * 4);
}

// Whole blocks only, row of blocks by row of blocks: the first row of each is filled block by
// block and copied down the others. Pixels past the last whole block keep what they had.
void CBattleAnimations::IntroMosaic(const std::uint32_t* p, int stride, int n) {
  static constexpr int kBlock[16] = {2, 2, 2, 2, 4, 4, 4, 4, 8, 8, 8, 8, 16, 16, 16, 16};
  const int b = kBlock[std::min(n, 15)];
  const int across = W / b, down = H / b;
  // Each offset as a column and a source row offset within the block, once per frame.
  int column[kMosaicOffsets];
  long long row[kMosaicOffsets];
  for (int k = 0; k < kMosaicOffsets; ++k) {
    column[k] = (m_mosaic[k] & 255) % b;
    row[k] = static_cast<long long>((m_mosaic[k] >> 8) % b) * stride;
  }
  std::uint32_t* bb = CBackBuffer::Pixels();
  int at = 0;
  for (int j = 0; j < down; ++j) {
    std::uint32_t* line = bb + j * b * W;
    const std::uint32_t* top = p + static_cast<long long>(j) * b * stride;
    for (int i = 0; i < across; ++i) {
      FillRow(line + i * b, b, top[row[at] + i * b + column[at]]);
      at = at + 1 == kMosaicOffsets ? 0 : at + 1;
    }
    for (int k = 1; k < b; ++k) std::memcpy(line + k * W, line, static_cast<std::size_t>(across) * b * 4);
  }
}

// Columns 0 .. k - 1 of each row, then column k repeated to the right edge.
void CBattleAnimations::IntroWipe(const std::uint32_t* p, int stride, int length, int n) {
  const int e = length - n;
  const int k = std::clamp(e * 898 / length + 1, 1, W - 1);
  std::uint32_t* bb = CBackBuffer::Pixels();
  for (int y = 0; y < H; ++y) {
    const std::uint32_t* src = p + static_cast<long long>(y) * stride;
    std::memcpy(bb + y * W, src, static_cast<std::size_t>(k) * 4);
    FillRow(bb + y * W + k, W - k, src[k]);
  }
}

// A rectangle near the top right of the picture opening out to the whole of it, stretched over
// the screen by nearest neighbour. Rows that sample the same source row are copied.
void CBattleAnimations::IntroZoom(const std::uint32_t* p, int stride, int length, int n) {
  const int s = length - n + 1;
  if (s >= length) {
    IntroWhole(p, stride);
    return;
  }
  const int left = std::max(0, 780 - s * 780 / length), top = std::max(0, 120 - s * 120 / length);
  const int right = std::min(W, 820 - s * 20 / length), bottom = std::min(H, 150 + s * 450 / length);
  const long long sx = (static_cast<long long>(right) - left) * 65536 / W;
  const long long sy = (static_cast<long long>(bottom) - top) * 65536 / H;
  for (int x = 0; x < W; ++x) m_columns[x] = left + static_cast<int>(x * sx / 65536);
  std::uint32_t* bb = CBackBuffer::Pixels();
  int previous = -1;
  for (int y = 0; y < H; ++y) {
    const int row = top + static_cast<int>(y * sy / 65536);
    std::uint32_t* d = bb + y * W;
    if (row == previous) {
      std::memcpy(d, d - W, W * 4);
      continue;
    }
    const std::uint32_t* src = p + static_cast<long long>(row) * stride;
    for (int x = 0; x < W; ++x) d[x] = src[m_columns[x]];
    previous = row;
  }
}

// Every row shifted sideways by two waves whose amplitude dies down with the countdown; what
// the shift uncovers is black.
void CBattleAnimations::IntroWave(const std::uint32_t* p, int stride, int length, int n) {
  const double a = static_cast<double>(n) / length;
  std::uint32_t* bb = CBackBuffer::Pixels();
  for (int y = 0; y < H; ++y) {
    const double wave = 100 * std::cos(37.69908 * y / 600 + 18.84954 * a) + 50 * std::sin(27.017674 * y / 600 + 33.300854 * a);
    const int g = std::clamp(static_cast<int>(a * wave + 0.5), -(W - 1), W - 1);
    const std::uint32_t* src = p + static_cast<long long>(y) * stride;
    std::uint32_t* d = bb + y * W;
    if (g >= 0) {
      FillRow(d, g, 0);
      std::memcpy(d + g, src, static_cast<std::size_t>(W - g) * 4);
    } else {
      std::memcpy(d, src - g, static_cast<std::size_t>(W + g) * 4);
      FillRow(d + W + g, -g, 0);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Moves

void CBattleAnimations::DrawMove(int move, int countdown, bool captured) {
  CBackBuffer::RequestFullRedraw();
  const int length = BattleMoveLength(move);
  if (length == 0) return;
  const int e = Elapsed(length, countdown);
  // A flash frame of the lightning is white and nothing else.
  if (move == 106 && CRandom::Next() % 100 < 40) {
    CBackBuffer::ClearScreen(255, 255, 255);
    return;
  }
  DrawBackground();
  switch (move) {
    case 101:
      DrawHurt();
      if (m_attack1) m_attack1->Draw(268, 63, 0, 0, 300, (e + 1) * 336 / 4, 1);
      break;
    case 102:
      DrawHurt();
      if (m_attack2) m_attack2->Draw(310, 122, (e % 6) / 2 * 220, 0, 220, 248, 1);
      break;
    case 103: {
      // The opponent's silhouette glowing from dark red to a hot yellow, top to bottom.
      const int q = e * 100 / 40;
      if (m_pictures.hurt)
        m_pictures.hurt->FillSilhouetteGradient(0, 0, 0, 0, W, H, 152 * q / 100, 17 * q / 100, 0, 128 + 108 * q / 100,
                                                128 + 98 * q / 100, 128 - 102 * q / 100);
      break;
    }
    case 104: {
      DrawHurt();
      const int x = 243 + CRandom::Next() % 200;
      const int y = 69 + CRandom::Next() % 200;
      if (m_attack3) m_attack3->Draw(x, y, (e % 12) / 2 * 150, 0, 150, 150, 1);
      break;
    }
    case 105: {
      // Two colour casts swinging at once and twice the speed, from the top rows to the bottom.
      DrawHurt();
      const double theta = e * 6.28318 / 20;
      const int u = static_cast<int>(20 * (std::cos(2 * theta) + 1) * 0.5);
      const int v = static_cast<int>(20 * (std::cos(theta) + 1) * 0.5);
      CBackBuffer::GradientRows(0, 0, W, H, 120 * u / 20, -140 * u / 20, 200 * u / 20, -50 * v / 20, 200 * v / 20,
                                70 * v / 20);
      break;
    }
    case 106:
      DrawHurt();
      Lightning(e);
      break;
    case 107:
      DrawHurt();
      Letterbox(e);
      break;
    case 108:
      DrawHurt();
      ShockRings(e);
      break;
    default:  // 109..111, the captures
      DrawHurt();
      Contrast(e, captured);
      break;
  }
}

// Bolts: roots spread across the screen, each level branching down from the level above.
void CBattleAnimations::MakeBolts() {
  m_segmentCount = 0;
  const int bolts = CRandom::Next() % 3 + 3;
  const int w = 760 / bolts;
  for (int i = 0; i < bolts; ++i) {
    const int x = CRandom::Next() % (w / 2) + w * i + 60;
    m_segments[m_segmentCount++] = SSegment{0, x, 0, x, 1, 10, 10};
  }
  for (int level = 1; level <= kBoltLevels; ++level) {
    // Only the segments there were when the level began; the new ones are its children.
    const int existing = m_segmentCount;
    for (int j = 0; j < existing && m_segmentCount < kMaxSegments; ++j) {
      const SSegment parent = m_segments[j];
      if (parent.level != level - 1) continue;
      // Nothing grows from the bottom of the screen or from far beside it.
      if (parent.y1 >= 599 || parent.x1 < -60 || parent.x1 >= 860) continue;
      GrowSegment(parent, level);
      // A full table draws no more.
      if (m_segmentCount < kMaxSegments && CRandom::Next() % 100 < 25) GrowSegment(parent, level);
    }
  }
}

void CBattleAnimations::GrowSegment(const SSegment& parent, int level) {
  SSegment& s = m_segments[m_segmentCount++];
  s.level = level;
  s.x0 = parent.x1;
  s.y0 = parent.y1;
  s.w0 = parent.w1;
  s.x1 = parent.x1 + CRandom::Next() % 180 - 90;
  s.y1 = std::min(599, parent.y1 + CRandom::Next() % 150 + 37);
  s.w1 = 10 + CRandom::Next() % 10;
}

// Level l of the bolts shows from frame l on, as long as the first 16 frames last.
void CBattleAnimations::Lightning(int e) {
  if (e >= 16) return;
  for (int i = 0; i < m_segmentCount; ++i) {
    const SSegment& s = m_segments[i];
    if (s.level <= e) CBackBuffer::FillSpans(s.x0, s.y0, s.w0, s.x1, s.y1, s.w1, 255, 240, 128);
  }
}

// Black bars close in over the first ten frames, then two light lines sweep across.
void CBattleAnimations::Letterbox(int e) {
  const int m = std::min(e, 10);
  const int topRows = 73 * m / 10, bottomRows = 346 * m / 10;
  CBackBuffer::FillScreenRect(0, 0, W, topRows, 0, 0, 0);
  CBackBuffer::FillScreenRect(0, H - bottomRows, W, bottomRows, 0, 0, 0);
  if (e <= 10) return;
  const int f = std::min(e - 10, 10);
  int w = f * W / 10;
  if (w > 640) w = W;
  const int g = std::min(255, 127 + f * 128 / 10);
  CBackBuffer::FillScreenRect(0, 73, w, 3, g, g, g);
  CBackBuffer::FillScreenRect(W - w, 251, w, 4, g, g, g);
}

// Five shapes about the screen's centre, each growing (or, the last, shrinking) and fading over
// its own frames.
void CBattleAnimations::ShockRings(int e) {
  struct SShape {
    bool ring;
    int s, d;
    int rx0, ry0, rx1, ry1;            // radii, first and second
    int ix0, iy0, ix1, iy1;            // a ring's inner radii
    int r0, g0, b0, r1, g1, b1;        // offsets
  };
  static constexpr SShape kShapes[5] = {
      {true, 1, 14, 12, 3, 840, 210, 1, 1, 800, 200, 255, 255, 255, 128, 128, 128},
      {true, 5, 11, 12, 3, 1160, 290, 1, 1, 980, 260, 192, 128, 128, 32, 32, 32},
      {false, 5, 30, 1, 1, 1120, 280, 0, 0, 0, 0, 192, 192, 64, 32, 32, 32},
      {false, 13, 25, 40, 40, 460, 460, 0, 0, 0, 0, 64, 128, 192, 64, 64, 64},
      {false, 1, 4, 80, 80, 1, 1, 0, 0, 0, 0, 192, 192, 192, 255, 255, 255},
  };
  for (const SShape& k : kShapes) {
    if (e < k.s || e > k.s + k.d) continue;
    const int t = std::min(e - k.s, k.d);
    const int rx = Lerp(k.rx0, k.rx1, t, k.d), ry = Lerp(k.ry0, k.ry1, t, k.d);
    const int r = Lerp(k.r0, k.r1, t, k.d), g = Lerp(k.g0, k.g1, t, k.d), b = Lerp(k.b0, k.b1, t, k.d);
    if (k.ring)
      CBackBuffer::ToneRing(400, 300, rx, ry, 400, 297, Lerp(k.ix0, k.ix1, t, k.d), Lerp(k.iy0, k.iy1, t, k.d), r, g, b);
    else
      CBackBuffer::ToneEllipse(400, 300, rx, ry, r, g, b);
  }
}

// A success fades the scene to flat grey by frame 20 and on into its negative; a failure greys
// it out, holds, and brings it back.
void CBattleAnimations::Contrast(int e, bool captured) {
  const int f = captured || e < 20 ? e : e < 30 ? 20 : 2 * (40 - e);
  CBackBuffer::ContrastScreen(254 - f * 508 / 40);
}

// ---------------------------------------------------------------------------------------------
// Combo icons and the end

void CBattleAnimations::DrawCombo(int combo) {
  CBackBuffer::RequestFullRedraw();
  if (!m_attack3) return;
  const int icons = std::clamp(combo, 0, 16);
  for (int i = 0; i < icons; ++i) m_attack3->Draw(16 + 64 * i, 16, 32, 32, 96, 96, 1);
}

void CBattleAnimations::DrawEnd(int phase, int countdown) {
  CBackBuffer::RequestFullRedraw();
  switch (phase) {
    case 2: {
      // The opponent sinks out of the screen, fading.
      const int n = std::clamp(countdown, 0, 40);
      DrawBackground();
      if (m_pictures.hurt) m_pictures.hurt->DrawKeyedFaded(0, (40 - n) * H / 40, 0, 0, W, H, n * 60 / 40 + 30);
      break;
    }
    case 3: {
      // Red rises over the field, holds, and goes out.
      const int n = std::clamp(countdown, 0, 60);
      if (n >= 30) {
        DrawField();
        CBackBuffer::TintScreenRect(0, 0, W, H, 255, 0, 0, std::min(100, (60 - n) * 100 / 30));
      } else if (n >= 15) {
        CBackBuffer::ClearScreen(255, 0, 0);
      } else {
        CBackBuffer::ClearScreen(n * 255 / 15, 0, 0);
      }
      break;
    }
    case 4: {
      const int n = std::clamp(countdown, 0, 60);
      DrawField();
      if (m_dialog) m_dialog->DrawKeyedFaded(220, 160, 0, 0, 360, 150, std::min(100, (80 - n) * 200 / 80) * 60 / 100 + 20);
      break;
    }
    default: break;
  }
}
