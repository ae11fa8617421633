#pragma once
// One audio track of the simulated CD: an Ogg Vorbis or WAV file read into memory when the track
// is started and decoded bit by bit while it plays, converted to the mixer's rate.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/CPcmClip.h"

struct OggVorbis_File;

class CTrackStream {
 public:
  explicit CTrackStream(int outputRate);
  ~CTrackStream();
  CTrackStream(const CTrackStream&) = delete;
  CTrackStream& operator=(const CTrackStream&) = delete;

  // Reads the file (main thread). False with a reason when it cannot be played.
  bool Open(const std::string& hostPath, std::string& error);
  // Adds up to `frames` stereo frames to out; answers how many were produced (fewer at the end).
  int Render(float* out, int frames, float gain);
  bool AtEnd() const { return m_ended; }
  // Output frames produced since the start of the track.
  std::int64_t FramesPlayed() const { return m_played; }
  // Length of the track in output frames.
  std::int64_t LengthFrames() const { return m_lengthFrames; }

 private:
  bool Fetch(float& left, float& right);
  bool Refill();

  int m_outputRate;
  int m_sourceRate = 44100;
  std::vector<std::uint8_t> m_file;  // the compressed bytes, read by the Vorbis decoder
  std::size_t m_fileAt = 0;
  struct SVorbisClose {
    void operator()(OggVorbis_File* file) const;
  };
  std::unique_ptr<OggVorbis_File, SVorbisClose> m_vorbis;  // Ogg tracks, once opened
  int m_channels = 2;
  PcmClipPtr m_clip;  // WAV tracks
  std::size_t m_clipAt = 0;
  std::vector<float> m_decoded;  // interleaved stereo
  std::size_t m_decodedAt = 0;
  float m_cur[2] = {0, 0}, m_next[2] = {0, 0};
  double m_frac = 0, m_step = 1;
  bool m_primed = false, m_sourceDone = false, m_ended = false;
  std::int64_t m_played = 0, m_lengthFrames = 0;

  friend struct STrackStreamIo;
};
