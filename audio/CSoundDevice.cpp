/*
 * Copies sample bytes into mono 22050 Hz clips and plays each in mixer slot m_next, which then
 * moves on through the kBuffers slots in turn. After five successful plays the sixth stops and
 * reuses slot 0.
 */
#include "audio/CSoundDevice.h"

#include <algorithm>

#include "platform/Endian.h"
#include "platform/audio/CAudioOutput.h"

CSoundDevice::~CSoundDevice() {
  if (m_ready) StopAll();
}

bool CSoundDevice::Init() {
  if (m_ready) return true;
  m_ready = true;
  m_next = 0;
  return true;
}

int CSoundDevice::LevelToCentibels(int level) {
  level = std::clamp(level, 0, 100);
  // Linear above silence: level 50 gives 50*20-2000 = -1000 and 100 gives 0. Levels outside 0..100
  // are clamped first.
  return level == 0 ? -10000 : level * 20 - 2000;
}

void CSoundDevice::SetLevel(int level) {
  if (m_ready) m_centibels = LevelToCentibels(level);
}

bool CSoundDevice::PlayOnce(const std::uint8_t* samples, int bytes) {
  if (!m_ready || !samples || bytes <= 0) return false;
  // A fresh copy: the caller's buffer is reused by the next load while this one plays.
  auto clip = std::make_shared<CPcmClip>();
  clip->channels = 1;
  clip->rate = 22050;
  // An odd trailing byte is dropped, and each byte pair is read little-endian.
  clip->samples.resize(static_cast<std::size_t>(bytes) / 2);
  for (std::size_t i = 0; i < clip->samples.size(); ++i)
    clip->samples[i] = static_cast<std::int16_t>(ReadLE16(samples + 2 * i));
  return PlayClip(std::move(clip));
}

bool CSoundDevice::PlayClip(PcmClipPtr clip) {
  if (!m_ready || !clip) return false;
  CSoftMixer& mixer = AudioOutput().Mixer();
  // Whatever still plays in this slot is cut off first; if PlaySlot fails, the slot stays silent
  // and m_next does not advance.
  mixer.StopSlot(m_next);
  if (!mixer.PlaySlot(m_next, std::move(clip), m_centibels)) return false;
  m_used[m_next] = true;
  m_next = (m_next + 1) % kBuffers;
  return true;
}

void CSoundDevice::StopAll() {
  if (!m_ready) return;
  CSoftMixer& mixer = AudioOutput().Mixer();
  for (int i = 0; i < kBuffers; ++i)
    if (m_used[i]) mixer.StopSlot(i);
}
