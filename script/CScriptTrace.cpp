/*
 * Turns script events into trace lines. A system command's row in the command table gives its name
 * and how its operands are laid out. Game commands and functions print as a name or number
 * followed by their argument list. Run results get fixed phrases, and Place appends the source
 * line from the interpreter's line table. Shift-JIS texts are quoted as UTF-8 through Quote. A
 * missing operand prints as "?" and a null array as "()", so a short or malformed call still gives
 * a line.
 */
#include "script/CScriptTrace.h"

#include <cstdio>

#include "platform/CTextCodec.h"
#include "script/CScriptVM.h"
#include "script/CommandTable.h"
#include "script/ScriptCodes.h"

using namespace script;

namespace {

// Always eight hex digits, so 42 prints as 0x0000002A.
std::string Hex(std::uint32_t v) {
  char b[16];
  std::snprintf(b, sizeof(b), "0x%08X", v);
  return b;
}

// Stands in "?" for an operand the call did not carry, so a short word array cannot be read past
// its count.
std::string Word(const std::int32_t* words, int count, int i) {
  if (!words || i < 0 || i >= count) return "?";
  return std::to_string(words[i]);
}

// Prints the values from index `from` up to `count`, so values {1, 2, 3} with count 3 and from 1
// give "(2, 3)". A null array gives "()".
std::string List(const std::int32_t* values, int count, int from = 0) {
  std::string s = "(";
  for (int i = from; values && i < count; ++i) {
    if (i > from) s += ", ";
    s += std::to_string(values[i]);
  }
  return s + ")";
}

// The command.txt or function.txt name is used when it is non-empty, otherwise "#" and the number,
// as in "command #12(1, 2)". A negative count prints an empty list.
std::string Call(const char* kind, int number, int count, const std::int32_t* values, const char* name) {
  std::string s = kind;
  s += ' ';
  s += name && *name ? Utf8FromSjis(name) : "#" + std::to_string(number);
  return s + List(values, count < 0 ? 0 : count);
}

}  // namespace

const char* CScriptTrace::CommandName(int code) {
  const SCommandInfo* row = FindSystemCommand(static_cast<std::uint32_t>(code));
  return row ? row->name : nullptr;
}

// Escapes are applied after the UTF-8 conversion. Multi-byte characters are at least 0x80, so they
// pass through untouched, and only ASCII control bytes become \xNN (a tab gives \x09).
std::string CScriptTrace::Quote(const char* sjis) {
  if (!sjis) return "(null)";
  std::string utf8 = Utf8FromSjis(sjis);
  std::string s = "\"";
  for (unsigned char c : utf8) {
    if (c == '\r') s += "\\r";
    else if (c == '\n') s += "\\n";
    else if (c == '"') s += "\\\"";
    else if (c == '\\') s += "\\\\";
    else if (c < 0x20) { char b[8]; std::snprintf(b, sizeof(b), "\\x%02X", c); s += b; }
    else s += static_cast<char>(c);
  }
  return s + "\"";
}

std::string CScriptTrace::SystemCommand(int code, int count, const std::int32_t* words, const char* text,
                                        const CScriptVM* vm) {
  const SCommandInfo* row = FindSystemCommand(static_cast<std::uint32_t>(code));
  // A code with no table row still prints: its text if it has one, otherwise its raw words.
  if (!row) {
    const std::string s = "system " + Hex(static_cast<std::uint32_t>(code));
    return s + " " + (text ? Quote(text) : List(words, count));
  }
  const std::string s = row->name;
  switch (row->operands) {
    // Message commands carry a number rather than an operand count in `count`, shown after '#'.
    case EOperands::kMessage: return s + " #" + std::to_string(count) + " " + Quote(text);
    case EOperands::kFrames: return s + " " + Word(words, count, 0) + " frames";
    case EOperands::kKindTime: return s + " kind " + Word(words, count, 0) + " time " + Word(words, count, 1);
    case EOperands::kChoices: {
      std::string line = s + " " + std::to_string(count) + ":";
      for (int i = 0; words && i < count; ++i) {
        // Each word is a name reference. With an interpreter it prints as its text, and a
        // reference that resolves to nothing shows as "@" and the number.
        const char* t = vm ? vm->NameText(words[i]) : nullptr;
        line += " " + (t ? Quote(t) : "@" + std::to_string(words[i]));
      }
      return line;
    }
    // Word 1 selects the mode (2 stop, 1 once, 0 loop, any other value "mode n") and word 2 is the
    // track. Words {x, 1, 7} give "<name> once 7".
    case EOperands::kMusic: {
      const std::string mode = Word(words, count, 1);
      if (mode == "2") return s + " stop";
      return s + (mode == "1" ? " once " : mode == "0" ? " loop " : " mode " + mode + " ") + Word(words, count, 2);
    }
    case EOperands::kName: return s + " " + Quote(text);
    case EOperands::kSlotName: return s + " " + std::to_string(count) + " " + Quote(text);
    case EOperands::kOne: return s + " " + Word(words, count, 0);
    case EOperands::kTwo: return s + " " + Word(words, count, 0) + " " + Word(words, count, 1);
    case EOperands::kLayerEffect:
      return s + " layer " + Word(words, count, 0) + " kind " + Word(words, count, 1) + " " + List(words, count, 2);
    // Words 1 to 4 go before the arrow and words 5 onward after it. With nine words that is (w1,
    // w2, w3, w4) -> (w5, w6, w7, w8).
    case EOperands::kLayerRect:
      return s + " layer " + Word(words, count, 0) + " " + List(words, count > 5 ? 5 : count, 1) + " -> " +
             List(words, count, 5);
    case EOperands::kNone: return s;
    case EOperands::kValues: return s + " " + List(words, count);
  }
  return s;
}

std::string CScriptTrace::GameCommand(int number, int count, const std::int32_t* values, const char* name) {
  return Call("command", number, count, values, name);
}

std::string CScriptTrace::GameFunction(int number, int count, const std::int32_t* values, const char* name) {
  return Call("function", number, count, values, name);
}

std::string CScriptTrace::Result(int code) {
  switch (code) {
    case kRunError: return "-> error";
    case kRunEnd: return "-> end of script";
    case kRunText: return "-> wait for the message";
    case kRunWait: return "-> timed wait";
    case kRunOverlap: return "-> overlap";
    case kRunChoices: return "-> wait for a choice";
    case kRunGameCommand: return "-> game screen";
    case kRunLoadScript: return "-> script loaded";
    case kRunSegmentEnd: return "-> segment end";
    case kRunRestart: return "-> restart";
    case kRunYield: return "-> yield";
    case kRunEndGame: return "-> end game";
    // Codes with no phrase of their own print in hex.
    default: return "-> " + Hex(static_cast<std::uint32_t>(code));
  }
}

std::string CScriptTrace::Place(const CScriptVM* vm) {
  if (!vm) return "";
  // Place returns "" when there is no interpreter or the line table has no line for the current
  // position, so the caller can append it unconditionally.
  const std::string place = vm->SourceLines().Place(vm->GetPosition());
  return place.empty() ? "" : "  @ " + place;
}
