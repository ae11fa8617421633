#pragma once
// Compiles one script source into the words of an spt file.
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "script/CSourceLines.h"
#include "tools/scriptc/CExprCompiler.h"
#include "tools/scriptc/CScriptCompiler.h"
#include "tools/scriptc/CTokenCursor.h"

class CScriptParser {
 public:
  // The system script runs for the whole game; game commands do nothing there.
  CScriptParser(const CScriptCompiler& project, std::string file, const std::vector<SToken>& tokens,
                std::vector<SDiagnostic>& errors, std::vector<SDiagnostic>& warnings, bool systemScript = false);

  // The message window prints its lines in cells of 24 + 1 pixels into a line 640 pixels wide.
  static constexpr int kWindowCells = 640 / (24 + 1);
  // The cells the widest line of one Shift-JIS message line takes in the window, with the names
  // a new system file holds; the printer keeps 50 cells at most, so 50 means 50 or more.
  static int LineCells(const std::string& sjis);

  // Parses the whole source; the result is complete only when no error was recorded.
  void Parse(CScriptCompiler::SCompiled& out);

 private:
  struct SLabel {
    std::string name;
    int position = 0;
    SToken at;
  };
  struct SFixup {
    std::size_t word;
    std::string label;
    SToken at;
  };

  void Statements(bool inBlock, const SToken& opener);
  void Statement();
  void Block();
  void IfChain();
  void Choice();
  void Message(std::uint32_t op);
  void SpeakerLine();
  void GameCall(const CScriptCompiler::SCall& call, int number, bool command);
  void Layer();
  bool RectValues(std::vector<std::int32_t>& into);
  void Music();
  void VoiceCommand();

  // The operand words of the expression that starts here, valid until the next call.
  const std::vector<std::uint32_t>& Expression();
  std::int32_t ConstInt(const char* what);
  // `at`, when given, receives where each value was written.
  std::vector<std::int32_t> ConstList(const char* what, std::size_t atLeast, std::vector<SToken>* at = nullptr);
  int NameRef(const SToken& at, std::string_view utf8);
  std::string FileNameArg(const char* what, SToken& at);
  std::string TextLines(std::vector<std::string>& lines);
  std::string Sjis(const SToken& at, std::string_view utf8);
  void Warn(const SToken& at, const std::string& message);
  void CheckLayerNumber(const SToken& at, std::int32_t layer);
  // Music (or sound) n against the data tree's list and files, when the compiler has the tree.
  void CheckListed(const SToken& at, std::int32_t n, bool music);
  void CheckVoice(const SToken& at, const std::string& name);
  void CheckWidth(const SToken& at, const std::string& sjis, bool speaker);
  void CheckEffectKind(const std::vector<std::int32_t>& values, const std::vector<SToken>& at);
  // The look-ahead over a choice's answers (after its '{'); false, with the error, when an
  // answer's block is left open where the next answer starts.
  bool FindAnswers(std::vector<SToken>& answers);
  void DefineLabel(std::vector<SLabel>& table, const SToken& name);
  CExprCompiler::SName Resolve(std::string_view name) const;

  // Operands given in place ({a, b}) need no vector of their own.
  std::size_t Emit(std::uint32_t cls, std::uint32_t op, std::initializer_list<std::uint32_t> operands = {}) {
    return Emit(cls, op, operands.begin(), operands.size());
  }
  std::size_t Emit(std::uint32_t cls, std::uint32_t op, const std::vector<std::uint32_t>& operands) {
    return Emit(cls, op, operands.data(), operands.size());
  }
  std::size_t Emit(std::uint32_t cls, std::uint32_t op, const std::uint32_t* operands, std::size_t count);
  std::size_t OpenBlock();
  void CloseBlock(std::size_t open);

  const CScriptCompiler& m_project;
  CTokenCursor m_cur;
  CExprCompiler m_expr;                 // one for every expression: its node list is reused
  std::vector<std::uint32_t> m_operand;  // what Expression() gives
  std::vector<SDiagnostic>& m_errors;
  std::vector<SDiagnostic>& m_warnings;
  std::vector<std::uint32_t> m_code;
  std::vector<std::string> m_messages;  // Shift-JIS
  std::vector<std::string> m_names;     // Shift-JIS
  std::map<std::string, int, std::less<>> m_nameIndex;
  std::vector<SLabel> m_labels, m_scenes;
  std::vector<SFixup> m_fixups;
  // The source line the instructions emitted now come from, and the line table so far: a run
  // for each change of line (see CSourceLines).
  int m_line = 0;
  std::vector<CSourceLines::SRun> m_runs;
  std::map<std::string, std::int64_t, std::less<>> m_consts;
  int m_choices = 0;
  int m_blockDepth = 0;  // blocks open around the statement being parsed
  bool m_systemScript = false;
};
