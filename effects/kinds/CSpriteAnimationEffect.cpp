/*
 * Start stores the operands. Cell picks the sheet cell from the counter. DrawOver cuts that cell
 * from the picture and draws it at a position that moves from (P4, P5) toward (P6, P7) in mode
 * P(8). Update wraps the counter at P(15), when P(15) is positive, so the animation loops.
 */
#include "effects/kinds/CSpriteAnimationEffect.h"

#include <algorithm>

#include "effects/CEffectPixels.h"
#include "graphics/CBackBuffer.h"
#include "graphics/CPicture.h"

bool CSpriteAnimationEffect::Start(EffectLayer& layer, int count, const std::int32_t* params, int) {
  // The defaults give 64x64 cells, one tick per cell, fixed at 0,0, mode 0, no cell wrap, start
  // cell 0, levels 100 and no counter wrap.
  static constexpr int kDefaults[16] = {20, 64, 64, 1, 0, 0, 0, 0, 0, 0, 0, 100, 100, 0, 0, 0};
  const int duration = Op(count, params, 0, 20);
  for (int k = 1; k < 16; ++k) layer.P(k) = Op(count, params, k, kDefaults[k]);
  Begin(layer, duration);
  return true;
}

long long CSpriteAnimationEffect::Cell(const EffectLayer& layer) {
  // Example: P(3) = 4, P(10) = 2 and counter 9 give 2 + 2 = 4; with P(9) = 3 the cell wraps to 1.
  long long cell = std::max(0, layer.Counter()) / std::max(1, layer.P(3)) + static_cast<long long>(layer.P(10));
  if (layer.P(9) > 0) cell = CEffectPixels::Mod(cell, layer.P(9));
  return cell;
}

void CSpriteAnimationEffect::Update(EffectLayer& layer, int) {
  if (layer.P(15) > 0) layer[EffectLayer::kCounter] = static_cast<std::int32_t>(CEffectPixels::Mod(layer.Counter(), layer.P(15)));
}

void CSpriteAnimationEffect::DrawOver(EffectLayer& layer, int) {
  CPicture* pic = LayerPicture(layer);
  if (!pic) return;
  const int cw = std::max(1, layer.P(1)), ch = std::max(1, layer.P(2));
  // There is at least one column, even when the picture is narrower than a cell.
  const long long columns = std::max(1, pic->Width() / cw);
  const long long cell = Cell(layer);
  if (cell < 0) return;
  // Cells run row by row: cell 5 with 3 columns of 64x64 starts at (128, 64).
  const long long sx = (cell % columns) * cw, sy = (cell / columns) * ch;
  // A cell below the sheet's last row draws nothing.
  if (sy >= pic->Height()) return;
  int s, n;
  Progress(layer, s, n);
  // The value moves from P(from) when s is 0 to P(to) when s equals n.
  auto at = [&](int from, int to) { return static_cast<int>(layer.P(from) + (static_cast<long long>(layer.P(to)) - layer.P(from)) * s / n); };
  const int x = at(4, 6), y = at(5, 7);
  switch (layer.P(8)) {
    case 0: pic->Draw(x, y, static_cast<int>(sx), static_cast<int>(sy), cw, ch, 0); break;
    case 1: pic->Draw(x, y, static_cast<int>(sx), static_cast<int>(sy), cw, ch, 1); break;
    case 2: {
      // The level runs from P(12) toward P(11); 100 uses the plain draw, and 0 or below draws
      // nothing.
      const int level = at(12, 11);
      if (level == 100)
        pic->Draw(x, y, static_cast<int>(sx), static_cast<int>(sy), cw, ch, 1);
      else if (level > 0)
        pic->DrawKeyedFaded(x, y, static_cast<int>(sx), static_cast<int>(sy), cw, ch, level);
      break;
    }
    default: break;
  }
  // A dirty rectangle is added only when the start and end positions match.
  if (layer.P(4) == layer.P(6) && layer.P(5) == layer.P(7)) CBackBuffer::AddDirtyRect(x, y, cw, ch);
}
