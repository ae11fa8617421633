#pragma once
// The sound card: an SDL audio device at the system's rate, stereo 16-bit, whose callback mixes
// our software mixer. CreateAudioOutput picks the output for a run.
#include <memory>
#include <string>

#include "platform/audio/CAudioOutput.h"

class CSdlAudioOutput : public CAudioOutput {
 public:
  ~CSdlAudioOutput() override;
  bool IsRealtime() const override { return true; }

  // Opens the default device; nullptr with a reason when there is none.
  static std::unique_ptr<CSdlAudioOutput> Open(std::string& error);

 private:
  explicit CSdlAudioOutput(int rate) : CAudioOutput(rate) {}
  static void Callback(void* self, unsigned char* stream, int bytes);

  unsigned m_device = 0;
  bool m_subsystem = false;
};

// The output of this run: silent and frame-locked when muted or headless (or when no device can
// be opened, with a warning), the sound card otherwise; writing everything mixed to capturePath
// when it is not empty. Install it with InstallAudioOutput before the engine is made and remove
// it after the engine is gone.
std::unique_ptr<CAudioOutput> CreateAudioOutput(bool mute, bool headless, const std::string& capturePath);
