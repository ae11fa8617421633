#pragma once
// The story's flow across the services: starting a game, returning to the story screen after a
// menu or a load, scene replay, the message bookkeeping a save keeps, and the story's backlog and
// message window as the screens reach them.
#include "screens/CStoryControl.h"

class CFramePacer;
class CGame;
class CGalleries;
class CModeTable;
class CScriptRunner;
class CSoundSystem;
class CStage;
class CTextOut;
class CVariableStore;

// What the message and choice screens showed, as a save records it.
struct SStoryState {
  // The story screen (9 choices, 10 text) a save returns to.
  int resumeMode = 10;
  // The numbers of the last text and choices commands.
  int messageNumber = 0, choiceNumber = 0;
  int messageValue = 30;
  int lineCount = 0, choiceCount = 0;
};

class CStory : public CStoryControl {
 public:
  struct SParts {
    CScriptRunner& runner;
    CVariableStore& variables;
    CModeTable& modes;
    CStage& stage;
    CSoundSystem& sound;
    CFramePacer& pacer;
    CGame& game;
    CGalleries& galleries;
    SStoryState& state;
  };
  explicit CStory(const SParts& parts) : m_parts(parts) {}
  // Where the message shown again after a load goes out as plain text (optional).
  void SetTextOut(CTextOut* textOut) { m_textOut = textOut; }

  // --- CStoryControl ---
  void SetScriptRunning(bool running) override;
  void HoldScript() override;
  void JumpToCase(int value) override;
  [[nodiscard]] bool IsReplaying() const override;
  void SetReplayMode(bool on) override;
  bool StartReplay() override;
  void SetResumeMode(int mode) override { m_parts.state.resumeMode = mode; }
  void StartGame(bool quiet) override;
  void ReturnToGame() override;
  void FormatNow() override;
  void AddBacklogText(const char* text, int red, int green, int blue) override;
  void RecolourBacklogLine(int linesBack, int red, int green, int blue) override;
  void ShowMessageWindow(bool show) override;
  const char* ScriptName(int number) const override;

  // Starts the story at once, as the title's new-game button does (for authors and tests).
  void StartNewGameAtBoot();

  [[nodiscard]] const SStoryState& State() const { return m_parts.state; }
  // The local time FormatNow wrote ("_" before).
  [[nodiscard]] const char* DateString() const { return m_dateString; }

 private:
  SParts m_parts;
  CTextOut* m_textOut = nullptr;
  char m_dateString[256] = "_";
};
