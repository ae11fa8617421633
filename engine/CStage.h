#pragma once
// The stage the screens draw on: the 16 effect layers of the scene and the script's layer
// commands, the message window's frame, the overlap transition's two pictures, the two work
// pictures every screen shares, the sprites drawn over the finished frame (and erased from their
// save-under buffers at the start of the next one), rectangles queued for the next frame, and
// the thumbnail of the next save.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Geometry.h"
#include "screens/CSceneControl.h"

class CChunkSerializer;
class CEffectManager;
class CPicture;
class CSpriteList;
class CSystemPictures;

class CStage : public CSceneControl {
 public:
  static constexpr int kMaxQueuedRects = 100;

  CStage(int width, int height);
  ~CStage() override;
  CStage(const CStage&) = delete;
  CStage& operator=(const CStage&) = delete;

  // The message window's frame picture and its speaker mark, once the interface pictures are
  // there.
  void SetMessageFramePictures(CPicture* frame, CPicture* speakerMark) {
    m_messageFrame = frame;
    m_speakerMark = speakerMark;
  }

  // --- CSceneControl ---
  void UpdateEffects() override;
  void AdvanceEffects(int frames) override;
  void FinishEffects() override;
  void DrawEffects(int pass) override;
  void DrawOverlap(int step) override;
  [[nodiscard]] int OverlapTime() const override { return m_overlapTime; }
  void DrawMessageFrame(bool draw) override;
  void DrawSpeakerMark(bool draw) override;
  void EraseSprites() override;
  void MakeThumbnail() override;

  // --- The frame ---
  // The layers' own tick, before the screen draws.
  void TickEffects();
  // The layers rebuild their state after a menu screen.
  void RefreshEffects();
  void ForgetSprites();
  // Queues a rectangle for the next frame's dirty list (at most 100; empty ones are dropped).
  void QueueDirtyRect(const SRect& rect);
  // Hands the queued rectangles to this frame's dirty list.
  void FlushDirtyRects();
  // Draws the picture's area (sx, sy, w, h) at (x, y) as sprite `sprite`, keeping what lay under it.
  void DrawSprite(int sprite, CPicture* picture, int x, int y, int sx, int sy, int w, int h);

  // --- The script's layer commands (operand words as compiled) ---
  void ResetLayers();
  void LayerEffect(int count, const std::int32_t* words);
  void ResetLayer(int layer);
  // `origin`: where the command stands, for the dialog when the picture is missing.
  void LoadPicture(int slot, const char* name, const char* origin = nullptr);
  void LayerRect(int count, const std::int32_t* words);
  // The screen as it is becomes the overlap's "before" picture.
  void Capture();
  // The scene as the script has just built it, under the message frame, becomes the "after"
  // picture; kind and time come from the command.
  void PrepareOverlap(int count, const std::int32_t* words);

  // The script hides the message window's frame (a text shows it again).
  void SetMessageFrameHidden(bool hidden) { m_messageHidden = hidden; }
  [[nodiscard]] bool IsMessageFrameHidden() const { return m_messageHidden; }
  // Nothing in this game ever marks an effect as busy; the checks stay where the overlays ask.
  [[nodiscard]] bool IsEffectBusy() const { return false; }

  // The layers' records and picture names as a save keeps them, in their two chunks.
  void SyncLayers(CChunkSerializer& records, CChunkSerializer& names);

  [[nodiscard]] CEffectManager& Effects() const { return *m_effects; }
  [[nodiscard]] CSpriteList& Sprites() const { return *m_sprites; }
  [[nodiscard]] CPicture* WorkPicture() const { return m_workPicture.get(); }
  [[nodiscard]] CPicture* WorkPicture2() const { return m_workPicture2.get(); }
  [[nodiscard]] CPicture* OverlapPicture(bool after) const { return after ? m_overlapAfter.get() : m_overlapBefore.get(); }
  [[nodiscard]] int OverlapKind() const { return m_overlapKind; }
  [[nodiscard]] const std::uint8_t* Thumbnail() const { return m_thumbnail.data(); }
  [[nodiscard]] std::uint8_t* PixelBuffer() { return m_pixelBuffer.data(); }

 private:
  std::unique_ptr<CEffectManager> m_effects;
  std::unique_ptr<CSpriteList> m_sprites;
  std::unique_ptr<CPicture> m_workPicture, m_workPicture2;
  std::unique_ptr<CPicture> m_overlapBefore, m_overlapAfter;
  int m_overlapKind = 0, m_overlapTime = 0;
  CPicture* m_messageFrame = nullptr;
  CPicture* m_speakerMark = nullptr;
  bool m_messageHidden = false;
  std::vector<std::uint8_t> m_pixelBuffer;
  std::vector<std::uint8_t> m_thumbnail;
  SRect m_queued[kMaxQueuedRects];
  int m_queuedCount = 0;
};
