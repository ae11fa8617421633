#pragma once
// Reads a standard MIDI file far enough to check that every chunk and event stays inside the file
// and to know its length from the tempo map. Files that fail here are never handed to the
// synthesiser.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CMidiFile {
 public:
  static constexpr std::size_t kMaxFileBytes = 8 * 1024 * 1024;

  bool Parse(const std::uint8_t* data, std::size_t size, std::string& error);

  int Format() const { return m_format; }
  int TrackCount() const { return m_trackCount; }
  int NoteCount() const { return m_notes; }
  std::uint32_t EndTick() const { return m_endTick; }
  // Milliseconds from the start to the given tick, following the tempo changes.
  double TickToMs(std::uint32_t tick) const;
  // Milliseconds from the start to the last event of the longest track.
  std::int64_t LengthMs() const { return static_cast<std::int64_t>(TickToMs(m_endTick)); }

 private:
  struct STempo {
    std::uint32_t tick;
    std::uint32_t microsPerQuarter;
  };
  bool ParseTrack(const std::uint8_t* p, std::size_t size, std::string& error);

  int m_format = 0, m_trackCount = 0, m_notes = 0;
  int m_ticksPerQuarter = 0;     // metrical timing
  double m_ticksPerSecond = 0;  // time-code timing
  std::uint32_t m_endTick = 0;
  std::vector<STempo> m_tempos;
};
