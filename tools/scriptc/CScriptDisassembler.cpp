/*
 * Turns a compiled script back into a readable listing. Unscramble undoes the word scrambling, and
 * Listing walks the words one instruction at a time: each instruction holds its length in words,
 * then its class, its op and its operands. CWalker reads words so that a bad index gives 0 instead
 * of reading outside the vector, and it decodes operand expressions and texts from the message and
 * name tables whose bases the header gives. Labels from the header's label table are printed above
 * the instruction they point at, and the walk stops at a zero length or at a length that does not
 * fit.
 */
#include "tools/scriptc/CScriptDisassembler.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <map>

#include "platform/Endian.h"
#include "script/CScriptTrace.h"
#include "script/CommandTable.h"
#include "script/ScriptCodes.h"

using namespace script;

namespace {

// The listing is written straight into its string, a piece at a time: a script's listing has an
// instruction per line, and building each line from temporary strings cost more than the rest.
void Append(std::string& out, std::int64_t v) {
  // 24 bytes hold any 64-bit value with its sign (at most 20 characters), so to_chars cannot fail
  // and r.ptr marks where the digits end.
  char b[24];
  const auto r = std::to_chars(b, b + sizeof b, v);
  out.append(b, r.ptr);
}

// "0x", eight hex digits and the terminator need 11 bytes, so 16 is always enough.
void AppendHex(std::string& out, std::uint32_t v) {
  char b[16];
  std::snprintf(b, sizeof(b), "0x%08X", v);
  out += b;
}

// Holds the words by reference, so a walker must not outlive the vector it was made from.
class CWalker {
 public:
  explicit CWalker(const std::vector<std::uint32_t>& w) : m_w(w) {}

  // Operands read past an instruction's end or past the vector therefore decode as zero.
  std::int32_t At(std::int64_t i) const {
    return i >= 0 && i < static_cast<std::int64_t>(m_w.size()) ? static_cast<std::int32_t>(m_w[i]) : 0;
  }
  int Size() const { return static_cast<int>(m_w.size()); }

  // A text is reached in two steps: word base+ref holds the word position of the text, whose bytes
  // are a NUL-terminated string. For example, with base 100 and ref 3, word 103 holds 250 and the
  // text starts at byte 1000 of the words. Each step is bounds-checked and reports its own
  // failure.
  void Text(int base, int ref, std::string& out) const {
    std::int64_t entry = static_cast<std::int64_t>(base) + ref;
    if (entry < 0 || entry >= Size()) {
      out += "<bad reference ";
      Append(out, ref);
      out += '>';
      return;
    }
    std::int32_t at = At(entry);
    if (at < 0 || at >= Size()) {
      out += "<bad text position ";
      Append(out, at);
      out += '>';
      return;
    }
    const char* p = reinterpret_cast<const char*>(m_w.data() + at);
    // The bytes from the text's start to the end of the words; a terminator must lie within them,
    // or Quote would read past the vector.
    std::size_t room = static_cast<std::size_t>(Size() - at) * 4;
    if (!std::memchr(p, '\0', room)) {
      out += "<unterminated text>";
      return;
    }
    out += CScriptTrace::Quote(p);
  }

  // Decodes one expression token by its kind bits; unknown kinds and unlisted operators print as ?
  // and eight hex digits.
  void Token(std::uint32_t t, std::string& out) const {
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
    switch (t & kTokKindMask) {
      case kTokVariable:
        // A constant prints as # with the low 15 bits, and a variable prints as $ with the low 16
        // bits.
        if (t & kTokConstantBit) {
          out += '#';
          Append(out, t & 0x7FFFu);
        } else {
          out += '$';
          Append(out, t & 0xFFFFu);
        }
        return;
      // The low 16 bits are read as signed, so 0xFFFF prints as -1.
      case kTokNumber: Append(out, static_cast<std::int16_t>(t & 0xFFFFu)); return;
      case kTokOperator:
        if (auto it = ops.find(t); it != ops.end()) {
          out += it->second;
          return;
        }
        break;
      default: break;
    }
    char b[32];
    std::snprintf(b, sizeof(b), "?%08X", t);
    out += b;
  }

  // An operand at p inside [p, end): appends its text and moves p past it.
  void Expr(int& p, int end, std::string& out) const {
    if (p >= end) {
      out += "<missing operand>";
      return;
    }
    // A lone variable or number token is a whole operand of one word. Any other word, and the
    // header word whatever its kind bits, opens a bracketed expression made of the header, a count
    // n and n tokens.
    std::uint32_t first = static_cast<std::uint32_t>(At(p));
    std::uint32_t kind = first & kTokKindMask;
    if (first != kTokHeader && (kind == kTokVariable || kind == kTokNumber)) {
      ++p;
      Token(first, out);
      return;
    }
    // References are not resolved and are shown as raw hex.
    if (first != kTokHeader && (kind == kTokRefC || kind == kTokRefD)) {
      char b[32];
      std::snprintf(b, sizeof(b), "ref:%08X", first);
      ++p;
      out += b;
      return;
    }
    if (p + 1 >= end) {
      p = end;
      out += "<cut expression>";
      return;
    }
    // A count of zero or below consumes only the header and the count.
    std::int32_t n = At(p + 1);
    if (n <= 0) {
      p += 2;
      out += "[]";
      return;
    }
    // The n tokens must fit before end. With p=10 and end=15 the tokens start at 12 and 3 fit, so
    // n=4 is cut; p jumps to end so that later operands report as missing.
    if (n > end - (p + 2)) {
      p = end;
      out += "<cut expression>";
      return;
    }
    out += '[';
    for (int i = 0; i < n; ++i) {
      if (i) out += ' ';
      Token(static_cast<std::uint32_t>(At(p + 2 + i)), out);
    }
    p += n + 2;
    out += ']';
  }

  // Prints words [from, end) as signed decimals separated by commas.
  void Words(int from, int end, std::string& out) const {
    for (int i = from; i < end; ++i) {
      if (i > from) out += ", ";
      Append(out, At(i));
    }
  }

 private:
  const std::vector<std::uint32_t>& m_w;
};

}  // namespace

// Trailing bytes beyond a multiple of four are dropped. Each word is read little-endian and XORed
// with the mask, and XOR with the same mask undoes the scrambling.
std::vector<std::uint32_t> CScriptDisassembler::Unscramble(const std::vector<std::uint8_t>& bytes, std::uint32_t mask) {
  std::vector<std::uint32_t> words(bytes.size() / 4);
  for (std::size_t i = 0; i < words.size(); ++i) words[i] = ReadLE32(&bytes[4 * i]) ^ mask;
  return words;
}

// Prints a header summary, then one line per instruction, each prefixed with its word position
// padded to six digits.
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

  // A multimap, because several labels can point at one position. Labels from firstScene on are
  // scenes numbered from 0: with firstScene 4, label 6 prints as "scene 2 (label 6)". The i < size
  // test bounds a huge label count.
  std::multimap<int, std::string> labelsAt;
  for (int i = 0; i < labelCount && i < size; ++i) {
    std::string name = i >= firstScene ? "scene " + std::to_string(i - firstScene) + " (label " + std::to_string(i) + ")"
                                       : "label " + std::to_string(i);
    labelsAt.emplace(w.At(static_cast<std::int64_t>(labelBase) + i), name);
  }

  std::vector<std::int32_t> ops;
  for (int pos = 0; pos < size;) {
    for (auto [it, end] = labelsAt.equal_range(pos); it != end; ++it) {
      out += it->second;
      out += ":\n";
    }
    const std::int32_t length = w.At(pos);
    std::snprintf(line, sizeof(line), "%06d  ", pos);
    out += line;
    if (length == 0) {
      out += "end\n";
      break;
    }
    // Fewer than 3 words cannot hold length, class and op, and a longer length would run past the
    // words; either way the listing stops, since later positions cannot be trusted.
    if (length < 3 || length > size - pos) {
      out += "<bad instruction length ";
      Append(out, length);
      out += ">\n";
      break;
    }
    const std::uint32_t cls = static_cast<std::uint32_t>(w.At(pos + 1)), op = static_cast<std::uint32_t>(w.At(pos + 2));
    const int end = pos + length;
    int p = pos + 3;
    switch (cls) {
      // Header instructions show every word from the op on.
      case kClassHeader:
        out += "header ";
        w.Words(pos + 2, end, out);
        break;
      case kClassNop: out += "nop"; break;
      case kClassControl:
        switch (op) {
          case kOpIf:
            out += "if ";
            w.Expr(p, end, out);
            break;
          case kOpElseIf:
            out += "elseif ";
            w.Expr(p, end, out);
            break;
          case kOpElse: out += "else"; break;
          case kOpCase:
            out += "case ";
            Append(out, w.At(p));
            break;
          case kOpBlockOpen:
            out += "{ ";
            Append(out, w.At(p));
            break;
          case kOpBlockClose: out += "}"; break;
          case kOpCall:
            out += "call ";
            w.Words(p, end, out);
            break;
          case kOpReturn: out += "return"; break;
          // The operand is a reference into the name table.
          case kOpLoadScript:
            out += "load ";
            w.Text(nameBase, w.At(p), out);
            break;
          case kOpSegmentEnd: out += "endsegment"; break;
          case kOpRestart: out += "restart"; break;
          case kOpYield: out += "yield"; break;
          case kOpEndGame: out += "endgame"; break;
          case kOpNop: out += "control-nop"; break;
          default:
            out += "control ";
            AppendHex(out, op);
            out += ' ';
            w.Words(p, end, out);
            break;
        }
        break;
      case kClassGameCommand:
      case kClassGameFunction: {
        out += cls == kClassGameCommand ? "command " : "function ";
        Append(out, op);
        out += " (";
        // The argument count follows the op, and at most kMaxArguments arguments are printed; each
        // Expr moves p past its operand.
        const std::int32_t count = w.At(p++);
        for (int i = 0; i < count && i < kMaxArguments; ++i) {
          if (i) out += ", ";
          w.Expr(p, end, out);
        }
        out += ")";
        break;
      }
      case kClassExpression:
        out += "expr ";
        w.Expr(p, end, out);
        break;
      case kClassMessage:
        switch (op) {
          // The first operand is a message-table reference and the second a number shown after #.
          case kOpText:
          case kOpText2:
          case kOpText3:
            out += FindSystemCommand(op)->name;
            out += " #";
            Append(out, w.At(p + 1));
            out += ' ';
            w.Text(messageBase, w.At(p), out);
            break;
          case kOpWait:
            out += "wait ";
            Append(out, w.At(p));
            break;
          case kOpOverlap:
            out += "overlap ";
            w.Words(p + 1, end, out);
            break;
          // n name references follow the count, then one more word that is printed after #. The
          // check keeps all of them inside the instruction: with p=10 and end=15, n may be up to
          // 3, the references sit at 11 to 13 and the final word at 14.
          case kOpChoices: {
            const std::int32_t n = w.At(p);
            out += "choices";
            if (n < 0 || n > end - p - 2) {
              out += " <bad count ";
              Append(out, n);
              out += '>';
              break;
            }
            out += " #";
            Append(out, w.At(p + 1 + n));
            out += ':';
            for (int i = 0; i < n; ++i) {
              out += ' ';
              w.Text(nameBase, w.At(p + 1 + i), out);
            }
            break;
          }
          default:
            out += "message-class ";
            AppendHex(out, op);
            out += ' ';
            w.Words(p, end, out);
            break;
        }
        break;
      // The operands are copied into ops, which is cleared and reused for each system instruction.
      // Name-taking commands print their text from the name table; other known commands, and ops
      // within kSysFirst..kSysLast, are formatted by CScriptTrace; anything else prints raw.
      case kClassSystem: {
        ops.clear();
        for (int i = p; i < end; ++i) ops.push_back(w.At(i));
        const SCommandInfo* row = FindSystemCommand(op);
        if (row && (row->operands == EOperands::kName || row->operands == EOperands::kSlotName)) {
          // Texts come from the name table; the trace line shows them quoted.
          const bool slot = row->operands == EOperands::kSlotName;
          // A slot-name command holds its slot number first and its name reference second.
          const int ref = slot ? w.At(p + 1) : w.At(p);
          out += row->name;
          if (slot) {
            out += ' ';
            Append(out, w.At(p));
          }
          out += ' ';
          w.Text(nameBase, ref, out);
        } else if (row || (op >= kSysFirst && op <= kSysLast)) {
          out += CScriptTrace::SystemCommand(static_cast<int>(op), static_cast<int>(ops.size()), ops.data(), nullptr);
        } else {
          out += "system ";
          AppendHex(out, op);
          if (!ops.empty()) {
            out += ' ';
            w.Words(p, end, out);
          }
        }
        break;
      }
      // An unknown class prints its class, its op and any operand words raw.
      default:
        out += "class ";
        AppendHex(out, cls);
        out += " op ";
        AppendHex(out, op);
        if (end > p) {
          out += ' ';
          w.Words(p, end, out);
        }
        break;
    }
    out += '\n';
    // A length of at least 3 always moves pos forward, so the loop ends.
    pos = end;
  }
  return out;
}
