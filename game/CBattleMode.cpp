/*
 * Runs the battle as a mode. Each Compute call advances one frame of a phase machine: intro,
 * fight, then victory, defeat or no insects. Draw renders the matching frame: the CBattleDrawing
 * it was given draws intros, move animations, combo icons and endings, while this code draws the
 * field, HP bars, buttons, statuses and pop-ups itself. The fight alternates player and opponent
 * turns, each split into steps 0..2 and timed by m_countdown through RunOut; CBattleRules resolves
 * moves and keeps HP, stock and stat changes. Inputs and the result live in named script
 * variables, and the phase is mirrored into kPhaseVariable so OnEnter can resume a battle after a
 * menu or a load.
 */
#include "game/CBattleMode.h"

#include <algorithm>
#include <cstdio>

#include "config/ModeNumbers.h"
#include "graphics/CBackBuffer.h"
#include "graphics/CPicture.h"
#include "graphics/CSystemPictures.h"
#include "platform/CInputState.h"
#include "platform/Geometry.h"
#include "platform/CPlatform.h"
#include "platform/CTextCodec.h"
#include "screens/CDigitPrinter.h"
#include "screens/CSoundControl.h"
#include "screens/CStoryControl.h"
#include "screens/CTextPrinter.h"
#include "screens/COverlayControl.h"
#include "script/CVariableStore.h"

namespace {

using Rules = CBattleRules;

// Indexed by place minus one; PlaceBackground clamps the place to 1..kPlaces first, so every place
// number picks one of these.
constexpr const char* kPlaceBackgrounds[CBattleMode::kPlaces] = {"bg\\bg060104", "bg\\bg0903",   "bg\\bg080304",
                                                                  "bg\\bg0202",   "bg\\bg060102", "bg\\bg040102",
                                                                  "bg\\bg070202", "bg\\bg080105"};

// The field's layout.
constexpr int kButtonX = 53, kButtonY = 396, kButtonStepX = 200, kButtonStepY = 59, kButtonW = 120, kButtonH = 56;
// The stock count prints at this offset from each button's top-left corner.
constexpr int kStockDX = 94, kStockDY = 20;
constexpr int kHpBaseX = 201, kHpBaseY = 22, kHpBaseW = 403, kHpBaseH = 18;
// The bar sits inside the base; its drawn width is HP over maximum HP times kHpBarW, so full HP
// fills all 394 pixels.
constexpr int kHpBarX = 205, kHpBarY = 24, kHpBarW = 394, kHpBarH = 13;
constexpr int kHpLabelX = 603, kHpLabelY = 21, kHpNumberBaseX = 673, kHpNumberBaseY = 23;
// The opponent's HP group is drawn at offset zero; kPlayerHpDY moves the same group down for the
// player.
constexpr int kHpX = 633, kMaxHpX = 680, kHpDigitsY = 21, kPlayerHpDY = 552;
// HP and maximum HP print in four digit cells, a button's stock in two.
constexpr int kDigitW = 10, kDigitH = 16, kHpCells = 4, kStockCells = 2;
constexpr int kHDegreeDigitW = 12, kHDegreeDigitH = 20;
constexpr int kStatusW = 60, kStatusH = 48;
// Pop-ups rise and fall back over their first ten frames.
constexpr int kPopupRise[10] = {0, 12, 20, 24, 20, 12, 0, 8, 12, 8};
// After its delay a pop-up lives this many frames: it rises and falls over the first ten at full
// level 80, then fades by 8 a frame, reaching 8 at frame 19 before AdvancePopups retires it.
constexpr int kPopupFrames = 20;
// The silhouette the opponent flashes in before its move, by kind.
constexpr int kFlash[6][3] = {{255, 255, 255}, {255, 255, 255}, {255, 255, 255}, {0, 255, 128}, {255, 128, 0}, {255, 255, 255}};

// These become the countdowns DrawEnd receives for victory, defeat and no insects.
constexpr int kVictoryFrames = 40, kDefeatFrames = 60, kNoInsectsFrames = 60;

// Intro kind by opponent: 8 and below get kind 2 (zoom), 9 and 10 kind 1 (wipe), 11 kind 3 (wave)
// and anything above 11 kind 0 (mosaic).
int IntroKindOf(int opponent) {
  if (opponent <= 8) return 2;
  if (opponent <= 10) return 1;
  return opponent == 11 ? 3 : 0;
}

}  // namespace

CBattleMode::CBattleMode(const SScreenServices& services, CVariableStore& variables, CBattleDrawing& drawing)
    : CMode(services),
      m_vars(variables),
      m_drawing(drawing),
      m_rules(variables),
      m_menuKeys(services, kModeBattle),
      m_story(*services.story),
      m_sound(*services.sound),
      m_overlays(services.overlays),
      m_systemPictures(services.pictures),
      m_printer(services.printer),
      m_background(std::make_unique<CPicture>()),
      m_opponentPicture(std::make_unique<CPicture>()),
      m_hurtPicture(std::make_unique<CPicture>()),
      m_introPicture(std::make_unique<CPicture>()) {
  m_modeNumber = kModeBattle;
  const struct {
    int* number;
    const char* name;
  } names[] = {{&m_patternVar, "戦闘パターン"}, {&m_opponentVar, "戦闘相手番号"}, {&m_hDegreeVar, "対戦相手Ｈ度"},
               {&m_placeVar, "戦闘場所"},       {&m_resultVar, "戦闘結果"},       {&m_insectKindVar, "Ｈ蟲種類"}};
  // Each variable is looked up once by name. A name not found leaves its number negative;
  // NamedVariable then reads 0 and SetNamedVariable ignores the write, so the battle still runs.
  for (const auto& n : names) {
    *n.number = m_vars.Find(SJ(n.name));
    if (*n.number < 0) DebugOutputf("battle: the variable %s is not in var.txt", SJ(n.name));
  }
}

CBattleMode::~CBattleMode() = default;

// A place below 1 uses the first background and one above kPlaces the last.
const char* CBattleMode::PlaceBackground(int place) { return kPlaceBackgrounds[std::clamp(place, 1, kPlaces) - 1]; }

int CBattleMode::NamedVariable(int number) const { return number >= 0 ? m_vars.Get(number) : 0; }

void CBattleMode::SetNamedVariable(int number, int value) {
  if (number >= 0) m_vars.Set(number, value);
}

// The phase is kept both here and in kPhaseVariable, so that a later OnEnter can find where the
// battle stood.
void CBattleMode::SetPhase(int phase) {
  m_phase = phase;
  m_vars.Set(kPhaseVariable, phase);
}

// Reads the battle's inputs from the named variables. The opponent is clamped to a row of the
// enemy table and the place to 1..kPlaces; report asks for a debug line when a clamp changed the
// value.
void CBattleMode::ReadVariables(bool report) {
  m_pattern = NamedVariable(m_patternVar);
  m_hDegree = NamedVariable(m_hDegreeVar);
  const int opponent = NamedVariable(m_opponentVar);
  m_opponent = Rules::ClampOpponent(opponent);
  if (report && m_opponent != opponent)
    DebugOutputf("battle: opponent %d is outside the enemy table; row %d stands in", opponent, m_opponent);
  const int place = NamedVariable(m_placeVar);
  m_place = std::clamp(place, 1, kPlaces);
  if (report && place > kPlaces) DebugOutputf("battle: place %d has no background; place %d stands in", place, m_place);
}

// Runs its body only once: a fetched button sheet makes later calls return at once. Without the
// picture cache it fetches nothing.
void CBattleMode::FetchInterfacePictures() {
  if (!m_systemPictures || m_buttonSheet) return;
  CSystemPictures& p = *m_systemPictures;
  m_buttonSheet = p.Get("ta_btl_bt");
  m_hpBase = p.Get("ta_btl_hpbase");
  m_hpBar = p.Get("ta_btl_hpbar");
  m_hpLabel = p.Get("ta_btl_hp");
  m_hpNumberBase = p.Get("ta_btlhpnum_base");
  m_enemyName = p.Get("ta_btlname_en");
  m_selfName = p.Get("ta_btlname_self");
  m_hDegreeBase = p.Get("ta_btlhdo_base");
  m_statusSheet = p.Get("ta_chr_sts");
  m_popupCritical = p.Get("ta_dmg_crit");
  m_popupStatus = p.Get("ta_dmg_sts");
  m_popupMiss = p.Get("ta_dmg_miss");
  m_popupDigits = p.Get("ta_days_day2");
  m_hpDigits = std::make_unique<CDigitPrinter>(p.Get("ta_btl_hpnum1"), kDigitW, kDigitH, kHpCells,
                                               CDigitPrinter::kCellStep, false, true, false);
  m_maxDigits = std::make_unique<CDigitPrinter>(p.Get("ta_btl_hpnum2"), kDigitW, kDigitH, kHpCells,
                                                CDigitPrinter::kCellStep, false, true, false);
  m_hDegreeDigits = std::make_unique<CDigitPrinter>(p.Get("ta_btl_hdonum1"), kHDegreeDigitW, kHDegreeDigitH, 3,
                                                    CDigitPrinter::kCellStep, false, true, false);
}

// Loads the place's background and the opponent's normal and hurt pictures, then hands the drawing
// its pointers. The intro picture is handed over before MakeIntroPicture fills it, so that call
// must follow.
void CBattleMode::LoadPictures() {
  // A picture that fails to load keeps its old contents; a fresh one draws nothing instead of the
  // last battle's opponent.
  auto load = [](std::unique_ptr<CPicture>& picture, const char* name) {
    if (!picture->Load(name)) picture = std::make_unique<CPicture>();
  };
  char name[64];
  load(m_background, PlaceBackground(m_place));
  // The opponent number becomes two digits from its tens and units: opponent 7 gives
  // "sys\ta_btlchr07" and its hurt picture "sys\ta_btlchr07d".
  std::snprintf(name, sizeof name, "sys\\ta_btlchr%d%d", m_opponent / 10, m_opponent % 10);
  load(m_opponentPicture, name);
  std::snprintf(name, sizeof name, "sys\\ta_btlchr%d%dd", m_opponent / 10, m_opponent % 10);
  load(m_hurtPicture, name);
  m_drawing.SetPictures({m_introPicture.get(), m_background.get(), m_hurtPicture.get()});
}

// Composes the place and the opponent on a black screen and captures the result, so it needs
// LoadPictures to have run first.
void CBattleMode::MakeIntroPicture() {
  CBackBuffer::ClearScreen(0, 0, 0);
  m_background->DrawAt(0, 0, 0);
  m_opponentPicture->DrawAt(0, 0, 1);
  m_introPicture->CaptureScreen();
}

// Sets up a new battle before the mode is entered. m_prepared tells the next OnEnter not to
// reload, and the held countdown makes the intro's first frame show its full length.
void CBattleMode::PrepareBattle() {
  SetPhase(kIntro);
  m_playerTurn = true;
  m_step = 0;
  ReadVariables(true);
  m_introKind = IntroKindOf(m_opponent);
  m_countdown = BattleIntroLength(m_introKind);
  m_holdCountdown = true;
  m_rules.SetUpSides(m_opponent);
  LoadPictures();
  MakeIntroPicture();
  m_prepared = true;
}

// Resets every turn and pop-up state. An unknown stored phase falls back to the fight. Reading
// reports only when PrepareBattle has not already done so.
void CBattleMode::OnEnter() {
  FetchInterfacePictures();
  int phase = m_vars.Get(kPhaseVariable);
  if (phase < kIntro || phase > kNoInsects) {
    DebugOutputf("battle: phase %d is unknown; the fight goes on", phase);
    phase = kFight;
  }
  ReadVariables(!m_prepared);
  SetPhase(phase);
  m_playerTurn = true;
  m_step = 0;
  m_move = 0;
  m_enemyMove = 0;
  m_enemySlot = 1;
  m_enemyKind = 0;
  m_captured = false;
  m_missShown = false;
  m_shake = 0;
  m_bounce = false;
  m_hover = -1;
  m_wheel.Reset();
  m_comboShown = false;
  m_handedBack = false;
  for (SPopup& p : m_popups) p = SPopup{};
  // A fight entered mid-battle starts with no step waiting.
  if (phase == kFight) m_countdown = 0;
  if (!m_prepared) {
    // Back from a menu, or a battle loaded from a save: everything comes from the variables,
    // the intro's picture too (the defeat and no-insects endings show it).
    LoadPictures();
    MakeIntroPicture();
    if (phase == kIntro) {
      m_introKind = IntroKindOf(m_opponent);
      m_countdown = BattleIntroLength(m_introKind);
      m_holdCountdown = true;
    } else if (phase == kFight) {
      // A resumed fight may already be decided, for example loaded with the opponent's HP at zero,
      // so it goes straight to its ending.
      EndIfOver();
    } else {
      m_countdown = phase == kVictory ? kVictoryFrames : phase == kDefeat ? kDefeatFrames : kNoInsectsFrames;
      m_holdCountdown = true;
    }
  }
  // Cleared so the next entry without PrepareBattle rebuilds everything from the variables.
  m_prepared = false;
  CBackBuffer::RequestFullRedraw();
}

// Saving is allowed only between blows: the player's turn, waiting for a button.
bool CBattleMode::MaySaveNow() const { return m_phase == kFight && m_playerTurn && m_step == 0; }

// The drawing drops its pointers first, so it never keeps the pictures that are about to be
// replaced.
void CBattleMode::Release() {
  m_drawing.SetPictures({});
  m_background = std::make_unique<CPicture>();
  m_opponentPicture = std::make_unique<CPicture>();
  m_hurtPicture = std::make_unique<CPicture>();
  m_introPicture = std::make_unique<CPicture>();
}

// --- Compute -------------------------------------------------------------------------------------

bool CBattleMode::RunOut(bool click) {
  // Counts the step down one frame and says whether it ran out; a click ends it at once. When the
  // countdown is held, the first call only releases it, and without a click returns false with the
  // count untouched. A held 15, for example, stays 15 for that frame and then needs 15 more calls
  // to reach 0.
  if (m_holdCountdown) {
    m_holdCountdown = false;
    if (!click) return false;
  }
  if (click)
    m_countdown = 0;
  else if (m_countdown > 0)
    --m_countdown;
  // A countdown that starts at zero ends on its first call.
  return m_countdown <= 0;
}

// Hit test for a grid of 4 columns by 3 rows of 120 x 56 buttons set 200 x 59 apart from (53,
// 396); the gaps give -1. For (300, 460): u = 247, v = 64, column 1, row 1, remainders 47 and 5
// fall inside, so button 5.
int CBattleMode::ButtonAt(int x, int y) {
  const int u = x - kButtonX, v = y - kButtonY;
  if (u < 0 || v < 0) return -1;
  const int column = u / kButtonStepX, row = v / kButtonStepY;
  if (column >= 4 || row >= 3 || u % kButtonStepX >= kButtonW || v % kButtonStepY >= kButtonH) return -1;
  const int button = column + 4 * row;
  // Grid cells past the rules' button count are not buttons.
  return button < Rules::kButtons ? button : -1;
}

// Returns -1 to stay in the mode, or the menu number PlayerTurn passes up. m_comboShown is cleared
// every frame; only the wheel in the player's animation step sets it again.
int CBattleMode::Compute() {
  ++m_frames;
  m_comboShown = false;
  const bool click = ButtonWentDown(0);
  switch (m_phase) {
    case kIntro:
      if (!RunOut(click)) return -1;
      SetPhase(kFight);
      BeginPlayerTurn();
      // A battle that cannot go on from the start ends at once with no insects.
      if (!m_rules.CanFightOn(m_pattern)) EndBattle(kNoInsects);
      return -1;
    case kFight:
      AdvancePopups();
      if (m_playerTurn) return PlayerTurn(click);
      OpponentTurn(click);
      return -1;
    default:
      // When the ending runs out, only a non-victory writes result 0; control goes back to the
      // script once, and m_handedBack stops a repeat while the mode stays.
      if (m_handedBack || !RunOut(click)) return -1;
      if (m_phase != kVictory) SetNamedVariable(m_resultVar, 0);
      m_handedBack = true;
      m_story.SetScriptRunning(true);
      return -1;
  }
}

// The player's turn: step 0 waits for a button, step 1 plays the move's animation, step 2 shows
// its outcome for 30 frames.
int CBattleMode::PlayerTurn(bool click) {
  switch (m_step) {
    case 0: {
      const int x = m_input ? m_input->X() : 0, y = m_input ? m_input->Y() : 0;
      m_hover = ButtonAt(x, y);
      // An unusable button is neither highlighted nor startable.
      if (!m_rules.IsUsable(m_hover, m_pattern)) m_hover = -1;
      // Without a click only keys are polled; on a click the corner menu wins over a move button.
      if (!click) return m_menuKeys.PollKeys();
      const int menu = m_menuKeys.PollMenuButton(x, y);
      if (menu >= 0) return menu;
      if (m_hover >= 0) StartPlayerMove(m_hover);
      return -1;
    }
    case 1: {
      // The wheel counts only during moves up to 104, and its bonus goes into ResolveMove.
      if (m_move <= 104) m_comboShown = m_wheel.Feed(m_input ? m_input->GetWheel() : 0);
      if (!RunOut(click)) {
        // Captures keep the 40-frame countdown from StartPlayerMove, so this sound falls 30 frames
        // into their animation.
        if (m_move >= 109 && m_countdown == 10) m_sound.PlaySysFile("kougeki11");
        return -1;
      }
      m_step = 2;
      m_countdown = 30;
      // Moves up to 108 are resolved by the rules. A failed capture only shows misses; a
      // successful one shows nothing and wins in step 2.
      if (m_move <= 108) {
        ShowOutcome(m_rules.ResolveMove(Rules::kPlayer, Rules::kOpponent, m_move, m_wheel.bonus), m_move);
      } else if (!m_captured) {
        m_sound.PlayBattleSound(5);
        m_missShown = true;
        // Five miss pop-ups in a row at y 253; the delays 7, 4, 1, 4, 7 make the middle one appear
        // first and the outer ones last.
        const int xs[5] = {180, 240, 300, 360, 420}, delays[5] = {7, 4, 1, 4, 7};
        for (int i = 0; i < 5; ++i) AddPopup(kPopupMiss, 0, xs[i], 253, delays[i]);
      }
      return -1;
    }
    default:
      if (!RunOut(click)) return -1;
      // A capture's victory keeps result 2 written at the move's start; a victory by HP writes
      // result 1.
      if (m_captured) {
        EndBattle(kVictory);
      } else if (m_rules.Hp(Rules::kOpponent) <= 0) {
        SetNamedVariable(m_resultVar, 1);
        EndBattle(kVictory);
      } else {
        BeginOpponentTurn();
      }
      return -1;
  }
}

// Takes one from the button's stock; the move number is kFirstPlayerMove plus the button. Moves up
// to 108 take their length from BattleMoveLength, and move 106 gets its bolts before its first
// DrawMove.
void CBattleMode::StartPlayerMove(int button) {
  m_rules.TakeFromStock(button);
  m_move = Rules::kFirstPlayerMove + button;
  m_step = 1;
  m_countdown = 40;
  m_hover = -1;
  m_captured = false;
  m_missShown = false;
  m_shake = 0;
  m_bounce = false;
  if (m_move <= 108) {
    PlaySysFile("kougeki%d", button + 1);
    m_countdown = BattleMoveLength(m_move);
    if (m_move == 106) m_drawing.MakeBolts();
    return;
  }
  // A capture is decided at its start, so the animation's contrast pass already knows the result.
  // The insect kind written is the move minus 108, so move 109 gives 1.
  if (!m_rules.CaptureSucceeds(m_hDegree)) {
    m_sound.PlaySysFile("kougeki10");
    return;
  }
  m_captured = true;
  SetNamedVariable(m_resultVar, 2);
  SetNamedVariable(m_insectKindVar, m_move - 108);
  m_sound.PlaySysFile("kougeki9");
}

void CBattleMode::BeginPlayerTurn() {
  m_playerTurn = true;
  m_step = 0;
  m_countdown = 0;
  m_wheel.Reset();
  m_missShown = false;
  m_shake = 0;
  m_bounce = false;
}

void CBattleMode::BeginOpponentTurn() {
  // The rules pick the opponent's move from its number and its current HP.
  const Rules::SEnemyMove pick = m_rules.PickEnemyMove(m_opponent, m_rules.Hp(Rules::kOpponent));
  m_enemyMove = pick.move;
  m_enemySlot = pick.slot;
  m_enemyKind = Rules::MoveRow(pick.move).kind;
  // "No move": the opponent lets its turn pass, without a name, a sound or a blow.
  if (Rules::IsNoMove(pick.move)) {
    EndOpponentTurn();
    return;
  }
  m_playerTurn = false;
  m_step = 0;
  m_countdown = 20;
  m_missShown = false;
  m_shake = 0;
  m_bounce = false;
}

// The opponent's turn: step 0 shows the move's name for 20 frames, with its sound at 10 and the
// flash below 10; step 1 is the blow, 1 frame for a raise and 12 otherwise, while the player's HP
// shakes; step 2 shows the outcome for 30 frames. RunOut runs before the switch, so every step
// counts down each frame.
void CBattleMode::OpponentTurn(bool click) {
  const bool over = RunOut(click);
  switch (m_step) {
    case 0:
      if (!over) {
        if (m_countdown == 10) PlaySysFile("ene_btl_%d_%d", m_opponent, m_enemySlot);
        return;
      }
      m_step = 1;
      m_countdown = m_enemyKind == Rules::kKindRaise ? 1 : 12;
      return;
    case 1:
      if (!over) return;
      m_step = 2;
      m_countdown = 30;
      ShowOutcome(m_rules.ResolveMove(Rules::kOpponent, Rules::kPlayer, m_enemyMove, 0), m_enemyMove);
      return;
    default:
      if (over) EndOpponentTurn();
      return;
  }
}

void CBattleMode::EndOpponentTurn() {
  // The player loses at zero HP; otherwise the player's turn starts, and ends the battle at once
  // if no fight is possible.
  if (m_rules.Hp(Rules::kPlayer) > 0) {
    BeginPlayerTurn();
    if (!m_rules.CanFightOn(m_pattern)) EndBattle(kNoInsects);
  } else {
    EndBattle(kDefeat);
  }
}

// The opponent's HP is checked first, so a battle with both sides at zero counts as a victory.
void CBattleMode::EndIfOver() {
  if (m_rules.Hp(Rules::kOpponent) <= 0) {
    SetNamedVariable(m_resultVar, 1);
    EndBattle(kVictory);
  } else if (m_rules.Hp(Rules::kPlayer) <= 0) {
    EndBattle(kDefeat);
  } else if (!m_rules.CanFightOn(m_pattern)) {
    EndBattle(kNoInsects);
  } else {
    return;
  }
  // The ending shows its first frame with its whole length.
  m_holdCountdown = true;
}

// Enters an ending with its length. Victory plays the opponent's death sound; defeat and no
// insects share one sound.
void CBattleMode::EndBattle(int phase) {
  SetPhase(phase);
  m_step = 0;
  m_hover = -1;
  if (phase == kVictory) {
    m_countdown = kVictoryFrames;
    PlaySysFile("ene_death_%d", m_opponent);
  } else {
    m_countdown = phase == kDefeat ? kDefeatFrames : kNoInsectsFrames;
    m_sound.PlaySysFile("playerdeath");
  }
}

// Formats a sound name with up to two numbers; a name longer than the 64-byte buffer is cut short
// by snprintf.
void CBattleMode::PlaySysFile(const char* format, int a, int b) {
  char name[64];
  std::snprintf(name, sizeof name, format, a, b);
  m_sound.PlaySysFile(name);
}

// --- Outcomes and pop-ups ------------------------------------------------------------------------

void CBattleMode::ShowOutcome(const CBattleRules::SOutcome& outcome, int move) {
  // A miss shows one pop-up on its target. Attacks show the critical stack and the damage digits;
  // any other kind shows one status pop-up for each stat it changed.
  const bool onOpponent = outcome.target == Rules::kOpponent;
  if (outcome.missed) {
    m_sound.PlayBattleSound(2);
    AddPopup(kPopupMiss, 0, onOpponent ? 300 : 613, onOpponent ? 253 : 529, 1);
    if (onOpponent) m_missShown = true;
    return;
  }
  const int kind = Rules::MoveRow(move).kind;
  if (kind == Rules::kKindCritical || kind == Rules::kKindAttack) {
    if (outcome.critical) {
      m_sound.PlayBattleSound(4);
      AddPopup(kPopupCritical, 0, 334, 284, 1);
      AddPopup(kPopupCritical, 0, 354, 252, 3);
      AddPopup(kPopupCritical, 0, 374, 220, 5);
    }
    if (onOpponent) {
      AddDamagePopups(outcome.damage, 438, 250, 1);
      m_sound.PlayBattleSound(6);
      // The opponent shakes damage / 10 pixels, at least 2: 35 damage shakes 3, 120 shakes 12.
      m_shake = std::max(2, outcome.damage / 10);
    } else {
      AddDamagePopups(outcome.damage, 668, 532, 1);
      m_sound.PlayBattleSound(3);
    }
    return;
  }
  int n = 0;
  for (int f = 1; f <= 5; ++f) {
    const int amount = outcome.changes[f - 1];
    if (amount == 0) continue;
    // A raised stat f shows glyph f - 1 (0..4), a lowered one f + 4 (5..9), the status pop-up
    // sheet's two rows of five. On the opponent they spread 60 pixels and 7 frames apart; on the
    // player they nearly stack, 15 frames apart.
    const int glyph = amount > 0 ? f - 1 : f + 4;
    if (onOpponent)
      AddPopup(kPopupStatus, glyph, 300 + 60 * n, 253, 1 + 7 * n);
    else
      AddPopup(kPopupStatus, glyph, 613 + 10 * n, 529 - 2 * n, 1 + 15 * n);
    ++n;
  }
  // Only a lowering move on the opponent makes it bounce in step 2.
  if (kind == Rules::kKindLower && onOpponent) m_bounce = true;
}

// Takes the first free slot; when all slots are busy the pop-up is dropped.
void CBattleMode::AddPopup(int kind, int glyph, int x, int y, int delay) {
  for (SPopup& p : m_popups) {
    if (p.active) continue;
    p = SPopup{true, delay, 0, kind, glyph, x, y};
    return;
  }
}

void CBattleMode::AddDamagePopups(int damage, int x, int y, int delay) {
  // Clamped to 0..999 so the digits and their terminator fit in four chars. Each digit goes 46
  // pixels right and 2 frames later: 135 puts 1 at x, 3 at x + 46 after 2 frames, 5 at x + 92
  // after 4.
  const int value = std::clamp(damage, 0, 999);
  char digits[4];
  const int count = std::snprintf(digits, sizeof digits, "%d", value);
  for (int i = 0; i < count; ++i) AddPopup(kPopupDigit, digits[i] - '0', x + 46 * i, y, delay + 2 * i);
}

// A pop-up's delay runs out first; only then do its frames count, up to kPopupFrames.
void CBattleMode::AdvancePopups() {
  for (SPopup& p : m_popups) {
    if (!p.active) continue;
    if (p.delay > 0)
      --p.delay;
    else if (++p.frame >= kPopupFrames)
      p.active = false;
  }
}

// --- Drawing -------------------------------------------------------------------------------------

void CBattleMode::Draw() {
  // The whole screen is redrawn every frame.
  CBackBuffer::RequestFullRedraw();
  switch (m_phase) {
    case kIntro: m_drawing.DrawIntro(m_introKind, m_countdown); break;
    case kFight: DrawField(); break;
    default: m_drawing.DrawEnd(m_phase, m_countdown); break;
  }
}

void CBattleMode::DrawField() {
  // In the player's animation step the drawing supplies the background and the move; otherwise the
  // field draws the background and the opponent.
  const bool animating = m_playerTurn && m_step == 1;
  if (animating) {
    m_drawing.DrawMove(m_move, m_countdown, m_captured);
  } else {
    m_background->DrawAt(0, 0, 0);
    DrawOpponent();
  }
  if (m_enemyName) {
    const int n = m_opponent;
    // The name strip's rows are 52 pixels tall: opponents up to 10 take row n - 2, higher ones row
    // (n + 9) / 2 - 2, so 11 and 12 share row 8.
    m_enemyName->Draw(69, 1, 0, (n <= 10 ? n : (n + 9) / 2) * 52 - 104, 132, 52, 1);
  }
  if (m_selfName) m_selfName->Draw(151, 556, 0, 0, 53, 44, 1);
  // Only pattern 1 shows the opponent's H degree.
  if (m_pattern == 1) {
    if (m_hDegreeBase) m_hDegreeBase->Draw(73, 55, 0, 0, 116, 16, 1);
    if (m_hDegreeDigits) m_hDegreeDigits->PrintNumber(136, 52, std::clamp(m_hDegree, 0, 999));
  }
  // The player's HP shakes while the opponent's blow lands.
  int dx = 0, dy = 0;
  // The sign flips each frame; a critical blow shakes the player's HP 5 pixels sideways, a
  // lowering one 3 pixels up and down.
  if (!m_playerTurn && m_step == 1) {
    const int sign = m_countdown % 2 ? 1 : -1;
    if (m_enemyKind == Rules::kKindCritical) dx = 5 * sign;
    if (m_enemyKind == Rules::kKindLower) dy = 3 * sign;
  }
  DrawHpBar(Rules::kOpponent, 0, 0);
  DrawHpBar(Rules::kPlayer, dx, kPlayerHpDY + dy);
  DrawButtons();
  DrawStatuses();
  if (!m_playerTurn && m_step == 0) DrawMoveName();
  DrawPopups();
  // The combo icon is drawn only on a frame when the wheel reported it.
  if (animating && m_comboShown) m_drawing.DrawCombo(m_wheel.combo);
  // The corner menu button answers clicks throughout the fight, so it is shown throughout.
  if (m_overlays) m_overlays->SetMenuRedraw(true);
}

// After the player's blow the opponent shakes sideways by m_shake. A bounce rises 3 pixels a frame
// over step 2's first ten frames: 0, 3, 6, 9, 12, 15, 12, 9, 6, 3.
void CBattleMode::DrawOpponent() {
  int x = 0, y = 0;
  const bool playerStep2 = m_playerTurn && m_step == 2;
  if (playerStep2) {
    if (m_shake > 0) x = m_countdown % 2 ? m_shake : -m_shake;
    const int t = 30 - m_countdown;
    if (m_bounce && t >= 0 && t < 10) y = 3 * (t <= 4 ? t : 10 - t);
  }
  // Before its move the opponent flashes as a silhouette on the odd countdowns 9, 7, 5, 3 and 1,
  // coloured by its kind's row of kFlash.
  if (!m_playerTurn && m_step == 0 && m_countdown < 10 && m_countdown % 2) {
    const int* c = kFlash[std::clamp(m_enemyKind, 0, 5)];
    m_opponentPicture->FillThroughMask(x, y, 0, 0, kScreenWidth, kScreenHeight, c[0], c[1], c[2]);
    return;
  }
  // The hurt picture shows at 25% HP or below, and through the player's outcome step unless that
  // blow missed.
  const bool hurt = m_rules.HpPercent(Rules::kOpponent) <= 25 || (playerStep2 && !m_missShown);
  (hurt ? m_hurtPicture : m_opponentPicture)->DrawAt(x, y, 1);
}

void CBattleMode::DrawHpBar(int side, int dx, int dy) {
  const int hp = std::max(0, m_rules.Hp(side)), maxHp = m_rules.MaxHp(side);
  if (m_hpBase) m_hpBase->Draw(kHpBaseX + dx, kHpBaseY + dy, 0, 0, kHpBaseW, kHpBaseH, 1);
  // The product is taken in 64 bits and capped at the full width: 150 of 400 HP gives 150 * 394 /
  // 400 = 147 pixels.
  const int width = static_cast<int>(std::min<long long>(kHpBarW, static_cast<long long>(hp) * kHpBarW / maxHp));
  if (m_hpBar && width > 0) m_hpBar->Draw(kHpBarX + dx, kHpBarY + dy, 0, 0, width, kHpBarH, 1);
  if (m_hpLabel) m_hpLabel->DrawAt(kHpLabelX + dx, kHpLabelY + dy, 1);
  if (m_hpNumberBase) m_hpNumberBase->DrawAt(kHpNumberBaseX + dx, kHpNumberBaseY + dy, 1);
  if (m_hpDigits) m_hpDigits->PrintNumber(kHpX + dx, kHpDigitsY + dy, std::min(hp, 9999));
  // The maximum starts right after the slash.
  const int shownMax = std::min(maxHp, 9999);
  // The cell count follows the digits, 250 taking 3, so the maximum is not padded away from the
  // slash.
  const int maxCells = shownMax >= 1000 ? 4 : shownMax >= 100 ? 3 : shownMax >= 10 ? 2 : 1;
  if (m_maxDigits) m_maxDigits->PrintNumber(kMaxHpX + dx, kHpDigitsY + dy, shownMax, maxCells);
}

void CBattleMode::DrawButtons() {
  if (!m_buttonSheet) return;
  // Capture buttons are shown only when the pattern allows them.
  const int count = Rules::CapturesShown(m_pattern) ? Rules::kButtons : Rules::kFirstCaptureButton;
  const int t = m_frames % 20;
  // The hover tint pulses over 20 frames, from 20 up to 110 and back.
  const int raise = (t < 10 ? t : 20 - t) * 10 + 20;
  for (int i = 0; i < count; ++i) {
    const int x = kButtonX + kButtonStepX * (i % 4), y = kButtonY + kButtonStepY * (i / 4);
    // Each button's picture is row i of the sheet, 56 pixels tall; the hover uses the sheet's
    // second column and an unusable button is drawn red.
    if (!m_rules.IsUsable(i, m_pattern))
      m_buttonSheet->DrawRed(x, y, 0, kButtonH * i, kButtonW, kButtonH, 1);
    else if (i == m_hover)
      m_buttonSheet->DrawTinted(x, y, kButtonW, kButtonH * i, kButtonW, kButtonH, 1, raise, raise, raise);
    else
      m_buttonSheet->Draw(x, y, 0, kButtonH * i, kButtonW, kButtonH, 1);
    if (m_maxDigits) m_maxDigits->PrintNumber(x + kStockDX, y + kStockDY, std::clamp(m_rules.Stock(i), 0, 99), kStockCells);
  }
}

void CBattleMode::DrawStatuses() {
  if (!m_statusSheet) return;
  for (int f = 1; f <= 5; ++f) {
    const int x = 300 + 60 * (f - 1);
    if (m_rules.Raised(Rules::kOpponent, f) > 0)
      m_statusSheet->Draw(x, 280, kStatusW * (f - 1), 0, kStatusW, kStatusH, 1);
    if (m_rules.Lowered(Rules::kOpponent, f) < 0)
      m_statusSheet->Draw(x, 330, kStatusW * (f - 1), kStatusH, kStatusW, kStatusH, 1);
  }
  // The player's changed stats take turns in one place, ten frames each.
  int shown[10], count = 0;
  for (int f = 1; f <= 5; ++f)
    if (m_rules.Raised(Rules::kPlayer, f) > 0) shown[count++] = f - 1;
  for (int f = 1; f <= 5; ++f)
    if (m_rules.Lowered(Rules::kPlayer, f) < 0) shown[count++] = 5 + f - 1;
  if (count == 0) return;
  // Each entry shows for ten frames: with three entries, frames 0..9 show the first, 10..19 the
  // second, 20..29 the third, then again.
  const int g = shown[(m_frames / 10) % count];
  // Raised stats come from the sheet's first row, lowered ones from its second.
  m_statusSheet->Draw(613, 516, kStatusW * (g % 5), kStatusH * (g / 5), kStatusW, kStatusH, 1);
}

void CBattleMode::DrawMoveName() {
  // A grey box two pixels wider on each side frames the dark fill under the name.
  CBackBuffer::FillScreenRect(54, 110, 212, 44, 127, 127, 127);
  CBackBuffer::FillScreenRect(56, 112, 208, 40, 16, 32, 96);
  if (m_printer) m_printer->PrintLine(64, 120, Rules::Name(m_enemyMove), 24, 255, 255, 255, 0, -1, -1);
}

void CBattleMode::DrawPopups() {
  for (const SPopup& p : m_popups) {
    if (!p.active || p.delay > 0) continue;
    // Pop-ups rise only during their first ten frames and stay at level 80 until frame 10, then
    // fade.
    const int y = p.y - (p.frame < 10 ? kPopupRise[p.frame] : 0);
    const int level = p.frame <= 10 ? 80 : (kPopupFrames - p.frame) * 8;
    switch (p.kind) {
      case kPopupCritical:
        if (m_popupCritical) m_popupCritical->DrawKeyedFaded(p.x, y, 0, 0, 90, 22, level);
        break;
      case kPopupStatus:
        if (m_popupStatus) m_popupStatus->DrawKeyedFaded(p.x, y, 82 * (p.glyph % 5), 34 * (p.glyph / 5), 82, 34, level);
        break;
      case kPopupMiss:
        if (m_popupMiss) m_popupMiss->DrawKeyedFaded(p.x, y, 0, 0, 48, 22, level);
        break;
      default:
        if (m_popupDigits) m_popupDigits->DrawKeyedFaded(p.x, y, 46 * p.glyph, 0, 46, 52, level);
        break;
    }
  }
}
