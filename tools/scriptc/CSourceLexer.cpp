#include "tools/scriptc/CSourceLexer.h"

#include <cstring>

std::string SDiagnostic::Format() const {
  return file + ":" + std::to_string(line) + ":" + std::to_string(column) + (warning ? ": warning: " : ": error: ") + message;
}

bool CSourceLexer::IsNameStart(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80;
}

bool CSourceLexer::IsNameChar(unsigned char c) { return IsNameStart(c) || (c >= '0' && c <= '9'); }

namespace {

const char* const kPuncts[] = {"^^", "&&", "||", "==", "!=", "<=", ">=", "+=", "-=", "*=", "/=", "%=", "&=", "|=",
                               "^=", "=!", "=",  "+",  "-",  "*",  "/",  "%",  "&",  "|",  "^",  "!",  "<",  ">",
                               "(",  ")",  "{",  "}",  ",",  ":",  "[",  "]",  "~"};

// Length of the UTF-8 sequence starting with c, 0 when c cannot start one.
int SequenceLength(unsigned char c) {
  if (c < 0x80) return 1;
  if (c >= 0xC2 && c <= 0xDF) return 2;
  if (c >= 0xE0 && c <= 0xEF) return 3;
  if (c >= 0xF0 && c <= 0xF4) return 4;
  return 0;
}

bool ValidUtf8(const std::string& s, std::size_t at, int len) {
  if (at + len > s.size()) return false;
  for (int i = 1; i < len; ++i)
    if ((static_cast<unsigned char>(s[at + i]) & 0xC0) != 0x80) return false;
  return true;
}

}  // namespace

std::vector<SToken> CSourceLexer::Tokenise(const std::string& file, const std::string& text,
                                           std::vector<SDiagnostic>& errors) {
  std::vector<SToken> out;
  int line = 1;
  std::size_t lineStart = 0;
  std::size_t i = 0;
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) i = lineStart = 3;  // byte-order mark

  // Columns are counted on from the last one asked (tokens come in order), so that a long line
  // is not walked again from its start for each of its tokens.
  std::size_t countedTo = 0;
  int countedColumn = 1;
  auto columnOf = [&](std::size_t at) {
    if (countedTo < lineStart || countedTo > at) countedTo = lineStart, countedColumn = 1;
    for (; countedTo < at; ++countedTo)
      if ((static_cast<unsigned char>(text[countedTo]) & 0xC0) != 0x80) ++countedColumn;
    return countedColumn;
  };
  auto fail = [&](std::size_t at, const std::string& message) {
    errors.push_back({file, line, columnOf(at), message});
    while (i < text.size() && text[i] != '\n') ++i;  // drop the rest of the line
  };
  auto push = [&](SToken::EKind kind, std::size_t at, std::string t, std::int64_t v = 0) {
    SToken tok;
    tok.kind = kind;
    tok.text = std::move(t);
    tok.value = v;
    tok.line = line;
    tok.column = columnOf(at);
    out.push_back(std::move(tok));
  };

  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n') {
      push(SToken::kNewline, i, "");
      ++i;
      ++line;
      lineStart = i;
      continue;
    }
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
      while (i < text.size() && text[i] != '\n') ++i;
      continue;
    }
    if (c >= 0x80) {
      int len = SequenceLength(c);
      if (len == 0 || !ValidUtf8(text, i, len)) {
        fail(i, "invalid UTF-8 in the source");
        continue;
      }
      // Full-width spaces separate like ASCII ones.
      if (text.compare(i, 3, "\xE3\x80\x80") == 0) {
        i += 3;
        continue;
      }
    }
    if (c >= '0' && c <= '9') {
      std::size_t start = i;
      std::int64_t v = 0;
      bool hex = c == '0' && i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X');
      if (hex) i += 2;
      std::size_t digits = i;
      bool overflow = false;
      while (i < text.size()) {
        unsigned char d = static_cast<unsigned char>(text[i]);
        int dv = d >= '0' && d <= '9' ? d - '0' : hex && d >= 'a' && d <= 'f' ? d - 'a' + 10
                 : hex && d >= 'A' && d <= 'F' ? d - 'A' + 10 : -1;
        if (dv < 0) break;
        v = v * (hex ? 16 : 10) + dv;
        if (v > 0xFFFFFFFFLL) overflow = true, v = 0xFFFFFFFFLL;
        ++i;
      }
      if (i == digits || (i < text.size() && IsNameChar(static_cast<unsigned char>(text[i])))) {
        fail(start, "malformed number");
        continue;
      }
      if (overflow) {
        fail(start, "number too large");
        continue;
      }
      push(SToken::kNumber, start, text.substr(start, i - start), v);
      continue;
    }
    if (IsNameStart(c)) {
      std::size_t start = i;
      while (i < text.size() && IsNameChar(static_cast<unsigned char>(text[i]))) {
        unsigned char d = static_cast<unsigned char>(text[i]);
        if (d >= 0x80) {
          int len = SequenceLength(d);
          if (len == 0 || !ValidUtf8(text, i, len)) break;
          if (text.compare(i, 3, "\xE3\x80\x80") == 0) break;  // full-width space ends a name
          i += len;
        } else {
          ++i;
        }
      }
      push(SToken::kName, start, text.substr(start, i - start));
      continue;
    }
    if (c == '"') {
      std::size_t start = i++;
      std::string s;
      bool closed = false, bad = false;
      while (i < text.size() && text[i] != '\n') {
        char d = text[i];
        if (d == '"') {
          closed = true;
          ++i;
          break;
        }
        if (d == '\\') {
          if (i + 1 >= text.size()) break;
          char e = text[i + 1];
          if (e == 'n') s += '\n';
          else if (e == '"' || e == '\\') s += e;
          else {
            fail(i, std::string("unknown escape \\") + e + " in a string");
            bad = true;
            break;
          }
          i += 2;
          continue;
        }
        s += d;
        ++i;
      }
      if (bad) continue;
      if (!closed) {
        fail(start, "string is not closed on its line");
        continue;
      }
      push(SToken::kString, start, s);
      continue;
    }
    bool matched = false;
    for (const char* p : kPuncts) {
      std::size_t n = std::strlen(p);
      if (text.compare(i, n, p) == 0) {
        push(SToken::kPunct, i, p);
        i += n;
        matched = true;
        break;
      }
    }
    if (!matched) {
      std::size_t len = c < 0x80 ? 1 : static_cast<std::size_t>(SequenceLength(c));
      fail(i, "unexpected character '" + text.substr(i, len) + "'");
    }
  }
  SToken end;
  end.kind = SToken::kNewline;
  end.line = line;
  end.column = columnOf(i);
  out.push_back(end);
  end.kind = SToken::kEnd;
  out.push_back(end);
  return out;
}
