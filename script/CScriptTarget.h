#pragma once
// What the story's commands and the interpreters' results act on: the game around the scripts.
// The command table names one operation of this interface for every command; the script runner
// calls them, and the engine implements them.
#include <cstdint>

class CScriptVM;

// One command as the interpreter handed it over (see ScriptCodes.h for what each code carries).
struct SCommandCall {
  std::uint32_t code = 0;
  int count = 0;
  const std::int32_t* words = nullptr;
  const char* text = nullptr;
  const CScriptVM* vm = nullptr;  // the interpreter that issued it
  bool fastForward = false;       // the story is being fast-forwarded
};

class CScriptTarget {
 public:
  virtual ~CScriptTarget() = default;

  // --- System commands ---
  virtual void Text(const SCommandCall& call) = 0;
  virtual void Wait(const SCommandCall& call) = 0;
  virtual void Overlap(const SCommandCall& call) = 0;
  virtual void Choices(const SCommandCall& call) = 0;
  virtual void Music(const SCommandCall& call) = 0;
  virtual void Voice(const SCommandCall& call) = 0;
  virtual void SoundEffect(const SCommandCall& call) = 0;
  virtual void Capture(const SCommandCall& call) = 0;
  virtual void ResetLayers(const SCommandCall& call) = 0;
  virtual void LayerEffect(const SCommandCall& call) = 0;
  virtual void ResetLayer(const SCommandCall& call) = 0;
  virtual void LoadPicture(const SCommandCall& call) = 0;
  virtual void LayerRect(const SCommandCall& call) = 0;
  virtual void HideWindow(const SCommandCall& call) = 0;
  virtual void CgSeen(const SCommandCall& call) = 0;
  virtual void MarkScene(const SCommandCall& call) = 0;
  virtual void SceneSeen(const SCommandCall& call) = 0;
  virtual void VoiceDone(const SCommandCall& call) = 0;
  virtual void LoadScript(const SCommandCall& call) = 0;

  // --- Results of a run ---
  // A game command's screen: `screen` is the mode the command's row names. Answers true when
  // the story goes on at once (the game lacks that screen), false when the story waits for it.
  virtual bool OpenGameScreen(int command, int screen) = 0;
  // The system script asked for the title: the story ends.
  virtual void EndGame() = 0;
  // A replayed scene has no segment left.
  virtual void EndReplay() = 0;
  // The system script started over from its beginning.
  virtual void SystemScriptRestarted() = 0;
};
