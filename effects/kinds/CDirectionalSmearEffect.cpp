#include "effects/kinds/CDirectionalSmearEffect.h"

#include <algorithm>
#include <cmath>

#include "graphics/CBackBuffer.h"
#include "graphics/CPicture.h"

// The running sums of a screen row are made once, not on the first frame that averages.
CDirectionalSmearEffect::CDirectionalSmearEffect(CEffectManager* manager, int kind) : CEffect(manager, kind) {
  m_sums.assign(static_cast<std::size_t>(std::max(W(), 0)) * 4, 0);
}

bool CDirectionalSmearEffect::Start(EffectLayer& layer, int count, const std::int32_t* params, int) {
  static constexpr int kDefaults[5] = {20, 0, 0, 0, 32};
  for (int k = 0; k < 5; ++k) layer.P(k) = Op(count, params, k, kDefaults[k]);
  layer.P(1) = std::clamp(layer.P(1), 0, 3);
  layer.P(4) = std::clamp(layer.P(4), 1, 255);
  layer.P(5) = std::max(Op(count, params, 5, layer.P(4) + 4), layer.P(4) + 4);
  Begin(layer, layer.P(0));
  return true;
}

int CDirectionalSmearEffect::Percent(const EffectLayer& layer) {
  const long long n = std::max(1, layer.Limit()), s = std::clamp<long long>(layer.Counter(), 0, n);
  const long long f = (layer.P(2) ? n - s : s) * 100 / n;
  if (layer.P(3) == 1) return static_cast<int>(f * f / 100);
  if (layer.P(3) == 2) return static_cast<int>(std::lround(std::sqrt(static_cast<double>(f) * 100)));
  return static_cast<int>(f);
}

void CDirectionalSmearEffect::DrawOver(EffectLayer& layer, int) {
  CPicture* pic = LayerPicture(layer);
  if (!pic || !CBackBuffer::Exists()) return;
  const long long W = this->W(), H = this->H(), pw = pic->Width(), ph = pic->Height();
  const long long ox = -static_cast<long long>(layer[EffectLayer::kDest]), oy = -static_cast<long long>(layer[EffectLayer::kDest + 1]);
  if (ox < 0 || oy < 0 || ox + W > pw || oy + H > ph) return;
  const int dir = std::clamp(layer.P(1), 0, 3);
  const bool down = dir < 2;
  const long long E = down ? H : W;
  const long long f = Percent(layer);
  const long long A = std::min(256LL, f * layer.P(4) / 100);
  if (A <= 0) {
    pic->Draw(layer[EffectLayer::kDest], layer[EffectLayer::kDest + 1], 0, 0, pic->Width(), pic->Height(), 0);
    return;
  }
  const long long D = std::max(0LL, f * (E - layer.P(5)) / 100);
  const long long s0 = (dir == 0 || dir == 2) ? D : 0;
  const long long s1 = (dir == 0 || dir == 2) ? E - A : E - A - D;
  auto P = [&](long long k) { return std::clamp(k == 0 ? s0 : s0 + (k - 1) * (s1 - s0) / E, 0LL, E - A); };
  const std::uint32_t q = std::min<std::uint32_t>(65536u / static_cast<std::uint32_t>(A), 32767u);
  auto average = [q](std::uint32_t sum) { return static_cast<std::uint8_t>(std::min<std::uint32_t>(2 * ((sum / 2) * q >> 16), 255)); };
  const auto* px = reinterpret_cast<const std::uint8_t*>(pic->Pixels());
  auto* bb = reinterpret_cast<std::uint8_t*>(CBackBuffer::Pixels());
  if (down) {
    // Running sums of the window's rows, for every byte of the screen's width.
    if (m_sums.size() < static_cast<std::size_t>(W) * 4) m_sums.assign(static_cast<std::size_t>(W) * 4, 0);
    std::fill(m_sums.begin(), m_sums.begin() + W * 4, 0u);
    auto row = [&](long long r) { return px + ((oy + r) * pw + ox) * 4; };
    long long start = P(0);
    for (long long r = start; r < start + A; ++r)
      for (long long i = 0; i < W * 4; ++i) m_sums[i] += row(r)[i];
    for (long long k = 0; k < E; ++k) {
      const long long want = P(k);
      while (start < want) {
        const std::uint8_t* out = row(start);
        const std::uint8_t* in = row(start + A);
        for (long long i = 0; i < W * 4; ++i) m_sums[i] += in[i] - static_cast<std::uint32_t>(out[i]);
        ++start;
      }
      std::uint8_t* d = bb + k * W * 4;
      for (long long i = 0; i < W * 4; ++i) d[i] = average(m_sums[i]);
    }
  } else {
    for (long long y = 0; y < H; ++y) {
      const std::uint8_t* src = px + ((oy + y) * pw + ox) * 4;
      std::uint8_t* d = bb + y * W * 4;
      std::uint32_t sum[4] = {0, 0, 0, 0};
      long long start = P(0);
      for (long long c = start; c < start + A; ++c)
        for (int b = 0; b < 4; ++b) sum[b] += src[c * 4 + b];
      for (long long k = 0; k < E; ++k) {
        const long long want = P(k);
        while (start < want) {
          for (int b = 0; b < 4; ++b) sum[b] += src[(start + A) * 4 + b] - static_cast<std::uint32_t>(src[start * 4 + b]);
          ++start;
        }
        for (int b = 0; b < 4; ++b) d[k * 4 + b] = average(sum[b]);
      }
    }
  }
}
