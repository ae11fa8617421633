/*
 * Decodes one track file into interleaved stereo float frames and resamples them to the output
 * rate. Open reads the whole file into memory. Ogg data goes to the Vorbis decoder through the
 * STrackStreamIo callbacks over m_file; any other file is decoded at once by CWaveImage. Refill
 * loads up to 1024 frames into m_decoded, Fetch hands them out one frame at a time, and Render
 * interpolates between m_cur and m_next, advancing by m_step. Render relies on Open having
 * succeeded.
 */
#include "platform/audio/CTrackStream.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/CFileHandle.h"
#include "platform/audio/CWaveImage.h"

// Memory callbacks for the Vorbis file decoder.
struct STrackStreamIo {
  // Returns whole items only: with 10 bytes left and a size of 4, it copies two items (8 bytes)
  // and reports 2.
  static size_t Read(void* ptr, size_t size, size_t count, void* source) {
    auto* s = static_cast<CTrackStream*>(source);
    if (size == 0) return 0;
    const size_t left = s->m_file.size() - s->m_fileAt;
    const size_t n = std::min(count, left / size);
    std::memcpy(ptr, s->m_file.data() + s->m_fileAt, n * size);
    s->m_fileAt += n * size;
    return n;
  }
  // A target past the end or before the start is refused with -1, and the position is left
  // unchanged.
  static int Seek(void* source, ogg_int64_t offset, int whence) {
    auto* s = static_cast<CTrackStream*>(source);
    ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(s->m_fileAt)
                                                                  : static_cast<ogg_int64_t>(s->m_file.size());
    const ogg_int64_t to = base + offset;
    if (to < 0 || to > static_cast<ogg_int64_t>(s->m_file.size())) return -1;
    s->m_fileAt = static_cast<size_t>(to);
    return 0;
  }
  static long Tell(void* source) { return static_cast<long>(static_cast<CTrackStream*>(source)->m_fileAt); }
};

namespace {
constexpr std::size_t kMaxTrackFileBytes = 256u * 1024 * 1024;
}

// A rate of zero or less falls back to 44100.
CTrackStream::CTrackStream(int outputRate) : m_outputRate(outputRate > 0 ? outputRate : 44100) {}

CTrackStream::~CTrackStream() = default;

// Used only for files the decoder accepted, since ov_clear is called on each one.
void CTrackStream::SVorbisClose::operator()(OggVorbis_File* file) const {
  ov_clear(file);
  delete file;
}

bool CTrackStream::Open(const std::string& hostPath, std::string& error) {
  CFileHandle f(std::fopen(hostPath.c_str(), "rb"));
  if (!f) {
    error = "cannot open " + hostPath;
    return false;
  }
  std::fseek(f.get(), 0, SEEK_END);
  const long size = std::ftell(f.get());
  std::fseek(f.get(), 0, SEEK_SET);
  // An ftell failure, an empty file or one larger than 256 MiB is refused before anything is
  // allocated.
  if (size <= 0 || static_cast<unsigned long>(size) > kMaxTrackFileBytes) {
    error = "unusable track file size";
    return false;
  }
  m_file.resize(static_cast<size_t>(size));
  const size_t got = std::fread(m_file.data(), 1, m_file.size(), f.get());
  f.reset();
  // The buffer is shrunk to the bytes actually read, so the callbacks never expose unread bytes.
  m_file.resize(got);
  if (m_file.size() >= 4 && std::memcmp(m_file.data(), "OggS", 4) == 0) {
    // A file the decoder refused is only freed: ov_clear is for opened ones.
    auto vorbis = std::make_unique<OggVorbis_File>();
    // There is no close callback, because m_file belongs to this stream and not to the decoder.
    ov_callbacks io{&STrackStreamIo::Read, &STrackStreamIo::Seek, nullptr, &STrackStreamIo::Tell};
    if (ov_open_callbacks(this, vorbis.get(), nullptr, 0, io) != 0) {
      error = "not a readable Ogg Vorbis file";
      return false;
    }
    m_vorbis.reset(vorbis.release());
    vorbis_info* info = ov_info(m_vorbis.get(), -1);
    m_channels = info ? info->channels : 0;
    m_sourceRate = info ? static_cast<int>(info->rate) : 0;
    if (m_channels < 1 || m_sourceRate < 1000) {
      error = "unsupported Ogg Vorbis format";
      return false;
    }
    const ogg_int64_t total = ov_pcm_total(m_vorbis.get(), -1);
    // The length is converted to output frames: 441000 source frames at 44100 become 480000 at
    // 48000.
    m_lengthFrames = total > 0 ? total * m_outputRate / m_sourceRate : 0;
  } else {
    m_clip = CWaveImage::Decode(m_file.data(), m_file.size(), error);
    // For WAV tracks the raw bytes are released once decoded, since the clip holds the samples.
    // Ogg tracks keep them, because the decoder reads from them as it plays.
    std::vector<std::uint8_t>().swap(m_file);
    if (!m_clip) return false;
    m_channels = m_clip->channels;
    m_sourceRate = m_clip->rate;
    m_lengthFrames = static_cast<std::int64_t>(m_clip->Frames()) * m_outputRate / m_sourceRate;
  }
  // m_step is source frames per output frame: 22050 into 44100 gives 0.5.
  m_step = static_cast<double>(m_sourceRate) / m_outputRate;
  return true;
}

// WAV tracks copy up to 1024 frames from m_clipAt, duplicate mono into both sides and scale to ±1.
// Ogg tracks take what ov_read_float returns.
bool CTrackStream::Refill() {
  m_decoded.clear();
  m_decodedAt = 0;
  if (m_clip) {
    const int frames = m_clip->Frames();
    if (m_clipAt >= static_cast<size_t>(frames)) return false;
    const size_t n = std::min<size_t>(1024, frames - m_clipAt);
    for (size_t i = 0; i < n; ++i) {
      const std::int16_t* s = &m_clip->samples[(m_clipAt + i) * m_channels];
      m_decoded.push_back(s[0] / 32768.0f);
      m_decoded.push_back((m_channels > 1 ? s[1] : s[0]) / 32768.0f);
    }
    m_clipAt += n;
    return true;
  }
  if (!m_vorbis) return false;
  // Up to eight failed reads in a row are skipped before the track is treated as finished.
  for (int tries = 0; tries < 8; ++tries) {
    float** pcm = nullptr;
    int section = 0;
    const long n = ov_read_float(m_vorbis.get(), &pcm, 1024, &section);
    if (n == 0) return false;
    if (n < 0) continue;  // a hole in the stream: skip it
    for (long i = 0; i < n; ++i) {
      m_decoded.push_back(pcm[0][i]);
      m_decoded.push_back(m_channels > 1 ? pcm[1][i] : pcm[0][i]);
    }
    return true;
  }
  return false;
}

bool CTrackStream::Fetch(float& left, float& right) {
  // Refills only once the buffer is used up, and reports false when no frame is left.
  if (m_decodedAt >= m_decoded.size() && !Refill()) return false;
  left = m_decoded[m_decodedAt];
  right = m_decoded[m_decodedAt + 1];
  m_decodedAt += 2;
  return true;
}

int CTrackStream::Render(float* out, int frames, float gain) {
  if (m_ended) return 0;
  // The first call loads two frames. If there is only one, m_next copies it, so the final frame
  // holds flat.
  if (!m_primed) {
    m_primed = true;
    if (!Fetch(m_cur[0], m_cur[1])) {
      m_ended = true;
      return 0;
    }
    if (!Fetch(m_next[0], m_next[1])) m_sourceDone = true, m_next[0] = m_cur[0], m_next[1] = m_cur[1];
  }
  int produced = 0;
  while (produced < frames) {
    const float f = static_cast<float>(m_frac);
    out[2 * produced] += (m_cur[0] + (m_next[0] - m_cur[0]) * f) * gain;
    out[2 * produced + 1] += (m_cur[1] + (m_next[1] - m_cur[1]) * f) * gain;
    ++produced;
    m_frac += m_step;
    // Each whole source frame crossed shifts m_next into m_cur and fetches a new one. With a step
    // of 0.5, a shift happens every second output frame.
    while (m_frac >= 1.0) {
      m_frac -= 1.0;
      // After the last frame has been passed, the track ends mid-block, and produced counts only
      // the frames mixed up to that point.
      if (m_sourceDone) {
        m_ended = true;
        break;
      }
      m_cur[0] = m_next[0], m_cur[1] = m_next[1];
      if (!Fetch(m_next[0], m_next[1])) m_sourceDone = true;
    }
    if (m_ended) break;
  }
  m_played += produced;
  return produced;
}
