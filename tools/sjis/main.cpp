// orvalle-sjis: converts a UTF-8 text file to the game's Shift-JIS (or back with --decode).
// The demo build uses it for every list and settings file, which authors write in UTF-8.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/CTextCodec.h"
#include "tools/common/WriteProblem.h"

namespace {

const char kUsage[] =
    "usage: orvalle-sjis [--decode] IN OUT\n"
    "Converts the UTF-8 text file IN to Shift-JIS in OUT, as the game reads its lists and settings.\n"
    "A character Shift-JIS cannot hold is named with its line and column, and nothing is written.\n"
    "  --decode  convert a Shift-JIS file back to UTF-8 instead\n"
    "  --help    show this help\n";

// The length of the UTF-8 sequence at s[i], or 0 when the bytes there are not UTF-8.
std::size_t SequenceLength(const std::string& s, std::size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  const std::size_t len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
  if (len == 0 || i + len > s.size()) return 0;
  for (std::size_t k = 1; k < len; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
  return len;
}

unsigned CodePoint(const std::string& s, std::size_t i, std::size_t len) {
  static const unsigned kLead[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  unsigned cp = static_cast<unsigned char>(s[i]) & kLead[len];
  for (std::size_t k = 1; k < len; ++k) cp = cp << 6 | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  return cp;
}

// Names every character of the text that does not come back from Shift-JIS, with its line and
// column (columns count characters, from 1). Answers how many there were.
int ReportUnconvertible(const char* file, const std::string& text) {
  int line = 1, column = 1, found = 0;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t len = SequenceLength(text, i);
    if (len == 0) {
      std::fprintf(stderr, "%s:%d:%d: byte 0x%02X is not UTF-8\n", file, line, column, static_cast<unsigned char>(text[i]));
      ++found;
      ++i, ++column;
      continue;
    }
    const std::string ch = text.substr(i, len);
    if (Utf8FromSjis(SjisFromUtf8(ch)) != ch) {
      std::fprintf(stderr, "%s:%d:%d: U+%04X has no Shift-JIS form\n", file, line, column, CodePoint(text, i, len));
      ++found;
    }
    if (ch == "\n") {
      ++line;
      column = 1;
    } else {
      ++column;
    }
    i += len;
  }
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
  bool decode = argc == 4 && std::strcmp(argv[1], "--decode") == 0;
  if ((argc != 3 && !decode) || (argc == 3 && argv[1][0] == '-')) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const char* in = argv[argc - 2];
  const char* out = argv[argc - 1];
  std::ifstream file(in, std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "orvalle-sjis: cannot read %s\n", in);
    return 1;
  }
  std::stringstream text;
  text << file.rdbuf();
  std::string bytes = text.str();
  if (!decode && bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);  // a byte-order mark is not text
  const std::string converted = decode ? Utf8FromSjis(bytes) : SjisFromUtf8(bytes);
  if (!decode && Utf8FromSjis(converted) != bytes) {
    if (ReportUnconvertible(in, bytes) == 0)
      std::fprintf(stderr, "orvalle-sjis: %s does not come back the same from Shift-JIS\n", in);
    return 1;
  }
  std::ofstream output(out, std::ios::binary);
  output << converted;
  if (!output) {
    std::fprintf(stderr, "orvalle-sjis: %s\n", WriteProblem(out).c_str());
    return 1;
  }
  return 0;
}
