#include "screens/CPlainText.h"

#include "graphics/CFont.h"
#include "platform/CTextCodec.h"
#include "save/CSettings.h"
#include "screens/CTextLayout.h"

namespace {
constexpr int kFirstSymbol = 5;
}  // namespace

const char* CPlainText::GlyphText(int glyph) {
  // 1 the ellipsis, 2..4 the pieces of a dash run, then the symbols of the glyph sheet.
  static const char* const texts[12] = {"",   "…",  "―",  "―",  "―",  "♥",
                                        "💧", "💢", "➡", "🐱", "💨", "🌹"};
  return (glyph >= 1 && glyph <= 11) ? texts[glyph] : "";
}

std::string CPlainText::FromLine(const char* sjis, const CSettings* names, ESymbols symbols) {
  CTextLayout::SNames layoutNames;
  if (names) layoutNames.surname = names->PlayerName(0), layoutNames.givenName = names->PlayerName(1);
  std::string out, run;  // run: Shift-JIS cells not yet converted
  auto flush = [&] {
    out += Utf8FromSjis(run);
    run.clear();
  };
  // A line break inside the text (#改) joins the pieces again: they are one line of the story.
  CTextLayout::Layout(sjis, 255, 255, 255, layoutNames, [&](const STextLine& line) {
    for (int i = 0; i < line.count; ++i) {
      const std::uint16_t cell = line.cells[i];
      if ((cell >> 8) == CFont::kSpecialLead) {
        const int glyph = cell & 0xFF;
        if (glyph >= kFirstSymbol && symbols == ESymbols::kDrop) continue;
        flush();
        out += GlyphText(glyph);
        continue;
      }
      run += static_cast<char>(cell >> 8);
      run += static_cast<char>(cell & 0xFF);
    }
  });
  flush();
  return out;
}
