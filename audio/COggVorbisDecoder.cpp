#include "audio/COggVorbisDecoder.h"

#include <algorithm>
#include <cstring>

#include "platform/CPlatform.h"

namespace {
constexpr std::size_t kFeedBytes = 4096;
}

void COggVorbisDecoder::Clear() {
  if (m_streamOpen) ogg_stream_clear(&m_stream);
  if (m_blockOpen) vorbis_block_clear(&m_block);
  if (m_dspOpen) vorbis_dsp_clear(&m_dsp);
  if (m_infoOpen) {
    vorbis_comment_clear(&m_comment);
    vorbis_info_clear(&m_info);
  }
  if (m_syncOpen) ogg_sync_clear(&m_sync);
  m_syncOpen = m_streamOpen = m_infoOpen = m_dspOpen = m_blockOpen = false;
}

std::size_t COggVorbisDecoder::Feed() {
  const std::size_t n = std::min(kFeedBytes, m_remaining);
  char* buffer = ogg_sync_buffer(&m_sync, static_cast<long>(kFeedBytes));
  if (!buffer) return 0;
  if (n) std::memcpy(buffer, m_source, n);
  ogg_sync_wrote(&m_sync, static_cast<long>(n));
  m_source += n;
  m_remaining -= n;
  return n;
}

std::size_t COggVorbisDecoder::Decode(const std::uint8_t* source, std::size_t sourceBytes, std::uint8_t* out,
                                      std::size_t outCapacity) {
  Clear();
  m_channels = 0;
  m_rate = 0;
  if (!source || !out) return 0;
  m_source = source;
  m_remaining = sourceBytes;
  ogg_sync_init(&m_sync);
  m_syncOpen = true;

  ogg_page page;
  ogg_packet packet;
  const std::size_t first = Feed();
  if (ogg_sync_pageout(&m_sync, &page) != 1) {
    if (first == kFeedBytes) DebugOutput("Must not be Vorbis data");
    Clear();
    return 0;
  }
  ogg_stream_init(&m_stream, ogg_page_serialno(&page));
  m_streamOpen = true;
  vorbis_info_init(&m_info);
  vorbis_comment_init(&m_comment);
  m_infoOpen = true;
  if (ogg_stream_pagein(&m_stream, &page) < 0) {
    DebugOutput("Error reading first page of Ogg bitstream data.\n");
    Clear();
    return 0;
  }
  if (ogg_stream_packetout(&m_stream, &packet) != 1) {
    DebugOutput("Error reading initial header packet.\n");
    Clear();
    return 0;
  }
  if (vorbis_synthesis_headerin(&m_info, &m_comment, &packet) < 0) {
    DebugOutput("This Ogg bitstream does not contain Vorbis ");
    Clear();
    return 0;
  }

  int headers = 0;
  while (headers < 2) {
    const int r = ogg_sync_pageout(&m_sync, &page);
    if (r == 0) {
      if (Feed() == 0) {
        DebugOutput("End of file before finding all Vorbis headers!\n");
        Clear();
        return 0;
      }
      continue;
    }
    if (r < 0) continue;
    ogg_stream_pagein(&m_stream, &page);
    while (headers < 2) {
      const int result = ogg_stream_packetout(&m_stream, &packet);
      if (result == 0) break;
      if (result < 0 || vorbis_synthesis_headerin(&m_info, &m_comment, &packet) < 0) {
        DebugOutput("Corrupt secondary header.  Exiting.\n");
        Clear();
        return 0;
      }
      ++headers;
    }
  }

  m_channels = m_info.channels;
  m_rate = m_info.rate;
  if (m_channels < 1) {
    Clear();
    return 0;
  }
  const int step = std::max(1, 4096 / m_channels);
  if (vorbis_synthesis_init(&m_dsp, &m_info) != 0) {
    Clear();
    return 0;
  }
  m_dspOpen = true;
  vorbis_block_init(&m_dsp, &m_block);
  m_blockOpen = true;

  std::size_t written = 0;
  const std::size_t frameBytes = static_cast<std::size_t>(m_channels) * 2;
  bool full = false, ended = false;
  while (!full && !ended) {
    const int r = ogg_sync_pageout(&m_sync, &page);
    if (r == 0) {
      if (Feed() == 0) break;
      continue;
    }
    if (r < 0) {
      DebugOutput("Corrupt or missing data in bitstream");
      continue;
    }
    ogg_stream_pagein(&m_stream, &page);
    for (;;) {
      const int result = ogg_stream_packetout(&m_stream, &packet);
      if (result == 0) break;
      if (result < 0) continue;
      if (vorbis_synthesis(&m_block, &packet) == 0) vorbis_synthesis_blockin(&m_dsp, &m_block);
      float** pcm = nullptr;
      int samples = 0;
      while (!full && (samples = vorbis_synthesis_pcmout(&m_dsp, &pcm)) > 0) {
        int take = std::min(samples, step);
        const std::size_t room = (outCapacity - written) / frameBytes;
        if (static_cast<std::size_t>(take) > room) {
          take = static_cast<int>(room);
          full = true;
        }
        for (int i = 0; i < take; ++i) {
          for (int c = 0; c < m_channels; ++c) {
            // Held within the 16-bit range (a damaged stream may give anything, NaN included),
            // then truncated toward zero.
            float f = pcm[c][i] * 32767.0f;
            if (!(f > -32768.0f)) f = -32768.0f;
            if (f > 32767.0f) f = 32767.0f;
            const int v = static_cast<int>(f);
            out[written++] = static_cast<std::uint8_t>(v);
            out[written++] = static_cast<std::uint8_t>(v >> 8);
          }
        }
        vorbis_synthesis_read(&m_dsp, take);
      }
      if (full) break;
    }
    if (ogg_page_eos(&page)) ended = true;
  }
  Clear();
  return written;
}
