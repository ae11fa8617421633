/*
 * Owns the game's audio and sends each request down the route that the settings name at the time
 * of the call. Music goes to the CD drive or to the music player; voices, effects and loose system
 * files share one voice player; the fixed system and battle sounds are two arrays of four players
 * made by LoadGameSounds. Levels live in the settings, and the sound level is applied only when it
 * differs from m_appliedSoundVolume. m_musicNumber remembers the piece even while music is
 * silenced, so raising the level, switching the route or loading a game starts it again. Script
 * commands answer an error text, and an empty text on success.
 */
#include "engine/CSoundSystem.h"

#include <climits>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "audio/CMixer.h"
#include "audio/CMusicPlayer.h"
#include "audio/CSoundDevice.h"
#include "audio/CSoundPlayer.h"
#include "config/CDataLists.h"
#include "config/CRunOptions.h"
#include "platform/CPlatform.h"
#include "platform/audio/CAudioOutput.h"
#include "platform/audio/CCdDrive.h"
#include "platform/audio/CMidiSynth.h"
#include "save/CSettings.h"

namespace {
const char* const kBattleSounds[4] = {"sys\\kougeki_bt", "sys\\critical", "sys\\miss", "sys\\damage"};
const char* const kSystemSounds[4] = {"sys\\ok", "sys\\cancel", "sys\\pon", "sys\\ok2"};
// The DirectSound route leaves the wave line at this level; its sounds have levels of their own.
constexpr int kDirectSoundWaveLine = 60;
}  // namespace

// The device is initialised only for the DirectSound route, and each player is given its route
// when it is made, so a later change of route does not reach them.
CSoundSystem::CSoundSystem(CSettings& settings, const CDataLists& lists, const std::string& voiceDirectory)
    : m_settings(settings), m_lists(lists), m_voiceDirectory(voiceDirectory) {
  CMidiSynth::SetPreferredSoundFont(CRunOptions::Get().soundFont);
  const bool directSound = m_settings.UsesDirectSound();
  m_device = std::make_unique<CSoundDevice>();
  m_mixer = std::make_unique<CMixer>();
  if (directSound) m_device->Init();
  m_music = std::make_unique<CMusicPlayer>(m_mixer.get(), directSound);
  m_voicePlayer = std::make_unique<CSoundPlayer>(SSoundRoute{directSound, m_device.get(), m_voiceDirectory});
  m_cdDrive = std::make_unique<CCdDrive>(AudioOutput().Mixer());

  // The music level of the current routes: CD line, or the music player.
  const int level = Volume(EVolume::kMusic);
  if (m_settings.UsesCdMusic())
    m_mixer->SetLineLevel(CMixer::kCd, level);
  else
    m_music->SetMusicLevel(level);
  if (directSound) m_mixer->SetLineLevel(CMixer::kWave, kDirectSoundWaveLine);
}

// Game sounds are released first, then the voice, the music and the CD drive are stopped.
CSoundSystem::~CSoundSystem() {
  ReleaseGameSounds();
  if (m_voicePlayer) m_voicePlayer->Stop();
  if (m_music) StopMusic();
  CloseCd();
}

void CSoundSystem::LoadGameSounds() {
  const SSoundRoute route{m_settings.UsesDirectSound(), m_device.get(), m_voiceDirectory};
  for (int i = 0; i < 4; ++i) {
    m_battleSounds[i] = std::make_unique<CSoundPlayer>(route);
    m_battleSounds[i]->Load(kBattleSounds[i], false);
  }
  for (int i = 0; i < 4; ++i) {
    m_systemSounds[i] = std::make_unique<CSoundPlayer>(route);
    m_systemSounds[i]->Load(kSystemSounds[i], false);
  }
}

void CSoundSystem::ReleaseGameSounds() {
  for (auto& player : m_battleSounds) player.reset();
  for (auto& player : m_systemSounds) player.reset();
}

// A piece left pending by fast-forward starts here, once, with a stop first so that the same piece
// starts anew.
void CSoundSystem::Tick() {
  if (m_musicPending) {
    m_musicPending = false;
    if (m_musicNumber != -1 && Volume(EVolume::kMusic) > 0) {
      StopMusic();
      SetMusic(m_musicNumber, m_musicRepeat, true);
    }
  }
  AudioOutput().Tick();
}

// Answers 0 only when the notice came from the current route's device and its play ended
// successfully; the CD replays the piece and the music player replays its own; anything else
// answers 1.
LRESULT CSoundSystem::OnMusicNotify(WPARAM wParam, LPARAM lParam) {
  if (m_settings.UsesCdMusic()) {
    if (CdDevice() != 0 && lParam == CdDevice() && wParam == MCI_NOTIFY_SUCCESSFUL) {
      RestartMusic();
      return 0;
    }
    return 1;
  }
  if (m_music && lParam == m_music->GetNotifyDevice() && wParam == MCI_NOTIFY_SUCCESSFUL) {
    m_music->ReplayOnNotify();
    return 0;
  }
  return 1;
}

// --- Levels --------------------------------------------------------------------------------------

int CSoundSystem::Volume(EVolume kind) const { return m_settings.Volume(kind); }

// 150 becomes 100. Only a change of the music level touches playback: dropping to 0 stops it,
// rising from 0 starts the remembered piece, and a change between two nonzero levels calls
// SetMusic with the same piece and no force, which plays nothing new.
void CSoundSystem::SetVolume(EVolume kind, int level) {
  level = std::clamp(level, 0, 100);
  const int old = m_settings.Volume(kind);
  m_settings.StoreVolume(kind, level);
  if (kind != EVolume::kMusic || old == level) return;
  ApplyMusicVolume(level);
  if (m_musicNumber != -1) {
    if (level == 0)
      StopMusic();
    else
      SetMusic(m_musicNumber, m_musicRepeat, old == 0);
  }
}

// The three routes have three controls: the CD line, the music player's own level, or the MIDI
// line.
void CSoundSystem::ApplyMusicVolume(int level) {
  if (m_settings.UsesCdMusic())
    m_mixer->SetLineLevel(CMixer::kCd, level);
  else if (m_settings.UsesDirectSound())
    m_music->SetMusicLevel(level);
  else
    m_mixer->SetLineLevel(CMixer::kMidi, level);
}

void CSoundSystem::ApplySoundLevel(int level) {
  if (m_settings.UsesDirectSound())
    m_device->SetLevel(level);
  else
    m_mixer->SetLineLevel(CMixer::kWave, level);
  // Records the level so that later calls apply it only when it changes.
  m_appliedSoundVolume = level;
}

// --- Music ---------------------------------------------------------------------------------------

void CSoundSystem::StopMusic() {
  if (m_settings.UsesCdMusic())
    StopCd();
  else
    m_music->Stop();
}

// The CD route always answers true. A piece's file name is cell 2 * piece, so piece 5 reads cell
// 10. The 64-bit product keeps a huge or negative number from wrapping, and it then answers false.
bool CSoundSystem::PlayMusic(int piece, int repeat) {
  if (m_settings.UsesCdMusic()) {
    PlayCdTrack(piece, repeat, true);
    return true;
  }
  // A piece number from a damaged save can be any int; the list's cells are only ever a few.
  const long long cell = 2LL * piece;
  const char* name =
      cell >= 0 && cell <= INT_MAX ? m_lists.List(CDataLists::kBgmList).GetCell(static_cast<int>(cell)) : nullptr;
  return name && m_music->PlayByName(name, repeat);
}

void CSoundSystem::SetMusic(int piece, int repeat, bool force) {
  m_musicRepeat = repeat;
  const int level = Volume(EVolume::kMusic);
  // The piece is remembered even at level 0, so it can start when the level rises.
  if (level > 0 && piece != -1 && (piece != m_musicNumber || force)) {
    // The music player refuses to start the piece it plays; a forced start means a new start.
    if (force && piece == m_musicNumber) StopMusic();
    PlayMusic(piece, repeat);
  }
  m_musicNumber = piece;
  // Piece -1 means no music; it stops the music only when the level is above 0.
  if (piece == -1 && level > 0) StopMusic();
}

void CSoundSystem::RestartMusic() {
  StopMusic();
  if (m_musicNumber != -1) PlayMusic(m_musicNumber, m_musicRepeat);
}

// At level 0 the piece and repeat are only remembered, and nothing plays.
void CSoundSystem::RestoreMusic(int piece, int repeat) {
  if (piece == -1) {
    StopMusic();
    m_musicNumber = -1;
  } else if (Volume(EVolume::kMusic) > 0) {
    StopMusic();
    SetMusic(piece, repeat, true);
  } else {
    m_musicNumber = piece;
    m_musicRepeat = repeat;
  }
}

// The MIDI level is applied again here, and the remembered piece restarts on the new route.
void CSoundSystem::UseMidiMusic() {
  if (m_cdOpen) {
    StopCd();
    CloseCd();
  }
  StopMusic();
  // The MIDI level was never put on its line while CD music was chosen.
  ApplyMusicVolume(Volume(EVolume::kMusic));
  if (m_musicNumber != -1) PlayMusic(m_musicNumber, m_musicRepeat);
}

void CSoundSystem::UseCdMusic() {
  // The music player is stopped directly, whatever route the settings name, and then StopMusic
  // stops the route they do name.
  m_music->Stop();
  if (!m_cdOpen) OpenCd();
  StopMusic();
  ApplyMusicVolume(Volume(EVolume::kMusic));
  if (m_musicNumber != -1) PlayMusic(m_musicNumber, m_musicRepeat);
}

// Modes 0 and 1 play the piece and are kept as its repeat value, and on the CD a repeat of 0
// loops. Mode 2 stops the music, and other modes only store the number. A pending piece is cleared
// first, so a later command overrides an earlier one.
std::string CSoundSystem::MusicCommand(int mode, int piece, bool fastForward) {
  m_musicNumber = piece;
  m_musicPending = false;
  std::string failed;
  switch (mode) {
    case 0:
    case 1:
      if (fastForward) {
        // Running ahead passes many pieces in one frame: only the last one starts, at the tick.
        m_musicPending = Volume(EVolume::kMusic) > 0;
      } else if (Volume(EVolume::kMusic) > 0) {
        // What SetMusic(piece, mode, true) does, with the answer of the play.
        StopMusic();
        m_musicRepeat = mode;
        if (piece != -1 && !PlayMusic(piece, mode)) failed = MusicFailure(piece);
      }
      m_musicRepeat = mode;
      break;
    case 2:
      StopMusic();
      m_musicNumber = -1;
      break;
    default: break;
  }
  return failed;
}

std::string CSoundSystem::MusicFailure(int piece) const {
  // The same cell lookup as PlayMusic, so the text names the missing row or the file that would
  // not play.
  const long long cell = 2LL * piece;
  const char* name =
      cell >= 0 && cell <= INT_MAX ? m_lists.List(CDataLists::kBgmList).GetCell(static_cast<int>(cell)) : nullptr;
  if (!name) return "music " + std::to_string(piece) + ": kvrdir\\bgmlist.txt has no row " + std::to_string(piece);
  return std::string("music bgm\\") + name + ".mid cannot be played";
}

// --- The music room ------------------------------------------------------------------------------

void CSoundSystem::PlayPieceOnce(int piece, const char* fileName) {
  // The stop comes first, so a negative piece just silences the music; a repeat of 1 plays the
  // piece once.
  StopMusic();
  if (piece < 0) return;
  if (m_settings.UsesCdMusic())
    PlayCdTrack(piece, 1, true);
  else if (fileName)
    m_music->PlayByName(fileName, 1);
}

void CSoundSystem::PausePiece() {
  if (m_settings.UsesCdMusic())
    PauseCd();
  else
    m_music->PauseMusic();
}

void CSoundSystem::ResumePiece() {
  if (m_settings.UsesCdMusic())
    ResumeCd();
  else
    m_music->ResumeMusic();
}

int CSoundSystem::PiecePositionMs() {
  // CdPosition is in whole seconds; -1 when no disc is open.
  if (m_settings.UsesCdMusic()) return m_cdOpen ? CdPosition() * 1000 : -1;
  return m_music->GetPositionMs();
}

bool CSoundSystem::IsPiecePlaying() {
  if (m_settings.UsesCdMusic()) return m_cdOpen && m_cdPlaying && m_cdDrive->IsPlaying();
  return m_music->IsMusicPlaying();
}

int CSoundSystem::PieceLengthMs(int piece, const char* fileName) {
  if (piece < 0) return 0;
  if (m_settings.UsesCdMusic()) {
    if (!m_cdOpen) OpenCd();
    // Pieces start at track 2: piece 0 is track 2. The & 0xFF keeps the track number within a
    // byte.
    return m_cdOpen ? m_cdDrive->TrackLengthMs((piece + 2) & 0xFF) : 0;
  }
  return m_music->GetPieceLengthMsByName(fileName);
}

// --- CD audio ------------------------------------------------------------------------------------

bool CSoundSystem::OpenCd() {
  if (m_cdOpen) return true;
  // The disc is a folder of the data tree, so there is one drive and no drive letters to try.
  const int device = m_cdDrive->Open();
  // A device of 0 means the drive did not open. A disc must be present and a seek to track 2 must
  // succeed, or the drive is closed again.
  if (device == 0) return false;
  m_cdDevice = device;
  if (m_cdDrive->IsMediaPresent() && m_cdDrive->Seek(2) == CCdDrive::kOk) {
    m_cdOpen = true;
    return true;
  }
  m_cdDrive->Close();
  return false;
}

bool CSoundSystem::OpenCdAndRewind() {
  if (!OpenCd()) return false;
  return m_cdDrive->Seek(2) == CCdDrive::kOk;
}

void CSoundSystem::CloseCd() {
  if (m_cdOpen && m_cdDrive) m_cdDrive->Close();
  m_cdOpen = false;
}

int CSoundSystem::PlayCdTrack(int track, int repeat, bool force) {
  if (!m_cdOpen) OpenCd();
  if (!m_cdOpen) return 0;
  // The piece already playing is not restarted unless forced; m_musicNumber names it.
  if (m_cdPlaying && !force && track == m_musicNumber) return 0;
  StopCd();
  // Piece 4 plays from track 6 up to track 7. The last argument asks for looping when repeat is 0.
  const int from = (track + 2) & 0xFF;
  int to = (track + 3) & 0xFF;
  // The last piece has no following track to stop at: it plays to the end of the disc.
  if (!m_cdDrive->HasTrack(to)) to = 0;
  const int result = m_cdDrive->Play(from, to, repeat == 0);
  m_cdPiece = track;
  m_cdRepeat = repeat;
  m_cdPlaying = true;
  return result;
}

void CSoundSystem::StopCd() {
  if (m_cdPlaying && m_cdOpen) m_cdDrive->Stop();
  m_cdPlaying = false;
}

void CSoundSystem::PauseCd() {
  if (m_cdOpen) m_cdDrive->Pause();
}

void CSoundSystem::ResumeCd() {
  if (!m_cdOpen || m_cdPiece < 0) return;
  // Plays from where the disc stands to the end of the paused piece, or to the disc's end when no
  // later track exists.
  int to = (m_cdPiece + 3) & 0xFF;
  if (!m_cdDrive->HasTrack(to)) to = 0;
  // A looping play keeps asking for its end notice, or it would stop looping after a pause.
  m_cdDrive->PlayTo(to, m_cdRepeat == 0);
}

int CSoundSystem::CdPosition() const {
  if (!m_cdOpen) return 0;
  // The position packs the minutes in bits 8 to 15 and the seconds in bits 16 to 23: minutes 2,
  // seconds 5 give 125 seconds.
  const std::uint32_t tmsf = m_cdDrive->PositionTmsf();
  return static_cast<int>(((tmsf >> 8) & 0xFF) * 60 + ((tmsf >> 16) & 0xFF));
}

// --- Voices and effect sounds --------------------------------------------------------------------

void CSoundSystem::StopVoice() {
  if (m_voicePlayer && m_voicePlayer->IsLoaded()) m_voicePlayer->Stop();
}

int CSoundSystem::SpeakerOf(const char* voiceName) const {
  const CTextList& list = m_lists.List(CDataLists::kCharaName);
  if (!voiceName) return -1;
  // Character k has cell 2k + 2, so k = 0 reads cell 2, and a voice belongs to the first character
  // whose cell shares its first two bytes. The loop stays below the list's Count.
  for (int k = 0; 2 * k + 2 < list.Count(); ++k) {
    const char* cell = list.GetCell(2 * k + 2);
    if (cell && std::strncmp(cell, voiceName, 2) == 0) return k;
  }
  return -1;
}

void CSoundSystem::PlayVoice(const char* name) {
  const int level = Volume(EVolume::kVoice);
  if (level == 0) return;
  if (level != m_appliedSoundVolume) ApplySoundLevel(level);
  m_voicePlayer->Stop();
  // A voice that fails to load is left silent.
  if (m_voicePlayer->LoadFromPack(name)) m_voicePlayer->Play();
}

std::string CSoundSystem::VoiceCommand(const char* name, bool fastForward, bool skipping) {
  // A voice whose speaker is not found plays whatever the per-character switches say.
  if (!name || fastForward || m_voicesSuppressed || skipping) return "";
  const int speaker = SpeakerOf(name);
  if (speaker >= 0 && !m_settings.IsCharacterVoiceOn(speaker)) return "";
  const int level = Volume(EVolume::kVoice);
  if (level == 0) return "";
  m_voicePlaying = true;
  if (level != m_appliedSoundVolume) ApplySoundLevel(level);
  // The length stays 7000 ms when the voice cannot be loaded.
  m_voiceLength = 7000;
  m_voicePlayer->Stop();
  m_voiceStarted = false;
  if (!m_voicePlayer->LoadFromPack(name)) return std::string("voice ") + name + " cannot be played";
  m_voiceLength = m_voicePlayer->GetLengthMs();
  m_voiceStarted = m_voicePlayer->Play();
  return "";
}

std::string CSoundSystem::SoundEffectCommand(int number, bool fastForward, bool skipping) {
  if (fastForward || skipping) return "";
  const int level = Volume(EVolume::kSound);
  if (level == 0) return "";
  if (level != m_appliedSoundVolume) ApplySoundLevel(level);
  // Effect names sit at cell 2 * number, as the music names do.
  const long long at = 2LL * number;
  const char* cell = at >= 0 && at <= INT_MAX ? m_lists.List(CDataLists::kSeList).GetCell(static_cast<int>(at)) : nullptr;
  // Effects share the voice player, so an effect cuts off a voice that is speaking.
  m_voicePlayer->Stop();
  if (!cell) return "sound " + std::to_string(number) + ": kvrdir\\selist.txt has no row " + std::to_string(number);
  char name[CTextList::kCellSize + 8];
  std::snprintf(name, sizeof name, "se\\%s", cell);
  if (!m_voicePlayer->Load(name, false)) return std::string("sound vaw\\") + name + ".vaw cannot be played";
  m_voicePlayer->Play();
  return "";
}

// --- The game's fixed sounds ---------------------------------------------------------------------

CSoundPlayer* CSoundSystem::SystemSoundPlayer(int index) const {
  // Out-of-range indices answer null, and so does any slot before LoadGameSounds.
  return (index >= 0 && index < 4) ? m_systemSounds[index].get() : nullptr;
}

CSoundPlayer* CSoundSystem::BattleSoundPlayer(int index) const {
  return (index >= 0 && index < 4) ? m_battleSounds[index].get() : nullptr;
}

void CSoundSystem::PlayAtSoundLevel(CSoundPlayer* player, int index) {
  if (!player) return;
  const int level = Volume(EVolume::kSound);
  // Index -1 only stops the player, and only when the level is above 0. Any other index stops it,
  // applies the level even when it is 0, and plays only above 0.
  if (index == -1) {
    if (level > 0) player->Stop();
    return;
  }
  player->Stop();
  if (level != m_appliedSoundVolume) ApplySoundLevel(level);
  if (level > 0) player->Play();
}

void CSoundSystem::PlaySystemSound(int index) {
  // An index outside 0..3 goes to the voice player: -1 stops it, and any other value plays again
  // what it holds.
  if (index >= 0 && index < 4)
    PlayAtSoundLevel(m_systemSounds[index].get(), index);
  else
    PlayAtSoundLevel(m_voicePlayer.get(), index);
}

void CSoundSystem::PlayBattleSound(int index) {
  // Indices 4 to 6 fold onto 1 to 3: 5 becomes 2.
  if (index > 3) index -= 3;
  // Indices the table does not have (below 0, or above 6) play nothing.
  if (index < 0 || index > 3) return;
  PlayAtSoundLevel(m_battleSounds[index].get(), index);
}

void CSoundSystem::PlaySysFile(const char* name) {
  if (!name) return;
  m_voicePlayer->Stop();
  char path[300];
  std::snprintf(path, sizeof path, "sys\\%s", name);
  // The load's answer is not checked; index 0 then plays the player at the sound level.
  m_voicePlayer->Load(path, false);
  PlayAtSoundLevel(m_voicePlayer.get(), 0);
}
