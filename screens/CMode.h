#pragma once
// The base of every screen. One object per mode number lives for the whole run; the engine asks
// the current one for its result and lets it draw every frame.
#include <memory>
#include <string>

#include "screens/FocusTarget.h"
#include "screens/ScreenServices.h"

class CBacklog;
class CChoiceList;
class CMessageWindow;
class CTextList;
struct SLayoutFile;

class CMode {
 public:
  explicit CMode(const SScreenServices& services);
  virtual ~CMode();
  CMode(const CMode&) = delete;
  CMode& operator=(const CMode&) = delete;

  // Called when the mode becomes current: a button already held does not count as a new press.
  void Enter();
  void SetParam(int value) { m_parameter = value; }
  // Per-frame logic: -1 to stay, or the number of the mode to switch to.
  virtual int Compute() = 0;
  virtual void Draw() = 0;
  virtual void OnEnter() = 0;
  virtual void Release() {}

  // Screens that take extra steps to catch up with a late frame report the steps they dropped.
  virtual int DroppedSteps() { return 0; }
  virtual void ResetStepCount() {}

  // Menus played with the keys or a pad: the screen fills the places the focus moves between
  // (the first is where it starts) and answers true; Escape then goes back as a right click
  // does. The story's screens keep their own keys and answer false.
  virtual bool ListFocusTargets(FocusTargets& out) {
    (void)out;
    return false;
  }
  // Left or Right on a focused target that holds a value (a slider): changes it, answers true.
  virtual bool AdjustFocused(int id, int direction) {
    (void)id, (void)direction;
    return false;
  }

  // Whether the game may be saved at this moment of the screen. A screen whose moment cannot be
  // rebuilt from what a save keeps answers false while it lasts.
  virtual bool MaySaveNow() const { return true; }

  // The story's own screens offer what the story and the saves need of them.
  virtual CMessageWindow* AsMessageWindow() { return nullptr; }
  virtual CChoiceList* AsChoiceList() { return nullptr; }
  virtual CBacklog* AsBacklog() { return nullptr; }

  int ModeNumber() const { return m_modeNumber; }
  int Param() const { return m_parameter; }

 protected:
  // Reads "init\<name>.xtx" as the screen's layout; a missing file is added to the problems
  // of the services the screen was built with, and the screen keeps its defaults.
  void ReadSettings(const char* name, int size);
  bool GetInt(int& out, const char* key) const;
  bool GetString(std::string& out, const char* key) const;
  // Whether the left (0) or right (1) button went down this frame.
  bool ButtonWentDown(int button) const;

  CPicture* m_workPicture = nullptr;
  CPicture* m_workPicture2 = nullptr;
  CInputState* m_input = nullptr;
  CModeControl* m_modes = nullptr;
  CProblemList* m_problems = nullptr;
  std::unique_ptr<CTextList> m_layout;
  int m_parameter = 0;
  int m_modeNumber = -1;

 private:
  // Says in the diagnostic lines when the screen asks for a key its layout's key list lacks.
  void CheckKnownKey(const char* key) const;

  const SLayoutFile* m_layoutKeys = nullptr;  // every key the screen may read from its layout
};
