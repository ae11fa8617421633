#pragma once
// The scene behind the story screens: the effect layers below and above the message window, the
// window's frame, the overlap transition, and the finished frame's sprites and thumbnail.

class CSceneControl {
 public:
  virtual ~CSceneControl() = default;
  virtual void UpdateEffects() = 0;
  virtual void AdvanceEffects(int frames) = 0;
  // Brings every running layer effect to its end.
  virtual void FinishEffects() = 0;
  // Draws the layers of one pass: 0 below the message window, 1 above it.
  virtual void DrawEffects(int pass) = 0;
  virtual void DrawOverlap(int step) = 0;
  [[nodiscard]] virtual int OverlapTime() const = 0;
  // Draws the message window's frame unless the script hid it.
  virtual void DrawMessageFrame(bool draw) = 0;
  // Draws the frame's speaker mark ("ta_meswin_name", at the frame's corner; a game may have
  // none) over the frame, unless the script hid the frame. Only while someone speaks.
  virtual void DrawSpeakerMark(bool draw) = 0;
  // Puts back what the pointer and the overlays covered.
  virtual void EraseSprites() = 0;
  // Shrinks the screen into the thumbnail of the next save.
  virtual void MakeThumbnail() = 0;
};
