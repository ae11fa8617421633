/*
 * Two kinds share this code. Kind 92 moves each picture row sideways by a cosine swing plus an
 * optional ripple, weighted so it fades toward one end. Kind 93 moves the rows inside a screen
 * band along two sine waves. Per-row offsets go into m_offsets, which only grows, and RowShiftDraw
 * draws the shifted rows.
 */
#include "effects/kinds/CSwingRowsEffect.h"

#include <algorithm>
#include <cmath>

#include "effects/CEffectManager.h"
#include "effects/CEffectPixels.h"
#include "graphics/CPicture.h"

namespace {
constexpr double kPi = 3.14159265358979323846;
// Kind 92's ripple length in rows. Start keeps it at least 1, but a loaded record may hold
// anything: below 1 it counts as 1 (the shortest ripple, a constant offset).
int RippleLength(const EffectLayer& layer) { return std::max(1, layer.P(10)); }
}

bool CSwingRowsEffect::Start(EffectLayer& layer, int count, const std::int32_t* params, int) {
  const int H = this->H();
  if (m_kind == 92) {
    // The kind 92 defaults are: duration 20, period 20, right and left 10, split 50%, P5 = 2
    // (needed to draw), P6 counter looping, slot -1 (the layer's picture), weight direction 0, no
    // ripple, ripple length 1, step 1 and position 0.
    static constexpr int kDefaults[13] = {20, 20, 10, 10, 50, 2, 1, -1, 0, 0, 1, 1, 0};
    for (int k = 0; k < 13; ++k) layer.P(k) = Op(count, params, k, kDefaults[k]);
    layer.P(10) = std::max(1, layer.P(10));
  } else {
    // 93: duration, first row, rows, wavelength in rows, speed percent, phase, amplitude percent,
    // amplitude in pixels, second wave percent, picture slot, second wavelength, reserved.
    const int defaults[12] = {20, H / 2, H / 2, 500, 100, 0, 100, 5, 100, -1, 97, 0};
    for (int k = 0; k < 12; ++k) layer.P(k) = Op(count, params, k, defaults[k]);
    // The band stays on screen with at least one row: with H = 480, first row 400 and 240 rows
    // become 80 rows.
    layer.P(1) = std::clamp(layer.P(1), 0, H - 1);
    layer.P(2) = std::clamp(layer.P(2), 1, H - layer.P(1));
  }
  Begin(layer, layer.P(0));
  return true;
}

double CSwingRowsEffect::Swing(const EffectLayer& layer) {
  const int period = std::max(1, layer.P(1));
  // g is the tick within the period, kept below the limit.
  const long long g = std::clamp<long long>(CEffectPixels::Mod(layer.Counter(), period), 0, std::max(0, layer.Limit() - 1));
  // The split is a whole number of ticks.
  const long long m = static_cast<long long>(period) * layer.P(4) / 100;
  const double right = layer.P(2), left = layer.P(3);
  // The first part runs from -left to right on a half cosine; g = 5 of m = 10 gives 0.5 * 20 - 10
  // = 0. The rest returns from right to -left, or gives -left when nothing is left of the period.
  if (g < m) return (1 - std::cos(kPi * g / static_cast<double>(m))) / 2 * (right + left) - left;
  const double rest = static_cast<double>(period - m);
  return right - (rest > 0 ? (1 - std::cos(kPi * (g - m) / rest)) / 2 : 1) * (right + left);
}

void CSwingRowsEffect::Update(EffectLayer& layer, int) {
  if (m_kind != 92) return;
  // With P(6) set, the counter loops each period.
  if (layer.P(6) != 0) layer[EffectLayer::kCounter] = static_cast<std::int32_t>(CEffectPixels::Mod(layer.Counter(), std::max(1, layer.P(1))));
  // The ripple position moves by P(11) each update, wrapped to the ripple length.
  layer.P(12) = static_cast<std::int32_t>(CEffectPixels::Mod(static_cast<long long>(layer.P(12)) + layer.P(11), RippleLength(layer)));
}

void CSwingRowsEffect::DrawOver(EffectLayer& layer, int) {
  const int slot = m_kind == 92 ? layer.P(7) : layer.P(9);
  // Slot -1 means the layer's own picture; any other slot outside the layers gives nothing to
  // draw.
  CPicture* pic = slot == -1 ? LayerPicture(layer) : (slot >= 0 && slot < CEffectManager::kLayers ? SlotPicture(slot) : nullptr);
  if (!pic || (m_kind == 92 && layer.P(5) != 2)) return;
  // The rows drawn are the destination height, capped at the picture's height.
  const int h = std::clamp(layer[EffectLayer::kDest + 3], 0, pic->Height());
  if (h <= 0) return;
  if (m_offsets.size() < static_cast<std::size_t>(h)) m_offsets.resize(static_cast<std::size_t>(h));
  if (m_kind == 92) {
    const double t = Swing(layer);
    const int length = RippleLength(layer);
    for (int i = 0; i < h; ++i) {
      // The weight falls from 1 at row 0 to near 0 at the last row, the other way round when P(8)
      // is set; row 50 of 100 gets about 0.29.
      const double w = 1 - std::sin(kPi * (layer.P(8) ? h - i : i) / (2.0 * h));
      const double ripple =
          layer.P(9) > 0 ? layer.P(9) * std::cos(2 * kPi * CEffectPixels::Mod(static_cast<long long>(i) + layer.P(12), length) / length) : 0;
      m_offsets[i] = static_cast<int>(std::clamp(w * (t + ripple) + 0.5, -1e6, 1e6));
    }
  } else {
    // Rows inside the band (screen rows first .. first + rows - 1) move on two waves.
    const long long first = layer.P(1), last = first + layer.P(2);
    const double wave = std::max(1, layer.P(3)), wave2 = std::max(1, layer.P(10));
    // At 100% speed the phase turns once every 20 ticks, starting from P(5).
    const double phase = (layer.P(5) + layer.Counter() * (layer.P(4) / 100.0)) * 2 * kPi / 20;
    // Example: 5 pixels at 100 percent gives an amplitude of 5.
    const double amplitude = layer.P(7) * layer.P(6) / 100.0;
    for (int i = 0; i < h; ++i) {
      const long long y = layer[EffectLayer::kDest + 1] + static_cast<long long>(i);
      // y is the screen row of picture row i, and rows outside the band keep offset 0.
      if (y < first || y >= last) {
        m_offsets[i] = 0;
        continue;
      }
      // The second wave has its own wavelength, runs the other way at 1.5 times the speed, and is
      // weighted by half of P(8) percent.
      const double v = amplitude * (std::sin(2 * kPi * y / wave + phase) +
                                    layer.P(8) / 100.0 * 0.5 * std::sin(2 * kPi * y / wave2 - phase * 1.5));
      m_offsets[i] = static_cast<int>(std::clamp(v + 0.5, -1e6, 1e6));
    }
  }
  CEffectPixels::RowShiftDraw(*pic, layer[EffectLayer::kSource], layer[EffectLayer::kSource + 1], layer[EffectLayer::kDest + 2],
                              h, layer[EffectLayer::kDest], layer[EffectLayer::kDest + 1], m_offsets.data(), true);
}
