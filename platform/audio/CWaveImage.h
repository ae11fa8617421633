#pragma once
// Reads a RIFF WAVE file held in memory (the sound images of the wave route, CD tracks, tools).
// Plain PCM of 8 or 16 bits, one or two channels; the chunks are walked within the given size,
// and a data chunk longer than the bytes present is cut to them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/audio/CPcmClip.h"

class CWaveImage {
 public:
  struct SFormat {
    int formatTag = 0, channels = 0, rate = 0, bitsPerSample = 0, blockAlign = 0;
  };
  // The clip, or nullptr with a reason in error.
  static PcmClipPtr Decode(const std::uint8_t* data, std::size_t size, std::string& error,
                           SFormat* format = nullptr);
  // The format and where the samples lie, read from the chunk headers only (the samples may
  // still be being written). False, with a reason in error, for what Decode refuses.
  static bool Locate(const std::uint8_t* data, std::size_t size, SFormat& format, std::size_t& samplesAt,
                     std::size_t& sampleBytes, std::string& error);
};
