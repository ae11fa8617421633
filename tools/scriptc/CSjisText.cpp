#include "tools/scriptc/CSjisText.h"

#include <algorithm>

#include "platform/CTextCodec.h"

std::string CSjisText::FromUtf8(const std::string& utf8, std::string& bad) {
  bad.clear();
  std::string out = SjisFromUtf8(utf8);
  // The converter shows what it cannot convert as '?': only then look for the culprit.
  if (std::count(out.begin(), out.end(), '?') == std::count(utf8.begin(), utf8.end(), '?')) return out;
  for (std::size_t i = 0; i < utf8.size();) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    std::size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    std::string ch = utf8.substr(i, len);
    if (ch != "?" && SjisFromUtf8(ch).find('?') != std::string::npos) {
      bad = ch;
      return out;
    }
    i += len;
  }
  return out;
}
