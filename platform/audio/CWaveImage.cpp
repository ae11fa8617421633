#include "platform/audio/CWaveImage.h"

#include <cstring>

#include "platform/Endian.h"

namespace {

// The per-sample conversion takes the same branch for every sample: the fuzzers' coverage tracing
// leaves it out (it would only slow them), and it stays a function of its own for that.
#if defined(__clang__)
#define ORVALLE_NO_COVERAGE __attribute__((no_sanitize("coverage")))
#else
#define ORVALLE_NO_COVERAGE
#endif

[[gnu::noinline]] ORVALLE_NO_COVERAGE void ConvertSamples(const std::uint8_t* samples, std::size_t count, int bitsPerSample, std::int16_t* out) {
  if (bitsPerSample == 16) {
    for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<std::int16_t>(ReadLE16(samples + 2 * i));
  } else {
    for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<std::int16_t>((samples[i] - 128) << 8);
  }
}
}  // namespace

bool CWaveImage::Locate(const std::uint8_t* data, std::size_t size, SFormat& format, std::size_t& samplesAt,
                        std::size_t& sampleBytes, std::string& error) {
  if (!data || size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
    error = "not a RIFF WAVE file";
    return false;
  }
  format = SFormat{};
  bool haveFormat = false, haveSamples = false;
  sampleBytes = 0;
  std::size_t at = 12;
  while (at + 8 <= size) {
    const std::uint32_t chunk = ReadLE32(data + at + 4);
    const std::uint8_t* body = data + at + 8;
    const std::size_t left = size - at - 8;
    if (std::memcmp(data + at, "fmt ", 4) == 0) {
      if (chunk < 16 || chunk > left) {
        error = "damaged format chunk";
        return false;
      }
      format.formatTag = ReadLE16(body);
      format.channels = ReadLE16(body + 2);
      format.rate = static_cast<int>(ReadLE32(body + 4));
      format.blockAlign = ReadLE16(body + 12);
      format.bitsPerSample = ReadLE16(body + 14);
      // The extensible form carries plain PCM as its sub-format.
      if (format.formatTag == 0xFFFE && chunk >= 26) format.formatTag = ReadLE16(body + 24);
      haveFormat = true;
    } else if (std::memcmp(data + at, "data", 4) == 0) {
      samplesAt = at + 8;
      sampleBytes = chunk < left ? chunk : left;
      haveSamples = true;
      break;
    }
    if (chunk > left) break;
    // Odd chunks are padded to an even size; writers that forgot the pad byte are read too.
    std::size_t next = at + 8 + static_cast<std::size_t>(chunk);
    if ((chunk & 1) && !(next + 4 <= size && std::memcmp(data + next, "data", 4) == 0)) ++next;
    at = next;
  }
  if (!haveFormat || !haveSamples) {
    error = haveFormat ? "no data chunk" : "no format chunk";
    return false;
  }
  if (format.formatTag != 1 || (format.channels != 1 && format.channels != 2) ||
      (format.bitsPerSample != 8 && format.bitsPerSample != 16) || format.rate < 1000 || format.rate > 384000) {
    error = "unsupported format (plain PCM of 8 or 16 bits, one or two channels only)";
    return false;
  }
  return true;
}

PcmClipPtr CWaveImage::Decode(const std::uint8_t* data, std::size_t size, std::string& error, SFormat* formatOut) {
  SFormat format;
  std::size_t samplesAt = 0, sampleBytes = 0;
  if (!Locate(data, size, format, samplesAt, sampleBytes, error)) return nullptr;
  const std::uint8_t* samples = data + samplesAt;
  auto clip = std::make_shared<CPcmClip>();
  clip->channels = format.channels;
  clip->rate = format.rate;
  const int bytesPerFrame = format.channels * format.bitsPerSample / 8;
  const std::size_t frames = sampleBytes / bytesPerFrame;
  const std::size_t count = frames * format.channels;
  clip->samples.resize(count);
  // A plain pointer for the per-sample loops: the clip's vector is reached through the shared
  // pointer, and neither is inlined in every build.
  ConvertSamples(samples, count, format.bitsPerSample, clip->samples.data());
  if (formatOut) *formatOut = format;
  return clip;
}
