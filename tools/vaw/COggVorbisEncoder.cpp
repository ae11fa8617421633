/*
 * Encodes a clip of interleaved 16-bit samples into one Ogg Vorbis stream held in a string. The
 * three Vorbis header packets are flushed onto their own pages first. The samples are then fed in
 * chunks of 1024 frames, and after each chunk every finished block is turned into packets and
 * pages by drain. An empty write marks the end of the input, a last drain and flush emit what
 * remains, and every libvorbis and libogg state is cleared before returning.
 */
#include "tools/vaw/COggVorbisEncoder.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdlib>

std::string COggVorbisEncoder::Encode(const CPcmClip& clip, float quality) {
  std::string out;
  vorbis_info info;
  vorbis_info_init(&info);
  // When the encoder refuses the channel count, rate or quality, only info has been set up, so it
  // alone is cleared and an empty string is returned.
  if (vorbis_encode_init_vbr(&info, clip.channels, clip.rate, quality) != 0) {
    vorbis_info_clear(&info);
    return out;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_comment_add_tag(&comment, "ENCODER", "orvalle-vaw");
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  // A fixed serial number keeps the output the same from run to run.
  ogg_stream_init(&stream, 0x4F52);
  ogg_packet header, headerComment, headerCode;
  vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &headerComment);
  ogg_stream_packetin(&stream, &headerCode);
  ogg_page page;
  auto append = [&](const ogg_page& p) {
    out.append(reinterpret_cast<const char*>(p.header), p.header_len);
    out.append(reinterpret_cast<const char*>(p.body), p.body_len);
  };
  while (ogg_stream_flush(&stream, &page)) append(page);

  const int frames = clip.Frames();
  const int chunk = 1024;
  auto drain = [&]() {
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page)) append(page);
      }
    }
  };
  for (int at = 0; at < frames; at += chunk) {
    const int n = std::min(chunk, frames - at);
    float** buffer = vorbis_analysis_buffer(&dsp, n);
    for (int i = 0; i < n; ++i)
      for (int c = 0; c < clip.channels; ++c)
        buffer[c][i] = clip.samples[static_cast<std::size_t>(at + i) * clip.channels + c] / 32768.0f;
    vorbis_analysis_wrote(&dsp, n);
    drain();
  }
  // The end of the stream.
  vorbis_analysis_wrote(&dsp, 0);
  // The last drain picks up the blocks released by the end mark; pageout holds back partial pages,
  // and the flush after it writes them.
  drain();
  while (ogg_stream_flush(&stream, &page)) append(page);
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}
