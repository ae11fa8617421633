#pragma once
// What a script interpreter may ask of the program that runs it.
#include <cstdint>

class CScriptHost {
 public:
  virtual ~CScriptHost() = default;
  // A fixed engine command. Operand words are passed as compiled (words) or a text from the
  // script's string tables (text); the other pointer is null. The result is informational.
  virtual int SystemCommand(int code, int count, const std::int32_t* words, const char* text) = 0;
  // A command that hands control to one of the game's own screens.
  virtual int GameCommand(int number, int count, const std::int32_t* values) = 0;
  // A game calculation that returns at once.
  virtual int GameFunction(int number, int count, const std::int32_t* values) = 0;
  virtual std::int32_t GetVar(int number) = 0;
  virtual std::int32_t EvalVar(int number) = 0;
  virtual void SetVar(int number, std::int32_t value) = 0;
};
