// The system file reader on arbitrary bytes: damaged sizes, short files, unterminated names. The
// bytes are read in memory, as a file's are once read; a refused file falls back to defaults.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/CNullPlatform.h"
#include "save/CSystemFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static CNullPlatform platform;
  InstallPlatform(&platform);
  platform.ClearRecords();
  static CSystemFile file;
  static std::vector<std::uint8_t> before(CSystemFile::kFileSize);
  std::memcpy(before.data(), file.Image(), before.size());
  long sink = 0;
  if (!file.ReadImage(data, size)) {
    // A refused file leaves the old contents whole.
    if (std::memcmp(before.data(), file.Image(), before.size()) != 0) std::abort();
    file.MakeDefaults();
  }
  sink += file.GetText(CSystemFile::kSurname)[0];
  sink += file.GetText(CSystemFile::kFaceName)[0];
  for (int field = -2; field < 140; field += 3) sink += file.GetInt(field);
  for (int i = -1; i < 101; i += 5) sink += file.GetSystemVar(i);
  for (int s = -2; s < 130; s += 7) {
    sink += file.TestReadBit(s, s * 37);
    sink += file.TestFilmBit(s, s * 11);
    sink += file.TestCgBit(s % 20, s);
    sink += file.TestSceneMark(s * 4);
    sink += file.IsVoiceOff(s % 40);
  }
  InstallPlatform(nullptr);
  return sink == 42 ? 0 : 0;
}
