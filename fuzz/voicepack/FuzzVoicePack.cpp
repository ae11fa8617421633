// Voice tables and packs on arbitrary bytes. The input is a table's length (2 bytes), the table,
// then the pack; every name the table holds is looked up and loaded.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "audio/CVoiceTableCache.h"
#include "audio/CWaveBuffer.h"
#include "platform/CDataPaths.h"
#include "platform/CFileHandle.h"
#include "platform/CNullPlatform.h"
#include "platform/Endian.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static CNullPlatform platform;
  static std::string dir = [] {
    char tmpl[] = "/tmp/orvalle-fuzz-voicepack-XXXXXX";
    std::string d = ::mkdtemp(tmpl) ? tmpl : "/tmp";
    std::string sub = d + "/cdvaw";
    ::mkdir(sub.c_str(), 0700);
    return d;
  }();
  InstallPlatform(&platform);
  platform.ClearRecords();
  CDataPaths::SetDataRoot(dir);
  std::size_t tableBytes = size >= 2 ? ReadLE16(data) : 0;
  const std::uint8_t* rest = size >= 2 ? data + 2 : data;
  const std::size_t restBytes = size >= 2 ? size - 2 : 0;
  if (tableBytes > restBytes) tableBytes = restBytes;
  auto write = [&](const char* name, const std::uint8_t* bytes, std::size_t n) {
    if (CFileHandle f{std::fopen((dir + "/cdvaw/" + name).c_str(), "wb")}) {
      if (n) std::fwrite(bytes, 1, n, f.get());
    }
  };
  write("zz.vtb", rest, tableBytes);
  write("zz.vpk", rest + tableBytes, restBytes - tableBytes);

  CWaveBuffer buffer;
  CWaveBuffer::VoiceTables()->Clear();
  for (std::size_t at = 0; at + 12 <= tableBytes; at += 12) {
    char name[9] = {};
    for (int i = 0; i < 8; ++i) name[i] = static_cast<char>(rest[at + i]);
    // Only names of this pack's prefix reach the files written above.
    name[0] = 'z';
    if (name[1] == 0) continue;
    name[1] = 'z';
    if (buffer.LoadFromPack(name) && buffer.PlayableBytes() > buffer.Capacity()) __builtin_trap();
  }
  return 0;
}
