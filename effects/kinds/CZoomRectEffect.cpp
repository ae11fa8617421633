/*
 * Draws the screen-sized picture scaled into a rectangle that moves between the whole screen and
 * p1..p4 (left, top, right, bottom). With p5 = 0 it shrinks into that rectangle as the counter
 * rises, and otherwise it grows out of it. Most frames sample the nearest source pixel through a
 * per-column table. The two sizes of exactly half and a quarter of the screen, reached on the
 * final shrunken frame, use averaging paths instead.
 */
#include "effects/kinds/CZoomRectEffect.h"

#include <algorithm>

#include "graphics/CBackBuffer.h"
#include "graphics/CPicture.h"

CZoomRectEffect::CZoomRectEffect(CEffectManager* manager, int kind) : CEffect(manager, kind) {
  m_columns.assign(static_cast<std::size_t>(std::max(W(), 0)), 0);
}

bool CZoomRectEffect::Start(EffectLayer& layer, int count, const std::int32_t* params, int) {
  const int W = this->W(), H = this->H();
  const int defaults[6] = {5, 160, 120, W - 160, H - 120, 0};
  const int duration = Op(count, params, 0, defaults[0]);
  for (int k = 1; k < 6; ++k) layer.P(k) = Op(count, params, k, defaults[k]);
  Begin(layer, duration);
  return true;
}

void CZoomRectEffect::DrawOver(EffectLayer& layer, int) {
  CPicture* pic = LayerPicture(layer);
  const long long W = this->W(), H = this->H();
  // The picture must be exactly the screen's size, because source rows are stepped by W.
  if (!pic || pic->Width() != W || pic->Height() != H || !CBackBuffer::Exists()) return;
  const long long L = std::max(0, layer.P(1)), T = std::max(0, layer.P(2));
  const long long R = std::min<long long>(W, layer.P(3)), B = std::min<long long>(H, layer.P(4));
  if (L >= R || T >= B) return;
  long long n = layer.Limit(), k = layer.Counter();
  if (n < 1) n = k = 1;
  k = std::clamp(k, 0LL, n);
  // With p5 = 0, k counts down, so k = 0, the rectangle itself, is reached at the end.
  if (layer.P(5) == 0) k = n - k;
  // Rounded progress in 1/256ths: n = 20 and k = 5 give h = 64. With L = 160, left = 160 - 160 *
  // 64 / 256 = 120.
  const long long h = (256 * k + n / 2) / n;
  const long long left = std::max(0LL, L - L * h / 256), top = std::max(0LL, T - T * h / 256);
  const long long right = std::min(W, R + h * (W - R) / 256), bottom = std::min(H, B + (H - B) * h / 256);
  const long long dw = right - left, dh = bottom - top;
  if (dw <= 0 || dh <= 0) return;
  const std::uint32_t* s = pic->Pixels();
  std::uint32_t* d = CBackBuffer::Pixels();
  // The default rectangle on a 640x480 screen is 320x240, so the last frame takes this path. It
  // sets each channel of every byte to (a + b + 2c) / 4, where b is the right neighbour and c the
  // one below: 100, 200 and 40 give 95.
  if (layer.P(5) == 0 && k == 0 && dw == W / 2 && dh == H / 2) {
    for (long long y = 0; y < dh; ++y)
      for (long long x = 0; x < dw; ++x) {
        const std::uint32_t a = s[2 * y * W + 2 * x], b = s[2 * y * W + 2 * x + 1], c = s[(2 * y + 1) * W + 2 * x];
        std::uint32_t out = 0;
        for (int sh = 0; sh < 32; sh += 8) out |= ((((a >> sh) & 0xFF) + ((b >> sh) & 0xFF) + 2 * ((c >> sh) & 0xFF)) / 4) << sh;
        d[(top + y) * W + left + x] = out;
      }
    return;
  }
  // A quarter-size rectangle averages each 4x4 block per colour byte. The top byte of the result
  // is 0.
  if (layer.P(5) == 0 && k == 0 && dw == W / 4 && dh == H / 4) {
    for (long long y = 0; y < dh; ++y)
      for (long long x = 0; x < dw; ++x) {
        std::uint32_t sum[3] = {0, 0, 0};
        for (int r = 0; r < 4; ++r)
          for (int c = 0; c < 4; ++c) {
            const std::uint32_t p = s[(4 * y + r) * W + 4 * x + c];
            for (int ch = 0; ch < 3; ++ch) sum[ch] += (p >> (8 * ch)) & 0xFF;
          }
        d[(top + y) * W + left + x] = (sum[0] / 16) | (sum[1] / 16) << 8 | (sum[2] / 16) << 16;
      }
    return;
  }
  // The source column of every destination column, once per frame.
  std::int32_t* columns = m_columns.data();
  // Column i reads source column W * i / dw: with W = 640 and dw = 320 that is 2i. dw is at most
  // W, which is the table's size from the constructor.
  for (long long i = 0; i < dw; ++i) columns[i] = static_cast<std::int32_t>(W * i / dw);
  // Source rows per destination row in 1/256ths: H = 480 and dh = 240 give q = 512, so row j reads
  // source row 2j.
  const long long q = 256 * H / dh;
  for (long long j = 0; j < dh; ++j) {
    const std::uint32_t* __restrict srow = s + (j * q / 256) * W;
    std::uint32_t* __restrict drow = d + (top + j) * W + left;
    for (long long i = 0; i < dw; ++i) drow[i] = srow[columns[i]];
  }
}
