#pragma once
// Parses an infix expression and compiles it to the reverse-Polish tokens the calculator runs.
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "tools/scriptc/CTokenCursor.h"

class CExprCompiler {
 public:
  struct SName {
    enum EKind { kUnknown, kVariable, kConstant } kind = kUnknown;
    std::int64_t value = 0;  // variable number or constant value
  };
  using Resolver = std::function<SName(std::string_view)>;

  CExprCompiler(CTokenCursor& cursor, Resolver resolve) : m_cur(cursor), m_resolve(std::move(resolve)) {}

  // Parses one expression (it ends at the end of the line, '{', ',' or an unmatched ')') and
  // appends its operand words to `out`: one token alone, or the counted form. After an error
  // (the cursor has failed) what was appended is not to be used.
  void Operand(std::vector<std::uint32_t>& out);
  // '=' or a compound assignment such as "+=".
  static bool IsAssignment(const SToken& t);
  // The counted form of "x = !x" for the flip statement.
  std::vector<std::uint32_t> FlipOperand(const SToken& name);

 private:
  // Nodes live in one list, reused from expression to expression, and refer to each other by
  // place in it; they point at their token in the cursor's list, which outlives the expression.
  struct SNode {
    enum EKind { kNumber, kConstant, kVariable, kUnary, kBinary, kAssign } kind = kNumber;
    std::int64_t value = 0;
    std::uint32_t op = 0;  // the operator token a binary or assignment compiles to
    bool negate = false;   // a unary node: '-' (or else '!')
    int a = -1, b = -1;
    int depth = 1;  // of the tree below and including this node: how deep Emit recurses
    const SToken* at = nullptr;
  };

  int NewNode(SNode::EKind kind, const SToken* at);
  int Combine(SNode::EKind kind, const SToken& at, int a, int b);
  bool Deeper(const SToken& at);
  int ParseAssign();
  int ParseBinary(int minPrec);
  int ParseUnary();
  int ParsePrimary();
  bool Emit(int n, std::vector<std::uint32_t>& out);  // true when the result cell is a variable
  void Push(std::vector<std::uint32_t>& out, std::uint32_t token);
  void Pop(int cells) { m_depth -= cells; }

  CTokenCursor& m_cur;
  Resolver m_resolve;
  std::vector<SNode> m_nodes;
  int m_nesting = 0;  // parentheses, unary operators and assignments being parsed inside each other
  int m_depth = 0, m_maxDepth = 0;
};
