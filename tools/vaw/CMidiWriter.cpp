/*
 * Builds a single-track standard MIDI file from events gathered in any order. Tempo, Program,
 * Controller and Note each store raw event bytes in m_events with a tick and an order key: 0 for
 * tempo, 1 for set-up, 2 for note-off, 3 for note-on. Build sorts a copy by tick and then key,
 * writes each event after its delta time as a variable-length number, closes the track, and puts
 * the MThd header (format 0, one track, m_division ticks per quarter) in front of it.
 */
#include "tools/vaw/CMidiWriter.h"

#include <algorithm>
#include <cmath>

void CMidiWriter::Tempo(std::uint32_t tick, double beatsPerMinute) {
  // Microseconds per quarter note: 120 beats per minute gives 500000, 0x07A120, stored as its
  // three low bytes.
  const std::uint32_t micros = static_cast<std::uint32_t>(std::lround(60000000.0 / beatsPerMinute));
  m_events.push_back({tick, 0, std::string{'\xFF', '\x51', '\x03', static_cast<char>(micros >> 16),
                                           static_cast<char>(micros >> 8), static_cast<char>(micros)}});
}

void CMidiWriter::Program(std::uint32_t tick, int channel, int program) {
  m_events.push_back({tick, 1, std::string{static_cast<char>(0xC0 | (channel & 15)), static_cast<char>(program & 127)}});
}

void CMidiWriter::Controller(std::uint32_t tick, int channel, int controller, int value) {
  m_events.push_back({tick, 1,
                      std::string{static_cast<char>(0xB0 | (channel & 15)), static_cast<char>(controller & 127),
                                  static_cast<char>(value & 127)}});
}

void CMidiWriter::Note(std::uint32_t tick, int channel, int key, int velocity, std::uint32_t length) {
  const char on = static_cast<char>(0x90 | (channel & 15)), off = static_cast<char>(0x80 | (channel & 15));
  m_events.push_back({tick, 3, std::string{on, static_cast<char>(key & 127), static_cast<char>(velocity & 127)}});
  // The note-off has order 2, so a note ending on the tick where the next one starts is released
  // before that note-on; its release velocity is 64.
  m_events.push_back({tick + length, 2, std::string{off, static_cast<char>(key & 127), '\x40'}});
}

std::string CMidiWriter::Build() const {
  std::vector<SEvent> events = m_events;
  // stable_sort keeps events with the same tick and order in the order they were added.
  std::stable_sort(events.begin(), events.end(),
                   [](const SEvent& a, const SEvent& b) { return a.tick != b.tick ? a.tick < b.tick : a.order < b.order; });
  std::string track;
  std::uint32_t last = 0;
  // Writes v seven bits at a time, most significant group first, with the high bit set on every
  // byte but the last: 200 (0xC8) is stored as buf {0x48, 0x81} and emitted as 0x81 0x48.
  auto varLen = [&](std::uint32_t v) {
    char buf[5];
    int n = 0;
    buf[n++] = static_cast<char>(v & 0x7F);
    while (v >>= 7) buf[n++] = static_cast<char>(0x80 | (v & 0x7F));
    while (n) track.push_back(buf[--n]);
  };
  for (const SEvent& e : events) {
    varLen(e.tick - last);
    last = e.tick;
    track += e.bytes;
  }
  // The end-of-track meta event follows the last event with a delta of 0.
  varLen(0);
  track += std::string{'\xFF', '\x2F', '\x00'};
  auto be32 = [](std::uint32_t v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
  };
  std::string out = "MThd" + be32(6) + std::string{'\0', '\0', '\0', '\1'} +
                    std::string{static_cast<char>(m_division >> 8), static_cast<char>(m_division & 0xFF)};
  out += "MTrk" + be32(static_cast<std::uint32_t>(track.size())) + track;
  return out;
}
