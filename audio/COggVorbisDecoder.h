#pragma once
// Decodes an Ogg Vorbis stream held in memory into 16-bit samples in memory (channels
// interleaved), fed to libogg 4096 bytes at a time. Problems are written to the debug output
// only; what was decoded before a problem is kept. The output never passes the given room.
#include <cstddef>
#include <cstdint>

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
  int Channels() const { return m_channels; }
  long Rate() const { return m_rate; }

 private:
  std::size_t Feed();
  void Clear();

  ogg_sync_state m_sync{};
  ogg_stream_state m_stream{};
  vorbis_info m_info{};
  vorbis_comment m_comment{};
  vorbis_dsp_state m_dsp{};
  vorbis_block m_block{};
  bool m_syncOpen = false, m_streamOpen = false, m_infoOpen = false, m_dspOpen = false, m_blockOpen = false;
  const std::uint8_t* m_source = nullptr;
  std::size_t m_remaining = 0;
  int m_channels = 0;
  long m_rate = 0;
};
