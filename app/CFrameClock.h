#pragma once
// The main loop's clock: a frame about every 50 ms on a fixed grid, allowed to start 5 ms early;
// a late frame re-bases the grid instead of trying to catch up.
#include <cstdint>

class CFrameClock {
 public:
  // A frame may start this many milliseconds after the previous slot (5 ms before its own).
  static constexpr int kEarlyStart = 45;
  void Start(std::uint32_t now) { m_next = m_last = now; }
  // Whether a frame is due at this time.
  bool IsDue(std::uint32_t now) const { return static_cast<std::int32_t>(now - m_next) >= kEarlyStart; }
  // Books a frame that starts at now and answers the milliseconds since the previous one.
  int BeginFrame(std::uint32_t now) {
    const auto sinceSlot = static_cast<std::int32_t>(now - m_next);
    const auto elapsed = static_cast<std::int32_t>(now - m_last);
    if (sinceSlot < 50)
      m_next += 50;
    else
      m_next = now;
    m_last = now;
    return elapsed;
  }
  std::uint32_t Next() const { return m_next; }
  std::uint32_t Last() const { return m_last; }

 private:
  std::uint32_t m_next = 0, m_last = 0;
};
