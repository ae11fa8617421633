/*
 * Checks a standard MIDI file's header and every chunk and event against the file's bounds. While
 * doing so it gathers the format, the track count, the note-on count, the last tick of the longest
 * track and the tempo changes. Parse resets the object first, so a failure leaves nothing from an
 * earlier file. TickToMs then converts ticks with the tempo list, which Parse has sorted by tick.
 */
#include "platform/audio/CMidiFile.h"

#include <algorithm>
#include <cstring>

namespace {
// The first byte is widened before the 24-bit shift, so the shift does not overflow an int.
std::uint32_t Be32(const std::uint8_t* p) { return (std::uint32_t{p[0]} << 24) | (p[1] << 16) | (p[2] << 8) | p[3]; }
std::uint16_t Be16(const std::uint8_t* p) { return static_cast<std::uint16_t>((p[0] << 8) | p[1]); }

// A variable-length number of at most four bytes.
bool ReadVarLen(const std::uint8_t* p, std::size_t size, std::size_t& at, std::uint32_t& value) {
  value = 0;
  for (int i = 0; i < 4; ++i) {
    if (at >= size) return false;
    const std::uint8_t b = p[at++];
    // Seven bits come from each byte, and a set high bit means another byte follows; for example,
    // 0x81 0x00 gives 128. A fifth byte, or data that runs out, is a failure.
    value = (value << 7) | (b & 0x7F);
    if (!(b & 0x80)) return true;
  }
  return false;
}
}  // namespace

bool CMidiFile::Parse(const std::uint8_t* data, std::size_t size, std::string& error) {
  *this = CMidiFile{};
  if (!data || size < 14 || std::memcmp(data, "MThd", 4) != 0) {
    error = "not a standard MIDI file";
    return false;
  }
  if (size > kMaxFileBytes) {
    error = "MIDI file too large";
    return false;
  }
  const std::uint32_t headerLength = Be32(data + 4);
  // Since size is at least 14, size - 8 cannot wrap around.
  if (headerLength < 6 || headerLength > size - 8) {
    error = "damaged MIDI header";
    return false;
  }
  m_format = Be16(data + 8);
  const int declaredTracks = Be16(data + 10);
  const std::uint16_t division = Be16(data + 12);
  if (m_format > 2 || declaredTracks == 0) {
    error = "unsupported MIDI format";
    return false;
  }
  if (division & 0x8000) {
    // With the high bit set, the high byte is the negated frame rate, as an int8. For example,
    // 0xE8 gives 24 fps, and 40 ticks per frame make 960 ticks a second.
    const int fps = -static_cast<std::int8_t>(division >> 8);
    const int perFrame = division & 0xFF;
    if (fps <= 0 || perFrame == 0) {
      error = "bad MIDI time division";
      return false;
    }
    m_ticksPerSecond = (fps == 29 ? 29.97 : fps) * perFrame;
  } else {
    m_ticksPerQuarter = division;
    if (m_ticksPerQuarter == 0) {
      error = "bad MIDI time division";
      return false;
    }
  }
  std::size_t at = 8 + static_cast<std::size_t>(headerLength);
  // At most the declared number of "MTrk" chunks are parsed. Other chunk types are bounds-checked
  // and skipped without being counted.
  while (at + 8 <= size && m_trackCount < declaredTracks) {
    const std::uint32_t length = Be32(data + at + 4);
    if (length > size - at - 8) {
      error = "MIDI chunk runs past the end of the file";
      return false;
    }
    if (std::memcmp(data + at, "MTrk", 4) == 0) {
      if (!ParseTrack(data + at + 8, length, error)) return false;
      ++m_trackCount;
    }
    at += 8 + static_cast<std::size_t>(length);
  }
  if (m_trackCount == 0) {
    error = "MIDI file has no track";
    return false;
  }
  // Tracks are parsed one after another, so their tempo changes arrive out of tick order. A stable
  // sort keeps file order for equal ticks, and TickToMs then takes the later one.
  std::stable_sort(m_tempos.begin(), m_tempos.end(), [](const STempo& a, const STempo& b) { return a.tick < b.tick; });
  return true;
}

bool CMidiFile::ParseTrack(const std::uint8_t* p, std::size_t size, std::string& error) {
  std::size_t at = 0;
  std::uint32_t tick = 0;
  std::uint8_t status = 0;
  while (at < size) {
    std::uint32_t delta = 0;
    if (!ReadVarLen(p, size, at, delta) || at >= size) {
      error = "damaged MIDI event";
      return false;
    }
    // Ticks past 2^31 would not describe any real piece; stop such a track here.
    if (delta > 0x7FFFFFFFu - tick) {
      error = "MIDI track too long";
      return false;
    }
    tick += delta;
    std::uint8_t b = p[at];
    if (b & 0x80) {
      ++at;
      // Only channel status bytes are remembered for running status. Meta and system exclusive
      // events leave it as it was.
      if (b < 0xF0) status = b;
    } else if (status == 0) {
      error = "MIDI data without a status";
      return false;
    } else {
      b = status;
    }
    if (b == 0xFF) {
      // A track that ends right after its 0xFF byte is taken as complete.
      if (at >= size) break;
      const std::uint8_t type = p[at++];
      std::uint32_t length = 0;
      if (!ReadVarLen(p, size, at, length) || length > size - at) {
        error = "damaged MIDI meta event";
        return false;
      }
      if (type == 0x51 && length == 3) {
        const std::uint32_t micros = (p[at] << 16) | (p[at + 1] << 8) | p[at + 2];
        // Three bytes of microseconds per quarter note. A value of 0 is ignored, because TickToMs
        // would otherwise stop the clock.
        if (micros > 0) m_tempos.push_back({tick, micros});
      }
      at += length;
      // Type 0x2F ends the track, and any bytes after it in the chunk are ignored.
      if (type == 0x2F) break;
    } else if (b == 0xF0 || b == 0xF7) {
      std::uint32_t length = 0;
      if (!ReadVarLen(p, size, at, length) || length > size - at) {
        error = "damaged MIDI system exclusive event";
        return false;
      }
      at += length;
    } else if (b >= 0xF0) {
      error = "unexpected MIDI system message";
      return false;
    } else {
      const int kind = b & 0xF0;
      // Channel messages 0xC0 and 0xD0 carry one data byte; every other kind carries two.
      const std::size_t bytes = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
      if (bytes > size - at) {
        error = "MIDI event runs past its track";
        return false;
      }
      // A note-on with velocity 0 is not counted.
      if (kind == 0x90 && p[at + 1] > 0) ++m_notes;
      at += bytes;
    }
  }
  m_endTick = std::max(m_endTick, tick);
  return true;
}

double CMidiFile::TickToMs(std::uint32_t tick) const {
  if (m_ticksPerSecond > 0) return tick * 1000.0 / m_ticksPerSecond;
  if (m_ticksPerQuarter <= 0) return 0;
  double ms = 0;
  std::uint32_t last = 0, micros = 500000;  // 120 beats a minute until told otherwise
  for (const STempo& t : m_tempos) {
    if (t.tick >= tick) break;
    ms += static_cast<double>(t.tick - last) * micros / 1000.0 / m_ticksPerQuarter;
    last = t.tick;
    micros = t.microsPerQuarter;
  }
  // With 480 ticks a quarter and a change to 1,000,000 µs at tick 960, tick 1440 gives 960 ×
  // 500000 / 1000 / 480 = 1000 ms plus 480 × 1000000 / 1000 / 480 = 1000 ms, so 2000 ms.
  ms += static_cast<double>(tick - last) * micros / 1000.0 / m_ticksPerQuarter;
  return ms;
}
