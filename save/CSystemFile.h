#pragma once
// Everything that outlives one game: settings, volumes, the player's names, system variables
// 200..299 and the records of seen pictures, read messages and watched scenes. Kept in memory
// exactly as in "sav\sysfile.sav" (seven sections, 54,304 bytes).
#include <cstddef>
#include <cstdint>
#include <string>

class CProblemList;

class CSystemFile {
 public:
  enum Section { kFileInfo, kSystemData, kMesFlag, kSystemVar, kCgFlag, kSceneFlag, kFilmFlag, kSectionCount };
  static constexpr int kFileSize = 54304;
  static constexpr int kSectionSize[kSectionCount] = {64, 2048, 32800, 544, 352, 2080, 16416};
  static constexpr int kSectionOffset[kSectionCount] = {0, 64, 2112, 34912, 35456, 35808, 37888};

  // SYSTEM DATA offsets (from the start of the section).
  enum Field {
    kSaveTime = 32,  // 8 ints: year, month, day, weekday, hour, minute, second, ms
    kWindowX = 64,
    kWindowY = 68,
    kScreenWidth = 72,
    kScreenHeight = 76,
    kScreenDepth = 80,
    kFullScreen = 84,
    kDirectSound = 88,
    kSaveCount = 92,
    kWaveMusicLevel = 96,
    kWaveSoundLevel = 100,
    kWaveVoiceLevel = 104,
    kWaveCdLevel = 108,
    kDsMusicLevel = 112,
    kDsSoundLevel = 116,
    kDsVoiceLevel = 120,
    kDsCdLevel = 124,
    kReservedSetting = 128,  // stored; nothing reads it
    kUnused132 = 132,
    kMessageSpeed = 136,
    kSkipUnread = 140,
    kUnused144 = 144,
    kFontChoice = 148,
    kNoCatchUp = 152,
    kUseFaceName = 156,
    kCdMusic = 160,
    kAutoMessage = 164,
    kAutoSpeed = 168,  // ours: the automatic mode's pace, offset from the middle (0 = the game's own)
    kSurname = 224,    // 16 bytes
    kGivenName = 240,  // 16 bytes
    kFaceName = 256,   // 256 bytes
    kVoiceOff = 1536,  // 128 ints
  };
  static constexpr int kNameSize = 16;
  static constexpr int kFaceNameSize = 256;

  CSystemFile();

  // The player's names a fresh file starts with (Shift-JIS).
  static const char* DefaultSurname();
  static const char* DefaultGivenName();

  // True when the file (or its fallback copy) was read or recovered, false when neither exists
  // and the contents were made from nothing. The fallback copy is looked for in the save folder,
  // then in the data tree's own "sav" folder, where a game ships it. A damaged file is replaced
  // by the fallback copy or by defaults, with one warning added to problems; its bytes are kept
  // aside as "sav\sysfile.sav.damaged".
  [[nodiscard]] bool Load(CProblemList& problems);
  // True when written (atomically: the previous file survives any failure).
  [[nodiscard]] bool Save();
  // Takes the contents from a whole file's bytes (trailing bytes are ignored); false, with
  // nothing changed, when a section is missing or has the wrong size.
  [[nodiscard]] bool ReadImage(const std::uint8_t* bytes, std::size_t size);
  void MakeDefaults();

  void GetWindowPos(int& x, int& y) const;
  void SetWindowPos(int x, int y);

  std::int32_t GetInt(int field) const;
  void SetInt(int field, std::int32_t value);
  const char* GetText(int field) const;  // always terminated within its room
  void SetText(int field, const char* text);

  std::int32_t GetSystemVar(int index) const;  // 0..99 for variables 200..299
  void SetSystemVar(int index, std::int32_t value);

  void SetCgBit(int group, int index);
  [[nodiscard]] bool TestCgBit(int group, int index) const;
  void SetSceneMark(int index);
  [[nodiscard]] bool TestSceneMark(int index) const;
  void SetReadBit(int script, int message);
  [[nodiscard]] bool TestReadBit(int script, int message) const;
  void SetFilmBit(int script, int part);
  [[nodiscard]] bool TestFilmBit(int script, int part) const;

  bool IsVoiceOff(int character) const;
  void SetVoiceOff(int character, bool off);

  const std::uint8_t* Image() const { return m_image; }
  bool WasDamaged() const { return m_damaged; }

 private:
  enum ReadResult { kMissing, kRead, kDamaged };
  ReadResult ReadFrom(const char* path, bool shipped = false);
  std::uint8_t* SectionData(int section) { return m_image + kSectionOffset[section]; }
  const std::uint8_t* SectionData(int section) const { return m_image + kSectionOffset[section]; }
  std::int32_t ReadInt(int section, int offset) const;
  void WriteInt(int section, int offset, std::int32_t value);
  void SetBit(int section, long long bit, long long bitCount);
  bool TestBit(int section, long long bit, long long bitCount) const;
  void StampTime();

  std::uint8_t m_image[kFileSize];
  std::uint32_t m_masks[32];
  bool m_damaged = false;
};
