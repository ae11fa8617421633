#pragma once
// One readable line (UTF-8) for a host call of a script interpreter or for a result of Run,
// for the engine's trace output.
#include <cstdint>
#include <string>

class CScriptVM;

class CScriptTrace {
 public:
  // A system command as the host receives it. With `vm`, the name references of a choices
  // command are shown as their texts.
  static std::string SystemCommand(int code, int count, const std::int32_t* words, const char* text,
                                   const CScriptVM* vm = nullptr);
  // Game commands and functions; `name` (Shift-JIS, from command.txt / function.txt) may be null.
  static std::string GameCommand(int number, int count, const std::int32_t* values, const char* name = nullptr);
  static std::string GameFunction(int number, int count, const std::int32_t* values, const char* name = nullptr);
  static std::string Result(int code);
  // "  @ day01.ors:14", the source line of the interpreter's current instruction, to end a
  // command's line with; "" when the script has no line table (its lines stay as they were).
  static std::string Place(const CScriptVM* vm);
  // Short name of a system-command code ("message", "bgm", "layer.load" ...); nullptr if unknown.
  static const char* CommandName(int code);
  // A Shift-JIS text as a quoted UTF-8 string with line breaks and control bytes escaped.
  static std::string Quote(const char* sjis);
};
