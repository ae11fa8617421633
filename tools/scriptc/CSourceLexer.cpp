#include "tools/scriptc/CSourceLexer.h"

#include <cstdint>
#include <cstring>

std::string SDiagnostic::Format() const {
  // Notes on layout files and lists name a line only.
  const std::string at = line > 0 && column == 0 ? "" : ":" + std::to_string(column);
  return file + ":" + std::to_string(line) + at + (warning ? ": warning: " : ": error: ") + message;
}

bool CSourceLexer::IsNameStart(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80;
}

bool CSourceLexer::IsNameChar(unsigned char c) { return IsNameStart(c) || (c >= '0' && c <= '9'); }

namespace {

// Length of the punctuation token at p (0 when none starts there). Two-character tokens win
// over their first character, and "=!" over "=": "x=!y" assigns the negation.
std::size_t PunctLength(const char* p, std::size_t left) {
  const char next = left > 1 ? p[1] : '\0';
  switch (p[0]) {
    case '^': return next == '^' || next == '=' ? 2 : 1;
    case '&': return next == '&' || next == '=' ? 2 : 1;
    case '|': return next == '|' || next == '=' ? 2 : 1;
    case '=': return next == '=' || next == '!' ? 2 : 1;
    case '!':
    case '<':
    case '>':
    case '+':
    case '-':
    case '*':
    case '/':
    case '%': return next == '=' ? 2 : 1;
    case '(':
    case ')':
    case '{':
    case '}':
    case ',':
    case ':':
    case '[':
    case ']':
    case '~': return 1;
    default: return 0;
  }
}

// Length of the UTF-8 sequence starting with c, 0 when c cannot start one.
int SequenceLength(unsigned char c) {
  if (c < 0x80) return 1;
  if (c >= 0xC2 && c <= 0xDF) return 2;
  if (c >= 0xE0 && c <= 0xEF) return 3;
  if (c >= 0xF0 && c <= 0xF4) return 4;
  return 0;
}

bool ValidUtf8(const char* s, std::size_t size, std::size_t at, int len) {
  if (at + len > size) return false;
  for (int i = 1; i < len; ++i)
    if ((static_cast<unsigned char>(s[at + i]) & 0xC0) != 0x80) return false;
  return true;
}

// What a byte can start, looked up rather than compared range by range: the lexer looks at
// every byte of every script.
enum EByteClass : std::uint8_t { kOther, kLineEnd, kBlank, kDigit, kLetter, kHighByte, kQuote };

struct SByteTables {
  EByteClass cls[256];
  bool asciiName[256];    // continues a name (ASCII only; bytes from 0x80 are checked as UTF-8)
  bool plainInString[256];  // taken as it is inside a string (not '"', '\\', a line end or NUL)
  std::uint8_t digit[256];  // hexadecimal digit value, 16 for any other byte
  std::uint8_t startsChar[256];  // 1 unless a UTF-8 continuation byte: columns count characters
  constexpr SByteTables() : cls(), asciiName(), plainInString(), digit(), startsChar() {
    for (int c = 0; c < 256; ++c) {
      const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
      const bool number = c >= '0' && c <= '9';
      cls[c] = c == '\n' ? kLineEnd : c == ' ' || c == '\t' || c == '\r' ? kBlank : number ? kDigit
               : letter ? kLetter : c >= 0x80 ? kHighByte : c == '"' ? kQuote : kOther;
      asciiName[c] = letter || number;
      plainInString[c] = c != '"' && c != '\\' && c != '\n' && c != '\0';
      startsChar[c] = (c & 0xC0) != 0x80;
      digit[c] = number ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : 16;
    }
  }
};
constexpr SByteTables kBytes;

// The byte loops of the lexer. Each stops at the source's terminating NUL (a std::string's
// data() ends in one) as at any other byte outside its class, so none compares positions. The
// fuzzing build leaves them out of its coverage (fuzz/coverage-ignore.txt): they take the same
// branch for every byte of a run, and counting runs by length only slows the fuzzer.
struct SLexScan {
  [[gnu::noinline]] static const char* NameEnd(const char* p) {
    while (kBytes.asciiName[static_cast<unsigned char>(*p)]) ++p;
    return p;
  }
  [[gnu::noinline]] static const char* BlankEnd(const char* p) {
    while (kBytes.cls[static_cast<unsigned char>(*p)] == kBlank) ++p;
    return p;
  }
  // Stops at '"', '\\', a line end or a NUL.
  [[gnu::noinline]] static const char* PlainEnd(const char* p) {
    while (kBytes.plainInString[static_cast<unsigned char>(*p)]) ++p;
    return p;
  }
  // Characters (not bytes) in [from, to).
  [[gnu::noinline]] static int Characters(const char* from, const char* to) {
    int n = 0;
    for (; from < to; ++from) n += kBytes.startsChar[static_cast<unsigned char>(*from)];
    return n;
  }
  // The next line end from p, or end.
  static const char* LineEnd(const char* p, const char* end) {
    const void* nl = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
    return nl ? static_cast<const char*>(nl) : end;
  }
};

}  // namespace

STokenList CSourceLexer::Tokenise(const std::string& file, const std::string& text,
                                  std::vector<SDiagnostic>& errors) {
  const char* const s = text.data();
  const std::size_t size = text.size();
  auto startsWith = [&](std::size_t at, const char* what, std::size_t n) {
    return size - at >= n && std::memcmp(s + at, what, n) == 0;
  };
  static const char kBom[] = "\xEF\xBB\xBF";
  static const char kWideSpace[] = "\xE3\x80\x80";

  STokenList list;
  std::vector<SToken>& out = list.tokens;
  // Scripts run to about one token for every four or five bytes, and terse or broken ones to one
  // for every two; regrowing copies every token so far into fresh memory. A larger reservation
  // costs little: the pages the tokens do not reach are never touched.
  out.reserve(size / 2 + 2);
  int line = 1;
  std::size_t lineStart = 0;
  std::size_t i = 0;
  if (startsWith(0, kBom, 3)) i = lineStart = 3;

  // Columns are counted on from the last one asked (tokens come in order), so that a long line
  // is not walked again from its start for each of its tokens.
  std::size_t countedTo = 0;
  int countedColumn = 1;
  auto columnOf = [&](std::size_t at) {
    if (countedTo < lineStart || countedTo > at) countedTo = lineStart, countedColumn = 1;
    countedColumn += SLexScan::Characters(s + countedTo, s + at);
    countedTo = at;
    return countedColumn;
  };
  auto fail = [&](std::size_t at, std::string message) {
    errors.push_back({file, line, columnOf(at), std::move(message)});
    i = static_cast<std::size_t>(SLexScan::LineEnd(s + i, s + size) - s);  // drop the rest of the line
  };
  // Tokens are built whole, not default-made and then filled in.
  auto push = [&](SToken::EKind kind, std::size_t at, const char* t, std::size_t n, std::int64_t v = 0) {
    out.push_back({kind, static_cast<std::uint32_t>(v), std::string_view(t, n), line, columnOf(at)});
  };

  while (i < size) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    switch (kBytes.cls[c]) {
      case kLineEnd:
        push(SToken::kNewline, i, s, 0);
        ++i;
        ++line;
        lineStart = i;
        continue;
      case kBlank:
        i = static_cast<std::size_t>(SLexScan::BlankEnd(s + i) - s);
        continue;
      case kDigit: {
        std::size_t start = i;
        std::int64_t v = 0;
        bool hex = c == '0' && i + 1 < size && (s[i + 1] == 'x' || s[i + 1] == 'X');
        if (hex) i += 2;
        const unsigned base = hex ? 16 : 10;
        std::size_t digits = i;
        bool overflow = false;
        for (unsigned dv; i < size && (dv = kBytes.digit[static_cast<unsigned char>(s[i])]) < base; ++i) {
          v = v * base + dv;
          if (v > 0xFFFFFFFFLL) overflow = true, v = 0xFFFFFFFFLL;
        }
        if (i == digits || (i < size && IsNameChar(static_cast<unsigned char>(s[i])))) {
          fail(start, "malformed number");
          continue;
        }
        if (overflow) {
          fail(start, "number too large");
          continue;
        }
        push(SToken::kNumber, start, s + start, i - start, v);
        continue;
      }
      case kHighByte: {
        int len = SequenceLength(c);
        if (len == 0 || !ValidUtf8(s, size, i, len)) {
          fail(i, "invalid UTF-8 in the source");
          continue;
        }
        // Full-width spaces separate like ASCII ones.
        if (startsWith(i, kWideSpace, 3)) {
          i += 3;
          continue;
        }
        [[fallthrough]];  // any other character starts a name
      }
      case kLetter: {
        std::size_t start = i;
        for (;;) {
          i = static_cast<std::size_t>(SLexScan::NameEnd(s + i) - s);
          if (i >= size || kBytes.cls[static_cast<unsigned char>(s[i])] != kHighByte) break;
          int len = SequenceLength(static_cast<unsigned char>(s[i]));
          if (len == 0 || !ValidUtf8(s, size, i, len)) break;
          if (startsWith(i, kWideSpace, 3)) break;  // full-width space ends a name
          i += len;
        }
        push(SToken::kName, start, s + start, i - start);
        continue;
      }
      case kQuote: {
        const std::size_t start = i++;
        // A string without escapes is its own text in the source; one with escapes gets a
        // decoded copy, made when the first escape comes.
        std::string* copy = nullptr;
        std::size_t from = i;  // what the copy still lacks starts here
        bool closed = false, bad = false;
        for (;;) {
          i = static_cast<std::size_t>(SLexScan::PlainEnd(s + i) - s);
          if (i >= size || s[i] == '\n') break;
          if (s[i] == '\0') {  // a NUL inside the source is taken as it is
            ++i;
            continue;
          }
          if (s[i] == '"') {
            closed = true;
            break;
          }
          // A backslash.
          if (i + 1 >= size) break;
          const char e = s[i + 1];
          char decodedChar;
          if (e == 'n') decodedChar = '\n';
          else if (e == '"' || e == '\\') decodedChar = e;
          else {
            fail(i, std::string("unknown escape \\") + e + " in a string");
            bad = true;
            break;
          }
          if (!copy) copy = &list.decoded.emplace_front();
          copy->append(s + from, i - from);
          copy->push_back(decodedChar);
          i += 2;
          from = i;
        }
        if (bad) continue;
        if (!closed) {
          fail(start, "string is not closed on its line");
          continue;
        }
        if (copy) {
          copy->append(s + from, i - from);
          push(SToken::kString, start, copy->data(), copy->size());
        } else {
          push(SToken::kString, start, s + from, i - from);
        }
        ++i;  // the closing quote
        continue;
      }
      case kOther: break;
    }
    if (c == '/' && i + 1 < size && s[i + 1] == '/') {
      i = static_cast<std::size_t>(SLexScan::LineEnd(s + i, s + size) - s);
      continue;
    }
    if (std::size_t n = PunctLength(s + i, size - i)) {
      push(SToken::kPunct, i, s + i, n);
      i += n;
      continue;
    }
    fail(i, "unexpected character '" + text.substr(i, 1) + "'");
  }
  SToken end;
  end.kind = SToken::kNewline;
  end.line = line;
  end.column = columnOf(i);
  out.push_back(end);
  end.kind = SToken::kEnd;
  out.push_back(end);
  return list;
}
