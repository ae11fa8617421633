#pragma once
// Every command a script can issue, in one table: its code (or, for the game's own commands, its
// name in kvrdir\command.txt), the name the trace and the disassembler show, the shape of its
// operands, whether fast-forwarding skips it, and the operation of CScriptTarget that carries it
// out. The runner dispatches through it; the trace and the disassembler print from it.
#include <cstdint>
#include <span>

#include "script/CScriptTarget.h"

enum class ECommandKind { kSystem, kGame };

// How the operands read, for the trace and the disassembler.
enum class EOperands {
  kNone,         // no operands
  kMessage,      // message number and text
  kFrames,       // a length in frames
  kKindTime,     // transition kind and time
  kChoices,      // n answer names and the choice number
  kMusic,        // mode (0 loop, 1 once, 2 stop) and piece
  kName,         // one name from the name table
  kSlotName,     // a layer slot and a picture name
  kOne,          // one number
  kTwo,          // two numbers
  kLayerEffect,  // layer, kind and the kind's operands
  kLayerRect,    // layer, source rectangle, destination
  kValues,       // a list of values (game commands)
};

// Whether a command is carried out while the story is fast-forwarded.
enum class EFastForward { kRuns, kSkipped };

struct SCommandInfo {
  ECommandKind kind;
  std::uint32_t code;  // system commands: the operation code; game commands: 0
  const char* name;    // trace name; game commands: the name looked up in command.txt
  EOperands operands;
  EFastForward fastForward;
  void (CScriptTarget::*handler)(const SCommandCall&);  // null: nothing to carry out
  int screen;  // game commands: the mode they open
};

// The whole table, system commands first.
std::span<const SCommandInfo> CommandTable();
// The row of a system command code; nullptr for a code no row has.
const SCommandInfo* FindSystemCommand(std::uint32_t code);
