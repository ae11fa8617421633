/*
 * Decodes Ogg Vorbis held in memory into interleaved little-endian 16-bit PCM with libogg and
 * libvorbis. Open feeds the input into the sync layer 4096 bytes at a time, reads the three Vorbis
 * headers and sets up the dsp and block state. Read then pulls pages, packets and PCM until the
 * output is full or the stream ends; a later call continues where the last one stopped. The *Open
 * flags record which library structures are live, so Clear releases exactly those. Decode is a
 * one-shot Open, Read and Clear; KeepInput copies the unread input so the caller's buffer need not
 * outlive the decoder.
 */
#include "audio/COggVorbisDecoder.h"

#include <algorithm>
#include <cstring>

#include "platform/CPlatform.h"
#include "platform/Endian.h"

namespace {
constexpr std::size_t kFeedBytes = 4096;
}

// Block is cleared before dsp, and dsp before info, as libvorbis requires; comment and info are
// cleared together because Open initialises them together.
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
  // Setting m_ended makes any Read after Clear answer 0.
  m_ended = true;
  m_keptInput.clear();
  m_keptInput.shrink_to_fit();
  m_source = nullptr;
  m_remaining = 0;
}

// Messages go to the attached list when there is one, otherwise to debug output.
void COggVorbisDecoder::Say(const char* text) {
  if (m_messages)
    m_messages->emplace_back(text);
  else
    DebugOutput(text);
}

std::size_t COggVorbisDecoder::Feed() {
  const std::size_t n = std::min(kFeedBytes, m_remaining);
  // A full 4096-byte buffer is always requested; writing 0 bytes at the end of the input is how
  // callers learn the input is used up.
  char* buffer = ogg_sync_buffer(&m_sync, static_cast<long>(kFeedBytes));
  if (!buffer) return 0;
  if (n) std::memcpy(buffer, m_source, n);
  ogg_sync_wrote(&m_sync, static_cast<long>(n));
  m_source += n;
  m_remaining -= n;
  return n;
}

void COggVorbisDecoder::KeepInput() {
  // Only the unread remainder is copied, and m_source is re-pointed into the decoder's own copy.
  if (!m_source || m_source == m_keptInput.data()) return;
  std::vector<std::uint8_t> rest(m_source, m_source + m_remaining);
  m_keptInput.swap(rest);
  m_source = m_keptInput.data();
}

std::size_t COggVorbisDecoder::Decode(const std::uint8_t* source, std::size_t sourceBytes, std::uint8_t* out,
                                      std::size_t outCapacity) {
  // A null output area resets the decoder and its format.
  if (!out) {
    Clear();
    m_channels = 0;
    m_rate = 0;
    return 0;
  }
  // Open has already cleared its state when it fails.
  if (!Open(source, sourceBytes)) return 0;
  const std::size_t written = Read(out, outCapacity);
  Clear();
  return written;
}

bool COggVorbisDecoder::Open(const std::uint8_t* source, std::size_t sourceBytes) {
  Clear();
  m_channels = 0;
  m_rate = 0;
  if (!source) return false;
  m_source = source;
  m_remaining = sourceBytes;
  ogg_sync_init(&m_sync);
  m_syncOpen = true;

  ogg_page page;
  ogg_packet packet;
  const std::size_t first = Feed();
  // The first page must appear in the first feed; a short input, say 100 bytes with no page, fails
  // without a message.
  if (ogg_sync_pageout(&m_sync, &page) != 1) {
    if (first == kFeedBytes) Say("Must not be Vorbis data");
    Clear();
    return false;
  }
  ogg_stream_init(&m_stream, ogg_page_serialno(&page));
  m_streamOpen = true;
  vorbis_info_init(&m_info);
  vorbis_comment_init(&m_comment);
  m_infoOpen = true;
  if (ogg_stream_pagein(&m_stream, &page) < 0) {
    Say("Error reading first page of Ogg bitstream data.\n");
    Clear();
    return false;
  }
  if (ogg_stream_packetout(&m_stream, &packet) != 1) {
    Say("Error reading initial header packet.\n");
    Clear();
    return false;
  }
  if (vorbis_synthesis_headerin(&m_info, &m_comment, &packet) < 0) {
    Say("This Ogg bitstream does not contain Vorbis ");
    Clear();
    return false;
  }

  // After the identification header come exactly two more header packets (comment and setup).
  int headers = 0;
  while (headers < 2) {
    const int r = ogg_sync_pageout(&m_sync, &page);
    if (r == 0) {
      if (Feed() == 0) {
        Say("End of file before finding all Vorbis headers!\n");
        Clear();
        return false;
      }
      continue;
    }
    // A negative result means bytes were skipped to resync, so the loop simply tries again.
    if (r < 0) continue;
    ogg_stream_pagein(&m_stream, &page);
    while (headers < 2) {
      const int result = ogg_stream_packetout(&m_stream, &packet);
      if (result == 0) break;
      if (result < 0 || vorbis_synthesis_headerin(&m_info, &m_comment, &packet) < 0) {
        Say("Corrupt secondary header.  Exiting.\n");
        Clear();
        return false;
      }
      ++headers;
    }
  }

  m_channels = m_info.channels;
  m_rate = m_info.rate;
  if (m_channels < 1) {
    Clear();
    return false;
  }
  // m_step caps the frames copied per pass: 2048 for stereo.
  m_step = std::max(1, 4096 / m_channels);
  if (vorbis_synthesis_init(&m_dsp, &m_info) != 0) {
    Clear();
    return false;
  }
  m_dspOpen = true;
  vorbis_block_init(&m_dsp, &m_block);
  m_blockOpen = true;
  // Audio packets left on the last header page wait until the next page is taken, as they
  // always have: a stream that ends there gives no samples.
  m_inPage = false;
  m_pageEos = false;
  m_ended = false;
  return true;
}

std::size_t COggVorbisDecoder::Read(std::uint8_t* out, std::size_t room) {
  if (!out || m_ended) return 0;
  // A frame is one 16-bit sample per channel: 4 bytes for stereo.
  const std::size_t frameBytes = static_cast<std::size_t>(m_channels) * 2;
  std::size_t written = 0;
  ogg_page page;
  ogg_packet packet;
  while (!m_ended) {
    if (!m_inPage) {
      const int r = ogg_sync_pageout(&m_sync, &page);
      if (r == 0) {
        // With no whole page left and nothing more to feed, the stream has ended.
        if (Feed() == 0) m_ended = true;
        continue;
      }
      if (r < 0) {
        Say("Corrupt or missing data in bitstream");
        continue;
      }
      ogg_stream_pagein(&m_stream, &page);
      m_pageEos = ogg_page_eos(&page) != 0;
      m_inPage = true;
      continue;
    }
    // Whatever the last packet gave goes out before the next packet is taken.
    float** pcm = nullptr;
    const int samples = vorbis_synthesis_pcmout(&m_dsp, &pcm);
    if (samples > 0) {
      // With 10 bytes of room left in stereo, 2 frames fit; with less than one frame the loop
      // stops, and the PCM waits for the next Read.
      const std::size_t frames = (room - written) / frameBytes;
      if (frames == 0) break;
      const int take = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(std::min(samples, m_step)), frames));
      for (int i = 0; i < take; ++i) {
        for (int c = 0; c < m_channels; ++c) {
          // Held within the 16-bit range (a damaged stream may give anything, NaN included),
          // then truncated toward zero.
          float f = pcm[c][i] * 32767.0f;
          // Written as !(f > min) so that NaN is also forced to the minimum.
          if (!(f > -32768.0f)) f = -32768.0f;
          if (f > 32767.0f) f = 32767.0f;
          // The int cast truncates, so 0.5 becomes 16383.5 and then 16383; negative values are
          // stored in two's complement.
          WriteLE16(out + written, static_cast<std::uint16_t>(static_cast<int>(f)));
          written += 2;
        }
      }
      // Tells libvorbis how many frames were used, so the rest comes back on the next pcmout.
      vorbis_synthesis_read(&m_dsp, take);
      continue;
    }
    const int result = ogg_stream_packetout(&m_stream, &packet);
    // The page has no packets left; if it carried end-of-stream, decoding stops.
    if (result == 0) {
      m_inPage = false;
      if (m_pageEos) m_ended = true;
      continue;
    }
    // A gap in the packet sequence is skipped and the next packet is taken.
    if (result < 0) continue;
    // A packet that fails synthesis is dropped without adding samples.
    if (vorbis_synthesis(&m_block, &packet) == 0) vorbis_synthesis_blockin(&m_dsp, &m_block);
  }
  return written;
}
