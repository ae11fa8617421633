#pragma once
// One piece of MIDI music on the synthesiser, as a source of the mixer: played a number of times
// or looped, paused and resumed, its position in milliseconds (pauses excluded), a master volume
// in hundredths of a decibel, and an end notice for plays that ask for one.
#include <cstdint>
#include <vector>

#include "platform/audio/CAudioSource.h"

struct _fluid_player_t;
class CMidiSynth;
class CSoftMixer;

class CMidiStream : public CAudioSource {
 public:
  CMidiStream(CSoftMixer& mixer, CMidiSynth& synth);
  ~CMidiStream() override;
  CMidiStream(const CMidiStream&) = delete;
  CMidiStream& operator=(const CMidiStream&) = delete;

  // Starts the file (already checked by CMidiFile) from its beginning. lengthMs: its length from
  // the tempo map. times: 0 loops until stopped, n plays it n times. line: the mixer line it
  // sounds through. notifyId: when not 0, its end is reported with that device id. Without a
  // SoundFont the piece still runs its course in silence, so the game is paced the same.
  // False when the synthesiser refuses the file.
  bool Play(const std::vector<std::uint8_t>& midi, std::int64_t lengthMs, int times, int line, int notifyId);
  bool IsSilent() const { return m_silent; }
  void Stop();
  void Pause();
  void Resume();
  // Started, not stopped, not paused and not at its end.
  bool IsPlaying() const;
  bool IsOpen() const;
  bool IsPaused() const;
  std::int64_t PositionMs() const;
  void SetCentibels(int centibels);

  void Render(float* out, int frames) override;
  // Unheard, the piece runs its course without starting notes or reverb: only the player's clock,
  // the controllers and the programs move on, so that it costs next to nothing.
  void Skip(float* scratch, int frames) override;
  int Line() const override { return m_line; }
  bool TakeEndNotice(int& deviceId) override;

 private:
  void StopLocked();
  // Renders and adds to out, or only renders when out is null.
  void Run(float* out, int frames);
  void SetHeard(bool heard);
  static int OnPlayerEvent(void* data, struct _fluid_midi_event_t* event);

  CSoftMixer& m_mixer;
  CMidiSynth& m_synth;
  _fluid_player_t* m_player = nullptr;
  int m_line = 0;
  int m_notifyId = 0;
  bool m_heard = true;
  bool m_open = false, m_silent = false, m_paused = false, m_finished = false, m_notice = false;
  // The piece's own length decides where a pass ends: the synthesiser's player is told to go
  // back to the start for every repeat, and stopped after the last.
  std::int64_t m_lengthFrames = 1, m_passFrames = 0;
  int m_passesLeft = 0;  // repeats still to come; -1 without end
  float m_gain = 1.0f;
  std::int64_t m_frames = 0;
  std::vector<float> m_left, m_right;
};
