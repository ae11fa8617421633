/*
 * Implements the breeding rules on top of script variables: the care points, twelve growth values
 * and twelve stocks live in the variable store, and a fixed table gives each slot its starting
 * values and gains, picked by the half flag. Grow and Harvest each spend one point and write back
 * a clamped result, Reset seeds every slot from the table, and Prepare tops up the points.
 */
#include "game/CBreedingRules.h"

#include <algorithm>

#include "script/CVariableStore.h"

namespace {

using SRow = CBreedingRules::SRow;

// Initial stock, stock per harvest, initial growth, growth per point.
constexpr SRow kTable[2][CBreedingRules::kSlotCount] = {
    {{5, 3, 100, 25},
     {0, 2, 0, 20},
     {0, 1, 0, 15},
     {0, 1, 0, 7},
     {3, 1, 100, 25},
     {0, 1, 0, 20},
     {0, 1, 0, 15},
     {0, 1, 0, 10},
     {1, 1, 100, 25},
     {0, 1, 0, 25},
     {0, 1, 0, 25},
     {1, 1, 100, 25}},
    {{5, 3, 100, 25},
     {1, 2, 100, 25},
     {1, 1, 100, 20},
     {1, 1, 100, 10},
     {3, 1, 100, 25},
     {1, 1, 100, 25},
     {1, 1, 100, 20},
     {1, 1, 100, 10},
     {1, 1, 100, 25},
     {1, 1, 100, 25},
     {1, 1, 100, 25},
     {1, 1, 100, 25}},
};

}  // namespace

int CBreedingRules::Half() const { return m_variables.Get(kHalfVariable) != 0 ? 1 : 0; }

const SRow& CBreedingRules::Row(int half, int slot) {
  // The slot is clamped, so an out-of-range slot reads the nearest row.
  return kTable[half != 0 ? 1 : 0][std::clamp(slot, 0, kSlotCount - 1)];
}

int CBreedingRules::Points() const { return m_variables.Get(kPointsVariable); }

int CBreedingRules::Stock(int slot) const { return IsSlot(slot) ? m_variables.Get(kFirstStockVariable + slot) : 0; }

int CBreedingRules::Growth(int slot) const {
  return IsSlot(slot) ? m_variables.Get(kFirstGrowthVariable + slot) : 0;
}

bool CBreedingRules::IsGrowable(int slot) const {
  if (!IsSlot(slot) || IsGrown(slot)) return false;
  return slot % kSlotsPerRow == 0 || IsGrown(slot - 1);
}

bool CBreedingRules::IsHarvestable(int slot) const { return IsSlot(slot) && IsGrown(slot) && Stock(slot) < kMaxStock; }

void CBreedingRules::SetPoints(int points) { m_variables.Set(kPointsVariable, points); }

CBreedingRules::EGrowth CBreedingRules::Grow(int slot) {
  if (!IsGrowable(slot) || Points() <= 0) return EGrowth::kNone;
  SetPoints(Points() - 1);
  // A growth the script set below 0 starts from 0.
  const int growth = std::min(kFullGrowth, std::max(0, Growth(slot)) + Row(Half(), slot).growthPerPoint);
  m_variables.Set(kFirstGrowthVariable + slot, growth);
  return growth >= kFullGrowth ? EGrowth::kComplete : EGrowth::kGrowing;
}

bool CBreedingRules::Harvest(int slot) {
  if (!IsHarvestable(slot) || Points() <= 0) return false;
  SetPoints(Points() - 1);
  // A stock of 98 plus a gain of 3 is capped at 99.
  const int stock = std::min(kMaxStock, std::max(0, Stock(slot)) + Row(Half(), slot).stockPerHarvest);
  m_variables.Set(kFirstStockVariable + slot, stock);
  return true;
}

void CBreedingRules::Reset(bool easy) {
  const int half = easy ? 1 : 0;
  m_variables.Set(kHalfVariable, half);
  SetPoints(kPointsOnReset);
  for (int i = 0; i < kSlotCount; ++i) {
    m_variables.Set(kFirstGrowthVariable + i, kTable[half][i].initialGrowth);
    m_variables.Set(kFirstStockVariable + i, kTable[half][i].initialStock);
  }
}

void CBreedingRules::Prepare() {
  // Points the script set out of range count from 0 and cannot run past the limit.
  SetPoints(std::min(kMaxPoints, std::clamp(Points(), 0, kMaxPoints) + kPointsPerVisit));
}
