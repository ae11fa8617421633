/*
 * Maps CP932 codes to Unicode code points through a table built once with iconv. Single-byte codes
 * are indexed by their byte value, and double-byte codes by lead × 256 + trail. Codes that do not
 * convert map to 0. Without iconv's CP932 support, only printable ASCII maps.
 */
#include "platform/font/CCp932Table.h"

#include <iconv.h>

#include <vector>

#include "platform/Endian.h"

namespace {

bool IsLead(unsigned c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
bool IsTrail(unsigned c) { return c >= 0x40 && c <= 0xFC && c != 0x7F; }

// Converts one code on its own, and returns 0 unless iconv consumes every input byte and yields
// exactly one 4-byte code point.
char32_t Convert(iconv_t cd, const unsigned char* bytes, std::size_t length) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);  // a fresh shift state for every code
  char in[2] = {static_cast<char>(bytes[0]), length > 1 ? static_cast<char>(bytes[1]) : '\0'};
  unsigned char out[8] = {};
  char* src = in;
  char* dst = reinterpret_cast<char*>(out);
  std::size_t srcLeft = length, dstLeft = sizeof out;
  if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1) || srcLeft != 0) return 0;
  // One code must give exactly one code point.
  if (sizeof out - dstLeft != 4) return 0;
  return static_cast<char32_t>(ReadLE32(out));
}

// Built once: every valid code converted by the host's CP932 tables.
std::vector<char32_t> BuildTable() {
  // There is one entry per 16-bit code, and entries never filled stay 0.
  std::vector<char32_t> table(65536, 0);
  iconv_t cd = iconv_open("UTF-32LE", "CP932");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    // Without the tables only ASCII is known.
    for (unsigned c = 0x20; c < 0x7F; ++c) table[c] = c;
    return table;
  }
  for (unsigned c = 0; c < 0x100; ++c) {
    // Lead bytes are never valid alone, so their single-byte entries stay 0.
    if (IsLead(c)) continue;
    const unsigned char b[1] = {static_cast<unsigned char>(c)};
    table[c] = Convert(cd, b, 1);
  }
  for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
    if (!IsLead(lead)) continue;
    for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
      if (!IsTrail(trail)) continue;
      const unsigned char b[2] = {static_cast<unsigned char>(lead), static_cast<unsigned char>(trail)};
      // For example, lead 0x88 with trail 0x9F lands at index 0x889F.
      table[lead << 8 | trail] = Convert(cd, b, 2);
    }
  }
  iconv_close(cd);
  return table;
}

}  // namespace

char32_t CCp932Table::ToUnicode(std::uint16_t code) {
  // The table is built on the first call; C++ runs a static local's initialiser once, even when
  // the first calls are concurrent.
  static const std::vector<char32_t> table = BuildTable();
  return table[code];
}
