#pragma once
// Numbers of the compiled script format: instruction classes, operations, result codes,
// system-command codes and expression tokens. The interpreter, the compiler, the
// disassembler and the engine all speak in these names.
#include <cstdint>

namespace script {

// Instruction classes (word 1 of every instruction).
inline constexpr std::uint32_t kClassNop = 0x66660001u;
inline constexpr std::uint32_t kClassControl = 0x66660002u;
inline constexpr std::uint32_t kClassGameCommand = 0x66660003u;
inline constexpr std::uint32_t kClassGameFunction = 0x66660004u;
inline constexpr std::uint32_t kClassExpression = 0x66660005u;
inline constexpr std::uint32_t kClassMessage = 0x66660006u;
inline constexpr std::uint32_t kClassSystem = 0x66660007u;
// Our compiler's header class: any class the interpreter does not know is skipped.
inline constexpr std::uint32_t kClassHeader = 0x66660000u;

// Control operations.
inline constexpr std::uint32_t kOpNop = 0x55560001u;
inline constexpr std::uint32_t kOpIf = 0x55560002u;
inline constexpr std::uint32_t kOpElseIf = 0x55560003u;
inline constexpr std::uint32_t kOpElse = 0x55560004u;
inline constexpr std::uint32_t kOpRestart = 0x55560005u;
inline constexpr std::uint32_t kOpYield = 0x55560006u;
inline constexpr std::uint32_t kOpReturn = 0x55560007u;
inline constexpr std::uint32_t kOpCase = 0x55560008u;
inline constexpr std::uint32_t kOpCall = 0x55560009u;
inline constexpr std::uint32_t kOpLoadScript = 0x5556000Au;
inline constexpr std::uint32_t kOpEndGame = 0x5556000Bu;
inline constexpr std::uint32_t kOpSegmentEnd = 0x5556000Cu;
inline constexpr std::uint32_t kOpBlockOpen = 0xA000007Bu;
inline constexpr std::uint32_t kOpBlockClose = 0xA000007Du;

// Message-class operations (also the system-command codes the host receives for them).
inline constexpr std::uint32_t kOpText = 0x22220001u;
inline constexpr std::uint32_t kOpText2 = 0x22220002u;
inline constexpr std::uint32_t kOpText3 = 0x22220003u;
inline constexpr std::uint32_t kOpWait = 0x22220004u;
inline constexpr std::uint32_t kOpOverlap = 0x22220005u;
inline constexpr std::uint32_t kOpChoices = 0x22220006u;

// What CScriptHost::SystemCommand receives (code, count, words, text):
//   text 0x22220001..3   count = message number, text = the message
//   wait 0x22220004      count 1, words = {length in frames}
//   overlap 0x22220005   count, words = {kind, time}
//   choices 0x22220006   count n, words = n name references (CScriptVM::NameText gives the texts;
//                        the interpreter has checked that each one resolves)
//   voice 0x33330008     count = operand words, words = {name reference}, text = the voice name
//   picture 0x33330015   count = slot, words = {slot, name reference}, text = the picture name
//   load 0x5556000A      count 0, words null, text = the script name (a copy the host may keep
//                        using while it loads into the same interpreter)
//   other system codes   count = operand words, words = the operands as compiled
// Words and texts point into the loaded code and are valid until the interpreter loads again.

// System-class operations, passed to the host unchanged as the command code.
inline constexpr std::uint32_t kSysMusic = 0x33330007u;
inline constexpr std::uint32_t kSysVoice = 0x33330008u;
inline constexpr std::uint32_t kSysSound = 0x33330009u;
inline constexpr std::uint32_t kSysCapture = 0x33330011u;
inline constexpr std::uint32_t kSysResetLayers = 0x33330012u;
inline constexpr std::uint32_t kSysLayerEffect = 0x33330013u;
inline constexpr std::uint32_t kSysLayerReset = 0x33330014u;
inline constexpr std::uint32_t kSysLoadPicture = 0x33330015u;
inline constexpr std::uint32_t kSysLayerRect = 0x33330016u;
inline constexpr std::uint32_t kSysHideWindow = 0x33330017u;
inline constexpr std::uint32_t kSysCgFlag = 0x33330018u;
inline constexpr std::uint32_t kSysFlag = 0x33330019u;
inline constexpr std::uint32_t kSysSceneFlag = 0x3333001Au;
inline constexpr std::uint32_t kSysVoiceDone = 0x3333001Bu;
inline constexpr std::uint32_t kSysFirst = 0x33330007u;
inline constexpr std::uint32_t kSysLast = 0x3333001Bu;

// Modes of the music command.
inline constexpr int kMusicLoop = 0;
inline constexpr int kMusicOnce = 1;
inline constexpr int kMusicStop = 2;

// Results of CScriptVM::Run besides the operation codes above.
inline constexpr int kRunError = -1;
inline constexpr int kRunEnd = 10;
inline constexpr int kRunGameCommand = 0x11110001;
inline constexpr int kRunText = static_cast<int>(kOpText);
inline constexpr int kRunWait = static_cast<int>(kOpWait);
inline constexpr int kRunOverlap = static_cast<int>(kOpOverlap);
inline constexpr int kRunChoices = static_cast<int>(kOpChoices);
inline constexpr int kRunLoadScript = static_cast<int>(kOpLoadScript);
inline constexpr int kRunSegmentEnd = static_cast<int>(kOpSegmentEnd);
inline constexpr int kRunRestart = static_cast<int>(kOpRestart);
inline constexpr int kRunYield = static_cast<int>(kOpYield);
inline constexpr int kRunEndGame = static_cast<int>(kOpEndGame);

// Expression tokens. The top four bits give the kind.
inline constexpr std::uint32_t kTokKindMask = 0xF0000000u;
inline constexpr std::uint32_t kTokVariable = 0x80000000u;  // 0x8000hhhh
inline constexpr std::uint32_t kTokNumber = 0x90000000u;    // 0x9000hhhh, 16-bit two's complement
inline constexpr std::uint32_t kTokOperator = 0xA0000000u;  // 0xAK0000cc
inline constexpr std::uint32_t kTokHeader = 0xA0000000u;    // exactly: starts a counted expression
inline constexpr std::uint32_t kTokRefC = 0xC0000000u;
inline constexpr std::uint32_t kTokRefD = 0xD0000000u;
inline constexpr std::uint32_t kTokConstantBit = 0x8000u;  // in a variable token: a constant 0..32767

// Operator families (the top byte of an operator token).
inline constexpr std::uint32_t kFamArith = 0xA0u;     // = ! + - * / % & | ^
inline constexpr std::uint32_t kFamCompound = 0xA2u;  // == (as '='), =! (as '!'), += -= ...
inline constexpr std::uint32_t kFamLogic = 0xA3u;     // && || ^^ and '=' equality
inline constexpr std::uint32_t kFamLess = 0xA4u;      // < >
inline constexpr std::uint32_t kFamLessEq = 0xA5u;    // <= >= == !=

constexpr std::uint32_t OperatorToken(std::uint32_t family, char c) {
  return (family << 24) | static_cast<unsigned char>(c);
}
constexpr std::uint32_t VariableToken(int number) { return kTokVariable | (static_cast<std::uint32_t>(number) & 0xFFFFu); }
constexpr std::uint32_t ConstantToken(int value) {
  return kTokVariable | kTokConstantBit | (static_cast<std::uint32_t>(value) & 0x7FFFu);
}
constexpr std::uint32_t NumberToken(int value) { return kTokNumber | (static_cast<std::uint32_t>(value) & 0xFFFFu); }

// Limits of the interpreter.
inline constexpr int kMaxCallDepth = 253;       // a call that would make the depth 254 fails
inline constexpr int kCallStackSize = 256;
inline constexpr int kStepLimit = 10000;        // one run executes at most 9999 instructions
inline constexpr int kMaxArguments = 256;       // game command and function arguments
inline constexpr int kCalcStackSize = 256;
inline constexpr int kDefaultCapacity = 262144; // scenario interpreter
inline constexpr int kSystemCapacity = 16384;   // system interpreter

// Header words of a compiled script.
inline constexpr int kHeaderLength = 0;
inline constexpr int kHeaderClassWord = 1;
inline constexpr int kHeaderMessageCount = 4;   // our compiler's choice; the interpreter ignores it
inline constexpr int kHeaderMessageBase = 5;
inline constexpr int kHeaderNameCount = 6;      // our compiler's choice; the interpreter ignores it
inline constexpr int kHeaderNameBase = 7;
inline constexpr int kHeaderLabelCount = 8;
inline constexpr int kHeaderLabelBase = 9;
inline constexpr int kHeaderFirstScene = 10;
inline constexpr int kHeaderWords = 11;

}  // namespace script
