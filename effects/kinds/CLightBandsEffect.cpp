/*
 * Keeps five bands, each with its own random on/off clock, and draws each lit band over the top
 * half of the screen as a slanted stripe 48 columns wide, brightest at column 24, whose brightness
 * rises with the count. Start places them from the left, or from the right when p1 is 1; Step
 * advances a band's clock before the band is drawn.
 */
#include "effects/kinds/CLightBandsEffect.h"

#include "effects/CEffectPixels.h"
#include "platform/CRandom.h"
#include "graphics/CBackBuffer.h"

bool CLightBandsEffect::Start(EffectLayer& layer, int count, const std::int32_t* params, int) {
  const int duration = Op(count, params, 0, 15);
  layer.P(1) = Op(count, params, 1, 0);
  layer.P(2) = Op(count, params, 2, 0);
  for (int k = 0; k < 5; ++k) {
    SBand& b = m_bands[k];
    b.on = true;
    b.frames = CRandom::Next() % 40 + 20;
    if (layer.P(1) == 1) {
      b.left = W() + 192 - 96 * k;
      b.slant = -(96 + 128 * k);
    } else {
      b.left = -192 + 96 * k;
      b.slant = 96 + 128 * k;
    }
    // base is in 256ths of a brightness step: with H 480, band 0 gets 240 * 1792 / 7 - 86016 =
    // -24576, so it stays dark at its top row until the count has added 24576 of the 65536 it adds
    // in all.
    b.base = static_cast<int>(static_cast<long long>(H() / 2) * (1792 - 256 * k) / 7) - 86016;
  }
  Begin(layer, duration);
  return true;
}

void CLightBandsEffect::Step(SBand& b) {
  if (b.frames - 1 > 0) {
    --b.frames;
    return;
  }
  b.on = !b.on;
  // A lit band stays on for 60..219 frames, a dark one for 1 or 2.
  b.frames = b.on ? CRandom::Next() % 160 + 60 : CRandom::Next() % 2 + 1;
}

void CLightBandsEffect::DrawOver(EffectLayer& layer, int) {
  if (!CBackBuffer::Exists()) return;
  long long counter = layer.Counter(), limit = layer.Limit();
  if (limit < 1) counter = limit = 1;
  const int W = this->W(), rows = H() / 2;
  for (SBand& b : m_bands) {
    Step(b);
    if (!b.on) continue;
    for (int r = 0; r < rows; ++r) {
      const long long left = CEffectPixels::FloorDiv(256LL * b.left + static_cast<long long>(r) * b.slant, 256);
      const long long e = b.base + counter * 65536 / limit - 256LL * r;
      if (left < -48 || left >= W + 48 || e < -49152) continue;
      std::uint32_t* row = CBackBuffer::Pixels() + static_cast<std::size_t>(r) * W;
      for (int i = 0; i < 48; ++i) {
        const long long column = left + i;
        const long long level = i < 24 ? e + 2048LL * i : e + 49152 - 2048LL * (i - 24);
        if (column < 0 || column >= W || level < 0) continue;
        const int add = static_cast<int>(level / 256 > 255 ? 255 : level / 256);
        std::uint32_t p = row[column], out = 0;
        for (int k = 0; k < 32; k += 8) {
          const int v = static_cast<int>((p >> k) & 0xFF) + add;
          out |= static_cast<std::uint32_t>(v > 255 ? 255 : v) << k;
        }
        row[column] = out;
      }
    }
  }
}
