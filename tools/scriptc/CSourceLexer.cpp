#include "tools/scriptc/CSourceLexer.h"

#include <cstdint>
#include <cstring>

std::string SDiagnostic::Format() const {
  return file + ":" + std::to_string(line) + ":" + std::to_string(column) + (warning ? ": warning: " : ": error: ") + message;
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
  bool plainInString[256];  // taken as it is inside a string (not '"', '\\' or a line end)
  std::uint8_t digit[256];  // hexadecimal digit value, 16 for any other byte
  std::uint8_t startsChar[256];  // 1 unless a UTF-8 continuation byte: columns count characters
  constexpr SByteTables() : cls(), asciiName(), plainInString(), digit(), startsChar() {
    for (int c = 0; c < 256; ++c) {
      const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
      const bool number = c >= '0' && c <= '9';
      cls[c] = c == '\n' ? kLineEnd : c == ' ' || c == '\t' || c == '\r' ? kBlank : number ? kDigit
               : letter ? kLetter : c >= 0x80 ? kHighByte : c == '"' ? kQuote : kOther;
      asciiName[c] = letter || number;
      plainInString[c] = c != '"' && c != '\\' && c != '\n';
      startsChar[c] = (c & 0xC0) != 0x80;
      digit[c] = number ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : 16;
    }
  }
};
constexpr SByteTables kBytes;

}  // namespace

std::vector<SToken> CSourceLexer::Tokenise(const std::string& file, const std::string& text,
                                           std::vector<SDiagnostic>& errors) {
  const char* const s = text.data();
  const std::size_t size = text.size();
  auto startsWith = [&](std::size_t at, const char* what, std::size_t n) {
    return size - at >= n && std::memcmp(s + at, what, n) == 0;
  };
  static const char kBom[] = "\xEF\xBB\xBF";
  static const char kWideSpace[] = "\xE3\x80\x80";

  std::vector<SToken> out;
  // Scripts run to about one token for every four bytes; a few more regrowths beat a vector
  // many times too large for text-heavy sources.
  out.reserve(size / 4 + 2);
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
    for (; countedTo < at; ++countedTo) countedColumn += kBytes.startsChar[static_cast<unsigned char>(s[countedTo])];
    return countedColumn;
  };
  auto fail = [&](std::size_t at, std::string message) {
    errors.push_back({file, line, columnOf(at), std::move(message)});
    while (i < size && s[i] != '\n') ++i;  // drop the rest of the line
  };
  // Tokens are built whole, not default-made and then filled in.
  auto push = [&](SToken::EKind kind, std::size_t at, const char* t, std::size_t n, std::int64_t v = 0) {
    out.push_back({kind, std::string(t, n), v, line, columnOf(at)});
  };
  std::string decoded;  // a string's contents, reused from string to string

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
        ++i;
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
          while (i < size && kBytes.asciiName[static_cast<unsigned char>(s[i])]) ++i;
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
        std::size_t start = i++;
        decoded.clear();
        bool closed = false, bad = false;
        while (i < size && s[i] != '\n') {
          // Plain characters are taken a run at a time.
          std::size_t run = i;
          while (run < size && kBytes.plainInString[static_cast<unsigned char>(s[run])]) ++run;
          decoded.append(s + i, run - i);
          i = run;
          if (i >= size || s[i] == '\n') break;
          if (s[i] == '"') {
            closed = true;
            ++i;
            break;
          }
          // A backslash.
          if (i + 1 >= size) break;
          char e = s[i + 1];
          if (e == 'n') decoded += '\n';
          else if (e == '"' || e == '\\') decoded += e;
          else {
            fail(i, std::string("unknown escape \\") + e + " in a string");
            bad = true;
            break;
          }
          i += 2;
        }
        if (bad) continue;
        if (!closed) {
          fail(start, "string is not closed on its line");
          continue;
        }
        push(SToken::kString, start, decoded.data(), decoded.size());
        continue;
      }
      case kOther: break;
    }
    if (c == '/' && i + 1 < size && s[i + 1] == '/') {
      while (i < size && s[i] != '\n') ++i;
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
  out.push_back(std::move(end));
  return out;
}
