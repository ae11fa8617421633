#pragma once
// The one-shot sound device of the DirectSound route: five buffers on the mixer's short-sound
// bus taken in turn, each playing its samples once as 22050 Hz mono 16-bit PCM (whatever the
// file said), at the device's sound level in hundredths of a decibel.
#include <cstdint>

#include "platform/audio/CPcmClip.h"

class CSoundDevice {
 public:
  static constexpr int kBuffers = 5;

  CSoundDevice() = default;
  ~CSoundDevice();
  CSoundDevice(const CSoundDevice&) = delete;
  CSoundDevice& operator=(const CSoundDevice&) = delete;

  // Set-up; a second call does nothing.
  bool Init();
  bool IsReady() const { return m_ready; }
  // Copies the samples into the next buffer and plays them once.
  bool PlayOnce(const std::uint8_t* samples, int bytes);
  // Plays a clip already in the buffers' form (read as 22050 Hz mono) in the next buffer.
  bool PlayClip(PcmClipPtr clip);
  // Level 0..100: 0 is silence (-10000), 1..100 give -1980..0. Applies to the next buffer.
  void SetLevel(int level);
  void StopAll();
  int Centibels() const { return m_centibels; }
  int NextBuffer() const { return m_next; }

  static int LevelToCentibels(int level);

 private:
  bool m_ready = false;
  bool m_used[kBuffers] = {};
  int m_next = 0;
  int m_centibels = 0;
};
