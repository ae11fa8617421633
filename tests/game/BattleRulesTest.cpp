// The battle's rules without its screen: the tables, both sides' stats in the variables, hits,
// damage and criticals, stat changes with their diminishing steps, captures, the wheel combo, the
// buttons that keep a battle going, the opponent's choice of move under fixed random draws, and
// the variables of a damaged save.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "config/CRunOptions.h"
#include "game/CBattleRules.h"
#include "platform/CNullPlatform.h"
#include "platform/CRandom.h"
#include "script/CVariableStore.h"

namespace {

using Rules = CBattleRules;

constexpr int kBase = 130, kRaised = 140, kLowered = 150, kSide = 30;

class BattleRulesTest : public ::testing::Test {
 protected:
  void SetUp() override { CRandom::Seed(1); }
  void SetBase(int side, int stat, int value) { vars.Set(kBase + kSide * side + stat, value); }
  void SetRaised(int side, int stat, int value) { vars.Set(kRaised + kSide * side + stat, value); }
  void SetLowered(int side, int stat, int value) { vars.Set(kLowered + kSide * side + stat, value); }
  void SetButton(int i, int stock, int readiness) {
    vars.Set(101 + i, stock);
    vars.Set(113 + i, readiness);
  }
  // A seed whose first draw, taken modulo m, is r.
  static std::uint32_t SeedWithFirstDraw(int m, int r) {
    for (std::uint32_t s = 1; s < 100000; ++s) {
      CRandom::Seed(s);
      if (CRandom::Next() % m == r) return s;
    }
    ADD_FAILURE() << "no seed draws " << r << " mod " << m;
    return 1;
  }
  // The generator's state after n draws from the seed.
  static std::uint32_t StateAfter(std::uint32_t seed, int n) {
    CRandom::Seed(seed);
    for (int i = 0; i < n; ++i) CRandom::Next();
    return CRandom::State();
  }

  CVariableStore vars;
  Rules rules{vars};
};

TEST_F(BattleRulesTest, TablesHoldTheOpponentsAndTheMoves) {
  struct SCase {
    int opponent, accuracy, maxHp, firstMove, lastWeight;
  } cases[] = {{2, 60, 600, 1, 10}, {3, 80, 450, 6, 0}, {9, 65, 650, 36, 10}, {11, 70, 800, 41, 20},
               {13, 25, 200, 46, 0}, {15, 20, 100, 51, 0}};
  for (const SCase& c : cases) {
    const Rules::SEnemyRow* row = Rules::EnemyRow(c.opponent);
    ASSERT_NE(row, nullptr) << c.opponent;
    EXPECT_EQ(row->accuracy, c.accuracy) << c.opponent;
    EXPECT_EQ(row->maxHp, c.maxHp) << c.opponent;
    EXPECT_EQ(row->moves[0], c.firstMove) << c.opponent;
    EXPECT_EQ(row->weights[3], c.lastWeight) << c.opponent;
  }
  // The rows between the real opponents stand ready with 100 HP and no moves.
  for (int o : {0, 1, 10, 12, 14, 16, 29}) {
    ASSERT_NE(Rules::EnemyRow(o), nullptr);
    EXPECT_EQ(Rules::EnemyRow(o)->maxHp, 100) << o;
    EXPECT_EQ(Rules::EnemyRow(o)->moves[0], 0) << o;
  }
  EXPECT_EQ(Rules::EnemyRow(30), nullptr);
  EXPECT_EQ(Rules::EnemyRow(-1), nullptr);

  struct SMoveCase {
    int move, kind, threshold;
    std::vector<int> effects;
  } moves[] = {{101, 1, 0, {10, 0, 0, 0, 0}},  {103, 1, 0, {-5, 0, 25, 0, 0}}, {104, 1, 0, {-10, 0, 40, 0, 0}},
               {105, 4, 0, {-15, -10, 0, 0, 0}}, {106, 4, 0, {0, 0, -5, -5, 0}}, {107, 3, 0, {10, 10, 0, 0, 0}},
               {108, 3, 0, {0, 0, 15, 10, 0}},  {110, 5, 0, {0, 0, 0, 0, 0}},  {13, 4, 0, {-10, -10, -5, 0, 0}},
               {28, 1, 4, {-10, 0, 20, 0, 0}},  {29, 3, 4, {0, 0, 0, 20, 0}},  {44, 1, 0, {10, -20, 30, 0, 0}},
               {55, 1, 0, {0, 0, 0, 0, 0}},     {56, 0, 0, {0, 0, 0, 0, 0}},   {100, 0, 0, {0, 0, 0, 0, 0}},
               {112, 0, 0, {0, 0, 0, 0, 0}},    {148, 0, 0, {0, 0, 0, 0, 0}}};
  for (const SMoveCase& m : moves) {
    const Rules::SMoveRow& row = Rules::MoveRow(m.move);
    EXPECT_EQ(row.kind, m.kind) << m.move;
    EXPECT_EQ(row.hpThreshold, m.threshold) << m.move;
    EXPECT_EQ(std::vector<int>(row.effects, row.effects + 5), m.effects) << m.move;
  }
  // The table's "no move" (and any number that names no row) is no move at all: no kind, no
  // effects and no name to show.
  for (int m : {0, 255, -3, 149, 100000}) {
    EXPECT_EQ(Rules::MoveRow(m).kind, Rules::kKindNone) << m;
    EXPECT_TRUE(Rules::IsNoMove(m)) << m;
    EXPECT_EQ(std::vector<int>(Rules::MoveRow(m).effects, Rules::MoveRow(m).effects + 5), std::vector<int>(5, 0)) << m;
    EXPECT_STREQ(Rules::Name(m), "") << m;
  }
  EXPECT_FALSE(Rules::IsNoMove(5));
  EXPECT_FALSE(Rules::IsNoMove(101));
  EXPECT_STRNE(Rules::Name(41), "");
}

TEST_F(BattleRulesTest, SettingUpGivesBothSidesTheirStatsAndClearsTheChanges) {
  for (int v = 130; v < 190; ++v) vars.Set(v, 77);
  rules.SetUpSides(11);
  const int player[] = {1, 60, 30, 50, 30, 60, 300, 300, 0, 0};
  const int enemy[] = {1, 70, 50, 50, 40, 50, 800, 800, 0, 0};
  for (int k = 0; k < 10; ++k) {
    EXPECT_EQ(rules.Base(Rules::kPlayer, k), player[k]) << k;
    EXPECT_EQ(rules.Base(Rules::kOpponent, k), enemy[k]) << k;
    for (int side : {0, 1}) {
      EXPECT_EQ(rules.Raised(side, k), 0);
      EXPECT_EQ(rules.Lowered(side, k), 0);
    }
  }
  // An opponent outside the table fights as a placeholder row.
  rules.SetUpSides(99);
  EXPECT_EQ(rules.MaxHp(Rules::kOpponent), 100);
  EXPECT_EQ(rules.Hp(Rules::kOpponent), 100);
  EXPECT_EQ(Rules::ClampOpponent(99), 29);
  EXPECT_EQ(Rules::ClampOpponent(-4), 0);
}

TEST_F(BattleRulesTest, RepeatedRaisesAndLoweringsShrinkAndStopAtTwiceTheValue) {
  rules.SetUpSides(2);
  // Move 107 raises the player's own accuracy and evasion by 10 each time.
  const int expected[] = {10, 6, 3, 1, 0};
  for (int i = 0; i < 5; ++i) {
    const Rules::SOutcome out = rules.ResolveMove(Rules::kPlayer, Rules::kOpponent, 107, 0);
    EXPECT_EQ(out.target, Rules::kPlayer);
    EXPECT_EQ(out.changes[0], expected[i]) << "raise " << i;
    EXPECT_EQ(out.changes[1], expected[i]) << "raise " << i;
    EXPECT_EQ(out.missed, i == 4);  // nothing left to raise
  }
  EXPECT_EQ(rules.Raised(Rules::kPlayer, Rules::kAccuracy), 20);
  EXPECT_EQ(rules.Effective(Rules::kPlayer, Rules::kAccuracy), 80);

  // The amounts by the stat's current change, for a raise and a lowering of 10 and a raise of 15.
  struct SCase {
    int move, field, already, amount;
  } cases[] = {{107, 1, 0, 10},   {107, 1, 10, 6},   {107, 1, 16, 3},  {107, 1, 19, 1},  {107, 1, 20, 0},
               {107, 1, 35, 0},   {3, 1, 0, -10},    {3, 1, -10, -6},  {3, 1, -16, -3},  {3, 1, -19, -1},
               {3, 1, -20, 0},    {108, 3, 0, 14},   {108, 3, 14, 9},  {108, 3, 29, 1},  {108, 3, 30, 0},
               {107, 3, 0, 0},    {107, 0, 0, 0},    {107, 6, 0, 0}};
  for (const SCase& c : cases) {
    if (c.field >= 1 && c.field <= 5) {
      SetRaised(Rules::kOpponent, c.field, c.already > 0 ? c.already : 0);
      SetLowered(Rules::kOpponent, c.field, c.already < 0 ? c.already : 0);
    }
    EXPECT_EQ(rules.StatEffectAmount(Rules::kOpponent, c.field, c.move), c.amount)
        << "move " << c.move << " field " << c.field << " already " << c.already;
  }
}

TEST_F(BattleRulesTest, LoweringsLandOnTheTargetAndCanMiss) {
  rules.SetUpSides(2);
  SetBase(Rules::kPlayer, Rules::kAccuracy, 1000);
  const Rules::SOutcome out = rules.ResolveMove(Rules::kPlayer, Rules::kOpponent, 105, 0);
  EXPECT_FALSE(out.missed);
  EXPECT_EQ(out.target, Rules::kOpponent);
  EXPECT_EQ(out.changes[0], -14);  // a first lowering of 15 lands as 14
  EXPECT_EQ(out.changes[1], -10);
  EXPECT_EQ(out.changes[2], 0);
  EXPECT_EQ(rules.Lowered(Rules::kOpponent, Rules::kAccuracy), -14);
  EXPECT_EQ(rules.Effective(Rules::kOpponent, Rules::kEvasion), 10);

  // Without accuracy against a nimble target every attack and lowering misses and changes nothing.
  SetBase(Rules::kPlayer, Rules::kAccuracy, 0);
  SetBase(Rules::kOpponent, Rules::kEvasion, 1000);
  for (int move : {101, 104, 105, 106}) {
    const Rules::SOutcome miss = rules.ResolveMove(Rules::kPlayer, Rules::kOpponent, move, 0);
    EXPECT_TRUE(miss.missed) << move;
    EXPECT_EQ(miss.damage, 0) << move;
  }
  EXPECT_EQ(rules.Hp(Rules::kOpponent), 600);
  EXPECT_EQ(rules.Lowered(Rules::kOpponent, Rules::kAttack), 0);
  // A raise on oneself never misses by accuracy.
  EXPECT_FALSE(rules.ResolveMove(Rules::kPlayer, Rules::kOpponent, 108, 0).missed);
  // Captures and empty rows never hit.
  EXPECT_FALSE(rules.CheckHit(Rules::kPlayer, 109, Rules::kOpponent));
  EXPECT_FALSE(rules.CheckHit(Rules::kPlayer, 60, Rules::kOpponent));
}

TEST_F(BattleRulesTest, CheckHitFeedsEachDrawToItsSideAndHitsAtAnEvenMatch) {
  // The draws r1, r2, r3 ... of a seed: r1 mod 20 raises the accuracy, r2 mod 10 the evasion;
  // r3 mod 100 < 10 adds the next draw mod 100 to the accuracy; then a draw mod 100 <= 1 adds
  // one more, mod 300. Each case is a seed chosen for its draws; the player's accuracy is set so
  // that accuracy and evasion come out exactly even (a hit), and one lower (a miss). A draw fed
  // to the wrong side, a wrong modulus or a boost taken from the wrong draw moves that boundary.
  struct SDraws {
    int r[6];
  };
  auto drawsOf = [](std::uint32_t seed) {
    SDraws d{};
    CRandom::Seed(seed);
    for (int& r : d.r) r = CRandom::Next();
    return d;
  };
  enum EBoost { kNone, kCommon, kRare, kBoth };
  // The draws of each kind of seed, written out: accuracy bonus, evasion bonus, the boosts and
  // how many draws CheckHit takes.
  auto expected = [](const SDraws& d, EBoost boost, int& accuracyBonus, int& evasionBonus, int& draws) {
    accuracyBonus = d.r[0] % 20;
    evasionBonus = d.r[1] % 10;
    switch (boost) {
      case kNone: draws = 4; break;                                                         // r1 r2 r3, rare test
      case kCommon: accuracyBonus += d.r[3] % 100; draws = 5; break;                        // r4 boost, r5 test
      case kRare: accuracyBonus += d.r[4] % 300; draws = 5; break;                          // r4 test, r5 boost
      case kBoth: accuracyBonus += d.r[3] % 100 + d.r[5] % 300; draws = 6; break;           // r4, r5 test, r6
    }
  };
  auto kindOf = [](const SDraws& d) {
    const bool common = d.r[2] % 100 < 10;
    const bool rare = (common ? d.r[4] : d.r[3]) % 100 <= 1;
    return common ? (rare ? kBoth : kCommon) : (rare ? kRare : kNone);
  };
  // Two seeds of each kind whose accuracy and evasion draws differ, so that a swap shows.
  std::vector<std::pair<std::uint32_t, EBoost>> seeds;
  int found[4] = {};
  for (std::uint32_t seed = 1; seed < 200000 && seeds.size() < 8; ++seed) {
    const SDraws d = drawsOf(seed);
    const EBoost kind = kindOf(d);
    if (d.r[0] % 20 == d.r[1] % 10 || d.r[0] % 10 == d.r[1] % 20 || found[kind] >= 2) continue;
    ++found[kind];
    seeds.emplace_back(seed, kind);
  }
  ASSERT_EQ(seeds.size(), 8u);
  rules.SetUpSides(2);
  for (const auto& [seed, kind] : seeds) {
    const SDraws d = drawsOf(seed);
    int accuracyBonus = 0, evasionBonus = 0, draws = 0;
    expected(d, kind, accuracyBonus, evasionBonus, draws);
    // Move 101 adds 10 to the accuracy; the opponent's evasion is 1000.
    SetBase(Rules::kOpponent, Rules::kEvasion, 1000);
    const int even = 1000 + evasionBonus - accuracyBonus - 10;
    for (const auto& [accuracy, hit] : {std::pair{even, true}, std::pair{even - 1, false}}) {
      SetBase(Rules::kPlayer, Rules::kAccuracy, accuracy);
      CRandom::Seed(seed);
      EXPECT_EQ(rules.CheckHit(Rules::kPlayer, 101, Rules::kOpponent), hit)
          << "seed " << seed << " boosts " << kind << " accuracy " << accuracy;
      EXPECT_EQ(CRandom::State(), StateAfter(seed, draws)) << "seed " << seed;
    }
  }
  // Below the even match a raise on oneself still lands; a lowering does not.
  const std::uint32_t seed = seeds.front().first;
  SetBase(Rules::kPlayer, Rules::kAccuracy, 0);
  SetBase(Rules::kOpponent, Rules::kEvasion, 1000);
  SetBase(Rules::kPlayer, Rules::kEvasion, 1000);
  CRandom::Seed(seed);
  EXPECT_TRUE(rules.CheckHit(Rules::kPlayer, 107, Rules::kPlayer));
  CRandom::Seed(seed);
  EXPECT_FALSE(rules.CheckHit(Rules::kPlayer, 105, Rules::kOpponent));
}

TEST_F(BattleRulesTest, DamageIsAtLeastOneAndACriticalTriplesIt) {
  rules.SetUpSides(2);
  SetBase(Rules::kPlayer, Rules::kAccuracy, 1000);
  SetBase(Rules::kOpponent, Rules::kAccuracy, 1000);
  // Attack 50 + 25 against defence 35: 40 plus a bonus of 0..9.
  for (std::uint32_t seed = 1; seed <= 50; ++seed) {
    SetBase(Rules::kPlayer, Rules::kCritical, 0);
    rules.SetHp(Rules::kOpponent, 600);
    CRandom::Seed(seed);
    const Rules::SOutcome plain = rules.ResolveMove(Rules::kPlayer, Rules::kOpponent, 103, 0);
    ASSERT_FALSE(plain.critical);
    ASSERT_GE(plain.damage, 40);
    ASSERT_LE(plain.damage, 49);
    EXPECT_EQ(rules.Hp(Rules::kOpponent), 600 - plain.damage);
    // The same draws with a wheel bonus of 50 (chance 250 of 250): the same blow, three times.
    rules.SetHp(Rules::kOpponent, 600);
    CRandom::Seed(seed);
    const Rules::SOutcome critical = rules.ResolveMove(Rules::kPlayer, Rules::kOpponent, 103, 50);
    ASSERT_TRUE(critical.critical);
    EXPECT_EQ(critical.damage, 3 * plain.damage) << seed;
  }
  // Defence far above attack still takes 1; the opponent never strikes a critical.
  SetBase(Rules::kPlayer, Rules::kDefence, 5000);
  SetBase(Rules::kOpponent, Rules::kCritical, 100000);
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    rules.SetHp(Rules::kPlayer, 300);
    CRandom::Seed(seed);
    const Rules::SOutcome out = rules.ResolveMove(Rules::kOpponent, Rules::kPlayer, 4, 0);
    EXPECT_EQ(out.damage, 1);
    EXPECT_FALSE(out.critical);
    EXPECT_EQ(rules.Hp(Rules::kPlayer), 299);
  }
  // HP stops at 0.
  rules.SetHp(Rules::kOpponent, 5);
  SetBase(Rules::kPlayer, Rules::kAttack, 500);
  rules.ResolveMove(Rules::kPlayer, Rules::kOpponent, 104, 0);
  EXPECT_EQ(rules.Hp(Rules::kOpponent), 0);
}

TEST_F(BattleRulesTest, CaptureNeedsTheHDegreeOfTheOpponentsHpShare) {
  struct SCase {
    int hp, maxHp, hDegree;
    bool captured;
  } cases[] = {{600, 600, 100, true}, {600, 600, 99, false}, {301, 600, 50, true}, {301, 600, 49, false},
               {0, 600, 0, true},     {1, 0, 100, true},     {1, 0, 99, false},    {-50, 600, -8, true},
               {-50, 600, -9, false}};
  for (const SCase& c : cases) {
    SetBase(Rules::kOpponent, Rules::kHp, c.hp);
    SetBase(Rules::kOpponent, Rules::kMaxHp, c.maxHp);
    EXPECT_EQ(rules.CaptureSucceeds(c.hDegree), c.captured) << c.hp << "/" << c.maxHp << " at " << c.hDegree;
  }
}

TEST_F(BattleRulesTest, WheelTurnsInNewDirectionsAddAGrowingCombo) {
  // counted: the frames on which the turn counted (and the combo shows).
  struct SCase {
    std::vector<int> events;
    int bonus, combo, counted;
  } cases[] = {{{1, -1, 1}, 6, 3, 3}, {{1, 1, 1}, 1, 1, 1}, {{1, 0, 1}, 2, 1, 2}, {{-1, 1, -1, 1}, 10, 4, 4},
               {{1, -1, 0}, 3, 0, 2}, {{0, 0}, 0, 0, 0},    {{-1, -1, 1}, 3, 2, 2}};
  for (const SCase& c : cases) {
    Rules::SWheel wheel;
    int counted = 0;
    for (int e : c.events) counted += wheel.Feed(e) ? 1 : 0;
    EXPECT_EQ(wheel.bonus, c.bonus) << testing::PrintToString(c.events);
    EXPECT_EQ(wheel.combo, c.combo) << testing::PrintToString(c.events);
    EXPECT_EQ(counted, c.counted) << testing::PrintToString(c.events);
  }
  Rules::SWheel wheel;
  EXPECT_TRUE(wheel.Feed(1));
  EXPECT_FALSE(wheel.Feed(1));
  EXPECT_TRUE(wheel.Feed(-1));
}

TEST_F(BattleRulesTest, OnlyAttackingAndCapturingButtonsKeepTheBattleGoing) {
  struct SCase {
    const char* what;
    int button, stock, readiness, pattern;
    bool usable, fightOn;
  } cases[] = {
      {"an attack", 0, 1, 100, 1, true, true},
      {"an attack not ready", 2, 3, 99, 1, false, false},
      {"an attack out of stock", 3, 0, 100, 1, false, false},
      {"a stat button alone", 5, 9, 100, 1, true, false},
      {"a capture with pattern 0 (not drawn)", 8, 1, 100, 0, false, false},
      {"a capture with a negative pattern (not drawn)", 9, 1, 100, -1, false, false},
      {"a capture with pattern 1", 10, 1, 150, 1, true, true},
      {"a capture with pattern 2", 9, 5, 100, 2, false, false},
  };
  for (const SCase& c : cases) {
    for (int i = 0; i < 11; ++i) SetButton(i, 0, 0);
    SetButton(c.button, c.stock, c.readiness);
    EXPECT_EQ(rules.IsUsable(c.button, c.pattern), c.usable) << c.what;
    EXPECT_EQ(rules.CanFightOn(c.pattern), c.fightOn) << c.what;
  }
  EXPECT_FALSE(rules.IsUsable(11, 0));
  EXPECT_FALSE(rules.IsUsable(-1, 0));
  SetButton(4, 1, 100);
  rules.TakeFromStock(4);
  EXPECT_EQ(rules.Stock(4), 0);
  rules.TakeFromStock(4);
  EXPECT_EQ(rules.Stock(4), 0);  // not below 0
}

TEST_F(BattleRulesTest, TheOpponentPicksByWeightWithinItsHp) {
  // Opponent 2: moves 1..4 with weights 40, 30, 20, 10; one draw.
  struct SCase {
    int draw, move, slot;
  } cases[] = {{0, 1, 1}, {39, 1, 1}, {40, 2, 2}, {69, 2, 2}, {70, 3, 3}, {89, 3, 3}, {90, 4, 4}, {99, 4, 4}};
  for (const SCase& c : cases) {
    const std::uint32_t seed = SeedWithFirstDraw(100, c.draw);
    CRandom::Seed(seed);
    const Rules::SEnemyMove pick = rules.PickEnemyMove(2, 600);
    EXPECT_EQ(pick.move, c.move) << c.draw;
    EXPECT_EQ(pick.slot, c.slot) << c.draw;
    EXPECT_EQ(CRandom::State(), StateAfter(seed, 1));
  }
  // Opponent 3 has three moves (weights 50, 30, 20: total 100).
  CRandom::Seed(SeedWithFirstDraw(100, 85));
  EXPECT_EQ(rules.PickEnemyMove(3, 450).move, 8);
  // The hornet's strong stings (slots 3 and 4) need 4 HP: with 3 the walk refuses them, and a
  // second draw starts the search at a random slot, which may hold any move of the row whatever
  // its threshold; the slot reported is the one taken. Slot 5 has no move: the search goes on
  // to slot 1.
  struct SFallback {
    int draw, start, move, slot;
  } fallbacks[] = {{70, 0, 26, 1}, {70, 1, 27, 2}, {95, 2, 28, 3}, {70, 3, 29, 4}, {95, 4, 26, 1}};
  for (const SFallback& f : fallbacks) {
    std::uint32_t seed = 0;
    for (std::uint32_t s = 1; s < 100000 && !seed; ++s) {
      CRandom::Seed(s);
      const int first = CRandom::Next() % 100;
      if (first == f.draw && CRandom::Next() % 5 == f.start) seed = s;
    }
    ASSERT_NE(seed, 0u) << f.draw << " then " << f.start;
    CRandom::Seed(seed);
    const Rules::SEnemyMove pick = rules.PickEnemyMove(7, 3);
    EXPECT_EQ(pick.move, f.move) << "from slot " << f.start + 1;
    EXPECT_EQ(pick.slot, f.slot) << "from slot " << f.start + 1;
    EXPECT_EQ(CRandom::State(), StateAfter(seed, 2));
  }
  // With HP 3 a draw that lands on slot 2 (threshold 2) is taken.
  CRandom::Seed(SeedWithFirstDraw(100, 45));
  EXPECT_EQ(rules.PickEnemyMove(7, 3).move, 27);
  // A row without moves falls back to its first move, "no move".
  for (int opponent : {0, 10, 29, 30, -7}) {
    CRandom::Seed(5);
    const Rules::SEnemyMove pick = rules.PickEnemyMove(opponent, 100);
    EXPECT_EQ(pick.move, 0) << opponent;
    EXPECT_TRUE(Rules::IsNoMove(pick.move)) << opponent;
    EXPECT_EQ(pick.slot, 1) << opponent;
    EXPECT_EQ(CRandom::State(), StateAfter(5, 2));
  }
}

TEST_F(BattleRulesTest, DamagedSaveValuesStayInsideIntegerRange) {
  rules.SetUpSides(2);
  for (int side : {0, 1})
    for (int k = 1; k <= 7; ++k) {
      SetBase(side, k, INT_MAX);
      SetRaised(side, k, INT_MAX);
      SetLowered(side, k, k % 2 ? INT_MIN : INT_MAX);
    }
  SetBase(Rules::kOpponent, Rules::kHp, -2000000000);
  SetRaised(Rules::kOpponent, Rules::kEvasion, INT_MIN);
  for (int side : {0, 1})
    for (int k = 1; k <= 7; ++k) {
      EXPECT_GE(rules.Effective(side, k), 0);
      EXPECT_LE(rules.Effective(side, k), 3 * Rules::kStatLimit);
    }
  EXPECT_GE(rules.MaxHp(Rules::kOpponent), 1);
  CRandom::Seed(3);
  for (int move : {101, 104, 105, 107}) {
    const Rules::SOutcome out = rules.ResolveMove(Rules::kPlayer, Rules::kOpponent, move, INT_MAX);
    EXPECT_GE(out.damage, 0) << move;
    EXPECT_LE(out.damage, Rules::kStatLimit) << move;
  }
  EXPECT_EQ(rules.Hp(Rules::kOpponent), 0);
  EXPECT_GE(rules.Raised(Rules::kPlayer, Rules::kAccuracy), 0);
  // Stocks and readiness from a damaged save.
  vars.Set(101, INT_MIN);
  rules.TakeFromStock(0);
  EXPECT_EQ(rules.Stock(0), 0);
  vars.Set(113 + 1, INT_MAX);
  vars.Set(101 + 1, INT_MAX);
  EXPECT_TRUE(rules.IsUsable(1, 1));
  // A maximum HP of 0 counts as 1.
  SetBase(Rules::kPlayer, Rules::kMaxHp, 0);
  SetBase(Rules::kPlayer, Rules::kHp, 1);
  EXPECT_EQ(rules.MaxHp(Rules::kPlayer), 1);
  EXPECT_EQ(rules.HpPercent(Rules::kPlayer), 100);
}

// A raise or lower move's hit test says "CheckHit();" in the trace (--trace) and nowhere else:
// not among the diagnostic lines --verbose prints.
TEST_F(BattleRulesTest, TheHitTestsLineIsForTheTraceOnly) {
  CNullPlatform platform;
  InstallPlatform(&platform);
  CRunOptions& options = CRunOptions::Get();
  const CRunOptions saved = options;
  rules.SetUpSides(2);
  for (const bool trace : {false, true}) {
    SCOPED_TRACE(trace ? "--trace" : "--verbose");
    options.verbose = true;
    options.trace = trace;
    ::testing::internal::CaptureStdout();
    rules.CheckHit(Rules::kPlayer, 108, Rules::kOpponent);  // a raise: it reaches the line
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("CheckHit();") != std::string::npos, trace) << out;
    for (const std::string& line : platform.DebugLines()) EXPECT_EQ(line.find("CheckHit"), std::string::npos) << line;
  }
  options = saved;
  InstallPlatform(nullptr);
}

}  // namespace
