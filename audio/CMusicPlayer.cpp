/*
 * Plays "bgm" MIDI pieces through a CMidiStream on one of two routes that are fixed at
 * construction. Piece names go into a case-insensitive table through FindOrAdd, and ReadPiece
 * loads and checks the file. PlayByName stops whatever is playing before it starts a piece. The
 * performance route keeps each piece's bytes in m_segments and passes repeats to the stream. The
 * sequencer route reads the file on every play, gives it a new device id, and loops through
 * ReplayOnNotify. m_current, m_playing and m_currentName are shared by every call.
 */
#include "audio/CMusicPlayer.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "audio/CMixer.h"
#include "platform/CDataPaths.h"
#include "platform/CFileHandle.h"
#include "platform/CPlatform.h"
#include "platform/audio/CAudioOutput.h"
#include "platform/audio/CMidiFile.h"
#include "platform/audio/CMidiStream.h"

CMusicPlayer::CMusicPlayer(CMixer* mixer, bool performanceRoute) : m_mixer(mixer), m_performance(performanceRoute) {
  CAudioOutput& output = AudioOutput();
  m_stream = std::make_unique<CMidiStream>(output.Mixer(), output.MidiSynth());
}

CMusicPlayer::~CMusicPlayer() { Stop(); }

int CMusicPlayer::LevelToCentibels(int level) {
  level = std::clamp(level, 0, 100);
  // Level 80 gives 0 cB, level 50 gives -600, level 1 gives -1580, and level 0 gives -10000.
  return level == 0 ? -10000 : level * 20 - 1600;
}

int CMusicPlayer::FindOrAdd(const char* name) {
  if (!name) return -1;
  // A name already in the table is found before any length check applies; the length limit applies
  // only to a new entry. An empty name, an over-long name or a full table gives -1.
  for (int i = 0; i < kTableSize; ++i)
    if (m_names[i][0] && strcasecmp(m_names[i], name) == 0) return i;
  if (std::strlen(name) > static_cast<std::size_t>(kMaxNameLength) || !name[0]) return -1;
  for (int i = 0; i < kTableSize; ++i) {
    if (!m_names[i][0]) {
      std::snprintf(m_names[i], kNameSize, "%s", name);
      return i;
    }
  }
  return -1;
}

bool CMusicPlayer::ReadPiece(const char* name, std::vector<std::uint8_t>& bytes, std::int64_t& lengthMs) {
  char path[kNameSize + 16];
  std::snprintf(path, sizeof path, "bgm\\%s.mid", name);
  CFileHandle f(DataOpen(path, "rb"));
  if (!f) return false;
  // Reads one byte past the limit, so an over-long file reaches Parse at more than kMaxFileBytes
  // rather than cut to exactly the limit.
  bytes.assign(CMidiFile::kMaxFileBytes + 1, 0);
  const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), f.get());
  f.reset();
  bytes.resize(got);
  bytes.shrink_to_fit();
  CMidiFile file;
  std::string error;
  if (!file.Parse(bytes.data(), bytes.size(), error)) {
    DebugOutputf("music %s: %s", name, error.c_str());
    bytes.clear();
    return false;
  }
  lengthMs = file.LengthMs();
  return true;
}

bool CMusicPlayer::PlayByName(const char* name, int repeat) {
  if (!name) return false;
  std::snprintf(m_currentName, sizeof m_currentName, "%s", name);
  int index = -1;
  // The name is recorded as current even if the play is later refused; FindOrAdd never adds a
  // second spelling that differs only in case.
  for (int i = 0; i < kTableSize; ++i)
    if (m_names[i][0] && strcasecmp(m_names[i], name) == 0) index = i;
  // Asking for the piece that is already playing changes nothing and answers false.
  if (index >= 0 && index == m_current && m_playing) return false;
  if (index < 0 && (index = FindOrAdd(name)) < 0) return false;

  if (m_performance) {
    if (m_playing) Stop();
    // A piece whose read fails stays empty in the cache and is read again on the next request.
    if (m_segments[index].empty() && !ReadPiece(m_names[index], m_segments[index], m_segmentLength[index]))
      return false;
    // A failed start is only logged; the player still marks the piece as current and playing.
    if (!m_stream->Play(m_segments[index], m_segmentLength[index], repeat, CSoftMixer::kLineWave, 0)) {
      DebugOutput("[Error PlaySegment]");
    }
    m_stream->SetCentibels(m_centibels);
    m_played[index] = true;
    m_current = index;
    m_playing = 1;
    return true;
  }

  if (m_playing) Stop();
  std::vector<std::uint8_t> bytes;
  std::int64_t lengthMs = 0;
  if (!ReadPiece(m_names[index], bytes, lengthMs)) return false;
  // Each sequencer play gets a fresh device id; only a looping play (repeat 0) passes it, so only
  // that play reports its end.
  const int device = CAudioOutput::NewDeviceId();
  // The sequencer plays a piece once; only a looping play asks to hear of its end.
  if (!m_stream->Play(bytes, lengthMs, 1, CSoftMixer::kLineMidi, repeat == 0 ? device : 0)) return false;
  // On this route the volume comes from the mixer's MIDI line, so the stream's own gain is left at
  // 0 cB.
  m_stream->SetCentibels(0);
  m_device = device;
  m_current = index;
  m_playing = 1;
  return true;
}

void CMusicPlayer::Stop() {
  if (m_performance) {
    if (m_playing) {
      m_stream->Stop();
      m_playing = 0;
      m_current = -1;
      m_currentName[0] = 0;
    }
    return;
  }
  // Unlike the performance route, m_playing is cleared even when no piece is current.
  if (m_playing && m_current != -1) {
    m_stream->Stop();
    m_current = -1;
    m_currentName[0] = 0;
  }
  m_playing = 0;
}

void CMusicPlayer::PauseMusic() {
  if (m_playing && m_current != -1) m_stream->Pause();
}

void CMusicPlayer::ResumeMusic() {
  if (m_playing && m_current != -1) m_stream->Resume();
}

int CMusicPlayer::GetPositionMs() {
  // m_played is set on a piece's first performance play; until then the position is -1.
  if (m_performance && (m_current == -1 || !m_played[m_current])) return -1;
  if (!m_stream->IsOpen()) return 0;
  return static_cast<int>(std::min<std::int64_t>(m_stream->PositionMs(), 0x7FFFFFFF));
}

int CMusicPlayer::GetPieceLengthMs(int piece) {
  char name[32];
  // Piece 0 becomes "bgm01" and piece 11 becomes "bgm12"; unlike the by-name query, this adds the
  // name to the table.
  std::snprintf(name, sizeof name, "bgm%d%d", (piece + 1) / 10, (piece + 1) % 10);
  const int index = FindOrAdd(name);
  if (index < 0) return 0;
  std::vector<std::uint8_t> bytes;
  std::int64_t lengthMs = 0;
  if (!ReadPiece(m_names[index], bytes, lengthMs)) return 0;
  return static_cast<int>(std::min<std::int64_t>(lengthMs, 0x7FFFFFFF));
}

int CMusicPlayer::GetPieceLengthMsByName(const char* name) {
  if (!name || !name[0] || std::strlen(name) > static_cast<std::size_t>(kMaxNameLength)) return 0;
  std::vector<std::uint8_t> bytes;
  std::int64_t lengthMs = 0;
  if (!ReadPiece(name, bytes, lengthMs)) return 0;
  // Clamped at both ends, so a negative length reads as 0.
  return static_cast<int>(std::clamp<std::int64_t>(lengthMs, 0, 0x7FFFFFFF));
}

bool CMusicPlayer::IsMusicPlaying() {
  if (m_current == -1) return false;
  return m_stream->IsPlaying();
}

void CMusicPlayer::SetMusicLevel(int level) {
  m_level = level;
  if (m_performance) {
    m_centibels = LevelToCentibels(level);
    m_stream->SetCentibels(m_centibels);
  } else if (m_mixer) {
    // Without a mixer, the sequencer route only stores the level.
    m_mixer->SetLineLevel(CMixer::kMidi, level);
  }
}

int CMusicPlayer::GetNotifyDevice() {
  if (m_performance) return kPerformanceDevice;
  // The performance route always answers its fixed constant; the sequencer route answers kNoDevice
  // when nothing is current.
  return (m_playing && m_current != -1) ? m_device : kNoDevice;
}

void CMusicPlayer::ReplayOnNotify() {
  if (m_performance || m_current == -1) return;
  // The finished piece still counts as playing, and playing the current piece again is refused;
  // so it is closed first, then opened anew from its start.
  char name[kNameSize];
  std::snprintf(name, sizeof name, "%s", m_names[m_current]);
  Stop();
  PlayByName(name, 0);
}
