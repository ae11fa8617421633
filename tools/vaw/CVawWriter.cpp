#include "tools/vaw/CVawWriter.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "audio/CDeltaCodec.h"
#include "audio/CWaveBuffer.h"
#include "platform/audio/CWaveImage.h"
#include "tools/vaw/COggVorbisEncoder.h"

namespace {
void Put32(std::string& s, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (8 * i));
}
void Put16(std::string& s, std::size_t at, std::uint32_t v) {
  s[at] = static_cast<char>(v);
  s[at + 1] = static_cast<char>(v >> 8);
}

std::string Header(char kind, std::uint32_t bodyBytes) {
  std::string h(64, '\0');
  std::memcpy(h.data(), "ORVALLE SOUND", 13);
  Put32(h, 32, bodyBytes);
  h[57] = kind;
  return h;
}

// RIFF head and a 16-byte PCM format block for a WAVE file whose data holds dataBytes.
std::string RiffAndFormat(const CPcmClip& clip, std::uint32_t dataBytes) {
  std::string s(20 + 16, '\0');
  std::memcpy(s.data(), "RIFF", 4);
  Put32(s, 4, 4 + 8 + 16 + 8 + dataBytes);
  std::memcpy(s.data() + 8, "WAVEfmt ", 8);
  Put32(s, 16, 16);
  Put16(s, 20, 1);
  Put16(s, 22, static_cast<std::uint32_t>(clip.channels));
  Put32(s, 24, static_cast<std::uint32_t>(clip.rate));
  Put32(s, 28, static_cast<std::uint32_t>(clip.rate * clip.channels * 2));
  Put16(s, 32, static_cast<std::uint32_t>(clip.channels * 2));
  Put16(s, 34, 16);
  return s;
}

std::string DataChunk(const CPcmClip& clip) {
  std::string s(8 + clip.samples.size() * 2, '\0');
  std::memcpy(s.data(), "data", 4);
  Put32(s, 4, static_cast<std::uint32_t>(clip.samples.size() * 2));
  for (std::size_t i = 0; i < clip.samples.size(); ++i) Put16(s, 8 + 2 * i, static_cast<std::uint16_t>(clip.samples[i]));
  return s;
}
}  // namespace

std::string CVawWriter::Build(char kind, const CPcmClip& clip, std::string& error, float oggQuality) {
  if (clip.channels < 1 || clip.channels > 2 || clip.rate < 1000) {
    error = "only one or two channels of 16-bit PCM can be written";
    return {};
  }
  CPcmClip body = clip;
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(body.samples.size() * 2);
  if (dataBytes > CWaveBuffer::kMaxRiffSize - 64) {
    error = "sound too long";
    return {};
  }
  if (kind == '0') {
    const std::string chunk = DataChunk(body);
    return Header(kind, static_cast<std::uint32_t>(20 + 16 + chunk.size())) + RiffAndFormat(body, dataBytes) + chunk;
  }
  if (kind == '1') {
    // The coding has no step of exactly 32768; should the data header need one, a silent sample
    // more changes the header's count.
    for (int attempt = 0; attempt < 2; ++attempt) {
      const std::string chunk = DataChunk(body);
      std::vector<std::uint16_t> values(chunk.size() / 2);
      for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<std::uint16_t>(static_cast<std::uint8_t>(chunk[2 * i]) |
                                               (static_cast<std::uint8_t>(chunk[2 * i + 1]) << 8));
      const std::string coded = CDeltaCodec::Encode(values.data(), values.size());
      std::uint8_t check[8];
      if (CDeltaCodec::Decode(reinterpret_cast<const std::uint8_t*>(coded.data()), coded.size(), check, 8) == 8 &&
          std::memcmp(check, chunk.data(), 8) == 0) {
        const std::uint32_t size = static_cast<std::uint32_t>(body.samples.size() * 2);
        return Header(kind, static_cast<std::uint32_t>(20 + 16 + coded.size())) + RiffAndFormat(body, size) + coded;
      }
      body.samples.insert(body.samples.end(), body.channels, 0);
    }
    error = "the delta coding cannot carry this sound";
    return {};
  }
  const std::string ogg = COggVorbisEncoder::Encode(body, oggQuality);
  if (ogg.empty()) {
    error = "the Ogg Vorbis encoder refused the sound";
    return {};
  }
  std::string dataHeader(8, '\0');
  std::memcpy(dataHeader.data(), "data", 4);
  Put32(dataHeader, 4, dataBytes);
  return Header(kind, static_cast<std::uint32_t>(20 + 16 + 8 + ogg.size())) + RiffAndFormat(body, dataBytes) +
         dataHeader + ogg;
}

PcmClipPtr CVawWriter::Read(const std::string& bytes, std::string& error, char* kind) {
  if (bytes.size() < 64) {
    error = "file too short";
    return nullptr;
  }
  if (kind) *kind = bytes[57];
  std::FILE* f = fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb");
  if (!f) {
    error = "cannot read";
    return nullptr;
  }
  CWaveBuffer buffer;
  if (!buffer.ParseVaw(f, -1, "input")) {
    error = "not a readable vaw file";
    return nullptr;
  }
  return CWaveImage::Decode(buffer.Image(), static_cast<std::size_t>(buffer.PlayableBytes()), error);
}
