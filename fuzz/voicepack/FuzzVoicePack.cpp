// Voice tables and packs on arbitrary bytes. The input is a table's length (2 bytes), the table,
// then the pack; the first names the table holds are looked up and loaded from the pack in memory
// (each lookup walks the whole table, so loading every name would grow with its square).
#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

#include "audio/CVoiceTableCache.h"
#include "audio/CWaveBuffer.h"
#include "platform/CFileHandle.h"
#include "platform/CNullPlatform.h"
#include "platform/Endian.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static CNullPlatform platform;
  InstallPlatform(&platform);
  platform.ClearRecords();
  std::size_t tableBytes = size >= 2 ? ReadLE16(data) : 0;
  const std::uint8_t* rest = size >= 2 ? data + 2 : data;
  const std::size_t restBytes = size >= 2 ? size - 2 : 0;
  if (tableBytes > restBytes) tableBytes = restBytes;
  // fmemopen wants a writable buffer of at least one byte.
  std::vector<std::uint8_t> pack(rest + tableBytes, rest + restBytes);
  if (pack.empty()) pack.push_back(0);

  static CWaveBuffer buffer;
  CVoiceTableCache* tables = CWaveBuffer::VoiceTables();
  tables->Clear();
  // Every name is read under this pack's prefix.
  if (tables->Add("zz", rest, tableBytes) < 0) return 0;
  constexpr std::size_t kNamesTried = 32;
  for (std::size_t at = 0; at + 12 <= tableBytes && at < 12 * kNamesTried; at += 12) {
    char name[9] = {};
    for (int i = 0; i < 8; ++i) name[i] = static_cast<char>(rest[at + i]);
    if (name[1] == 0) continue;
    name[0] = name[1] = 'z';
    CFileHandle f(fmemopen(pack.data(), restBytes - tableBytes, "rb"));
    if (buffer.LoadFromOpenPack(name, std::move(f)) && buffer.PlayableBytes() > buffer.Capacity()) __builtin_trap();
  }
  return 0;
}
