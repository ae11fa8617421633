#pragma once
// Conversions between the game's Shift-JIS (code page 932) and the host's UTF-8.
// The engine keeps every text as Shift-JIS bytes; only the edges (terminal, dialogs, file
// names on disk, our own source literals) convert.
#include <string>
#include <string_view>

std::string Utf8FromSjis(std::string_view sjis);
std::string SjisFromUtf8(std::string_view utf8);

// A Shift-JIS copy of a UTF-8 literal from our sources, converted once and kept for the life
// of the process, so it can be used wherever the engine expects a C string.
const char* SJ(const char* utf8Literal);

// True when the byte starts a two-byte Shift-JIS character.
inline bool IsSjisLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
