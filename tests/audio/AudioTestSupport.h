#pragma once
// Shared helpers of the sound tests: sounds made on the spot, the silent output pulled by hand,
// and the end notices handed to an engine as its window would.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/CEngine.h"
#include "platform/CPlatform.h"
#include "platform/Endian.h"
#include "platform/audio/CAudioOutput.h"
#include "platform/audio/CPcmClip.h"
#include "tools/vaw/CMidiWriter.h"
#include "tools/vaw/CVawWriter.h"

namespace audiotest {

inline CPcmClip Sine(int frames, int rate = 22050, int channels = 1, double hz = 440, int amplitude = 12000) {
  CPcmClip clip;
  clip.rate = rate;
  clip.channels = channels;
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      clip.samples.push_back(static_cast<std::int16_t>(amplitude * std::sin(2 * M_PI * hz * i / rate + c)));
  return clip;
}

// The samples held by little-endian 16-bit bytes (a WAVE image's data, a decoder's output).
inline std::vector<std::int16_t> SamplesOfBytes(const std::uint8_t* bytes, std::size_t count) {
  std::vector<std::int16_t> samples(count);
  for (std::size_t i = 0; i < count; ++i) samples[i] = static_cast<std::int16_t>(ReadLE16(bytes + 2 * i));
  return samples;
}

inline std::string Vaw(char kind, const CPcmClip& clip) {
  std::string error;
  return CVawWriter::Build(kind, clip, error);
}

// Mixes `ms` of the silent output; answers the peak and counts the frames that sound.
struct SHeard {
  int peak = 0;
  int soundingFrames = 0;
  double rms = 0;
};
inline SHeard Pull(int ms, CAudioOutput& output = AudioOutput()) {
  const int frames = output.Rate() * ms / 1000;
  std::vector<std::int16_t> buffer(static_cast<std::size_t>(frames) * 2);
  output.Pull(buffer.data(), frames);
  SHeard heard;
  double sum = 0;
  for (int i = 0; i < frames; ++i) {
    const int v = std::max(std::abs(buffer[2 * i]), std::abs(buffer[2 * i + 1]));
    heard.peak = std::max(heard.peak, v);
    if (v > 64) ++heard.soundingFrames;
    sum += static_cast<double>(buffer[2 * i]) * buffer[2 * i];
  }
  heard.rms = frames ? std::sqrt(sum / frames) : 0;
  return heard;
}

// A short piece: `notes` quarter notes of a piano at 120 beats a minute (500 ms each).
inline std::string Melody(int notes, int program = 0) {
  CMidiWriter midi(480);
  midi.Tempo(0, 120);
  midi.Program(0, 0, program);
  for (int i = 0; i < notes; ++i) midi.Note(static_cast<std::uint32_t>(i * 480), 0, 60 + (i % 8), 100, 440);
  return midi.Build();
}

// Hands the posted end notices to the engine, as the window procedure does; answers how many.
inline int DeliverNotices(CEngine& engine) {
  int n = 0;
  SWindowMessage m;
  while (Platform().HasQueuedMessages() && Platform().GetMessage(m)) {
    if (m.message == MM_MCINOTIFY) {
      engine.HandleWindowMessage(nullptr, m.message, m.wParam, m.lParam);
      ++n;
    }
  }
  return n;
}

}  // namespace audiotest
