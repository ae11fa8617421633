/*
 * Turns a clip into a vaw file and back. Build checks the clip, then prepends the 64-byte Header
 * and the RIFF head and format block (RiffAndFormat) to one of three bodies: the plain data chunk,
 * the same chunk in the delta coding, or a data chunk header followed by an Ogg Vorbis stream.
 * Read lets CWaveBuffer parse a whole file held in memory and CWaveImage decode its sound,
 * reporting the kind byte on the way.
 */
#include "tools/vaw/CVawWriter.h"

#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "audio/CDeltaCodec.h"
#include "audio/CWaveBuffer.h"
#include "platform/CFileHandle.h"
#include "platform/Endian.h"
#include "platform/audio/CWaveImage.h"
#include "tools/vaw/COggVorbisEncoder.h"

namespace {
// The tag padded with zeros to 32 bytes, the body size as little-endian 32 bits in bytes 32 to 35,
// zeros to 64 bytes, and the kind in byte 57.
std::string Header(char kind, std::uint32_t bodyBytes) {
  std::string h("ORVALLE SOUND");
  h.resize(32, '\0');
  AppendLE32(h, bodyBytes);
  h.resize(64, '\0');
  h[57] = kind;
  return h;
}

// RIFF head and a 16-byte PCM format block for a WAVE file whose data holds dataBytes.
std::string RiffAndFormat(const CPcmClip& clip, std::uint32_t dataBytes) {
  std::string s("RIFF");
  // 4 for "WAVE", 8 for the fmt chunk header, 16 for the format block and 8 for the data chunk
  // header: 1000 mono samples (2000 bytes) give 2036.
  AppendLE32(s, 4 + 8 + 16 + 8 + dataBytes);
  s += "WAVEfmt ";
  AppendLE32(s, 16);
  AppendLE16(s, 1);
  AppendLE16(s, static_cast<std::uint16_t>(clip.channels));
  AppendLE32(s, static_cast<std::uint32_t>(clip.rate));
  // The byte rate: 22050 Hz mono gives 44100, stereo 88200.
  AppendLE32(s, static_cast<std::uint32_t>(clip.rate * clip.channels * 2));
  AppendLE16(s, static_cast<std::uint16_t>(clip.channels * 2));
  AppendLE16(s, 16);
  return s;
}

std::string DataChunk(const CPcmClip& clip) {
  std::string s("data");
  s.reserve(8 + clip.samples.size() * 2);
  AppendLE32(s, static_cast<std::uint32_t>(clip.samples.size() * 2));
  for (const std::int16_t v : clip.samples) AppendLE16(s, static_cast<std::uint16_t>(v));
  return s;
}
}  // namespace

std::string CVawWriter::Build(char kind, const CPcmClip& clip, std::string& error, float oggQuality) {
  // A clip below 1000 Hz is also refused, though the message names only the channels.
  if (clip.channels < 1 || clip.channels > 2 || clip.rate < 1000) {
    error = "only one or two channels of 16-bit PCM can be written";
    return {};
  }
  CPcmClip body = clip;
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(body.samples.size() * 2);
  // The data must leave 64 bytes below CWaveBuffer::kMaxRiffSize.
  if (dataBytes > CWaveBuffer::kMaxRiffSize - 64) {
    error = "sound too long";
    return {};
  }
  if (kind == '0') {
    const std::string chunk = DataChunk(body);
    // The body size counts 20 bytes of RIFF head and fmt chunk header, the 16-byte format block
    // and the data chunk with its own 8-byte header.
    return Header(kind, static_cast<std::uint32_t>(20 + 16 + chunk.size())) + RiffAndFormat(body, dataBytes) + chunk;
  }
  if (kind == '1') {
    // The coding has no step of exactly 32768; should the data header need one, a silent sample
    // more changes the header's count.
    for (int attempt = 0; attempt < 2; ++attempt) {
      const std::string chunk = DataChunk(body);
      // The whole data chunk, its "data" tag and size included, is read as little-endian 16-bit
      // words and delta coded.
      std::vector<std::uint16_t> values(chunk.size() / 2);
      const auto* bytes = reinterpret_cast<const std::uint8_t*>(chunk.data());
      for (std::size_t i = 0; i < values.size(); ++i) values[i] = ReadLE16(bytes + 2 * i);
      const std::string coded = CDeltaCodec::Encode(values.data(), values.size());
      std::uint8_t check[8];
      // Only the first 8 decoded bytes are checked: when they do not come back as the data chunk
      // header, a silent frame (one zero per channel) is appended and the coding tried once more
      // with the changed size.
      if (CDeltaCodec::Decode(reinterpret_cast<const std::uint8_t*>(coded.data()), coded.size(), check, 8) == 8 &&
          std::memcmp(check, chunk.data(), 8) == 0) {
        // The size is counted again because the clip may have grown by a silent frame.
        const std::uint32_t size = static_cast<std::uint32_t>(body.samples.size() * 2);
        return Header(kind, static_cast<std::uint32_t>(20 + 16 + coded.size())) + RiffAndFormat(body, size) + coded;
      }
      body.samples.insert(body.samples.end(), body.channels, 0);
    }
    error = "the delta coding cannot carry this sound";
    return {};
  }
  // Every other kind letter gets an Ogg Vorbis body.
  const std::string ogg = COggVorbisEncoder::Encode(body, oggQuality);
  if (ogg.empty()) {
    error = "the Ogg Vorbis encoder refused the sound";
    return {};
  }
  std::string dataHeader("data");
  AppendLE32(dataHeader, dataBytes);
  // The extra 8 counts the data chunk header written before the Ogg stream; its size is that of
  // the PCM data, not of the stream.
  return Header(kind, static_cast<std::uint32_t>(20 + 16 + 8 + ogg.size())) + RiffAndFormat(body, dataBytes) +
         dataHeader + ogg;
}

PcmClipPtr CVawWriter::Read(const std::string& bytes, std::string& error, char* kind) {
  if (bytes.size() < 64) {
    error = "file too short";
    return nullptr;
  }
  // The kind is reported before the file is parsed, so the caller gets byte 57 even when decoding
  // then fails.
  if (kind) *kind = bytes[57];
  // fmemopen lets the in-memory bytes be read through a FILE; the CFileHandle owning it is moved
  // into ParseVaw.
  CFileHandle f(fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb"));
  if (!f) {
    error = "cannot read";
    return nullptr;
  }
  CWaveBuffer buffer;
  if (!buffer.ParseVaw(std::move(f), -1, "input")) {
    error = "not a readable vaw file";
    return nullptr;
  }
  return CWaveImage::Decode(buffer.Image(), static_cast<std::size_t>(buffer.PlayableBytes()), error);
}
