// The system file loader on arbitrary files: damaged sizes, short files, unterminated names.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/CDataPaths.h"
#include "platform/CFileHandle.h"
#include "platform/CNullPlatform.h"
#include "platform/CProblemList.h"
#include "save/CSystemFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static CNullPlatform platform;
  static std::string dir = [] {
    char tmpl[] = "/tmp/orvalle-fuzz-sysfile-XXXXXX";
    return std::string(::mkdtemp(tmpl) ? tmpl : "/tmp");
  }();
  InstallPlatform(&platform);
  platform.ClearRecords();
  CDataPaths::SetSaveRoot(dir);
  CDataPaths::SetDataRoot(dir);
  const std::string path = dir + "/sysfile.sav";
  if (CFileHandle f{std::fopen(path.c_str(), "wb")}) {
    if (size) std::fwrite(data, 1, size, f.get());
  }
  CSystemFile file;
  CProblemList problems;
  long sink = file.Load(problems) ? 1 : 0;
  sink += static_cast<long>(problems.Count());
  file.GetText(CSystemFile::kSurname);
  file.GetText(CSystemFile::kFaceName);
  for (int s = -2; s < 130; s += 7) {
    sink += file.TestReadBit(s, s * 37);
    sink += file.TestFilmBit(s, s * 11);
    sink += file.TestCgBit(s % 20, s);
    sink += file.TestSceneMark(s * 4);
  }
  std::remove((dir + "/sysfile.sav.damaged").c_str());
  InstallPlatform(nullptr);
  return sink == 42 ? 0 : 0;
}
