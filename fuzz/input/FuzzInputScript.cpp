// The scripted-input reader on arbitrary text.
#include <cstdint>
#include <string>

#include "app/CInputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CInputScript script;
  std::string error;
  if (script.Parse(std::string(reinterpret_cast<const char*>(data), size), error)) {
    const long long last = script.LastFrame();
    // Frames run from 1 to the script's last frame, stopping below 1000, so a very large last
    // frame cannot make one input run long.
    for (long long f = 1; f <= last && f < 1000; ++f) script.MessagesFor(f);
  }
  return 0;
}
