/*
 * Breaks Shift JIS text into lines of two-byte cells for drawing. Single bytes become full-width
 * cells, two-byte characters pass through, and '#' followed by a two-byte code inserts names or
 * replacement texts, breaks the line, hides an annotation, adds a special glyph or changes the
 * colour. The code table and the full-width table are built once, on first use, by converting
 * UTF-8 literals with SjisFromUtf8. CWalker fills one line at a time and hands it to the callback
 * at each newline, break code and at the end of the text, carrying the current colour into the
 * next line.
 */
#include "screens/CTextLayout.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/CTextCodec.h"

namespace {

enum class Action { kSurname, kGivenName, kThirdName, kBreak, kReplacement, kAnnotation, kIgnore, kSpecial, kColour };

struct SCode {
  std::uint16_t code;
  Action action;
  std::uint32_t value;  // replacement number, special glyph or 0x00BBGGRR colour
};

constexpr std::uint16_t kDash = 0x815C;      // ―
constexpr std::uint16_t kEllipsis = 0x8163;  // …
constexpr std::uint16_t kCloseAnnotation = 0x816C;  // 〕
constexpr std::uint16_t kDigitOne = 0x8250;  // １
constexpr std::uint16_t kDigitNine = 0x8258; // ９
// Special glyph cells carry 0x80 in the high byte and the glyph number in the low byte: 1 for an
// ellipsis, 2..4 for dash runs, 5..11 for the special codes.
constexpr std::uint16_t kSpecialLead = 0x80;

// 0 when the conversion does not give exactly two bytes; the walker never forms code 0, because
// text is measured with strlen and holds no zero bytes.
std::uint16_t Code(const char* utf8) {
  const std::string s = SjisFromUtf8(utf8);
  return s.size() == 2 ? static_cast<std::uint16_t>(static_cast<unsigned char>(s[0]) << 8 | static_cast<unsigned char>(s[1]))
                       : 0;
}

// Packs as 0x00BBGGRR: Rgb(255, 128, 0) is 0x000080FF.
constexpr std::uint32_t Rgb(int r, int g, int b) {
  return static_cast<std::uint32_t>(r) | static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b) << 16;
}

const std::vector<SCode>& Codes() {
  // Built once on first call; FindCode searches in order, special codes, then digits, then
  // colours, and the first match wins.
  static const std::vector<SCode> codes = [] {
    std::vector<SCode> c = {
        {Code("姓"), Action::kSurname, 0},  {Code("名"), Action::kGivenName, 0}, {Code("花"), Action::kThirdName, 0},
        {Code("改"), Action::kBreak, 0},    {Code("〔"), Action::kAnnotation, 0}, {Code("〕"), Action::kIgnore, 0},
        {Code("心"), Action::kSpecial, 5},  {Code("汗"), Action::kSpecial, 6},   {Code("怒"), Action::kSpecial, 7},
        {Code("足"), Action::kSpecial, 8},  {Code("猫"), Action::kSpecial, 9},   {Code("息"), Action::kSpecial, 10},
        {Code("薔"), Action::kSpecial, 11},
    };
    const char* digits[10] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};
    // The full-width digits select replacement texts 0..9.
    for (std::uint32_t d = 0; d < 10; ++d) c.push_back({Code(digits[d]), Action::kReplacement, d});
    struct SColour {
      const char* name;
      int r, g, b;
    };
    static const SColour colours[] = {
        {"黒", 0, 0, 0},       {"青", 0, 0, 255},     {"赤", 255, 0, 0},     {"紫", 255, 0, 255},
        {"緑", 0, 255, 0},     {"水", 0, 255, 255},   {"黄", 255, 255, 0},   {"白", 255, 255, 255},
        {"橙", 255, 128, 0},   {"桜", 252, 210, 196}, {"桃", 246, 138, 147}, {"柿", 218, 96, 71},
        {"朱", 255, 138, 100}, {"狐", 167, 104, 57},  {"灰", 144, 125, 111}, {"鶯", 118, 104, 85},
        {"苔", 154, 142, 76},  {"苗", 156, 189, 103}, {"竹", 125, 162, 116}, {"碧", 75, 123, 114},
        {"鉄", 59, 72, 68},    {"藍", 53, 85, 90},    {"空", 95, 158, 185},  {"紺", 37, 48, 72},
        {"藤", 153, 131, 172}, {"梅", 159, 83, 104},  {"紅", 188, 58, 83},   {"苺", 197, 0, 79},
        {"杏", 226, 151, 103}, {"飴", 158, 113, 61},  {"枯", 234, 195, 150}, {"栗", 68, 21, 11},
        {"金", 168, 129, 0},   {"葉", 188, 207, 164}, {"鉛", 249, 251, 249}, {"肌", 242, 198, 172},
    };
    for (const SColour& k : colours) c.push_back({Code(k.name), Action::kColour, Rgb(k.r, k.g, k.b)});
    return c;
  }();
  return codes;
}

const SCode* FindCode(std::uint16_t code) {
  for (const SCode& c : Codes())
    if (c.code == code) return &c;
  return nullptr;
}

// Full-width cells for the single bytes 0x20..0x7F and 0xA0..0xDF.
const std::vector<std::uint16_t>& FullWidthTable() {
  static const std::vector<std::uint16_t> table = [] {
    // Indexed by byte; 0 marks a byte with no cell, which Add drops.
    std::vector<std::uint16_t> t(256, 0);
    for (int c = 0x21; c <= 0x7E; ++c) {
      // FULLWIDTH forms U+FF01..U+FF5E as UTF-8.
      const char32_t u = 0xFF01 + (c - 0x21);
      // Three-byte UTF-8 for U+0800..U+FFFF: U+FF01 encodes as EF BC 81.
      const char utf8[4] = {static_cast<char>(0xE0 | (u >> 12)), static_cast<char>(0x80 | ((u >> 6) & 0x3F)),
                            static_cast<char>(0x80 | (u & 0x3F)), 0};
      t[c] = Code(utf8);
    }
    t[0x20] = Code("　");
    t[0x22] = Code("”");
    t[0x27] = Code("’");
    t[0x5C] = Code("￥");
    t[0x60] = Code("‘");
    t[0x7E] = Code("～");
    t[0x7F] = Code("■");
    // Half-width katakana and punctuation 0xA1..0xDF, in code order.
    const char* kana[] = {"。", "「", "」", "、", "・", "ヲ", "ァ", "ィ", "ゥ", "ェ", "ォ", "ャ", "ュ", "ョ", "ッ", "ー",
                          "ア", "イ", "ウ", "エ", "オ", "カ", "キ", "ク", "ケ", "コ", "サ", "シ", "ス", "セ", "ソ", "タ",
                          "チ", "ツ", "テ", "ト", "ナ", "ニ", "ヌ", "ネ", "ノ", "ハ", "ヒ", "フ", "ヘ", "ホ", "マ", "ミ",
                          "ム", "メ", "モ", "ヤ", "ユ", "ヨ", "ラ", "リ", "ル", "レ", "ロ", "ワ", "ン", "゛", "゜"};
    // The 63 entries fill 0xA1..0xDF exactly.
    for (int i = 0; i < 63; ++i) t[0xA1 + i] = Code(kana[i]);
    t[0xA0] = Code("ア");
    return t;
  }();
  return table;
}

// The two ranges do not overlap; bytes below 0x20 fall in neither and are handled apart in Run.
inline bool IsSingle(unsigned char c) { return (c >= 0x20 && c <= 0x7F) || (c >= 0xA0 && c <= 0xDF); }
inline bool IsDoubleLead(unsigned char c) { return (c >= 0x80 && c <= 0x9F) || c >= 0xE0; }

class CWalker {
 public:
  // Null text walks as empty; a missing name falls back to a placeholder. onLine is held by
  // reference, so the callback must outlive the walker.
  CWalker(const char* text, std::uint32_t colour, const CTextLayout::SNames& names,
          const std::function<void(const STextLine&)>& onLine)
      : m_text(reinterpret_cast<const unsigned char*>(text ? text : "")),
        m_length(std::strlen(reinterpret_cast<const char*>(m_text))),
        m_onLine(onLine) {
    m_line.colour = colour;
    m_names[0] = names.surname ? names.surname : SJ("《◆姓》");
    m_names[1] = names.givenName ? names.givenName : SJ("《◆名》");
  }

  void Run() {
    std::size_t p = 0;
    for (;;) {
      if (p >= m_length) {  // the end of the text closes the last line
        EndLine();
        return;
      }
      const unsigned char c = m_text[p];
      if (c == '#') {
        // '#' needs two bytes after it; example: with only one byte left, the line is closed and
        // the walk ends.
        if (m_length - p < 3) {  // a code cut off by the end of the text is dropped
          EndLine();
          return;
        }
        const std::uint16_t code = static_cast<std::uint16_t>(m_text[p + 1] << 8 | m_text[p + 2]);
        // An unknown code is skipped with its three bytes.
        p = Apply(code, p + 3);
      } else if (c == 0x0A) {
        EndLine();
        ++p;
      } else if (IsSingle(c)) {
        Add(CTextLayout::FullWidthCell(c));
        ++p;
      } else if (IsDoubleLead(c)) {
        if (p + 1 >= m_length) {  // a lead byte without its second byte
          EndLine();
          return;
        }
        Add(Character(p));
        p += 2;
      } else {
        ++p;  // other control bytes, CR among them, show nothing
      }
    }
  }

 private:
  std::uint16_t Pair(std::size_t p) const {
    return static_cast<std::uint16_t>(m_text[p] << 8 | m_text[p + 1]);
  }

  // The two-byte character at p, with ellipses and dash runs as special glyphs.
  std::uint16_t Character(std::size_t p) {
    const std::uint16_t code = Pair(p);
    if (code == kEllipsis) return kSpecialLead << 8 | 1;
    if (code != kDash) return code;
    // A dash that starts right where the previous one ended continues a run: three dashes give
    // glyphs 2, 3, 4, two give 2, 4, and a lone dash gives 2.
    const bool before = p >= 2 && m_dashEnd == p;
    const bool after = p + 3 < m_length && Pair(p + 2) == kDash;
    m_dashEnd = p + 2;
    if (!before) return kSpecialLead << 8 | 2;
    return after ? (kSpecialLead << 8 | 3) : (kSpecialLead << 8 | 4);
  }

  void Add(std::uint16_t cell) {
    // Zero cells and cells past kMaxCells are dropped without notice.
    if (cell == 0 || m_line.count >= STextLine::kMaxCells) return;
    m_line.cells[m_line.count] = cell;
    m_line.colours[m_line.count] = m_line.colour;
    ++m_line.count;
  }

  // Inserts a text's characters as they are; nothing when they would not all fit.
  void Insert(const char* text) {
    // One spare place lets the loop count past the limit, so the check below can refuse the whole
    // insert.
    std::uint16_t cells[STextLine::kMaxCells + 1];
    int n = 0;
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    for (std::size_t i = 0; s[i] && n <= STextLine::kMaxCells;) {
      if (IsDoubleLead(s[i])) {
        if (!s[i + 1]) break;
        cells[n++] = static_cast<std::uint16_t>(s[i] << 8 | s[i + 1]);
        i += 2;
      } else {
        if (const std::uint16_t cell = CTextLayout::FullWidthCell(s[i])) cells[n++] = cell;
        ++i;
      }
    }
    // All or nothing: a name that would overflow the line is left out entirely.
    if (m_line.count + n > STextLine::kMaxCells) return;
    for (int i = 0; i < n; ++i) Add(cells[i]);
  }

  // Carries out the control code; answers where the walk goes on.
  std::size_t Apply(std::uint16_t code, std::size_t p) {
    const SCode* c = FindCode(code);
    // Codes outside the table do nothing.
    if (!c) return p;
    switch (c->action) {
      case Action::kSurname: Insert(Name(0)); break;
      case Action::kGivenName: Insert(Name(1)); break;
      case Action::kThirdName: Insert(SJ("花の名前")); break;
      case Action::kReplacement: Insert(Replacement(static_cast<int>(c->value))); break;
      case Action::kBreak: EndLine(); break;
      case Action::kIgnore: break;
      case Action::kSpecial: Add(static_cast<std::uint16_t>(kSpecialLead << 8 | c->value)); break;
      case Action::kColour:
        m_line.colour = c->value;
        m_line.multiColour = true;
        break;
      case Action::kAnnotation: return SkipAnnotation(p);
    }
    return p;
  }

  // "#〔", a digit １..９, hidden text up to "〕", a CR LF or 100 characters. Stops at the end of
  // the text wherever it is.
  std::size_t SkipAnnotation(std::size_t p) {
    // When the digit after the code is not one to nine, only that pair is consumed and the rest
    // shows. Otherwise up to 100 pairs are hidden, the closing one included; a 0x0D0A pair is a CR
    // LF.
    if (p + 1 >= m_length) return m_length;
    const std::uint16_t digit = Pair(p);
    p += 2;
    if (digit < kDigitOne || digit > kDigitNine) return p;
    for (int k = 0; k < 100; ++k) {
      if (p + 1 >= m_length) return m_length;
      const std::uint16_t pair = Pair(p);
      p += 2;
      if (pair == kCloseAnnotation || pair == 0x0D0A) break;
    }
    return p;
  }

  const char* Name(int which) {
    // The name buffers hold 16 bytes with their terminator.
    std::strncpy(m_nameCopy, m_names[which], sizeof m_nameCopy - 1);
    m_nameCopy[sizeof m_nameCopy - 1] = '\0';
    return m_nameCopy;
  }

  const char* Replacement(int n) {
    static const char* const texts[10] = {SJ("置き換え０"), SJ("置き換え１"), SJ("置き換え２"), SJ("置き換え３"),
                                          SJ("置き換え４"), SJ("置き換え５"), SJ("置き換え６"), SJ("置き換え７"),
                                          SJ("置き換え８"), SJ("置き換え９")};
    // n comes from the digit codes, so it is in 0..9.
    return texts[n];
  }

  void EndLine() {
    // The callback sees the full line before it is emptied; the colour carries over, multiColour
    // starts false again.
    m_onLine(m_line);
    const std::uint32_t colour = m_line.colour;
    m_line.count = 0;
    m_line.multiColour = false;
    m_line.colour = colour;
  }

  const unsigned char* m_text;
  std::size_t m_length;
  const std::function<void(const STextLine&)>& m_onLine;
  const char* m_names[2];
  char m_nameCopy[16] = {};
  STextLine m_line;
  // The largest size_t, which never equals a position, so the first dash of a text always starts a
  // run.
  std::size_t m_dashEnd = static_cast<std::size_t>(-1);
};

}  // namespace

std::uint16_t CTextLayout::FullWidthCell(unsigned char c) { return FullWidthTable()[c]; }

long long CTextLayout::CodeColour(std::uint16_t code) {
  const SCode* c = FindCode(code);
  // -1 marks a code that is no colour, so black (0) stays a valid answer.
  return (c && c->action == Action::kColour) ? static_cast<long long>(c->value) : -1;
}

void CTextLayout::Layout(const char* text, int red, int green, int blue, const SNames& names,
                         const std::function<void(const STextLine&)>& onLine) {
  // A -1 copies the previous channel, and red defaults to 255: (-1, -1, -1) is white, (100, -1,
  // -1) is grey 100, 100, 100. Values outside 0..255 are clamped, so 300 becomes 255.
  if (red == -1) red = 255;
  if (green == -1) green = red;
  if (blue == -1) blue = green;
  auto clamp = [](int v) { return static_cast<std::uint32_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
  const std::uint32_t colour = clamp(red) | clamp(green) << 8 | clamp(blue) << 16;
  CWalker(text, colour, names, onLine).Run();
}
