#include "tools/scriptc/CScriptDisassembler.h"

#include <cstdio>
#include <cstring>
#include <map>

#include "platform/Endian.h"
#include "script/CScriptTrace.h"
#include "script/CommandTable.h"
#include "script/ScriptCodes.h"

using namespace script;

namespace {

class CWalker {
 public:
  explicit CWalker(const std::vector<std::uint32_t>& w) : m_w(w) {}

  std::int32_t At(std::int64_t i) const {
    return i >= 0 && i < static_cast<std::int64_t>(m_w.size()) ? static_cast<std::int32_t>(m_w[i]) : 0;
  }
  int Size() const { return static_cast<int>(m_w.size()); }

  std::string Text(int base, int ref) const {
    std::int64_t entry = static_cast<std::int64_t>(base) + ref;
    if (entry < 0 || entry >= Size()) return "<bad reference " + std::to_string(ref) + ">";
    std::int32_t at = At(entry);
    if (at < 0 || at >= Size()) return "<bad text position " + std::to_string(at) + ">";
    const char* p = reinterpret_cast<const char*>(m_w.data() + at);
    std::size_t room = static_cast<std::size_t>(Size() - at) * 4;
    if (!std::memchr(p, '\0', room)) return "<unterminated text>";
    return CScriptTrace::Quote(p);
  }

  std::string Token(std::uint32_t t) const {
    static const std::map<std::uint32_t, const char*> ops = {
        {OperatorToken(kFamArith, '='), "="},    {OperatorToken(kFamArith, '!'), "!"},
        {OperatorToken(kFamArith, '+'), "+"},    {OperatorToken(kFamArith, '-'), "-"},
        {OperatorToken(kFamArith, '*'), "*"},    {OperatorToken(kFamArith, '/'), "/"},
        {OperatorToken(kFamArith, '%'), "%"},    {OperatorToken(kFamArith, '&'), "&"},
        {OperatorToken(kFamArith, '|'), "|"},    {OperatorToken(kFamArith, '^'), "^"},
        {OperatorToken(kFamCompound, '='), "=="}, {OperatorToken(kFamCompound, '!'), "=!"},
        {OperatorToken(kFamCompound, '+'), "+="}, {OperatorToken(kFamCompound, '-'), "-="},
        {OperatorToken(kFamCompound, '*'), "*="}, {OperatorToken(kFamCompound, '/'), "/="},
        {OperatorToken(kFamCompound, '%'), "%="}, {OperatorToken(kFamCompound, '&'), "&="},
        {OperatorToken(kFamCompound, '|'), "|="}, {OperatorToken(kFamCompound, '^'), "^="},
        {OperatorToken(kFamLogic, '&'), "&&"},   {OperatorToken(kFamLogic, '|'), "||"},
        {OperatorToken(kFamLogic, '^'), "^^"},   {OperatorToken(kFamLogic, '='), "(logic)=="},
        {OperatorToken(kFamLess, '<'), "<"},     {OperatorToken(kFamLess, '>'), ">"},
        {OperatorToken(kFamLessEq, '<'), "<="},  {OperatorToken(kFamLessEq, '>'), ">="},
        {OperatorToken(kFamLessEq, '='), "(cmp)=="}, {OperatorToken(kFamLessEq, '!'), "!="},
    };
    char b[32];
    switch (t & kTokKindMask) {
      case kTokVariable:
        if (t & kTokConstantBit) return "#" + std::to_string(t & 0x7FFFu);
        return "$" + std::to_string(t & 0xFFFFu);
      case kTokNumber: return std::to_string(static_cast<std::int16_t>(t & 0xFFFFu));
      case kTokOperator:
        if (auto it = ops.find(t); it != ops.end()) return it->second;
        break;
      default: break;
    }
    std::snprintf(b, sizeof(b), "?%08X", t);
    return b;
  }

  // An operand at p inside [p, end): returns its text and moves p past it.
  std::string Expr(int& p, int end) const {
    if (p >= end) return "<missing operand>";
    std::uint32_t first = static_cast<std::uint32_t>(At(p));
    std::uint32_t kind = first & kTokKindMask;
    if (first != kTokHeader && (kind == kTokVariable || kind == kTokNumber)) return ++p, Token(first);
    if (first != kTokHeader && (kind == kTokRefC || kind == kTokRefD)) {
      char b[32];
      std::snprintf(b, sizeof(b), "ref:%08X", first);
      return ++p, b;
    }
    if (p + 1 >= end) return p = end, "<cut expression>";
    std::int32_t n = At(p + 1);
    if (n <= 0) return p += 2, "[]";
    if (n > end - (p + 2)) return p = end, "<cut expression>";
    std::string s = "[";
    for (int i = 0; i < n; ++i) s += (i ? " " : "") + Token(static_cast<std::uint32_t>(At(p + 2 + i)));
    p += n + 2;
    return s + "]";
  }

 private:
  const std::vector<std::uint32_t>& m_w;
};

std::string Hex(std::uint32_t v) {
  char b[16];
  std::snprintf(b, sizeof(b), "0x%08X", v);
  return b;
}

std::string Words(const CWalker& w, int from, int end) {
  std::string s;
  for (int i = from; i < end; ++i) s += (i > from ? ", " : "") + std::to_string(w.At(i));
  return s;
}

}  // namespace

std::vector<std::uint32_t> CScriptDisassembler::Unscramble(const std::vector<std::uint8_t>& bytes, std::uint32_t mask) {
  std::vector<std::uint32_t> words(bytes.size() / 4);
  for (std::size_t i = 0; i < words.size(); ++i) words[i] = ReadLE32(&bytes[4 * i]) ^ mask;
  return words;
}

std::string CScriptDisassembler::Listing(const std::vector<std::uint32_t>& words) {
  CWalker w(words);
  const int size = w.Size();
  std::string out;
  char line[96];
  if (size < kHeaderWords) return "; too short for a script header (" + std::to_string(size) + " words)\n";
  const int messageBase = w.At(kHeaderMessageBase), nameBase = w.At(kHeaderNameBase);
  const int labelCount = w.At(kHeaderLabelCount), labelBase = w.At(kHeaderLabelBase);
  const int firstScene = w.At(kHeaderFirstScene);
  std::snprintf(line, sizeof(line), "; %d words; messages at %d, names at %d, %d labels at %d, scenes from label %d\n",
                size, messageBase, nameBase, labelCount, labelBase, firstScene);
  out += line;

  std::multimap<int, std::string> labelsAt;
  for (int i = 0; i < labelCount && i < size; ++i) {
    std::string name = i >= firstScene ? "scene " + std::to_string(i - firstScene) + " (label " + std::to_string(i) + ")"
                                       : "label " + std::to_string(i);
    labelsAt.emplace(w.At(static_cast<std::int64_t>(labelBase) + i), name);
  }

  for (int pos = 0; pos < size;) {
    for (auto [it, end] = labelsAt.equal_range(pos); it != end; ++it) out += it->second + ":\n";
    const std::int32_t length = w.At(pos);
    std::snprintf(line, sizeof(line), "%06d  ", pos);
    out += line;
    if (length == 0) {
      out += "end\n";
      break;
    }
    if (length < 3 || length > size - pos) {
      out += "<bad instruction length " + std::to_string(length) + ">\n";
      break;
    }
    const std::uint32_t cls = static_cast<std::uint32_t>(w.At(pos + 1)), op = static_cast<std::uint32_t>(w.At(pos + 2));
    const int end = pos + length;
    int p = pos + 3;
    std::string s;
    switch (cls) {
      case kClassHeader: s = "header " + Words(w, pos + 2, end); break;
      case kClassNop: s = "nop"; break;
      case kClassControl:
        switch (op) {
          case kOpIf: s = "if " + w.Expr(p, end); break;
          case kOpElseIf: s = "elseif " + w.Expr(p, end); break;
          case kOpElse: s = "else"; break;
          case kOpCase: s = "case " + std::to_string(w.At(p)); break;
          case kOpBlockOpen: s = "{ " + std::to_string(w.At(p)); break;
          case kOpBlockClose: s = "}"; break;
          case kOpCall: s = "call " + Words(w, p, end); break;
          case kOpReturn: s = "return"; break;
          case kOpLoadScript: s = "load " + w.Text(nameBase, w.At(p)); break;
          case kOpSegmentEnd: s = "endsegment"; break;
          case kOpRestart: s = "restart"; break;
          case kOpYield: s = "yield"; break;
          case kOpEndGame: s = "endgame"; break;
          case kOpNop: s = "control-nop"; break;
          default: s = "control " + Hex(op) + " " + Words(w, p, end); break;
        }
        break;
      case kClassGameCommand:
      case kClassGameFunction: {
        s = (cls == kClassGameCommand ? "command " : "function ") + std::to_string(op) + " (";
        const std::int32_t count = w.At(p++);
        for (int i = 0; i < count && i < kMaxArguments; ++i) s += (i ? ", " : "") + w.Expr(p, end);
        s += ")";
        break;
      }
      case kClassExpression: s = "expr " + w.Expr(p, end); break;
      case kClassMessage:
        switch (op) {
          case kOpText:
          case kOpText2:
          case kOpText3:
            s = std::string(FindSystemCommand(op)->name) + " #" + std::to_string(w.At(p + 1)) + " " +
                w.Text(messageBase, w.At(p));
            break;
          case kOpWait: s = "wait " + std::to_string(w.At(p)); break;
          case kOpOverlap: s = "overlap " + Words(w, p + 1, end); break;
          case kOpChoices: {
            const std::int32_t n = w.At(p);
            s = "choices";
            if (n < 0 || n > end - p - 2) {
              s += " <bad count " + std::to_string(n) + ">";
              break;
            }
            s += " #" + std::to_string(w.At(p + 1 + n)) + ":";
            for (int i = 0; i < n; ++i) s += " " + w.Text(nameBase, w.At(p + 1 + i));
            break;
          }
          default: s = "message-class " + Hex(op) + " " + Words(w, p, end); break;
        }
        break;
      case kClassSystem: {
        std::vector<std::int32_t> ops;
        for (int i = p; i < end; ++i) ops.push_back(w.At(i));
        const SCommandInfo* row = FindSystemCommand(op);
        if (row && (row->operands == EOperands::kName || row->operands == EOperands::kSlotName)) {
          // Texts come from the name table; the trace line shows them quoted.
          const bool slot = row->operands == EOperands::kSlotName;
          const int ref = slot ? w.At(p + 1) : w.At(p);
          s = std::string(row->name) + (slot ? " " + std::to_string(w.At(p)) : "") + " " + w.Text(nameBase, ref);
        } else if (row || (op >= kSysFirst && op <= kSysLast)) {
          s = CScriptTrace::SystemCommand(static_cast<int>(op), static_cast<int>(ops.size()), ops.data(), nullptr);
        } else {
          s = "system " + Hex(op) + (ops.empty() ? "" : " " + Words(w, p, end));
        }
        break;
      }
      default: s = "class " + Hex(cls) + " op " + Hex(op) + (end > p ? " " + Words(w, p, end) : ""); break;
    }
    out += s + "\n";
    pos = end;
  }
  return out;
}
