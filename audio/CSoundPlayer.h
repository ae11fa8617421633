#pragma once
// A short sound paired with the engine: loaded once, played once along the run's route. Starting
// a sound stops whatever short sound plays, so at most one is heard at a time.
class CEngine;

#include "audio/CWaveBuffer.h"

class CSoundPlayer {
 public:
  explicit CSoundPlayer(CEngine* engine) : m_engine(engine) {}

  bool Load(const char* name, bool fromPack);
  bool LoadFromPack(const char* name);
  bool IsLoaded() const { return m_buffer.ImageSize() > 0; }
  bool Play();
  void Stop();
  int GetLengthMs() const { return IsLoaded() ? m_buffer.GetLengthMs() : 0; }
  const CWaveBuffer& Buffer() const { return m_buffer; }

 private:
  CEngine* m_engine;
  CWaveBuffer m_buffer;
};
