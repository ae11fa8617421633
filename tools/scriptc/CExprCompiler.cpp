/*
 * A precedence-climbing parser builds the expression as a tree in m_nodes from the cursor's
 * tokens, checking parenthesis nesting and tree depth as it goes. Emit then walks the tree in
 * post-order and writes reverse-Polish calculator tokens. Operand drives both steps: it resets the
 * node list, parses, reserves two header words, emits, and then fills in the count or folds a lone
 * token into one word. Push and Pop follow how many cells the calculator stack holds, so that the
 * deepest point can be checked against kCalcStackSize. Every parse function gives a node index, or
 * -1 once the cursor has failed, and callers stop on -1.
 */
#include "tools/scriptc/CExprCompiler.h"

#include "script/ScriptCodes.h"

using namespace script;

namespace {

// Punctuation of one or two characters as one number, so operators are found by comparing words.
constexpr unsigned Key(char a, char b = '\0') {
  // The first character goes in the low byte and the second above it; a single character has 0
  // above it, so "=" and "==" get different keys. Example: Key('<', '=') is 0x3C | 0x3D << 8 =
  // 0x3D3C.
  return static_cast<unsigned char>(a) | static_cast<unsigned>(static_cast<unsigned char>(b)) << 8;
}

unsigned KeyOf(const SToken& t) {
  if (t.kind != SToken::kPunct) return 0;
  // Any other token gives 0, which both finders below turn into null.
  return t.text.size() == 1 ? Key(t.text[0]) : t.text.size() == 2 ? Key(t.text[0], t.text[1]) : 0;
}

// A higher prec binds tighter; family and c together choose the token that OperatorToken builds
// for the operator.
struct SBinary {
  unsigned key;
  int prec;
  std::uint32_t family;
  char c;
};

// Usual precedence, loosest first: || ^^ && | ^ & (== !=) (< > <= >=) (+ -) (* / %).
const SBinary kBinaries[] = {
    {Key('|', '|'), 2, kFamLogic, '|'},    {Key('^', '^'), 3, kFamLogic, '^'},  {Key('&', '&'), 4, kFamLogic, '&'},
    {Key('|'), 5, kFamArith, '|'},         {Key('^'), 6, kFamArith, '^'},       {Key('&'), 7, kFamArith, '&'},
    {Key('=', '='), 8, kFamCompound, '='}, {Key('!', '='), 8, kFamLessEq, '!'}, {Key('<'), 9, kFamLess, '<'},
    {Key('>'), 9, kFamLess, '>'},          {Key('<', '='), 9, kFamLessEq, '<'}, {Key('>', '='), 9, kFamLessEq, '>'},
    {Key('+'), 10, kFamArith, '+'},        {Key('-'), 10, kFamArith, '-'},      {Key('*'), 11, kFamArith, '*'},
    {Key('/'), 11, kFamArith, '/'},        {Key('%'), 11, kFamArith, '%'},
};

struct SAssign {
  unsigned key;
  std::uint32_t family;
  char c;
};

// Each assignment operator maps to a family and character for OperatorToken; "=!" is accepted as
// an assignment alongside the compound forms.
const SAssign kAssigns[] = {
    {Key('='), kFamArith, '='},          {Key('+', '='), kFamCompound, '+'}, {Key('-', '='), kFamCompound, '-'},
    {Key('*', '='), kFamCompound, '*'},  {Key('/', '='), kFamCompound, '/'}, {Key('%', '='), kFamCompound, '%'},
    {Key('&', '='), kFamCompound, '&'},  {Key('|', '='), kFamCompound, '|'}, {Key('^', '='), kFamCompound, '^'},
    {Key('=', '!'), kFamCompound, '!'},
};

const SBinary* FindBinary(const SToken& t) {
  const unsigned key = KeyOf(t);
  if (key == 0) return nullptr;
  for (const SBinary& b : kBinaries)
    if (key == b.key) return &b;
  return nullptr;
}

const SAssign* FindAssign(const SToken& t) {
  const unsigned key = KeyOf(t);
  if (key == 0) return nullptr;
  for (const SAssign& a : kAssigns)
    if (key == a.key) return &a;
  return nullptr;
}

// Parsing and emitting recurse once per level; a hostile or damaged source must get an error, not
// run out of stack. No script needs either limit: the calculator holds 256 values.
constexpr int kMaxNesting = 256;
// Caps the depth Combine counts, which is how far Emit recurses.
constexpr int kMaxTreeDepth = 4096;

}  // namespace

bool CExprCompiler::IsAssignment(const SToken& t) { return FindAssign(t) != nullptr; }

// Returns the node's place in the list; emplace_back may move the list, so callers index m_nodes
// again after this call instead of keeping references.
int CExprCompiler::NewNode(SNode::EKind kind, const SToken* at) {
  SNode& n = m_nodes.emplace_back();
  n.kind = kind;
  n.at = at;
  return static_cast<int>(m_nodes.size() - 1);
}

// The parsers give -1 once the cursor has failed.
// One more level of parentheses, unary operators or assignments; false (failed) past the limit.
bool CExprCompiler::Deeper(const SToken& at) {
  // A failed call leaves the counter raised; Operand sets it back to 0 for the next expression.
  if (++m_nesting <= kMaxNesting) return true;
  m_cur.Fail(at, "expression is nested too deeply (more than " + std::to_string(kMaxNesting) + " levels)");
  return false;
}

// A node over one or two others, refused when the tree would grow too deep to emit.
int CExprCompiler::Combine(SNode::EKind kind, const SToken& at, int a, int b) {
  // A node's depth is one more than its deeper child's, and leaves are 1. Example: a+b is 2 and
  // a+b+c is 3, so a long chain of one operator grows linearly and is refused past 4096.
  int depth = m_nodes[static_cast<std::size_t>(a)].depth;
  if (b >= 0 && m_nodes[static_cast<std::size_t>(b)].depth > depth) depth = m_nodes[static_cast<std::size_t>(b)].depth;
  if (++depth > kMaxTreeDepth) {
    m_cur.Fail(at, "expression is too long (more than " + std::to_string(kMaxTreeDepth) + " operators in a chain)");
    return -1;
  }
  const int n = NewNode(kind, &at);
  m_nodes[static_cast<std::size_t>(n)].a = a;
  m_nodes[static_cast<std::size_t>(n)].b = b;
  m_nodes[static_cast<std::size_t>(n)].depth = depth;
  return n;
}

int CExprCompiler::ParseAssign() {
  // Assignment binds loosest. Its right side recurses into ParseAssign, so "a = b = 1" parses as a
  // = (b = 1).
  const int left = ParseBinary(2);
  if (left < 0) return -1;
  if (const SAssign* a = FindAssign(m_cur.Peek())) {
    const SToken& at = m_cur.Next();
    // The check is on the node's kind, so "(x) = 1" is accepted, because parentheses give back the
    // inner node.
    if (m_nodes[left].kind != SNode::kVariable) {
      m_cur.Fail(at, "the left side of '" + std::string(at.text) + "' must be a variable");
      return -1;
    }
    if (!Deeper(at)) return -1;
    const int right = ParseAssign();
    --m_nesting;
    if (right < 0) return -1;
    const int n = Combine(SNode::kAssign, at, left, right);
    if (n >= 0) m_nodes[n].op = OperatorToken(a->family, a->c);
    return n;
  }
  return left;
}

// The right operand is parsed at prec + 1, so operators of equal precedence group to the left.
// Example: for a - b - c the right side of the first '-' stops before the second '-', giving (a -
// b), and the loop then combines that result with c.
int CExprCompiler::ParseBinary(int minPrec) {
  int left = ParseUnary();
  if (left < 0) return -1;
  for (;;) {
    const SBinary* b = FindBinary(m_cur.Peek());
    if (!b || b->prec < minPrec) return left;
    const SToken& at = m_cur.Next();
    const int right = ParseBinary(b->prec + 1);
    if (right < 0) return -1;
    const int n = Combine(SNode::kBinary, at, left, right);
    if (n < 0) return -1;
    m_nodes[n].op = OperatorToken(b->family, b->c);
    left = n;
  }
}

int CExprCompiler::ParseUnary() {
  const SToken& t = m_cur.Peek();
  bool isNot = (t.kind == SToken::kPunct && t.text == "!") || (t.kind == SToken::kName && t.text == "not");
  if (isNot || m_cur.IsPunct("-") || m_cur.IsPunct("+")) {
    const SToken& at = m_cur.Next();
    if (!Deeper(at)) return -1;
    const int child = ParseUnary();
    --m_nesting;
    if (child < 0) return -1;
    // Unary plus adds no node.
    if (at.text == "+") return child;
    // A literal under '-' is folded into one negative number, so it emits one token. Its token
    // moves to the minus sign so that a range error points there; "- -5" folds twice to 5.
    if (at.text == "-" && m_nodes[child].kind == SNode::kNumber) {
      m_nodes[child].value = -m_nodes[child].value;
      m_nodes[child].at = &at;
      return child;
    }
    const int n = Combine(SNode::kUnary, at, child, -1);
    // negate is true for '-' and false for '!' or "not".
    if (n >= 0) m_nodes[n].negate = !isNot;
    return n;
  }
  return ParsePrimary();
}

int CExprCompiler::ParsePrimary() {
  const SToken& t = m_cur.Peek();
  if (t.kind == SToken::kNumber) {
    const int n = NewNode(SNode::kNumber, &t);
    m_nodes[n].value = t.value;
    m_cur.Next();
    return n;
  }
  if (t.kind == SToken::kName) {
    // The resolver decides what the name is; a variable keeps its number and a constant keeps its
    // value.
    SName name = m_resolve(t.text);
    if (name.kind == SName::kUnknown) {
      m_cur.Fail(t, "unknown name '" + std::string(t.text) + "' (not a variable or constant)");
      return -1;
    }
    const int n = NewNode(name.kind == SName::kVariable ? SNode::kVariable : SNode::kConstant, &t);
    m_nodes[n].value = name.value;
    m_cur.Next();
    return n;
  }
  if (m_cur.Accept("(")) {
    if (!Deeper(t)) return -1;
    const int n = ParseAssign();
    --m_nesting;
    // A missing ')' fails the cursor, which turns the result into -1.
    m_cur.Expect(")", "to close the parenthesis");
    return m_cur.Failed() ? -1 : n;
  }
  m_cur.Fail(t, "expected an expression" + m_cur.Found());
  return -1;
}

// Only operands raise the count; Emit writes operators with push_back and calls Pop(1), because an
// operator turns two cells into one.
void CExprCompiler::Push(std::vector<std::uint32_t>& out, std::uint32_t token) {
  out.push_back(token);
  if ((token & kTokKindMask) != kTokOperator) {
    if (++m_depth > m_maxDepth) m_maxDepth = m_depth;
  }
}

bool CExprCompiler::Emit(int index, std::vector<std::uint32_t>& out) {
  if (m_cur.Failed()) return false;  // a value out of range: the rest need not be emitted
  const SNode& n = m_nodes[static_cast<std::size_t>(index)];
  switch (n.kind) {
    case SNode::kNumber:
      // The token is still pushed after the range error; the next Emit call stops at the failed
      // cursor.
      if (n.value < -32768 || n.value > 32767) m_cur.Fail(*n.at, "number " + std::to_string(n.value) + " is outside -32768..32767");
      Push(out, NumberToken(static_cast<int>(n.value)));
      return false;
    case SNode::kConstant:
      // Example: a constant 5 becomes a constant token, while a constant -3 is written as the
      // plain number -3.
      if (n.value >= 0 && n.value <= 32767) Push(out, ConstantToken(static_cast<int>(n.value)));
      else if (n.value >= -32768 && n.value < 0) Push(out, NumberToken(static_cast<int>(n.value)));
      else m_cur.Fail(*n.at, "constant " + std::to_string(n.value) + " is outside -32768..32767");
      return false;
    case SNode::kVariable:
      Push(out, VariableToken(static_cast<int>(n.value)));
      // The true result tells the parent that the cell is a variable.
      return true;
    case SNode::kUnary:
      if (n.negate) {
        // Negation is compiled as 0 - x: push 0, then x, then subtract, which leaves one cell.
        Push(out, NumberToken(0));
        Emit(n.a, out);
        out.push_back(OperatorToken(kFamArith, '-'));
        Pop(1);
        return false;
      }
      // The calculator's '!' stores into a variable cell; "not x" must not change x, so a
      // variable is compared with 0 instead.
      if (Emit(n.a, out)) {
        Push(out, NumberToken(0));
        out.push_back(OperatorToken(kFamLessEq, '='));
        Pop(1);
      } else {
        // A computed cell is not a variable, so '!' can act on it directly; the cell count does
        // not change, so no Pop is needed.
        out.push_back(OperatorToken(kFamArith, '!'));
      }
      return false;
    case SNode::kBinary:
      // Post-order: both operands, then the operator, which replaces their two cells with one.
      Emit(n.a, out);
      Emit(n.b, out);
      out.push_back(n.op);
      Pop(1);
      return false;
    case SNode::kAssign:
      Emit(n.a, out);
      Emit(n.b, out);
      out.push_back(n.op);
      Pop(1);
      return true;  // the variable stays on the stack
  }
  return false;
}

void CExprCompiler::Operand(std::vector<std::uint32_t>& out) {
  const SToken& start = m_cur.Peek();
  // Nodes from the previous expression are dropped here, so indices start at 0 again.
  m_nodes.clear();
  m_nesting = 0;
  const int root = ParseAssign();
  // After a parse failure nothing is appended.
  if (root < 0) return;
  // Room for the counted form's two header words, taken back when the expression is one token.
  const std::size_t base = out.size();
  out.push_back(kTokHeader);
  out.push_back(0);
  m_depth = m_maxDepth = 0;
  Emit(root, out);
  if (m_cur.Failed()) return;
  // Uses >=, so the deepest point must stay below kCalcStackSize.
  if (m_maxDepth >= kCalcStackSize) m_cur.Fail(start, "expression is too deeply nested for the calculator");
  // The count leaves out the two header words. Example: "x + 1" emits x, 1, + giving header, 3, x,
  // 1, +. A lone "5" gives count 1, and its token replaces the header, so only one word remains.
  const std::size_t count = out.size() - base - 2;
  if (count == 1) {
    out[base] = out[base + 2];
    out.resize(base + 1);
    return;
  }
  out[base + 1] = static_cast<std::uint32_t>(count);
}

std::vector<std::uint32_t> CExprCompiler::FlipOperand(const SToken& name) {
  // Only a variable can be flipped; a constant or unknown name fails the cursor and gives no
  // words.
  SName n = m_resolve(name.text);
  if (n.kind != SName::kVariable) {
    m_cur.Fail(name, "'" + std::string(name.text) + "' is not a variable");
    return {};
  }
  // The calculator's '!' stores into the variable cell, which is the change the flip statement
  // needs.
  return {kTokHeader, 2, VariableToken(static_cast<int>(n.value)), OperatorToken(kFamArith, '!')};
}
