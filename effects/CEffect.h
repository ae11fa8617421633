#pragma once
// The base of every effect kind. One instance per kind serves all 16 layers: per-layer state
// lives in the layer record, shared state (particles, tables, the saved screen) in the instance.
#include <cstdint>

#include "effects/EffectLayer.h"

class CEffectManager;
class CPicture;

class CEffect {
 public:
  CEffect(CEffectManager* manager, int kind) : m_manager(manager), m_kind(kind) {}
  virtual ~CEffect() = default;
  CEffect(const CEffect&) = delete;
  CEffect& operator=(const CEffect&) = delete;

  // Stores the operands in the record and starts the count; false leaves the layer as it was.
  virtual bool Start(EffectLayer& layer, int count, const std::int32_t* params, int index);
  // The count has ended; true asks for a full redraw.
  virtual bool Finish(EffectLayer& layer, int index);
  virtual void Tick(EffectLayer& layer, int index);
  // Called once at construction without a record (layer null, index -1).
  virtual void Reset(EffectLayer* layer, int index);
  virtual void Update(EffectLayer& layer, int index);
  virtual void DrawOver(EffectLayer& layer, int index);
  // True: the layer's picture is drawn the standard way before DrawOver.
  virtual bool DrawPicture(EffectLayer& layer, int index);
  virtual void Refresh(EffectLayer& layer, int index);

  int Kind() const { return m_kind; }

 protected:
  // Operand i, or the default when the script gave fewer.
  static int Op(int count, const std::int32_t* params, int i, int fallback) {
    return (params && i >= 0 && i < count) ? params[i] : fallback;
  }
  // active = 1, kind = this kind, counter 0, limit.
  void Begin(EffectLayer& layer, int limit) const;
  // Hands the layer to another kind; a layer without a picture is switched off instead.
  void HandBack(EffectLayer& layer, int index, int kind) const;
  void SwitchOff(EffectLayer& layer, int index) const;
  // The picture the layer shows when it is loaded and has 32-bit pixels, else null.
  CPicture* LayerPicture(const EffectLayer& layer) const;
  // The picture of a slot (clamped into 0..15) when it is drawable, else null.
  CPicture* SlotPicture(int slot) const;
  // s = counter and n = limit with n at least 1 and s kept in 0..n.
  static void Progress(const EffectLayer& layer, int& s, int& n);
  int W() const;
  int H() const;

  CEffectManager* m_manager;
  int m_kind;
};
