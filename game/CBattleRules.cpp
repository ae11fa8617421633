/*
 * Holds the insect battle's enemy and move tables and works every rule on the script variables
 * alone, so each call reads and writes the stats fresh and keeps nothing between calls. SetUpSides
 * fills both sides' stats from a table row before a fight. ResolveMove runs CheckHit and then
 * either takes HP or changes raised and lowered amounts, and PickEnemyMove draws the opponent's
 * move from its row's weights. Button stocks and readiness are read from their own variables, and
 * SWheel gathers the player's wheel bonus that ResolveMove turns into critical chance.
 */
#include "game/CBattleRules.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>

#include "config/CRunOptions.h"
#include "platform/CRandom.h"
#include "platform/CTextCodec.h"
#include "script/CVariableStore.h"

namespace {

using SEnemyRow = CBattleRules::SEnemyRow;
using SMoveRow = CBattleRules::SMoveRow;

// The opponents. Rows without a fight of their own stand ready with 100 HP and no moves.
constexpr SEnemyRow kPlaceholder{0, 0, 0, 0, 0, 100, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}};
// The fifth move and weight are always 0, so a row built here never has its fifth slot chosen.
constexpr SEnemyRow Row(int acc, int eva, int atk, int def, int crit, int hp, int m1, int m2, int m3, int m4, int w1,
                        int w2, int w3, int w4) {
  return SEnemyRow{acc, eva, atk, def, crit, hp, {m1, m2, m3, m4, 0}, {w1, w2, w3, w4, 0}};
}

// Indexed by the opponent number itself; the trailing comments give that number.
constexpr SEnemyRow kEnemies[CBattleRules::kEnemyRows] = {
    kPlaceholder,                                                 // 0
    kPlaceholder,                                                 // 1
    Row(60, 20, 60, 35, 40, 600, 1, 2, 3, 4, 40, 30, 20, 10),     // 2 great horned beetle
    Row(80, 40, 40, 30, 60, 450, 6, 7, 8, 0, 50, 30, 20, 0),      // 3 orchid mantis
    Row(75, 45, 50, 25, 70, 500, 11, 12, 13, 0, 50, 30, 20, 0),   // 4 swallowtail
    Row(80, 50, 40, 25, 80, 400, 16, 17, 18, 19, 40, 30, 20, 10),  // 5 stag beetle
    Row(60, 60, 40, 20, 40, 450, 21, 22, 23, 24, 40, 30, 20, 10),  // 6 dragonfly
    Row(70, 50, 45, 20, 80, 450, 26, 27, 28, 29, 40, 30, 20, 10),  // 7 hornet
    Row(50, 40, 60, 15, 50, 300, 31, 32, 33, 34, 40, 30, 20, 10),  // 8 giant water bug
    Row(65, 45, 50, 35, 60, 650, 36, 37, 38, 39, 40, 40, 10, 10),  // 9 hercules beetle
    kPlaceholder,                                                 // 10
    Row(70, 50, 50, 40, 50, 800, 41, 42, 43, 44, 40, 30, 10, 20),  // 11 giraffe stag beetle
    kPlaceholder,                                                 // 12
    Row(25, 20, 15, 10, 40, 200, 46, 47, 0, 0, 50, 30, 0, 0),     // 13 pill bug
    kPlaceholder,                                                 // 14
    Row(20, 20, 15, 10, 30, 100, 51, 52, 53, 0, 50, 30, 20, 0),   // 15 ladybird
    kPlaceholder, kPlaceholder, kPlaceholder, kPlaceholder, kPlaceholder, kPlaceholder, kPlaceholder,
    kPlaceholder, kPlaceholder, kPlaceholder, kPlaceholder, kPlaceholder, kPlaceholder, kPlaceholder,  // 16..29
};

// Every row of the move table starts as this one, so an unused row has kind 0 and an empty name
// rather than a null pointer.
constexpr SMoveRow kNone{CBattleRules::kKindNone, 0, {0, 0, 0, 0, 0}, ""};

// The effects follow the header's field order: accuracy, evasion, attack, defence, critical.
constexpr SMoveRow M(int kind, const char* name, int acc = 0, int eva = 0, int atk = 0, int def = 0, int crit = 0,
                     int threshold = 0) {
  return SMoveRow{kind, threshold, {acc, eva, atk, def, crit}, name};
}

// Rows 1..55 are the opponents' moves, 56..100 stand empty, 101..111 are the player's buttons.
constexpr std::array<SMoveRow, CBattleRules::kMoveRows> BuildMoves() {
  std::array<SMoveRow, CBattleRules::kMoveRows> table{};
  constexpr int K1 = CBattleRules::kKindCritical, K3 = CBattleRules::kKindRaise, K4 = CBattleRules::kKindLower,
                K5 = CBattleRules::kKindCapture;
  for (SMoveRow& row : table) row = kNone;
  // 2: great horned beetle
  table[1] = M(K1, "つのつき", 10, 0, 5);
  table[2] = M(K1, "すくいなげ", 0, 0, 10);
  table[3] = M(K4, "いかく", -10, -10);
  table[4] = M(K1, "ぶちかまし", -10, 0, 20);
  table[5] = M(K1, "たいあたり");
  // 3: orchid mantis
  table[6] = M(K1, "かまぎり", 10, 0, 10);
  table[7] = M(K1, "れんぞくぎり", 0, 0, 15);
  table[8] = M(K1, "とびかかり", -10, 0, 25);
  table[9] = M(K1, "はなのかおり");
  table[10] = M(K1, "たいあたり");
  // 4: swallowtail
  table[11] = M(K1, "りんぷん", 0, 0, 5);
  table[12] = M(K1, "かぜおこし", -10, 0, 15);
  table[13] = M(K4, "まどわしのまい", -10, -10, -5);
  table[14] = M(K1, "はばたき");
  table[15] = M(K1, "たいあたり");
  // 5: stag beetle
  table[16] = M(K1, "はさみうち", 10, 0, 10);
  table[17] = M(K1, "しめつけ", 0, 0, 15);
  table[18] = M(K1, "なげとばし", -10, 0, 20);
  table[19] = M(K3, "ふんばり", 10, 10, 10, 10);
  table[20] = M(K1, "たいあたり");
  // 6: dragonfly
  table[21] = M(K1, "きゅうこうか", 10, 0, 5);
  table[22] = M(K1, "かみつき", 0, 0, 15);
  table[23] = M(K1, "つばさうち", -10, 0, 20);
  table[24] = M(K4, "めくらまし", -10, -10);
  table[25] = M(K1, "たいあたり");
  // 7: hornet; its fiercer stings need HP
  table[26] = M(K1, "どくばり", 0, 0, 5, 0, 0, 1);
  table[27] = M(K1, "れんぞくばり", 0, 0, 10, 0, 0, 2);
  table[28] = M(K1, "ぜんりょくばり", -10, 0, 20, 0, 0, 4);
  table[29] = M(K3, "けいかいたいせい", 0, 0, 0, 20, 0, 4);
  table[30] = M(K1, "たいあたり");
  // 8: giant water bug
  table[31] = M(K1, "かまえうち", 0, 0, 15);
  table[32] = M(K1, "とらえがみ", 0, 0, 30);
  table[33] = M(K3, "みずにひそむ", 0, 20, 0, 15);
  table[34] = M(K4, "しびれどく", -10, 0, -10);
  table[35] = M(K1, "たいあたり");
  // 9: hercules beetle
  table[36] = M(K1, "つのふり", 0, 0, 5);
  table[37] = M(K1, "もちあげ", 0, 0, 15);
  table[38] = M(K4, "まぶしいこうたく", -10, -10);
  table[39] = M(K3, "きあいため", 10, 10);
  table[40] = M(K1, "たいあたり");
  // 11: giraffe stag beetle
  table[41] = M(K1, "ながいおおあご", 20, 0, 10);
  table[42] = M(K1, "だいせつだん", 10, 0, 20);
  table[43] = M(K3, "ちからため", 10, 10, 10, 10);
  table[44] = M(K1, "すてみのはさみ", 10, -20, 30);
  table[45] = M(K1, "たいあたり");
  // 13: pill bug
  table[46] = M(K1, "ころがる");
  table[47] = M(K3, "まるまる", 0, 10, 0, 10);
  table[48] = M(K1, "たいあたり");
  table[49] = M(K1, "たいあたり");
  table[50] = M(K1, "たいあたり");
  // 15: ladybird
  table[51] = M(K1, "つつく");
  table[52] = M(K1, "ぶつかる", 0, 0, 10);
  table[53] = M(K3, "かたくなる", 0, 0, 0, 10);
  table[54] = M(K1, "たいあたり");
  table[55] = M(K1, "たいあたり");
  // The player's insects, button i = move 101 + i.
  table[101] = M(K1, "ハリアリ", 10);
  table[102] = M(K1, "カマキリ", 0, 0, 10);
  table[103] = M(K1, "カブトムシ", -5, 0, 25);
  table[104] = M(K1, "クワガタ", -10, 0, 40);
  table[105] = M(K4, "ドクガ", -15, -10);
  table[106] = M(K4, "イナズマボタル", 0, 0, -5, -5);
  table[107] = M(K3, "トンボ", 10, 10);
  table[108] = M(K3, "タマムシ", 0, 0, 15, 10);
  table[109] = M(K5, "ヒカリ蟲");
  table[110] = M(K5, "カオリ蟲");
  table[111] = M(K5, "ネムリ蟲");
  return table;
}
constexpr auto kMoves = BuildMoves();

// Takes a long long so that a sum of clamped values is clamped again before narrowing to int.
int Clamp(long long v, int limit) { return static_cast<int>(std::clamp<long long>(v, -limit, limit)); }

}  // namespace

const CBattleRules::SEnemyRow* CBattleRules::EnemyRow(int opponent) {
  return (opponent >= 0 && opponent < kEnemyRows) ? &kEnemies[opponent] : nullptr;
}

int CBattleRules::ClampOpponent(int opponent) { return std::clamp(opponent, 0, kEnemyRows - 1); }

// Row 0 and every number outside the table fall back to the kind-0 row.
const CBattleRules::SMoveRow& CBattleRules::MoveRow(int move) {
  if (move >= 1 && move < kMoveRows) return kMoves[static_cast<std::size_t>(move)];
  return kNone;
}

const char* CBattleRules::Name(int move) { return SJ(MoveRow(move).name); }

// --- Stats ---------------------------------------------------------------------------------------

int CBattleRules::Read(int number) const { return Clamp(m_vars.Get(number), kStatLimit); }

int CBattleRules::Base(int side, int stat) const { return Read(Variable(side, stat, 0)); }
int CBattleRules::Raised(int side, int stat) const { return Read(Variable(side, stat, kRaisedOffset)); }
int CBattleRules::Lowered(int side, int stat) const { return Read(Variable(side, stat, kLoweredOffset)); }

// Each part is already within kStatLimit, so the sum stays within three times it; a stat lowered
// below its base reads as 0.
int CBattleRules::Effective(int side, int stat) const {
  return std::max(0, Base(side, stat) + Raised(side, stat) + Lowered(side, stat));
}

int CBattleRules::MaxHp(int side) const { return std::max(1, Base(side, kMaxHp)); }

void CBattleRules::SetHp(int side, int hp) { m_vars.Set(Variable(side, kHp, 0), Clamp(hp, kStatLimit)); }

// Integer division: 150 HP of 600 gives 25.
int CBattleRules::HpPercent(int side) const { return Hp(side) * 100 / MaxHp(side); }

// A number outside the table plays the placeholder: no stats apart from 100 HP.
void CBattleRules::SetUpSides(int opponent) {
  const SEnemyRow* row = EnemyRow(opponent);
  if (!row) row = &kPlaceholder;
  const int enemy[6] = {row->accuracy, row->evasion, row->attack, row->defence, row->critical, row->maxHp};
  for (int side = kPlayer; side <= kOpponent; ++side) {
    const int* values = side == kPlayer ? kPlayerStats : enemy;
    for (int k = 0; k < kStatCount; ++k)
      for (int offset : {0, kRaisedOffset, kLoweredOffset}) m_vars.Set(Variable(side, k, offset), 0);
    m_vars.Set(Variable(side, kPresent, 0), 1);
    for (int k = kAccuracy; k <= kMaxHp; ++k) m_vars.Set(Variable(side, k, 0), values[k - kAccuracy]);
    // HP (stat 7) starts at the maximum, so opponent 2 begins at 600 of 600.
    m_vars.Set(Variable(side, kHp, 0), values[kMaxHp - kAccuracy]);
  }
}

// --- Moves ---------------------------------------------------------------------------------------

bool CBattleRules::CheckHit(int attacker, int move, int target) {
  const SMoveRow& m = MoveRow(move);
  int a = Effective(attacker, kAccuracy);
  int e = Effective(target, kEvasion);
  // Only the accuracy field of an attacking move counts here; a stat move's accuracy field is the
  // change it makes.
  if (m.kind == kKindCritical || m.kind == kKindAttack) a += m.effects[0];
  // All three numbers are drawn before any test, and then one or two more are drawn, so the count
  // of draws per call varies with r3 and with the next draw.
  const int r1 = CRandom::Next(), r2 = CRandom::Next(), r3 = CRandom::Next();
  a += r1 % 20;
  if (r3 % 100 < 10) a += CRandom::Next() % 100;
  if (CRandom::Next() % 100 <= 1) a += CRandom::Next() % 300;
  e += r2 % 10;
  // A raise move never misses this test; the others miss when the padded accuracy falls below the
  // padded evasion.
  if (std::max(0, a) - std::max(0, e) < 0 && m.kind != kKindRaise) return false;
  switch (m.kind) {
    case kKindCritical:
    case kKindAttack: return true;
    case kKindRaise:
    case kKindLower:
      // For the trace alone: a raise or lower move reached its stat test.
      if (CRunOptions::Get().trace) {
        std::printf("battle: CheckHit();\n");
        std::fflush(stdout);
      }
      // A stat move counts as a hit only if some field would still change the target's stat.
      for (int f = 1; f <= 5; ++f)
        if (StatEffectAmount(target, f, move) != 0) return true;
      return false;
    // Kinds 0 and 5 always come back as a miss, so captures are never settled by ResolveMove.
    default: return false;
  }
}

int CBattleRules::StatEffectAmount(int target, int field, int move) const {
  if (field < 1 || field > 5) return 0;
  const int v = MoveRow(move).effects[field - 1];
  // The test treats 2.5 v as the ceiling; with v = 10 that gives s = 25.
  const int s = 2 * v + v / 2;
  if (v > 0) {
    const int d = Raised(target, field);
    // Worked for v = 10: with d = 0 this gives 10, with d = 10 it gives 6, and with d = 20 it
    // gives 2, which the next line cuts to 0, since the raised amount may not pass 2v = 20.
    int e = ((s - d) * 2) / 5;
    if (d + e > 2 * v) e = 2 * v - d;
    e = std::max(e, 0);
    return std::min(v, e);
  }
  if (v < 0) {
    const int d = Lowered(target, field);
    int e = ((s - d) * 2) / 5;
    // Mirrors the raise: the lowered amount may not go below 2v.
    if (d + e < 2 * v) e = 2 * v - d;
    e = std::min(e, 0);
    return std::max(v, e);
  }
  return 0;
}

CBattleRules::SOutcome CBattleRules::ResolveMove(int attacker, int target, int move, int wheelBonus) {
  const SMoveRow& m = MoveRow(move);
  // A raise move always works on its user, whatever target was passed.
  if (m.kind == kKindRaise) target = attacker;
  SOutcome out;
  out.target = target;
  if (!CheckHit(attacker, move, target)) {
    out.missed = true;
    return out;
  }
  if (m.kind == kKindCritical || m.kind == kKindAttack) {
    const int bonus = CRandom::Next() % 10;
    // Player move 104 against opponent 2 (attack 50 + 40, defence 35 + 0) takes 55..64 HP.
    long long damage = bonus + std::max(0, Effective(attacker, kAttack) + m.effects[2]) -
                       std::max(0, Effective(target, kDefence) + m.effects[3]);
    // A hit always takes at least 1 HP.
    damage = std::max(1LL, damage);
    if (attacker == kPlayer && m.kind == kKindCritical) {
      const long long chance =
          static_cast<long long>(Effective(kPlayer, kCritical)) + m.effects[4] + 5LL * std::clamp(wheelBonus, 0, kStatLimit);
      if (CRandom::Next() % 250 < chance) {
        out.critical = true;
        damage *= 3;
      }
    }
    out.damage = Clamp(damage, kStatLimit);
    // HP stops at 0 and is written back at once.
    SetHp(target, std::max(0, Hp(target) - out.damage));
    return out;
  }
  // Stat moves: every change is worked out before any is applied.
  bool any = false;
  for (int f = 1; f <= 5; ++f) {
    // Fields the move leaves at 0 are not asked, so they draw nothing and stay 0.
    out.changes[f - 1] = m.effects[f - 1] != 0 ? StatEffectAmount(target, f, move) : 0;
    any = any || out.changes[f - 1] != 0;
  }
  // Nothing is written when no stat could change; the move reads as missed.
  if (!any) {
    out.missed = true;
    return out;
  }
  for (int f = 1; f <= 5; ++f) {
    const int amount = out.changes[f - 1];
    if (amount > 0) m_vars.Set(Variable(target, f, kRaisedOffset), Raised(target, f) + amount);
    if (amount < 0) m_vars.Set(Variable(target, f, kLoweredOffset), Lowered(target, f) + amount);
  }
  return out;
}

CBattleRules::SEnemyMove CBattleRules::PickEnemyMove(int opponent, int hp) {
  const SEnemyRow* row = EnemyRow(opponent);
  if (!row) row = &kPlaceholder;
  // A slot counts only with a real move and a positive weight.
  auto hasMove = [&](int j) { return row->moves[j] != 0 && row->moves[j] != 255 && row->weights[j] > 0; };
  int total = 0;
  for (int w : row->weights) total += w;
  total = std::max(1, total);
  // For row 5 (weights 40, 30, 20, 10), r = 55 passes the sums 40 and 70 and lands on slot 2.
  const int r = CRandom::Next() % total;
  int sum = 0;
  for (int j = 0; j < 5; ++j) {
    sum += row->weights[j];
    // Once the sum passes r, every later slot may serve, so a blocked slot hands the turn to the
    // next allowed one: the hornet with 3 HP and r = 75 skips slots 3 and 4 and falls through.
    if (sum > r && hasMove(j) && hp >= MoveRow(row->moves[j]).hpThreshold) return {row->moves[j], j + 1};
  }
  // Nothing the HP allows: any move of the row, from a random slot on.
  const int start = CRandom::Next() % 5;
  for (int tried = 0; tried < 5; ++tried) {
    const int j = (start + tried) % 5;
    if (hasMove(j)) return {row->moves[j], j + 1};
  }
  // Reached only by rows without any move; row 0's move 0 is then no move, and the opponent's turn
  // passes.
  return {row->moves[0], 1};
}

bool CBattleRules::CaptureSucceeds(int hDegree) const {
  // With 150 HP of 600, an H-degree of 25 or more captures.
  return static_cast<long long>(hDegree) >= static_cast<long long>(Hp(kOpponent)) * 100 / MaxHp(kOpponent);
}

// --- Buttons -------------------------------------------------------------------------------------

int CBattleRules::Stock(int button) const {
  return (button >= 0 && button < kButtons) ? Read(kFirstStockVariable + button) : 0;
}

int CBattleRules::Readiness(int button) const {
  return (button >= 0 && button < kButtons) ? Read(kFirstReadinessVariable + button) : 0;
}

bool CBattleRules::IsUsable(int button, int pattern) const {
  if (button < 0 || button >= kButtons) return false;
  if (button >= kFirstCaptureButton && !CapturesShown(pattern)) return false;
  // A button needs full readiness and at least one in stock; the capture buttons need pattern 1
  // besides.
  return Readiness(button) >= kReady && Stock(button) > 0;
}

void CBattleRules::TakeFromStock(int button) {
  if (button < 0 || button >= kButtons) return;
  // The stock never goes below 0, so an empty button stays empty.
  m_vars.Set(kFirstStockVariable + button, std::max(0, Stock(button) - 1));
}

// Buttons 4..7 are skipped, so only stat buttons left ends the fight.
bool CBattleRules::CanFightOn(int pattern) const {
  for (int i = 0; i <= 3; ++i)
    if (IsUsable(i, pattern)) return true;
  for (int i = kFirstCaptureButton; i < kButtons; ++i)
    if (IsUsable(i, pattern)) return true;
  return false;
}

// --- The wheel -----------------------------------------------------------------------------------

bool CBattleRules::SWheel::Feed(int wheel) {
  // A frame without a turn breaks the combo but keeps the bonus already gathered.
  if (wheel == 0) {
    combo = 0;
    direction = 0;
    return false;
  }
  const int dir = wheel > 0 ? 1 : -1;
  // Turning on in the same direction adds nothing.
  if (dir == direction) return false;
  ++combo;
  // Turns up, down, up give combos 1, 2 and 3 and a bonus of 1, 3 and then 6.
  bonus += combo;
  direction = dir;
  return true;
}
