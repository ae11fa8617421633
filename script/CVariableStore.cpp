/*
 * Holds the 1000 variable values in a fixed array. Get answers stored values or the constants
 * encoded in a number. Eval also answers the computed names, whose numbers stay -1, so nothing is
 * computed, until FindSpecialNames has looked them up. Sync writes every value into a save but
 * reads back only those outside the system window.
 */
#include "script/CVariableStore.h"

#include <algorithm>

#include "config/CVarNames.h"
#include "platform/CChunkSerializer.h"
#include "platform/CRandom.h"
#include "script/CGameCalendar.h"

namespace {
constexpr int kChunkPayload = 32;
}  // namespace

std::int32_t CVariableStore::Get(int number) const {
  if (number >= 0 && number < kCount) return m_values[number];
  // A number with the constant bit answers its low 15 bits, so 0x8005 reads as 5. Numbers from
  // 1000 to 0x7FFF answer 0.
  if (number & kConstantBit) return number & (kConstantBit - 1);
  return 0;
}

std::int32_t CVariableStore::Eval(int number) const {
  if (number >= 0) {
    // The computed names are tested before Get, so they override whatever is stored under their
    // numbers.
    if (number == m_rnd) return CRandom::Next() % 10000;
    if (number == m_week) return CGameCalendar::WeekdayOf(Date());
    if (number == m_holiday) {
      const int date = Date();
      const int weekday = CGameCalendar::WeekdayOf(date);
      // Weekday 0 and weekday 6 count as holidays outright. Otherwise the date is split as month =
      // date / 100 and day = date % 100, so 1224 gives month 12 and day 24.
      if (weekday == 0 || weekday == 6) return 1;
      return CGameCalendar::IsHoliday(date / 100, date % 100) ? 1 : 0;
    }
  }
  return Get(number);
}

void CVariableStore::Set(int number, std::int32_t value) {
  if (number >= 0 && number < kCount) m_values[number] = value;
}

int CVariableStore::Find(const char* name) const { return m_names ? m_names->Lookup(name) : -1; }

std::vector<const char*> CVariableStore::FindSpecialNames() {
  std::vector<const char*> missing;
  const struct {
    int* number;
    const char* name;
  } names[] = {{&m_rnd, "rnd"}, {&m_date, "date"}, {&m_holiday, "holiday"}, {&m_week, "week"}};
  for (const auto& n : names) {
    *n.number = Find(n.name);
    if (*n.number < 0) missing.push_back(n.name);
  }
  return missing;
}

void CVariableStore::ClearStory() {
  // Two fills skip the system window 200..299, and 0..99 are left as they are.
  std::fill(m_values + kFirstStory, m_values + kFirstSystem, 0);
  std::fill(m_values + kFirstSystem + kSystemCount, m_values + kCount, 0);
}

void CVariableStore::Clear() { std::fill(std::begin(m_values), std::end(m_values), 0); }

void CVariableStore::Sync(CChunkSerializer& chunk) {
  for (int i = 0; i < kCount; ++i) {
    const bool systemWindow = i >= kFirstSystem && i < kFirstSystem + kSystemCount;
    if (chunk.IsLoading() && systemWindow) continue;
    // Variable i sits at offset 32 + 4 * i, so variable 200 sits at 832. Saving writes the system
    // window too, but loading skips it so the values from the system file stay.
    chunk.Int(kChunkPayload + 4 * static_cast<std::size_t>(i), m_values[i]);
  }
}
