/*
 * Forwards layer work to the effect manager, and asks for a full redraw after each script layer
 * command, since a layer may change anywhere. An overlap transition needs Capture first (the
 * "before" picture), then PrepareOverlap (the "after" picture); DrawOverlap hands both to the
 * effects together with the kind and time. Sprites pass through the sprite list, queued rectangles
 * wait until FlushDirtyRects, and MakeThumbnail shrinks the back buffer for the next save.
 */
#include "engine/CStage.h"

#include <algorithm>

#include "effects/CEffectManager.h"
#include "engine/CSpriteList.h"
#include "graphics/CBackBuffer.h"
#include "graphics/CPicture.h"
#include "platform/CChunkSerializer.h"
#include "save/CSaveData.h"
#include "screens/CMessageWindow.h"

namespace {
// The frame and the speaker mark are both drawn from this rectangle's top-left corner.
constexpr SRect kMessageFrame{CMessageWindow::kFrameX, CMessageWindow::kFrameY, CMessageWindow::kFrameW,
                              CMessageWindow::kFrameH};
}  // namespace

CStage::CStage(int width, int height)
    : m_workPicture(std::make_unique<CPicture>(width, height)),
      m_workPicture2(std::make_unique<CPicture>(width, height)),
      m_overlapBefore(std::make_unique<CPicture>(width, height)),
      m_overlapAfter(std::make_unique<CPicture>(width, height)),
      m_pixelBuffer(static_cast<std::size_t>(width) * height * 4, 0),
      m_thumbnail(CSaveData::kThumbBytes, 0) {
  m_effects = std::make_unique<CEffectManager>();
  m_sprites = std::make_unique<CSpriteList>();
}

CStage::~CStage() = default;

// --- Layers --------------------------------------------------------------------------------------

void CStage::UpdateEffects() { m_effects->UpdateEffects(); }
void CStage::AdvanceEffects(int frames) { m_effects->AdvanceEffects(frames); }
void CStage::FinishEffects() { m_effects->FinishEffects(); }
void CStage::DrawEffects(int pass) { m_effects->DrawEffects(pass); }
void CStage::TickEffects() { m_effects->TickEffects(); }
void CStage::RefreshEffects() { m_effects->RefreshEffects(); }

void CStage::DrawOverlap(int step) {
  m_effects->DrawOverlap(m_overlapKind, m_overlapBefore.get(), m_overlapAfter.get(), step, m_overlapTime);
}

void CStage::ResetLayers() {
  m_effects->ResetLayers(false);
  CBackBuffer::RequestFullRedraw();
}

// words[0] is the layer and words[1] the effect, with -1 meaning a reset. The remaining count - 2
// words are the effect's operands; for example, count 4 passes two operands starting at words + 2.
void CStage::LayerEffect(int count, const std::int32_t* words) {
  if (!words || count < 2) return;
  if (words[1] == -1)
    m_effects->ResetLayer(words[0]);
  else
    m_effects->StartEffect(words[0], words[1], count - 2, words + 2);
  CBackBuffer::RequestFullRedraw();
}

void CStage::ResetLayer(int layer) {
  m_effects->ResetLayer(layer);
  CBackBuffer::RequestFullRedraw();
}

void CStage::LoadPicture(int slot, const char* name, const char* origin) {
  m_effects->LoadPictureCommand(slot, name, origin);
  CBackBuffer::RequestFullRedraw();
}

void CStage::LayerRect(int count, const std::int32_t* words) {
  // A count of 9 guarantees that words[1] through words[8] exist, behind the layer number in
  // words[0].
  if (!words || count < 9) return;
  m_effects->LayerRectCommand(words[0], words + 1);
  CBackBuffer::RequestFullRedraw();
}

void CStage::Capture() {
  // Sprites are erased first so that the "before" picture holds the scene without the pointer or
  // cursors.
  EraseSprites();
  m_overlapBefore->CaptureScreen();
}

void CStage::PrepareOverlap(int count, const std::int32_t* words) {
  CBackBuffer::RequestFullRedraw();
  // Pass 0, then the frame, then pass 1 on top, so the "after" picture stacks them the way a
  // normal frame does. An operand that is absent keeps the previous kind or time.
  DrawEffects(0);
  DrawMessageFrame(true);
  DrawEffects(1);
  if (count >= 1 && words) m_overlapKind = words[0];
  if (count >= 2 && words) m_overlapTime = words[1];
  m_overlapAfter->CaptureScreen();
}

void CStage::SyncLayers(CChunkSerializer& records, CChunkSerializer& names) {
  // The layer set keeps its records and picture names together; a save keeps them apart.
  if (records.IsSaving()) {
    // Both areas must be obtained; if either is missing, nothing is written. Loading likewise
    // needs both.
    std::uint8_t* recordArea = records.SaveArea(CSaveData::kPayload, CEffectManager::kRecordBytes);
    std::uint8_t* nameArea = names.SaveArea(CSaveData::kPayload, CEffectManager::kNameBytes);
    if (recordArea && nameArea) m_effects->Save(recordArea, nameArea);
    return;
  }
  const std::uint8_t* recordArea = records.LoadArea(CSaveData::kPayload, CEffectManager::kRecordBytes);
  const std::uint8_t* nameArea = names.LoadArea(CSaveData::kPayload, CEffectManager::kNameBytes);
  if (recordArea && nameArea)
    m_effects->Load(recordArea, CEffectManager::kRecordBytes, nameArea, CEffectManager::kNameBytes);
}

// --- The frame -----------------------------------------------------------------------------------

void CStage::DrawMessageFrame(bool draw) {
  if (!draw || IsEffectBusy() || m_messageHidden || !m_messageFrame) return;
  m_messageFrame->Draw(kMessageFrame.x, kMessageFrame.y, 0, 0, kMessageFrame.w, kMessageFrame.h, 1);
  CBackBuffer::AddDirtyRect(kMessageFrame.x, kMessageFrame.y, kMessageFrame.w, kMessageFrame.h);
}

void CStage::DrawSpeakerMark(bool draw) {
  if (!draw || IsEffectBusy() || m_messageHidden || !m_speakerMark || !m_speakerMark->IsLoaded()) return;
  // The mark is clipped to the frame's size, so an oversized mark draws only its top-left part.
  const int w = std::min(m_speakerMark->Width(), kMessageFrame.w), h = std::min(m_speakerMark->Height(), kMessageFrame.h);
  m_speakerMark->Draw(kMessageFrame.x, kMessageFrame.y, 0, 0, w, h, 1);
  CBackBuffer::AddDirtyRect(kMessageFrame.x, kMessageFrame.y, w, h);
}

void CStage::EraseSprites() { m_sprites->EraseSprites(); }
void CStage::ForgetSprites() { m_sprites->ForgetSprites(); }

void CStage::DrawSprite(int sprite, CPicture* picture, int x, int y, int sx, int sy, int w, int h) {
  if (!picture) return;
  // Place runs before drawing, so the save holds what lies under the sprite. A second draw of the
  // same sprite in one frame keeps the first save.
  m_sprites->Place(sprite, x, y);
  picture->Draw(x, y, sx, sy, w, h, 1);
  CBackBuffer::AddDirtyRect(x, y, w, h);
}

void CStage::QueueDirtyRect(const SRect& rect) {
  // Once the queue holds 100 rectangles, further ones are dropped rather than merged.
  if (rect.IsEmpty() || m_queuedCount >= kMaxQueuedRects) return;
  m_queued[m_queuedCount++] = rect;
}

void CStage::FlushDirtyRects() {
  for (int i = 0; i < m_queuedCount; ++i) CBackBuffer::AddDirtyRect(m_queued[i].x, m_queued[i].y, m_queued[i].w, m_queued[i].h);
  m_queuedCount = 0;
}

void CStage::MakeThumbnail() {
  // Erasing the sprites first keeps the pointer and overlays out of the thumbnail.
  EraseSprites();
  const std::uint32_t* src = CBackBuffer::Pixels();
  // A back buffer smaller than the screen leaves the previous thumbnail unchanged.
  if (!src || CBackBuffer::Width() < kScreenWidth || CBackBuffer::Height() < kScreenHeight) return;
  const int pitch = CBackBuffer::Width();
  // 6x6 blocks, each sum scaled by 1820 / 65536 (about 1/36), from column 4 on so the 792
  // middle columns make the 132.
  for (int j = 0; j < CSaveData::kThumbHeight; ++j)
    for (int i = 0; i < CSaveData::kThumbWidth; ++i) {
      std::uint32_t sum[4] = {0, 0, 0, 0};
      for (int y = 6 * j; y < 6 * j + 6; ++y)
        for (int x = 4 + 6 * i; x <= 9 + 6 * i; ++x) {
          const std::uint32_t p = src[static_cast<size_t>(y) * pitch + x];
          for (int c = 0; c < 4; ++c) sum[c] += (p >> (8 * c)) & 0xFF;
        }
      std::uint8_t* out = &m_thumbnail[(static_cast<size_t>(j) * CSaveData::kThumbWidth + i) * 4];
      // Bytes 0 to 2 of each pixel map to out[0..2] in the same order. A fully white block sums to
      // 9180, and 9180 * 1820 / 65536 = 254, so the clamp only guards the range.
      for (int c = 0; c < 3; ++c) out[c] = static_cast<std::uint8_t>(std::min<std::uint32_t>(sum[c] * 1820 / 65536, 255));
      out[3] = 0;
    }
}
