#include "tools/scriptc/CExprCompiler.h"

#include <cstring>

#include "script/ScriptCodes.h"

using namespace script;

namespace {

struct SBinary {
  const char* text;
  int prec;
  std::uint32_t family;
  char c;
};

// Usual precedence, loosest first: || ^^ && | ^ & (== !=) (< > <= >=) (+ -) (* / %).
const SBinary kBinaries[] = {
    {"||", 2, kFamLogic, '|'},  {"^^", 3, kFamLogic, '^'},  {"&&", 4, kFamLogic, '&'},
    {"|", 5, kFamArith, '|'},   {"^", 6, kFamArith, '^'},   {"&", 7, kFamArith, '&'},
    {"==", 8, kFamCompound, '='}, {"!=", 8, kFamLessEq, '!'}, {"<", 9, kFamLess, '<'},
    {">", 9, kFamLess, '>'},    {"<=", 9, kFamLessEq, '<'}, {">=", 9, kFamLessEq, '>'},
    {"+", 10, kFamArith, '+'},  {"-", 10, kFamArith, '-'},  {"*", 11, kFamArith, '*'},
    {"/", 11, kFamArith, '/'},  {"%", 11, kFamArith, '%'},
};

struct SAssign {
  const char* text;
  std::uint32_t family;
  char c;
};

const SAssign kAssigns[] = {
    {"=", kFamArith, '='},     {"+=", kFamCompound, '+'}, {"-=", kFamCompound, '-'}, {"*=", kFamCompound, '*'},
    {"/=", kFamCompound, '/'}, {"%=", kFamCompound, '%'}, {"&=", kFamCompound, '&'}, {"|=", kFamCompound, '|'},
    {"^=", kFamCompound, '^'}, {"=!", kFamCompound, '!'},
};

const SBinary* FindBinary(const SToken& t) {
  if (t.kind != SToken::kPunct) return nullptr;
  for (const SBinary& b : kBinaries)
    if (t.text == b.text) return &b;
  return nullptr;
}

const SAssign* FindAssign(const SToken& t) {
  if (t.kind != SToken::kPunct) return nullptr;
  for (const SAssign& a : kAssigns)
    if (t.text == a.text) return &a;
  return nullptr;
}

}  // namespace

CExprCompiler::Node CExprCompiler::ParseAssign() {
  Node left = ParseBinary(2);
  if (const SAssign* a = FindAssign(m_cur.Peek())) {
    const SToken& at = m_cur.Next();
    if (left->kind != SNode::kVariable)
      m_cur.Fail(at, "the left side of '" + at.text + "' must be a variable");
    Node right = ParseAssign();
    Node n = std::make_unique<SNode>();
    n->kind = SNode::kAssign;
    n->op = a->text;
    n->a = std::move(left);
    n->b = std::move(right);
    n->at = &at;
    return n;
  }
  return left;
}

CExprCompiler::Node CExprCompiler::ParseBinary(int minPrec) {
  Node left = ParseUnary();
  for (;;) {
    const SBinary* b = FindBinary(m_cur.Peek());
    if (!b || b->prec < minPrec) return left;
    const SToken& at = m_cur.Next();
    Node right = ParseBinary(b->prec + 1);
    Node n = std::make_unique<SNode>();
    n->kind = SNode::kBinary;
    n->op = b->text;
    n->a = std::move(left);
    n->b = std::move(right);
    n->at = &at;
    left = std::move(n);
  }
}

CExprCompiler::Node CExprCompiler::ParseUnary() {
  const SToken& t = m_cur.Peek();
  bool isNot = (t.kind == SToken::kPunct && t.text == "!") || (t.kind == SToken::kName && t.text == "not");
  if (isNot || m_cur.IsPunct("-") || m_cur.IsPunct("+")) {
    const SToken& at = m_cur.Next();
    Node child = ParseUnary();
    if (at.text == "+") return child;
    if (at.text == "-" && child->kind == SNode::kNumber) {
      child->value = -child->value;
      child->at = &at;
      return child;
    }
    Node n = std::make_unique<SNode>();
    n->kind = SNode::kUnary;
    n->op = isNot ? "!" : "-";
    n->a = std::move(child);
    n->at = &at;
    return n;
  }
  return ParsePrimary();
}

CExprCompiler::Node CExprCompiler::ParsePrimary() {
  const SToken& t = m_cur.Peek();
  Node n = std::make_unique<SNode>();
  n->at = &t;
  if (t.kind == SToken::kNumber) {
    n->kind = SNode::kNumber;
    n->value = t.value;
    m_cur.Next();
    return n;
  }
  if (t.kind == SToken::kName) {
    SName name = m_resolve(t.text);
    if (name.kind == SName::kUnknown) m_cur.Fail(t, "unknown name '" + t.text + "' (not a variable or constant)");
    n->kind = name.kind == SName::kVariable ? SNode::kVariable : SNode::kConstant;
    n->value = name.value;
    m_cur.Next();
    return n;
  }
  if (m_cur.Accept("(")) {
    n = ParseAssign();
    m_cur.Expect(")", "to close the parenthesis");
    return n;
  }
  m_cur.Fail(t, "expected an expression" + m_cur.Found());
}

void CExprCompiler::Push(std::vector<std::uint32_t>& out, std::uint32_t token) {
  out.push_back(token);
  if ((token & kTokKindMask) != kTokOperator) {
    if (++m_depth > m_maxDepth) m_maxDepth = m_depth;
  }
}

bool CExprCompiler::Emit(const SNode& n, std::vector<std::uint32_t>& out) {
  switch (n.kind) {
    case SNode::kNumber:
      if (n.value < -32768 || n.value > 32767) m_cur.Fail(*n.at, "number " + std::to_string(n.value) + " is outside -32768..32767");
      Push(out, NumberToken(static_cast<int>(n.value)));
      return false;
    case SNode::kConstant:
      if (n.value >= 0 && n.value <= 32767) Push(out, ConstantToken(static_cast<int>(n.value)));
      else if (n.value >= -32768 && n.value < 0) Push(out, NumberToken(static_cast<int>(n.value)));
      else m_cur.Fail(*n.at, "constant " + std::to_string(n.value) + " is outside -32768..32767");
      return false;
    case SNode::kVariable:
      Push(out, VariableToken(static_cast<int>(n.value)));
      return true;
    case SNode::kUnary:
      if (std::strcmp(n.op, "-") == 0) {
        Push(out, NumberToken(0));
        Emit(*n.a, out);
        out.push_back(OperatorToken(kFamArith, '-'));
        Pop(1);
        return false;
      }
      // The calculator's '!' stores into a variable cell; "not x" must not change x, so a
      // variable is compared with 0 instead.
      if (Emit(*n.a, out)) {
        Push(out, NumberToken(0));
        out.push_back(OperatorToken(kFamLessEq, '='));
        Pop(1);
      } else {
        out.push_back(OperatorToken(kFamArith, '!'));
      }
      return false;
    case SNode::kBinary: {
      Emit(*n.a, out);
      Emit(*n.b, out);
      for (const SBinary& b : kBinaries)
        if (std::strcmp(n.op, b.text) == 0) out.push_back(OperatorToken(b.family, b.c));
      Pop(1);
      return false;
    }
    case SNode::kAssign: {
      Emit(*n.a, out);
      Emit(*n.b, out);
      for (const SAssign& a : kAssigns)
        if (std::strcmp(n.op, a.text) == 0) out.push_back(OperatorToken(a.family, a.c));
      Pop(1);
      return true;  // the variable stays on the stack
    }
  }
  return false;
}

std::vector<std::uint32_t> CExprCompiler::Operand() {
  const SToken start = m_cur.Peek();
  Node root = ParseAssign();
  std::vector<std::uint32_t> tokens;
  m_depth = m_maxDepth = 0;
  Emit(*root, tokens);
  if (m_maxDepth >= kCalcStackSize) m_cur.Fail(start, "expression is too deeply nested for the calculator");
  if (tokens.size() == 1) return tokens;
  std::vector<std::uint32_t> out = {kTokHeader, static_cast<std::uint32_t>(tokens.size())};
  out.insert(out.end(), tokens.begin(), tokens.end());
  return out;
}

std::vector<std::uint32_t> CExprCompiler::FlipOperand(const SToken& name) {
  SName n = m_resolve(name.text);
  if (n.kind != SName::kVariable) m_cur.Fail(name, "'" + name.text + "' is not a variable");
  return {kTokHeader, 2, VariableToken(static_cast<int>(n.value)), OperatorToken(kFamArith, '!')};
}
