#include "audio/CSoundPlayer.h"

#include <string>

#include "audio/CSoundDevice.h"
#include "platform/CPlatform.h"
#include "platform/audio/CAudioOutput.h"

bool CSoundPlayer::Load(const char* name, bool fromPack) {
  return fromPack ? LoadFromPack(name) : m_buffer.LoadFile(name);
}

bool CSoundPlayer::LoadFromPack(const char* name) {
  return m_buffer.LoadFromPack(name, m_route.voiceDirectory);
}

bool CSoundPlayer::Play() {
  if (!IsLoaded()) return false;
  if (m_route.directSound) {
    CSoundDevice* device = m_route.device;
    if (!device) return false;
    device->StopAll();
    // A sound still being decoded plays in place; waiting for its whole bytes would stall.
    if (PcmClipPtr clip = m_buffer.InPlaceClip(1, 22050)) return device->PlayClip(std::move(clip));
    return device->PlayOnce(m_buffer.Samples(), m_buffer.SampleBytes());
  }
  // Wave route: the image is played in its own format; a new sound replaces the one playing.
  CSoftMixer& mixer = AudioOutput().Mixer();
  mixer.StopWave();
  std::string error;
  PcmClipPtr clip = m_buffer.WaveClip(error);
  if (!clip) {
    DebugOutputf("sound %s: %s", m_buffer.Name(), error.c_str());
    return false;
  }
  mixer.PlayWave(std::move(clip));
  return true;
}

void CSoundPlayer::Stop() {
  if (!IsLoaded()) return;
  if (m_route.directSound) {
    if (CSoundDevice* device = m_route.device) device->StopAll();
    return;
  }
  AudioOutput().Mixer().StopWave();
}
