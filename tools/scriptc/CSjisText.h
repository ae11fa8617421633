#pragma once
// UTF-8 source text to the Shift-JIS the engine keeps, refusing characters it cannot hold.
#include <string>

class CSjisText {
 public:
  // Converts; when a character has no Shift-JIS form, `bad` receives it (UTF-8) and the
  // result is not to be used.
  static std::string FromUtf8(const std::string& utf8, std::string& bad);
};
