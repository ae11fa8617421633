#pragma once
// The player's settings and records as the game uses them, kept in the system file: the seven
// numbered settings, the volume levels of the run's sound route, the per-character voice
// switches, the read, seen and watched marks, and the player's names.
#include <cstdint>

class CSystemFile;

// The numbered settings (scripts and the configuration screen know them by these numbers).
enum class ESetting : int {
  kDirectSound = 0,   // the sound route chosen at start: DirectSound, or the wave route
  kReserved = 1,      // stored in the file; nothing reads it
  kSkipUnread = 2,    // skipping may pass unread messages
  kMessageSpeed = 3,  // 0..4
  kFullScreen = 4,
  kCdMusic = 5,       // music from the CD tracks instead of MIDI
  kAutoMessage = 6,   // messages advance by themselves
};
inline constexpr int kSettingCount = 7;

enum class EVolume : int { kMusic = 100, kSound = 101, kVoice = 102 };

class CSettings {
 public:
  static constexpr int kNameBytes = 16;

  // file may be null: every setting then reads 0 and nothing is stored.
  explicit CSettings(CSystemFile* file);

  [[nodiscard]] int Get(ESetting setting) const;
  void Set(ESetting setting, int value);
  // The same by number; numbers outside 0..6 read 0 and store nothing.
  [[nodiscard]] int GetNumbered(int kind) const;
  void SetNumbered(int kind, int value);
  [[nodiscard]] bool UsesDirectSound() const { return Get(ESetting::kDirectSound) != 0; }
  [[nodiscard]] bool UsesCdMusic() const { return Get(ESetting::kCdMusic) != 0; }
  [[nodiscard]] bool MaySkipUnread() const { return Get(ESetting::kSkipUnread) != 0; }
  // Lag catch-up switched off (a setting of the file no screen offers).
  [[nodiscard]] bool IsNoCatchUp() const;

  // The automatic mode's pace, 0 (slowest) .. 4 (fastest). The middle is the game's own timing and
  // what a system file without the setting holds. Not a numbered setting: scripts never knew it.
  static constexpr int kAutoSpeedMiddle = 2, kAutoSpeedMax = 4;
  [[nodiscard]] int AutoSpeed() const;
  void SetAutoSpeed(int speed);
  // A wait of the automatic mode, in frames, at the chosen pace.
  [[nodiscard]] int AutoWaitFrames(int frames) const;

  // The level 0..100 of a volume on the route and music source now chosen; StoreVolume clamps.
  [[nodiscard]] int Volume(EVolume kind) const;
  void StoreVolume(EVolume kind, int level);

  [[nodiscard]] bool IsCharacterVoiceOn(int character) const;
  void SetCharacterVoice(int character, bool on);

  // Read marks of messages, by script number and message number.
  [[nodiscard]] bool IsMessageRead(int message, int script) const;
  void MarkMessageRead(int message, int script);
  [[nodiscard]] bool IsCgSeen(int group, int index) const;
  void MarkCgSeen(int group, int index);
  void MarkScene(int index);
  // The watched parts of the scenes of a script.
  [[nodiscard]] bool IsScenePartSeen(int script, int part) const;
  void MarkScenePartSeen(int script, int part);

  // The player's names that texts show. They are copied from the file at start and written back
  // when the system file is saved.
  [[nodiscard]] const char* Surname() const { return m_surname; }
  [[nodiscard]] const char* GivenName() const { return m_givenName; }
  [[nodiscard]] const char* PlayerName(int which) const { return which ? m_givenName : m_surname; }
  // Sets both names (at most 15 bytes each) here and in the file.
  void SetNames(const char* surname, const char* givenName);
  void StoreNames();
  // Copies the names into the file and writes it; false when the file could not be written.
  [[nodiscard]] bool SaveNamesAndSystemFile();

  [[nodiscard]] CSystemFile* File() const { return m_file; }

 private:
  CSystemFile* m_file;
  char m_surname[kNameBytes] = {};
  char m_givenName[kNameBytes] = {};
};
