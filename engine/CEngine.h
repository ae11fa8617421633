#pragma once
// The engine object: owns the window's screen, every picture and sound service, the scene layers,
// both script interpreters, the variables, the data lists, the table of screens, the input state
// and the frame bookkeeping. Screens and services reach each other only through its operations.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/CScriptHost.h"
#include "platform/WinDefs.h"

class CBackButton;
class CCdDrive;
class CEffectManager;
class CFont;
class CInputState;
class CMixer;
class CMode;
class CMusicPlayer;
class CPicture;
class CSceneTable;
class CSceneVoiceTable;
class CScreen;
class CScriptVM;
class CSlotHolder;
class UpDownButtonGroup;
class CSoundDevice;
class CSoundPlayer;
class CSpriteList;
class CSystemFile;
class CTextList;
class CTextPrinter;
class CVarNames;
class CSystemPictures;

class CEngine : public CScriptHost {
 public:
  static constexpr int kModeCount = 100;
  static constexpr int kVariableCount = 1000;
  static constexpr int kGroupCount = 11;
  static constexpr int kThumbnailBytes = 132 * 100 * 4;
  static constexpr int kMaxQueuedRects = 100;

  // Mode numbers.
  enum Mode {
    kModeNothing = 1,
    kModeLogo = 2,
    kModeTitle = 4,
    kModeLoad = 5,
    kModeSave = 6,
    kModeBackLog = 7,
    kModeListenBgm = 8,
    kModeSelectMessage = 9,
    kModePrintMessage = 10,
    kModeConfig = 12,
    kModeSystemMenu = 13,
    kModeOverrap = 14,
    kModeOmake = 15,
    kModeSelectCgChara = 16,
    kModeSelectCg = 17,
    kModeSelectScene = 18,
    kModeSelectSceneChara = 20,
    kModeCdError = 21,
    kModeSelectPlace = 22,
    kModePrintCg = 23,
    kModePrintCalendar = 30,
    kModeBattle = 50,
    kModeBreeding = 51,
  };

  // Volume kinds and setting kinds.
  enum { kVolumeMusic = 100, kVolumeSound = 101, kVolumeVoice = 102 };
  enum Setting {
    kSettingDirectSound = 0,
    kSettingOne = 1,
    kSettingSkipUnread = 2,
    kSettingMessageSpeed = 3,
    kSettingFullScreen = 4,
    kSettingCdMusic = 5,
    kSettingAutoMessage = 6,
  };

  CEngine(HWND window, HINSTANCE instance, CSystemFile* systemFile, int width, int height, int depth);
  ~CEngine() override;

  // --- Script host ----------------------------------------------------------------------------
  int SystemCommand(int code, int count, const std::int32_t* words, const char* text) override = 0;
  int GameCommand(int number, int count, const std::int32_t* values) override = 0;
  int GameFunction(int number, int count, const std::int32_t* values) override = 0;
  std::int32_t GetVar(int number) override;
  std::int32_t EvalVar(int number) override;
  void SetVar(int number, std::int32_t value) override;

  // --- Services for screens ---------------------------------------------------------------------
  virtual CPicture* GetWorkPicture() { return m_workPicture; }
  virtual CPicture* GetWorkPicture2() { return m_workPicture2; }
  virtual CInputState* GetInput() { return m_input.get(); }
  virtual CFont* GetFont() { return m_font; }
  virtual CTextPrinter* GetTextPrinter() { return m_textPrinter; }
  virtual int GetCgGroupCount() { return m_cgGroupCount; }
  virtual int GetSceneGroupCount() { return m_sceneGroupCount; }
  virtual void SetCgGroup(int group) { m_cgGroup = group; }
  virtual void SetSceneGroup(int group) { m_sceneGroup = group; }
  virtual int GetCgGroup() { return m_cgGroup; }
  virtual int GetSceneGroup() { return m_sceneGroup; }
  virtual void HoldScript() { m_keepRunning = 0; }
  virtual int OpenCdAndRewind();
  virtual int OpenCd();
  virtual int CloseCd();
  virtual void SetScriptRunning(int flag) { m_scriptRunning = flag; }
  virtual int IsKeyPressed(int code);
  virtual void SetReplayMode(int flag);
  virtual void SetModeParam(int mode, int value);
  virtual void SwitchToWindow();
  virtual void SwitchToFullScreen();
  virtual void FormatNow();
  virtual int IsSkipping() { return m_skipping; }
  virtual void SetSkipping(int flag) { m_skipping = flag; }
  virtual void UpdateEffects();
  virtual void AdvanceEffects(int frames);
  virtual void StopVoice();
  virtual void SetCgIndex(int index) { m_cgIndex = index; }
  virtual void SetSceneIndex(int index) { m_sceneIndex = index; }
  virtual void FinishEffects();
  virtual void DrawEffects(int pass);
  virtual int IsCgSeen(int group, int index);
  virtual int IsSceneSeen(int group, int scene);
  virtual int IsSceneMarked(int group, int scene);
  virtual std::uint8_t* GetPixelBuffer() { return m_pixelBuffer.data(); }
  virtual void JumpToCase(int value);
  virtual CPicture* GetOverlapPicture(int which) { return which ? m_overlapAfter : m_overlapBefore; }
  virtual int GetOverlapKind() { return m_overlapKind; }
  virtual int GetOverlapTime() { return m_overlapTime; }
  virtual int IsSystemFlagA();
  virtual int GetCgIndex() { return m_cgIndex; }
  virtual int PrevSeenCg();
  virtual int NextSeenCg();
  virtual int IsCharacterVoiceOn(int character);
  virtual void SetCharacterVoice(int character, int flag);
  virtual void SetResumeMode(int mode) { m_resumeMode = mode; }
  virtual void DrawOverlap(int step);
  virtual int IsEffectBusy() { return 0; }
  virtual void UseMidiMusic();
  virtual void UseCdMusic();
  virtual int PlayCdTrack(int track, int repeat, int force);
  virtual void StopCd();
  virtual void AddBacklogText(const char* text, int red, int green, int blue);
  virtual int IsVoicePlaying() { return m_voicePlaying; }
  virtual int GetVoiceLength() { return m_voiceLength; }
  virtual void MarkMessageRead(int message, int script);
  virtual int IsMessageRead(int message, int script);
  virtual void RecolourBacklogLine(int linesBack, int red, int green, int blue);
  virtual int GetLag() { return m_lag; }
  virtual int IsNoCatchUp();
  virtual int IsReplaying() { return m_replaying; }
  virtual void DrawMessageFrame(int draw);
  virtual int GetCgCount(int group);
  virtual int GetSceneCount(int group);
  virtual int GetMarkedSceneCount(int group);
  virtual void StopMusic();
  virtual void PlayMusic(int piece, int repeat);
  virtual CPicture* GetSystemPicture(const char* name);
  virtual int GetSetting(int kind);
  virtual void SetSetting(int kind, int value);
  virtual const char* GetCgName(int group, int index, int strip);
  virtual const char* GetSceneVoiceText(int group, int entry);
  virtual void RequestQuit();
  virtual void SetMusic(int piece, int repeat, int force);
  virtual int GetVolume(int kind);
  virtual void SetVolume(int kind, int value);
  virtual CBackButton* GetBackButton() { return m_backButton; }
  virtual CSlotHolder* GetSlotHolder() { return m_slotHolder; }
  virtual void PlayVoice(const char* name);
  virtual void SetMenuRedraw(int flag) { m_menuRedraw = flag; }
  virtual void SetSceneButtonRedraw(int flag) { m_sceneButtonRedraw = flag; }
  virtual void SetCalendarRedraw(int flag) { m_calendarRedraw = flag; }
  virtual int HitMenuButton(int x, int y);
  virtual int HitSceneButton(int x, int y);
  // The parts of a save slot: each takes a whole chunk (its payload starts at offset 32).
  virtual int SaveChunk(int kind, std::uint8_t* chunk);
  virtual int SaveGameState(std::uint8_t* chunk);
  virtual int SaveBacklogBuffer(std::uint8_t* chunk);
  virtual int SaveVariables(std::uint8_t* chunk);
  virtual int SaveEffectParams(std::uint8_t* chunk);
  virtual int SaveEffectFiles(std::uint8_t* chunk);
  virtual int SaveMessages(std::uint8_t* chunk);
  virtual int LoadChunk(int kind, const std::uint8_t* chunk);
  virtual int LoadInfo(const std::uint8_t* chunk);
  virtual int LoadGameState(const std::uint8_t* chunk);
  virtual int LoadVariables(const std::uint8_t* chunk);
  virtual int LoadEffectParams(const std::uint8_t* chunk);
  virtual int LoadEffectFiles(const std::uint8_t* chunk);
  virtual int LoadMessages(const std::uint8_t* chunk);
  // Checks the chunks of a slot file against the running game before any of them is loaded;
  // false with a reason when the slot cannot be loaded as it is.
  virtual bool CheckSaveChunks(const std::uint8_t* const chunks[8], std::string& why);
  // The texts the screen on show keeps (message lines or choice texts), for the MESSAGE chunk.
  virtual void GetScreenTexts(int resumeMode, std::vector<std::string>& texts);
  // Gives the loaded texts back: cells 0..3 to the choice screen, cells 0..19 to the message screen.
  virtual void SetScreenTexts(const std::vector<std::string>& cells);
  const std::uint8_t* Thumbnail() const { return m_thumbnail.data(); }
  virtual int WeekdayOf(int date);
  virtual void PlaySystemSoundMapped(int index) { PlaySystemSound(index == 4 ? 2 : index); }
  virtual int UsesDirectSound() { return GetSetting(kSettingDirectSound); }
  virtual int CgCompletion();
  virtual int CgGroupCompletion(int group);
  virtual int SceneCompletion();
  virtual int SceneGroupCompletion(int group);
  virtual void MakeThumbnail();
  virtual void StartGame(int ignored, int quiet);
  virtual void ReturnToGame();
  virtual void SetVoiceSuppressed(int flag) { m_voicesSuppressed = flag; }
  virtual void ResetMessagePacing();
  virtual int IsOptionOff();
  virtual void TimeAdvance(int elapsedMs);
  virtual void ReadMouse();
  virtual LRESULT HandleWindowMessage(HWND window, std::uint32_t message, WPARAM wParam, LPARAM lParam);
  virtual int GetCdDevice() { return m_cdOpen ? m_cdDevice : 0; }
  virtual void RestartMusic();
  virtual void ClearKeys();
  virtual void ToggleFullScreen();
  virtual void PrepareClose();
  virtual void AddDirtyRect(int x, int y, int w, int h);
  virtual void CountCatchUp();
  virtual void FlushDirtyRects();
  virtual int IsHoliday(int month, int day);
  virtual void FindSpecialVars();
  virtual void PaintInitializing();
  virtual int IsDisplayReady() { return 1; }
  virtual int NextReplaySegment();
  virtual int StartReplay();
  virtual void SetDesktopSize(int width, int height);
  virtual void EraseSprites();
  virtual void ForgetSprites();
  virtual int FindVar(const char* name);
  virtual void ResetGameScreens() {}
  virtual UpDownButtonGroup* GetScrollBar() { return m_scrollBar; }
  virtual int SaveNamesAndSystemFile();
  virtual int SceneVoiceGroupStart(int group);
  virtual int SceneVoiceEntry(int group, int entry);
  virtual int SceneVoiceEntryLength(int group, int entry);
  virtual int SceneVoiceGroupSize(int group);
  virtual const char* SceneVoiceName(int group, int entry);
  virtual const char* SceneVoiceItem(int group, int entry, int k);
  virtual void ShowWaitCursor(int x, int y, int frame);
  virtual CMusicPlayer* GetMusic() { return m_music; }
  virtual void ApplyMusicVolume(int value);
  virtual int GetCdPosition();
  virtual int IsCdPlaying();
  virtual void ResumeCd();
  virtual void PauseCd();
  virtual CSoundDevice* GetSoundDevice() { return m_soundDevice; }
  virtual int IsPageTestOn() { return m_pageTest; }
  virtual void SetPageTest(int flag) { m_pageTest = flag; }
  virtual void SetOptionOff(int flag);
  virtual void ShowMessageWindow(int flag);
  virtual void PlaySystemSound(int index) { (void)index; }

  // --- Plain members used by the program around the engine -----------------------------------
  CMode* GetMode(int number) const { return (number >= 0 && number < kModeCount) ? m_modes[number].get() : nullptr; }
  int CurrentMode() const { return m_currentMode; }
  int NextMode() const { return m_nextMode; }
  void SetNextMode(int mode) { m_nextMode = mode; }
  // Starts the story at once, as the title's new-game button does (for authors and tests).
  void StartNewGameAtBoot();
  CSceneTable* GetSceneTable() const { return m_sceneTable; }
  int SavedMessageNumber() const { return m_savedMessage; }
  int SavedChoiceNumber() const { return m_savedChoice; }
  int IsScriptRunning() const { return m_scriptRunning; }
  int IsKeepRunning() const { return m_keepRunning; }
  void SetKeepRunning(int flag) { m_keepRunning = flag; }
  int IsClosing() const { return m_closing; }
  int LagAccumulator() const { return m_lagAccumulator; }
  int FrameCounter() const { return m_frameCounter; }
  int SwitchCoolDown() const { return m_switchCoolDown; }
  int WheelDelta() const { return m_wheelDelta; }
  int DebugFirstVariable() const { return m_debugFirst; }
  int DebugSelectedRow() const { return m_debugRow; }
  bool IsDebugPanelOn() const { return m_debugPanel != 0; }
  void SetDebugPanel(bool on) { m_debugPanel = on ? 1 : 0; }
  const char* DateString() const { return m_dateString; }
  CSystemFile* GetSystemFile() const { return m_systemFile; }
  const CTextList* DataList(int which) const;
  std::int32_t StoredVar(int number) const { return (number >= 0 && number < kVariableCount) ? m_vars[number] : 0; }
  CScriptVM* SystemInterpreter() const { return m_systemVM; }
  CScriptVM* ScenarioInterpreter() const { return m_scenarioVM; }
  int ScriptNumber() const { return m_scriptNumber; }
  const std::string& VoiceDirectory() const { return m_voiceDirectory; }
  const char* PlayerName(int which) const { return which ? m_givenName : m_surname; }
  // Installs a screen under its number (construction and tests).
  void InstallMode(int number, std::unique_ptr<CMode> mode);
  // Ends the frame's mode switch (step 11 of the frame).
  void SwitchMode();

  // Data-list indices for DataList().
  enum DataListIndex { kSystemSe, kBgmList, kProject, kVarList, kSeList, kCharaName, kFunction, kCommand, kSceneVoice };

 protected:
  // The frame's script step; the game acts on the interpreters' results.
  virtual void RunScript() {}
  // Subsystem set-up and tear-down, called from the constructor and destructor.
  void CreateAudio();
  void DestroyAudio();
  void CreateText();   // system pictures, the font and the text printer
  void DestroyText();
  // The page-test display: the text, blinking with the counter 0..9.
  void DrawPageTest(int counter);
  void CreateEffects();
  void DestroyEffects();
  // The end of a music piece or CD track, reported by the music devices.
  LRESULT OnMusicNotify(WPARAM wParam, LPARAM lParam);
  // The script's sound commands: music (mode 0 loop, 1 once, 2 stop), voice, sound effect.
  void MusicCommand(int mode, int piece);
  void VoiceCommand(const char* name);
  void SoundEffectCommand(int number);
  // The script's text commands, handed to the message and choice screens (engine/CEngineText.cpp).
  virtual void MessageCommand(int code, int value, const char* text);
  virtual void WaitCommand(int length);
  virtual void ChoicesCommand(int count, const char* const* texts, int choiceNumber);
  // The script's layer commands (engine/CEngineEffects.cpp); operand words as compiled.
  void ResetLayersCommand();
  void LayerEffectCommand(int count, const std::int32_t* words);
  void ResetLayerCommand(int layer);
  void LoadPictureCommand(int slot, const char* name);
  void LayerRectCommand(int count, const std::int32_t* words);
  void CaptureCommand();
  void OverlapCommand(int count, const std::int32_t* words);
  // The interpreters and the scene table (engine/CEngineScript.cpp).
  void CreateScript();
  void DestroyScript();
  // Loads "spt\<name>.spt" into the scenario interpreter and takes its number from project.txt.
  bool LoadScenarioScript(const char* name);
  // Writes a line of the script trace (--trace) for the interpreter that is running.
  void Trace(const std::string& line);
  const char* m_traceTag = "sys";
  long long m_framesStepped = 0;  // every frame since start, for the trace
  // Per-frame tick of the scene layers (frame step 4).
  void TickEffects();
  void DrawSprite(int sprite, CPicture* picture, int x, int y, int sx, int sy, int w, int h);
  void PresentFrame();
  void DrawDebugPanel();
  void HandleKeyDown(int key, LPARAM lParam);
  void HandleKeyUp(int key);
  void ApplyWindowStyle(bool fullScreen);

  // Modes
  std::unique_ptr<CMode> m_modes[kModeCount];
  HWND m_window = nullptr;
  HINSTANCE m_instance = nullptr;
  int m_screenWidth = 800, m_screenHeight = 600;
  int m_colourDepth = 32;
  int m_cgGroupCount = kGroupCount, m_sceneGroupCount = kGroupCount;
  int m_cgGroup = 0, m_sceneGroup = 0, m_cgIndex = 0, m_sceneIndex = 0, m_replaySegment = 0;
  CFont* m_font = nullptr;
  CTextPrinter* m_textPrinter = nullptr;
  int m_voicePlaying = 0;
  int m_voiceLength = 7000;
  CBackButton* m_backButton = nullptr;
  CSlotHolder* m_slotHolder = nullptr;
  int m_cdOpen = 0, m_cdDevice = 0;
  int m_keepRunning = 0;
  int m_scriptRunning = 0;
  int m_keys[256] = {};  // pressed-this-frame flags, indexed by key code
  int m_shiftHeld = 0, m_ctrlHeld = 0;
  int m_buttonDown[3] = {0, 0, 0};
  int m_buttonHeld[3] = {0, 0, 0};  // the buttons' state as the last messages reported it
  int m_wheelDirection = 0, m_wheelEvent = 0, m_wheelDelta = 0;
  int m_replaying = 0;
  std::unique_ptr<CScreen> m_screen;
  int m_windowX = 0, m_windowY = 0;
  int m_desktopWidth = 0, m_desktopHeight = 0;
  int m_switchCoolDown = 0;
  char m_dateString[256] = "_";
  int m_skipping = 0;
  CSystemFile* m_systemFile = nullptr;
  CEffectManager* m_effects = nullptr;
  CSceneTable* m_sceneTable = nullptr;
  std::vector<std::uint8_t> m_pixelBuffer;
  CScriptVM* m_systemVM = nullptr;
  CScriptVM* m_scenarioVM = nullptr;
  int m_overlapKind = 0, m_overlapTime = 0;
  CPicture* m_workPicture = nullptr;
  CPicture* m_workPicture2 = nullptr;
  CPicture* m_overlapBefore = nullptr;
  CPicture* m_overlapAfter = nullptr;
  int m_resumeMode = 10;
  int m_musicNumber = -1, m_musicRepeat = 0;
  CMusicPlayer* m_music = nullptr;
  std::unique_ptr<CVarNames> m_varNames;
  std::unique_ptr<CTextList> m_lists[9];
  int m_cdPlaying = 0;
  int m_scriptNumber = 0;
  int m_cgCounts[kGroupCount] = {};
  int m_lag = 0;
  int m_messageHidden = 0;
  CPicture* m_messageFrame = nullptr;
  CSystemPictures* m_systemPictures = nullptr;
  std::unique_ptr<CTextList> m_cgLists[kGroupCount];
  CMixer* m_mixer = nullptr;
  CSoundDevice* m_soundDevice = nullptr;
  int m_appliedSoundVolume = 101;
  int m_menuRedraw = 0, m_sceneButtonRedraw = 0, m_calendarRedraw = 0;
  int m_menuHover = 0, m_sceneButtonHover = 0;
  int m_optionOffVar = -1;
  // Message bookkeeping that saves keep: the message and choice numbers of the last commands, the
  // message value, and the line and choice counts of the screens.
  int m_savedMessage = 0, m_savedChoice = 0;
  int m_savedMessageValue = 30, m_savedLineCount = 0, m_savedChoiceCount = 0;
  std::vector<std::uint8_t> m_loadedEffectRecords;  // between loading a slot's two layer chunks
  int m_currentMode = kModeNothing;
  std::int32_t m_vars[kVariableCount] = {};
  int m_dateVar = -1;
  std::vector<std::uint8_t> m_thumbnail;
  int m_voicesSuppressed = 0;
  // Pacing: the lag accumulator and the six frame counters.
  int m_lagAccumulator = 0;
  int m_frameCounter = 0, m_lagFrames = 0, m_droppedSteps = 0, m_totalMs = 0, m_catchUpRuns = 0,
      m_catchUpSteps = 0;
  int m_lagCoolDown = 0;
  std::unique_ptr<CInputState> m_input;
  int m_debugPanel = 0, m_debugFirst = 300, m_debugRow = 0, m_debugVariableCount = kVariableCount;
  int m_closing = 0;
  int m_queuedCount = 0;
  int m_queuedX[kMaxQueuedRects] = {}, m_queuedY[kMaxQueuedRects] = {}, m_queuedW[kMaxQueuedRects] = {},
      m_queuedH[kMaxQueuedRects] = {};
  int m_rndVar = -1, m_weekVar = -1, m_holidayVar = -1;
  int m_dateFunction = 0;
  std::unique_ptr<CSceneVoiceTable> m_sceneVoices;
  int m_waitCursorRequest = 0, m_waitCursorX = 0, m_waitCursorY = 0, m_waitCursorFrame = 0;
  int m_gameCommand = 0, m_gameFunction = 0;
  int m_argumentCount = 0;
  std::int32_t m_arguments[256] = {};
  std::unique_ptr<CSpriteList> m_sprites;
  UpDownButtonGroup* m_scrollBar = nullptr;
  CSoundPlayer* m_voicePlayer = nullptr;
  int m_pageTest = 0, m_pageTestCounter = 0;
  int m_nextMode = -1;
  // The player's names substituted into texts.
  char m_surname[16] = {}, m_givenName[16] = {};
  std::string m_voiceDirectory = "cdvaw";
  int m_fullScreen = 0;
  bool m_ownPointer = false;  // the pointer picture is there and drawn every frame

  // --- sound subsystem members (engine/CEngineAudio.cpp) ---
  // (CCdDrive and CSoundPlayer are declared in platform/audio/CCdDrive.h and audio/CSoundPlayer.h.)
 public:
  // Once per frame: lets the sound output move on by one frame when nothing else pulls it (runs
  // without a device are frame-locked that way), writes the capture, and posts the end notices of
  // music and CD plays, which come back as MM_MCINOTIFY.
  void TickAudio();
  CSoundPlayer* GetVoicePlayer() const { return m_voicePlayer; }
  CMixer* GetMixer() const { return m_mixer; }
  CCdDrive* GetCdDrive() const { return m_cdDrive; }
  int GetAppliedSoundVolume() const { return m_appliedSoundVolume; }
  int GetMusicNumber() const { return m_musicNumber; }
  int GetMusicRepeat() const { return m_musicRepeat; }
  // The voice the last voice command named, kept for the next backlog line (at most 14 bytes).
  const char* PendingBacklogVoice() const { return m_backlogVoice; }
  void ClearPendingBacklogVoice() { m_backlogVoice[0] = 0; }

 protected:
  // Applies an effect-sound or voice level to the run's route and remembers it.
  void ApplySoundLevel(int level);
  // The character whose voices begin with the name's first two bytes; -1 for none.
  int SpeakerOf(const char* voiceName) const;

  CCdDrive* m_cdDrive = nullptr;
  // The piece and repeat of the last CD play, for resuming after a pause.
  int m_cdPiece = -1, m_cdRepeat = 1;
  char m_backlogVoice[16] = {};

  // --- text subsystem members (engine/CEngineText.cpp) ---
  // The message window (mode 10) once the game has installed it.
  class CPrintMessageMode* MessageScreen() const;
  bool m_debugSpriteReady = false;  // the panel's save-under entry exists

  // --- scene layer members (engine/CEngineEffects.cpp) ---
 public:
  // The layers' refresh after returning from a menu screen (kinds that rebuild their state).
  void RefreshEffects();
  CEffectManager* Effects() const { return m_effects; }

  // --- choices and backlog members (engine/CEngineText.cpp) ---
  // The backlog (mode 7) and the choice screen (mode 9) once the game has installed them.
  class CBackLogMode* BackLogScreen() const;
  class CSelectMessageMode* ChoiceScreen() const;
};
