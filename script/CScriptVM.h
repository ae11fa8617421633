#pragma once
// The script interpreter: runs one compiled script (an array of 32-bit words) on behalf of its
// host. It knows control flow, expressions and the shape of host instructions; everything that
// touches the game is a host call, and Run returns whenever the host has to show something.
//
// Scripts are data from outside: every word the interpreter reads (instructions, operands,
// tables, labels, texts) is checked against the loaded words first. A bad one is logged like
// any other script error and the run returns -1 with the position left at the instruction.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "script/CCalculator.h"
#include "script/CScriptErrorLog.h"
#include "script/CSourceLines.h"
#include "script/ScriptCodes.h"

class CScriptHost;

class CScriptVM {
 public:
  // capacity: room for code words; -1 (or anything below 1) gives the scenario default.
  explicit CScriptVM(CScriptHost* host, int capacity = -1);
  CScriptVM(const CScriptVM&) = delete;
  CScriptVM& operator=(const CScriptVM&) = delete;

  // Reads a compiled script (a game path such as "spt\\day01.spt"). Loading the name that is
  // already loaded only rewinds. A file that cannot be opened keeps the previous code.
  bool Load(const char* fileName);
  // The same from bytes already in memory, as if they were the file `name` (the fuzzers and the
  // tools take scripts this way); always reads, even when `name` is the loaded one.
  bool LoadFromMemory(const char* name, const void* bytes, std::size_t size);
  // How many words Load would take of that file into an interpreter of `capacity` words, without
  // loading it; -1 when Load would refuse it (missing, unreadable, shorter than a header).
  static int LoadableWords(const char* fileName, int capacity);
  // Runs from `start` (-1: the current position) until an instruction needs the host or the
  // script ends; answers one of the script::kRun* codes.
  int Run(int start = -1);

  int GetPosition() const { return m_position; }
  void SetPosition(int position) { m_position = position; }
  int GetCallDepth() const { return m_callDepth; }
  void SetCallDepth(int depth);  // kept within 0..253
  int GetReturnPosition(int index) const;
  void SetReturnPosition(int index, int position);
  int GetCallOperand(int index) const;

  // Jumps to scene entry k (label header word 10 + k); false leaves the position.
  bool GotoLabel(int entry);
  // Position of the case body for `value` in the case list at `start` (-1: current position).
  // A list without that case answers the position of the first instruction after the list
  // (the first one that is not a case); a search that fails answers -1, so the caller stays.
  int FindCase(int start, int value);
  // Positions the interpreter after the text (choices) instruction with that number.
  bool FindMessage(int number);
  bool FindChoice(int number);

  bool IsLoaded() const { return m_loaded != 0; }
  // Forgets the script: the interpreter holds none until the next successful Load.
  void Unload();
  const std::string& ScriptName() const { return m_name; }
  int WordCount() const { return m_wordCount; }
  int Capacity() const { return m_capacity; }
  const std::uint32_t* Code() const { return m_code.get(); }
  std::uint32_t Word(int position) const;  // 0 outside the loaded words
  int HeaderWord4() const { return m_header4; }
  int HeaderWord6() const { return m_header6; }
  int StepCount() const { return m_steps; }

  // Texts by reference (message table, name table); nullptr for a reference that does not
  // lead to a terminated text inside the loaded words.
  const char* MessageText(int reference) const;
  const char* NameText(int reference) const;

  // The compiler's line table of the loaded script (read by Load; empty without one).
  const CSourceLines& SourceLines() const { return m_lines; }
  // Where the instruction at `position` (-1: the current one) comes from, for the author:
  // "day01.ors:14" from the line table, else "spt\day01.spt, at 000014" (the word number the
  // compiler's listing prints); "" when nothing is loaded. In the game's Shift-JIS, for dialogs
  // and diagnostic lines.
  std::string Where(int position = -1) const;

  const CScriptErrorLog& Errors() const { return m_errors; }
  CScriptErrorLog& Errors() { return m_errors; }

  void SetScrambleMask(std::uint32_t mask) { m_mask = mask; }
  std::uint32_t ScrambleMask() const { return m_mask; }
  void SetHost(CScriptHost* host);

 private:
  struct SInstr {
    int pos = 0, length = 0;
    std::uint32_t cls = 0, op = 0;
  };
  enum class EDecode { kOk, kEnd, kBad };

  // Unscrambles the words just read into the code and takes the script's header from them.
  bool TakeCode(const char* fileName, std::size_t words);

  static constexpr int kContinue = 0x7FFFFFFF;  // internal: the run goes on

  EDecode Decode(int position, SInstr& in) const;
  EDecode DecodeLogged(int position, SInstr& in);
  int Execute(const SInstr& in);
  int ExecuteControl(const SInstr& in);
  int ExecuteMessage(const SInstr& in);
  int ExecuteSystem(const SInstr& in);
  int ExecuteGame(const SInstr& in);
  int RunCondition(const SInstr& in);
  bool SkipBody(int position, int& next);
  void AdvanceAfterHost();
  bool LabelPosition(int label, int& position) const;
  const char* TextAt(int tableBase, int reference) const;
  bool HasOperands(const SInstr& in, int count);
  int Fail(const char* message);

  int m_callDepth = 0;
  int m_returnPositions[script::kCallStackSize] = {};
  int m_callOperands[script::kCallStackSize] = {};
  CScriptHost* m_host;
  std::string m_name;
  std::unique_ptr<std::uint32_t[]> m_code;
  int m_wordCount = 0;
  int m_position = 0;
  int m_messageBase = 0;
  int m_nameBase = 0;
  int m_header4 = 1;
  int m_header6 = 0;
  int m_loaded = 0;
  int m_steps = 0;
  CScriptErrorLog m_errors;
  CSourceLines m_lines;
  int m_capacity;
  CCalculator m_calc;
  std::uint32_t m_mask;
  std::int32_t m_args[script::kMaxArguments] = {};
  char m_hostText[256] = {};
};
