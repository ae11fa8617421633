#pragma once
// Runs the story: owns the system interpreter (spt\sys.spt, which decides what the day brings)
// and the scenario interpreter (one story script at a time), is the host of both, dispatches
// their commands through the command table and acts on the results of every run. Whatever a
// command or a result does to the game goes to the CScriptTarget.
#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "script/CScriptHost.h"
#include "script/CScriptTarget.h"

class CDataLists;
class CSceneTable;
class CScriptVM;
class CVariableStore;

class CScriptRunner : public CScriptHost {
 public:
  // Both interpreters take the installation's scrambling mask; the system script is loaded.
  CScriptRunner(CVariableStore& variables, const CDataLists& lists, const CSceneTable* scenes,
                CScriptTarget& target);
  ~CScriptRunner() override;
  CScriptRunner(const CScriptRunner&) = delete;
  CScriptRunner& operator=(const CScriptRunner&) = delete;

  // --- CScriptHost ---
  int SystemCommand(int code, int count, const std::int32_t* words, const char* text) override;
  int GameCommand(int number, int count, const std::int32_t* values) override;
  int GameFunction(int number, int count, const std::int32_t* values) override;
  std::int32_t GetVar(int number) override;
  std::int32_t EvalVar(int number) override;
  void SetVar(int number, std::int32_t value) override;

  CScriptVM& SystemInterpreter() { return *m_system; }
  CScriptVM& ScenarioInterpreter() { return *m_scenario; }
  const CScriptVM& SystemInterpreter() const { return *m_system; }
  const CScriptVM& ScenarioInterpreter() const { return *m_scenario; }

  // Loads "spt\<name>.spt" into the scenario interpreter from its start and takes the script's
  // number from project.txt (0 when the list lacks it).
  bool LoadScenarioScript(const char* name);
  // The story script's name for a number of project.txt; nullptr when the list has none.
  [[nodiscard]] const char* ScriptName(int number) const;
  [[nodiscard]] int ScriptNumber() const { return m_scriptNumber; }
  void SetScriptNumber(int number) { m_scriptNumber = number; }
  // Continues the story at the case for `value` of the current case list; a failed search leaves
  // the story where it was.
  void JumpToCase(int value);

  // --- Running ---
  [[nodiscard]] bool IsRunning() const { return m_running; }
  void SetRunning(bool running) { m_running = running; }
  // Fast-forward: while set, a run goes on past the commands that would otherwise pause it.
  [[nodiscard]] bool IsFastForward() const { return m_fastForward; }
  void SetFastForward(bool on) { m_fastForward = on; }
  // Runs the scenario interpreter while the story is running, acting on each result.
  void RunFrame();
  // Both interpreters to their starts with empty call stacks, then one run of the system script.
  void Restart();
  // The frame number the trace lines carry.
  void CountFrame() { ++m_frame; }

  // --- Scene replay ---
  [[nodiscard]] bool IsReplaying() const { return m_replaying; }
  void SetReplaying(bool on) { m_replaying = on; }
  enum class EReplayStart { kStarted, kUnavailable, kBadScene, kScriptMissing };
  // Loads the scene's script and goes to its first segment; the story is set running.
  EReplayStart StartReplay(int group, int scene);
  // Goes to the next segment of the scene; false when none is left.
  bool NextReplaySegment();

  // --- The last game command or function ---
  [[nodiscard]] int LastGameCommand() const { return m_gameCommand; }
  [[nodiscard]] int LastGameFunction() const { return m_gameFunction; }
  [[nodiscard]] int ArgumentCount() const { return m_argumentCount; }
  [[nodiscard]] std::int32_t Argument(int i) const { return (i >= 0 && i < m_argumentCount) ? m_arguments[i] : 0; }
  // The number of a game command's row (see CommandTable) in command.txt.
  [[nodiscard]] int GameCommandNumber(const char* name) const;
  // The mode a game command number opens; -1 when it is none of the game's commands.
  [[nodiscard]] int GameCommandScreen(int number) const;
  // System commands the scripts issued so far.
  [[nodiscard]] int CommandCount() const { return m_commandCount; }

 private:
  // Acts on one result of the scenario interpreter; false when the frame's script step stops.
  bool ActOnResult(int result);
  int RunTraced(CScriptVM& vm, const char* tag);
  // Runs the story script, or answers what its absence means after the system script's result.
  int RunScenario(int systemResult);
  // The arguments of the last game command or function (at most 256).
  void KeepArguments(int count, const std::int32_t* values);
  void Trace(const std::string& line) const;
  // The interpreter whose run issues the commands now.
  const CScriptVM* Running() const;
  // Tells the player once that a script cannot be loaded or run, and why.
  void ReportFailure(const CScriptVM& vm, const char* path);

  CVariableStore& m_variables;
  const CDataLists& m_lists;
  const CSceneTable* m_scenes;
  CScriptTarget& m_target;
  std::unique_ptr<CScriptVM> m_system;
  std::unique_ptr<CScriptVM> m_scenario;
  int m_scriptNumber = 0;
  bool m_running = false;
  bool m_fastForward = false;
  bool m_replaying = false;
  int m_replayGroup = 0, m_replayScene = 0, m_replaySegment = 0;
  int m_gameCommand = 0, m_gameFunction = 0;
  int m_argumentCount = 0;
  std::int32_t m_arguments[256] = {};
  int m_dateFunction = 0;
  int m_commandCount = 0;
  const char* m_traceTag = "sys";
  long long m_frame = 0;
  std::set<std::string> m_reported;
};
