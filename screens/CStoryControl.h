#pragma once
// The story's flow as the screens drive it: letting the script run on, answering a choice,
// starting and resuming a game, scene replay, and the story's backlog and message window.

class CStoryControl {
 public:
  virtual ~CStoryControl() = default;
  // Lets the script run on in the next frame's script step (or holds it).
  virtual void SetScriptRunning(bool running) = 0;
  // Ends fast-forwarding.
  virtual void HoldScript() = 0;
  // Sends the story to the case of a choice's answer.
  virtual void JumpToCase(int value) = 0;
  [[nodiscard]] virtual bool IsReplaying() const = 0;
  virtual void SetReplayMode(bool on) = 0;
  // Replays the scene the scene gallery chose; false when it cannot be started.
  virtual bool StartReplay() = 0;
  // The story screen (message or choice) a save records and a load returns to.
  virtual void SetResumeMode(int mode) = 0;
  // Starts the story from its beginning; quiet also stops the music and the voice.
  virtual void StartGame(bool quiet) = 0;
  // Enters the story screen again after a menu or a load.
  virtual void ReturnToGame() = 0;
  // Notes the time the game was started.
  virtual void FormatNow() = 0;
  virtual void AddBacklogText(const char* text, int red, int green, int blue) = 0;
  virtual void RecolourBacklogLine(int linesBack, int red, int green, int blue) = 0;
  virtual void ShowMessageWindow(bool show) = 0;
  // The name of a story script by its number in the project list; null when there is none.
  [[nodiscard]] virtual const char* ScriptName(int number) const = 0;
};
