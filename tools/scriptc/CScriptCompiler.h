#pragma once
// Compiles a project (a project file naming the scripts, variables, game commands and
// functions, constants and scene groups) into spt files and the kvrdir lists.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "script/CSourceLines.h"
#include "tools/scriptc/CDataTreeIndex.h"
#include "tools/scriptc/CSourceLexer.h"

class CScriptCompiler {
 public:
  // Reads a source file; false when it cannot be read.
  using SourceReader = std::function<bool(const std::string& path, std::string& text)>;

  struct SCompiled {
    std::string name;
    std::vector<std::uint32_t> words;  // unscrambled
    std::map<std::string, int> sceneEntries;
    // The source file (as the project names it, relative to the project file) and the line of
    // every instruction below codeWords, for the line table.
    std::string source;
    std::vector<CSourceLines::SRun> lines;
    std::uint32_t codeWords = 0;
  };

  explicit CScriptCompiler(SourceReader reader = {});

  void SetMask(std::uint32_t mask) { m_mask = mask; }
  // With the game's data tree the compiler also warns about music and sound numbers beyond its
  // lists and about pictures, music and sounds it does not hold.
  bool UseDataTree(const std::string& dir, std::string& error) { return m_data.Load(dir, error); }
  void UseDataTree(CDataTreeIndex data) { m_data = std::move(data); }

  // Compiles the project file and every script it lists. Scripts live beside the project
  // file as NAME.ors unless the declaration gives a file. A compiler can compile again: the
  // project's declarations are kept while the project file reads the same.
  bool Compile(const std::string& projectPath);
  const std::vector<SDiagnostic>& Errors() const { return m_errors; }
  std::string ErrorText() const;
  // What compiles but cannot work as written; warnings never fail a compile.
  const std::vector<SDiagnostic>& Warnings() const { return m_warnings; }
  std::string WarningText() const;

  // Results (valid after a successful Compile).
  const std::vector<SCompiled>& Scripts() const { return m_scripts; }
  std::vector<std::uint8_t> SptBytes(const SCompiled& script) const;  // scrambled, little-endian
  // spt\NAME.lin: the source line of each instruction (see CSourceLines); empty when the table
  // cannot be written (a source path longer than 255 bytes, a line beyond 16,777,215).
  std::vector<std::uint8_t> LineTable(const SCompiled& script) const;
  std::string VarList() const;       // kvrdir\var.txt
  std::string CommandList() const;   // kvrdir\command.txt
  std::string FunctionList() const;  // kvrdir\function.txt
  std::string ProjectList() const;   // kvrdir\project.txt
  std::vector<std::uint8_t> SceneData() const;  // kvrdir\scene.dat

  // Writes spt/NAME.spt files with their line tables spt/NAME.lin and the kvrdir lists; nothing is
  // written after a failed Compile.
  bool Write(const std::string& sptDir, const std::string& kvrdirDir, std::string& error) const;

  // The cells of a text list joined so that the list reader gives them back, empty ones included.
  static std::string JoinCells(const std::vector<std::string>& cells);

  struct SCall {
    std::string name;
    int arity = 0;
  };
  // Where a declaration stands, kept after the project's tokens (and their texts) are gone.
  struct SPlace {
    int line = 0, column = 0;
    SPlace() = default;
    SPlace(const SToken& t) : line(t.line), column(t.column) {}  // NOLINT: taken from tokens
  };
  struct SSegment {
    std::string entry;
    bool flagged = true;
    SPlace at;
  };
  struct SScene {
    std::string script;
    bool marked = false;
    std::vector<SSegment> segments;
    SPlace at;
  };
  struct SScriptDecl {
    std::string name, file;
    SPlace at;
  };

 private:
  friend class CScriptParser;
  bool ParseProject(const std::string& path, const std::string& text);
  void ForgetProject();
  void ResolveScenes();
  // Variables whose numbers the engine uses itself; the easy-mode flag with the data tree.
  void CheckVariables();
  bool HasCommand(std::string_view name) const;

  SourceReader m_reader;
  std::uint32_t m_mask;
  std::vector<SDiagnostic> m_errors, m_warnings;
  CDataTreeIndex m_data;
  std::string m_projectFile;

  // What the declarations below were parsed from, and the warnings that parse gave.
  bool m_projectParsed = false;
  std::string m_parsedPath, m_parsedText;
  std::vector<SDiagnostic> m_projectWarnings;

  std::vector<SScriptDecl> m_scriptDecls;
  std::map<std::string, int, std::less<>> m_scriptIndex;
  std::map<std::string, int, std::less<>> m_vars;  // name -> number
  std::map<int, std::string> m_varByNumber;
  std::map<int, SPlace> m_varPlaces;  // where each number was declared
  std::vector<SCall> m_commands, m_functions;
  std::map<std::string, std::int64_t, std::less<>> m_consts;
  std::vector<std::vector<SScene>> m_sceneGroups;
  std::vector<std::vector<std::int32_t>> m_sceneWords;  // resolved records per group

  std::vector<SCompiled> m_scripts;
  bool m_ok = false;
};
