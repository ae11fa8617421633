// The `vaw` reader on arbitrary files, loose and as a pack entry of the file's own size; what it
// accepts must be a WAVE image the wave route can read.
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

#include "audio/CWaveBuffer.h"
#include "platform/CFileHandle.h"
#include "platform/CNullPlatform.h"
#include "platform/audio/CWaveImage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static CNullPlatform platform;
  InstallPlatform(&platform);
  platform.ClearRecords();
  static CWaveBuffer buffer;
  std::string bytes(reinterpret_cast<const char*>(data), size);
  for (long entry : {-1L, static_cast<long>(size)}) {
    CFileHandle f(bytes.empty() ? nullptr : fmemopen(bytes.data(), bytes.size(), "rb"));
    if (!f) continue;
    if (buffer.ParseVaw(std::move(f), entry, "fuzz")) {
      if (buffer.PlayableBytes() > buffer.Capacity()) __builtin_trap();
      std::string error;
      if (!CWaveImage::Decode(buffer.Image(), static_cast<std::size_t>(buffer.PlayableBytes()), error) &&
          error.find("unsupported") == std::string::npos)
        __builtin_trap();
      buffer.GetLengthMs();
    }
  }
  return 0;
}
