#pragma once
// Parses an infix expression and compiles it to the reverse-Polish tokens the calculator runs.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tools/scriptc/CTokenCursor.h"

class CExprCompiler {
 public:
  struct SName {
    enum EKind { kUnknown, kVariable, kConstant } kind = kUnknown;
    std::int64_t value = 0;  // variable number or constant value
  };
  using Resolver = std::function<SName(const std::string&)>;

  CExprCompiler(CTokenCursor& cursor, Resolver resolve) : m_cur(cursor), m_resolve(std::move(resolve)) {}

  // Parses one expression (it ends at the end of the line, '{', ',' or an unmatched ')') and
  // returns its operand words: one token alone, or the counted form.
  std::vector<std::uint32_t> Operand();
  // The counted form of "x = !x" for the flip statement.
  std::vector<std::uint32_t> FlipOperand(const SToken& name);

 private:
  // Nodes point at their operator's text and at their token in the cursor's list, which outlives
  // the expression, rather than copying either.
  struct SNode {
    enum EKind { kNumber, kConstant, kVariable, kUnary, kBinary, kAssign } kind = kNumber;
    std::int64_t value = 0;
    const char* op = "";
    std::unique_ptr<SNode> a, b;
    const SToken* at = nullptr;
  };
  using Node = std::unique_ptr<SNode>;

  Node ParseAssign();
  Node ParseBinary(int minPrec);
  Node ParseUnary();
  Node ParsePrimary();
  bool Emit(const SNode& n, std::vector<std::uint32_t>& out);  // true when the result cell is a variable
  void Push(std::vector<std::uint32_t>& out, std::uint32_t token);
  void Pop(int cells) { m_depth -= cells; }

  CTokenCursor& m_cur;
  Resolver m_resolve;
  int m_depth = 0, m_maxDepth = 0;
};
