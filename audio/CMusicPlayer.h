#pragma once
// Background music from standard MIDI files in "bgm", played by our General MIDI synthesiser.
// Two routes, fixed when the player is made:
// - the sequencer route (the default): each play opens the piece as a new device; a looping
//   piece is played again when its end is reported to the engine; the level is the mixer's
//   MIDI line;
// - the performance route (DirectSound setting on): repeats are done by the synthesiser's
//   player; the level is a master volume in hundredths of a decibel; the sound goes out through
//   the wave line like every other sound of that route.
// Pieces are known by name in a table of 128 entries that only grows.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/WinDefs.h"

class CMidiStream;
class CMixer;

class CMusicPlayer {
 public:
  static constexpr int kTableSize = 128;
  static constexpr int kNameSize = 64;
  static constexpr int kMaxNameLength = 31;
  static constexpr int kNoDevice = 0x4FFFFFFF;
  static constexpr int kPerformanceDevice = 0x3FFFFFFF;

  // The performance route plays through the same output as every other sound; it needs no
  // device of its own.
  CMusicPlayer(CMixer* mixer, bool performanceRoute);
  ~CMusicPlayer();
  CMusicPlayer(const CMusicPlayer&) = delete;
  CMusicPlayer& operator=(const CMusicPlayer&) = delete;

  // repeat 0 loops until stopped; any other value plays once (sequencer route) or that many
  // times (performance route). True when the piece was started; false when it cannot be had or
  // is the one already playing.
  bool PlayByName(const char* name, int repeat);
  void Stop();
  void PauseMusic();
  void ResumeMusic();
  // Time since the piece started, pauses excluded. Performance route: -1 when the current piece
  // has never played.
  int GetPositionMs();
  // Length of "bgm%d%d" for piece n (piece 0 is bgm01) from its tempo map; 0 when it cannot be had.
  int GetPieceLengthMs(int piece);
  // Length of "bgm\<name>.mid" from its tempo map; 0 when it cannot be had. The piece is not
  // added to the table.
  int GetPieceLengthMsByName(const char* name);
  bool IsMusicPlaying();
  void SetMusicLevel(int level);
  int GetMusicLevel() const { return m_level; }
  int GetNotifyDevice();
  // Sequencer route: the end of a looping piece was reported; play it again from its start.
  void ReplayOnNotify();

  bool IsPerformanceRoute() const { return m_performance; }
  int CurrentPiece() const { return m_current; }
  const char* CurrentName() const { return m_currentName; }
  int MasterCentibels() const { return m_centibels; }
  static int LevelToCentibels(int level);

 private:
  int FindOrAdd(const char* name);
  // Reads and checks "bgm\<name>.mid"; its length in ms through lengthMs.
  bool ReadPiece(const char* name, std::vector<std::uint8_t>& bytes, std::int64_t& lengthMs);

  CMixer* m_mixer;
  bool m_performance;
  std::unique_ptr<CMidiStream> m_stream;
  int m_level = 80;
  int m_centibels = 0;
  int m_playing = 0;
  int m_current = -1;
  int m_device = 0;
  char m_names[kTableSize][kNameSize] = {};
  // Performance route: pieces once read stay loaded.
  std::vector<std::uint8_t> m_segments[kTableSize];
  std::int64_t m_segmentLength[kTableSize] = {};
  bool m_played[kTableSize] = {};
  char m_currentName[kNameSize] = {};
};
