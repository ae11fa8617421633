// The `vaw` reader on arbitrary files, loose and as a pack entry of the file's own size; what it
// accepts must be a WAVE image the wave route can read.
//
// A RIFF size the reader accepts is held to a little over the part decoded at load: the image is
// as large as that size says, and clearing, paging and converting megabytes of silence per input
// only costs time. Sizes past the reader's own limit stay as they are (it refuses them), and the
// long-sound path (a tail decoded on a thread) is still reached.
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

#include "audio/CWaveBuffer.h"
#include "platform/CFileHandle.h"
#include "platform/CNullPlatform.h"
#include "platform/Endian.h"
#include "platform/audio/CWaveImage.h"

namespace {
constexpr std::uint32_t kRiffSizeCap = CWaveBuffer::kLoadDecodeBytes + 4096;
constexpr std::size_t kRiffSizeAt = CWaveBuffer::kHeaderBytes + 4;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static CNullPlatform platform;
  InstallPlatform(&platform);
  platform.ClearRecords();
  static CWaveBuffer buffer;
  std::string bytes(reinterpret_cast<const char*>(data), size);
  if (bytes.size() >= kRiffSizeAt + 4) {
    auto* riffSize = reinterpret_cast<std::uint8_t*>(bytes.data()) + kRiffSizeAt;
    const std::uint32_t declared = ReadLE32(riffSize);
    if (declared > kRiffSizeCap && declared <= CWaveBuffer::kMaxRiffSize) WriteLE32(riffSize, kRiffSizeCap);
  }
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
