#pragma once
// How the battle's moving moments look: the four intros, the player's eleven move animations
// (with the lightning bolts of move 106), the wheel combo icons and the three end phases. Each
// call draws one frame into the back buffer from the countdown it is given and asks for the
// whole screen to be presented. Random choices come from the program's one generator (CRandom),
// drawn in a fixed order, so a seeded battle looks the same every time.
//
// The attack pictures and the phase-4 dialog are interface pictures (dwq\sys) fetched from the
// cache when the animations are made; the intro, background and hurt pictures belong to the
// battle screen and come through SetPictures. A missing picture is simply not drawn.
#include <cstdint>

#include "game/CBattleDrawing.h"
#include "platform/Geometry.h"

class CPicture;
class CSystemPictures;

class CBattleAnimations : public CBattleDrawing {
 public:
  // Interface pictures: move 101's claw (300 x 336); move 102's sheet of three 220 x 248 frames;
  // the sheet of six 150 x 150 sparks of move 104, whose first frame also gives the combo icon;
  // the "no insects left" dialog (360 x 150).
  static constexpr const char* kAttackPicture = "ta_btl_atk1";
  static constexpr const char* kAttackSheet2 = "ta_btl_atk2";
  static constexpr const char* kAttackSheet3 = "ta_btl_atk3";
  static constexpr const char* kDialogPicture = "ta_btl_dialog";

  // One segment of a lightning bolt: level 0 is a bolt's root, each level grows from the ends of
  // the one above it.
  struct SSegment {
    int level = 0;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int w0 = 0, w1 = 0;
  };
  static constexpr int kMaxSegments = 300;
  static constexpr int kBoltLevels = 14;

  explicit CBattleAnimations(CSystemPictures& pictures);

  void SetPictures(const SPictures& pictures) override;
  // Kinds outside 0..3 show the intro picture whole; a countdown outside 0..length counts as the
  // nearer end.
  void DrawIntro(int kind, int remaining) override;
  void MakeBolts() override;
  // Numbers that are not the player's moves draw nothing.
  void DrawMove(int move, int countdown, bool captured) override;
  void DrawCombo(int combo) override;
  // The whole frame: the place background under the sinking opponent (phase 2), the intro
  // picture (the place with the opponent; the background without it) under the red of phase 3
  // and the dialog of phase 4. Other phases draw nothing; a countdown is held to its phase's
  // length.
  void DrawEnd(int phase, int countdown) override;

  // The bolts made by the last MakeBolts (an empty segment for an index past them).
  int SegmentCount() const { return m_segmentCount; }
  const SSegment& Segment(int i) const;

 private:
  // The intro picture's pixels when it can cover the whole screen (32-bit, at least the screen's
  // size); nullptr otherwise. stride is its width.
  const std::uint32_t* IntroPixels(int& stride) const;
  void IntroWhole(const std::uint32_t* p, int stride);
  void IntroMosaic(const std::uint32_t* p, int stride, int remaining);
  void IntroWipe(const std::uint32_t* p, int stride, int length, int remaining);
  void IntroZoom(const std::uint32_t* p, int stride, int length, int remaining);
  void IntroWave(const std::uint32_t* p, int stride, int length, int remaining);

  void DrawBackground();
  void DrawField();
  void DrawHurt();
  void GrowSegment(const SSegment& parent, int level);
  void Lightning(int e);
  void Letterbox(int e);
  void ShockRings(int e);
  void Contrast(int e, bool captured);

  CPicture* m_attack1;
  CPicture* m_attack2;
  CPicture* m_attack3;
  CPicture* m_dialog;
  SPictures m_pictures;

  SSegment m_segments[kMaxSegments];
  int m_segmentCount = 0;
  // The mosaic's sampling offsets, drawn anew every frame.
  static constexpr int kMosaicOffsets = 101;
  int m_mosaic[kMosaicOffsets] = {};
  // The zoom's source column for each screen column.
  int m_columns[kScreenWidth] = {};
};
