#pragma once
// Writes a standard MIDI file (format 0) from notes: the demo's music and the tests' pieces.
#include <cstdint>
#include <string>
#include <vector>

class CMidiWriter {
 public:
  explicit CMidiWriter(int ticksPerQuarter = 480) : m_division(ticksPerQuarter) {}

  void Tempo(std::uint32_t tick, double beatsPerMinute);
  void Program(std::uint32_t tick, int channel, int program);
  void Controller(std::uint32_t tick, int channel, int controller, int value);
  void Note(std::uint32_t tick, int channel, int key, int velocity, std::uint32_t length);
  std::string Build() const;
  int Division() const { return m_division; }

 private:
  struct SEvent {
    std::uint32_t tick;
    int order;  // at one tick: tempo and set-up first, note-offs before note-ons
    std::string bytes;
  };
  int m_division;
  std::vector<SEvent> m_events;
};
