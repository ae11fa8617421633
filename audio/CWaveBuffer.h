#pragma once
// One short sound in memory: the `vaw` file rebuilt as a complete RIFF WAVE image (head, format
// block, data chunk, samples, then 8192 spare bytes that the decoders may write into).
// All buffers share one read buffer for compressed bodies, one Ogg Vorbis decoder and the cache
// of voice tables; the first buffer made creates them and the last one destroyed frees them.
//
// The `vaw` file: a 64-byte header whose byte 57 is the body kind ('0' plain PCM, '1' the 4-bit
// delta coding, anything else Ogg Vorbis), the 20-byte RIFF head (RIFF size at 4, format block
// size n at 16), the n-byte format block, then the body.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

class COggVorbisDecoder;
class CVoiceTableCache;

class CWaveBuffer {
 public:
  static constexpr int kReadBufferBytes = 1638400;
  static constexpr int kSpareBytes = 8192;
  static constexpr int kHeaderBytes = 64;
  static constexpr int kKindOffset = 57;
  static constexpr int kRiffHeadBytes = 20;
  static constexpr int kFormatBytes = 18;
  static constexpr int kNameSize = 256;
  // Bounds that keep damaged files from asking for absurd areas.
  static constexpr int kMinFormatBlock = 16;
  static constexpr int kMaxFormatBlock = 1024;
  static constexpr std::uint32_t kMaxRiffSize = 64u * 1024 * 1024;

  CWaveBuffer();
  ~CWaveBuffer();
  CWaveBuffer(const CWaveBuffer&) = delete;
  CWaveBuffer& operator=(const CWaveBuffer&) = delete;

  // A request smaller than the capacity keeps the present area; otherwise a new area of exactly
  // the requested size replaces it.
  bool CreateBuffer(int bytes);
  // "vaw\<name>.vaw"; the name may begin with a folder ("se\door").
  bool LoadFile(const char* name);
  // A voice from its pack "<voiceDirectory>\<prefix>.vpk", found through "cdvaw\<prefix>.vtb".
  // Loading the name already held succeeds at once.
  bool LoadFromPack(const char* name, const std::string& voiceDirectory = "cdvaw");
  // Builds the image from an open file positioned at a `vaw`; entrySize is the size of the pack
  // entry, or -1 for a loose file. Closes the file.
  bool ParseVaw(std::FILE* file, long entrySize, const char* nameForMessages = "");

  const std::uint8_t* Image() const { return m_image.get(); }
  const std::uint8_t* Samples() const { return m_image ? m_image.get() + m_samplesOffset : nullptr; }
  int SampleBytes() const { return m_sampleBytes; }
  int ImageSize() const { return m_imageSize; }
  int Capacity() const { return m_capacity; }
  // The bytes of the image that make a valid WAVE file: head, format block, data chunk.
  int PlayableBytes() const { return m_imageSize > 0 ? m_samplesOffset + m_sampleBytes : 0; }
  const std::uint8_t* Format() const { return m_format; }
  int GetLengthMs() const;
  const char* Name() const { return m_name; }

  static int InstanceCount();
  static CVoiceTableCache* VoiceTables();
  // Pack files opened so far (tests).
  static int PackOpens();

 private:
  void Forget();

  int m_imageSize = 0;
  int m_capacity = 0;
  std::uint8_t m_format[kFormatBytes] = {};
  std::unique_ptr<std::uint8_t[]> m_image;
  int m_samplesOffset = 0;
  int m_sampleBytes = 0;
  char m_name[kNameSize] = {};
};
