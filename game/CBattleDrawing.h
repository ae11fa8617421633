#pragma once
// What the battle screen asks of its animations: the intro, the player's move, the wheel combo
// icons and the three end phases. The screen decides; the drawing only looks (it never changes
// the battle's rules or variables). One frame is drawn whole into the back buffer per call.
class CPicture;

// Frames of each moment.
constexpr int BattleIntroLength(int kind) { return kind == 3 ? 25 : 15; }
constexpr int BattleMoveLength(int move) {
  switch (move) {
    case 101: return 4;
    case 102: return 24;
    case 103: return 40;
    case 104: return 24;
    case 105: return 20;
    case 106: return 16;
    case 107: return 30;
    default: return (move >= 108 && move <= 111) ? 40 : 0;
  }
}

class CBattleDrawing {
 public:
  // The battle's own pictures: the intro picture (the place with the opponent, 800 x 600), the
  // place background and the hurt opponent (800 x 600, keyed or masked). Owned by the screen.
  struct SPictures {
    CPicture* intro = nullptr;
    CPicture* background = nullptr;
    CPicture* hurt = nullptr;
  };
  virtual ~CBattleDrawing() = default;
  virtual void SetPictures(const SPictures& pictures) = 0;
  // Intro kind 0..3 (mosaic, wipe, zoom, wave) with `remaining` frames of its length left.
  virtual void DrawIntro(int kind, int remaining) = 0;
  // Move 106's bolts, made when the player clicks its button, before its animation starts.
  virtual void MakeBolts() = 0;
  // The player's move 101..111 with `countdown` frames left (the place background first);
  // captured tells a capture's contrast pass whether it succeeded.
  virtual void DrawMove(int move, int countdown, bool captured) = 0;
  virtual void DrawCombo(int combo) = 0;
  // Phase 2 (victory), 3 (defeat) or 4 (no insects left) with its countdown.
  virtual void DrawEnd(int phase, int countdown) = 0;
};
