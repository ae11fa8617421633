#pragma once
// A line of story text as plain UTF-8, the way the text printer lays it out: the player's names
// and the fixed replacements filled in, colour codes, line breaks and annotations gone, half-width
// characters in the full-width form the window shows, and the ellipsis, dash and symbol glyphs as
// the Unicode characters they picture. For copying, text streams and speech.
#include <string>

class CSettings;

class CPlainText {
 public:
  // Symbol glyphs (heart, sweat drop, …) kept as characters, or left out (for speech).
  enum class ESymbols { kKeep, kDrop };

  // names: where #姓 and #名 come from; null shows the placeholders as the printer does.
  static std::string FromLine(const char* sjis, const CSettings* names, ESymbols symbols = ESymbols::kKeep);
  // The Unicode text of special glyph 1..11 (empty for others).
  static const char* GlyphText(int glyph);
};
