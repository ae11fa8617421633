/*
 * Plays the software mixer through the default SDL audio device, or falls back to the silent base
 * output. Open starts SDL's audio subsystem, takes the system's preferred rate (else
 * kDefaultRate), opens a stereo 16-bit device whose callback asks MixForDevice for samples, and
 * unpauses it. CreateAudioOutput chooses between the two and optionally starts a capture file.
 */
#include "platform/sdl/CSdlAudioOutput.h"

#include <SDL.h>

#include <cstdio>

CSdlAudioOutput::~CSdlAudioOutput() {
  // The device is closed before the subsystem quits, which also stops the callback from reaching
  // this object.
  if (m_device) SDL_CloseAudioDevice(m_device);
  if (m_subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void CSdlAudioOutput::Callback(void* self, unsigned char* stream, int bytes) {
  // Each stereo 16-bit frame is 4 bytes, so a 4096-byte request asks for 1024 frames.
  static_cast<CSdlAudioOutput*>(self)->MixForDevice(reinterpret_cast<std::int16_t*>(stream), bytes / 4);
}

std::unique_ptr<CSdlAudioOutput> CSdlAudioOutput::Open(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  // The system's own rate, so that nothing resamples after our mixer.
  SDL_AudioSpec preferred{};
  int rate = kDefaultRate;
  // Rates outside 8000..192000 Hz, or a failed query, keep kDefaultRate.
  if (SDL_GetDefaultAudioInfo(nullptr, &preferred, 0) == 0 && preferred.freq >= 8000 && preferred.freq <= 192000)
    rate = preferred.freq;
  std::unique_ptr<CSdlAudioOutput> output(new CSdlAudioOutput(rate));
  // Set before the device opens, so the early return below still quits the subsystem when the
  // output is destroyed.
  output->m_subsystem = true;
  SDL_AudioSpec want{};
  want.freq = rate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &CSdlAudioOutput::Callback;
  want.userdata = output.get();
  SDL_AudioSpec have{};
  output->m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (output->m_device == 0) {
    error = SDL_GetError();
    return nullptr;
  }
  // Unpausing starts the callback, which mixes from then on.
  SDL_PauseAudioDevice(output->m_device, 0);
  return output;
}

std::unique_ptr<CAudioOutput> CreateAudioOutput(bool mute, bool headless, const std::string& capturePath) {
  std::unique_ptr<CAudioOutput> output;
  if (!mute && !headless) {
    std::string error;
    output = CSdlAudioOutput::Open(error);
    if (!output) std::fprintf(stderr, "orvalle: warning: no sound device (%s); running silent\n", error.c_str());
  }
  // Muted, headless or failed runs all get the silent base output, to which a capture can still be
  // attached.
  if (!output) output = std::make_unique<CAudioOutput>();
  if (!capturePath.empty() && !output->StartCapture(capturePath))
    std::fprintf(stderr, "orvalle: warning: cannot write the audio capture %s\n", capturePath.c_str());
  return output;
}
