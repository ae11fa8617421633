#pragma once
// The process-wide sound output: our software mixer and what listens to it. The default output
// is silent and mixes only when pulled: each Tick (once per engine frame) mixes one frame's worth
// (50 ms), so a run without a device keeps its music and CD clock locked to the frames and can
// write them to a capture file. A device output (platform/sdl) pulls from its own thread instead.
// End notices of music and CD plays are posted as MM_MCINOTIFY on the main thread by Tick.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/CSoftMixer.h"
#include "platform/audio/CWavWriter.h"

class CMidiSynth;

class CAudioOutput {
 public:
  static constexpr int kDefaultRate = 44100;
  static constexpr int kFrameMs = 50;

  explicit CAudioOutput(int rate = kDefaultRate);
  virtual ~CAudioOutput();
  CAudioOutput(const CAudioOutput&) = delete;
  CAudioOutput& operator=(const CAudioOutput&) = delete;

  CSoftMixer& Mixer() { return m_mixer; }
  int Rate() const { return m_mixer.Rate(); }
  // The General MIDI synthesiser at this output's rate, made on first use.
  CMidiSynth& MidiSynth();

  // Writes everything mixed from now on to a WAV file (stereo, this output's rate).
  bool StartCapture(const std::string& hostPath);
  void StopCapture();

  // Main thread, once per engine frame: mixes a frame's worth when nothing else pulls, writes
  // the capture, and posts the end notices.
  virtual void Tick();
  // Mixes on demand (tests, the null output); the result also goes to the capture.
  void Pull(std::int16_t* out, int frames);
  // True when a device thread pulls the samples.
  virtual bool IsRealtime() const { return false; }
  // A new id for an opened audio device (the CD drive, a music sequencer); never 0.
  static int NewDeviceId();

 protected:
  // For device outputs: mixes for the device and keeps a copy for the capture.
  void MixForDevice(std::int16_t* out, int frames);
  void PostEndNotices();

 private:
  CSoftMixer m_mixer;
  std::unique_ptr<CMidiSynth> m_synth;
  CWavWriter m_capture;
  std::mutex m_captureLock;
  std::vector<std::int16_t> m_pendingCapture;  // mixed by the device, not yet written
  std::vector<std::int16_t> m_frame;
  bool m_capturing = false;
};

// The output in use; a silent pulled output until the program installs its own.
CAudioOutput& AudioOutput();
void InstallAudioOutput(CAudioOutput* output);  // nullptr restores the silent output
