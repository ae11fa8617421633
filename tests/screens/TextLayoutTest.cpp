/*
 * Checks CTextLayout::Layout by feeding it Shift-JIS text and collecting each STextLine it passes
 * to the callback. The lines are then compared, through a readable rendering of their cells or
 * through their colour fields, with the expected output. Helpers convert UTF-8 literals to
 * Shift-JIS and back with the codec, so the expectations stay readable. The cases cover widening,
 * control codes, names, dashes, symbols, annotations, the 50-cell line limit, colour codes and
 * input cut off at the end of the text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/CTextCodec.h"
#include "screens/CTextLayout.h"

namespace {

// A laid-out text in readable form: lines joined by "|", special glyphs as <n>.
std::string Show(const std::vector<STextLine>& lines) {
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i) out += "|";
    // Only the first count cells of a line are read; nothing past count is checked.
    for (int k = 0; k < lines[i].count; ++k) {
      const std::uint16_t c = lines[i].cells[k];
      // A high byte of 0x80 marks a special glyph numbered by the low byte, so the cell 0x8002
      // prints as <2>.
      if ((c >> 8) == 0x80) {
        out += "<" + std::to_string(c & 0xFF) + ">";
      } else {
        // Any other cell is treated as a two-byte Shift-JIS code, high byte first. This holds
        // because layout widens half-width input into full-width cells.
        const char bytes[2] = {static_cast<char>(c >> 8), static_cast<char>(c & 0xFF)};
        out += Utf8FromSjis(std::string_view(bytes, 2));
      }
    }
  }
  return out;
}

// The text is laid out in white (255, 255, 255). Layout sees a NUL-terminated string, so the
// cut-off cases below end exactly where the std::string ends.
std::vector<STextLine> Lay(const std::string& sjis, const CTextLayout::SNames& names = {}) {
  std::vector<STextLine> lines;
  CTextLayout::Layout(sjis.c_str(), 255, 255, 255, names, [&](const STextLine& l) { lines.push_back(l); });
  return lines;
}

std::string Repeat(const char* utf8, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += utf8;
  return s;
}

std::string S(const char* utf8) { return SjisFromUtf8(utf8); }

struct SCase {
  const char* what;
  std::string text;  // Shift-JIS bytes
  std::string shown;  // UTF-8
};

TEST(TextLayout, ControlCodesAndCharacters) {
  // Without a names source, #姓 shows as the four cells 《◆姓》. After 48 cells it would end at cell
  // 52, past 50, so it is dropped while the following い still fits as cell 49. A run of dashes
  // maps to <2> first, <3> for each middle dash and <4> last.
  const SCase cases[] = {
      {"half-width letters become full-width", "abc", "ａｂｃ"},
      {"the special ASCII forms", " \"'\\`~\x7F", "　”’￥‘～■"},
      {"half-width katakana and marks", "\xB1\xB2\xB3\xDE\xDF\xA0\xA1", "アイウ゛゜ア。"},
      {"control bytes show nothing", "a\x01\x1F" "b", "ａｂ"},
      {"names without a source", S("#姓#名"), "《◆姓》《◆名》"},
      {"the third name and a replacement", S("#花#３"), "花の名前置き換え３"},
      {"#改 ends the line", S("前#改後"), "前|後"},
      {"LF ends the line, CR shows nothing", S("あ\r\nい"), "あ|い"},
      {"ellipsis", S("え…"), "え<1>"},
      {"a single dash", S("―"), "<2>"},
      {"two dashes", S("――"), "<2><4>"},
      {"a run of four dashes", S("――――"), "<2><3><3><4>"},
      {"dashes apart are single", S("―あ―"), "<2>あ<2>"},
      {"symbols", S("#心#汗#怒#足#猫#息#薔"), "<5><6><7><8><9><10><11>"},
      {"an annotation with １..９ is hidden", S("#〔１ちゅうしゃく〕本文"), "本文"},
      {"an annotation ends at CR LF", S("#〔９注\r\n次"), "次"},
      {"an annotation with ０ prints its text", S("#〔０注〕本文"), "注〕本文"},
      {"#〕 and unknown codes are ignored", S("#〕あ#謎い"), "あい"},
      {"a line keeps 50 cells", S(Repeat("あ", 55).c_str()), Repeat("あ", 50)},
      {"a name that would pass 50 cells is left out", S((Repeat("あ", 48) + "#姓い").c_str()), Repeat("あ", 48) + "い"},
      // The end of the text stops every code and character that would read past it.
      {"a code cut off by the end", S("あ#"), "あ"},
      {"a code with one byte left", S("あ#") + "\x88", "あ"},
      {"an annotation that runs past the end", S("あ#〔１注釈はおわらない"), "あ"},
      {"an annotation without its digit", S("あ#〔"), "あ"},
      {"an annotation with half a digit", S("あ#〔") + "\x82", "あ"},
      {"an annotation whose last character is cut", S("あ#〔１注") + "\x82", "あ"},
      {"a lead byte without its second byte", S("あ") + "\x82", "あ"},
  };
  // The what text is attached to each failure so a broken row can be found in the table.
  for (const SCase& c : cases) EXPECT_EQ(Show(Lay(c.text)), c.shown) << c.what;
}

TEST(TextLayout, NamesComeFromTheirSource) {
  CTextLayout::SNames names;
  const std::string surname = SjisFromUtf8("御影"), given = SjisFromUtf8("晴");
  // SNames holds only pointers, so the Shift-JIS strings must outlive every Layout call that uses
  // them.
  names.surname = surname.c_str();
  names.givenName = given.c_str();
  EXPECT_EQ(Show(Lay(SjisFromUtf8("#姓#名くん"), names)), "御影晴くん");
  // A half-width name shows full-width, one cell per character.
  const std::string ascii = "Aki";
  // Plain ASCII also works as a name source; each letter is widened as it is in the text.
  names.givenName = ascii.c_str();
  EXPECT_EQ(Show(Lay(SjisFromUtf8("#名"), names)), "Ａｋｉ");
}

TEST(TextLayout, ColourCodesColourTheCellsAfterThem) {
  // Colours pack red in the low byte, then green and blue, so pure red is 0x0000FF. kSky packs to
  // 95 | 158<<8 | 185<<16.
  constexpr std::uint32_t kWhite = 0xFFFFFF, kRed = 0x0000FF, kSky = 95 | 158 << 8 | 185 << 16;
  auto lines = Lay(SjisFromUtf8("あ#赤い#猫#白う"));
  ASSERT_EQ(lines.size(), 1u);
  const STextLine& l = lines[0];
  // One colour code in a line switches it to per-cell colours. Cell 0 keeps the starting white,
  // and い after #赤 is red.
  EXPECT_TRUE(l.multiColour);
  ASSERT_EQ(l.count, 4);
  EXPECT_EQ(l.colours[0], kWhite);
  EXPECT_EQ(l.colours[1], kRed);
  EXPECT_EQ(l.colours[2], kRed) << "a symbol takes the current colour";
  EXPECT_EQ(l.colours[3], kWhite);

  // The colour outlives the line break; the next line starts single-coloured in it.
  lines = Lay(SjisFromUtf8("#空あ#改い"));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(lines[0].multiColour);
  EXPECT_FALSE(lines[1].multiColour);
  // A single-coloured line reports its colour both in colour and in its first cell.
  EXPECT_EQ(lines[1].colour, kSky);
  EXPECT_EQ(lines[1].colours[0], kSky);

  // -1 components: red 255, green as red, blue as green.
  std::vector<STextLine> grey;
  // With 100, -1, -1, green copies red and blue copies green, giving grey 100,100,100. With all
  // three at -1, red becomes 255 and the others follow it to white.
  CTextLayout::Layout("a", 100, -1, -1, {}, [&](const STextLine& x) { grey.push_back(x); });
  EXPECT_EQ(grey.at(0).colour, 100u | 100u << 8 | 100u << 16);
  std::vector<STextLine> white;
  CTextLayout::Layout("a", -1, -1, -1, {}, [&](const STextLine& x) { white.push_back(x); });
  EXPECT_EQ(white.at(0).colour, kWhite);
}

TEST(TextLayout, EveryColourCodeHasItsColour) {
  struct {
    const char* name;
    int r, g, b;
  } const samples[] = {{"黒", 0, 0, 0}, {"橙", 255, 128, 0}, {"桜", 252, 210, 196}, {"紺", 37, 48, 72},
                       {"栗", 68, 21, 11}, {"肌", 242, 198, 172}, {"鉛", 249, 251, 249}, {"苺", 197, 0, 79}};
  for (const auto& s : samples) {
    const std::string code = SjisFromUtf8(s.name);
    const std::uint16_t c = static_cast<std::uint16_t>(static_cast<unsigned char>(code[0]) << 8 | static_cast<unsigned char>(code[1]));
    EXPECT_EQ(CTextLayout::CodeColour(c), s.r | s.g << 8 | s.b << 16) << s.name;
  }
  const std::string other = SjisFromUtf8("姓");
  EXPECT_EQ(CTextLayout::CodeColour(static_cast<std::uint16_t>(static_cast<unsigned char>(other[0]) << 8 | static_cast<unsigned char>(other[1]))), -1);
}

TEST(TextLayout, TheEndOfTheTextClosesTheLastLine) {
  // Even empty input closes one line, so callers always receive at least one callback.
  EXPECT_EQ(Lay("").size(), 1u) << "an empty text is one empty line";
  EXPECT_EQ(Lay("a\n").size(), 2u) << "a final LF leaves an empty last line";
  EXPECT_EQ(Lay(std::string()).at(0).count, 0);
}

}  // namespace
