#pragma once
// The one concrete engine: carries out the script's commands, adds the game's own members and
// overlays, builds every screen and steps the frame.
#include <map>

#include "engine/CEngine.h"

class CGame : public CEngine {
 public:
  CGame(HWND window, HINSTANCE instance, CSystemFile* systemFile, int width, int height, int depth);
  ~CGame() override;

  int SystemCommand(int code, int count, const std::int32_t* words, const char* text) override;
  int GameCommand(int number, int count, const std::int32_t* values) override;
  int GameFunction(int number, int count, const std::int32_t* values) override;
  int HitMenuButton(int x, int y) override;
  int HitSceneButton(int x, int y) override;
  void ResetGameScreens() override;
  void PlaySystemSound(int index) override;

  // The game screens that game commands open (engine/CGameScript.cpp).
  int GameCommandMode(int number) const;

  // One frame, given the milliseconds since the previous one.
  void StepFrame(int elapsedMs);
  void ReleaseGameObjects();

  // How many system commands the scripts issued, and how many times a game command came whose
  // screen this game does not have (the story went on without it); both summed up at exit with
  // --verbose.
  int CommandCount() const { return m_commandCount; }
  int UnbuiltCommandCount(int number) const;
  int LastGameCommand() const { return m_gameCommand; }
  int GameCommandArgument(int i) const { return (i >= 0 && i < m_argumentCount) ? m_arguments[i] : 0; }
  int GameCommandArgumentCount() const { return m_argumentCount; }

  // Numbers of the game's four commands in command.txt.
  int BattleCommand() const { return m_battleCommand; }
  int BreedCommand() const { return m_breedCommand; }
  int PrintDateCommand() const { return m_printDateCommand; }
  int SelectPlaceCommand() const { return m_selectPlaceCommand; }

 private:
  void RunScript() override;
  // Acts on one result of the scenario interpreter; false when the frame's script step must stop.
  bool ActOnResult(int result);
  void CreateScreens();
  // Frame steps 5 to 7 (engine/CGameOverlays.cpp): the menu, scene-back and calendar overlays,
  // the message wait cursor and the game's own mouse pointer.
  void DrawOverlays();
  void DrawWaitCursor();
  void DrawPointer();
  // The game's fixed sounds (engine/CGameAudio.cpp).
  void CreateGameSounds();
  void ReleaseGameSounds();

  int m_battleCommand = 0, m_breedCommand = 0, m_printDateCommand = 0, m_selectPlaceCommand = 0;
  int m_easyModeVar = -1, m_daysLeftVar = -1, m_showDaysLeftVar = -1;
  int m_commandCount = 0;
  std::map<int, int> m_unbuiltCommands;  // game command number -> times it came
  bool m_released = false;

  // --- sound subsystem members (engine/CGameAudio.cpp) ---
 public:
  // The game's fixed sounds: index 0..3 of the battle sounds ("sys\kougeki_bt", "sys\critical",
  // "sys\miss", "sys\damage"; 4..6 count as 1..3), a loose "sys\<name>" through the voice player,
  // and any player at the effect-sound level (index -1 only stops it).
  void PlayBattleSound(int index);
  void PlaySysFile(const char* name);
  void PlayAtSoundLevel(CSoundPlayer* player, int index);
  CSoundPlayer* GetSystemSoundPlayer(int index) const { return (index >= 0 && index < 4) ? m_systemSounds[index] : nullptr; }
  CSoundPlayer* GetBattleSoundPlayer(int index) const { return (index >= 0 && index < 4) ? m_battleSounds[index] : nullptr; }

 private:
  CSoundPlayer* m_battleSounds[4] = {};
  CSoundPlayer* m_systemSounds[4] = {};

  // --- overlay members (engine/CGameOverlays.cpp) ---
  enum OverlayPictureIndex {
    kPicMouse, kPicMenuBase1, kPicMenuBase3, kPicMenuBase2, kPicMenuButton, kPicSceneBack,
    kPicCldMonth, kPicCldDay, kPicCldWeek, kPicMesCur, kPicMesCur2, kOverlayPictureCount
  };
  // The overlay's interface picture, fetched on first use.
  CPicture* OverlayPicture(int which);
  void DrawMenuCorner();
  static bool OnButton(CPicture* picture, int x, int y);
  CPicture* m_overlayPictures[kOverlayPictureCount] = {};
};
