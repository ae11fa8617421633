#pragma once
// The story's 1000 script variables. Numbers 200..299 are system variables that live in the
// system file and outlast every game; a few names are computed when read ("rnd", "week",
// "holiday"), and "date" holds the game's date as month * 100 + day.
#include <cstdint>
#include <vector>

class CChunkSerializer;
class CVarNames;

class CVariableStore {
 public:
  static constexpr int kCount = 1000;
  // The system-variable window kept in the system file.
  static constexpr int kFirstSystem = 200;
  static constexpr int kSystemCount = 100;
  // A new game clears the story's variables from here on, except the system window; the ones
  // below stay as the system script set them.
  static constexpr int kFirstStory = 100;
  // A variable number with this bit is a constant: its low 15 bits are the value.
  static constexpr int kConstantBit = 0x8000;

  // names: the lookup over kvrdir\var.txt (may be null: no name is known).
  explicit CVariableStore(const CVarNames* names = nullptr) : m_names(names) {}

  // Variable 0..999; a number with the constant bit yields its low 15 bits; anything else 0.
  [[nodiscard]] std::int32_t Get(int number) const;
  // Get, except for the computed names.
  [[nodiscard]] std::int32_t Eval(int number) const;
  // Stores into 0..999; other numbers are ignored.
  void Set(int number, std::int32_t value);
  // The stored value of 0..999, 0 outside (no constants, nothing computed).
  [[nodiscard]] std::int32_t Stored(int number) const {
    return (number >= 0 && number < kCount) ? m_values[number] : 0;
  }

  // The number of a variable name, -1 when var.txt does not hold it.
  [[nodiscard]] int Find(const char* name) const;
  // Looks up the computed names and "date"; answers the names var.txt lacks, in lookup order.
  std::vector<const char*> FindSpecialNames();
  [[nodiscard]] int DateVariable() const { return m_date; }
  // The date variable's value (0 without one).
  [[nodiscard]] int Date() const { return m_date >= 0 ? Get(m_date) : 0; }
  void SetDate(int date) {
    if (m_date >= 0) Set(m_date, date);
  }

  // Clears every variable of the story (100..199 and 300..999).
  void ClearStory();
  [[nodiscard]] static bool IsStoryVariable(int number) {
    return number >= kFirstStory && number < kCount && (number < kFirstSystem || number >= kFirstSystem + kSystemCount);
  }
  void Clear();
  // The system window as the system file keeps it (index 0 is variable 200).
  [[nodiscard]] std::int32_t SystemVariable(int index) const { return Stored(kFirstSystem + index); }
  void SetSystemVariable(int index, std::int32_t value) {
    if (index >= 0 && index < kSystemCount) m_values[kFirstSystem + index] = value;
  }

  // The GAMEVAR chunk of a save: every variable from offset 32; loading keeps the system window,
  // which belongs to the system file.
  void Sync(CChunkSerializer& chunk);

 private:
  const CVarNames* m_names;
  std::int32_t m_values[kCount] = {};
  int m_rnd = -1, m_week = -1, m_holiday = -1, m_date = -1;
};
