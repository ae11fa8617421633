/*
 * Runs one wipe from this layer's picture, or from the screen, to a target layer's picture over
 * the count. At the end it hands the scene over by changing layer kinds. The constructor fills
 * slots 0..13 of a 256-entry wipe table, and the other slots stay empty. Start stores nine
 * parameters. DrawOver takes the step from Step, reshaped by a percent curve, and calls the chosen
 * wipe's Run with offsets that place each picture at its layer's destination. Finish decides the
 * final kinds. DrawOverlap uses the same table for two screen-sized pictures that have no layer.
 */
#include "effects/kinds/CTransitionEffect.h"

#include <algorithm>

#include "effects/CEffectManager.h"
#include "effects/CTransitionCurve.h"
#include "effects/wipes/CClockWipe.h"
#include "effects/wipes/CCrossFadeWipe.h"
#include "effects/wipes/CCurtain2Wipe.h"
#include "effects/wipes/CCurtainWipe.h"
#include "effects/wipes/CDiagonalWipe.h"
#include "effects/wipes/CInterlaceWipe.h"
#include "effects/wipes/CIrisWipe.h"
#include "graphics/CBackBuffer.h"
#include "graphics/CPicture.h"

namespace {
// Indices into the layer's P() words, in the same order as the defaults in Start, so the two lists
// must change together.
enum { kWipeKind = 0, kTarget = 1, kDuration = 2, kCurve = 3, kSplit = 4, kEnd = 5, kBegin = 6, kFromScreen = 7, kKeep = 8 };
}

CTransitionEffect::CTransitionEffect(CEffectManager* manager, int kind) : CEffect(manager, kind) {
  // Kinds 0 and 10 to 13 share one cross-fade. Every slot not filled here stays null, and both
  // DrawOver and HasWipe treat such a kind as drawing nothing.
  for (int i : {0, 10, 11, 12, 13}) m_wipes[i] = std::make_unique<CCrossFadeWipe>();
  m_wipes[1] = std::make_unique<CCurtainWipe>();
  m_wipes[2] = std::make_unique<CCurtain2Wipe>();
  m_wipes[3] = std::make_unique<CInterlaceWipe>();
  m_wipes[4] = std::make_unique<CDiagonalWipe>(false);
  m_wipes[5] = std::make_unique<CDiagonalWipe>(true);
  m_wipes[6] = std::make_unique<CIrisWipe>(false);
  m_wipes[7] = std::make_unique<CIrisWipe>(true);
  m_wipes[8] = std::make_unique<CIrisWipe>(false);
  m_wipes[9] = std::make_unique<CClockWipe>();
}

CTransitionEffect::~CTransitionEffect() = default;

bool CTransitionEffect::Start(EffectLayer& layer, int count, const std::int32_t* params, int) {
  // Without at least a wipe kind and a target, the layer is not started.
  if (count < 2) return false;
  // With curve 0, begin 0 and end 100, Step skips the curve, so the step follows the counter
  // directly.
  static constexpr int kDefaults[9] = {0, -1, 20, 0, 0, 100, 0, 0, 0};
  for (int k = 0; k < 9; ++k) layer.P(k) = Op(count, params, k, kDefaults[k]);
  // Keeps the wipe kind a valid index into the 256-entry table.
  layer.P(kWipeKind) = std::clamp(layer.P(kWipeKind), 0, 255);
  Begin(layer, layer.P(kDuration));
  return true;
}

void CTransitionEffect::Step(const EffectLayer& layer, int& s, int& n) {
  // A limit under 2 gives a single step that is drawn as complete. Otherwise a limit of 21 gives n
  // = 20, and a counter of 7 gives s = 7.
  if (layer.Limit() < 2) {
    n = s = 1;
  } else {
    n = layer.Limit() - 1;
    s = std::min(layer.Counter(), n);
  }
  s = std::clamp(s, 0, n);
  const int curve = layer.P(kCurve), b = layer.P(kBegin), e = layer.P(kEnd), v = layer.P(kSplit);
  if (curve == 0 && b == 0 && e == 100) return;
  // Curves outside 0..4 stand at 100 percent: the target from the first step.
  const int p = CTransitionCurve::Percent(curve, b, e, v, s, n);
  // The curve's percent becomes a step of n: with n = 20 and p = 35, s = 7. The product is taken
  // in long long so that a large n cannot overflow.
  s = static_cast<int>(static_cast<long long>(n) * p / 100);
}

void CTransitionEffect::DrawOver(EffectLayer& layer, int) {
  int s, n;
  Step(layer, s, n);
  CWipe* wipe = m_wipes[std::clamp(layer.P(kWipeKind), 0, 255)].get();
  const int target = layer.P(kTarget);
  const bool fromScreen = layer.P(kFromScreen) == 1;
  // A target outside the table names no layer.
  if (!wipe || target < 0 || target >= CEffectManager::kLayers) return;
  if (!fromScreen && !layer.HasPicture()) return;
  const EffectLayer* to = m_manager->Layer(target);
  CPicture* source = fromScreen ? nullptr : LayerPicture(layer);
  CPicture* dest = to->HasPicture() ? SlotPicture((*to)[EffectLayer::kSlot]) : nullptr;
  if ((!fromScreen && !source) || !dest) return;
  // The offsets are the negated destinations, so each wipe reads a picture where its layer placed
  // it on the screen. The screen itself needs no offset.
  const int fromOffset[2] = {fromScreen ? 0 : -layer[EffectLayer::kDest], fromScreen ? 0 : -layer[EffectLayer::kDest + 1]};
  const int toOffset[2] = {-(*to)[EffectLayer::kDest], -(*to)[EffectLayer::kDest + 1]};
  if (fromScreen && !dynamic_cast<CCrossFadeWipe*>(wipe)) {
    // Only the cross-fade blends from the screen; the other wipes need a source picture.
    return;
  }
  wipe->Run(source, dest, s, n, fromOffset, toOffset);
}

bool CTransitionEffect::Finish(EffectLayer& layer, int) {
  // Pins the counter at the limit, so a later draw shows the final step.
  layer[EffectLayer::kCounter] = layer.Limit();
  // With p8 = 1 the kinds are left as they are.
  if (layer.P(kKeep) == 1) return true;
  const int final = CTransitionCurve::FinalPercent(layer.P(kCurve), layer.P(kBegin), layer.P(kEnd));
  const int target = layer.P(kTarget);
  if (target < 0 || target >= CEffectManager::kLayers) return true;
  // If the curve ends fully at the target, this layer switches to kind 66 and the target layer is
  // set to kind 0. If it ends back at the start with a picture source, this layer alone becomes
  // kind 0.
  if (final == 100) {
    layer[EffectLayer::kKind] = 66;
    m_manager->SetLayerKind(target, 0);
  } else if (final == 0 && layer.P(kFromScreen) != 1) {
    layer[EffectLayer::kKind] = 0;
  }
  return true;
}

void CTransitionEffect::DrawOverlap(int kind, CPicture* before, CPicture* after, int step, int time) {
  // A kind outside the table or an empty slot draws nothing.
  if (kind < 0 || kind >= kWipes || !m_wipes[kind]) return;
  // The wipes read screen-sized pictures, so smaller ones are not drawn.
  auto big = [](const CPicture* p) {
    return p && p->Width() >= 640 && p->Height() >= 480 && p->Width() >= CBackBuffer::Width() &&
           p->Height() >= CBackBuffer::Height();
  };
  if (!big(before) || !big(after)) return;
  // The wipe never gets a zero step count, and the step stays within 0..time.
  if (time < 1) time = 1;
  step = std::clamp(step, 0, time);
  m_wipes[kind]->Run(before, after, step, time, nullptr, nullptr);
}
