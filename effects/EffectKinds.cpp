/*
 * Fills the manager's effect table with one instance per kind number. Slot k gets the instance for
 * kind k, built with the manager pointer and its own kind number. Several classes serve more than
 * one kind and receive different numbers for them. The kinds filled here are exactly those listed
 * in EffectKindNumbers::kKinds, each once, so adding a kind needs an entry in both places. Slots
 * not named here are not touched.
 */
#include "effects/EffectKinds.h"

#include "effects/CEffect.h"
#include "effects/kinds/CCaptureEffect.h"
#include "effects/kinds/CColourCastEffect.h"
#include "effects/kinds/CColourFadeEffect.h"
#include "effects/kinds/CColourIrisEffect.h"
#include "effects/kinds/CFallingJitterEffect.h"
#include "effects/kinds/CFlashEffect.h"
#include "effects/kinds/CGradientCastEffect.h"
#include "effects/kinds/CHiddenEffect.h"
#include "effects/kinds/CLetterboxEffect.h"
#include "effects/kinds/CMaskCrossFadeEffect.h"
#include "effects/kinds/CMosaicEffect.h"
#include "effects/kinds/CMovieEffect.h"
#include "effects/kinds/CNegativeEffect.h"
#include "effects/kinds/COpacityEffect.h"
#include "effects/kinds/CPlainEffect.h"
#include "effects/kinds/CReliefEffect.h"
#include "effects/kinds/CRuleTransitionEffect.h"
#include "effects/kinds/CSavedScreenEffect.h"
#include "effects/kinds/CScrollTileEffect.h"
#include "effects/kinds/CSequenceEffect.h"
#include "effects/kinds/CShakeEffect.h"
#include "effects/kinds/CSmearEffect.h"
#include "effects/kinds/CSolidColourEffect.h"
#include "effects/kinds/CTimedPlainEffect.h"
#include "effects/kinds/CTransitionEffect.h"
#include "effects/kinds/CVisibilityEffect.h"
#include "effects/kinds/CWobbleEffect.h"
#include "effects/kinds/CSpriteSheetEffect.h"
#include "effects/kinds/CLineDropsEffect.h"
#include "effects/kinds/CLightBandsEffect.h"
#include "effects/kinds/CWaveGhostEffect.h"
#include "effects/kinds/CReflectionEffect.h"
#include "effects/kinds/CNoiseEffect.h"
#include "effects/kinds/CSparkleEffect.h"
#include "effects/kinds/CDiscsEffect.h"
#include "effects/kinds/CMagnifyEffect.h"
#include "effects/kinds/CSpotlightEffect.h"
#include "effects/kinds/CSilhouetteBlinkEffect.h"
#include "effects/kinds/CGlassEffect.h"
#include "effects/kinds/CRainbowEffect.h"
#include "effects/kinds/CRowFadeEffect.h"
#include "effects/kinds/CBlurEffect.h"
#include "effects/kinds/CDirectionalSmearEffect.h"
#include "effects/kinds/CZoomRectEffect.h"
#include "effects/kinds/CZoomInEffect.h"
#include "effects/kinds/CTwoMaskColourEffect.h"
#include "effects/kinds/CSpriteAnimationEffect.h"
#include "effects/kinds/CSwingRowsEffect.h"
#include "effects/kinds/CDoorsEffect.h"
#include "effects/kinds/CAngledRevealEffect.h"
#include "effects/kinds/CRecedingScrollEffect.h"
#include "effects/kinds/CGlowingSidesEffect.h"
#include "effects/kinds/CSoftDotsEffect.h"
#include "effects/kinds/CStretchEffect.h"
#include "effects/kinds/CRotateZoomEffect.h"
#include "effects/kinds/CRippleEffect.h"
#include "effects/kinds/CParticleEffect.h"
#include "effects/kinds/CPerspectiveEffect.h"
#include "effects/kinds/CWarpEffect.h"
#include "effects/kinds/CPictureFieldEffect.h"

namespace EffectKinds {

// The reference-to-array type forces a table of exactly 256 slots, matching
// CEffectManager::kKinds. Each index is filled once, so the order of the entries does not change
// the result.
void CreateAll(CEffectManager* m, std::unique_ptr<CEffect> (&t)[256]) {
  // put moves ownership into the slot and destroys any instance already there, so a second call
  // replaces the earlier set.
  auto put = [&](int kind, std::unique_ptr<CEffect> e) { t[kind] = std::move(e); };
  // Kinds 0 and 55 share CPlainEffect and differ only in the third constructor argument.
  put(0, std::make_unique<CPlainEffect>(m, 0, 99999));
  put(1, std::make_unique<CHiddenEffect>(m, 1));
  put(2, std::make_unique<CSavedScreenEffect>(m, 2));
  // Kinds 8 and 9 get separate COpacityEffect instances, and only the kind number passed in
  // differs between them. Kinds 10 and 11 below are set up the same way.
  put(8, std::make_unique<COpacityEffect>(m, 8));
  put(9, std::make_unique<COpacityEffect>(m, 9));
  put(10, std::make_unique<CColourFadeEffect>(m, 10));
  put(11, std::make_unique<CColourFadeEffect>(m, 11));
  put(17, std::make_unique<CFlashEffect>(m, 17));
  put(18, std::make_unique<CShakeEffect>(m, 18));
  put(19, std::make_unique<CSequenceEffect>(m, 19));
  put(20, std::make_unique<CColourCastEffect>(m, 20));
  put(23, std::make_unique<CWobbleEffect>(m, 23));
  put(28, std::make_unique<CColourIrisEffect>(m, 28));
  put(31, std::make_unique<CNegativeEffect>(m, 31));
  put(32, std::make_unique<CSmearEffect>(m, 32));
  put(33, std::make_unique<CReliefEffect>(m, 33));
  put(39, std::make_unique<CScrollTileEffect>(m, 39));
  put(40, std::make_unique<CMaskCrossFadeEffect>(m, 40));
  put(43, std::make_unique<CMosaicEffect>(m, 43));
  put(48, std::make_unique<CFallingJitterEffect>(m, 48));
  put(50, std::make_unique<CGradientCastEffect>(m, 50));
  put(52, std::make_unique<CTimedPlainEffect>(m, 52));
  // Six kinds share CSolidColourEffect, but each gets its own instance, so they keep no state in
  // common.
  for (int kind : {54, 61, 62, 88, 94, 95}) put(kind, std::make_unique<CSolidColourEffect>(m, kind));
  put(55, std::make_unique<CPlainEffect>(m, 55, 9999));
  // 59 is EffectKindNumbers::kTransitionKind, the kind whose wipes the overlap screen draws.
  put(59, std::make_unique<CTransitionEffect>(m, 59));
  put(60, std::make_unique<CRuleTransitionEffect>(m, 60));
  // Kinds 1 and 66 both use CHiddenEffect.
  put(66, std::make_unique<CHiddenEffect>(m, 66));
  put(68, std::make_unique<CLetterboxEffect>(m, 68));
  // 73 is the capture kind that CEffectManager::SavedScreen names.
  put(73, std::make_unique<CCaptureEffect>(m, 73));
  put(75, std::make_unique<CVisibilityEffect>(m, 75));
  put(79, std::make_unique<CMovieEffect>(m, 79));
  // The entries from here on are not in number order. Kinds 12 and 14 share CSpriteSheetEffect.
  put(12, std::make_unique<CSpriteSheetEffect>(m, 12));
  put(13, std::make_unique<CLineDropsEffect>(m, 13));
  put(14, std::make_unique<CSpriteSheetEffect>(m, 14));
  put(15, std::make_unique<CLightBandsEffect>(m, 15));
  put(22, std::make_unique<CWaveGhostEffect>(m, 22));
  put(24, std::make_unique<CReflectionEffect>(m, 24));
  put(29, std::make_unique<CNoiseEffect>(m, 29));
  put(42, std::make_unique<CSparkleEffect>(m, 42));
  put(51, std::make_unique<CDiscsEffect>(m, 51));
  put(74, std::make_unique<CMagnifyEffect>(m, 74));
  put(72, std::make_unique<CGlassEffect>(m, 72));
  put(80, std::make_unique<CRowFadeEffect>(m, 80));
  put(87, std::make_unique<CSpotlightEffect>(m, 87));
  // Kinds 87 and 89 each get their own CSpotlightEffect.
  put(89, std::make_unique<CSpotlightEffect>(m, 89));
  put(90, std::make_unique<CSilhouetteBlinkEffect>(m, 90));
  put(96, std::make_unique<CRainbowEffect>(m, 96));
  put(76, std::make_unique<CDirectionalSmearEffect>(m, 76));
  put(77, std::make_unique<CBlurEffect>(m, 77));
  put(36, std::make_unique<CZoomRectEffect>(m, 36));
  put(37, std::make_unique<CZoomInEffect>(m, 37));
  put(63, std::make_unique<CSpriteAnimationEffect>(m, 63));
  put(78, std::make_unique<CTwoMaskColourEffect>(m, 78));
  put(84, std::make_unique<CDoorsEffect>(m, 84));
  // CEffectPixels declares DrawRowsUpTo and DrawRowsFrom for kind 86.
  put(86, std::make_unique<CAngledRevealEffect>(m, 86));
  // Kinds 92 and 93 share CSwingRowsEffect, and RowShiftDraw is declared for these two kinds.
  put(92, std::make_unique<CSwingRowsEffect>(m, 92));
  put(93, std::make_unique<CSwingRowsEffect>(m, 93));
  put(26, std::make_unique<CGlowingSidesEffect>(m, 26));
  put(65, std::make_unique<CStretchEffect>(m, 65));
  put(71, std::make_unique<CSoftDotsEffect>(m, 71));
  put(91, std::make_unique<CRecedingScrollEffect>(m, 91));
  put(64, std::make_unique<CRotateZoomEffect>(m, 64));
  put(69, std::make_unique<CRippleEffect>(m, 69));
  put(70, std::make_unique<CParticleEffect>(m, 70));
  // Kinds 70 and 85 share CParticleEffect.
  put(85, std::make_unique<CParticleEffect>(m, 85));
  put(67, std::make_unique<CPerspectiveEffect>(m, 67));
  put(81, std::make_unique<CWarpEffect>(m, 81));
  put(82, std::make_unique<CPictureFieldEffect>(m, 82));
  // This is the last entry. The table now holds 74 instances: 68 single puts plus the six
  // solid-colour kinds.
  put(83, std::make_unique<CPictureFieldEffect>(m, 83));
}

}  // namespace EffectKinds
