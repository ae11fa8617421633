// Engine operations carried out by the sound subsystem. Until that subsystem is complete, operations here keep
// their declared shape and a plain default.
#include "engine/CEngine.h"

#include <algorithm>

#include "save/CSystemFile.h"

void CEngine::CreateAudio() {}
void CEngine::DestroyAudio() {}
LRESULT CEngine::OnMusicNotify(WPARAM, LPARAM) { return 1; }
void CEngine::MusicCommand(int, int) {}
void CEngine::VoiceCommand(const char*) {}
void CEngine::SoundEffectCommand(int) {}

namespace {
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

int CEngine::GetVolume(int kind) {
  const int field = VolumeField(kind, GetSetting(kSettingDirectSound) != 0, GetSetting(kSettingCdMusic) != 0);
  return (field >= 0 && m_systemFile) ? m_systemFile->GetInt(field) : 0;
}

void CEngine::SetVolume(int kind, int value) {
  const int field = VolumeField(kind, GetSetting(kSettingDirectSound) != 0, GetSetting(kSettingCdMusic) != 0);
  if (field < 0 || !m_systemFile) return;
  value = std::clamp(value, 0, 100);
  const int old = m_systemFile->GetInt(field);
  m_systemFile->SetInt(field, value);
  if (kind == kVolumeMusic && old != value) {
    ApplyMusicVolume(value);
    if (m_musicNumber != -1) {
      if (value == 0)
        StopMusic();
      else
        SetMusic(m_musicNumber, m_musicRepeat, old == 0);
    }
  }
}

int CEngine::OpenCdAndRewind() { return 0; }
int CEngine::OpenCd() { return 0; }
int CEngine::CloseCd() {
  m_cdOpen = 0;
  return 1;
}
void CEngine::StopVoice() { m_voicePlaying = 0; }
void CEngine::UseMidiMusic() {}
void CEngine::UseCdMusic() {}
int CEngine::PlayCdTrack(int, int, int) { return 0; }
void CEngine::StopCd() { m_cdPlaying = 0; }
void CEngine::StopMusic() {}
void CEngine::PlayMusic(int, int) {}
void CEngine::PlayVoice(const char*) {}
void CEngine::ApplyMusicVolume(int) {}
int CEngine::GetCdPosition() { return 0; }
int CEngine::IsCdPlaying() { return 0; }
void CEngine::ResumeCd() {}
void CEngine::PauseCd() {}

void CEngine::SetMusic(int piece, int repeat, int force) {
  m_musicRepeat = repeat;
  if (piece == -1) {
    StopMusic();
    m_musicNumber = -1;
    return;
  }
  if (GetVolume(kVolumeMusic) != 0 && (piece != m_musicNumber || force)) PlayMusic(piece, repeat);
  m_musicNumber = piece;
}

void CEngine::RestartMusic() {
  StopMusic();
  if (m_musicNumber != -1) PlayMusic(m_musicNumber, m_musicRepeat);
}
