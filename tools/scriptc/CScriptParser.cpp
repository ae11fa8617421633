/*
 * Turns one script's tokens into a word array. The array holds a header of kHeaderWords words,
 * then the instructions, then tables of messages, names and label positions. Parse drives
 * Statements, which reads each line through Statement and hands it to the reader for that form;
 * every reader checks syntax through the shared cursor m_cur and appends instructions with Emit,
 * which also records the source line they came from. Call targets and scene flags given by name
 * are left as zero words with a fixup, and are patched once the whole source has been read.
 * Strings are converted to Shift-JIS and shared through m_names. If the error list grew during
 * Parse, nothing is written out, while warnings never stop output.
 */
#include "tools/scriptc/CScriptParser.h"

#include <algorithm>

#include "effects/EffectKindNumbers.h"
#include "platform/CTextCodec.h"
#include "platform/Endian.h"
#include "save/CSystemFile.h"
#include "screens/CTextLayout.h"
#include "script/ScriptCodes.h"
#include "tools/scriptc/CDataTreeIndex.h"
#include "tools/scriptc/CSjisText.h"

using namespace script;

namespace {

// Parse writes this to header word 2, with kFormatVersion in word 3.
constexpr std::uint32_t kFormatTag = 0x5450534Fu;  // "OSPT"
constexpr std::uint32_t kFormatVersion = 1;
constexpr int kMaxMessages = 4096;  // read marks keep 4096 messages per script
// Message enforces these two limits as errors, not warnings; the speaker line is not counted among
// the three.
constexpr int kMaxTextLines = 3;
constexpr std::size_t kMaxLineBytes = 126;
constexpr std::size_t kShownAnswers = 4;  // the choice screen has four places
// Valid layers are 0..15; CheckLayerNumber only warns outside them, so the instruction is still
// emitted.
constexpr std::int32_t kLayers = 16;
// Block refuses to go deeper than this, bounding the recursion Block, Statements, Statement,
// Block.
constexpr int kMaxBlockNesting = 256;

// The statement keywords. Found by first letter and then compared, as every statement's first
// name is looked up.
enum class EKeyword {
  kNone,
  kBgm,
  kCall,
  kCapture,
  kCase,
  kCg,
  kChoice,
  kConst,
  kElse,
  kEndGame,
  kEndSegment,
  kFlag,
  kFlip,
  kIf,
  kLabel,
  kLayer,
  kLayers,
  kLoad,
  kMessage,
  kMessage2,
  kMessage3,
  kNop,
  kOverlap,
  kRaw,
  kRestart,
  kReturn,
  kScene,
  kSceneFlag,
  kSe,
  kSystem,
  kVoice,
  kWait,
  kWindow,
  kYield,
};

// Empty input and any word not spelled exactly as a keyword give kNone; matching is
// case-sensitive. The first letter picks a short list, which is then searched in order.
EKeyword KeywordOf(std::string_view w) {
  if (w.empty()) return EKeyword::kNone;
  struct SEntry {
    std::string_view text;
    EKeyword keyword;
  };
  auto among = [w](std::initializer_list<SEntry> entries) {
    for (const SEntry& e : entries)
      if (e.text == w) return e.keyword;
    return EKeyword::kNone;
  };
  switch (w[0]) {
    case 'b': return among({{"bgm", EKeyword::kBgm}});
    case 'c':
      return among({{"call", EKeyword::kCall}, {"capture", EKeyword::kCapture}, {"case", EKeyword::kCase},
                    {"cg", EKeyword::kCg}, {"choice", EKeyword::kChoice}, {"const", EKeyword::kConst}});
    case 'e':
      return among({{"else", EKeyword::kElse}, {"endgame", EKeyword::kEndGame},
                    {"endsegment", EKeyword::kEndSegment}});
    case 'f': return among({{"flag", EKeyword::kFlag}, {"flip", EKeyword::kFlip}});
    case 'i': return among({{"if", EKeyword::kIf}});
    case 'l':
      return among({{"label", EKeyword::kLabel}, {"layer", EKeyword::kLayer}, {"layers", EKeyword::kLayers},
                    {"load", EKeyword::kLoad}});
    case 'm':
      return among({{"message", EKeyword::kMessage}, {"message2", EKeyword::kMessage2},
                    {"message3", EKeyword::kMessage3}});
    case 'n': return among({{"nop", EKeyword::kNop}});
    case 'o': return among({{"overlap", EKeyword::kOverlap}});
    case 'r':
      return among({{"raw", EKeyword::kRaw}, {"restart", EKeyword::kRestart}, {"return", EKeyword::kReturn}});
    case 's':
      return among({{"scene", EKeyword::kScene}, {"sceneflag", EKeyword::kSceneFlag}, {"se", EKeyword::kSe},
                    {"system", EKeyword::kSystem}});
    case 'v': return among({{"voice", EKeyword::kVoice}});
    case 'w': return among({{"wait", EKeyword::kWait}, {"window", EKeyword::kWindow}});
    case 'y': return among({{"yield", EKeyword::kYield}});
    default: return EKeyword::kNone;
  }
}

}  // namespace

// The expression compiler shares the cursor and resolves names through Resolve, so a const
// declared on an earlier line is visible to later expressions.
CScriptParser::CScriptParser(const CScriptCompiler& project, std::string file, const std::vector<SToken>& tokens,
                             std::vector<SDiagnostic>& errors, std::vector<SDiagnostic>& warnings, bool systemScript)
    : m_project(project),
      m_cur(std::move(file), tokens, errors),
      m_expr(m_cur, [this](std::string_view name) { return Resolve(name); }),
      m_errors(errors),
      m_warnings(warnings),
      m_systemScript(systemScript) {
  // Because the code starts after kHeaderWords zero words, every recorded position (labels,
  // fixups, block offsets) is already an absolute word index in the final output; Parse fills the
  // header last.
  m_code.assign(kHeaderWords, 0);
}

int CScriptParser::LineCells(const std::string& sjis) {
  // The printer's own layout: half-width characters take full cells, names and replacements
  // their texts, colour codes nothing, and #改 starts another line.
  CTextLayout::SNames names;
  names.surname = CSystemFile::DefaultSurname();
  names.givenName = CSystemFile::DefaultGivenName();
  int widest = 0;
  // The callback runs once per laid-out line, and keeping the maximum judges a text by its widest
  // line; names are measured with the default surname and given name.
  CTextLayout::Layout(sjis.c_str(), -1, -1, -1, names, [&widest](const STextLine& line) { widest = std::max(widest, line.count); });
  return widest;
}

// Only a warning: the line still compiles. At or beyond STextLine::kMaxCells the message reports
// that bound followed by 'or more' rather than an exact count.
void CScriptParser::CheckWidth(const SToken& at, const std::string& sjis, bool speaker) {
  const int cells = LineCells(sjis);
  if (cells <= kWindowCells) return;
  const std::string wide = cells >= STextLine::kMaxCells ? std::to_string(STextLine::kMaxCells) + " or more" : std::to_string(cells);
  Warn(at, std::string(speaker ? "this speaker line" : "this line") + " is " + wide +
               " characters wide; the message window shows " + std::to_string(kWindowCells) +
               " (640 pixels) and cuts the rest");
}

// Expects at least one value: Layer reads the list with atLeast 1 and returns on failure before
// calling this. at holds each value's token for pointing at it. kResetKind is accepted besides
// whatever IsKind accepts, and an unknown kind returns before the wipe check.
void CScriptParser::CheckEffectKind(const std::vector<std::int32_t>& values, const std::vector<SToken>& at) {
  using namespace EffectKindNumbers;
  const std::int32_t kind = values[0];
  if (kind != kResetKind && !IsKind(kind)) {
    Warn(at[0], "effect kind " + std::to_string(kind) + " does not exist; the layer keeps what it showed");
    return;
  }
  // The second value is checked as a wipe number only for the transition kind, and only when
  // present.
  if (kind == kTransitionKind && values.size() > 1 && !IsWipe(values[1]))
    Warn(at[1], "transition kind " + std::to_string(values[1]) + " does not exist (0.." + std::to_string(kWipeCount - 1) +
                    "); the transition draws nothing");
}

// Returns the converted text even when some character has no form, so callers must test
// m_cur.Failed() before using it.
std::string CScriptParser::Sjis(const SToken& at, std::string_view utf8) {
  std::string bad;
  std::string out = CSjisText::FromUtf8(std::string(utf8), bad);
  if (!bad.empty()) m_cur.Fail(at, "character '" + bad + "' has no Shift-JIS form");
  return out;
}

// Warnings go to their own list and never set the cursor's failed state, so parsing and emitting
// go on.
void CScriptParser::Warn(const SToken& at, const std::string& message) {
  m_warnings.push_back({m_cur.File(), at.line, at.column, message, true});
}

void CScriptParser::CheckLayerNumber(const SToken& at, std::int32_t layer) {
  if (layer < 0 || layer >= kLayers)
    Warn(at, "layer " + std::to_string(layer) + " is outside 0..15; the engine ignores the command");
}

// Silent when no data tree is loaded. A negative count means the list file itself is absent.
// Example: if the list names 20 entries, 20 is out of range, while 19 is looked up by name and its
// path checked in the tree.
void CScriptParser::CheckListed(const SToken& at, std::int32_t n, bool music) {
  const CDataTreeIndex& data = m_project.m_data;
  if (!data.Loaded()) return;
  const std::string what = music ? "music" : "sound";
  const std::string list = music ? "kvrdir/bgmlist.txt" : "kvrdir/selist.txt";
  const int count = music ? data.MusicCount() : data.SoundCount();
  if (count < 0) {
    Warn(at, what + " " + std::to_string(n) + " cannot play: the data tree has no " + list);
    return;
  }
  if (n < 0 || n >= count) {
    Warn(at, what + " " + std::to_string(n) + " is beyond the " + what + " list (" + list + " names " +
                 std::to_string(count) + ", numbered from 0)");
    return;
  }
  const std::string& name = music ? data.MusicName(n) : data.SoundName(n);
  const std::string path = music ? CDataTreeIndex::MusicPath(name) : CDataTreeIndex::SoundPath(name);
  if (!data.Has(path)) Warn(at, what + " " + std::to_string(n) + " ('" + name + "') is not in the data tree (" + path + ")");
}

// HasVoice fills table with the table it searched, which the warning names; nothing is checked
// without a loaded data tree.
void CScriptParser::CheckVoice(const SToken& at, const std::string& name) {
  const CDataTreeIndex& data = m_project.m_data;
  std::string table;
  if (data.Loaded() && !data.HasVoice(name, table))
    Warn(at, "voice '" + name + "' is not in the data tree (" + table + " does not list it)");
}

// Script-local constants shadow project constants, which shadow project variables. A name found in
// none of them comes back default-constructed, and callers compare that against kUnknown.
CExprCompiler::SName CScriptParser::Resolve(std::string_view name) const {
  CExprCompiler::SName n;
  if (auto it = m_consts.find(name); it != m_consts.end()) {
    n.kind = CExprCompiler::SName::kConstant;
    n.value = it->second;
  } else if (auto c = m_project.m_consts.find(name); c != m_project.m_consts.end()) {
    n.kind = CExprCompiler::SName::kConstant;
    n.value = c->second;
  } else if (auto v = m_project.m_vars.find(name); v != m_project.m_vars.end()) {
    n.kind = CExprCompiler::SName::kVariable;
    n.value = v->second;
  }
  return n;
}

// Each instruction is a length word counting the whole instruction (3 + count), then class, op and
// operands. Example: two operands at position 40 fill words 40..44 with word 40 = 5. The returned
// start lets callers patch operand j at start + 3 + j.
std::size_t CScriptParser::Emit(std::uint32_t cls, std::uint32_t op, const std::uint32_t* operands, std::size_t count) {
  std::size_t at = m_code.size();
  // A run starts only when the source line changes, so all instructions from one line share a run
  // that begins at their first word; nothing is recorded while m_line is 0 or below.
  if (m_line > 0 && (m_runs.empty() || m_runs.back().line != static_cast<std::uint32_t>(m_line)))
    m_runs.push_back({static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(m_line), 0});
  m_code.push_back(static_cast<std::uint32_t>(3 + count));
  m_code.push_back(cls);
  m_code.push_back(op);
  m_code.insert(m_code.end(), operands, operands + count);
  return at;
}

// The open's single operand is a placeholder that CloseBlock fills in.
std::size_t CScriptParser::OpenBlock() { return Emit(kClassControl, kOpBlockOpen, {0}); }

// Patches the open's operand, word open + 3, with the distance from the open to just past the
// close. Example: an open at 100 (4 words), 6 words of body and a 3-word close end at 113, so the
// operand is 13.
void CScriptParser::CloseBlock(std::size_t open) {
  Emit(kClassControl, kOpBlockClose);
  m_code[open + 3] = static_cast<std::uint32_t>(m_code.size() - open);
}

// m_operand is reused, so the returned reference is overwritten by the next call; IfChain reads
// m_operand directly after calling this.
const std::vector<std::uint32_t>& CScriptParser::Expression() {
  m_operand.clear();
  m_expr.Operand(m_operand);
  return m_operand;
}

// Reads one optional '-' and then a number or a constant name; no expression is allowed. Example:
// 0xFFFFFFFF becomes -1 by the pattern rule, -0x80000000 negates to INT32_MIN and fits, and
// -0xFFFFFFFF skips the pattern rule and fails the range check.
std::int32_t CScriptParser::ConstInt(const char* what) {
  bool negative = m_cur.Accept("-");
  const SToken& t = m_cur.Peek();
  std::int64_t v = 0;
  if (t.kind == SToken::kNumber) {
    v = t.value;
  } else if (t.kind == SToken::kName) {
    CExprCompiler::SName n = Resolve(t.text);
    if (n.kind != CExprCompiler::SName::kConstant) {
      m_cur.Fail(t, "'" + std::string(t.text) + "' is not a constant (" + what + ")");
      // Every failure returns 0, so callers test m_cur.Failed() rather than the value.
      return 0;
    }
    v = n.value;
  } else {
    m_cur.Fail(t, std::string("expected ") + what + m_cur.Found());
    return 0;
  }
  m_cur.Next();
  if (negative) v = -v;
  // Hexadecimal words up to 0xFFFFFFFF are taken as their 32-bit pattern.
  if (v > 0x7FFFFFFFLL && v <= 0xFFFFFFFFLL && !negative) v = static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
  if (v < INT32_MIN || v > INT32_MAX) {
    m_cur.Fail(t, std::string(what) + " does not fit in 32 bits");
    return 0;
  }
  return static_cast<std::int32_t>(v);
}

// At line end nothing is read, so an empty list passes only when atLeast is 0. When an element
// fails, the values read so far are returned with the cursor failed.
std::vector<std::int32_t> CScriptParser::ConstList(const char* what, std::size_t atLeast, std::vector<SToken>* at) {
  std::vector<std::int32_t> v;
  if (!m_cur.AtLineEnd()) {
    do {
      if (at) at->push_back(m_cur.Peek());
      v.push_back(ConstInt(what));
      if (m_cur.Failed()) return v;
    } while (m_cur.Accept(","));
  }
  if (v.size() < atLeast) m_cur.Fail(m_cur.Peek(), "expected " + std::to_string(atLeast) + " " + what + "s");
  return v;
}

// Entries are keyed by their Shift-JIS bytes, so the same text used as a voice, picture, answer or
// script name shares one index. Returns -1 with the cursor failed if conversion fails.
int CScriptParser::NameRef(const SToken& at, std::string_view utf8) {
  std::string sjis = Sjis(at, utf8);
  if (m_cur.Failed()) return -1;
  auto it = m_nameIndex.find(sjis);
  if (it != m_nameIndex.end()) return it->second;
  int ref = static_cast<int>(m_names.size());
  m_names.push_back(sjis);
  m_nameIndex[sjis] = ref;
  return ref;
}

// Takes a bare name or a quoted string. at is set to the token even on failure, so the caller's
// diagnostics can point at it.
std::string CScriptParser::FileNameArg(const char* what, SToken& at) {
  at = m_cur.Peek();
  if (at.kind != SToken::kName && at.kind != SToken::kString) {
    m_cur.Fail(at, std::string("expected ") + what + m_cur.Found());
    return {};
  }
  m_cur.Next();
  if (at.text.empty()) {
    m_cur.Fail(at, std::string(what) + " is empty");
    return {};
  }
  return std::string(at.text);
}

// Labels and scene entries share one namespace: a name in either table cannot be defined again in
// the other. The position is the current code size, where the next instruction will start.
void CScriptParser::DefineLabel(std::vector<SLabel>& table, const SToken& name) {
  for (const auto* t : {&m_labels, &m_scenes})
    for (const SLabel& l : *t)
      if (l.name == name.text) {
        m_cur.Fail(name, "'" + std::string(name.text) + "' is already defined on line " + std::to_string(l.at.line));
        return;
      }
  table.push_back({std::string(name.text), static_cast<int>(m_code.size()), name});
}

// Runs until the tokens end or, inside a block, until the '}' that closes it; at top level a stray
// '}' is reported and its line skipped.
void CScriptParser::Statements(bool inBlock, const SToken& opener) {
  for (;;) {
    m_cur.SkipNewlines();
    if (m_cur.Peek().kind == SToken::kEnd) {
      if (inBlock) m_cur.Error(opener, "this '{' is never closed");
      return;
    }
    if (m_cur.IsPunct("}")) {
      if (inBlock) {
        m_line = m_cur.Next().line;  // the block's close belongs to its '}'
        return;
      }
      m_cur.Error(m_cur.Peek(), "'}' without a matching '{'");
      m_cur.SkipLine();
      continue;
    }
    // Emit attributes every instruction of the statement to this line.
    m_line = m_cur.Peek().line;
    Statement();
    // Recover resynchronises the cursor, so one bad line does not end the parse.
    if (m_cur.Failed()) m_cur.Recover();
  }
}

void CScriptParser::Block() {
  SToken opener = m_cur.Peek();
  // Blocks are parsed by recursion: a hostile or damaged source must get an error, not run out of
  // stack. The '{' is left unread, so that the line is skipped with the block it opens.
  if (m_blockDepth >= kMaxBlockNesting)
    return m_cur.Fail(opener, "blocks are nested too deeply (more than " + std::to_string(kMaxBlockNesting) + " levels)");
  m_cur.Expect("{", "to open a block");
  if (m_cur.Failed()) return;
  // The '{' must end its line; Next then consumes that newline.
  if (!m_cur.AtLineEnd()) return m_cur.Fail(m_cur.Peek(), "a block's statements start on the next line");
  m_cur.Next();
  std::size_t open = OpenBlock();
  ++m_blockDepth;
  Statements(true, opener);  // recovers from its own statements' errors
  --m_blockDepth;
  // Reached even when statements inside failed, since Statements recovers from them; a block never
  // closed runs to the end of the tokens, reports its '{' and is still closed here.
  CloseBlock(open);
}

// Emits If and its block, then any number of ElseIf each with a block, then at most one Else with
// a block; each condition instruction comes directly before its block's open.
void CScriptParser::IfChain() {
  m_cur.Next();  // if
  Expression();
  if (m_cur.Failed()) return;
  Emit(kClassControl, kOpIf, m_operand);
  Block();
  if (m_cur.Failed()) return;
  for (;;) {
    if (!m_cur.IsWord("else")) {
      // 'else' may follow the '}' on the same line or start a later line. Newlines are skipped
      // only when the next real token is 'else', so a following statement keeps its own line.
      if (!m_cur.AtLineEnd() || !(m_cur.PeekPastNewlines().kind == SToken::kName && m_cur.PeekPastNewlines().text == "else")) break;
      m_cur.SkipNewlines();
    }
    // The else or else-if instructions are attributed to the 'else' line.
    m_line = m_cur.Next().line;  // else
    if (m_cur.AcceptWord("if")) {
      Expression();
      if (m_cur.Failed()) return;
      Emit(kClassControl, kOpElseIf, m_operand);
      Block();
      if (m_cur.Failed()) return;
      continue;
    }
    Emit(kClassControl, kOpElse);
    Block();
    if (m_cur.Failed()) return;
    break;
  }
  m_cur.ExpectLineEnd();
}

// Emits Choices with the answer count, each answer's name reference and the current m_choices
// value, which then increases by one. A list block follows, holding one Case numbered from 1 and
// one block per answer. Example: two answers give operands {2, ref1, ref2, m_choices}.
void CScriptParser::Choice() {
  m_cur.Next();  // choice
  m_cur.Expect("{", "after 'choice'");
  if (m_cur.Failed()) return;
  if (!m_cur.AtLineEnd()) return m_cur.Fail(m_cur.Peek(), "the answers of a choice start on the next line");
  m_cur.Next();

  std::vector<SToken> answers;
  if (!FindAnswers(answers)) return;
  if (answers.empty()) return m_cur.Fail(m_cur.Peek(), "a choice needs at least one answer (a line with a string)");
  // Only a warning: the extra answers still get their Case and block.
  if (answers.size() > kShownAnswers)
    Warn(answers[kShownAnswers], "a choice shows at most four answers; answer 5 and those after it are never offered");

  std::vector<std::uint32_t> operands = {static_cast<std::uint32_t>(answers.size())};
  for (const SToken& a : answers) {
    const int ref = NameRef(a, a.text);
    if (m_cur.Failed()) return;
    operands.push_back(static_cast<std::uint32_t>(ref));
  }
  operands.push_back(static_cast<std::uint32_t>(m_choices++));
  Emit(kClassMessage, kOpChoices, operands);
  std::size_t list = OpenBlock();

  for (std::size_t i = 0;; ++i) {
    m_cur.SkipNewlines();
    // The Case or the list's close is attributed to this line.
    m_line = m_cur.Peek().line;  // the answer's case, or the list's close
    if (m_cur.Accept("}")) break;
    const SToken& t = m_cur.Peek();
    // The answers read here must match those FindAnswers counted; a string beyond that count
    // fails.
    if (t.kind != SToken::kString || i >= answers.size())
      return m_cur.Fail(t, "expected an answer (a string) or '}'" + m_cur.Found());
    m_cur.Next();
    Emit(kClassControl, kOpCase, {static_cast<std::uint32_t>(i + 1)});
    if (m_cur.IsPunct("{")) {
      Block();
      m_cur.ExpectLineEnd();
      if (m_cur.Failed()) return;
    } else {
      m_cur.ExpectLineEnd();
      if (m_cur.Failed()) return;
      CloseBlock(OpenBlock());  // an empty body still has to be one block for the case search
    }
  }
  CloseBlock(list);
  m_cur.ExpectLineEnd();
}

bool CScriptParser::FindAnswers(std::vector<SToken>& answers) {
  // The choices instruction comes first and names every answer, so look ahead for them: each
  // line of the choice's own level that starts with a string is one answer. A line of a string
  // and '{' opens an answer; inside any block but a choice's it means the block before it was
  // left open, and that block is named, not the end of the choice far below.
  struct SOpen {
    SToken at;  // the answer's string, or the '{'
    bool answer = false, choice = false;
  };
  std::vector<SOpen> open;
  const SToken* lineFirst = nullptr;
  // Nothing is consumed: the scan uses Peek offsets only, so Choice reads the same tokens again
  // afterwards.
  for (int ahead = 0;; ++ahead) {
    const SToken& t = m_cur.Peek(ahead);
    if (t.kind == SToken::kEnd) break;
    if (t.kind == SToken::kNewline) {
      lineFirst = nullptr;
      continue;
    }
    const bool lineStart = lineFirst == nullptr;
    if (lineStart) lineFirst = &t;
    // A string at the start of a line with '{' right after it on the same line.
    const bool opensAnswer = lineStart && t.kind == SToken::kString && m_cur.IsPunct("{", ahead + 1);
    if (opensAnswer && !open.empty() && !open.back().choice) {
      const SOpen& left = open.back();
      const std::string next = " before the next answer (line " + std::to_string(t.line) + ")";
      if (left.answer) m_cur.Fail(left.at, "the answer \"" + std::string(left.at.text) + "\" has no '}'" + next);
      else m_cur.Fail(left.at, "this '{' has no '}'" + next);
      return false;
    }
    // Only strings starting a line at the choice's own level count; strings deeper inside answer
    // blocks are message lines.
    if (open.empty() && lineStart && t.kind == SToken::kString) answers.push_back(t);
    if (t.kind == SToken::kPunct && t.text == "}") {
      // A '}' starting a line with nothing open closes the choice and ends the scan. If the tokens
      // end first, the answers found are returned, and Choice's own loop then fails at the end.
      if (open.empty() && lineStart) break;
      if (!open.empty()) open.pop_back();
    }
    if (t.kind == SToken::kPunct && t.text == "{") {
      const bool answer = lineFirst->kind == SToken::kString;
      // A block is a choice block when its line starts with the word 'choice'; answers opened
      // directly inside one are legitimate.
      open.push_back({answer ? *lineFirst : t, answer, lineFirst->kind == SToken::kName && lineFirst->text == "choice"});
    }
  }
  return true;
}

// Joins with CR LF and no trailing break. Example: speaker, "a", "b" become speaker CR LF a CR LF
// b. Element 0 is the speaker line from Message, present even when the speaker is empty.
std::string CScriptParser::TextLines(std::vector<std::string>& lines) {
  std::string s;
  for (std::size_t i = 0; i < lines.size(); ++i) s += (i ? "\r\n" : "") + lines[i];
  return s;
}

void CScriptParser::SpeakerLine() { Message(kOpText); }

// [speaker] ['[' voice ']'] ':' "line" ...   or   "line" ...
void CScriptParser::Message(std::uint32_t op) {
  const SToken first = m_cur.Peek();
  std::string speaker;
  bool speakerForm = false;
  if ((first.kind == SToken::kName || first.kind == SToken::kString) && (m_cur.IsPunct(":", 1) || m_cur.IsPunct("[", 1))) {
    speaker = first.text;
    m_cur.Next();
    speakerForm = true;
  } else if (m_cur.IsPunct(":") || m_cur.IsPunct("[")) {
    speakerForm = true;
  }
  int voiceRef = -1;
  if (speakerForm) {
    if (m_cur.Accept("[")) {
      SToken at;
      std::string voice = FileNameArg("a voice name", at);
      if (m_cur.Failed()) return;
      CheckVoice(at, voice);
      voiceRef = NameRef(at, voice);
      m_cur.Expect("]", "after the voice name");
    }
    m_cur.Expect(":", "after the speaker");
    if (m_cur.Failed()) return;
  }
  std::vector<std::string> lines;
  std::vector<SToken> lineAt;  // the string each line comes from
  SToken textAt = m_cur.Peek();
  while (m_cur.Peek().kind == SToken::kString) {
    const SToken& t = m_cur.Next();
    std::string line;
    for (char c : t.text) {
      if (c == '\n') {
        lines.push_back(line);
        lineAt.push_back(t);
        line.clear();
      } else {
        line += c;
      }
    }
    lines.push_back(line);
    lineAt.push_back(t);
  }
  // At least one string must follow the optional speaker part.
  if (lines.empty()) return m_cur.Fail(m_cur.Peek(), "expected the message text (a string)" + m_cur.Found());
  m_cur.ExpectLineEnd();
  if (m_cur.Failed()) return;
  if (static_cast<int>(lines.size()) > kMaxTextLines)
    return m_cur.Fail(textAt, "a message holds at most " + std::to_string(kMaxTextLines) + " lines");

  std::vector<std::string> sjisLines = {Sjis(first, speaker)};
  if (m_cur.Failed()) return;
  for (const std::string& l : lines) {
    sjisLines.push_back(Sjis(textAt, l));
    if (m_cur.Failed()) return;
    if (sjisLines.back().size() > kMaxLineBytes)
      return m_cur.Fail(textAt, "a message line holds at most 126 bytes of Shift-JIS (63 full-width characters)");
  }
  // Checked after all syntax, so the message limit is reported only for an otherwise valid line.
  if (static_cast<int>(m_messages.size()) >= kMaxMessages)
    return m_cur.Fail(first, "a script holds at most " + std::to_string(kMaxMessages) + " messages");

  if (!speaker.empty()) CheckWidth(first, sjisLines[0], true);
  for (std::size_t i = 1; i < sjisLines.size(); ++i) CheckWidth(lineAt[i - 1], sjisLines[i], false);

  // The voice instruction is emitted just before the message it belongs to.
  if (voiceRef >= 0) Emit(kClassSystem, kSysVoice, {static_cast<std::uint32_t>(voiceRef)});
  // Messages are numbered in order of appearance, and the number fills both operand words.
  const auto number = static_cast<std::uint32_t>(m_messages.size());
  m_messages.push_back(TextLines(sjisLines));
  Emit(kClassMessage, op, {number, number});
}

// number is the callee's index in the project's command or function list and becomes the op word.
// The argument count goes into operands[0] once all arguments are read, ahead of the compiled
// argument words.
void CScriptParser::GameCall(const CScriptCompiler::SCall& call, int number, bool command) {
  const SToken name = m_cur.Next();
  m_cur.Expect("(", "after the name");
  if (m_cur.Failed()) return;
  std::vector<std::uint32_t> operands = {0};
  int count = 0;
  if (!m_cur.Accept(")")) {
    do {
      m_expr.Operand(operands);
      if (m_cur.Failed()) return;
      ++count;
    } while (m_cur.Accept(","));
    m_cur.Expect(")", "to close the argument list");
  }
  m_cur.ExpectLineEnd();
  if (m_cur.Failed()) return;
  if (count != call.arity)
    return m_cur.Fail(name, "'" + call.name + "' takes " + std::to_string(call.arity) + " argument" +
                                (call.arity == 1 ? "" : "s") + ", not " + std::to_string(count));
  // Checked after the arity match, so this can trigger only when the declared arity is above
  // kMaxArguments.
  if (count > kMaxArguments) return m_cur.Fail(name, "at most 256 arguments");
  operands[0] = static_cast<std::uint32_t>(count);
  // The engine acts on a game command's result only when the story script gives it.
  if (command && m_systemScript)
    Warn(name, "'" + call.name +
                   "' is a game command in the system script, where it does nothing: the engine opens game screens "
                   "only for the story scripts");
  Emit(command ? kClassGameCommand : kClassGameFunction, static_cast<std::uint32_t>(number), operands);
}

// Forms: 'bgm stop' and 'bgm [once|loop] n', with loop the default. For stop the piece stays -1
// and the list check is skipped. Operand 0 is 0 in every form.
void CScriptParser::Music() {
  m_cur.Next();  // bgm
  SToken at;
  std::int32_t mode = kMusicLoop, piece = -1;
  if (m_cur.AcceptWord("stop")) {
    mode = kMusicStop;
  } else {
    if (m_cur.AcceptWord("once")) mode = kMusicOnce;
    else m_cur.AcceptWord("loop");
    at = m_cur.Peek();
    piece = ConstInt("a music number");
  }
  m_cur.ExpectLineEnd();
  if (m_cur.Failed()) return;
  if (mode != kMusicStop) CheckListed(at, piece, true);
  Emit(kClassSystem, kSysMusic, {0, static_cast<std::uint32_t>(mode), static_cast<std::uint32_t>(piece)});
}

// 'voice end' emits VoiceDone with no operands. Otherwise the name is checked against the data
// tree and emitted as its name reference.
void CScriptParser::VoiceCommand() {
  m_cur.Next();  // voice
  if (m_cur.AcceptWord("end")) {
    m_cur.ExpectLineEnd();
    if (m_cur.Failed()) return;
    Emit(kClassSystem, kSysVoiceDone);
    return;
  }
  SToken at;
  std::string name = FileNameArg("a voice name", at);
  m_cur.ExpectLineEnd();
  if (m_cur.Failed()) return;
  CheckVoice(at, name);
  const int ref = NameRef(at, name);
  if (m_cur.Failed()) return;
  Emit(kClassSystem, kSysVoice, {static_cast<std::uint32_t>(ref)});
}

// Four rectangle values after the first: ", v, v, v".
bool CScriptParser::RectValues(std::vector<std::int32_t>& into) {
  // into ends with four values: one read directly, then three more, each after a comma. Reading
  // stops at the first failure.
  into = {ConstInt("x")};
  for (int i = 0; i < 3 && !m_cur.Failed(); ++i) {
    m_cur.Expect(",");
    if (m_cur.Failed()) break;
    into.push_back(ConstInt("rectangle value"));
  }
  return !m_cur.Failed();
}

// Syntax 'layer N' followed by reset, load, effect or rect. An out-of-range layer only warns and
// is emitted as its unsigned pattern, so -1 becomes 0xFFFFFFFF.
void CScriptParser::Layer() {
  m_cur.Next();  // layer
  const SToken layerAt = m_cur.Peek();
  const std::int32_t layer = ConstInt("a layer number");
  const SToken& what = m_cur.ExpectName("'reset', 'load', 'effect' or 'rect'");
  if (m_cur.Failed()) return;
  const auto L = static_cast<std::uint32_t>(layer);
  CheckLayerNumber(layerAt, layer);
  if (what.text == "reset") {
    m_cur.ExpectLineEnd();
    if (m_cur.Failed()) return;
    Emit(kClassSystem, kSysLayerReset, {L});
  } else if (what.text == "load") {
    SToken at;
    std::string name = FileNameArg("a picture name", at);
    m_cur.ExpectLineEnd();
    if (m_cur.Failed()) return;
    // Only the length is enforced; the folder letters themselves are not checked.
    if (name.size() < 2) return m_cur.Fail(at, "a picture name starts with its two-letter folder (such as bg)");
    const CDataTreeIndex& data = m_project.m_data;
    if (data.Loaded() && !data.Has(CDataTreeIndex::PicturePath(name)))
      Warn(at, "picture '" + name + "' is not in the data tree (" + CDataTreeIndex::PicturePath(name) + ")");
    const int ref = NameRef(at, name);
    if (m_cur.Failed()) return;
    Emit(kClassSystem, kSysLoadPicture, {L, static_cast<std::uint32_t>(ref)});
  } else if (what.text == "effect") {
    std::vector<SToken> at;
    // The effect kind comes first; every value follows the layer in the operands.
    std::vector<std::int32_t> v = ConstList("effect value", 1, &at);
    m_cur.ExpectLineEnd();
    if (m_cur.Failed()) return;
    CheckEffectKind(v, at);
    std::vector<std::uint32_t> ops = {L};
    for (std::int32_t x : v) ops.push_back(static_cast<std::uint32_t>(x));
    Emit(kClassSystem, kSysLayerEffect, ops);
  } else if (what.text == "rect") {
    std::vector<std::int32_t> from, to;
    if (!RectValues(from)) return;
    to = from;
    // Without 'to' the end rectangle repeats the start, so the operands are the layer plus eight
    // values.
    if (m_cur.AcceptWord("to") && !RectValues(to)) return;
    m_cur.ExpectLineEnd();
    if (m_cur.Failed()) return;
    std::vector<std::uint32_t> ops = {L};
    for (std::int32_t x : from) ops.push_back(static_cast<std::uint32_t>(x));
    for (std::int32_t x : to) ops.push_back(static_cast<std::uint32_t>(x));
    Emit(kClassSystem, kSysLayerRect, ops);
  } else {
    m_cur.Fail(what, "unknown layer command '" + std::string(what.text) + "' (reset, load, effect or rect)");
  }
}

// Each form returns as soon as the cursor has failed: nothing after a statement's error is
// emitted, declared or warned about.
void CScriptParser::Statement() {
  const SToken& t = m_cur.Peek();
  // A line opening with a string, ':' or '[' is a message without a keyword.
  if (t.kind == SToken::kString || (t.kind == SToken::kPunct && (t.text == ":" || t.text == "["))) return Message(kOpText);
  if (t.kind == SToken::kPunct && t.text == "{") {
    Block();
    m_cur.ExpectLineEnd();
    return;
  }
  if (t.kind == SToken::kName) {
    // A name followed by ':' or '[' is a speaker even if it spells a keyword, so 'wait:' starts a
    // speaker line.
    if (m_cur.IsPunct(":", 1) || m_cur.IsPunct("[", 1)) return SpeakerLine();
    // Game commands are searched before functions, and both before keywords; the first entry with
    // the name wins.
    if (m_cur.IsPunct("(", 1)) {
      for (std::size_t i = 0; i < m_project.m_commands.size(); ++i)
        if (m_project.m_commands[i].name == t.text) return GameCall(m_project.m_commands[i], static_cast<int>(i), true);
      for (std::size_t i = 0; i < m_project.m_functions.size(); ++i)
        if (m_project.m_functions[i].name == t.text) return GameCall(m_project.m_functions[i], static_cast<int>(i), false);
    }
    const std::string_view w = t.text;
    // A keyword alone on its line, emitted with no operands.
    auto simple = [&](std::uint32_t cls, std::uint32_t op) {
      m_cur.Next();
      m_cur.ExpectLineEnd();
      if (m_cur.Failed()) return;
      Emit(cls, op);
    };
    // "layers reset", "window hide": the keyword and the one word that must follow it.
    auto withWord = [&](const char* word, std::uint32_t op) {
      m_cur.Next();
      if (!m_cur.AcceptWord(word))
        return m_cur.Fail(m_cur.Peek(), "expected '" + std::string(word) + "' after '" + std::string(w) + "'");
      m_cur.ExpectLineEnd();
      if (m_cur.Failed()) return;
      Emit(kClassSystem, op);
    };
    // The statement's values, read in order until one fails.
    auto values = [&](std::initializer_list<const char*> whats, std::vector<std::uint32_t>& into) {
      bool first = true;
      for (const char* what : whats) {
        if (!first) m_cur.Expect(",");
        first = false;
        if (m_cur.Failed()) return false;
        into.push_back(static_cast<std::uint32_t>(ConstInt(what)));
        if (m_cur.Failed()) return false;
      }
      m_cur.ExpectLineEnd();
      return !m_cur.Failed();
    };
    std::vector<std::uint32_t> ops;
    switch (KeywordOf(w)) {
      case EKeyword::kLabel:
      case EKeyword::kScene: {
        m_cur.Next();
        const SToken& name = m_cur.ExpectName(w == "label" ? "a label name" : "a scene entry name");
        m_cur.ExpectLineEnd();
        if (m_cur.Failed()) return;
        return DefineLabel(w == "label" ? m_labels : m_scenes, name);
      }
      case EKeyword::kCall: {
        m_cur.Next();
        const SToken& name = m_cur.ExpectName("the label to call");
        if (m_cur.Failed()) return;
        // The second value defaults to 0. Operand 0 is the target, patched after parsing through
        // the fixup at word at + 3.
        std::int32_t extra = m_cur.Accept(",") ? ConstInt("the call's second value") : 0;
        m_cur.ExpectLineEnd();
        if (m_cur.Failed()) return;
        std::size_t at = Emit(kClassControl, kOpCall, {0, static_cast<std::uint32_t>(extra)});
        m_fixups.push_back({at + 3, std::string(name.text), name});
        return;
      }
      case EKeyword::kReturn: return simple(kClassControl, kOpReturn);
      case EKeyword::kYield: return simple(kClassControl, kOpYield);
      case EKeyword::kRestart: return simple(kClassControl, kOpRestart);
      case EKeyword::kEndGame: return simple(kClassControl, kOpEndGame);
      case EKeyword::kEndSegment: return simple(kClassControl, kOpSegmentEnd);
      case EKeyword::kNop: return simple(kClassNop, 0);
      case EKeyword::kCapture: return simple(kClassSystem, kSysCapture);
      case EKeyword::kLoad: {
        m_cur.Next();
        SToken at;
        std::string name = FileNameArg("a script name", at);
        m_cur.ExpectLineEnd();
        if (m_cur.Failed()) return;
        // Unlike data-tree checks, an unlisted script is an error.
        if (!m_project.m_scriptIndex.count(name)) return m_cur.Fail(at, "script '" + name + "' is not listed in the project");
        const int ref = NameRef(at, name);
        if (m_cur.Failed()) return;
        Emit(kClassControl, kOpLoadScript, {static_cast<std::uint32_t>(ref)});
        return;
      }
      case EKeyword::kIf: return IfChain();
      case EKeyword::kElse: return m_cur.Fail(t, "'else' without an 'if' before it");
      // A case outside a choice takes any constant value and must be followed by its own block.
      case EKeyword::kCase: {
        m_cur.Next();
        std::int32_t v = ConstInt("a case value");
        if (m_cur.Failed()) return;
        Emit(kClassControl, kOpCase, {static_cast<std::uint32_t>(v)});
        Block();
        m_cur.ExpectLineEnd();
        return;
      }
      case EKeyword::kChoice: return Choice();
      case EKeyword::kMessage: { m_cur.Next(); return Message(kOpText); }
      case EKeyword::kMessage2: { m_cur.Next(); return Message(kOpText2); }
      case EKeyword::kMessage3: { m_cur.Next(); return Message(kOpText3); }
      case EKeyword::kWait: {
        m_cur.Next();
        if (values({"a wait length in frames"}, ops)) Emit(kClassMessage, kOpWait, ops);
        return;
      }
      case EKeyword::kOverlap: {
        m_cur.Next();
        const SToken kindAt = m_cur.Peek();
        // The overlap's operands are the constant 2, then kind and time, so ops[1] is the kind.
        ops.push_back(2);
        if (!values({"an overlap kind", "an overlap time"}, ops)) return;
        const auto kind = static_cast<std::int32_t>(ops[1]);
        if (!EffectKindNumbers::IsWipe(kind))
          Warn(kindAt, "transition kind " + std::to_string(kind) + " does not exist (0.." +
                           std::to_string(EffectKindNumbers::kWipeCount - 1) + "); the overlap draws nothing");
        Emit(kClassMessage, kOpOverlap, ops);
        return;
      }
      case EKeyword::kBgm: return Music();
      case EKeyword::kVoice: return VoiceCommand();
      case EKeyword::kSe: {
        m_cur.Next();
        const SToken at = m_cur.Peek();
        if (!values({"a sound number"}, ops)) return;
        CheckListed(at, static_cast<std::int32_t>(ops[0]), false);
        Emit(kClassSystem, kSysSound, ops);
        return;
      }
      case EKeyword::kLayers: return withWord("reset", kSysResetLayers);
      case EKeyword::kLayer: return Layer();
      case EKeyword::kWindow: return withWord("hide", kSysHideWindow);
      case EKeyword::kCg: {
        m_cur.Next();
        if (values({"a CG group (from 1)", "a CG index (from 1)"}, ops)) Emit(kClassSystem, kSysCgFlag, ops);
        return;
      }
      case EKeyword::kFlag: {
        m_cur.Next();
        if (values({"a flag number (from 1)"}, ops)) Emit(kClassSystem, kSysFlag, ops);
        return;
      }
      case EKeyword::kSceneFlag: {
        m_cur.Next();
        // A name that is neither constant nor variable is taken as a scene entry and resolved
        // after parsing. The leading 0x01 byte keeps it apart from call targets in m_fixups.
        if (m_cur.Peek().kind == SToken::kName && Resolve(m_cur.Peek().text).kind == CExprCompiler::SName::kUnknown) {
          const SToken& name = m_cur.Next();
          m_cur.ExpectLineEnd();
          if (m_cur.Failed()) return;
          std::size_t at = Emit(kClassSystem, kSysSceneFlag, {0});
          m_fixups.push_back({at + 3, "\x01" + std::string(name.text), name});  // marked: a scene entry
          return;
        }
        if (values({"a scene flag number (from 1) or scene entry"}, ops)) Emit(kClassSystem, kSysSceneFlag, ops);
        return;
      }
      // 'system' uses kClassSystem, and 'raw' reads the class first. Both take any op and any
      // number of comma-separated constant operands, unchecked.
      case EKeyword::kSystem:
      case EKeyword::kRaw: {
        m_cur.Next();
        std::uint32_t cls = kClassSystem;
        if (w == "raw") {
          cls = static_cast<std::uint32_t>(ConstInt("an instruction class"));
          m_cur.Expect(",");
          if (m_cur.Failed()) return;
        }
        auto op = static_cast<std::uint32_t>(ConstInt("an operation code"));
        if (m_cur.Failed()) return;
        while (m_cur.Accept(",")) {
          ops.push_back(static_cast<std::uint32_t>(ConstInt("an operand word")));
          if (m_cur.Failed()) return;
        }
        m_cur.ExpectLineEnd();
        if (m_cur.Failed()) return;
        Emit(cls, op, ops);
        return;
      }
      case EKeyword::kFlip: {
        m_cur.Next();
        const SToken& name = m_cur.ExpectName("a variable");
        if (m_cur.Failed()) return;
        // FlipOperand builds the operand from the variable's token, and it is emitted as an
        // expression instruction with op 0.
        ops = m_expr.FlipOperand(name);
        m_cur.ExpectLineEnd();
        if (m_cur.Failed()) return;
        Emit(kClassExpression, 0, ops);
        return;
      }
      case EKeyword::kConst: {
        m_cur.Next();
        const SToken& name = m_cur.ExpectName("a constant name");
        m_cur.Expect("=");
        if (m_cur.Failed()) return;
        std::int32_t v = ConstInt("a constant value");
        m_cur.ExpectLineEnd();
        if (m_cur.Failed()) return;
        // Checked only after the line parsed: a name already known as a local constant, project
        // constant or project variable cannot be redeclared. A constant emits nothing and exists
        // only for later lines.
        if (Resolve(name.text).kind != CExprCompiler::SName::kUnknown)
          return m_cur.Fail(name, "'" + std::string(name.text) + "' is already a variable or constant");
        m_consts[std::string(name.text)] = v;
        return;
      }
      case EKeyword::kNone:
        break;
    }
  }
  // Anything else is an expression statement; a line that starts with a name nobody knows and
  // assigns nothing is a misspelt statement, not an expression.
  if (t.kind == SToken::kName && Resolve(t.text).kind == CExprCompiler::SName::kUnknown && !CExprCompiler::IsAssignment(m_cur.Peek(1))) {
    if (m_cur.IsPunct("(", 1))
      return m_cur.Fail(t, "unknown statement '" + std::string(t.text) + "' (not a game command or function of the project)");
    return m_cur.Fail(t, "unknown statement '" + std::string(t.text) + "'");
  }
  // Everything else, including known names and assignments, becomes one expression instruction
  // with op 0.
  Expression();
  m_cur.ExpectLineEnd();
  if (m_cur.Failed()) return;
  Emit(kClassExpression, 0, m_operand);
}

// Output is written only when this call added no error. The fixups, labels and code belong to this
// parser, so it runs once.
void CScriptParser::Parse(CScriptCompiler::SCompiled& out) {
  const std::size_t errorsBefore = m_errors.size();
  Statements(false, m_cur.Peek());

  // Labels first, then the scene entries, so that scene entry k is label (header word 10) + k.
  auto labelNumber = [&](const std::string& name) {
    for (std::size_t i = 0; i < m_labels.size(); ++i)
      if (m_labels[i].name == name) return static_cast<int>(i);
    for (std::size_t i = 0; i < m_scenes.size(); ++i)
      if (m_scenes[i].name == name) return static_cast<int>(m_labels.size() + i);
    return -1;
  };
  for (const SFixup& f : m_fixups) {
    // Scene flags given by name become the entry's 1-based number, and call targets become label
    // numbers. Example: with 3 labels and scenes a and b, 'call b' writes 4 and 'sceneflag b'
    // writes 2.
    if (!f.label.empty() && f.label[0] == '\x01') {
      std::string entry = f.label.substr(1);
      int k = -1;
      for (std::size_t i = 0; i < m_scenes.size(); ++i)
        if (m_scenes[i].name == entry) k = static_cast<int>(i);
      if (k < 0) m_cur.Error(f.at, "'" + entry + "' is not a scene entry of this script (nor a constant)");
      else m_code[f.word] = static_cast<std::uint32_t>(k + 1);
      continue;
    }
    int n = labelNumber(f.label);
    if (n < 0) m_cur.Error(f.at, "no label or scene entry named '" + f.label + "' in this script");
    else m_code[f.word] = static_cast<std::uint32_t>(n);
  }
  // Any error, from a statement or from an unresolved fixup, leaves out untouched.
  if (m_errors.size() != errorsBefore) return;

  std::vector<std::uint32_t>& w = out.words;
  w = m_code;
  out.lines = std::move(m_runs);
  // codeWords counts the header and the instructions but not the terminating 0 word.
  out.codeWords = static_cast<std::uint32_t>(m_code.size());
  w.push_back(0);  // an instruction of length 0 ends the code
  // After the code come the message offset table, the name offset table and the label positions
  // (labels, then scenes), then the texts themselves. Every offset is a word index into w.
  const auto messageBase = static_cast<std::uint32_t>(w.size());
  w.resize(w.size() + m_messages.size());
  const auto nameBase = static_cast<std::uint32_t>(w.size());
  w.resize(w.size() + m_names.size());
  const auto labelBase = static_cast<std::uint32_t>(w.size());
  for (const SLabel& l : m_labels) w.push_back(static_cast<std::uint32_t>(l.position));
  for (const SLabel& l : m_scenes) w.push_back(static_cast<std::uint32_t>(l.position));
  // Each text is NUL-terminated, padded to whole words and packed little-endian. Example: 5 bytes
  // plus the NUL make 6, padded to 8, so the text takes 2 words.
  auto appendText = [&w](const std::string& bytes) {
    auto at = static_cast<std::uint32_t>(w.size());
    std::string padded = bytes;
    padded.push_back('\0');
    while (padded.size() % 4) padded.push_back('\0');
    const auto* text = reinterpret_cast<const std::uint8_t*>(padded.data());
    for (std::size_t i = 0; i < padded.size(); i += 4) w.push_back(ReadLE32(text + i));
    return at;
  };
  // The offset tables can be filled only now, when each text's start is known.
  for (std::size_t i = 0; i < m_messages.size(); ++i) w[messageBase + i] = appendText(m_messages[i]);
  for (std::size_t i = 0; i < m_names.size(); ++i) w[nameBase + i] = appendText(m_names[i]);

  w[kHeaderLength] = kHeaderWords;
  w[kHeaderClassWord] = kClassHeader;
  w[2] = kFormatTag;
  w[3] = kFormatVersion;
  w[kHeaderMessageCount] = static_cast<std::uint32_t>(m_messages.size());
  w[kHeaderMessageBase] = messageBase;
  w[kHeaderNameCount] = static_cast<std::uint32_t>(m_names.size());
  w[kHeaderNameBase] = nameBase;
  w[kHeaderLabelCount] = static_cast<std::uint32_t>(m_labels.size() + m_scenes.size());
  w[kHeaderLabelBase] = labelBase;
  w[kHeaderFirstScene] = static_cast<std::uint32_t>(m_labels.size());

  // Scene entries are reported by their index among the scenes, not by their label number.
  for (std::size_t i = 0; i < m_scenes.size(); ++i) out.sceneEntries[m_scenes[i].name] = static_cast<int>(i);
}
