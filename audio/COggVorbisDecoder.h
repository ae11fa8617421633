#pragma once
// Decodes an Ogg Vorbis stream held in memory into 16-bit samples in memory (channels
// interleaved), fed to libogg 4096 bytes at a time. Problems are written to the debug output
// only; what was decoded before a problem is kept. The output never passes the given room.
// A stream can be decoded whole (Decode) or in steps (Open, then Read until Ended): the steps
// give the same samples, in the same order, as the whole.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <ogg/ogg.h>
#include <vorbis/codec.h>

class COggVorbisDecoder {
 public:
  COggVorbisDecoder() = default;
  ~COggVorbisDecoder() { Clear(); }
  COggVorbisDecoder(const COggVorbisDecoder&) = delete;
  COggVorbisDecoder& operator=(const COggVorbisDecoder&) = delete;

  // Answers the bytes written to out.
  std::size_t Decode(const std::uint8_t* source, std::size_t sourceBytes, std::uint8_t* out, std::size_t outCapacity);

  // Reads the three headers; false (with the state cleared) when the stream cannot be decoded.
  // The source must stay readable until Ended, or until KeepInput.
  bool Open(const std::uint8_t* source, std::size_t sourceBytes);
  // Appends whole frames to out, at most `room` bytes; answers the bytes written. Fewer than the
  // room only when the stream ended (or the room holds no whole frame).
  std::size_t Read(std::uint8_t* out, std::size_t room);
  bool Ended() const { return m_ended; }
  // Copies the input not yet fed, so that the caller's source may be reused.
  void KeepInput();
  // Messages go to this list instead of the debug output (a decoder running off the main thread).
  void CollectMessages(std::vector<std::string>* messages) { m_messages = messages; }
  void Close() { Clear(); }

  int Channels() const { return m_channels; }
  long Rate() const { return m_rate; }

 private:
  std::size_t Feed();
  void Clear();
  void Say(const char* text);

  ogg_sync_state m_sync{};
  ogg_stream_state m_stream{};
  vorbis_info m_info{};
  vorbis_comment m_comment{};
  vorbis_dsp_state m_dsp{};
  vorbis_block m_block{};
  bool m_syncOpen = false, m_streamOpen = false, m_infoOpen = false, m_dspOpen = false, m_blockOpen = false;
  const std::uint8_t* m_source = nullptr;
  std::size_t m_remaining = 0;
  std::vector<std::uint8_t> m_keptInput;
  std::vector<std::string>* m_messages = nullptr;
  int m_channels = 0;
  long m_rate = 0;
  int m_step = 1;
  // Where the decoding loop stands between two Reads.
  bool m_inPage = false;  // the packets of the last page are being taken
  bool m_pageEos = false;
  bool m_ended = true;
};
