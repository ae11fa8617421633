#pragma once
// A short sound: loaded once, played once along the run's route. Starting a sound stops whatever
// short sound plays, so at most one is heard at a time.
#include <string>
#include <utility>

#include "audio/CWaveBuffer.h"

class CSoundDevice;

// How short sounds reach the speakers, fixed for the whole run.
struct SSoundRoute {
  // The DirectSound route (one-shot buffers of the sound device); otherwise the wave route.
  bool directSound = false;
  CSoundDevice* device = nullptr;
  // The folder of the voice packs.
  std::string voiceDirectory = "cdvaw";
};

class CSoundPlayer {
 public:
  explicit CSoundPlayer(SSoundRoute route = {}) : m_route(std::move(route)) {}

  bool Load(const char* name, bool fromPack);
  bool LoadFromPack(const char* name);
  bool IsLoaded() const { return m_buffer.ImageSize() > 0; }
  bool Play();
  void Stop();
  int GetLengthMs() const { return IsLoaded() ? m_buffer.GetLengthMs() : 0; }
  const CWaveBuffer& Buffer() const { return m_buffer; }

 private:
  SSoundRoute m_route;
  CWaveBuffer m_buffer;
};
