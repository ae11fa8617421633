// The MIDI file check on arbitrary bytes: it must never read outside the file, and a file it
// accepts has a length it can compute.
#include <cstdint>
#include <string>

#include "platform/audio/CMidiFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CMidiFile file;
  std::string error;
  if (file.Parse(data, size, error)) {
    if (file.LengthMs() < 0) __builtin_trap();
  }
  return 0;
}
