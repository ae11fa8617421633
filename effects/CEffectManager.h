#pragma once
// The scene: 16 layers drawn from layer 0 upwards, 16 picture slots, and one instance of every
// effect kind. Scripts change it through the layer commands; screens update, advance and draw it
// every frame; a save slot stores its records and picture names.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "effects/EffectLayer.h"

class CEffect;
class CPicture;

class CEffectManager {
 public:
  static constexpr int kLayers = 16;
  static constexpr int kKinds = 256;
  static constexpr int kRecordBytes = kLayers * EffectLayer::kBytes;  // EFFECT chunk
  static constexpr int kNameCell = 256;
  static constexpr int kNameBytes = kLayers * kNameCell;  // EFFECTFILENAME chunk

  // Which rectangle SetLayerRect changes.
  enum RectWhich { kRectSource2 = 0, kRectSource2End = 1, kRectMoveStart = 2, kRectMoveEnd = 3, kRectSource = 4, kRectDest = 5 };

  CEffectManager();
  ~CEffectManager();
  CEffectManager(const CEffectManager&) = delete;
  CEffectManager& operator=(const CEffectManager&) = delete;

  // Slot below 0 gives slot 0, above 15 slot 15.
  CPicture* GetPicture(int slot);
  // Layer i, or null outside 0..15.
  EffectLayer* Layer(int i) { return (i >= 0 && i < kLayers) ? &m_layers[i] : nullptr; }
  const EffectLayer* Layer(int i) const { return (i >= 0 && i < kLayers) ? &m_layers[i] : nullptr; }
  // The instance of a kind, or null for numbers without one.
  CEffect* Effect(int kind) const { return (kind >= 0 && kind < kKinds) ? m_effects[kind].get() : nullptr; }
  static bool IsOpaqueLayer(int i) { return (i >= 0 && i <= 3) || i == 14; }

  void ResetLayer(int i);
  void ResetLayers(bool full);
  void AttachPicture(int i, int slot);
  bool StartEffect(int i, int kind, int count, const std::int32_t* params);
  void SetLayerRect(int i, int which, int x, int y, int w, int h);
  void SetLayerKind(int i, int kind);
  void SwapPictures(int i, int j);

  // Per frame.
  void TickEffects();
  void UpdateEffects();
  void AdvanceEffects(int ticks);
  void FinishEffects();
  void DrawEffects(int pass);
  void RefreshEffects();
  // A screen transition of the overlap screen through the wipes of the transition layer.
  void DrawOverlap(int kind, CPicture* before, CPicture* after, int step, int time);

  // The layer command: loads "<first two letters>\<name>" into a slot and attaches it to the
  // layer of the same number; a missing file shows "SystemCommand LOADDWQ ERROR", with `origin`
  // (where the command came from) after the path when given.
  void LoadPictureCommand(int slot, const char* name, const char* origin = nullptr);
  // The layer-position command: destination = move start = first rectangle, move end = second.
  void LayerRectCommand(int layer, const std::int32_t* rects);

  // Save slots: records (kRecordBytes, little-endian words) and picture names (kNameBytes).
  void Save(std::uint8_t* records, std::uint8_t* names) const;
  // Restores what Save wrote; hostile words are made harmless. False when a size is wrong
  // (the scene is then left as it was). Every slot with a saved name is reloaded, whether its
  // layer is active or not; pictures that fail to load show "LOADDWQ ERROR".
  bool Load(const std::uint8_t* records, std::size_t recordBytes, const std::uint8_t* names, std::size_t nameBytes);

  // The screen held by the capture kind (73), or null while it has captured nothing.
  CPicture* SavedScreen() const;
  int ScreenWidth() const;
  int ScreenHeight() const;

 private:
  // Destination from the move: rounded halves away from zero while the count runs.
  static void MoveStep(EffectLayer& layer);
  // Finish of every ended layer, then the end rectangles become the start ones.
  void FinishPass();
  bool ShowsScreenFiller(int i) const;

  EffectLayer m_layers[kLayers];
  std::unique_ptr<CPicture> m_pictures[kLayers];
  int m_drawFlags[kLayers] = {};
  std::unique_ptr<CEffect> m_effects[kKinds];
};
