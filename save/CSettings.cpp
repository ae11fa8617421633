/*
 * Gives the game typed access to settings, volumes, the player's names and seen-flags kept in a
 * CSystemFile, which may be null. Most calls go straight to the file; the two names are also kept
 * in buffers here and written back by StoreNames. With no file, reads answer 0 or false (voices
 * answer on) and writes do nothing.
 */
#include "save/CSettings.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "save/CSystemFile.h"

namespace {

// The system file's field of each numbered setting.
constexpr int kSettingField[kSettingCount] = {CSystemFile::kDirectSound, CSystemFile::kReservedSetting,
                                              CSystemFile::kSkipUnread,  CSystemFile::kMessageSpeed,
                                              CSystemFile::kFullScreen,  CSystemFile::kCdMusic,
                                              CSystemFile::kAutoMessage};

// Each route and music source keeps levels of its own.
int VolumeField(EVolume kind, bool directSound, bool cdMusic) {
  // Music has four level fields, one for each route and source; a kind outside the switch gives
  // -1, which Volume and StoreVolume treat as no field.
  switch (kind) {
    case EVolume::kMusic:
      if (cdMusic) return directSound ? CSystemFile::kDsCdLevel : CSystemFile::kWaveCdLevel;
      return directSound ? CSystemFile::kDsMusicLevel : CSystemFile::kWaveMusicLevel;
    case EVolume::kSound: return directSound ? CSystemFile::kDsSoundLevel : CSystemFile::kWaveSoundLevel;
    case EVolume::kVoice: return directSound ? CSystemFile::kDsVoiceLevel : CSystemFile::kWaveVoiceLevel;
  }
  return -1;
}

}  // namespace

// Copies the stored names into the buffers, cut to their size; with a null file they are not set
// here.
CSettings::CSettings(CSystemFile* file) : m_file(file) {
  if (!m_file) return;
  std::snprintf(m_surname, sizeof m_surname, "%s", m_file->GetText(CSystemFile::kSurname));
  std::snprintf(m_givenName, sizeof m_givenName, "%s", m_file->GetText(CSystemFile::kGivenName));
}

int CSettings::Get(ESetting setting) const { return GetNumbered(static_cast<int>(setting)); }
void CSettings::Set(ESetting setting, int value) { SetNumbered(static_cast<int>(setting), value); }

// Kinds outside 0 to kSettingCount - 1 read as 0 here and are ignored by SetNumbered.
int CSettings::GetNumbered(int kind) const {
  if (kind < 0 || kind >= kSettingCount || !m_file) return 0;
  return m_file->GetInt(kSettingField[kind]);
}

void CSettings::SetNumbered(int kind, int value) {
  if (kind < 0 || kind >= kSettingCount || !m_file) return;
  m_file->SetInt(kSettingField[kind], value);
}

bool CSettings::IsNoCatchUp() const { return m_file && m_file->GetInt(CSystemFile::kNoCatchUp) != 0; }

// The file keeps the speed as an offset from kAutoSpeedMiddle, so a stored 0 is the middle speed;
// the sum is clamped to 0..kAutoSpeedMax whatever was stored.
int CSettings::AutoSpeed() const {
  const int offset = m_file ? m_file->GetInt(CSystemFile::kAutoSpeed) : 0;
  return std::clamp(kAutoSpeedMiddle + offset, 0, kAutoSpeedMax);
}

void CSettings::SetAutoSpeed(int speed) {
  if (m_file) m_file->SetInt(CSystemFile::kAutoSpeed, std::clamp(speed, 0, kAutoSpeedMax) - kAutoSpeedMiddle);
}

int CSettings::AutoWaitFrames(int frames) const {
  // Quarters of the game's wait: three times as long at the slowest, a quarter at the fastest.
  static constexpr int kQuarters[kAutoSpeedMax + 1] = {12, 8, 4, 2, 1};
  // Zero and negative waits pass unchanged; otherwise 10 frames at speed 0 give 10 * 12 / 4 = 30,
  // and 3 frames at speed 4 give 0, raised to the minimum of 1.
  if (frames <= 0) return frames;
  // Done in long long so that large waits cannot overflow before the division; results past
  // INT_MAX are clamped.
  const long long scaled = static_cast<long long>(frames) * kQuarters[AutoSpeed()] / 4;
  return static_cast<int>(std::clamp<long long>(scaled, 1, INT_MAX));
}

int CSettings::Volume(EVolume kind) const {
  // The field follows the current route and music settings, so changing either one switches which
  // stored level is read and written.
  const int field = VolumeField(kind, UsesDirectSound(), UsesCdMusic());
  return (field >= 0 && m_file) ? m_file->GetInt(field) : 0;
}

void CSettings::StoreVolume(EVolume kind, int level) {
  const int field = VolumeField(kind, UsesDirectSound(), UsesCdMusic());
  // Levels are clamped to 0..100 before they are stored.
  if (field >= 0 && m_file) m_file->SetInt(field, std::clamp(level, 0, 100));
}

bool CSettings::IsCharacterVoiceOn(int character) const { return m_file ? !m_file->IsVoiceOff(character) : true; }

void CSettings::SetCharacterVoice(int character, bool on) {
  if (m_file) m_file->SetVoiceOff(character, !on);
}

bool CSettings::IsMessageRead(int message, int script) const {
  // The file takes the script before the message, the reverse of this method's order.
  return m_file && m_file->TestReadBit(script, message);
}

void CSettings::MarkMessageRead(int message, int script) {
  if (m_file) m_file->SetReadBit(script, message);
}

bool CSettings::IsCgSeen(int group, int index) const { return m_file && m_file->TestCgBit(group, index); }

void CSettings::MarkCgSeen(int group, int index) {
  if (m_file) m_file->SetCgBit(group, index);
}

void CSettings::MarkScene(int index) {
  if (m_file) m_file->SetSceneMark(index);
}

bool CSettings::IsScenePartSeen(int script, int part) const {
  return m_file && m_file->TestFilmBit(script, part);
}

void CSettings::MarkScenePartSeen(int script, int part) {
  if (m_file) m_file->SetFilmBit(script, part);
}

void CSettings::SetNames(const char* surname, const char* givenName) {
  // A null name is stored as empty; longer names are cut to the buffer size.
  std::snprintf(m_surname, sizeof m_surname, "%s", surname ? surname : "");
  std::snprintf(m_givenName, sizeof m_givenName, "%s", givenName ? givenName : "");
  StoreNames();
}

void CSettings::StoreNames() {
  if (!m_file) return;
  m_file->SetText(CSystemFile::kSurname, m_surname);
  m_file->SetText(CSystemFile::kGivenName, m_givenName);
}

// False without a file; otherwise the names are written into the file first and the file's Save
// result is returned.
bool CSettings::SaveNamesAndSystemFile() {
  if (!m_file) return false;
  StoreNames();
  return m_file->Save();
}
