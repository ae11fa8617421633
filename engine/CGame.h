#pragma once
// The game's own parts around the story: its overlays over the finished frame (the menu corner
// with its button, the scene-back button of a replay, the calendar plate, the message wait cursor
// and its own mouse pointer), the variables the game looks up by name, and the game screens'
// day-to-day state.
#include "screens/COverlayControl.h"

class CBattleMode;
class CBreedingMode;
class CCalendarMode;
class CInputState;
class CModeTable;
class CPicture;
class CScriptRunner;
class CSettings;
class CStage;
class CSystemPictures;
class CVariableStore;

class CGame : public COverlayControl {
 public:
  struct SParts {
    CStage& stage;
    const CInputState& input;
    CModeTable& modes;
    CVariableStore& variables;
    const CScriptRunner& runner;
    const CSettings& settings;
    CSystemPictures* pictures;
  };
  explicit CGame(const SParts& parts);

  // The variables the game looks up by name (-1 when var.txt lacks them); an easy flag that a
  // new game would clear is reported.
  void SetGameVariables(int easyMode, int daysLeft, int showDaysLeft, int optionOff);

  // --- COverlayControl ---
  void SetMenuRedraw(bool on) override { m_menuRedraw = on; }
  void SetSceneButtonRedraw(bool on) override { m_sceneButtonRedraw = on; }
  void SetCalendarRedraw(bool on) override { m_calendarRedraw = on; }
  bool HitMenuButton(int x, int y) override;
  bool HitSceneButton(int x, int y) override;
  void ShowWaitCursor(int x, int y, int frame) override;

  // --- The frame ---
  // The overlays asked for this frame, then the wait cursor and the pointer.
  void DrawOverlays();
  void DrawWaitCursor();
  void DrawPointer();
  // The end of a frame: the calendar plate is asked for anew each frame.
  void EndFrame() { m_calendarRedraw = false; }
  void ClearOverlayRequests() { m_menuRedraw = m_sceneButtonRedraw = m_calendarRedraw = false; }
  // Whether the game draws its own pointer (until then the player keeps the system's).
  [[nodiscard]] bool DrawsOwnPointer() const { return m_ownPointer; }

  // The story hides the menu on the message and choice screens when "オプションオフ" is set.
  [[nodiscard]] bool IsOptionOff() const;
  void SetOptionOff(bool off);
  // --- The game screens ---
  // The calendar, breeding and battle screens the game commands prepare (owned by the mode table;
  // whoever installs another screen under one of their numbers hands it here too).
  void SetGameScreens(CCalendarMode* calendar, CBreedingMode* breeding, CBattleMode* battle);
  // The game command's step before its screen opens: the calendar gets the date and the days
  // left, the breeding screen its care points, the battle its sides and pictures.
  void PrepareGameScreen(int screen);
  // The calendar shows the date variable and, when "残り日数表示" is set, "残り日数".
  void PrepareCalendar();
  // "イージーモードフラグ": read after a new game has cleared the story's variables.
  [[nodiscard]] bool IsEasyMode() const;
  // A new game: the breeding table starts again on the half the easy flag chooses.
  void ResetGameScreens(bool easy);

 private:
  enum OverlayPicture {
    kPicMouse, kPicMenuBase1, kPicMenuBase3, kPicMenuBase2, kPicMenuButton, kPicSceneBack,
    kPicCldMonth, kPicCldDay, kPicCldWeek, kPicMesCur, kPicMesCur2, kOverlayPictureCount
  };
  // The overlay's interface picture, fetched on first use.
  CPicture* Picture(int which);
  void DrawMenuCorner();
  void DrawCornerButton(int picture, bool hover);
  static bool OnButton(CPicture* picture, int x, int y);

  SParts m_parts;
  CPicture* m_pictures[kOverlayPictureCount] = {};
  bool m_menuRedraw = false, m_sceneButtonRedraw = false, m_calendarRedraw = false;
  bool m_menuHover = false, m_sceneButtonHover = false;
  bool m_waitCursorRequest = false;
  int m_waitCursorX = 0, m_waitCursorY = 0, m_waitCursorFrame = 0;
  bool m_ownPointer = false;
  int m_easyModeVar = -1, m_daysLeftVar = -1, m_showDaysLeftVar = -1, m_optionOffVar = -1;
  CCalendarMode* m_calendar = nullptr;
  CBreedingMode* m_breeding = nullptr;
  CBattleMode* m_battle = nullptr;
};
