#pragma once
// The program's single pseudo-random generator (values 0..32767), the classic linear
// congruential one, so a fixed seed replays every random choice of the game exactly.
#include <cstdint>

class CRandom {
 public:
  static void Seed(std::uint32_t seed) { s_state = seed; }
  static int Next() {
    s_state = s_state * 214013u + 2531011u;
    return static_cast<int>((s_state >> 16) & 0x7FFF);
  }
  static std::uint32_t State() { return s_state; }

 private:
  static inline std::uint32_t s_state = 1;
};
