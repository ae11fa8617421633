#pragma once
// One short sound in memory: the `vaw` file rebuilt as a complete RIFF WAVE image (head, format
// block, data chunk, samples, then 8192 spare bytes that the decoders may write into).
// All buffers share one read buffer for compressed bodies, one Ogg Vorbis decoder and the cache
// of voice tables; the first buffer made creates them and the last one destroyed frees them.
//
// An Ogg Vorbis body that decodes to more than kLoadDecodeBytes is decoded at load only that
// far; a thread of its own decodes the rest into the image, which it then owns, while the sound
// may already play (the clips of InPlaceClip and WaveClip wait at the samples not yet written).
// The accessors of the whole image wait for that thread; the sizes are known at once.
//
// The `vaw` file: a 64-byte header whose byte 57 is the body kind ('0' plain PCM, '1' the 4-bit
// delta coding, anything else Ogg Vorbis), the 20-byte RIFF head (RIFF size at 4, format block
// size n at 16), the n-byte format block, then the body.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/CFileHandle.h"
#include "platform/audio/CPcmClip.h"

class COggVorbisDecoder;
class CVoiceTableCache;
struct SOggTail;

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
  // About 3.5 ms of decoding: 1.5 s at 44.1 kHz stereo, 6 s at the game's 22050 Hz mono.
  static constexpr int kLoadDecodeBytes = 256 * 1024;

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
  // The voice of that name from an open pack (a file or bytes in memory), found through the
  // table of its prefix already read. Takes the pack and closes it.
  bool LoadFromOpenPack(const char* name, CFileHandle pack);
  // Builds the image from an open file positioned at a `vaw`; entrySize is the size of the pack
  // entry, or -1 for a loose file. Takes the file and closes it.
  bool ParseVaw(CFileHandle file, long entrySize, const char* nameForMessages = "");

  // Both wait until the whole sound is decoded.
  const std::uint8_t* Image() const;
  const std::uint8_t* Samples() const;
  int SampleBytes() const { return m_sampleBytes; }
  int ImageSize() const { return m_imageSize; }
  int Capacity() const { return m_capacity; }
  // The bytes of the image that make a valid WAVE file: head, format block, data chunk.
  int PlayableBytes() const { return m_imageSize > 0 ? m_samplesOffset + m_sampleBytes : 0; }
  const std::uint8_t* Format() const { return m_format; }
  int GetLengthMs() const;
  const char* Name() const { return m_name; }

  // False while the tail of the sound is still being decoded.
  bool IsDecoded() const;
  void WaitUntilDecoded() const;
  // A sound decoded after its load plays in place: a clip of its samples as `channels` and
  // `rate`, which reads them as they are decoded. Null for a sound decoded completely at load
  // (play a copy of the image, as the image can be reused by the next load).
  PcmClipPtr InPlaceClip(int channels, int rate) const;
  // The clip of the wave route: the sound in its own format, in place or as a copy of the image.
  PcmClipPtr WaveClip(std::string& error) const;

  static int InstanceCount();
  static CVoiceTableCache* VoiceTables();
  // Pack files opened so far (tests).
  static int PackOpens();
  // Tails still being decoded, by every buffer (tests).
  static int BackgroundDecodes();

 private:
  void Forget();
  void DropTail();
  std::uint8_t* Area() const;

  int m_imageSize = 0;
  int m_capacity = 0;
  std::uint8_t m_format[kFormatBytes] = {};
  std::unique_ptr<std::uint8_t[]> m_image;
  // While set, the image area belongs to it (and to the clips playing it), not to m_image; it is
  // never reused: the next load takes a new area.
  std::shared_ptr<SOggTail> m_tail;
  int m_samplesOffset = 0;
  int m_sampleBytes = 0;
  char m_name[kNameSize] = {};
};
