#pragma once
// Walks a token list for the parsers. A statement's first error marks the cursor failed: the
// parsers return at once, leaving the rest of the statement unread, and the statement loop skips
// its line and clears the mark (Recover). Returning beats throwing here: scripts being written,
// and fuzzed ones, have an error on many lines.
#include <string>
#include <string_view>
#include <vector>

#include "tools/scriptc/CSourceLexer.h"

class CTokenCursor {
 public:
  CTokenCursor(std::string file, const std::vector<SToken>& tokens, std::vector<SDiagnostic>& errors)
      : m_file(std::move(file)), m_tokens(tokens), m_errors(errors) {}

  const SToken& Peek(int ahead = 0) const {
    std::size_t i = m_pos + static_cast<std::size_t>(ahead);
    return i < m_tokens.size() ? m_tokens[i] : m_tokens.back();
  }
  const SToken& Next() {
    const SToken& t = Peek();
    if (m_pos < m_tokens.size() - 1) ++m_pos;
    return t;
  }
  // Views, not C strings: the callers' literals are measured where they are written.
  bool IsPunct(std::string_view p, int ahead = 0) const {
    const SToken& t = Peek(ahead);
    return t.kind == SToken::kPunct && t.text == p;
  }
  bool IsWord(std::string_view w, int ahead = 0) const {
    const SToken& t = Peek(ahead);
    return t.kind == SToken::kName && t.text == w;
  }
  // The first token that is not a line end, from the current one on.
  const SToken& PeekPastNewlines() const {
    int ahead = 0;
    while (Peek(ahead).kind == SToken::kNewline) ++ahead;
    return Peek(ahead);
  }
  bool AtLineEnd() const { return Peek().kind == SToken::kNewline || Peek().kind == SToken::kEnd; }
  bool Accept(std::string_view p) {
    if (!IsPunct(p)) return false;
    Next();
    return true;
  }
  bool AcceptWord(std::string_view w) {
    if (!IsWord(w)) return false;
    Next();
    return true;
  }
  void Expect(std::string_view p, const char* what = nullptr) {
    if (!m_failed && !Accept(p))
      Fail(Peek(), "expected '" + std::string(p) + "'" + (what ? std::string(" ") + what : "") + Found());
  }
  // The name, or (failed) the token found instead, left unread.
  const SToken& ExpectName(const char* what) {
    if (m_failed) return Peek();
    if (Peek().kind != SToken::kName) {
      Fail(Peek(), std::string("expected ") + what + Found());
      return Peek();
    }
    return Next();
  }
  void ExpectLineEnd() {
    if (m_failed) return;
    if (!AtLineEnd()) {
      Fail(Peek(), "unexpected " + Describe(Peek()) + " at the end of the line");
      return;
    }
    if (Peek().kind == SToken::kNewline) Next();
  }
  void SkipNewlines() {
    while (Peek().kind == SToken::kNewline) Next();
  }
  // Drops the rest of the current line (after an error), and the block it opens if it ends
  // with '{', so that one bad line does not turn its block into stray statements.
  void SkipLine() {
    bool opens = false;
    while (!AtLineEnd()) {
      const SToken& t = Next();
      opens = t.kind == SToken::kPunct && t.text == "{";
    }
    if (Peek().kind == SToken::kNewline) Next();
    if (!opens) return;
    for (int depth = 1; depth > 0 && Peek().kind != SToken::kEnd;) {
      const SToken& t = Next();
      if (t.kind == SToken::kPunct && t.text == "{") ++depth;
      if (t.kind == SToken::kPunct && t.text == "}") --depth;
    }
    while (!AtLineEnd()) Next();
    if (Peek().kind == SToken::kNewline) Next();
  }

  void Error(const SToken& at, std::string message) {
    m_errors.push_back({m_file, at.line, at.column, std::move(message)});
  }
  // Records the statement's error and marks it failed; only its first error is kept.
  void Fail(const SToken& at, std::string message) {
    if (m_failed) return;
    Error(at, std::move(message));
    m_failed = true;
  }
  bool Failed() const { return m_failed; }
  // After a failed statement: the mark goes, and so does the rest of its line (see SkipLine).
  void Recover() {
    m_failed = false;
    SkipLine();
  }
  std::string Found() const { return ", found " + Describe(Peek()); }
  static std::string Describe(const SToken& t) {
    switch (t.kind) {
      case SToken::kName: return "'" + std::string(t.text) + "'";
      case SToken::kNumber: return "number " + std::string(t.text);
      case SToken::kString: return "a string";
      case SToken::kPunct: return "'" + std::string(t.text) + "'";
      case SToken::kNewline: return "the end of the line";
      default: return "the end of the file";
    }
  }
  const std::string& File() const { return m_file; }
  std::size_t Position() const { return m_pos; }

 private:
  std::string m_file;
  const std::vector<SToken>& m_tokens;
  std::vector<SDiagnostic>& m_errors;
  std::size_t m_pos = 0;
  bool m_failed = false;
};
