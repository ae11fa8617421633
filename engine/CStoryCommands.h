#pragma once
// Carries out what the story's scripts ask for: each command of the command table, and what the
// runner's results mean for the game (a game screen opens, the story ends, a replay ends).
#include <map>
#include <set>
#include <string>

#include "script/CScriptTarget.h"

class CDataLists;
class CFramePacer;
class CInputState;
class CModeTable;
class CGame;
class CScriptRunner;
class CSettings;
class CSoundSystem;
class CStage;
class CTextOut;
class CVariableStore;
struct SStoryState;

class CStoryCommands : public CScriptTarget {
 public:
  struct SParts {
    CModeTable& modes;
    CStage& stage;
    CSoundSystem& sound;
    CSettings& settings;
    CVariableStore& variables;
    CFramePacer& pacer;
    const CInputState& input;
    const CDataLists& lists;
    SStoryState& state;
  };
  explicit CStoryCommands(const SParts& parts) : m_parts(parts) {}
  // The runner is made after this object, with it as its target.
  void SetRunner(CScriptRunner& runner) { m_runner = &runner; }
  // The game, built after the commands, prepares the screens its commands open.
  void SetGame(CGame& game) { m_game = &game; }
  // Where every shown message goes out as plain text (optional).
  void SetTextOut(CTextOut& textOut) { m_textOut = &textOut; }

  void Text(const SCommandCall& call) override;
  void Wait(const SCommandCall& call) override;
  void Overlap(const SCommandCall& call) override;
  void Choices(const SCommandCall& call) override;
  void Music(const SCommandCall& call) override;
  void Voice(const SCommandCall& call) override;
  void SoundEffect(const SCommandCall& call) override;
  void Capture(const SCommandCall& call) override;
  void ResetLayers(const SCommandCall& call) override;
  void LayerEffect(const SCommandCall& call) override;
  void ResetLayer(const SCommandCall& call) override;
  void LoadPicture(const SCommandCall& call) override;
  void LayerRect(const SCommandCall& call) override;
  void HideWindow(const SCommandCall& call) override;
  void CgSeen(const SCommandCall& call) override;
  void MarkScene(const SCommandCall& call) override;
  void SceneSeen(const SCommandCall& call) override;
  void VoiceDone(const SCommandCall& call) override;
  void LoadScript(const SCommandCall& call) override;

  bool OpenGameScreen(int command, int screen) override;
  void EndGame() override;
  void EndReplay() override;
  void SystemScriptRestarted() override;

  // How many times a game command came whose screen this game does not have (the story went on
  // without it).
  [[nodiscard]] int UnbuiltCommandCount(int command) const;
  // Logs the commands issued and the game commands that found no screen (at exit, --verbose).
  void LogSummary() const;

 private:
  // Hands the choices to the choice screen: four places; answers beyond them are left out.
  void OfferChoices(int count, const char* const* texts, int choiceNumber);
  // A diagnostic line for a sound command that could not play: what, and the command's source
  // line; once for each command, so a loop does not repeat it.
  void TellFailure(const std::string& what, const SCommandCall& call);

  SParts m_parts;
  CScriptRunner* m_runner = nullptr;
  CGame* m_game = nullptr;
  CTextOut* m_textOut = nullptr;
  std::map<int, int> m_unbuiltCommands;  // game command number -> times it came
  std::set<std::string> m_toldFailures;
};
