#pragma once
// Evaluates the compiled (reverse-Polish) expressions of scripts over the engine's variables.
#include <cstdint>

#include "script/ScriptCodes.h"

class CScriptHost;
class CScriptErrorLog;

class CCalculator {
 public:
  CCalculator(CScriptHost* host, CScriptErrorLog* log);

  void SetHost(CScriptHost* host) { m_host = host; }

  // Evaluates the operand that starts at word `pos` of `code`; no word at or past `limit` is
  // read. `used` (optional) receives the number of words the operand occupies, at least 1.
  // Failures log one message and give 0.
  std::int32_t Evaluate(const std::uint32_t* code, int limit, int pos, int* used = nullptr);

 private:
  bool Push(std::uint32_t cell);
  std::int32_t ValueOf(std::uint32_t cell);
  bool Store(std::uint32_t cell, std::int32_t value);
  bool Apply(std::uint32_t op);
  std::int32_t Fail(const char* message);

  CScriptHost* m_host;
  CScriptErrorLog* m_log;
  int m_depth = 0;
  std::uint32_t m_stack[script::kCalcStackSize] = {};
};
