/*
 * Keeps the whole system file as one 54,304-byte image in memory and reads or writes it in place.
 * Seven sections sit back to back at fixed offsets. Each one opens with a 32-byte header: its own
 * size as the first int, its id at byte 4 and its name from byte 16. Load tries the save file,
 * then the fallback copy in the save folder, then the shipped one, and builds defaults when none
 * of them reads; Save stamps the time, counts the save and writes the image whole. Every accessor
 * turns a field or bit number into a little-endian int inside one section, and numbers out of
 * range read 0 or false and store nothing.
 */
#include "save/CSystemFile.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/CMessages.h"
#include "platform/CDataPaths.h"
#include "platform/CPlatform.h"
#include "platform/CProblemList.h"
#include "platform/CTextCodec.h"
#include "platform/audio/CCdDrive.h"

namespace {

constexpr const char* kFileName = "sav\\sysfile.sav";
constexpr const char* kFallbackName = "sav\\sysfile.org";
constexpr const char* kDamagedCopyName = "sav\\sysfile.sav.damaged";

constexpr int kSectionId[CSystemFile::kSectionCount] = {0, 1, 5, 6, 7, 8, 9};
constexpr const char* kSectionName[CSystemFile::kSectionCount] = {
    "FILE INFO      ", "SYSTEM DATA    ", "MES FLAG       ", "SYSTEMVAR      ",
    "CGFLAG         ", "SCENEFLAG      ", "FILMFLAG       "};

// Every section starts with this many header bytes, so ints, variables and bit arrays are all
// counted from offset 32 of their section.
constexpr int kHeaderSize = 32;
// MES FLAG holds 32,768 bytes after its header, which is 262,144 bits or 64 scripts of 4096; FILM
// FLAG's 16,384 bytes give 128 scripts of 1024.
constexpr long long kReadBitsPerScript = 4096;
constexpr long long kFilmBitsPerScript = 1024;

// Assembles four bytes lowest first, whatever the host's byte order; the bytes 0x20 0 0 0 read as
// 32.
std::int32_t GetLE(const std::uint8_t* p) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                                   (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24));
}

void PutLE(std::uint8_t* p, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  p[0] = static_cast<std::uint8_t>(u);
  p[1] = static_cast<std::uint8_t>(u >> 8);
  p[2] = static_cast<std::uint8_t>(u >> 16);
  p[3] = static_cast<std::uint8_t>(u >> 24);
}


// Keeps a copy of a file's bytes under another name; a missing source is skipped, and the result
// of the write is not checked.
void CopyFileAside(const char* from, const char* to) {
  std::FILE* in = DataOpen(from, "rb");
  if (!in) return;
  std::vector<char> bytes;
  char chunk[4096];
  std::size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, in)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
  std::fclose(in);
  CDataPaths::WriteFileAtomically(to, bytes.data(), bytes.size());
}

}  // namespace

const char* CSystemFile::DefaultSurname() { return SJ("御影"); }
const char* CSystemFile::DefaultGivenName() { return SJ("晴"); }

CSystemFile::CSystemFile() {
  // One single-bit mask per bit position, used by SetBit and TestBit.
  for (int i = 0; i < 32; ++i) m_masks[i] = 1u << i;
  std::memset(m_image, 0, sizeof m_image);
}

CSystemFile::ReadResult CSystemFile::ReadFrom(const char* path, bool shipped) {
  // The shipped copy is opened through the data tree, the others through the save folder.
  std::FILE* file = shipped ? CDataPaths::OpenShipped(path) : DataOpen(path, "rb");
  if (!file) return kMissing;
  // Bytes past the last section are never looked at.
  std::vector<std::uint8_t> bytes(kFileSize);
  // A file shorter than kFileSize yields fewer bytes, which ReadImage then rejects, so an empty
  // file counts as damaged, not missing.
  const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  return ReadImage(bytes.data(), got) ? kRead : kDamaged;
}

bool CSystemFile::ReadImage(const std::uint8_t* bytes, std::size_t size) {
  // Read into a scratch copy so a damaged file never leaves half its bytes behind.
  std::vector<std::uint8_t> image(m_image, m_image + kFileSize);
  std::size_t at = 0;
  for (int s = 0; s < kSectionCount; ++s) {
    const auto sectionSize = static_cast<std::size_t>(kSectionSize[s]);
    // A size that disagrees with the layout would overrun the section: the file is damaged.
    if (!bytes || size - at < 4 || GetLE(bytes + at) != kSectionSize[s]) return false;
    if (size - at < sectionSize) return false;
    std::memcpy(image.data() + kSectionOffset[s], bytes + at, sectionSize);
    at += sectionSize;
  }
  // The image is replaced only after all seven sections have passed.
  std::memcpy(m_image, image.data(), kFileSize);
  return true;
}

// The shipped fallback is tried only when the save-folder copy is missing, not when it is damaged.
// With the save file missing and a fallback read, no warning is added.
bool CSystemFile::Load(CProblemList& problems) {
  m_damaged = false;
  ReadResult main = ReadFrom(kFileName);
  if (main == kRead) return true;
  if (main == kDamaged) {
    m_damaged = true;
    // ReadImage left m_image untouched on failure, so the fallback reads start from the old
    // contents.
    CopyFileAside(kFileName, kDamagedCopyName);
  }
  ReadResult fallback = ReadFrom(kFallbackName);
  if (fallback == kMissing) fallback = ReadFrom(kFallbackName, true);
  if (fallback == kRead) {
    if (m_damaged)
      problems.Add(MessageText(EMessage::kSystemFileDamagedUsingOriginal), MessageText(EMessage::kCaptionWarning));
    return true;
  }
  // Reached when no fallback read. A damaged file anywhere still makes this a recovery that
  // returns true; plain absence everywhere returns false.
  MakeDefaults();
  if (m_damaged || fallback == kDamaged) {
    m_damaged = true;
    problems.Add(MessageText(EMessage::kSystemFileDamagedUsingDefaults), MessageText(EMessage::kCaptionWarning));
    return true;
  }
  return false;
}

void CSystemFile::MakeDefaults() {
  std::memset(m_image, 0, sizeof m_image);
  for (int s = 0; s < kSectionCount; ++s) {
    // Writes each header as ReadImage will later demand it: size at 0, id at 4, name at 16.
    std::uint8_t* head = SectionData(s);
    PutLE(head, kSectionSize[s]);
    PutLE(head + 4, kSectionId[s]);
    std::memcpy(head + 16, kSectionName[s], 16);  // 15 characters and the terminator
  }
  // WriteInt is used here because SetInt reaches only SYSTEM DATA.
  WriteInt(kFileInfo, 32, 7);
  StampTime();
  SetInt(kWindowX, 0);
  SetInt(kWindowY, 0);
  SetInt(kScreenWidth, 800);
  SetInt(kScreenHeight, 600);
  SetInt(kScreenDepth, 16);
  SetInt(kFullScreen, 0);
  SetInt(kDirectSound, 0);
  SetInt(kSaveCount, 0);
  SetInt(kWaveMusicLevel, 30);
  SetInt(kWaveSoundLevel, 70);
  SetInt(kWaveVoiceLevel, 60);
  SetInt(kWaveCdLevel, 80);
  SetInt(kDsMusicLevel, 30);
  SetInt(kDsSoundLevel, 80);
  SetInt(kDsVoiceLevel, 70);
  SetInt(kDsCdLevel, 80);
  SetInt(kReservedSetting, 1);
  SetInt(kUnused132, 1);
  SetInt(kMessageSpeed, 2);
  SetInt(kSkipUnread, 0);
  SetInt(kFontChoice, 0);
  SetInt(kNoCatchUp, 0);
  SetInt(kUseFaceName, 0);
  // CD music only when the game has tracks; otherwise the first start would stop at the CD
  // error screen.
  SetInt(kCdMusic, CCdDrive::GameHasTracks() ? 1 : 0);
  SetInt(kAutoMessage, 0);
  SetText(kSurname, DefaultSurname());
  SetText(kGivenName, DefaultGivenName());
}

void CSystemFile::StampTime() {
  SLocalTime t = Platform().GetLocalTime();
  const std::int32_t fields[8] = {t.year, t.month, t.day, t.dayOfWeek, t.hour, t.minute, t.second, t.milliseconds};
  for (int i = 0; i < 8; ++i) SetInt(kSaveTime + 4 * i, fields[i]);
}

bool CSystemFile::Save() {
  // The time and count change in the image before the write, so they stay advanced in memory even
  // when the write returns false.
  StampTime();
  SetInt(kSaveCount, GetInt(kSaveCount) + 1);
  return CDataPaths::WriteFileAtomically(kFileName, m_image, kFileSize);
}

std::int32_t CSystemFile::ReadInt(int section, int offset) const { return GetLE(SectionData(section) + offset); }

void CSystemFile::WriteInt(int section, int offset, std::int32_t value) { PutLE(SectionData(section) + offset, value); }

void CSystemFile::GetWindowPos(int& x, int& y) const {
  x = GetInt(kWindowX);
  y = GetInt(kWindowY);
}

void CSystemFile::SetWindowPos(int x, int y) {
  SetInt(kWindowX, x);
  SetInt(kWindowY, y);
}

std::int32_t CSystemFile::GetInt(int field) const {
  // Reads may include the section header. 2044 is the last int that fits in 2048 bytes, so field
  // 2046 or beyond reads 0.
  if (field < 0 || field + 4 > kSectionSize[kSystemData]) return 0;
  return ReadInt(kSystemData, field);
}

void CSystemFile::SetInt(int field, std::int32_t value) {
  // Writes start at 32, so the header that ReadImage checks can never be overwritten.
  if (field < kHeaderSize || field + 4 > kSectionSize[kSystemData]) return;
  WriteInt(kSystemData, field, value);
}

const char* CSystemFile::GetText(int field) const {
  static const char empty[1] = {0};
  const int room = field == kFaceName ? kFaceNameSize : kNameSize;
  // Any other field gives the shared empty text.
  if ((field != kSurname && field != kGivenName && field != kFaceName)) return empty;
  const char* p = reinterpret_cast<const char*>(SectionData(kSystemData) + field);
  // A stored text that fills its room has no terminator; treat the room's last byte as one.
  return std::memchr(p, 0, room) ? p : empty;
}

void CSystemFile::SetText(int field, const char* text) {
  const int room = field == kFaceName ? kFaceNameSize : kNameSize;
  if ((field != kSurname && field != kGivenName && field != kFaceName)) return;
  char* p = reinterpret_cast<char*>(SectionData(kSystemData) + field);
  // Zero-filling the room and copying at most room - 1 bytes keeps the last byte zero, so GetText
  // finds a terminator; a null text stores an empty one.
  std::memset(p, 0, room);
  if (text) std::strncpy(p, text, room - 1);
}

std::int32_t CSystemFile::GetSystemVar(int index) const {
  // SYSTEMVAR's 512 data bytes hold 128 ints, but only the first 100 are reachable; index 5 sits
  // at offset 32 + 20 = 52.
  if (index < 0 || index >= 100) return 0;
  return ReadInt(kSystemVar, kHeaderSize + 4 * index);
}

void CSystemFile::SetSystemVar(int index, std::int32_t value) {
  if (index < 0 || index >= 100) return;
  WriteInt(kSystemVar, kHeaderSize + 4 * index, value);
}

// bit / 32 picks the int and bit % 32 its mask: bit 12,298 lands in int 384, at offset 32 + 1536 =
// 1568, with mask 1 << 10. Bits at or past bitCount are ignored.
void CSystemFile::SetBit(int section, long long bit, long long bitCount) {
  if (bit < 0 || bit >= bitCount) return;
  const int offset = kHeaderSize + static_cast<int>(bit / 32) * 4;
  WriteInt(section, offset, static_cast<std::int32_t>(static_cast<std::uint32_t>(ReadInt(section, offset)) |
                                                      m_masks[bit % 32]));
}

bool CSystemFile::TestBit(int section, long long bit, long long bitCount) const {
  if (bit < 0 || bit >= bitCount) return false;
  const int offset = kHeaderSize + static_cast<int>(bit / 32) * 4;
  return (static_cast<std::uint32_t>(ReadInt(section, offset)) & m_masks[bit % 32]) != 0;
}

void CSystemFile::SetCgBit(int group, int index) {
  // 17 groups of 128 reach bit 2175 at most, inside CGFLAG's 80 ints of 2560 bits.
  if (group < 0 || group > 16 || index < 0 || index > 127) return;
  SetBit(kCgFlag, group * 128LL + index, 80 * 32);
}

bool CSystemFile::TestCgBit(int group, int index) const {
  if (group < 0 || group > 16 || index < 0 || index > 127) return false;
  return TestBit(kCgFlag, group * 128LL + index, 80 * 32);
}

void CSystemFile::SetSceneMark(int index) {
  if (index < 0 || index > 511) return;
  // Each scene has a whole int rather than a bit: 512 ints fill SCENEFLAG's 2048 data bytes.
  WriteInt(kSceneFlag, kHeaderSize + 4 * index, 1);
}

bool CSystemFile::TestSceneMark(int index) const {
  if (index < 0 || index > 511) return false;
  return ReadInt(kSceneFlag, kHeaderSize + 4 * index) != 0;
}

// Message and part numbers outside their script's range count as 0, as they always have; only the
// low 24 bits of the script number are used. Script numbers beyond the section are ignored
// rather than written past its end.
namespace {
long long ScriptBit(int script, int index, int perScript) {
  if (index < 0 || index >= perScript) index = 0;
  // The product is taken as long long because 0xFFFFFF * 4096 is near 6.9e10 and would overflow
  // int; such bits fall past the section and are ignored. Script 3, message 10 gives bit 12,298.
  return static_cast<long long>(script & 0xFFFFFF) * perScript + index;
}
}  // namespace

void CSystemFile::SetReadBit(int script, int message) {
  SetBit(kMesFlag, ScriptBit(script, message, kReadBitsPerScript), 32768LL * 8);
}

bool CSystemFile::TestReadBit(int script, int message) const {
  return TestBit(kMesFlag, ScriptBit(script, message, kReadBitsPerScript), 32768LL * 8);
}

void CSystemFile::SetFilmBit(int script, int part) {
  SetBit(kFilmFlag, ScriptBit(script, part, kFilmBitsPerScript), 16384LL * 8);
}

bool CSystemFile::TestFilmBit(int script, int part) const {
  return TestBit(kFilmFlag, ScriptBit(script, part, kFilmBitsPerScript), 16384LL * 8);
}

bool CSystemFile::IsVoiceOff(int character) const {
  // 128 ints from offset 1536 end exactly at 2048, the size of SYSTEM DATA.
  if (character < 0 || character >= 128) return false;
  return GetInt(kVoiceOff + 4 * character) != 0;
}

void CSystemFile::SetVoiceOff(int character, bool off) {
  if (character < 0 || character >= 128) return;
  SetInt(kVoiceOff + 4 * character, off ? 1 : 0);
}
