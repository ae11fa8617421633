// How fast the interpreter runs script code: expressions alone, and a run of mixed
// instructions as a story segment between two messages would have.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "script/CScriptHost.h"
#include "platform/CDataPaths.h"
#include "platform/CFileHandle.h"
#include "platform/Endian.h"
#include "script/CCalculator.h"
#include "script/CScriptErrorLog.h"
#include "script/CScriptVM.h"
#include "script/ScriptCodes.h"
#include "script/ScriptFormat.h"

using namespace script;

namespace {

// Ignores every command and function call and keeps 1000 script variables; a variable number
// outside 0..999 reads as 0, and a write to it is dropped.
class CBenchHost : public CScriptHost {
 public:
  int SystemCommand(int, int, const std::int32_t*, const char*) override { return 0; }
  int GameCommand(int, int, const std::int32_t*) override { return 0; }
  int GameFunction(int, int, const std::int32_t*) override { return 0; }
  std::int32_t GetVar(int n) override { return n >= 0 && n < 1000 ? vars[n] : 0; }
  std::int32_t EvalVar(int n) override { return GetVar(n); }
  void SetVar(int n, std::int32_t v) override {
    if (n >= 0 && n < 1000) vars[n] = v;
  }
  std::int32_t vars[1000] = {};
};

// x = (a + b * 3) / (c - 1) >= d && !e, as the compiler writes it.
std::vector<std::uint32_t> Expression() {
  // The header token is followed by a count, 15, of the postfix tokens after it: operands come
  // first, then the operator that takes them.
  return {kTokHeader,           15,
          VariableToken(100),   VariableToken(101),
          VariableToken(102),   NumberToken(3),
          OperatorToken(kFamArith, '*'), OperatorToken(kFamArith, '+'),
          VariableToken(103),   NumberToken(1),
          OperatorToken(kFamArith, '-'), OperatorToken(kFamArith, '/'),
          VariableToken(104),   OperatorToken(kFamLessEq, '>'),
          NumberToken(1),       OperatorToken(kFamLogic, '&'),
          OperatorToken(kFamArith, '=')};
}

void BM_Expression(benchmark::State& state) {
  CBenchHost host;
  CScriptErrorLog log;
  CCalculator calc(&host, &log);
  std::vector<std::uint32_t> e = Expression();
  // Variable 103 (c) is 4, so the divisor c - 1 is 3 and never zero; every other variable stays 0.
  host.vars[101] = 7, host.vars[102] = 5, host.vars[103] = 4;
  for (auto _ : state) benchmark::DoNotOptimize(calc.Evaluate(e.data(), static_cast<int>(e.size()), 0));
  if (log.HasError()) state.SkipWithError("the expression failed");
}
BENCHMARK(BM_Expression);

// 9602 instructions (a run stops before 10000): expressions, and conditions with blocks.
void BM_RunSegment(benchmark::State& state) {
  // The header's first word holds its own length in words.
  std::vector<std::uint32_t> w(kHeaderWords, 0);
  w[0] = kHeaderWords;
  w[1] = kClassHeader;
  std::vector<std::uint32_t> e = Expression();
  for (int i = 0; i < 2400; ++i) {
    // The length word counts the whole instruction, its own word included: 3 words of head plus
    // the expression.
    w.push_back(static_cast<std::uint32_t>(3 + e.size()));
    w.push_back(kClassExpression);
    w.push_back(0);
    w.insert(w.end(), e.begin(), e.end());
    // Each pass adds four instructions: the expression, an if on variable 100 (which the
    // expression assigns), and an empty block.
    w.insert(w.end(), {4, kClassControl, kOpIf, VariableToken(100)});
    w.insert(w.end(), {4, kClassControl, kOpBlockOpen, 7, 3, kClassControl, kOpBlockClose});
  }
  w.insert(w.end(), {3, kClassControl, kOpYield, 0});
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "orvalle-bench-script";
  std::filesystem::create_directories(dir / "spt");
  std::vector<std::uint8_t> bytes;
  // Each word is scrambled with the mask and written little-endian, as the file is stored.
  for (std::uint32_t v : w) AppendLE32(bytes, v ^ kScriptScrambleMask);
  CFileHandle f(std::fopen((dir / "spt" / "bench.spt").c_str(), "wb"));
  std::fwrite(bytes.data(), 1, bytes.size(), f.get());
  // Closing the file here flushes it before the VM loads it.
  f.reset();
  // Points the data root at the temporary directory, so the relative path below resolves inside
  // it.
  CDataPaths::SetDataRoot(dir.string());

  CBenchHost host;
  CScriptVM vm(&host);
  if (!vm.Load("spt\\bench.spt")) state.SkipWithError("cannot load the script");
  for (auto _ : state) benchmark::DoNotOptimize(vm.Run(0));
  if (vm.Errors().HasError()) state.SkipWithError(vm.Errors().Recent(0));
  state.SetItemsProcessed(state.iterations() * 9602);
  // Removes the temporary files once measuring is done.
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_RunSegment);

}  // namespace
