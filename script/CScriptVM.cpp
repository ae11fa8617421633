/*
 * Holds one descrambled script in a fixed word array and interprets it. Load or LoadFromMemory
 * fill the words, and TakeCode XORs each word with the mask and reads the header's table bases.
 * Run then decodes instruction after instruction (length, class, operation, operands) until one
 * returns something other than kContinue. Control instructions handle conditions, case lists,
 * subroutine calls on a bounded return stack and script loads. Game commands, functions, messages
 * and system instructions are passed to the host, after which AdvanceAfterHost steps past them.
 * FindCase, FindMessage and FindChoice move the position without running anything.
 */
#include "script/CScriptVM.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>

#include "script/CScriptHost.h"
#include "platform/CDataPaths.h"
#include "platform/CFileHandle.h"
#include "platform/CPlatform.h"
#include "platform/CTextCodec.h"
#include "script/ScriptFormat.h"

using namespace script;

// Texts are read in place from the word array, which holds the file's little-endian bytes.
static_assert(std::endian::native == std::endian::little, "script texts are read in place");

namespace {

bool IsControl(const std::uint32_t cls, const std::uint32_t op, const std::uint32_t want) {
  return cls == kClassControl && op == want;
}

}  // namespace

// A capacity of zero or less falls back to kDefaultCapacity. The capacity caps how many words any
// load can take, and longer files are cut to it.
CScriptVM::CScriptVM(CScriptHost* host, int capacity)
    : m_host(host),
      m_capacity(capacity > 0 ? capacity : kDefaultCapacity),
      m_calc(host, &m_errors),
      m_mask(kScriptScrambleMask) {
  // Only the loaded words are ever read: the rest of the room needs no clearing (a slot check
  // builds a scenario-sized interpreter every time).
  m_code = std::make_unique_for_overwrite<std::uint32_t[]>(static_cast<std::size_t>(m_capacity));
}

void CScriptVM::SetHost(CScriptHost* host) {
  m_host = host;
  m_calc.SetHost(host);
}

int CScriptVM::Fail(const char* message) {
  m_errors.Log(message);
  return kRunError;
}

void CScriptVM::SetCallDepth(int depth) {
  // Clamped into 0..kMaxCallDepth, so -3 becomes 0 and a value above the maximum becomes
  // kMaxCallDepth.
  m_callDepth = depth < 0 ? 0 : depth > kMaxCallDepth ? kMaxCallDepth : depth;
}

int CScriptVM::GetReturnPosition(int index) const {
  return index >= 0 && index < kCallStackSize ? m_returnPositions[index] : 0;
}

void CScriptVM::SetReturnPosition(int index, int position) {
  if (index >= 0 && index < kCallStackSize) m_returnPositions[index] = position;
}

int CScriptVM::GetCallOperand(int index) const {
  return index >= 0 && index < kCallStackSize ? m_callOperands[index] : 0;
}

// Positions outside the loaded words read as 0, which is how the header fields of a too-short
// script come out.
std::uint32_t CScriptVM::Word(int position) const {
  return position >= 0 && position < m_wordCount ? m_code[position] : 0;
}

bool CScriptVM::Load(const char* fileName) {
  if (!fileName) fileName = "";
  m_position = 0;
  m_callDepth = 0;
  // Reloading the script already held only rewinds it: the words are not read or descrambled a
  // second time.
  if (m_loaded && m_name == fileName) return true;

  // A script that cannot be had leaves the interpreter empty: running on in the previous script
  // would play the wrong story under the new script's number.
  CFileHandle f(DataOpen(fileName, "rb"));
  if (!f) {
    Unload();
    m_errors.Logf("Script File not found:%s", fileName);
    return false;
  }
  // At most m_capacity whole words are read. A longer file is silently cut, and trailing bytes
  // that do not fill a word are dropped.
  std::size_t words = std::fread(m_code.get(), sizeof(std::uint32_t), static_cast<std::size_t>(m_capacity), f.get());
  f.reset();
  if (!TakeCode(fileName, words)) return false;
  // The compiler's line table beside the script lets messages name the source line; without one
  // (or with one that does not fit these words) they give the word number as before.
  std::string why;
  if (!m_lines.Load(fileName, m_code.get(), static_cast<std::size_t>(m_wordCount), why) && !why.empty())
    DebugOutputf("%s: line table not used: %s", CSourceLines::TablePath(fileName).c_str(), why.c_str());
  return true;
}

// Unlike Load, the same name is copied again rather than short-cut. TakeCode clears the line table
// and none is loaded here, so messages give word numbers.
bool CScriptVM::LoadFromMemory(const char* name, const void* bytes, std::size_t size) {
  if (!name) name = "";
  m_position = 0;
  m_callDepth = 0;
  // As fread would: whole words only, at most the capacity.
  const std::size_t words = std::min(size / sizeof(std::uint32_t), static_cast<std::size_t>(m_capacity));
  if (words > 0) std::memcpy(m_code.get(), bytes, words * sizeof(std::uint32_t));
  return TakeCode(name, words);
}

int CScriptVM::LoadableWords(const char* fileName, int capacity) {
  CFileHandle f(DataOpen(fileName ? fileName : "", "rb"));
  if (!f) return -1;
  if (capacity < 1) capacity = kDefaultCapacity;
  // Counted as fread would fill the interpreter: whole words, at most its capacity.
  std::uint32_t chunk[1024];
  std::size_t words = 0;
  while (words < static_cast<std::size_t>(capacity)) {
    const std::size_t want = std::min(std::size(chunk), static_cast<std::size_t>(capacity) - words);
    const std::size_t got = std::fread(chunk, sizeof chunk[0], want, f.get());
    words += got;
    if (got < want) break;
  }
  // Mirrors TakeCode's length check, so -1 means either that the file is missing or that a load
  // would refuse it as too short.
  return words <= static_cast<std::size_t>(kHeaderFirstScene) ? -1 : static_cast<int>(words);
}

bool CScriptVM::TakeCode(const char* fileName, std::size_t words) {
  m_lines.Clear();
  m_wordCount = static_cast<int>(words);
  // Descrambling happens once, in place, on every loaded word. Everything after this, including
  // the texts read in place, sees plain words.
  for (int i = 0; i < m_wordCount; ++i) m_code[i] ^= m_mask;
  // Shorter than its header it cannot be a script (an empty or cut file); damage further in
  // is met instruction by instruction.
  if (m_wordCount <= kHeaderFirstScene) {
    Unload();
    m_errors.Logf("Script file is too short to be a script:%s", fileName);
    return false;
  }

  m_name = fileName;
  m_loaded = 1;
  m_position = 0;
  m_callDepth = 0;
  // Safe to read only after the length check above, because Word would give 0 for a header cut
  // short.
  m_header4 = static_cast<std::int32_t>(Word(kHeaderMessageCount));
  m_messageBase = static_cast<std::int32_t>(Word(kHeaderMessageBase));
  m_header6 = static_cast<std::int32_t>(Word(kHeaderNameCount));
  m_nameBase = static_cast<std::int32_t>(Word(kHeaderNameBase));
  return true;
}

// A negative position means the current one. The line table's place is converted back to Shift-JIS
// so it sits with the script's other texts. Without one, position 42 gives the script name
// followed by ", at 000042".
std::string CScriptVM::Where(int position) const {
  if (!m_loaded) return "";
  if (position < 0) position = m_position;
  const std::string place = m_lines.Place(position);
  if (!place.empty()) return SjisFromUtf8(place);
  char at[32];
  std::snprintf(at, sizeof at, ", at %06d", position);
  return m_name + at;
}

// The old words stay in the buffer. m_wordCount of 0 makes Word, Decode and TextAt treat them as
// absent.
void CScriptVM::Unload() {
  m_lines.Clear();
  m_loaded = 0;
  m_name.clear();
  m_wordCount = 0;
  m_position = 0;
  m_callDepth = 0;
}

CScriptVM::EDecode CScriptVM::Decode(int position, SInstr& in) const {
  if (position < 0 || position >= m_wordCount) return EDecode::kBad;
  // A length word of 0 is the script's end marker. For example, with 100 words a length of 3 at
  // position 98 is bad, since only two words remain.
  const std::int32_t length = static_cast<std::int32_t>(m_code[position]);
  if (length == 0) return EDecode::kEnd;
  // Three words at least (length, class, operation), and nothing past the loaded words:
  // a shorter length could not be read and a longer one would run off the end.
  if (length < 3 || length > m_wordCount - position) return EDecode::kBad;
  in.pos = position;
  in.length = length;
  in.cls = m_code[position + 1];
  in.op = m_code[position + 2];
  return EDecode::kOk;
}

CScriptVM::EDecode CScriptVM::DecodeLogged(int position, SInstr& in) {
  EDecode d = Decode(position, in);
  if (d == EDecode::kBad) {
    if (position < 0 || position >= m_wordCount)
      m_errors.Logf("Script position %d is outside the script", position);
    else
      m_errors.Logf("Bad instruction length %d at %d", static_cast<std::int32_t>(m_code[position]), position);
  }
  return d;
}

// Counts operands after the three fixed words, so an instruction of length 5 has two.
bool CScriptVM::HasOperands(const SInstr& in, int count) {
  if (in.length >= 3 + count) return true;
  m_errors.Logf("Instruction at %d lacks its operands", in.pos);
  return false;
}

// The table at tableBase holds word offsets of the texts. reference indexes it, and the offset
// found must lie inside the loaded words.
const char* CScriptVM::TextAt(int tableBase, int reference) const {
  if (!m_loaded) return nullptr;
  const std::int64_t entry = static_cast<std::int64_t>(tableBase) + reference;
  if (entry < 0 || entry >= m_wordCount) return nullptr;
  const std::int32_t at = static_cast<std::int32_t>(m_code[entry]);
  if (at < 0 || at >= m_wordCount) return nullptr;
  const char* text = reinterpret_cast<const char*>(m_code.get() + at);
  // The terminator must lie within the words left after the text's start. A text starting two
  // words from the end has 8 bytes to find it in.
  const std::size_t room = static_cast<std::size_t>(m_wordCount - at) * sizeof(std::uint32_t);
  // A text without its terminator inside the file is refused rather than read past the end.
  return std::memchr(text, '\0', room) ? text : nullptr;
}

const char* CScriptVM::MessageText(int reference) const { return TextAt(m_messageBase, reference); }
const char* CScriptVM::NameText(int reference) const { return TextAt(m_nameBase, reference); }

// Label numbers are checked against the header's label count and the table entry against the
// loaded words before the target is trusted.
bool CScriptVM::LabelPosition(int label, int& position) const {
  const std::int32_t count = static_cast<std::int32_t>(Word(kHeaderLabelCount));
  const std::int32_t base = static_cast<std::int32_t>(Word(kHeaderLabelBase));
  if (label < 0 || label >= count) return false;
  const std::int64_t entry = static_cast<std::int64_t>(base) + label;
  if (entry < 0 || entry >= m_wordCount) return false;
  const std::int32_t target = static_cast<std::int32_t>(m_code[entry]);
  if (target < 0 || target >= m_wordCount) return false;
  position = target;
  return true;
}

bool CScriptVM::GotoLabel(int entry) {
  if (!m_loaded) return false;
  // The entry is counted from the label number in the header's first-scene word. Entry 0 is that
  // label itself, and a sum beyond the int range is refused.
  const std::int64_t label = static_cast<std::int64_t>(static_cast<std::int32_t>(Word(kHeaderFirstScene))) + entry;
  if (label < 0 || label > 0x7FFFFFFF) return false;
  int position = 0;
  if (!LabelPosition(static_cast<int>(label), position)) return false;
  m_position = position;
  return true;
}

// The body of a condition or case: one instruction, or a block skipped as a whole.
bool CScriptVM::SkipBody(int position, int& next) {
  SInstr body;
  switch (DecodeLogged(position, body)) {
    case EDecode::kEnd: next = position; return true;  // the end marker: nothing to skip
    case EDecode::kBad: return false;
    case EDecode::kOk: break;
  }
  if (!IsControl(body.cls, body.op, kOpBlockOpen)) {
    next = position + body.length;
    return true;
  }
  if (!HasOperands(body, 1)) return false;
  // The operand of a block-open instruction is the length of the whole block, measured from the
  // instruction itself. It must cover at least that instruction and stay inside the file.
  const std::int32_t blockLength = static_cast<std::int32_t>(m_code[position + 3]);
  if (blockLength < body.length || blockLength > m_wordCount - position) {
    m_errors.Logf("Bad block length %d at %d", blockLength, position);
    return false;
  }
  next = position + blockLength;
  return true;
}

// After a host call the host may have loaded a new script into this interpreter (position 0):
// the advance then reads the new script's word 0 and lands after its header.
void CScriptVM::AdvanceAfterHost() {
  SInstr in;
  // If nothing decodes at the position (the end or a bad length), it stays put and the next Run
  // step reports it.
  if (Decode(m_position, in) == EDecode::kOk) m_position += in.length;
}

int CScriptVM::Run(int start) {
  // -1 continues from the current position, which is how a run resumes after a pause.
  if (start == -1) start = m_position;
  if (!m_loaded) return kRunError;
  if (start >= m_wordCount) return kRunEnd;
  if (start < 0) {
    m_errors.Logf("Script position %d is outside the script", start);
    return kRunError;
  }
  m_position = start;
  // The step count restarts only outside subroutines, so runs that resume inside a call keep
  // counting toward kStepLimit.
  if (m_callDepth == 0) m_steps = 0;

  for (;;) {
    // Caps the instructions per run so a script that loops without pausing ends in kRunError
    // instead of hanging the frame.
    if (++m_steps >= kStepLimit) return Fail(SJ("無限ループの恐れあり"));
    SInstr in;
    switch (DecodeLogged(m_position, in)) {
      // Fail logs and returns kRunError, but the comma expression discards that and the run ends
      // with kRunEnd.
      case EDecode::kEnd: return Fail(SJ("これ以上のスクリプトはありません")), kRunEnd;
      case EDecode::kBad: return kRunError;
      case EDecode::kOk: break;
    }
    const int result = Execute(in);
    if (result != kContinue) return result;
    if (m_position >= m_wordCount) return kRunEnd;
  }
}

int CScriptVM::Execute(const SInstr& in) {
  switch (in.cls) {
    case kClassControl: return ExecuteControl(in);
    case kClassGameCommand:
    case kClassGameFunction: return ExecuteGame(in);
    case kClassExpression:
      // The expression runs from its fourth word to the end of the instruction. Its value is
      // unused here, so only the evaluator's own effects count.
      m_calc.Evaluate(m_code.get(), in.pos + in.length, in.pos + 3);
      m_position = in.pos + in.length;
      return kContinue;
    case kClassMessage: return ExecuteMessage(in);
    case kClassSystem: return ExecuteSystem(in);
    default:  // no-op class, our header, and classes nobody knows
      m_position = in.pos + in.length;
      return kContinue;
  }
}

int CScriptVM::RunCondition(const SInstr& first) {
  SInstr in = first;
  for (;;) {
    const std::int32_t value = m_calc.Evaluate(m_code.get(), in.pos + in.length, in.pos + 3);
    // Only positive values take the branch; zero and negatives count as false.
    if (value > 0) {
      m_position = in.pos + in.length;
      return kContinue;
    }
    int next = 0;
    if (!SkipBody(in.pos + in.length, next)) return kRunError;
    SInstr after;
    // Whatever follows the skipped body decides what happens next. A non-control instruction, or
    // nothing decodable, ends the chain there.
    if (Decode(next, after) != EDecode::kOk || after.cls != kClassControl) {
      m_position = next;
      return kContinue;
    }
    // An else enters its own body: the position lands just after the else instruction.
    if (after.op == kOpElse) {
      m_position = next + after.length;
      return kContinue;
    }
    // Any other control operation ends the chain unrun. Else-if loops back, so its condition is
    // tested exactly like an if.
    if (after.op != kOpElseIf) {
      m_position = next;
      return kContinue;
    }
    in = after;  // an else-if: its condition decides the same way
  }
}

int CScriptVM::ExecuteControl(const SInstr& in) {
  const int after = in.pos + in.length;
  switch (in.op) {
    case kOpIf: return RunCondition(in);
    // After a taken branch runs its body, the following else-if, else or case is met by Run. Each
    // one is skipped here together with its body until the chain ends.
    case kOpElseIf:
    case kOpElse:
    case kOpCase: {
      // Met after a body has run: this part of the chain is skipped with its body.
      int next = 0;
      if (!SkipBody(after, next)) return kRunError;
      m_position = next;
      return kContinue;
    }
    case kOpCall: {
      if (!HasOperands(in, 1)) return kRunError;
      // Equivalent to m_callDepth >= kMaxCallDepth: there is room for kMaxCallDepth return
      // positions.
      if (m_callDepth + 1 >= kMaxCallDepth + 1) return Fail(SJ("サブルーチンコールが255段を超えました"));
      const std::int32_t label = static_cast<std::int32_t>(m_code[in.pos + 3]);
      int target = 0;
      if (!LabelPosition(label, target)) {
        m_errors.Logf("Call to label %d outside the label table", label);
        return kRunError;
      }
      m_returnPositions[m_callDepth] = after;
      // An optional second operand, present when the length is at least 5, is kept with the return
      // position; otherwise 0 is kept.
      m_callOperands[m_callDepth] = in.length >= 5 ? static_cast<std::int32_t>(m_code[in.pos + 4]) : 0;
      ++m_callDepth;
      m_position = target;
      return kContinue;
    }
    case kOpReturn:
      if (m_callDepth <= 0) return Fail(SJ("return without subエラー"));
      --m_callDepth;
      m_position = m_returnPositions[m_callDepth];
      // Return positions set through SetReturnPosition are only checked by index. A negative one
      // is refused, the depth restored and the position left on the return instruction.
      if (m_position < 0) {
        m_errors.Logf("Return to position %d outside the script", m_position);
        m_position = in.pos;
        ++m_callDepth;
        return kRunError;
      }
      return kContinue;
    case kOpLoadScript: {
      if (!HasOperands(in, 1)) return kRunError;
      const std::int32_t reference = static_cast<std::int32_t>(m_code[in.pos + 3]);
      const char* name = NameText(reference);
      // The name must fit m_hostText with its terminator, otherwise the copy below would overflow.
      if (!name || std::strlen(name) >= sizeof(m_hostText)) {
        m_errors.Logf("Bad script name reference %d", reference);
        return kRunError;
      }
      // The host loads over the code this name lives in.
      std::strcpy(m_hostText, name);
      // The host's answer is ignored. Success or failure shows in where the position lands
      // afterwards.
      if (m_host) m_host->SystemCommand(static_cast<int>(kOpLoadScript), 0, nullptr, m_hostText);
      AdvanceAfterHost();
      return kRunLoadScript;
    }
    // Unlike restart, yield and end-game, which leave the position on their own instruction, a
    // segment end steps past itself so a later Run goes on after it.
    case kOpSegmentEnd:
      m_position = after;
      return kRunSegmentEnd;
    case kOpRestart: return kRunRestart;
    case kOpYield: return kRunYield;
    case kOpEndGame: return kRunEndGame;
    default:  // no-op, block open and close, operations nobody knows
      m_position = after;
      return kContinue;
  }
}

int CScriptVM::ExecuteGame(const SInstr& in) {
  if (!HasOperands(in, 1)) return kRunError;
  const int end = in.pos + in.length;
  std::int32_t count = static_cast<std::int32_t>(m_code[in.pos + 3]);
  // Negative counts become 0 and larger ones kMaxArguments, the size of m_args.
  if (count < 0) count = 0;
  if (count > kMaxArguments) count = kMaxArguments;
  int p = in.pos + 4;
  for (int i = 0; i < count; ++i) {
    int used = 1;
    // The evaluator reports in `used` how many words each argument took, so arguments of different
    // sizes are read one after another without reading past the instruction's end.
    m_args[i] = m_calc.Evaluate(m_code.get(), end, p, &used);
    p += used;
  }
  const int number = static_cast<int>(in.op);
  // A game command pauses the run with kRunGameCommand. A game function continues the run at once,
  // and the host's return value is not used here.
  if (in.cls == kClassGameCommand) {
    if (m_host) m_host->GameCommand(number, count, m_args);
    AdvanceAfterHost();
    return kRunGameCommand;
  }
  if (m_host) m_host->GameFunction(number, count, m_args);
  AdvanceAfterHost();
  return kContinue;
}

int CScriptVM::ExecuteMessage(const SInstr& in) {
  const std::uint32_t* operands = m_code.get() + in.pos + 3;
  switch (in.op) {
    case kOpText:
    case kOpText2:
    case kOpText3: {
      if (!HasOperands(in, 2)) return kRunError;
      // Operand 0 references the message table. Operand 1 is the message's number, handed to the
      // host as `count` and searched by FindMessage.
      const std::int32_t reference = static_cast<std::int32_t>(operands[0]);
      const char* text = MessageText(reference);
      if (!text) {
        m_errors.Logf("Bad message reference %d", reference);
        return kRunError;
      }
      if (m_host) m_host->SystemCommand(static_cast<int>(in.op), static_cast<std::int32_t>(operands[1]), nullptr, text);
      AdvanceAfterHost();
      return kRunText;
    }
    case kOpWait: {
      if (!HasOperands(in, 1)) return kRunError;
      const std::int32_t length = static_cast<std::int32_t>(operands[0]);
      if (m_host) m_host->SystemCommand(static_cast<int>(kOpWait), 1, reinterpret_cast<const std::int32_t*>(operands), nullptr);
      AdvanceAfterHost();
      // A wait of length 0 is still reported to the host but does not pause the run.
      return length != 0 ? kRunWait : kContinue;
    }
    case kOpOverlap:
    case kOpChoices: {
      if (!HasOperands(in, 1)) return kRunError;
      const std::int32_t count = static_cast<std::int32_t>(operands[0]);
      // The choices instruction also carries its choice number after the references.
      const int extra = in.op == kOpChoices ? 1 : 0;
      // An overlap has count references after the count word. A choices instruction also ends with
      // its choice number, so length 8 allows at most three choices.
      if (count < 0 || count > in.length - 4 - extra) {
        m_errors.Logf("Operand count %d does not fit the instruction at %d", count, in.pos);
        return kRunError;
      }
      // All choice references are resolved before the host is called, so the host can read every
      // NameText without a check.
      if (in.op == kOpChoices) {
        for (int i = 0; i < count; ++i) {
          if (!NameText(static_cast<std::int32_t>(operands[1 + i]))) {
            m_errors.Logf("Bad choice text reference %d", static_cast<std::int32_t>(operands[1 + i]));
            return kRunError;
          }
        }
      }
      if (m_host) m_host->SystemCommand(static_cast<int>(in.op), count, reinterpret_cast<const std::int32_t*>(operands + 1), nullptr);
      AdvanceAfterHost();
      // The operation code itself is the run result for these two instructions.
      return static_cast<int>(in.op);
    }
    default:
      m_position = in.pos + in.length;
      return kContinue;
  }
}

int CScriptVM::ExecuteSystem(const SInstr& in) {
  // Operations outside kSysFirst..kSysLast are stepped over without a host call.
  if (in.op < kSysFirst || in.op > kSysLast) {
    m_position = in.pos + in.length;
    return kContinue;
  }
  const std::int32_t* operands = reinterpret_cast<const std::int32_t*>(m_code.get() + in.pos + 3);
  int count = in.length - 3;
  const char* text = nullptr;
  if (in.op == kSysVoice || in.op == kSysLoadPicture) {
    // voice: name; picture: slot, name (the host receives the slot as the count)
    const int at = in.op == kSysVoice ? 0 : 1;
    if (!HasOperands(in, at + 1)) return kRunError;
    text = NameText(operands[at]);
    if (!text) {
      m_errors.Logf("Bad name reference %d", operands[at]);
      return kRunError;
    }
    // For a picture the host gets the slot, operand 0, in place of the operand count.
    if (in.op == kSysLoadPicture) count = operands[0];
  }
  if (m_host) m_host->SystemCommand(static_cast<int>(in.op), count, operands, text);
  AdvanceAfterHost();
  return kContinue;
}

// Returns the position of the matching case's body, -1 on failure, or the position of the first
// instruction that is not a case.
int CScriptVM::FindCase(int start, int value) {
  if (!m_loaded) return -1;
  if (start == -1) start = m_position;
  if (start < 0 || start >= m_wordCount) return -1;
  int pos = start;
  SInstr in;
  // A case list may be wrapped in a block: its opening instruction is stepped over first.
  if (Decode(pos, in) == EDecode::kOk && IsControl(in.cls, in.op, kOpBlockOpen)) pos += in.length;

  while (pos < m_wordCount) {
    switch (DecodeLogged(pos, in)) {
      case EDecode::kEnd: m_errors.Log(SJ("これ以上のスクリプトはありません")); return -1;
      case EDecode::kBad: return -1;
      case EDecode::kOk: break;
    }
    if (!IsControl(in.cls, in.op, kOpCase)) {
      m_errors.Log(SJ("case以外発見"));
      return pos;
    }
    if (!HasOperands(in, 1)) return -1;
    const std::uint32_t caseValue = m_code[pos + 3];
    pos += in.length;
    // Only the low 16 bits of the case operand are compared, so 0x00010005 matches value 5.
    if (static_cast<int>(caseValue & 0xFFFFu) == value) return pos;
    if (pos >= m_wordCount) break;

    SInstr body;
    switch (DecodeLogged(pos, body)) {
      case EDecode::kEnd: m_errors.Log(SJ("case発見できずA")); return -1;
      case EDecode::kBad: return -1;
      case EDecode::kOk: break;
    }
    // A block body is skipped whole, then the block's closing instruction, which SkipBody's length
    // does not always pass.
    if (IsControl(body.cls, body.op, kOpBlockOpen)) {
      int next = 0;
      if (!SkipBody(pos, next)) return -1;
      pos = next;
      SInstr close;
      if (Decode(pos, close) == EDecode::kOk && IsControl(close.cls, close.op, kOpBlockClose)) pos += close.length;
    } else {
      pos += body.length;
    }
  }
  m_errors.Log(SJ("case発見できずB"));
  return -1;
}

bool CScriptVM::FindMessage(int number) {
  if (!m_loaded) return false;
  SInstr in;
  for (int pos = 0; Decode(pos, in) == EDecode::kOk; pos += in.length) {
    // Scans from the start until the first end marker or bad instruction. A match leaves the
    // position after the message, so running resumes behind it.
    if (in.cls == kClassMessage && (in.op == kOpText || in.op == kOpText2 || in.op == kOpText3) && in.length >= 5 &&
        static_cast<std::int32_t>(m_code[pos + 4]) == number) {
      m_position = pos + in.length;
      return true;
    }
  }
  return false;
}

bool CScriptVM::FindChoice(int number) {
  if (!m_loaded) return false;
  SInstr in;
  for (int pos = 0; Decode(pos, in) == EDecode::kOk; pos += in.length) {
    if (in.cls != kClassMessage || in.op != kOpChoices || in.length < 4) continue;
    const std::int32_t count = static_cast<std::int32_t>(m_code[pos + 3]);
    if (count < 0 || count > in.length - 5) continue;
    // The choice number sits after the count references. The bound above keeps pos + 4 + count
    // inside the instruction.
    if (static_cast<std::int32_t>(m_code[pos + 4 + count]) == number) {
      m_position = pos + in.length;
      return true;
    }
  }
  return false;
}
