/*
 * Reads a whole WAV file and returns one root-mean-square value per 50 ms frame. The channel count
 * and sample rate come from the fixed 44-byte header, and the samples after it are read as
 * little-endian signed 16-bit values.
 */
#pragma once
// Loudness of a 16-bit WAV capture (--audio-capture), frame by frame.
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/Endian.h"

// The root mean square of each 50 ms frame's samples.
inline std::vector<double> FrameLoudness(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  std::vector<double> out;
  if (bytes.size() < 44) return out;
  const auto* wav = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const unsigned channels = ReadLE16(wav + 22), rate = ReadLE32(wav + 24);
  // A frame holds rate/20 values for every channel: at 44100 Hz in stereo that is 2205 * 2 = 4410
  // values.
  const size_t perFrame = rate / 20 * channels;
  const std::uint8_t* samples = wav + 44;
  const size_t count = (bytes.size() - 44) / 2;
  // A partial frame at the end is dropped.
  for (size_t at = 0; at + perFrame <= count; at += perFrame) {
    double sum = 0;
    for (size_t i = 0; i < perFrame; ++i) {
      const double s = static_cast<std::int16_t>(ReadLE16(samples + 2 * (at + i)));
      sum += s * s;
    }
    out.push_back(std::sqrt(sum / double(perFrame)));
  }
  return out;
}
