/*
 * Owns the 16 layer records, the 16 picture slots and one instance per effect kind, and routes
 * each layer to the instance named by its kind word. Tick, Update, Advance, Draw and Refresh each
 * walk the layers in index order. Update also moves a layer's destination rectangle between its
 * move rectangles, and Advance raises counters and calls Finish. Draw pass 0 draws layers 0..14
 * and pass 1 draws layer 15, then finishes completed layers. Save and Load turn the records into
 * little-endian words and the slot pictures into fixed-size name cells.
 */
#include "effects/CEffectManager.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "effects/CEffect.h"
#include "effects/EffectKinds.h"
#include "effects/kinds/CCaptureEffect.h"
#include "effects/kinds/CTransitionEffect.h"
#include "graphics/CBackBuffer.h"
#include "graphics/CPicture.h"
#include "platform/CPlatform.h"
#include "platform/Endian.h"

namespace {
// Kinds the manager calls by their concrete class; the static casts below hold only while these
// numbers create those classes.
constexpr int kTransitionKind = 59;
constexpr int kCaptureKind = 73;
}  // namespace

// The kinds are created before the pictures and records, and each kind's Reset runs before
// ResetLayers, so no kind sees a record at construction.
CEffectManager::CEffectManager() {
  EffectKinds::CreateAll(this, m_effects);
  for (int i = 0; i < kLayers; ++i) {
    m_pictures[i] = std::make_unique<CPicture>();
    m_drawFlags[i] = 1;
  }
  for (auto& e : m_effects)
    if (e) e->Reset(nullptr, -1);
  ResetLayers(true);
}

CEffectManager::~CEffectManager() = default;

CPicture* CEffectManager::GetPicture(int slot) {
  // Out-of-range slots are clamped, so slot -1 (no picture) yields slot 0's picture; callers check
  // HasPicture first.
  if (slot < 0) slot = 0;
  if (slot >= kLayers) slot = kLayers - 1;
  return m_pictures[slot].get();
}

int CEffectManager::ScreenWidth() const { return CBackBuffer::Width(); }
int CEffectManager::ScreenHeight() const { return CBackBuffer::Height(); }

CPicture* CEffectManager::SavedScreen() const {
  auto* capture = static_cast<CCaptureEffect*>(Effect(kCaptureKind));
  return capture ? capture->SavedScreen() : nullptr;
}

// Slot -1 marks "no picture", and all six rectangles cover the whole screen.
void CEffectManager::ResetLayer(int i) {
  EffectLayer* layer = Layer(i);
  if (!layer) return;
  // Every word goes back to 0, parameters included, so no kind reads another's leftovers.
  *layer = EffectLayer{};
  (*layer)[EffectLayer::kSlot] = -1;
  const int w = ScreenWidth(), h = ScreenHeight();
  for (int at : {EffectLayer::kSource, EffectLayer::kDest, EffectLayer::kSource2, EffectLayer::kMoveStart,
                 EffectLayer::kSource2End, EffectLayer::kMoveEnd})
    layer->SetRect(at, 0, 0, w, h);
  (*layer)[EffectLayer::kOpaque] = IsOpaqueLayer(i) ? 1 : 0;
}

// The flag is not used; every layer is reset the same way.
void CEffectManager::ResetLayers(bool) {
  for (int i = 0; i < kLayers; ++i) ResetLayer(i);
}

// Slot -1 detaches the picture by a full reset. A valid slot sizes all six rectangles to the
// picture, e.g. a 640x480 picture gives 0,0,640,480 in each.
void CEffectManager::AttachPicture(int i, int slot) {
  EffectLayer* layer = Layer(i);
  if (!layer) return;
  if (slot == -1) {
    ResetLayer(i);
    return;
  }
  // A slot the layer could not show would stand for another layer's picture.
  if (slot < 0 || slot >= kLayers) return;
  (*layer)[EffectLayer::kActive] = 1;
  (*layer)[EffectLayer::kSlot] = slot;
  const CPicture* p = m_pictures[slot].get();
  for (int at : {EffectLayer::kSource, EffectLayer::kDest, EffectLayer::kSource2, EffectLayer::kMoveStart,
                 EffectLayer::kSource2End, EffectLayer::kMoveEnd})
    layer->SetRect(at, 0, 0, p->Width(), p->Height());
}

bool CEffectManager::StartEffect(int i, int kind, int count, const std::int32_t* params) {
  EffectLayer* layer = Layer(i);
  CEffect* effect = Effect(kind);
  if (!layer || !effect) return false;
  // Kind 1 is accepted without touching the layer; SetLayerKind refuses to store it as well.
  if (kind == 1) return true;
  // A negative count or null params means no operands, so every Op call returns its default.
  if (count < 0 || !params) count = 0;
  return effect->Start(*layer, count, params, i);
}

void CEffectManager::SetLayerRect(int i, int which, int x, int y, int w, int h) {
  EffectLayer* layer = Layer(i);
  if (!layer) return;
  // Maps which = 0..5 to source2, source2 end, move start, move end, source and destination.
  static constexpr int kAt[6] = {EffectLayer::kSource2, EffectLayer::kSource2End, EffectLayer::kMoveStart,
                                 EffectLayer::kMoveEnd, EffectLayer::kSource, EffectLayer::kDest};
  if (which < 0 || which > 5) return;
  layer->SetRect(kAt[which], x, y, w, h);
}

void CEffectManager::SetLayerKind(int i, int kind) {
  EffectLayer* layer = Layer(i);
  if (!layer || kind == 1) return;
  (*layer)[EffectLayer::kKind] = kind;
}

// Only the picture objects change hands. The records keep their slot numbers, so each layer now
// shows the other slot's picture.
void CEffectManager::SwapPictures(int i, int j) {
  if (i < 0 || i >= kLayers || j < 0 || j >= kLayers || i == j) return;
  m_pictures[i].swap(m_pictures[j]);
}

// --- Per frame -------------------------------------------------------------------------------

void CEffectManager::TickEffects() {
  for (int i = 0; i < kLayers; ++i) {
    EffectLayer& layer = m_layers[i];
    if (!layer.Active()) continue;
    if (CEffect* e = Effect(layer[EffectLayer::kKind])) e->Tick(layer, i);
  }
}

// Interpolates the destination's x and y linearly, rounding half away from zero, and keeps the
// start's width and height until the end. From 100 to 300 with limit 10 and counter 3: 200*3 =
// 600, (600+5)/10 = 60, so x = 160. Reversed: (-600-5)/10 = -60, so x = 240. At or past the limit,
// or with limit 0 or less, the destination becomes the whole end rectangle.
void CEffectManager::MoveStep(EffectLayer& layer) {
  const long long limit = layer.Limit(), counter = layer.Counter();
  if (limit > 0 && counter < limit) {
    for (int k = 0; k < 2; ++k) {
      const long long from = layer[EffectLayer::kMoveStart + k], to = layer[EffectLayer::kMoveEnd + k];
      // The 64-bit product keeps large coordinate differences times the counter from overflowing.
      const long long product = (to - from) * counter;
      const long long moved = (product >= 0 ? product + limit / 2 : product - limit / 2) / limit;
      layer[EffectLayer::kDest + k] = static_cast<std::int32_t>(from + moved);
    }
    layer[EffectLayer::kDest + 2] = layer[EffectLayer::kMoveStart + 2];
    layer[EffectLayer::kDest + 3] = layer[EffectLayer::kMoveStart + 3];
  } else {
    layer.CopyRect(EffectLayer::kDest, EffectLayer::kMoveEnd);
  }
}

void CEffectManager::UpdateEffects() {
  for (int i = 0; i < kLayers; ++i) {
    EffectLayer& layer = m_layers[i];
    if (!layer.Active()) continue;
    if (CEffect* e = Effect(layer[EffectLayer::kKind])) e->Update(layer, i);
    // The kind's Update runs first, so any change it makes to the move rectangles shows in the
    // same frame.
    if (layer.HasPicture()) MoveStep(layer);
  }
}

void CEffectManager::AdvanceEffects(int ticks) {
  bool redraw = false;
  for (int i = 0; i < kLayers; ++i) {
    EffectLayer& layer = m_layers[i];
    // Layers of kind -1 and layers already at their limit are skipped, so Finish here runs only on
    // the call that reaches the limit. Counter 8, limit 10, ticks 5 clamps to 10 and calls Finish.
    if (!layer.Active() || layer[EffectLayer::kKind] == -1 || layer.Counter() >= layer.Limit()) continue;
    const long long next = static_cast<long long>(layer.Counter()) + ticks;
    layer[EffectLayer::kCounter] = static_cast<std::int32_t>(next < layer.Limit() ? next : layer.Limit());
    if (layer.Counter() == layer.Limit())
      if (CEffect* e = Effect(layer[EffectLayer::kKind])) redraw |= e->Finish(layer, i);
  }
  if (redraw) CBackBuffer::RequestFullRedraw();
}

void CEffectManager::FinishEffects() {
  // Every counter is forced to its limit, including those of inactive layers, which FinishPass
  // then also hands to Finish.
  for (EffectLayer& layer : m_layers) layer[EffectLayer::kCounter] = layer.Limit();
  for (EffectLayer& layer : m_layers)
    if (layer.Active() && layer.Limit() > 0) MoveStep(layer);
  FinishPass();
}

void CEffectManager::FinishPass() {
  bool redraw = false;
  for (int i = 0; i < kLayers; ++i) {
    EffectLayer& layer = m_layers[i];
    // Only kind -1 and the counter are checked, not the active word. This pass runs after every
    // draw pass 1, so Finish is called again on each call for layers that stay at their limit.
    if (layer[EffectLayer::kKind] == -1 || layer.Counter() < layer.Limit()) continue;
    if (CEffect* e = Effect(layer[EffectLayer::kKind])) redraw |= e->Finish(layer, i);
  }
  for (EffectLayer& layer : m_layers) {
    if (!layer.Active() || layer.Counter() < layer.Limit()) continue;
    // The start rectangles take the end values, so finished layers compare equal in DrawEffects
    // and a later move starts where this one ended.
    layer.CopyRect(EffectLayer::kMoveStart, EffectLayer::kMoveEnd);
    layer.CopyRect(EffectLayer::kSource2, EffectLayer::kSource2End);
  }
  if (redraw) CBackBuffer::RequestFullRedraw();
}

// Used to skip clearing the screen when one of the bottom layers is expected to cover it: a
// picture layer (except kind 66), or kinds 79 and 54.
bool CEffectManager::ShowsScreenFiller(int i) const {
  const EffectLayer& layer = m_layers[i];
  if (!layer.Active()) return false;
  const int kind = layer[EffectLayer::kKind];
  return (layer.HasPicture() && kind != 66) || kind == 79 || kind == 54;
}

void CEffectManager::DrawEffects(int pass) {
  if (pass == 0) {
    for (const EffectLayer& layer : m_layers) {
      if (!layer.Active()) continue;
      const int kind = layer[EffectLayer::kKind];
      // Any active layer of a kind other than 0, 54 or 66, or one still moving or changing its
      // second source, turns on a full redraw for the frame.
      if ((kind != 0 && kind != 54 && kind != 66) || !layer.SameRect(EffectLayer::kMoveStart, EffectLayer::kMoveEnd) ||
          !layer.SameRect(EffectLayer::kSource2, EffectLayer::kSource2End)) {
        CBackBuffer::SetFullRedraw(true);
        break;
      }
    }
  }
  if (CBackBuffer::IsFullRedraw()) {
    if (pass == 0 && !(ShowsScreenFiller(0) || ShowsScreenFiller(1) || ShowsScreenFiller(2) || ShowsScreenFiller(3)))
      CBackBuffer::ClearScreen(0, 0, 0);
    const int first = pass == 0 ? 0 : 15, last = pass == 0 ? 14 : 15;
    for (int i = first; i <= last; ++i) {
      EffectLayer& layer = m_layers[i];
      // A zero draw flag leaves the layer undrawn while its record keeps running.
      if (!layer.Active() || !m_drawFlags[i]) continue;
      CEffect* e = Effect(layer[EffectLayer::kKind]);
      if (!e) continue;
      // The opaque word selects the last Draw argument: 0 for opaque layers, 1 otherwise.
      if (layer.HasPicture() && e->DrawPicture(layer, i))
        GetPicture(layer[EffectLayer::kSlot])
            ->Draw(layer[EffectLayer::kDest], layer[EffectLayer::kDest + 1], layer[EffectLayer::kSource],
                   layer[EffectLayer::kSource + 1], layer[EffectLayer::kDest + 2], layer[EffectLayer::kDest + 3],
                   layer[EffectLayer::kOpaque] ? 0 : 1);
      e->DrawOver(layer, i);
    }
  }
  if (pass == 1) FinishPass();
}

void CEffectManager::RefreshEffects() {
  for (int i = 0; i < kLayers; ++i) {
    EffectLayer& layer = m_layers[i];
    if (!layer.Active()) continue;
    if (CEffect* e = Effect(layer[EffectLayer::kKind])) e->Refresh(layer, i);
  }
}

void CEffectManager::DrawOverlap(int kind, CPicture* before, CPicture* after, int step, int time) {
  // Nothing is drawn when the transition kind is not present.
  if (auto* holder = static_cast<CTransitionEffect*>(Effect(kTransitionKind)))
    holder->DrawOverlap(kind, before, after, step, time);
}

// --- Commands --------------------------------------------------------------------------------

void CEffectManager::LoadPictureCommand(int slot, const char* name, const char* origin) {
  // An out-of-range slot is only logged; no picture or layer changes.
  if (slot < 0 || slot >= kLayers) {
    DebugOutputf("layer picture %s: slot %d is not 0..15", name ? name : "", slot);
    return;
  }
  if (!name) name = "";
  // The folder is the name's prefix: "bg060104" is read from bg\bg060104.
  char path[CPicture::kNameSize];
  // The "__" placeholder is overwritten with the name's first two letters, lowercased, so
  // "BG060104" is read from bg\BG060104.
  std::snprintf(path, sizeof path, "__\\%s", name);
  bool named = std::strlen(name) >= 2;
  for (int k = 0; k < 2 && named; ++k) {
    char c = name[k];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    path[k] = c;
  }
  // A name shorter than two characters, one too long for the path buffer, or a failed load shows
  // the error box.
  if (!named || std::strlen(name) + 3 >= sizeof path || !m_pictures[slot]->Load(path))
    ShowMessageBox(origin ? (std::string(path) + " (" + origin + ")").c_str() : path, "SystemCommand LOADDWQ ERROR");
  // The picture is attached to the layer of the same number even after an error, sized from
  // whatever the slot then holds.
  AttachPicture(slot, slot);
}

// r holds eight values. The destination and move start take the first four, and the move end takes
// the last four.
void CEffectManager::LayerRectCommand(int i, const std::int32_t* r) {
  EffectLayer* layer = Layer(i);
  if (!layer || !r) return;
  layer->SetRect(EffectLayer::kDest, r[0], r[1], r[2], r[3]);
  layer->SetRect(EffectLayer::kMoveStart, r[0], r[1], r[2], r[3]);
  layer->SetRect(EffectLayer::kMoveEnd, r[4], r[5], r[6], r[7]);
}

// --- Save slots ------------------------------------------------------------------------------

void CEffectManager::Save(std::uint8_t* records, std::uint8_t* names) const {
  for (int i = 0; i < kLayers; ++i)
    for (int k = 0; k < EffectLayer::kWords; ++k) WriteLE32s(records + i * EffectLayer::kBytes + k * 4, m_layers[i][k]);
  std::memset(names, 0, kNameBytes);
  for (int i = 0; i < kLayers; ++i) {
    const char* name = m_pictures[i]->Name();
    // Names are cut to two bytes under the cell size, so each zeroed cell keeps at least two
    // trailing zero bytes.
    const std::size_t len = strnlen(name, kNameCell - 2);
    std::memcpy(names + i * kNameCell, name, len);
  }
}

bool CEffectManager::Load(const std::uint8_t* records, std::size_t recordBytes, const std::uint8_t* names,
                          std::size_t nameBytes) {
  // Any size mismatch or null buffer returns false before anything is read, leaving the current
  // state unchanged.
  if (!records || !names || recordBytes != kRecordBytes || nameBytes != kNameBytes) return false;
  for (int i = 0; i < kLayers; ++i) {
    EffectLayer& layer = m_layers[i];
    for (int k = 0; k < EffectLayer::kWords; ++k) layer[k] = ReadLE32s(records + i * EffectLayer::kBytes + k * 4);
    // A slot outside the table would show another layer's picture (or none at all).
    if (layer[EffectLayer::kSlot] < -1 || layer[EffectLayer::kSlot] >= kLayers) layer[EffectLayer::kSlot] = -1;
    // The active word is stored as exactly 0 or 1.
    layer[EffectLayer::kActive] = layer[EffectLayer::kActive] != 0;
  }
  for (int i = 0; i < kLayers; ++i) {
    char name[kNameCell];
    std::memcpy(name, names + i * kNameCell, kNameCell);
    // The last byte is forced to zero, so a cell without a terminator still reads as a bounded
    // name.
    name[kNameCell - 1] = '\0';
    // Every named slot, not only those of active layers: sequences, cross-fades, rule
    // transitions, doors, particles and scrolls draw from slots whose own layer is off.
    if (name[0] == '\0') continue;
    // A failed load is reported and the other slots still load; Load returns true regardless.
    if (!m_pictures[i]->Load(name)) ShowMessageBox(name, "LOADDWQ ERROR");
  }
  CBackBuffer::RequestFullRedraw();
  return true;
}
