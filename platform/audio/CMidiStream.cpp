/*
 * Drives one FluidSynth player on the shared synthesiser as a mixer source. Play and the other
 * commands run on the main thread under the mixer lock. Render and Skip run on the mixing thread
 * and call Run, which renders the synth and counts frames against the piece's own length to repeat
 * it, finish it and raise the end notice. One stream owns the synth at a time: Play stops any
 * other owner before it starts its player.
 */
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
  // Asked before the lock is taken, because the first call loads the SoundFont from disk.
  const bool ready = m_synth.Ready();
  auto lock = m_mixer.Lock();
  StopLocked();
  // The earlier play is stopped first, so an empty file leaves the stream stopped.
  if (midi.empty()) return false;
  if (ready) {
    if (CMidiStream* other = m_synth.Owner(); other && other != this) other->StopLocked();
    m_player = new_fluid_player(m_synth.Synth());
    if (!m_player || fluid_player_add_mem(m_player, midi.data(), midi.size()) != FLUID_OK) {
      if (m_player) delete_fluid_player(m_player);
      m_player = nullptr;
      return false;
    }
    // The player itself plays once, and repeats come from Run seeking back to 0.
    fluid_player_set_loop(m_player, 0);
    fluid_player_set_playback_callback(m_player, &CMidiStream::OnPlayerEvent, this);
    if (fluid_player_play(m_player) != FLUID_OK) {
      delete_fluid_player(m_player);
      m_player = nullptr;
      return false;
    }
    m_synth.SetOwner(this);
    fluid_synth_reverb_on(m_synth.Synth(), -1, m_heard);
  }
  m_silent = !ready;
  // For example, 90,000 ms at 44100 Hz gives 3,969,000 frames. The minimum of 1 keeps Run
  // advancing, because a length of 0 would give passes of 0 frames forever.
  m_lengthFrames = std::max<std::int64_t>(1, lengthMs * m_mixer.Rate() / 1000);
  m_passFrames = 0;
  // times 3 gives 2 repeats after this pass, and times 0 gives -1, which never runs out.
  m_passesLeft = times <= 0 ? -1 : times - 1;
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
    // Resets the synth so that notes still sounding do not carry over into the next piece.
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

int CMidiStream::OnPlayerEvent(void* data, fluid_midi_event_t* event) {
  auto* self = static_cast<CMidiStream*>(data);
  fluid_synth_t* synth = self->m_synth.Synth();
  if (!synth) return FLUID_OK;
  if (!self->m_heard && fluid_midi_event_get_type(event) == 0x90 && fluid_midi_event_get_velocity(event) > 0)
    return FLUID_OK;
  return fluid_synth_handle_midi_event(synth, event);
}

void CMidiStream::SetHeard(bool heard) {
  if (m_heard == heard) return;
  m_heard = heard;
  // Reverb is most of the cost of rendering silence; the synthesiser is made with it on.
  if (fluid_synth_t* synth = m_synth.Synth(); synth && m_synth.Owner() == this) fluid_synth_reverb_on(synth, -1, heard);
}

void CMidiStream::Render(float* out, int frames) {
  SetHeard(true);
  Run(out, frames);
}

void CMidiStream::Skip(float*, int frames) {
  SetHeard(false);
  Run(nullptr, frames);
}

void CMidiStream::Run(float* out, int frames) {
  // A paused piece is simply not rendered: the synthesiser and the player's clock stand still.
  if (!m_open || m_paused) return;
  if (!m_silent && static_cast<int>(m_left.size()) < frames) m_left.resize(frames), m_right.resize(frames);
  int done = 0;
  while (done < frames) {
    // Up to the end of the pass, so that a repeat starts on its exact frame.
    int n = frames - done;
    // For example, with 1000 frames to a pass, 900 already played and 256 asked for, 100 are
    // rendered first and the player seeks to 0. The remaining 156 then begin the next pass.
    if (!m_finished) n = static_cast<int>(std::min<std::int64_t>(n, m_lengthFrames - m_passFrames));
    if (!m_silent) {
      std::fill(m_left.begin(), m_left.begin() + n, 0.0f);
      std::fill(m_right.begin(), m_right.begin() + n, 0.0f);
      // After the last pass the synthesiser still runs, so that the last notes die away.
      fluid_synth_write_float(m_synth.Synth(), n, m_left.data(), 0, 1, m_right.data(), 0, 1);
      for (int i = 0; out && i < n; ++i) {
        out[2 * (done + i)] += m_left[i] * m_gain;
        out[2 * (done + i) + 1] += m_right[i] * m_gain;
      }
    }
    done += n;
    if (m_finished) continue;
    m_frames += n;
    m_passFrames += n;
    if (m_passFrames < m_lengthFrames) continue;
    m_passFrames = 0;
    if (m_passesLeft != 0) {
      if (m_passesLeft > 0) --m_passesLeft;
      if (m_player) fluid_player_seek(m_player, 0);
      continue;
    }
    m_finished = true;
    if (m_player) fluid_player_stop(m_player);
    if (m_notifyId != 0) m_notice = true;
    // Without a SoundFont there is nothing to let die away, so the call ends once the notice is
    // set.
    if (m_silent) break;
  }
}
