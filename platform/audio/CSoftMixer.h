#pragma once
// Our own software mixer. Three buses, each scaled by a software line that stands for a line of
// the old system mixer (MIDI synthesiser, wave output, CD audio):
// - the short-sound bus (wave line): five one-shot buffers of 22050 Hz mono 16-bit PCM with a
//   volume in hundredths of a decibel, and one wave sound in its own format;
// - the music and CD buses: continuous sources (CAudioSource) on the line they name.
// The main thread controls it; the device thread (or whoever pulls) calls Mix. One lock guards
// all of it; sounds are handed over as shared immutable clips. A clip whose samples are still
// being written (CPcmFill) waits at the first frame not yet written, silent, until it is.
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/audio/CAudioSource.h"
#include "platform/audio/CPcmClip.h"

class CSoftMixer {
 public:
  enum Line { kLineMidi, kLineWave, kLineCd, kLineCount };
  static constexpr int kBufferSlots = 5;
  static constexpr int kMaxLineValue = 65535;
  static constexpr int kSilenceCentibels = -10000;

  explicit CSoftMixer(int rate);
  int Rate() const { return m_rate; }

  // Line values 0..65535 per channel (left, right).
  void SetLineValues(int line, int left, int right);
  void GetLineValues(int line, int& left, int& right) const;

  // One-shot buffer slot (0..4): plays the clip once from its start; the clip is read as
  // 22050 Hz mono whatever it says. Replaces what the slot held.
  bool PlaySlot(int slot, PcmClipPtr clip, int centibels);
  void StopSlot(int slot);
  bool IsSlotPlaying(int slot) const;
  // The wave sound: a new one replaces the one playing; plays at the clip's own format.
  void PlayWave(PcmClipPtr clip);
  void StopWave();
  bool IsWavePlaying() const;

  // Continuous sources. Removing takes the lock, so a source may be deleted right after.
  void AddSource(CAudioSource* source);
  void RemoveSource(CAudioSource* source);
  // Collects the end notices of all sources (main thread).
  void TakeEndNotices(std::vector<int>& deviceIds);
  // Main thread: lets every source do its file work (CAudioSource::Service).
  void ServiceSources();

  // Mixes `frames` stereo frames of 16-bit samples (device thread or pulled on demand).
  void Mix(std::int16_t* out, int frames);
  // Moves everything on by `frames` as Mix would, for an output nobody hears: sounds end and
  // sources send their notices on the same frames, but nothing is mixed (CAudioSource::Skip).
  void Advance(int frames);
  // Silences every short sound and resets the lines to full (tests and a new engine).
  void Reset();
  std::unique_lock<std::mutex> Lock() const { return std::unique_lock<std::mutex>(m_lock); }
  // Frames mixed so far.
  std::int64_t FramesMixed() const;

  // Gain of a volume in hundredths of a decibel (-10000 and below is silence).
  static float CentibelGain(int centibels);
  static float LineGain(int value) { return static_cast<float>(value) / kMaxLineValue; }

 private:
  struct SShortSound {
    PcmClipPtr clip;
    double position = 0;  // in source frames
    double step = 1;      // source frames per output frame
    float gain = 1;
    bool playing = false;
  };
  void MixShort(SShortSound& sound, float* out, int frames, float lineLeft, float lineRight);

  int m_rate;
  mutable std::mutex m_lock;
  int m_lines[kLineCount][2];
  SShortSound m_slots[kBufferSlots];
  SShortSound m_wave;
  std::vector<CAudioSource*> m_sources;
  std::vector<float> m_bus, m_scratch;
  std::int64_t m_framesMixed = 0;
};
