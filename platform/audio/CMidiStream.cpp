#include "platform/audio/CMidiStream.h"

#include <fluidsynth.h>

#include <algorithm>

#include "platform/audio/CMidiSynth.h"
#include "platform/audio/CSoftMixer.h"

CMidiStream::CMidiStream(CSoftMixer& mixer, CMidiSynth& synth) : m_mixer(mixer), m_synth(synth) {
  m_mixer.AddSource(this);
}

CMidiStream::~CMidiStream() {
  Stop();
  m_mixer.RemoveSource(this);
}

bool CMidiStream::Play(const std::vector<std::uint8_t>& midi, std::int64_t lengthMs, int times, int line,
                       int notifyId) {
  const bool ready = m_synth.Ready();
  auto lock = m_mixer.Lock();
  StopLocked();
  if (midi.empty()) return false;
  if (ready) {
    if (CMidiStream* other = m_synth.Owner(); other && other != this) other->StopLocked();
    m_player = new_fluid_player(m_synth.Synth());
    if (!m_player || fluid_player_add_mem(m_player, midi.data(), midi.size()) != FLUID_OK) {
      if (m_player) delete_fluid_player(m_player);
      m_player = nullptr;
      return false;
    }
    fluid_player_set_loop(m_player, times <= 0 ? -1 : times);
    if (fluid_player_play(m_player) != FLUID_OK) {
      delete_fluid_player(m_player);
      m_player = nullptr;
      return false;
    }
    m_synth.SetOwner(this);
  }
  m_silent = !ready;
  const std::int64_t lengthFrames = std::max<std::int64_t>(1, lengthMs * m_mixer.Rate() / 1000);
  m_silentEndFrame = times <= 0 ? 0 : lengthFrames * times;
  m_open = true;
  m_line = line;
  m_notifyId = notifyId;
  m_paused = m_finished = m_notice = false;
  m_frames = 0;
  return true;
}

void CMidiStream::StopLocked() {
  if (m_player) {
    fluid_player_stop(m_player);
    delete_fluid_player(m_player);
    m_player = nullptr;
    if (m_synth.Synth()) fluid_synth_system_reset(m_synth.Synth());
  }
  if (m_synth.Owner() == this) m_synth.SetOwner(nullptr);
  m_open = m_silent = m_paused = m_finished = m_notice = false;
}

void CMidiStream::Stop() {
  auto lock = m_mixer.Lock();
  StopLocked();
}

void CMidiStream::Pause() {
  auto lock = m_mixer.Lock();
  if (m_open) m_paused = true;
}

void CMidiStream::Resume() {
  auto lock = m_mixer.Lock();
  m_paused = false;
}

bool CMidiStream::IsPlaying() const {
  auto lock = m_mixer.Lock();
  return m_open && !m_paused && !m_finished;
}

bool CMidiStream::IsOpen() const {
  auto lock = m_mixer.Lock();
  return m_open;
}

bool CMidiStream::IsPaused() const {
  auto lock = m_mixer.Lock();
  return m_open && m_paused;
}

std::int64_t CMidiStream::PositionMs() const {
  auto lock = m_mixer.Lock();
  return m_frames * 1000 / m_mixer.Rate();
}

void CMidiStream::SetCentibels(int centibels) {
  auto lock = m_mixer.Lock();
  m_gain = CSoftMixer::CentibelGain(centibels);
}

bool CMidiStream::TakeEndNotice(int& deviceId) {
  if (!m_notice) return false;
  m_notice = false;
  deviceId = m_notifyId;
  return true;
}

void CMidiStream::Render(float* out, int frames) {
  // A paused piece is simply not rendered: the synthesiser and the player's clock stand still.
  if (!m_open || m_paused) return;
  if (m_silent) {
    if (m_finished) return;
    m_frames += frames;
    if (m_silentEndFrame != 0 && m_frames >= m_silentEndFrame) {
      m_frames = m_silentEndFrame;
      m_finished = true;
      if (m_notifyId != 0) m_notice = true;
    }
    return;
  }
  if (static_cast<int>(m_left.size()) < frames) m_left.resize(frames), m_right.resize(frames);
  std::fill(m_left.begin(), m_left.begin() + frames, 0.0f);
  std::fill(m_right.begin(), m_right.begin() + frames, 0.0f);
  fluid_synth_write_float(m_synth.Synth(), frames, m_left.data(), 0, 1, m_right.data(), 0, 1);
  for (int i = 0; i < frames; ++i) {
    out[2 * i] += m_left[i] * m_gain;
    out[2 * i + 1] += m_right[i] * m_gain;
  }
  if (!m_finished) {
    m_frames += frames;
    if (fluid_player_get_status(m_player) == FLUID_PLAYER_DONE) {
      m_finished = true;
      if (m_notifyId != 0) m_notice = true;
    }
  }
}
