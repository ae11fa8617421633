#pragma once
// Mode 50, the insect battle: the intro, the turns of the player (one of eleven insect buttons)
// and of the opponent (a move from its row of the enemy table), the pop-ups, bars and plates of
// the field, and the three endings. Every fact of the battle lives in script variables (the
// phase in 191, the stats, the stocks), so a battle saved in the middle comes back from them; the
// screen keeps only the moment's countdowns and its own pictures. The animations are drawn by a
// CBattleDrawing; the screen says what and when.
#include <memory>

#include "game/CBattleDrawing.h"
#include "game/CBattleRules.h"
#include "game/CGameMenuKeys.h"
#include "screens/CMode.h"

class CDigitPrinter;
class COverlayControl;
class CPicture;
class CSoundControl;
class CStoryControl;
class CSystemPictures;
class CTextPrinter;
class CVariableStore;

class CBattleMode : public CMode {
 public:
  static constexpr int kPhaseVariable = 191;
  enum EPhase { kIntro = 0, kFight = 1, kVictory = 2, kDefeat = 3, kNoInsects = 4 };
  static constexpr int kPlaces = 8;
  static constexpr int kMaxPopups = 40;
  enum EPopupKind { kPopupCritical, kPopupStatus, kPopupMiss, kPopupDigit };
  struct SPopup {
    bool active = false;
    int delay = 0, frame = 0, kind = kPopupMiss, glyph = 0, x = 0, y = 0;
  };

  CBattleMode(const SScreenServices& services, CVariableStore& variables, CBattleDrawing& drawing);
  ~CBattleMode() override;

  // The script's "battle" command, before the switch to this mode: a new battle from the
  // battle's variables (pattern, opponent, H-degree, place), with both sides' stats set and the
  // intro's picture made.
  void PrepareBattle();

  int Compute() override;
  void Draw() override;
  void OnEnter() override;
  void Release() override;
  // Only while the player chooses: every other moment (a stock spent, a capture made, the
  // opponent's turn to come, an ending under way) lives in the screen, not in the variables.
  bool MaySaveNow() const override;

  // What the battle is doing, for the tests and the debug panel.
  int Phase() const { return m_phase; }
  bool IsPlayerTurn() const { return m_playerTurn; }
  int Step() const { return m_step; }
  int Countdown() const { return m_countdown; }
  int PlayerMove() const { return m_move; }
  int EnemyMove() const { return m_enemyMove; }
  int Opponent() const { return m_opponent; }
  int Place() const { return m_place; }
  int IntroKind() const { return m_introKind; }
  int Hover() const { return m_hover; }
  bool Captured() const { return m_captured; }
  const CBattleRules::SWheel& Wheel() const { return m_wheel; }
  const SPopup& Popup(int i) const { return m_popups[i]; }
  const CBattleRules& Rules() const { return m_rules; }
  // The button 0..10 under (x, y), usable or not; -1 for none.
  static int ButtonAt(int x, int y);
  // The place background's name "bg\..." for place 1..8 (others are brought into that range).
  static const char* PlaceBackground(int place);

 private:
  // Reads the battle's variables; report: log what lies outside the tables.
  void ReadVariables(bool report);
  // The place background and both opponent pictures, handed to the drawing with the intro's.
  void LoadPictures();
  void MakeIntroPicture();
  void FetchInterfacePictures();
  int NamedVariable(int number) const;
  void SetNamedVariable(int number, int value);
  void SetPhase(int phase);

  // One frame of the running moment; true once its countdown has run out (a click cuts it).
  bool RunOut(bool click);
  int PlayerTurn(bool click);
  void OpponentTurn(bool click);
  void StartPlayerMove(int button);
  void BeginPlayerTurn();
  void BeginOpponentTurn();
  void EndOpponentTurn();
  // A fight entered at the player's choice ends as the end of a turn would have ended it.
  void EndIfOver();
  void EndBattle(int phase);
  void ShowOutcome(const CBattleRules::SOutcome& outcome, int move);
  void AddPopup(int kind, int glyph, int x, int y, int delay);
  void AddDamagePopups(int damage, int x, int y, int delay);
  void AdvancePopups();
  void PlaySysFile(const char* format, int a = 0, int b = 0);

  void DrawField();
  void DrawOpponent();
  void DrawHpBar(int side, int dx, int dy);
  void DrawButtons();
  void DrawStatuses();
  void DrawMoveName();
  void DrawPopups();

  CVariableStore& m_vars;
  CBattleDrawing& m_drawing;
  CBattleRules m_rules;
  CGameMenuKeys m_menuKeys;
  CStoryControl& m_story;
  CSoundControl& m_sound;
  COverlayControl* m_overlays;
  CSystemPictures* m_systemPictures;
  CTextPrinter* m_printer;

  // The battle's variables, found by name.
  int m_patternVar, m_opponentVar, m_hDegreeVar, m_placeVar, m_resultVar, m_insectKindVar;
  int m_pattern = 0, m_opponent = 0, m_hDegree = 0, m_place = 1;

  int m_phase = kIntro;
  bool m_playerTurn = true;
  int m_step = 0;
  int m_countdown = 0;
  // The moment set up outside Compute shows its first frame before counting.
  bool m_holdCountdown = false;
  bool m_prepared = false;
  bool m_handedBack = false;
  int m_move = 0;
  int m_enemyMove = 0, m_enemySlot = 1, m_enemyKind = 0;
  int m_hover = -1;
  bool m_captured = false;
  CBattleRules::SWheel m_wheel;
  bool m_comboShown = false;
  bool m_missShown = false;
  int m_shake = 0;       // the opponent's sideways shake after damage
  bool m_bounce = false;  // the opponent bounces after a lowering
  int m_introKind = 0;
  int m_frames = 0;  // frames since the screen was built: hover tint, status cycling
  SPopup m_popups[kMaxPopups];

  // The screen's own pictures.
  std::unique_ptr<CPicture> m_background, m_opponentPicture, m_hurtPicture, m_introPicture;
  // Interface pictures.
  CPicture* m_buttonSheet = nullptr;
  CPicture* m_hpBase = nullptr;
  CPicture* m_hpBar = nullptr;
  CPicture* m_hpLabel = nullptr;
  CPicture* m_hpNumberBase = nullptr;
  CPicture* m_enemyName = nullptr;
  CPicture* m_selfName = nullptr;
  CPicture* m_hDegreeBase = nullptr;
  CPicture* m_statusSheet = nullptr;
  CPicture* m_popupCritical = nullptr;
  CPicture* m_popupStatus = nullptr;
  CPicture* m_popupMiss = nullptr;
  CPicture* m_popupDigits = nullptr;
  std::unique_ptr<CDigitPrinter> m_hpDigits, m_maxDigits, m_hDegreeDigits;
};
