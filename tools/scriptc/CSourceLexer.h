#pragma once
// Splits a UTF-8 script or project source into tokens with their line and column.
#include <cstdint>
#include <forward_list>
#include <string>
#include <string_view>
#include <vector>

struct SToken {
  enum EKind { kName, kNumber, kString, kPunct, kNewline, kEnd };
  EKind kind = kEnd;
  std::uint32_t value = 0;  // numbers (the lexer refuses any beyond 32 bits)
  std::string_view text;    // name, punctuation, or the string's decoded UTF-8 contents
  int line = 0, column = 0;  // 1-based; columns count characters
};

struct SDiagnostic {
  std::string file;
  int line = 0, column = 0;
  std::string message;
  bool warning = false;  // compiles, but cannot work as written
  std::string Format() const;  // "file:line:column: error: message" (or "warning:"); column 0: "file:line: ..."
};

// A source's tokens. Their texts view the source, which must outlive them, or, for a string
// with escapes, its decoded copy kept here: tokens are made by the thousand and copied freely.
struct STokenList {
  std::vector<SToken> tokens;
  std::forward_list<std::string> decoded;  // a list: the views stay valid as it grows
};

class CSourceLexer {
 public:
  // Tokenises the whole text. Errors (bad characters, unterminated strings, invalid UTF-8)
  // are added to `errors`; the rest of that line is dropped.
  static STokenList Tokenise(const std::string& file, const std::string& text,
                                      std::vector<SDiagnostic>& errors);
  static bool IsNameStart(unsigned char c);
  static bool IsNameChar(unsigned char c);
};
