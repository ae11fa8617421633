/*
 * Checks the breeding rules against a variable store holding twelve slots in three rows of four.
 * Each slot has a stock variable and a growth variable, and the store also holds a points count
 * and a half flag. Reset fills the table for the normal or easy half. Grow spends a point to raise
 * a slot's growth towards 100, Harvest spends one to raise a grown slot's stock towards 99, and
 * Prepare adds points. The fixture resets to the normal half before every test, so each starts
 * with 5 points.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "game/CBreedingRules.h"
#include "script/CVariableStore.h"

namespace {

using EGrowth = CBreedingRules::EGrowth;

// Slot i's stock is variable kStock + i and its growth is kGrowth + i.
constexpr int kStock = CBreedingRules::kFirstStockVariable, kGrowth = CBreedingRules::kFirstGrowthVariable,
              kPoints = CBreedingRules::kPointsVariable, kHalf = CBreedingRules::kHalfVariable;

class BreedingRulesTest : public ::testing::Test {
 protected:
  void SetUp() override { rules.Reset(false); }
  CVariableStore vars;
  CBreedingRules rules{vars};
};

TEST_F(BreedingRulesTest, ResetFillsEachHalfOfTheTable) {
  struct SCase {
    bool easy;
    int points;
    std::vector<int> stock, growth;
  };
  // Normal half: slots 0, 4, 8 and 11 are grown and stocked 5, 3, 1, 1. Easy half: all twelve
  // slots are grown, and those nine stock 1.
  const SCase cases[] = {
      {false, 5, {5, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 1}, {100, 0, 0, 0, 100, 0, 0, 0, 100, 0, 0, 100}},
      {true, 5, {5, 1, 1, 1, 3, 1, 1, 1, 1, 1, 1, 1}, std::vector<int>(12, 100)},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.easy);
    // Every variable is first set to a non-zero value, so the expectations show that Reset writes
    // each one rather than only some.
    vars.Set(kPoints, 9);
    vars.Set(kHalf, 7);
    for (int i = 0; i < 12; ++i) vars.Set(kStock + i, 42), vars.Set(kGrowth + i, 42);
    rules.Reset(c.easy);
    EXPECT_EQ(vars.Get(kHalf), c.easy ? 1 : 0);
    EXPECT_EQ(rules.Half(), c.easy ? 1 : 0);
    EXPECT_EQ(vars.Get(kPoints), c.points);
    for (int i = 0; i < 12; ++i) {
      EXPECT_EQ(vars.Get(kStock + i), c.stock[i]) << "slot " << i;
      EXPECT_EQ(vars.Get(kGrowth + i), c.growth[i]) << "slot " << i;
    }
  }
  // Nothing outside the slots' variables is touched.
  EXPECT_EQ(vars.Get(100), 0);
  EXPECT_EQ(vars.Get(130), 0);
}

TEST_F(BreedingRulesTest, SlotsOpenLeftToRightInEachRow) {
  // Normal half after a reset: slots 0, 4, 8 and 11 are grown, the others at 0.
  struct SCase {
    int slot;
    bool growable;
  };
  // Only slots 1, 5 and 9 start growable. Grown slots are not, and slots 2, 3 and 10 wait on an
  // ungrown slot to their left.
  const SCase fresh[] = {{0, false}, {1, true},  {2, false}, {3, false}, {4, false}, {5, true},
                         {6, false}, {7, false}, {8, false}, {9, true},  {10, false}, {11, false}};
  for (const SCase& c : fresh) EXPECT_EQ(rules.IsGrowable(c.slot), c.growable) << "slot " << c.slot;

  // Slot 1 waits for slot 0 to be grown; slot 4 starts its row and never waits for slot 3.
  vars.Set(kGrowth + 0, 99);
  // A growth of 99 is not grown, so Grow on slot 1 returns kNone and neither the growth nor the
  // points change.
  EXPECT_FALSE(rules.IsGrowable(1));
  EXPECT_EQ(rules.Grow(1), EGrowth::kNone);
  EXPECT_EQ(vars.Get(kGrowth + 1), 0);
  EXPECT_EQ(vars.Get(kPoints), 5);
  EXPECT_TRUE(rules.IsGrowable(0));
  vars.Set(kGrowth + 4, 0);
  vars.Set(kGrowth + 3, 0);
  EXPECT_TRUE(rules.IsGrowable(4));
  vars.Set(kGrowth + 0, 100);
  EXPECT_TRUE(rules.IsGrowable(1));
}

TEST_F(BreedingRulesTest, GrowingSpendsAPointAndStopsAtOneHundred) {
  struct SCase {
    bool easy;
    int slot, before, points;
    EGrowth result;
    int after, pointsAfter;
  };
  // The gain per point depends on slot and half: slot 0 gains 25, slot 1 gains 20 and easy slot 3
  // gains 10. The result is capped at 100 and spends exactly one point.
  const SCase cases[] = {
      {false, 1, 0, 5, EGrowth::kGrowing, 20, 4},
      {false, 3, 0, 5, EGrowth::kNone, 0, 5},       // slot 2 is not grown yet
      {false, 0, 90, 3, EGrowth::kComplete, 100, 2},  // 90 + 25 stops at 100
      {false, 1, 80, 1, EGrowth::kComplete, 100, 0},  // exactly 100
      {false, 1, 50, 0, EGrowth::kNone, 50, 0},      // no point left
      {false, 1, 50, -3, EGrowth::kNone, 50, -3},    // a negative count is none either
      {false, 1, -40, 2, EGrowth::kGrowing, 20, 1},  // a growth below 0 starts from 0
      {true, 3, 0, 4, EGrowth::kGrowing, 10, 3},     // easy half: 10 a point
      {false, 0, 100, 5, EGrowth::kNone, 100, 5},    // grown slots do not grow
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "slot " << c.slot << " from " << c.before);
    rules.Reset(c.easy);
    // All slots are set to grown, then the left neighbour is reset. It stays grown except for slot
    // 3 on the normal half, whose slot 2 is set to 0 to test the waiting case.
    for (int i = 0; i < 12; ++i) vars.Set(kGrowth + i, 100);
    if (c.slot % 4 != 0) vars.Set(kGrowth + c.slot - 1, c.slot == 3 && !c.easy ? 0 : 100);
    vars.Set(kGrowth + c.slot, c.before);
    vars.Set(kPoints, c.points);
    EXPECT_EQ(rules.Grow(c.slot), c.result);
    EXPECT_EQ(vars.Get(kGrowth + c.slot), c.after);
    EXPECT_EQ(vars.Get(kPoints), c.pointsAfter);
  }
}

TEST_F(BreedingRulesTest, HarvestingSpendsAPointAndStopsAtNinetyNine) {
  struct SCase {
    int slot, growth, before, points;
    bool done;
    int after;
  };
  // The harvest gain is 3 on slot 0, 2 on slot 1 and 1 on slot 4 (-5 starts from 0 and becomes 1).
  // The stock is capped at 99, and a stock of 150 is not harvestable at all.
  const SCase cases[] = {
      {0, 100, 5, 5, true, 8},    // three a harvest
      {0, 100, 98, 5, true, 99},  // 98 + 3 stops at 99
      {0, 100, 99, 5, false, 99},  // full: no longer harvestable
      {1, 100, 0, 5, true, 2},
      {1, 60, 0, 5, false, 0},     // not grown
      {4, 100, 3, 0, false, 3},    // no point left
      {4, 100, -5, 1, true, 1},    // a stock below 0 starts from 0
      {4, 100, 150, 1, false, 150},  // out of range above: left alone
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "slot " << c.slot << " stock " << c.before);
    vars.Set(kGrowth + c.slot, c.growth);
    vars.Set(kStock + c.slot, c.before);
    vars.Set(kPoints, c.points);
    EXPECT_EQ(rules.Harvest(c.slot), c.done);
    EXPECT_EQ(vars.Get(kStock + c.slot), c.after);
    EXPECT_EQ(vars.Get(kPoints), c.done ? c.points - 1 : c.points);
    // After each case, IsHarvestable must equal growth >= 100 and stock < 99.
    EXPECT_EQ(rules.IsHarvestable(c.slot), c.growth >= 100 && c.after < 99);
  }
}

TEST_F(BreedingRulesTest, AVisitBringsFivePointsUpToTen) {
  // Prepare treats points below 0 as 0, adds 5 and caps the sum at 10. So -20 gives 5 and INT_MAX
  // gives 10 without overflowing.
  const std::pair<int, int> cases[] = {{0, 5}, {5, 10}, {7, 10}, {10, 10}, {-20, 5}, {25, 10}, {INT_MAX, 10}, {INT_MIN, 5}};
  for (auto [before, after] : cases) {
    vars.Set(kPoints, before);
    rules.Prepare();
    EXPECT_EQ(vars.Get(kPoints), after) << before;
  }
}

TEST_F(BreedingRulesTest, TheHalfVariableIsAFlag) {
  // Any value but 0 picks the easy half: the easy growth per point of slot 3 is 10, not 7.
  for (int half : {1, 2, -1, 190}) {
    vars.Set(kHalf, half);
    EXPECT_EQ(rules.Half(), 1) << half;
    vars.Set(kGrowth + 2, 100);
    vars.Set(kGrowth + 3, 0);
    vars.Set(kPoints, 1);
    // Slot 2 is set grown and one point is given, so Grow(3) adds exactly one easy step of 10.
    rules.Grow(3);
    EXPECT_EQ(vars.Get(kGrowth + 3), 10) << half;
  }
  vars.Set(kHalf, 0);
  EXPECT_EQ(rules.Half(), 0);
}

TEST_F(BreedingRulesTest, SlotsOutsideTheTableDoNothing) {
  // Every call returns its empty result and spends no point, so the points stay at the reset's 5.
  for (int slot : {-1, 12, 1000, INT_MIN}) {
    EXPECT_FALSE(rules.IsGrowable(slot));
    EXPECT_FALSE(rules.IsHarvestable(slot));
    EXPECT_EQ(rules.Grow(slot), EGrowth::kNone);
    EXPECT_FALSE(rules.Harvest(slot));
    EXPECT_EQ(rules.Stock(slot), 0);
  }
  EXPECT_EQ(vars.Get(kPoints), 5);
}

}  // namespace
