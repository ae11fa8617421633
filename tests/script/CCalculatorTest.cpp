/*
 * Tests CCalculator::Evaluate on token words built by the script test helpers. A recording host
 * holds the story variables and an error log keeps recent messages. Most cases wrap their tokens
 * with Counted into a counted postfix expression. Each case resets two variables and the log,
 * evaluates, then checks the value, the number of words consumed, the variables afterwards and the
 * last logged message. Further tests cover the 255-cell stack limit, operands given as a single
 * uncounted word, and malformed headers and counts that must be read within the given words.
 */
#include "script/CCalculator.h"

#include <gtest/gtest.h>

#include "platform/CTextCodec.h"
#include "script/CScriptErrorLog.h"
#include "tests/script/ScriptTestSupport.h"

using namespace script;

namespace {

// Both numbers are 100 or above, so counted expressions read them straight from host.vars rather
// than through the computing path used below 100.
constexpr int X = 120, Y = 121;  // story variables, read through GetVar in counted expressions
const std::uint32_t x = VariableToken(X), y = VariableToken(Y);
std::uint32_t N(int v) { return NumberToken(v); }
std::uint32_t Op(std::uint32_t family, char c) { return OperatorToken(family, c); }

struct SCase {
  const char* name;
  // x0 and y0 are written into host.vars before evaluation; x1 and y1 are the values expected
  // afterwards.
  std::int32_t x0, y0;  // variables before
  std::vector<std::uint32_t> tokens;
  std::int32_t value;
  std::int32_t x1, y1;  // variables after
  const char* error;   // message logged (UTF-8), or nullptr
};

class CalculatorTest : public ::testing::Test {
 protected:
  // used receives how many words were consumed, header and count included, for counted input.
  std::int32_t Eval(const std::vector<std::uint32_t>& words, int* used = nullptr) {
    return calc.Evaluate(words.data(), static_cast<int>(words.size()), 0, used);
  }
  // Recent(0) is the newest message, decoded from Shift-JIS; an empty log gives an empty string,
  // which the error-free cases expect.
  std::string LastError() const { return log.Recent(0) ? Utf8FromSjis(log.Recent(0)) : ""; }

  CRecordingHost host;
  CScriptErrorLog log;
  // Members are built in declaration order, so host and log exist before calc takes their
  // addresses.
  CCalculator calc{&host, &log};
};

TEST_F(CalculatorTest, OperatorTable) {
  // Results are clamped to ±32767: 200 * 200 = 40000 gives 32767, and -32768 - 0 gives -32767. The
  // compound chain on 10 runs 10 - 3 = 7, * 4 = 28, % 5 = 3. The bitwise chain on 12 runs 12 & 10
  // = 8, | 5 = 13, ^ 1 = 12. For stores in token order, x = 2 yields 2, and x is then read as 2,
  // so the sum is 4.
  const SCase cases[] = {
      {"assign stores and yields the variable", 0, 0, {x, N(5), Op(kFamArith, '=')}, 5, 5, 0, nullptr},
      {"assignment chain right to left", 0, 0, {x, y, N(4), Op(kFamArith, '='), Op(kFamArith, '=')}, 4, 4, 4, nullptr},
      {"sum", 0, 0, {N(2), N(3), Op(kFamArith, '+')}, 5, 0, 0, nullptr},
      {"difference", 0, 0, {N(2), N(3), Op(kFamArith, '-')}, -1, 0, 0, nullptr},
      {"product clamps high", 0, 0, {N(200), N(200), Op(kFamArith, '*')}, 32767, 0, 0, nullptr},
      {"product clamps low to -32767", 0, 0, {N(-200), N(200), Op(kFamArith, '*')}, -32767, 0, 0, nullptr},
      {"difference never gives -32768", 0, 0, {N(-32768), N(0), Op(kFamArith, '-')}, -32767, 0, 0, nullptr},
      {"quotient truncates toward zero", 0, 0, {N(-7), N(2), Op(kFamArith, '/')}, -3, 0, 0, nullptr},
      {"remainder keeps the dividend's sign", 0, 0, {N(-7), N(3), Op(kFamArith, '%')}, -1, 0, 0, nullptr},
      {"divisor 0 counts as 1", 0, 0, {N(9), N(0), Op(kFamArith, '/')}, 9, 0, 0, nullptr},
      {"remainder by 0 is 0", 0, 0, {N(9), N(0), Op(kFamArith, '%')}, 0, 0, 0, nullptr},
      {"bitwise and", 0, 0, {N(12), N(10), Op(kFamArith, '&')}, 8, 0, 0, nullptr},
      {"bitwise or", 0, 0, {N(12), N(10), Op(kFamArith, '|')}, 14, 0, 0, nullptr},
      {"bitwise xor", 0, 0, {N(12), N(10), Op(kFamArith, '^')}, 6, 0, 0, nullptr},
      {"huge variables multiply without overflow", 2000000000, 2000000000, {x, y, Op(kFamArith, '*')}, 32767, 2000000000, 2000000000, nullptr},
      {"compound add clamps the stored value", 32765, 0, {x, N(7), Op(kFamCompound, '+')}, 32767, 32767, 0, nullptr},
      {"compound divide truncates", -10, 0, {x, N(3), Op(kFamCompound, '/')}, -3, -3, 0, nullptr},
      {"compound divide by 0 leaves x", 17, 0, {x, N(0), Op(kFamCompound, '/')}, 17, 17, 0, nullptr},
      {"compound subtract, multiply, remainder", 10, 0, {x, N(3), Op(kFamCompound, '-'), N(4), Op(kFamCompound, '*'), N(5), Op(kFamCompound, '%')}, 3, 3, 0, nullptr},
      {"compound and, or, xor", 12, 0, {x, N(10), Op(kFamCompound, '&'), N(5), Op(kFamCompound, '|'), N(1), Op(kFamCompound, '^')}, 12, 12, 0, nullptr},
      {"A2 = compares", 4, 0, {x, N(4), Op(kFamCompound, '=')}, 1, 4, 0, nullptr},
      {"A2 ! stores not-R", 7, 0, {x, N(0), Op(kFamCompound, '!')}, 1, 1, 0, nullptr},
      {"unary ! on a variable stores", 0, 0, {x, Op(kFamArith, '!')}, 1, 1, 0, nullptr},
      {"unary ! on a number does not store", 0, 0, {N(5), Op(kFamArith, '!')}, 0, 0, 0, nullptr},
      {"logical and", 0, 0, {N(3), N(0), Op(kFamLogic, '&')}, 0, 0, 0, nullptr},
      {"logical or", 0, 0, {N(3), N(0), Op(kFamLogic, '|')}, 1, 0, 0, nullptr},
      {"logical xor", 0, 0, {N(3), N(-2), Op(kFamLogic, '^')}, 0, 0, 0, nullptr},
      {"logical =", 0, 0, {N(-2), N(-2), Op(kFamLogic, '=')}, 1, 0, 0, nullptr},
      {"3 < 4 (A4)", 0, 0, {N(3), N(4), Op(kFamLess, '<')}, 1, 0, 0, nullptr},
      {"3 <= 4 (A5)", 0, 0, {N(3), N(4), Op(kFamLessEq, '<')}, 1, 0, 0, nullptr},
      {"4 < 4 (A4)", 0, 0, {N(4), N(4), Op(kFamLess, '<')}, 0, 0, 0, nullptr},
      {"4 <= 4 (A5)", 0, 0, {N(4), N(4), Op(kFamLessEq, '<')}, 1, 0, 0, nullptr},
      {"4 > 3 (A4)", 0, 0, {N(4), N(3), Op(kFamLess, '>')}, 1, 0, 0, nullptr},
      {"3 >= 4 (A5)", 0, 0, {N(3), N(4), Op(kFamLessEq, '>')}, 0, 0, 0, nullptr},
      {"A5 = and !", 0, 0, {N(3), N(3), Op(kFamLessEq, '='), N(1), Op(kFamLessEq, '!')}, 0, 0, 0, nullptr},
      {"stores happen in token order", 0, 0, {x, N(2), Op(kFamArith, '='), x, Op(kFamArith, '+')}, 4, 2, 0, nullptr},
      {"constant token", 0, 0, {ConstantToken(32767), N(1), Op(kFamArith, '-')}, 32766, 0, 0, nullptr},
      // Failures: each logs one message, gives 0 and keeps the stores already made.
      {"two cells left", 0, 0, {N(1), N(2)}, 0, 0, 0, "ポーランド演算スタックがへんです"},
      {"assignment without operands", 0, 0, {x, Op(kFamArith, '=')}, 0, 0, 0, "代入演算エラー(パラメータ不足)"},
      {"compound without operands", 0, 0, {x, Op(kFamCompound, '+')}, 0, 0, 0, "代入演算エラー(パラメータ不足)"},
      {"unary without operand", 0, 0, {Op(kFamArith, '!')}, 0, 0, 0, "単項演算エラー(パラメータ不足)"},
      {"logic without operands", 0, 0, {N(1), Op(kFamLogic, '&')}, 0, 0, 0, "演算エラー(パラメータ不足)4"},
      {"less without operands", 0, 0, {N(1), Op(kFamLess, '<')}, 0, 0, 0, "演算エラー(パラメータ不足)5"},
      {"less-equal without operands", 0, 0, {N(1), Op(kFamLessEq, '<')}, 0, 0, 0, "演算エラー(パラメータ不足)6"},
      {"store into a number", 0, 0, {N(1), N(2), Op(kFamArith, '=')}, 0, 0, 0, "代入演算エラー(変数以外に代入しています)"},
      {"store into a constant", 0, 0, {ConstantToken(3), N(2), Op(kFamCompound, '+')}, 0, 0, 0, "代入演算エラー(変数以外に代入しています)"},
      {"unknown character A0", 0, 0, {N(1), N(2), Op(kFamArith, '<')}, 0, 0, 0, "不当な演算子エラー1"},
      {"unknown character A2", 0, 0, {x, N(2), Op(kFamCompound, '<')}, 0, 0, 0, "不当な演算子エラー2"},
      {"unknown character A3", 0, 0, {N(1), N(2), Op(kFamLogic, '+')}, 0, 0, 0, "不当な演算子エラー3"},
      {"unknown character A4", 0, 0, {N(1), N(2), Op(kFamLess, '=')}, 0, 0, 0, "不当な演算子エラー4"},
      {"unknown character A5", 0, 0, {N(1), N(2), Op(kFamLessEq, '+')}, 0, 0, 0, "不当な演算子エラー5"},
      {"unknown family", 0, 0, {N(1), N(2), Op(0xA1, '+')}, 0, 0, 0, "存在しにゃいかつかえない演算子です"},
      {"reference inside a counted expression", 0, 0, {0xC0000001u}, 0, 0, 0, "計算式につかえないものがあります"},
      {"failure keeps earlier stores", 0, 0, {x, N(9), Op(kFamArith, '='), N(1), Op(kFamLess, '!')}, 0, 9, 0, "不当な演算子エラー4"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Variables are reset for each case because stores, including those before a failure, persist
    // in the host.
    host.vars[X] = c.x0;
    host.vars[Y] = c.y0;
    // Clearing the log makes LastError reflect only this case.
    log.Clear();
    int used = 0;
    std::vector<std::uint32_t> words = Counted(c.tokens);
    EXPECT_EQ(Eval(words, &used), c.value);
    // Even failing expressions consume every word of their counted block.
    EXPECT_EQ(used, static_cast<int>(words.size()));
    EXPECT_EQ(host.vars[X], c.x1);
    EXPECT_EQ(host.vars[Y], c.y1);
    EXPECT_EQ(LastError(), c.error ? c.error : "");
  }
}

TEST_F(CalculatorTest, StackHolds255Cells) {
  // The 255 ones fill the stack to 255 cells, and each + then takes two cells and leaves one, so
  // the sum is 255 with no overflow.
  std::vector<std::uint32_t> tokens(255, N(1));
  for (int i = 0; i < 254; ++i) tokens.push_back(Op(kFamArith, '+'));
  EXPECT_EQ(Eval(Counted(tokens)), 255);
  EXPECT_FALSE(log.HasError());

  // A 256th operand passes the limit, so the result is 0 and the overflow message is logged.
  std::vector<std::uint32_t> tooMany(256, N(1));
  EXPECT_EQ(Eval(Counted(tooMany)), 0);
  EXPECT_EQ(LastError(), "計算式が複雑すぎますにゃ");
}

TEST_F(CalculatorTest, OneWordOperands) {
  // On the computing path the recording host yields 4321 for host.computed, while a plain read
  // yields host.vars.
  host.computed = 150;  // a computed variable numbered above 100
  host.vars[150] = 77;
  host.vars[5] = -3;
  struct {
    std::uint32_t word;
    std::int32_t value;
  } cases[] = {
      {VariableToken(150), 4321},     // one word: computed even at 100 and above
      {VariableToken(5), -3},
      {ConstantToken(300), 300},      // the host turns bit 0x8000 into a constant
      {NumberToken(-2), -2},
      {0xC0001234u, static_cast<std::int32_t>(0xC0001234u)},  // references pass unchanged
      {0xD0000000u, static_cast<std::int32_t>(0xD0000000u)},
  };
  // A word with no header is one operand on its own, so used is always 1.
  for (const auto& c : cases) {
    int used = 0;
    EXPECT_EQ(Eval({c.word}, &used), c.value) << std::hex << c.word;
    EXPECT_EQ(used, 1);
  }
  // Counted: 100 and above read plainly, below 100 through the computing path.
  EXPECT_EQ(Eval(Counted({VariableToken(150), N(0), Op(kFamArith, '+')})), 77);
  host.computed = 7;
  EXPECT_EQ(Eval(Counted({VariableToken(7), N(0), Op(kFamArith, '+')})), 4321);
}

TEST_F(CalculatorTest, MalformedCountedExpressionsStayInBounds) {
  int used = 0;
  // An empty expression gives 0 whatever an earlier one left on the stack.
  EXPECT_EQ(Eval(Counted({N(42)})), 42);
  // A count of 0 or below still consumes the header and the count word, giving used = 2.
  EXPECT_EQ(Eval({kTokHeader, 0}, &used), 0);
  EXPECT_EQ(used, 2);
  EXPECT_EQ(Eval({kTokHeader, static_cast<std::uint32_t>(-5)}, &used), 0);
  EXPECT_EQ(used, 2);

  // A count running past the limit reads nothing beyond it.
  EXPECT_EQ(Eval({kTokHeader, 1000, N(1), N(2)}, &used), 0);
  EXPECT_EQ(used, 4);
  EXPECT_TRUE(log.HasError());
  EXPECT_EQ(Eval({kTokHeader}, &used), 0);
  EXPECT_EQ(used, 1);
  // Any other word is read as a header.
  EXPECT_EQ(Eval({0x12345678u, 1, N(6)}, &used), 6);
  EXPECT_EQ(used, 3);
  // No operand at all.
  std::uint32_t none = 0;
  // With zero words available, used is still reported as 1.
  EXPECT_EQ(calc.Evaluate(&none, 0, 0, &used), 0);
  EXPECT_EQ(used, 1);
}

}  // namespace
