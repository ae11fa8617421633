#pragma once
// The rules of raising insects, acting on the script variables that hold them: twelve slots,
// each first grown from 0 to 100 with care points and then harvested into its stock. The
// battle reads the same stocks and growth values. The table has a normal and an easy half; the
// half in use is chosen when a new game starts and kept in a variable.
class CVariableStore;

class CBreedingRules {
 public:
  static constexpr int kSlotCount = 12;
  static constexpr int kSlotsPerRow = 4;
  static constexpr int kMaxStock = 99;
  static constexpr int kFullGrowth = 100;
  static constexpr int kMaxPoints = 10;
  static constexpr int kPointsPerVisit = 5;
  static constexpr int kPointsOnReset = 5;
  // The variables the story and the battle share with this screen.
  static constexpr int kFirstStockVariable = 101;
  static constexpr int kFirstGrowthVariable = 113;
  static constexpr int kPointsVariable = 129;
  static constexpr int kHalfVariable = 190;

  struct SRow {
    int initialStock, stockPerHarvest, initialGrowth, growthPerPoint;
  };

  enum class EGrowth { kNone, kGrowing, kComplete };

  explicit CBreedingRules(CVariableStore& variables) : m_variables(variables) {}

  // The half of the table in use: 0 normal, 1 easy. The variable is a flag, so any value but 0
  // means the easy half.
  [[nodiscard]] int Half() const;
  [[nodiscard]] static const SRow& Row(int half, int slot);

  // The values as the script left them (slots outside 0..11 read 0).
  [[nodiscard]] int Points() const;
  [[nodiscard]] int Stock(int slot) const;
  [[nodiscard]] int Growth(int slot) const;
  [[nodiscard]] bool IsGrown(int slot) const { return Growth(slot) >= kFullGrowth; }

  // In each row of four the slots open from left to right: a slot grows while below 100 when it
  // starts its row or the one on its left is grown.
  [[nodiscard]] bool IsGrowable(int slot) const;
  [[nodiscard]] bool IsHarvestable(int slot) const;
  // Whether a care point would do anything on the slot (ignoring whether one is left).
  [[nodiscard]] bool IsActionable(int slot) const { return IsGrowable(slot) || IsHarvestable(slot); }

  // Spends a care point on growing the slot (at most to 100); kNone when the slot cannot grow or
  // no point is left.
  EGrowth Grow(int slot);
  // Spends a care point on a harvest (the stock at most 99); false when nothing was done.
  bool Harvest(int slot);

  // A new game: the half, five care points, every slot's initial stock and growth.
  void Reset(bool easy);
  // A visit to the screen brings five more care points, at most ten.
  void Prepare();

 private:
  static bool IsSlot(int slot) { return slot >= 0 && slot < kSlotCount; }
  void SetPoints(int points);

  CVariableStore& m_variables;
};
