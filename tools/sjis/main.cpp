// orvalle-sjis: converts a UTF-8 text file to the game's Shift-JIS (or back with --decode).
// The demo build uses it for every list and settings file, which authors write in UTF-8.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/CTextCodec.h"

int main(int argc, char** argv) {
  bool decode = argc == 4 && std::strcmp(argv[1], "--decode") == 0;
  if (argc != 3 && !decode) {
    std::fprintf(stderr, "usage: orvalle-sjis [--decode] IN OUT\n");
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
    std::fprintf(stderr, "orvalle-sjis: %s has characters that Shift-JIS cannot hold\n", in);
    return 1;
  }
  std::ofstream output(out, std::ios::binary);
  output << converted;
  if (!output) {
    std::fprintf(stderr, "orvalle-sjis: cannot write %s\n", out);
    return 1;
  }
  return 0;
}
