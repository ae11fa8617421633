// Engine operations carried out by the sound subsystem: the sound device, mixer lines, music
// (MIDI or CD), voices, effect sounds and the script's three sound commands.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "audio/CMixer.h"
#include "audio/CMusicPlayer.h"
#include "audio/CSoundDevice.h"
#include "audio/CSoundPlayer.h"
#include "config/CRunOptions.h"
#include "config/CTextList.h"
#include "engine/CEngine.h"
#include "platform/CPlatform.h"
#include "platform/audio/CAudioOutput.h"
#include "platform/audio/CCdDrive.h"
#include "platform/audio/CMidiSynth.h"
#include "save/CSystemFile.h"

// --- Set-up and tear-down ---------------------------------------------------------------------

void CEngine::CreateAudio() {
  // The sound font is chosen before anything that plays MIDI is built. The DirectSound setting
  // decides whether the sound device starts and how the music player routes. The device and mixer
  // are made first because the music player is handed both.
  CMidiSynth::SetPreferredSoundFont(CRunOptions::Get().soundFont);
  const bool directSound = GetSetting(kSettingDirectSound) != 0;
  m_soundDevice = new CSoundDevice();
  m_mixer = new CMixer();
  if (directSound) m_soundDevice->Init();
  m_music = new CMusicPlayer(m_window, m_soundDevice, m_mixer, directSound);
  m_voicePlayer = new CSoundPlayer(this);
  m_cdDrive = new CCdDrive(AudioOutput().Mixer());

  // The music level of the current routes: CD line, or the music player.
  const int level = GetVolume(kVolumeMusic);
  // Only the route in use gets the stored music level: the mixer's CD line when CD music is
  // chosen, otherwise the music player.
  if (GetSetting(kSettingCdMusic))
    m_mixer->SetLineLevel(CMixer::kCd, level);
  else
    m_music->SetMusicLevel(level);
  // Under DirectSound the wave line stays at a fixed 60, and ApplySoundLevel then sets voice and
  // effect loudness on the sound device itself.
  if (directSound) m_mixer->SetLineLevel(CMixer::kWave, 60);
}

// Voice and music are stopped, and the CD is closed, while their objects still exist. The mixer
// and the device go last because the music player was built with them. Every pointer is nulled so
// later calls that test it, such as ApplyMusicVolume, do nothing.
void CEngine::DestroyAudio() {
  if (m_voicePlayer) m_voicePlayer->Stop();
  if (m_music) StopMusic();
  CloseCd();
  delete m_voicePlayer;
  m_voicePlayer = nullptr;
  delete m_music;
  m_music = nullptr;
  delete m_cdDrive;
  m_cdDrive = nullptr;
  delete m_mixer;
  m_mixer = nullptr;
  delete m_soundDevice;
  m_soundDevice = nullptr;
}

void CEngine::TickAudio() { AudioOutput().Tick(); }

// Returns 0 when the notice was handled and 1 otherwise. On the CD route, a successful end notice
// from the open CD device restarts the current piece, which is how a looping CD piece repeats. A
// CD device of 0 never matches.
LRESULT CEngine::OnMusicNotify(WPARAM wParam, LPARAM lParam) {
  if (GetSetting(kSettingCdMusic)) {
    if (GetCdDevice() != 0 && lParam == GetCdDevice() && wParam == MCI_NOTIFY_SUCCESSFUL) {
      RestartMusic();
      return 0;
    }
    return 1;
  }
  // On the other route, only the music player's own notify device counts, and the player replays
  // by itself.
  if (m_music && lParam == m_music->GetNotifyDevice() && wParam == MCI_NOTIFY_SUCCESSFUL) {
    m_music->ReplayOnNotify();
    return 0;
  }
  return 1;
}

// --- Levels -----------------------------------------------------------------------------------

namespace {
// Each music route (CD or not) and each output (DirectSound or wave) keeps its own stored level,
// so switching either setting reads a different field. An unknown kind gives -1.
int VolumeField(int kind, bool directSound, bool cdMusic) {
  switch (kind) {
    case CEngine::kVolumeMusic:
      if (cdMusic) return directSound ? CSystemFile::kDsCdLevel : CSystemFile::kWaveCdLevel;
      return directSound ? CSystemFile::kDsMusicLevel : CSystemFile::kWaveMusicLevel;
    case CEngine::kVolumeSound: return directSound ? CSystemFile::kDsSoundLevel : CSystemFile::kWaveSoundLevel;
    case CEngine::kVolumeVoice: return directSound ? CSystemFile::kDsVoiceLevel : CSystemFile::kWaveVoiceLevel;
    default: return -1;
  }
}
}  // namespace

// Returns 0 for an unknown kind or when there is no system file. Callers read 0 as muted;
// PlayVoice, for example, returns at once.
int CEngine::GetVolume(int kind) {
  const int field = VolumeField(kind, GetSetting(kSettingDirectSound) != 0, GetSetting(kSettingCdMusic) != 0);
  return (field >= 0 && m_systemFile) ? m_systemFile->GetInt(field) : 0;
}

// Clamps to 0..100, so 130 is stored as 100. Only music acts at once. Going from 0 to 40 with
// piece 5 current calls SetMusic(5, repeat, true), which stops and restarts it. Going from 40 to
// 70 calls SetMusic(5, repeat, false), which plays nothing new because the piece is unchanged.
// Setting 0 stops the piece but keeps its number.
void CEngine::SetVolume(int kind, int value) {
  const int field = VolumeField(kind, GetSetting(kSettingDirectSound) != 0, GetSetting(kSettingCdMusic) != 0);
  if (field < 0 || !m_systemFile) return;
  value = std::clamp(value, 0, 100);
  const int old = m_systemFile->GetInt(field);
  m_systemFile->SetInt(field, value);
  if (kind != kVolumeMusic || old == value) return;
  ApplyMusicVolume(value);
  if (m_musicNumber != -1) {
    if (value == 0)
      StopMusic();
    else
      SetMusic(m_musicNumber, m_musicRepeat, old == 0);
  }
}

// There are three routes: the mixer's CD line, the music player under DirectSound, or the mixer's
// MIDI line. Without a mixer, nothing is set on any of them.
void CEngine::ApplyMusicVolume(int value) {
  if (!m_mixer) return;
  if (GetSetting(kSettingCdMusic))
    m_mixer->SetLineLevel(CMixer::kCd, value);
  else if (GetSetting(kSettingDirectSound))
    m_music->SetMusicLevel(value);
  else
    m_mixer->SetLineLevel(CMixer::kMidi, value);
}

// Voices and effects share one player and one applied level. The level is remembered so callers
// reapply it only when the voice and effect levels differ from what was last set.
void CEngine::ApplySoundLevel(int level) {
  if (UsesDirectSound()) {
    if (m_soundDevice) m_soundDevice->SetLevel(level);
  } else if (m_mixer) {
    m_mixer->SetLineLevel(CMixer::kWave, level);
  }
  m_appliedSoundVolume = level;
}

// --- Music ------------------------------------------------------------------------------------

void CEngine::StopMusic() {
  if (GetSetting(kSettingCdMusic))
    StopCd();
  else if (m_music)
    m_music->Stop();
}

// On the CD route the piece plays at once with force. Otherwise the BGM list holds pairs of cells
// and the file name is cell 2*piece, so piece 3 reads cell 6. A missing list or cell plays
// nothing.
void CEngine::PlayMusic(int piece, int repeat) {
  if (GetSetting(kSettingCdMusic)) {
    PlayCdTrack(piece, repeat, 1);
    return;
  }
  if (!m_music) return;
  const CTextList* list = DataList(kBgmList);
  const char* name = list ? list->GetCell(2 * piece) : nullptr;
  if (name) m_music->PlayByName(name, repeat);
}

// The repeat and the piece number are always recorded, even when muted, so a later rise in volume
// or a change of route can restart the piece. A piece plays only when audible, not -1, and either
// new or forced. Stopping for -1 is only needed when audible, because a muted piece was already
// stopped.
void CEngine::SetMusic(int piece, int repeat, int force) {
  m_musicRepeat = repeat;
  const int level = GetVolume(kVolumeMusic);
  if (level > 0 && piece != -1 && (piece != m_musicNumber || force)) {
    // The music player refuses to start the piece it plays; a forced start means a new start.
    if (force && piece == m_musicNumber) StopMusic();
    PlayMusic(piece, repeat);
  }
  m_musicNumber = piece;
  if (piece == -1 && level > 0) StopMusic();
}

// Called on the CD end notice, so the same piece plays again with the same repeat.
void CEngine::RestartMusic() {
  StopMusic();
  if (m_musicNumber != -1) PlayMusic(m_musicNumber, m_musicRepeat);
}

// The CD is stopped and closed before StopMusic, which follows the CD setting. The current piece,
// if any, then starts again from the top on the MIDI route.
void CEngine::UseMidiMusic() {
  if (m_cdOpen) {
    StopCd();
    CloseCd();
  }
  StopMusic();
  // The MIDI level was never put on its line while CD music was chosen.
  ApplyMusicVolume(GetVolume(kVolumeMusic));
  if (m_musicNumber != -1) PlayMusic(m_musicNumber, m_musicRepeat);
}

// The music player is stopped directly, because StopMusic follows the CD setting and may reach
// only the CD. The CD opens on demand, and then the current piece starts on it.
void CEngine::UseCdMusic() {
  if (m_music) m_music->Stop();
  if (!m_cdOpen) OpenCd();
  StopMusic();
  ApplyMusicVolume(GetVolume(kVolumeMusic));
  if (m_musicNumber != -1) PlayMusic(m_musicNumber, m_musicRepeat);
}

// This is the script's music command and is ignored while m_keepRunning is set. The piece is
// recorded first, so SetMusic sees the same piece and plays only because force is 1. Modes 0 and 1
// also become the repeat value. Mode 2 stops the music and forgets the piece. Any other mode only
// records the number.
void CEngine::MusicCommand(int mode, int piece) {
  if (m_keepRunning) return;
  m_musicNumber = piece;
  switch (mode) {
    case 0:
    case 1:
      if (GetVolume(kVolumeMusic) > 0) {
        StopMusic();
        SetMusic(piece, mode, 1);
      }
      m_musicRepeat = mode;
      break;
    case 2:
      StopMusic();
      m_musicNumber = -1;
      break;
    default: break;
  }
}

// --- CD audio ---------------------------------------------------------------------------------

int CEngine::OpenCd() {
  // Returns 1 when the CD is open and 0 otherwise. A device number of 0 means opening failed. The
  // device is kept for matching end notices. The drive counts as open only with a disc present and
  // a successful seek to track 2, where piece 0 starts; failing that, the drive is closed again.
  if (m_cdOpen) return 1;
  if (!m_cdDrive) return 0;
  // The disc is a folder of the data tree, so there is one drive and no drive letters to try.
  const int device = m_cdDrive->Open();
  if (device == 0) return 0;
  m_cdDevice = device;
  if (m_cdDrive->IsMediaPresent() && m_cdDrive->Seek(2) == CCdDrive::kOk) {
    m_cdOpen = 1;
    return 1;
  }
  m_cdDrive->Close();
  return 0;
}

// Seeks to track 2 again even when the CD was already open.
int CEngine::OpenCdAndRewind() {
  if (!OpenCd()) return 0;
  return m_cdDrive->Seek(2) == CCdDrive::kOk ? 1 : 0;
}

// Always returns 1 and clears the open flag, even without a drive.
int CEngine::CloseCd() {
  if (m_cdOpen && m_cdDrive) m_cdDrive->Close();
  m_cdOpen = 0;
  return 1;
}

// Returns 0 without a disc, or when asked for the piece already playing unless forced. Piece n
// plays from track n+2 up to track n+3, masked to 0..255, so piece 3 plays tracks 5 to 6. A repeat
// of 0 asks for the end notice, which OnMusicNotify turns into a restart, so on CD a repeat of 0
// loops.
int CEngine::PlayCdTrack(int track, int repeat, int force) {
  if (!m_cdOpen) OpenCd();
  if (!m_cdOpen) return 0;
  if (m_cdPlaying && !force && track == m_musicNumber) return 0;
  StopCd();
  const int from = (track + 2) & 0xFF;
  int to = (track + 3) & 0xFF;
  // The last piece has no following track to stop at: it plays to the end of the disc.
  if (!m_cdDrive->HasTrack(to)) to = 0;
  const int result = m_cdDrive->Play(from, to, repeat == 0);
  m_cdPiece = track;
  m_cdRepeat = repeat;
  m_cdPlaying = 1;
  return result;
}

// The playing flag is cleared even when there was nothing to stop.
void CEngine::StopCd() {
  if (m_cdPlaying && m_cdOpen && m_cdDrive) m_cdDrive->Stop();
  m_cdPlaying = 0;
}

void CEngine::PauseCd() {
  if (m_cdOpen && m_cdDrive) m_cdDrive->Pause();
}

// Does nothing until a piece has played. It resumes from the paused point up to the same end track
// that PlayCdTrack chose for that piece.
void CEngine::ResumeCd() {
  if (!m_cdOpen || !m_cdDrive || m_cdPiece < 0) return;
  int to = (m_cdPiece + 3) & 0xFF;
  if (!m_cdDrive->HasTrack(to)) to = 0;
  // A looping play keeps asking for its end notice, or it would stop looping after a pause.
  m_cdDrive->PlayTo(to, m_cdRepeat == 0);
}

// The MCI TMSF value keeps minutes in the second byte and seconds in the third. The result is
// seconds into the track, so 2:15 gives 135.
int CEngine::GetCdPosition() {
  if (!m_cdOpen || !m_cdDrive) return 0;
  const std::uint32_t tmsf = m_cdDrive->PositionTmsf();
  return static_cast<int>(((tmsf >> 8) & 0xFF) * 60 + ((tmsf >> 16) & 0xFF));
}

int CEngine::IsCdPlaying() { return m_cdPlaying; }

// --- Voices and effect sounds -----------------------------------------------------------------

void CEngine::StopVoice() {
  // Only a loaded sound is stopped.
  if (m_voicePlayer && m_voicePlayer->IsLoaded()) m_voicePlayer->Stop();
}

// The character-name list holds pairs, and character k's cell is 2k+2. Only the first two bytes
// are compared, so a voice named "ab0123" belongs to the first character whose cell starts with
// "ab". Returns -1 when none matches, and then no per-character switch applies.
int CEngine::SpeakerOf(const char* voiceName) const {
  const CTextList* list = DataList(kCharaName);
  if (!list || !voiceName) return -1;
  for (int k = 0; 2 * k + 2 < list->Count(); ++k) {
    const char* cell = list->GetCell(2 * k + 2);
    if (cell && std::strncmp(cell, voiceName, 2) == 0) return k;
  }
  return -1;
}

// Plain playback, without the script command's skip, speaker and backlog checks and without
// timing.
void CEngine::PlayVoice(const char* name) {
  const int level = GetVolume(kVolumeVoice);
  if (level == 0 || !m_voicePlayer) return;
  if (level != m_appliedSoundVolume) ApplySoundLevel(level);
  m_voicePlayer->Stop();
  if (m_voicePlayer->LoadFromPack(name)) m_voicePlayer->Play();
}

void CEngine::VoiceCommand(const char* name) {
  if (!name) return;
  // The name is kept for the backlog, up to 14 bytes, before any check, so it is recorded even
  // when the voice is not heard.
  std::snprintf(m_backlogVoice, sizeof m_backlogVoice, "%.14s", name);
  if (m_keepRunning || m_voicesSuppressed || IsSkipping()) return;
  const int speaker = SpeakerOf(name);
  if (speaker >= 0 && !IsCharacterVoiceOn(speaker)) return;
  const int level = GetVolume(kVolumeVoice);
  if (level == 0 || !m_voicePlayer) return;
  m_voicePlaying = 1;
  if (level != m_appliedSoundVolume) ApplySoundLevel(level);
  // Waiting falls back to 7000 ms when the pack has no such voice. Otherwise the real length
  // replaces it.
  m_voiceLength = 7000;
  m_voicePlayer->Stop();
  if (m_voicePlayer->LoadFromPack(name)) {
    m_voiceLength = m_voicePlayer->GetLengthMs();
    m_voicePlayer->Play();
  }
}

// Effects share the voice player, so an effect cuts off any voice. The stop comes before the name
// check, so an unknown number still silences the player. The SE list holds pairs, with the file at
// cell 2*number under the se folder, and the buffer leaves room for that prefix.
void CEngine::SoundEffectCommand(int number) {
  if (m_keepRunning || IsSkipping() || !m_voicePlayer) return;
  const int level = GetVolume(kVolumeSound);
  if (level == 0) return;
  if (level != m_appliedSoundVolume) ApplySoundLevel(level);
  const CTextList* list = DataList(kSeList);
  const char* cell = list ? list->GetCell(2 * number) : nullptr;
  m_voicePlayer->Stop();
  if (!cell) return;
  char name[CTextList::kCellSize + 8];
  std::snprintf(name, sizeof name, "se\\%s", cell);
  if (m_voicePlayer->Load(name, false)) m_voicePlayer->Play();
}
