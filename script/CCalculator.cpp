/*
 * Evaluates one script operand. A lone variable, number or reference word returns at once; any
 * other word starts a counted reverse-Polish expression whose tokens go through a fixed stack.
 * Operands are pushed as tokens, not values, so that assignment operators still know which
 * variable to store into. Apply reads values through ValueOf only when an operator runs and leaves
 * a number token or the assigned variable on top. Every failure goes through Fail, which logs one
 * message when a log is set and yields 0.
 */
#include "script/CCalculator.h"

#include <algorithm>

#include "script/CScriptHost.h"
#include "platform/CTextCodec.h"
#include "script/CScriptErrorLog.h"

using namespace script;

namespace {

// Every arithmetic result is clamped to -32767 .. 32767, e.g. 300 * 300 = 90000 gives 32767.
constexpr std::int32_t kClampLow = -32767;
constexpr std::int32_t kClampHigh = 32767;

std::int32_t Clamp(std::int64_t v) { return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, kClampLow, kClampHigh)); }

bool IsVariable(std::uint32_t cell) { return (cell & kTokKindMask) == kTokVariable; }
// A variable token with the constant bit set reads a fixed value and can never be assigned.
bool IsStorable(std::uint32_t cell) { return IsVariable(cell) && !(cell & kTokConstantBit); }

// The arithmetic characters shared by plain operators and compound assignments. Computed in
// 64 bits so that no product or quotient of 32-bit variables overflows before the clamp.
bool Arith(char c, std::int64_t l, std::int64_t r, std::int32_t& out) {
  switch (c) {
    case '+': out = Clamp(l + r); return true;
    case '-': out = Clamp(l - r); return true;
    case '*': out = Clamp(l * r); return true;
    // A zero divisor is replaced by 1, so 7 / 0 gives 7 and 7 % 0 gives 0.
    case '/': out = Clamp(l / (r == 0 ? 1 : r)); return true;
    case '%': out = Clamp(l % (r == 0 ? 1 : r)); return true;
    case '&': out = Clamp(l & r); return true;
    case '|': out = Clamp(l | r); return true;
    case '^': out = Clamp(l ^ r); return true;
    default: return false;
  }
}

}  // namespace

CCalculator::CCalculator(CScriptHost* host, CScriptErrorLog* log) : m_host(host), m_log(log) {}

std::int32_t CCalculator::Fail(const char* message) {
  if (m_log) m_log->Log(message);
  return 0;
}

bool CCalculator::Push(std::uint32_t cell) {
  // One cell stays spare: with a stack of N cells at most N - 1 are ever held.
  if (m_depth + 1 >= kCalcStackSize) {
    Fail(SJ("計算式が複雑すぎますにゃ"));
    return false;
  }
  m_stack[m_depth++] = cell;
  return true;
}

std::int32_t CCalculator::ValueOf(std::uint32_t cell) {
  switch (cell & kTokKindMask) {
    case kTokVariable: {
      int number = static_cast<int>(cell & 0xFFFFu);
      // A constant's value is its low 15 bits.
      if (number & kTokConstantBit) return number & 0x7FFF;
      if (!m_host) return 0;
      // Numbers below 100 are read through EvalVar, all others through GetVar.
      return number < 100 ? m_host->EvalVar(number) : m_host->GetVar(number);
    }
    case kTokNumber:
      // The low 16 bits are sign-extended, so 0xFFFF reads as -1.
      return static_cast<std::int16_t>(cell & 0xFFFFu);
    default:
      return Fail(SJ("変数でも数値でもにゃいのに・・・"));
  }
}

bool CCalculator::Store(std::uint32_t cell, std::int32_t value) {
  if (!IsStorable(cell)) {
    Fail(SJ("代入演算エラー(変数以外に代入しています)"));
    return false;
  }
  // Without a host the value is dropped, but the store still counts as done.
  if (m_host) m_host->SetVar(static_cast<int>(cell & 0xFFFFu), value);
  return true;
}

// Applies one operator token to the stack; false ends the evaluation (the message is logged).
bool CCalculator::Apply(std::uint32_t op) {
  // The top byte picks the operator family and the low byte its character, so one character
  // differs per family: '=' assigns under kFamArith but compares under kFamCompound.
  const std::uint32_t family = op >> 24;
  const char c = static_cast<char>(op & 0xFFu);

  if (family == kFamArith && c == '!') {
    if (m_depth < 1) return Fail(SJ("単項演算エラー(パラメータ不足)")), false;
    std::uint32_t& top = m_stack[m_depth - 1];
    std::int32_t r = ValueOf(top);
    // On an assignable variable '!' writes the negation back and leaves the variable on the stack;
    // any other cell becomes the number 0 or 1.
    if (IsStorable(top)) return Store(top, r == 0 ? 1 : 0);
    top = NumberToken(r == 0 ? 1 : 0);
    return true;
  }

  const char* shortMessage = nullptr;
  switch (family) {
    case kFamArith:
    case kFamCompound: shortMessage = "代入演算エラー(パラメータ不足)"; break;
    case kFamLogic: shortMessage = "演算エラー(パラメータ不足)4"; break;
    case kFamLess: shortMessage = "演算エラー(パラメータ不足)5"; break;
    case kFamLessEq: shortMessage = "演算エラー(パラメータ不足)6"; break;
    default: return Fail(SJ("存在しにゃいかつかえない演算子です")), false;
  }
  // Checked before the cells are read: an expression that lacks operands must never read
  // below the bottom of the stack.
  if (m_depth < 2) return Fail(SJ(shortMessage)), false;

  const std::uint32_t left = m_stack[m_depth - 2];
  const std::int32_t l = ValueOf(left);
  const std::int32_t r = ValueOf(m_stack[m_depth - 1]);
  auto replace = [&](std::int32_t v) {
    --m_depth;
    // The right cell is dropped and the left one overwritten with the result, so the depth falls
    // by one.
    m_stack[m_depth - 1] = NumberToken(v);
    return true;
  };
  auto store = [&](std::int32_t v) {
    if (!Store(left, v)) return false;
    --m_depth;  // the left cell stays as the variable
    return true;
  };

  std::int32_t v = 0;
  switch (family) {
    case kFamArith:
      if (c == '=') return store(r);
      if (Arith(c, l, r, v)) return replace(v);
      return Fail(SJ("不当な演算子エラー1")), false;
    case kFamCompound:
      // Under this family '=' compares, '!' stores the negated right operand, and an arithmetic
      // character stores into the left variable, e.g. left 5, right 3 and '+' store 8.
      if (c == '=') return replace(l == r);
      if (c == '!') return store(r == 0 ? 1 : 0);
      if (Arith(c, l, r, v)) return store(v);
      return Fail(SJ("不当な演算子エラー2")), false;
    case kFamLogic:
      if (c == '&') return replace(l != 0 && r != 0);
      if (c == '|') return replace(l != 0 || r != 0);
      if (c == '^') return replace((l != 0) != (r != 0));
      if (c == '=') return replace(l == r);
      return Fail(SJ("不当な演算子エラー3")), false;
    case kFamLess:
      if (c == '<') return replace(l < r);
      if (c == '>') return replace(l > r);
      return Fail(SJ("不当な演算子エラー4")), false;
    default:  // kFamLessEq
      if (c == '<') return replace(l <= r);
      if (c == '>') return replace(l >= r);
      if (c == '=') return replace(l == r);
      if (c == '!') return replace(l != r);
      return Fail(SJ("不当な演算子エラー5")), false;
  }
}

std::int32_t CCalculator::Evaluate(const std::uint32_t* code, int limit, int pos, int* used) {
  int dummy = 0;
  // used may be null; the count then goes to a local.
  int& words = used ? *used : dummy;
  words = 1;
  if (!code || pos < 0 || pos >= limit) return Fail("Expression operand missing");

  const std::uint32_t first = code[pos];
  // The header word always takes the counted path, even if its kind bits match a single-word kind.
  if (first != kTokHeader) {
    switch (first & kTokKindMask) {
      case kTokVariable: return m_host ? m_host->EvalVar(static_cast<int>(first & 0xFFFFu)) : 0;
      case kTokNumber: return static_cast<std::int16_t>(first & 0xFFFFu);
      case kTokRefC:
      // Reference words come back whole, kind bits included.
      case kTokRefD: return static_cast<std::int32_t>(first);
      default: break;  // read as a counted expression
    }
  }

  if (pos + 1 >= limit) {
    words = limit - pos;
    return Fail("Expression is cut off by the end of its instruction");
  }
  const std::int32_t n = static_cast<std::int32_t>(code[pos + 1]);
  // The compiler never writes an empty expression; reading a cell nobody pushed would give
  // whatever an earlier expression left behind, so it counts as 0.
  if (n <= 0) {
    words = 2;
    return 0;
  }
  // Compared with the words left after the header and count, so pos + 2 + n never passes limit and
  // a huge n cannot overflow the sum.
  if (n > limit - (pos + 2)) {
    words = limit - pos;
    return Fail("Expression is cut off by the end of its instruction");
  }
  // A count of 3 at pos 10 uses words 10 .. 14, five in all.
  words = n + 2;

  // The stack starts empty for each expression, and tokens are read only after the whole length
  // has been checked.
  m_depth = 0;
  for (int i = 0; i < n; ++i) {
    const std::uint32_t token = code[pos + 2 + i];
    switch (token & kTokKindMask) {
      case kTokVariable:
      case kTokNumber:
        if (!Push(token)) return 0;
        break;
      case kTokOperator:
        if (!Apply(token)) return 0;
        break;
      default:
        return Fail(SJ("計算式につかえないものがあります"));
    }
  }
  // A well-formed expression leaves one cell; if it is still a variable, its value is read here.
  if (m_depth == 1) return ValueOf(m_stack[0]);
  if (m_depth == 0) return 0;
  return Fail(SJ("ポーランド演算スタックがへんです"));
}
