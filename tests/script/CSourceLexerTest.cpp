/*
 * Checks the script compiler's lexer by tokenising short sources and comparing a flattened text
 * form of the result with expected strings. Lex turns the token list into space-separated
 * "kind:text" words. Number tokens also carry their parsed value, and each token can carry its
 * line and column. All diagnostics follow after " | ". Both tests run a table of cases through
 * Lex, each under SCOPED_TRACE so that a failure names its source.
 */
#include "tools/scriptc/CSourceLexer.h"

#include <gtest/gtest.h>

namespace {

// The tokens as "kind:text" words (newlines and the end left out; with their line and column when
// asked), then the errors.
std::string Lex(const std::string& text, bool places = false) {
  std::vector<SDiagnostic> errors;
  std::string out;
  // The file name "f" passed here starts every formatted diagnostic, as in "f:1:3: error: ...".
  const STokenList list = CSourceLexer::Tokenise("f", text, errors);
  for (const SToken& t : list.tokens) {
    // The kind value indexes this table directly, so its order must follow SToken's kind values.
    static const char* const kKinds[] = {"name", "num", "str", "p", "", ""};
    if (t.kind == SToken::kNewline || t.kind == SToken::kEnd) continue;
    out += std::string(out.empty() ? "" : " ") + kKinds[t.kind] + ":" + std::string(t.text);
    // Appending the value checks the conversion as well as the spelling, so "0x1F" shows as
    // "num:0x1F=31".
    if (t.kind == SToken::kNumber) out += "=" + std::to_string(t.value);
    if (places) out += "@" + std::to_string(t.line) + ":" + std::to_string(t.column);
  }
  // Diagnostics come after all tokens, so an expected string shows which tokens survived each
  // error.
  for (const SDiagnostic& e : errors) out += " | " + e.Format();
  return out;
}

}  // namespace

// The longest punctuation wins, "=!" before "=" included; a lone character is itself.
TEST(SourceLexerTest, PunctuationTakesTheLongestMatch) {
  // After an error the rest of that line is dropped and lexing resumes on the next line: "x @
  // y\nz" keeps x and z but not y. A "//" comment likewise runs to the line's end.
  const struct {
    const char* source;
    const char* tokens;
  } cases[] = {
      {"x=!y", "name:x p:=! name:y"},
      {"x==!y", "name:x p:== p:! name:y"},
      {"x===y", "name:x p:== p:= name:y"},
      {"^^^=^", "p:^^ p:^= p:^"},
      {"&&&=&", "p:&& p:&= p:&"},
      {"|||=|", "p:|| p:|= p:|"},
      {"!==!", "p:!= p:=!"},
      {"<<=>>=", "p:< p:<= p:> p:>="},
      {"+=+-=-*=*%=%", "p:+= p:+ p:-= p:- p:*= p:* p:%= p:%"},
      {"/=/ 1", "p:/= p:/ num:1=1"},
      {"a//b\nc", "name:a name:c"},
      {"(){}[],:~", "p:( p:) p:{ p:} p:[ p:] p:, p:: p:~"},
      {"x<", "name:x p:<"},
      {"x @ y\nz", "name:x name:z | f:1:3: error: unexpected character '@'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(Lex(c.source), c.tokens);
  }
}

// Names, numbers and strings, with places counted in characters from each line's start.
TEST(SourceLexerTest, NamesNumbersAndStrings) {
  // Columns count characters, not bytes: after the multibyte "アキ" and one more multibyte
  // character, x stands at column 4. The first number case shows that 4294967295 still fits, while
  // 4294967296 is too large. "12ab 1" drops its whole line, which leaves no tokens at all.
  const struct {
    const char* source;
    const char* tokens;
  } cases[] = {
      {"abc_9 _x", "name:abc_9@1:1 name:_x@1:7"},
      {"\xEF\xBB\xBFx y", "name:x@1:1 name:y@1:3"},
      {"アキ\xE3\x80\x80x\né9 ア,b", "name:アキ@1:1 name:x@1:4 name:é9@2:1 name:ア@2:4 p:,@2:5 name:b@2:6"},
      {"0x1F 0XfF 4294967295 007", "num:0x1F=31@1:1 num:0XfF=255@1:6 num:4294967295=4294967295@1:11 num:007=7@1:22"},
      {"x 4294967296 y\nz", "name:x@1:1 name:z@2:1 | f:1:3: error: number too large"},
      {"12ab 1\n0x\n0xG", " | f:1:1: error: malformed number | f:2:1: error: malformed number | f:3:1: error: malformed number"},
      {"\"a\\\"b\\n\\\\\" \"\"", "str:a\"b\n\\@1:1 str:@1:12"},
      {"\"ab\nx", "name:x@2:1 | f:1:1: error: string is not closed on its line"},
      {"\"a\\tb\" y\nz", "name:z@2:1 | f:1:3: error: unknown escape \\t in a string"},
      {"a\xC3 b\nc", "name:a@1:1 name:c@2:1 | f:1:2: error: invalid UTF-8 in the source"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(Lex(c.source, true), c.tokens);
  }
}
