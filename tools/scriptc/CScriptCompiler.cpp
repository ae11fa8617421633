/*
 * Compile reads the project file through the reader and parses its declarations: scripts,
 * variables, commands, functions, constants and scene groups. It skips that parse when the same
 * path and text were parsed last time. It then warns about variable numbers the engine also uses,
 * tokenises and parses each listed script, and finally turns the scene groups into numbers. Errors
 * and warnings gather in m_errors and m_warnings, and m_ok is set only when everything compiled;
 * Write refuses to run otherwise. Write produces each script's scrambled word file and line table,
 * the kvrdir lists and the scene data, writing each to a temporary file and renaming it into
 * place.
 */
#include "tools/scriptc/CScriptCompiler.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/CBattleMode.h"
#include "game/CBattleRules.h"
#include "game/CBreedingRules.h"
#include "platform/Endian.h"
#include "script/CVariableStore.h"
#include "script/CommandTable.h"
#include "script/ScriptCodes.h"
#include "script/ScriptFormat.h"
#include "tools/scriptc/CScriptParser.h"
#include "tools/scriptc/CSjisText.h"
#include "tools/scriptc/CTokenCursor.h"

namespace fs = std::filesystem;

namespace {

// Variable numbers run from 0 to 999.
constexpr int kVariableCount = 1000;
constexpr std::size_t kMaxCellBytes = 63;  // a text-list cell holds 63 bytes

// Gives false only when the file cannot be opened.
bool ReadFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  return true;
}

// A script name becomes a file name, so only ASCII letters, digits, '_' and '-' are allowed; that
// rules out dots and path separators.
bool IsFileName(std::string_view s) {
  if (s.empty()) return false;
  for (unsigned char c : s)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-')) return false;
  return true;
}

std::vector<std::uint8_t> LittleEndian(const std::vector<std::uint32_t>& words, std::uint32_t mask) {
  std::vector<std::uint8_t> out(words.size() * 4);
  // Each word is XORed with the mask and stored little-endian; a mask of 0 writes the words
  // unchanged.
  for (std::size_t i = 0; i < words.size(); ++i) WriteLE32(&out[4 * i], words[i] ^ mask);
  return out;
}

}  // namespace

CScriptCompiler::CScriptCompiler(SourceReader reader)
    : m_reader(reader ? std::move(reader) : SourceReader(ReadFile)), m_mask(script::kScriptScrambleMask) {}

std::string CScriptCompiler::WarningText() const {
  std::string s;
  for (const SDiagnostic& d : m_warnings) s += d.Format() + "\n";
  return s;
}

std::string CScriptCompiler::ErrorText() const {
  std::string s;
  for (const SDiagnostic& d : m_errors) s += d.Format() + "\n";
  return s;
}

bool CScriptCompiler::ParseProject(const std::string& path, const std::string& text) {
  // Lexer errors stop the project before any declaration is parsed.
  const STokenList tokens = CSourceLexer::Tokenise(path, text, m_errors);
  if (!m_errors.empty()) return false;
  CTokenCursor cur(path, tokens.tokens, m_errors);

  // Each check returns false once the cursor has failed: a declaration stops at its first error.
  auto cellName = [&](const SToken& t, const char* what) {
    std::string bad;
    std::string sjis = CSjisText::FromUtf8(std::string(t.text), bad);
    if (!bad.empty()) cur.Fail(t, "character '" + bad + "' has no Shift-JIS form");
    else if (sjis.size() > kMaxCellBytes)
      cur.Fail(t, std::string(what) + " '" + std::string(t.text) + "' is longer than 63 bytes in Shift-JIS");
    return !cur.Failed();
  };
  // Accepts an optional minus sign, then a literal or a constant declared earlier in the file, so
  // constants must come before their uses; after a failure it gives 0. Example: after "const top =
  // 5", "-top" gives -5.
  auto number = [&](const char* what) -> std::int64_t {
    bool negative = cur.Accept("-");
    const SToken& t = cur.Peek();
    std::int64_t v = 0;
    if (t.kind == SToken::kNumber) v = t.value;
    else if (auto c = t.kind == SToken::kName ? m_consts.find(t.text) : m_consts.end(); c != m_consts.end()) v = c->second;
    else return cur.Fail(t, std::string("expected ") + what + cur.Found()), 0;
    cur.Next();
    v = negative ? -v : v;
    // The range is checked after the sign is applied: -2147483648 fits, but 2147483648 does not.
    if (v < INT32_MIN || v > INT32_MAX) cur.Fail(t, std::string(what) + " does not fit in 32 bits");
    return v;
  };
  // Variables and constants share one namespace; commands and functions are checked separately
  // below.
  auto taken = [&](const SToken& name) {
    if (m_vars.count(name.text) || m_consts.count(name.text))
      cur.Fail(name, "'" + std::string(name.text) + "' is already declared");
    return !cur.Failed();
  };

  auto declaration = [&] {
    const SToken& key = cur.ExpectName("a declaration (script, var, command, function, const or scenes)");
    if (cur.Failed()) return;
    if (key.text == "script") {
      const SToken& name = cur.ExpectName("a script name");
      if (cur.Failed()) return;
      if (!IsFileName(name.text)) return cur.Fail(name, "a script name is a file name: letters, digits, '_' and '-' only");
      if (m_scriptIndex.count(name.text)) return cur.Fail(name, "script '" + std::string(name.text) + "' is listed twice");
      // The file defaults to the name plus ".ors", and a string after the name replaces it.
      std::string file = std::string(name.text) + ".ors";
      if (cur.Peek().kind == SToken::kString) file = cur.Next().text;
      cur.ExpectLineEnd();
      if (cur.Failed()) return;
      // The index is the script's number in declaration order, so the first script declared is
      // script 0.
      m_scriptIndex[std::string(name.text)] = static_cast<int>(m_scriptDecls.size());
      m_scriptDecls.push_back({std::string(name.text), file, name});
    } else if (key.text == "var") {
      // A copy of the number's token, so errors and later warnings point at the number.
      const SToken numberAt = cur.Peek();
      std::int64_t n = number("a variable number");
      const SToken& name = cur.ExpectName("a variable name");
      cur.ExpectLineEnd();
      if (cur.Failed()) return;
      // Range and name checks come only after the whole line has parsed, so syntax errors are
      // reported first.
      if (n < 0 || n >= kVariableCount) return cur.Fail(numberAt, "variable numbers are 0..999");
      if (!taken(name) || !cellName(name, "variable name")) return;
      if (m_varByNumber.count(static_cast<int>(n)))
        return cur.Fail(numberAt, "variable " + std::to_string(n) + " is already '" + m_varByNumber[static_cast<int>(n)] + "'");
      // Read through the computing path only below 100.
      if ((name.text == "rnd" || name.text == "week" || name.text == "holiday") && n >= 100)
        return cur.Fail(numberAt, "'" + std::string(name.text) + "' is computed by the engine and must be numbered below 100");
      // The three maps are kept in step: name to number, number to name, and number to place.
      m_vars[std::string(name.text)] = static_cast<int>(n);
      m_varByNumber[static_cast<int>(n)] = name.text;
      m_varPlaces[static_cast<int>(n)] = numberAt;
    } else if (key.text == "command" || key.text == "function") {
      const SToken& name = cur.ExpectName("a name");
      if (cur.Failed() || !cellName(name, key.text == "command" ? "command" : "function")) return;
      // Only the count of parameters is kept, not their names.
      SCall call{std::string(name.text), 0};
      cur.Expect("(", "to list the parameters");
      if (cur.Failed()) return;
      if (!cur.Accept(")")) {
        do {
          cur.ExpectName("a parameter name");
          if (cur.Failed()) return;
          ++call.arity;
        } while (cur.Accept(","));
        cur.Expect(")", "to close the parameters");
      }
      cur.ExpectLineEnd();
      if (cur.Failed()) return;
      // One list is searched for both kinds, so a function cannot share a command's name.
      for (const auto* list : {&m_commands, &m_functions})
        for (const SCall& c : *list)
          if (c.name == name.text) return cur.Fail(name, "'" + std::string(name.text) + "' is already a game command or function");
      // The engine opens a screen for the game commands it knows by name; any other stops the
      // story for good when it runs.
      if (key.text == "command") {
        // The warning below does not stop the declaration; the command is still added.
        bool known = false;
        for (const SCommandInfo& row : CommandTable())
          known = known || (row.kind == ECommandKind::kGame && name.text == row.name);
        if (!known)
          m_warnings.push_back({cur.File(), name.line, name.column,
                                "'" + std::string(name.text) +
                                    "' is not a game command the engine knows (battle, breed, printdate, "
                                    "selectplace): the story would stop where it runs",
                                true});
      }
      (key.text == "command" ? m_commands : m_functions).push_back(call);
    } else if (key.text == "const") {
      const SToken& name = cur.ExpectName("a constant name");
      cur.Expect("=");
      if (cur.Failed()) return;
      std::int64_t v = number("a constant value");
      cur.ExpectLineEnd();
      if (cur.Failed() || !taken(name)) return;
      // Later declarations see this value through number(), so the order of lines matters.
      m_consts[std::string(name.text)] = v;
    } else if (key.text == "scenes") {
      cur.Expect("{", "to open the scene group");
      cur.ExpectLineEnd();
      if (cur.Failed()) return;
      std::vector<SScene> group;
      for (;;) {
        cur.SkipNewlines();
        if (cur.Accept("}")) break;
        // Reaching the end before '}' fails at the 'scenes' word.
        if (cur.Peek().kind == SToken::kEnd) return cur.Fail(key, "this scene group is never closed");
        SScene scene;
        scene.marked = cur.AcceptWord("marked");
        scene.at = cur.Peek();
        scene.script = cur.ExpectName("a script name").text;
        cur.Expect(":", "after the script name");
        if (cur.Failed()) return;
        do {
          SSegment seg;
          // A '~' before an entry clears its seen flag.
          seg.flagged = !cur.Accept("~");
          seg.at = cur.Peek();
          seg.entry = cur.ExpectName("a scene entry name").text;
          if (cur.Failed()) return;
          scene.segments.push_back(seg);
        } while (cur.Accept(","));
        cur.ExpectLineEnd();
        if (cur.Failed()) return;
        group.push_back(scene);
      }
      cur.ExpectLineEnd();
      if (cur.Failed()) return;
      // A group is kept only when all of it parsed; an error drops the whole group.
      m_sceneGroups.push_back(group);
    } else {
      cur.Fail(key, "unknown declaration '" + std::string(key.text) + "' (script, var, command, function, const or scenes)");
    }
  };

  for (;;) {
    cur.SkipNewlines();
    if (cur.Peek().kind == SToken::kEnd) break;
    declaration();
    // Recover lets later declarations report their own errors after one fails.
    if (cur.Failed()) cur.Recover();
  }
  // Warnings do not count as failure.
  return m_errors.empty();
}

void CScriptCompiler::ForgetProject() {
  // Clearing the cache keys as well forces the next Compile to parse the project again.
  m_projectParsed = false;
  m_parsedPath.clear();
  m_parsedText.clear();
  m_projectWarnings.clear();
  m_scriptDecls.clear();
  m_scriptIndex.clear();
  m_vars.clear();
  m_varByNumber.clear();
  m_varPlaces.clear();
  m_commands.clear();
  m_functions.clear();
  m_consts.clear();
  m_sceneGroups.clear();
  m_sceneWords.clear();
}

bool CScriptCompiler::HasCommand(std::string_view name) const {
  return std::any_of(m_commands.begin(), m_commands.end(), [name](const SCall& c) { return c.name == name; });
}

namespace {

// What the breeding screen keeps in variable n (a new game sets them all), or "".
std::string BreedingRole(int n) {
  using R = CBreedingRules;
  // Slots count from the first variable of each range. Example: kFirstStockVariable + 2 gives
  // "stock of slot 2".
  if (n >= R::kFirstStockVariable && n < R::kFirstStockVariable + R::kSlotCount)
    return "stock of slot " + std::to_string(n - R::kFirstStockVariable);
  if (n >= R::kFirstGrowthVariable && n < R::kFirstGrowthVariable + R::kSlotCount)
    return "growth of slot " + std::to_string(n - R::kFirstGrowthVariable);
  if (n == R::kPointsVariable) return "care points";
  if (n == R::kHalfVariable) return "table half";
  return "";
}

// What the battle keeps in variable n of its own (the stocks are the breeding screen's), or "".
std::string BattleRole(int n) {
  using R = CBattleRules;
  if (n == CBattleMode::kPhaseVariable) return "phase";
  // Two sides, each kSideStride variables wide, start at kFirstBaseVariable.
  const int first = R::kFirstBaseVariable, sides = 2;
  if (n < first || n >= first + sides * R::kSideStride) return "";
  // Example: n = first + kSideStride + 3 gives side 1 and offset 3; the stat number printed is the
  // offset modulo kRaisedOffset.
  const int side = (n - first) / R::kSideStride, offset = (n - first) % R::kSideStride;
  const char* part = offset >= R::kLoweredOffset ? "lowered" : offset >= R::kRaisedOffset ? "raised" : "base";
  return "stat " + std::to_string(offset % R::kRaisedOffset) + " of the " + (side == R::kPlayer ? "player" : "opponent") +
         " (" + part + ")";
}

// Names the engine looks up for the story; kept in the system file, they would outlast a game.
bool IsStoryName(std::string_view name) {
  // A fixed list compared byte for byte with the declared name.
  for (const char* story : {"date", "残り日数", "残り日数表示", "場所選択番号", "育成画面紫愛", "戦闘パターン", "戦闘相手番号",
                            "対戦相手Ｈ度", "戦闘場所", "Ｈ蟲種類", "戦闘結果"})
    if (name == story) return true;
  return false;
}

}  // namespace

void CScriptCompiler::CheckVariables() {
  // Whether the game has a breeding screen or a battle follows from the declared command names.
  const bool breeding = HasCommand("breed"), battle = HasCommand("battle");
  for (const auto& [n, name] : m_varByNumber) {
    // Each numbered variable has a place, because a declaration fills all three maps together.
    const SPlace& at = m_varPlaces[n];
    auto warn = [&](const std::string& message) { m_warnings.push_back({m_projectFile, at.line, at.column, message, true}); };
    const std::string which = "variable " + std::to_string(n) + " ('" + name + "')";
    // A new game sets the breeding table whether or not the game has the screen; a game that
    // has it names these numbers on purpose.
    if (const std::string role = BreedingRole(n); !role.empty() && !breeding)
      warn(which + " is the breeding screen's " + role + ": every new game sets it, so it never starts at 0");
    // Battle numbers are warned about only when the game declares the battle command.
    if (const std::string role = BattleRole(n); !role.empty() && battle)
      warn(which + " is the battle's " + role + ": the battle writes it while it runs");
    // The system window runs from kFirstSystem for kSystemCount numbers.
    const bool systemWindow =
        n >= CVariableStore::kFirstSystem && n < CVariableStore::kFirstSystem + CVariableStore::kSystemCount;
    if (systemWindow && IsStoryName(name))
      warn(which + " is in 200..299, which the system file keeps: it outlasts a new game and loading a save does not "
                   "bring it back");
    // The flag is read before a new game clears the story's variables, and is 0 after it.
    const bool cleared = n >= CVariableStore::kFirstStory && !systemWindow;
    // Runs only when a data tree was loaded, and the name must match exactly.
    if (m_data.Loaded() && name == "イージーモードフラグ" && cleared)
      warn("'" + name + "' is variable " + std::to_string(n) +
           ", which a new game clears: the breeding table takes it at the start, but the story reads 0 afterwards; "
           "number it 0..99 or 200..299");
  }
  // Only the project's warnings are there yet: keep them in the order of its lines.
  std::stable_sort(m_warnings.begin(), m_warnings.end(), [](const SDiagnostic& a, const SDiagnostic& b) {
                     // A stable sort keeps warnings at the same line and column in the order they
                     // were added.
                     return a.line != b.line ? a.line < b.line : a.column < b.column;
                   });
}

// Each group becomes its scene count, then each scene's signed script number, its segment count
// and one word per segment.
void CScriptCompiler::ResolveScenes() {
  m_sceneWords.clear();
  for (const auto& group : m_sceneGroups) {
    std::vector<std::int32_t> words = {static_cast<std::int32_t>(group.size())};
    for (const SScene& scene : group) {
      auto it = m_scriptIndex.find(scene.script);
      // An unknown script is reported and its words are skipped; the error stops m_ok, so nothing
      // is written.
      if (it == m_scriptIndex.end()) {
        m_errors.push_back({m_projectFile, scene.at.line, scene.at.column, "script '" + scene.script + "' is not listed"});
        continue;
      }
      const int number = it->second;
      // The mark is the sign of the script number, which script 0 cannot carry.
      if (scene.marked && number == 0)
        m_errors.push_back({m_projectFile, scene.at.line, scene.at.column,
                            "a scene of the first script (number 0) cannot be marked"});
      // Example: a marked scene of script 3 is written as -3.
      words.push_back(scene.marked ? -number : number);
      words.push_back(static_cast<std::int32_t>(scene.segments.size()));
      const SCompiled* compiled = nullptr;
      for (const SCompiled& c : m_scripts)
        if (c.name == scene.script) compiled = &c;
      for (const SSegment& seg : scene.segments) {
        // An entry of 0 is written as 1 when flagged and -1 when not, so 0 never appears and the
        // sign always carries the flag.
        int entry = -1;
        if (compiled) {
          auto e = compiled->sceneEntries.find(seg.entry);
          if (e != compiled->sceneEntries.end()) entry = e->second;
        }
        if (entry < 0) {
          m_errors.push_back({m_projectFile, seg.at.line, seg.at.column,
                              "script '" + scene.script + "' has no scene entry '" + seg.entry + "'"});
          continue;
        }
        // v = entry + 1; positive when the segment has a seen flag (flag number = entry).
        words.push_back(seg.flagged ? entry + 1 : -(entry + 1));
      }
    }
    m_sceneWords.push_back(words);
  }
}

bool CScriptCompiler::Compile(const std::string& projectPath) {
  // Results of any earlier compile are cleared first, so a failed compile leaves m_ok false.
  m_errors.clear();
  m_warnings.clear();
  m_scripts.clear();
  m_ok = false;
  m_projectFile = projectPath;
  std::string text;
  if (!m_reader(projectPath, text)) {
    m_errors.push_back({projectPath, 0, 0, "cannot read the project file"});
    return false;
  }
  // Same path and identical text reuse the parsed declarations and their warnings. CheckVariables
  // still runs each time, because it also depends on the data tree.
  if (m_projectParsed && projectPath == m_parsedPath && text == m_parsedText) {
    m_warnings = m_projectWarnings;
  } else {
    ForgetProject();
    if (!ParseProject(projectPath, text)) return false;
    m_projectParsed = true;
    m_parsedPath = projectPath;
    m_parsedText = std::move(text);
    // The snapshot is taken before CheckVariables, so the cached warnings do not get its warnings
    // twice.
    m_projectWarnings = m_warnings;
  }
  CheckVariables();
  if (m_scriptDecls.empty()) {
    m_errors.push_back({projectPath, 1, 1, "the project lists no script"});
    return false;
  }

  // Script files are found relative to the project file's folder.
  const fs::path base = fs::path(projectPath).parent_path();
  for (const SScriptDecl& decl : m_scriptDecls) {
    const std::string path = (base / decl.file).generic_string();
    std::string source;
    if (!m_reader(path, source)) {
      m_errors.push_back({projectPath, decl.at.line, decl.at.column, "cannot read the script source '" + path + "'"});
      continue;
    }
    // Errors are counted per script, so one failing script does not stop the others from being
    // checked.
    std::size_t before = m_errors.size();
    const STokenList tokens = CSourceLexer::Tokenise(path, source, m_errors);
    if (m_errors.size() != before) continue;
    SCompiled compiled;
    compiled.name = decl.name;
    compiled.source = fs::path(decl.file).generic_string();
    // The final argument is true only for the script named "sys".
    CScriptParser parser(*this, path, tokens.tokens, m_errors, m_warnings, decl.name == "sys");
    parser.Parse(compiled);
    if (m_errors.size() != before) continue;
    // "sys" has its own capacity; every other script gets the default.
    const std::size_t room = decl.name == "sys" ? script::kSystemCapacity : script::kDefaultCapacity;
    if (compiled.words.size() > room) {
      m_errors.push_back({path, 1, 1, "the compiled script has " + std::to_string(compiled.words.size()) +
                                          " words, more than the interpreter's " + std::to_string(room)});
      continue;
    }
    m_scripts.push_back(std::move(compiled));
  }
  // Scenes are resolved only after every script has compiled, because their entries come from the
  // compiled scripts.
  if (!m_errors.empty()) return false;
  ResolveScenes();
  m_ok = m_errors.empty();
  return m_ok;
}

std::vector<std::uint8_t> CScriptCompiler::SptBytes(const SCompiled& script) const {
  return LittleEndian(script.words, m_mask);
}

std::vector<std::uint8_t> CScriptCompiler::LineTable(const SCompiled& script) const {
  // The path as the project gives it, or only the file's name when that is too long.
  std::string source = script.source;
  // A path longer than the limit keeps only its file name.
  if (source.size() > CSourceLines::kMaxNameBytes) source = fs::path(source).filename().generic_string();
  return CSourceLines::Encode({source}, script.lines, script.codeWords, script.words.data(), script.words.size());
}

std::string CScriptCompiler::JoinCells(const std::vector<std::string>& cells) {
  // A comma after a cell is eaten with the separator, so ",\r\n" between cells keeps empty
  // cells in place; a leading empty cell needs one more comma in front.
  std::string s;
  // Example: cells "", "a", "" give ",\r\n,\r\na,\r\n\r\n".
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i > 0 || cells[i].empty()) s += ",\r\n";
    s += cells[i];
  }
  return s + "\r\n";
}

namespace {

std::string ToSjis(const std::string& utf8) {
  std::string bad;
  // Conversion failures are dropped here; ParseProject has already checked names through cellName.
  return CSjisText::FromUtf8(utf8, bad);
}

std::string PairList(const std::vector<CScriptCompiler::SCall>& calls) {
  std::string s;
  // One line per call: the name, a space, then the arity.
  for (const auto& c : calls) s += ToSjis(c.name) + " " + std::to_string(c.arity) + "\r\n";
  return s;
}

}  // namespace

std::string CScriptCompiler::VarList() const {
  std::vector<std::string> cells;
  // There is one cell per number up to the highest declared, and gaps stay empty. Example:
  // variables 0 and 3 give four cells, with cells 1 and 2 empty.
  if (!m_varByNumber.empty()) cells.resize(static_cast<std::size_t>(m_varByNumber.rbegin()->first) + 1);
  for (const auto& [n, name] : m_varByNumber) cells[static_cast<std::size_t>(n)] = ToSjis(name);
  return JoinCells(cells);
}

std::string CScriptCompiler::CommandList() const { return PairList(m_commands); }
std::string CScriptCompiler::FunctionList() const { return PairList(m_functions); }

std::string CScriptCompiler::ProjectList() const {
  std::string s;
  // Names go in declaration order, so each line's place matches the script number used in the
  // scene data.
  for (const SScriptDecl& d : m_scriptDecls) s += d.name + "\r\n";
  return s;
}

std::vector<std::uint8_t> CScriptCompiler::SceneData() const {
  // Word 0 holds the total size in bytes, filled in once all words are in place, and word 1 is the
  // group count. Example: one group with one scene of one segment makes 6 words, so word 0 is 24.
  std::vector<std::uint32_t> words = {0, static_cast<std::uint32_t>(m_sceneWords.size())};
  for (const auto& group : m_sceneWords)
    for (std::int32_t w : group) words.push_back(static_cast<std::uint32_t>(w));
  words[0] = static_cast<std::uint32_t>(words.size() * 4);
  // A mask of 0 leaves the scene data unscrambled.
  return LittleEndian(words, 0);
}

bool CScriptCompiler::Write(const std::string& sptDir, const std::string& kvrdirDir, std::string& error) const {
  if (!m_ok) {
    error = "nothing to write: the project did not compile";
    return false;
  }
  std::error_code ec;
  // Errors here are not checked; a folder that could not be made shows up as a failed write.
  fs::create_directories(sptDir, ec);
  fs::create_directories(kvrdirDir, ec);
  // Writes to a ".tmp" file and then renames it, so a failed write leaves the previous file in
  // place.
  auto put = [&](const fs::path& path, const void* data, std::size_t size) {
    fs::path tmp = path;
    tmp += ".tmp";
    {
      std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
      out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
      // flush reports a failed write; the stream closes at the end of the block, before the
      // rename.
      if (!out.flush()) {
        error = "cannot write " + tmp.string();
        return false;
      }
    }
    fs::rename(tmp, path, ec);
    if (ec) {
      error = "cannot write " + path.string() + ": " + ec.message();
      return false;
    }
    return true;
  };
  for (const SCompiled& s : m_scripts) {
    std::vector<std::uint8_t> bytes = SptBytes(s);
    // The first failure ends Write, and files already written stay in place.
    if (!put(fs::path(sptDir) / (s.name + ".spt"), bytes.data(), bytes.size())) return false;
    // A table that cannot be written leaves none, not one of an earlier compile.
    const fs::path table = fs::path(sptDir) / (s.name + ".lin");
    bytes = LineTable(s);
    // An empty table means none is written, and the one left by an earlier compile is removed.
    if (bytes.empty()) fs::remove(table, ec);
    else if (!put(table, bytes.data(), bytes.size())) return false;
  }
  const std::pair<const char*, std::string> lists[] = {
      {"var.txt", VarList()}, {"command.txt", CommandList()}, {"function.txt", FunctionList()}, {"project.txt", ProjectList()}};
  for (const auto& [name, text] : lists)
    if (!put(fs::path(kvrdirDir) / name, text.data(), text.size())) return false;
  std::vector<std::uint8_t> scenes = SceneData();
  return put(fs::path(kvrdirDir) / "scene.dat", scenes.data(), scenes.size());
}
