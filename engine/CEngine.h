#pragma once
// The composition root: builds every service and screen of the running game once, in order,
// wires each to the few peers it uses, runs the frame step and routes the window's messages.
// Everything else lives in the services (see docs/architecture.md).
#include <cstdint>
#include <memory>

#include "engine/CStory.h"
#include "platform/CProblemList.h"
#include "platform/WinDefs.h"
#include "screens/ScreenServices.h"

class CBackButton;
class CBattleDrawing;
class CDataLists;
class CDebugPanel;
class CFont;
class CFramePacer;
class CGalleries;
class CGame;
class CInput;
class CInputState;
class CKeyFocus;
class CModeTable;
class CQuickSave;
class COnScreenNotes;
class CScreenshots;
class CSavedGame;
class CSceneTable;
class CScriptRunner;
class CSettings;
class CSlotHolder;
class CSoundSystem;
class CStage;
class CStoryCommands;
class CSystemFile;
class CSystemPictures;
class CTextOut;
class CTextPrinter;
class CVariableStore;
class CWindowModes;
class UpDownButtonGroup;

class CEngine {
 public:
  CEngine(HWND window, HINSTANCE instance, CSystemFile* systemFile, int width, int height, int depth);
  ~CEngine();
  CEngine(const CEngine&) = delete;
  CEngine& operator=(const CEngine&) = delete;

  // One frame, given the milliseconds since the previous one.
  void StepFrame(int elapsedMs);
  // Every window message the window procedure does not answer itself.
  LRESULT HandleWindowMessage(HWND window, std::uint32_t message, WPARAM wParam, LPARAM lParam);
  // Whether the player is in a story (not at the title, the extras or a replay), where quitting
  // loses what was not saved.
  [[nodiscard]] bool IsStoryInProgress() const;
  // Asks once before a quit that would lose a story in progress; true to quit. Never asks headless.
  [[nodiscard]] bool ConfirmQuit() const;
  // Keeps the system variables and names in the system file and closes the CD; from then on
  // StepFrame does nothing.
  void PrepareClose();
  [[nodiscard]] bool IsClosing() const { return m_closing; }
  // The end of the frame's mode switch (the logo screen, once left, zeroes the pacing).
  void SwitchMode();
  // Logs the script summary and lets go of the game's sounds and menu parts before the engine
  // goes.
  void ReleaseGameObjects();

  // --- The services ---
  CModeTable& Modes() const { return *m_modes; }
  CFramePacer& Pacer() const { return *m_pacer; }
  CInputState& Input() const { return *m_inputState; }
  CInput& InputHandler() const { return *m_input; }
  CKeyFocus& KeyFocus() const { return *m_keyFocus; }
  CWindowModes& Window() const { return *m_window; }
  CSettings& Settings() const { return *m_settings; }
  const CDataLists& Lists() const { return *m_lists; }
  CSceneTable& SceneTable() const { return *m_sceneTable; }
  CVariableStore& Variables() const { return *m_variables; }
  CScriptRunner& Runner() const { return *m_runner; }
  CStoryCommands& Commands() const { return *m_commands; }
  CStory& Story() const { return *m_story; }
  CStage& Stage() const { return *m_stage; }
  CSoundSystem& Sound() const { return *m_sound; }
  CGalleries& Galleries() const { return *m_galleries; }
  CGame& Game() const { return *m_game; }
  CDebugPanel& Debug() const { return *m_debug; }
  CSavedGame& SavedGame() const { return *m_savedGame; }
  CSystemPictures& Pictures() const { return *m_pictures; }
  CFont& Font() const { return *m_font; }
  CTextPrinter& TextPrinter() const { return *m_printer; }
  // Short notes over the picture: Notes().Show("Saved to slot 3").
  COnScreenNotes& Notes() const { return *m_notes; }
  // F10 and Print Screen: the picture as a PNG, and a note saying where it went.
  void TakeScreenshot();
  // A note from a service, in Shift-JIS like every message: on screen and in the log.
  void ShowNote(const std::string& sjisText);
  CSlotHolder& SlotHolder() const { return *m_slotHolder; }
  CQuickSave& QuickSave() const { return *m_quickSave; }
  // Every shown message as plain text: the stream, the clipboard (F8) and speech.
  CTextOut& TextOut() const { return *m_textOut; }
  // What every screen is built with.
  const SScreenServices& ScreenServices() const { return m_services; }

 private:
  // Starts and ends the graphics module's shared buffers around everything that draws.
  struct SGraphicsSession {
    SGraphicsSession(int width, int height);
    ~SGraphicsSession();
  };

  // The variables the engine and the game look up by name; a missing one is a problem.
  int FindVariable(const char* name);
  // Shows the errors met so far, in order, and forgets them; the missing files and variables are
  // kept for one notice at the last call.
  void ReportProblems(bool last);
  void CreateScreens();
  void HandleKeyDown(int key, LPARAM lParam);
  // Alt+Enter switches full screen (as F12 does); true when the key was taken for that.
  bool HandleAltKeys(std::uint32_t message, int key);
  // The window shows the system colour until the first frame is presented.
  void PaintInitializing();

  SGraphicsSession m_graphics;
  // What the data files, the lists and the screens' layouts lacked while the engine was built;
  // a screen installed after the constructor adds to it unseen.
  CProblemList m_problems;
  // Built in this order and torn down in the reverse one; each takes only those above it.
  // What the game reads and remembers.
  std::unique_ptr<CSettings> m_settings;
  std::unique_ptr<CDataLists> m_lists;
  std::unique_ptr<CVariableStore> m_variables;
  // The player and the window.
  std::unique_ptr<CInputState> m_inputState;
  std::unique_ptr<CInput> m_input;
  std::unique_ptr<CKeyFocus> m_keyFocus;  // the menus' arrows, Enter and Escape
  std::unique_ptr<CWindowModes> m_window;
  // Text, early enough to say "Initializing.." while the rest loads.
  std::unique_ptr<CFont> m_font;
  std::unique_ptr<CTextPrinter> m_printer;
  std::unique_ptr<COnScreenNotes> m_notes;
  std::unique_ptr<CScreenshots> m_screenshots;
  bool m_altHeld = false;
  // The scene, the screens' table and the pace of the frames.
  std::unique_ptr<CStage> m_stage;
  std::unique_ptr<CSceneTable> m_sceneTable;
  std::unique_ptr<CModeTable> m_modes;
  std::unique_ptr<CFramePacer> m_pacer;
  // Sound, then the interface pictures.
  std::unique_ptr<CSoundSystem> m_sound;
  std::unique_ptr<CSystemPictures> m_pictures;
  // Text out, before the story that feeds it.
  std::unique_ptr<CTextOut> m_textOut;
  // The story.
  SStoryState m_storyState;
  std::unique_ptr<CStoryCommands> m_commands;
  std::unique_ptr<CScriptRunner> m_runner;
  std::unique_ptr<CGalleries> m_galleries;
  std::unique_ptr<CGame> m_game;
  std::unique_ptr<CStory> m_story;
  std::unique_ptr<CDebugPanel> m_debug;
  bool m_authorKeys = false;  // F5 and the like: with --author or "debug666.txt"
  // The battle screen's animations, which the mode table's battle screen draws with.
  std::unique_ptr<CBattleDrawing> m_battleDrawing;
  // The menus' shared parts and the saved game.
  std::unique_ptr<CBackButton> m_backButton;
  std::unique_ptr<UpDownButtonGroup> m_scrollBar;
  std::unique_ptr<CSavedGame> m_savedGame;
  SScreenServices m_services;
  std::unique_ptr<CSlotHolder> m_slotHolder;
  std::unique_ptr<CQuickSave> m_quickSave;
  bool m_closing = false;
  bool m_released = false;
};
