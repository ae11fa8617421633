/*
 * Holds the installed sound output and runs its per-frame work: mixing through the soft mixer,
 * copying the mix to an optional WAV capture under one lock, and posting the mixer's end notices
 * as messages. Pull writes its copy to the capture at once. A device output queues its copy
 * instead, and Tick writes it on the main thread.
 */
#include "platform/audio/CAudioOutput.h"

#include <atomic>

#include "platform/CPlatform.h"
#include "platform/audio/CMidiSynth.h"

namespace {
CAudioOutput* g_installed = nullptr;
}

// With no output installed, calls reach a silent output made on first use, so callers never need
// to check for null.
CAudioOutput& AudioOutput() {
  static CAudioOutput silent;
  return g_installed ? *g_installed : silent;
}

void InstallAudioOutput(CAudioOutput* output) { g_installed = output; }

// Counts up from 1 through an atomic, so ids taken on different threads never collide and none is
// 0.
int CAudioOutput::NewDeviceId() {
  static std::atomic<int> next{1};
  return next++;
}

CAudioOutput::CAudioOutput(int rate) : m_mixer(rate) {}

CAudioOutput::~CAudioOutput() {
  StopCapture();
  if (g_installed == this) g_installed = nullptr;
}

CMidiSynth& CAudioOutput::MidiSynth() {
  if (!m_synth) m_synth = std::make_unique<CMidiSynth>(Rate());
  return *m_synth;
}

bool CAudioOutput::StartCapture(const std::string& hostPath) {
  std::lock_guard<std::mutex> lock(m_captureLock);
  m_capturing = m_capture.Open(hostPath, 2, Rate());
  return m_capturing;
}

void CAudioOutput::StopCapture() {
  std::lock_guard<std::mutex> lock(m_captureLock);
  // Samples the device mixed since the last Tick are written before closing, so the end of the
  // capture is not lost.
  if (!m_pendingCapture.empty()) m_capture.Write(m_pendingCapture.data(), m_pendingCapture.size());
  m_pendingCapture.clear();
  m_capture.Close();
  m_capturing = false;
}

void CAudioOutput::Pull(std::int16_t* out, int frames) {
  m_mixer.Mix(out, frames);
  std::lock_guard<std::mutex> lock(m_captureLock);
  if (m_capturing) m_capture.Write(out, static_cast<std::size_t>(frames) * 2);
}

void CAudioOutput::MixForDevice(std::int16_t* out, int frames) {
  m_mixer.Mix(out, frames);
  std::lock_guard<std::mutex> lock(m_captureLock);
  if (m_capturing) m_pendingCapture.insert(m_pendingCapture.end(), out, out + static_cast<std::size_t>(frames) * 2);
}

void CAudioOutput::PostEndNotices() {
  std::vector<int> ids;
  m_mixer.TakeEndNotices(ids);
  for (int id : ids) Platform().PostMessage(MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, static_cast<LPARAM>(id));
}

void CAudioOutput::Tick() {
  if (IsRealtime()) {
    std::vector<std::int16_t> pending;
    {
      std::lock_guard<std::mutex> lock(m_captureLock);
      pending.swap(m_pendingCapture);
      if (m_capturing && !pending.empty()) m_capture.Write(pending.data(), pending.size());
    }
  } else {
    // At 44100 Hz, one 50 ms frame is 44100 * 50 / 1000 = 2205 stereo frames, or 4410 samples.
    const int frames = Rate() * kFrameMs / 1000;
    bool capturing;
    {
      std::lock_guard<std::mutex> lock(m_captureLock);
      capturing = m_capturing;
    }
    if (capturing) {
      m_frame.resize(static_cast<std::size_t>(frames) * 2);
      Pull(m_frame.data(), frames);
    } else {
      // Nobody hears this output: keep the clock, the ends and the notices, skip the mixing.
      m_mixer.Advance(frames);
    }
  }
  // This comes after the mixing, so ends reached in this frame are posted in the same Tick.
  m_mixer.ServiceSources();
  PostEndNotices();
}
