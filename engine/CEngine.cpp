/*
 * Builds the game's services in a fixed dependency order and then runs the game one frame at a
 * time. The constructor gathers the shared objects into m_services for every screen and reports
 * data problems in two passes, around the loading of sounds and screens. StepFrame lets the
 * current mode compute, draws and presents, runs the script, and only then switches mode. Window
 * messages send keys through the Alt handling, the debug panel and the function keys, and
 * PrepareClose writes the system variables back and stops further frames.
 */
#include "engine/CEngine.h"

#include "config/CDataLists.h"
#include "config/CRegistry.h"
#include "config/CRunOptions.h"
#include "platform/CMessages.h"
#include "platform/CDataPaths.h"
#include "config/ModeNumbers.h"

#include <filesystem>

#include "engine/CDebugPanel.h"
#include "engine/CFramePacer.h"
#include "engine/CGalleries.h"
#include "engine/CGame.h"
#include "engine/CInput.h"
#include "engine/CModeTable.h"
#include "engine/CQuickSave.h"
#include "engine/COnScreenNotes.h"
#include "engine/CScreenshots.h"
#include "engine/CSavedGame.h"
#include "engine/CSoundSystem.h"
#include "engine/CStage.h"
#include "engine/CStoryCommands.h"
#include "engine/CTextOut.h"
#include "engine/CWindowModes.h"
#include "game/CBattleAnimations.h"
#include "game/CBattleMode.h"
#include "game/CBreedingMode.h"
#include "game/CCalendarMode.h"
#include "game/CPlaceMode.h"
#include "graphics/CBackBuffer.h"
#include "graphics/CFont.h"
#include "graphics/CGraphics.h"
#include "graphics/CPicture.h"
#include "graphics/CSystemPictures.h"
#include "platform/CInputState.h"
#include "platform/ExtraKeys.h"
#include "platform/CPlatform.h"
#include "platform/CTextCodec.h"
#include "platform/Geometry.h"
#include "save/CSettings.h"
#include "save/CSystemFile.h"
#include "screens/CBackButton.h"
#include "screens/CBackLogMode.h"
#include "screens/CCdErrorMode.h"
#include "screens/CConfigMode.h"
#include "screens/CKeyFocus.h"
#include "screens/CListenBgmMode.h"
#include "screens/CLoadMode.h"
#include "screens/CLogoMode.h"
#include "screens/CNothingMode.h"
#include "screens/COverlapMode.h"
#include "screens/CPrintCgMode.h"
#include "screens/CPrintMessageMode.h"
#include "screens/CSaveMode.h"
#include "screens/CSelectCgCharaMode.h"
#include "screens/CSelectCgMode.h"
#include "screens/CSelectMessageMode.h"
#include "screens/CSelectSceneCharaMode.h"
#include "screens/CSelectSceneMode.h"
#include "screens/CSlotHolder.h"
#include "screens/CSystemMenuMode.h"
#include "screens/CTextPrinter.h"
#include "screens/CTitleMode.h"
#include "screens/UpDownButtonGroup.h"
#include "script/CSceneTable.h"
#include "script/CScriptRunner.h"
#include "script/CVariableStore.h"

// GraphicsStartup runs when m_graphics is built in the initializer list, before the constructor
// body, so graphics exist before any font, picture or stage. GraphicsShutdown runs when that
// member is destroyed.
CEngine::SGraphicsSession::SGraphicsSession(int width, int height) { GraphicsStartup(width, height); }
CEngine::SGraphicsSession::~SGraphicsSession() { GraphicsShutdown(); }

CEngine::CEngine(HWND window, HINSTANCE instance, CSystemFile* systemFile, int width, int height, int depth)
    : m_graphics(width, height) {
  // The system file may be null; the direct reads from it below check for that themselves.
  m_settings = std::make_unique<CSettings>(systemFile);
  m_lists = std::make_unique<CDataLists>();
  // The store gets the name list by pointer before the names are read further down, and the
  // lookups by name are made only after that read.
  m_variables = std::make_unique<CVariableStore>(&m_lists->VarNames());
  // System variables are copied in from the system file here and written back to it in
  // PrepareClose.
  if (systemFile)
    for (int i = 0; i < CVariableStore::kSystemCount; ++i) m_variables->SetSystemVariable(i, systemFile->GetSystemVar(i));

  m_inputState = std::make_unique<CInputState>();
  // The input and the key focus both work on the one CInputState, which the screens also receive
  // through m_services.
  m_input = std::make_unique<CInput>(*m_inputState);
  m_keyFocus = std::make_unique<CKeyFocus>(*m_inputState);
  m_window = std::make_unique<CWindowModes>(window, instance, width, height, depth, *m_settings, *m_input);
  // The font first, so the window says "Initializing.." while the data, sounds and screens load.
  CFont::SSettings fontSettings;
  // Without a system file, the font keeps the SSettings defaults except for the font file from the
  // run options.
  if (systemFile) {
    fontSettings.fontChoice = systemFile->GetInt(CSystemFile::kFontChoice);
    fontSettings.useFaceName = systemFile->GetInt(CSystemFile::kUseFaceName) != 0;
    fontSettings.faceName = systemFile->GetText(CSystemFile::kFaceName);
  }
  fontSettings.fontFile = CRunOptions::Get().fontFile;
  m_font = std::make_unique<CFont>(fontSettings);
  if (m_font->HasFace()) DebugOutputf("font: %s", m_font->FaceDescription().c_str());
  m_printer = std::make_unique<CTextPrinter>(m_font.get());
  m_printer->SetNameSource(m_settings.get());
  m_notes = std::make_unique<COnScreenNotes>(m_printer.get());
  {
    // weakly_canonical with an error code does not throw. An empty data root counts as the current
    // directory, and the last component of the resolved path names the game for the screenshots.
    std::error_code ec;
    const std::string game = std::filesystem::weakly_canonical(CDataPaths::DataRoot().empty() ? "." : CDataPaths::DataRoot(), ec)
                                 .filename()
                                 .string();
    m_screenshots = std::make_unique<CScreenshots>(CRunOptions::Get().screenshotDir, game);
  }
  // Painted and presented before the long loading steps, so the window is not blank while they
  // run.
  PaintInitializing();
  m_window->Present();
  m_stage = std::make_unique<CStage>(width, height);
  m_sceneTable = std::make_unique<CSceneTable>();
  // Loading problems are collected in m_problems and shown by ReportProblems at the end of the
  // constructor, not as they are found.
  m_sceneTable->Load(m_problems);

  // The data lists, in the game's reading order; the computed variables are looked up as soon
  // as their names are there.
  m_lists->ReadVariableNames(m_problems);
  // Each computed variable whose name is absent from the list becomes a missing-variable problem.
  for (const char* missing : m_variables->FindSpecialNames()) m_problems.AddMissingVariable(missing);
  m_lists->ReadOthers(m_problems);
  m_variables->SetDate(101);

  m_modes = std::make_unique<CModeTable>();
  m_pacer = std::make_unique<CFramePacer>(*m_modes, *m_settings);
  // The voice packs may live elsewhere when the installation says so.
  m_sound = std::make_unique<CSoundSystem>(*m_settings, *m_lists, CRegistry::Instance().VoiceDirectory());

  m_pictures = std::make_unique<CSystemPictures>();
  // Registered so it can also be reached through CSystemPictures; the engine keeps ownership in
  // m_pictures.
  CSystemPictures::Install(m_pictures.get());
  m_stage->SetMessageFramePictures(m_pictures->Get("ta_meswin"), m_pictures->Get("ta_meswin_name"));
  m_textOut = std::make_unique<CTextOut>(*m_settings);
  // The lambda captures this, so text-output notes reach the on-screen notes only while the engine
  // exists.
  m_textOut->SetNoteSink([this](const std::string& text) { ShowNote(text); });
  m_textOut->Start(STextOutOptions::FromRun());

  // The commands are built before the runner, which takes them, so the runner and the text output
  // are handed back to them afterwards. The game follows the same way once it exists.
  m_commands = std::make_unique<CStoryCommands>(CStoryCommands::SParts{
      *m_modes, *m_stage, *m_sound, *m_settings, *m_variables, *m_pacer, *m_inputState, *m_lists, m_storyState});
  m_runner = std::make_unique<CScriptRunner>(*m_variables, *m_lists, m_sceneTable.get(), *m_commands);
  m_commands->SetRunner(*m_runner);
  m_commands->SetTextOut(*m_textOut);
  m_galleries = std::make_unique<CGalleries>(*m_lists, m_sceneTable.get(), *m_settings);

  m_game = std::make_unique<CGame>(
      CGame::SParts{*m_stage, *m_inputState, *m_modes, *m_variables, *m_runner, *m_settings, m_pictures.get()});
  // Variables are looked up by their names in the data. A missing name is recorded as a problem,
  // and its negative number is passed on unchanged.
  const int easyMode = FindVariable(SJ("イージーモードフラグ"));
  const int daysLeft = FindVariable(SJ("残り日数"));
  const int showDaysLeft = FindVariable(SJ("残り日数表示"));
  const int optionOff = FindVariable(SJ("オプションオフ"));
  m_game->SetGameVariables(easyMode, daysLeft, showDaysLeft, optionOff);
  m_commands->SetGame(*m_game);
  m_story = std::make_unique<CStory>(CStory::SParts{*m_runner, *m_variables, *m_modes, *m_stage, *m_sound, *m_pacer,
                                                    *m_game, *m_galleries, m_storyState});
  m_story->SetTextOut(m_textOut.get());
  // The panel labels its rows from the variable-name list and keeps its save-under in the stage's
  // sprite list.
  m_debug = std::make_unique<CDebugPanel>(*m_variables, m_lists->List(CDataLists::kVarList), m_stage->Sprites());
  // The author keys, such as F5's fast-forward, come on with the author run option or with the
  // same marker file that switches on the debug panel.
  m_authorKeys = CRunOptions::Get().author || CDataPaths::Exists("debug666.txt");

  // The menus' shared back button and scroll arrows.
  m_backButton = std::make_unique<CBackButton>();
  m_backButton->Setup(m_pictures->Get("ta_back_bt"), 687, 524, 55, 38, true, nullptr, false, 1);
  m_scrollBar = std::make_unique<UpDownButtonGroup>();
  m_scrollBar->Setup(m_pictures->Get("ta_scr_cur1"), m_pictures->Get("ta_scr_cur2"), 378, 78, 378, 475, 41, 20, true,
                     nullptr, false, 5);
  m_savedGame = std::make_unique<CSavedGame>(CSavedGame::SParts{*m_runner, *m_stage, *m_modes, m_storyState, *m_sound,
                                                                *m_settings, *m_variables});

  // Every screen receives this bundle of pointers, so each object named here must live as long as
  // the screens do.
  m_services = SScreenServices{.input = m_inputState.get(),
                               .workPicture = m_stage->WorkPicture(),
                               .workPicture2 = m_stage->WorkPicture2(),
                               .modes = m_modes.get(),
                               .story = m_story.get(),
                               .galleries = m_galleries.get(),
                               .scene = m_stage.get(),
                               .overlays = m_game.get(),
                               .sound = m_sound.get(),
                               .musicRoom = m_sound.get(),
                               .window = m_window.get(),
                               .pacing = m_pacer.get(),
                               .settings = m_settings.get(),
                               .pictures = m_pictures.get(),
                               .font = m_font.get(),
                               .printer = m_printer.get(),
                               .backButton = m_backButton.get(),
                               .scrollBar = m_scrollBar.get(),
                               .problems = &m_problems};
  m_slotHolder = std::make_unique<CSlotHolder>(m_services, *m_savedGame);
  // The slot holder needs the services, so its pointer is filled in afterwards. This must stay
  // before CreateScreens, which hands m_services to each screen.
  m_services.slots = m_slotHolder.get();
  m_quickSave = std::make_unique<CQuickSave>(
      CQuickSave::SParts{*m_modes, *m_stage, *m_savedGame, *m_settings, *m_story, *m_runner},
      [this](const std::string& text) { ShowNote(text); });

  // The data's problems come before anything the game's sounds may have to say while they load;
  // the screens' layout files are read after them.
  ReportProblems(false);
  m_sound->LoadGameSounds();
  CreateScreens();
  // The final pass shows everything left: the missing items kept by the first pass and whatever
  // loading the sounds and screens added.
  ReportProblems(true);
}

CEngine::~CEngine() {
  // The sounds are released first, then the voice is stopped and the mode table cleared, while the
  // objects the screens point to still exist.
  ReleaseGameObjects();
  m_sound->StopVoice();
  m_modes->Clear();
}

void CEngine::ReleaseGameObjects() {
  // A second call does nothing, so the summary is logged and the game sounds released at most
  // once.
  if (m_released) return;
  m_released = true;
  m_commands->LogSummary();
  m_sound->ReleaseGameSounds();
}

int CEngine::FindVariable(const char* name) {
  const int number = m_variables->Find(name);
  // A negative number means not found. The name is recorded for the final notice, and a null name
  // is recorded as an empty one.
  if (number < 0) m_problems.AddMissingVariable(name ? name : "");
  return number;
}

void CEngine::ReportProblems(bool last) {
  // Errors are shown as they come; what is only missing waits for the one notice at the end.
  CProblemList now, later;
  // With last false, only kMessage entries are shown and the rest are kept. For example, one
  // message and two missing variables show the message and leave two entries in m_problems. With
  // last true, everything is shown and m_problems ends empty.
  for (const CProblemList::SProblem& p : m_problems)
    (last || p.kind == CProblemList::EKind::kMessage ? now : later).Add(p);
  ShowProblems(now);
  m_problems = later;
}

void CEngine::CreateScreens() {
  const SScreenServices& s = m_services;
  CModeTable& modes = *m_modes;
  // Each mode number gets its screen object, all built on the same services. The title class
  // serves both the title and, with true, the extras screen.
  modes.Install(kModeNothing, std::make_unique<CNothingMode>(s));
  modes.Install(kModeLogo, std::make_unique<CLogoMode>(s));
  modes.Install(kModeTitle, std::make_unique<CTitleMode>(s, false));
  modes.Install(kModeExtras, std::make_unique<CTitleMode>(s, true));
  modes.Install(kModePrintMessage, std::make_unique<CPrintMessageMode>(s));
  modes.Install(kModeLoad, std::make_unique<CLoadMode>(s));
  modes.Install(kModeSave, std::make_unique<CSaveMode>(s));
  modes.Install(kModeCdError, std::make_unique<CCdErrorMode>(s));
  modes.Install(kModeBackLog, std::make_unique<CBackLogMode>(s));
  modes.Install(kModeOverlap, std::make_unique<COverlapMode>(s));
  modes.Install(kModeSelectMessage, std::make_unique<CSelectMessageMode>(s));
  modes.Install(kModeConfig, std::make_unique<CConfigMode>(s));
  modes.Install(kModeSystemMenu, std::make_unique<CSystemMenuMode>(s));
  modes.Install(kModeListenBgm, std::make_unique<CListenBgmMode>(s));
  modes.Install(kModeSelectCgChara, std::make_unique<CSelectCgCharaMode>(s));
  modes.Install(kModeSelectCg, std::make_unique<CSelectCgMode>(s));
  modes.Install(kModePrintCg, std::make_unique<CPrintCgMode>(s));
  modes.Install(kModeSelectSceneChara, std::make_unique<CSelectSceneCharaMode>(s));
  modes.Install(kModeSelectScene, std::make_unique<CSelectSceneMode>(s));

  // The game's own screens; the calendar and breeding screens are prepared by the game commands.
  auto calendar = std::make_unique<CCalendarMode>(s);
  auto breeding = std::make_unique<CBreedingMode>(s, *m_variables);
  // The engine owns the battle drawing; the battle mode only holds a reference to it.
  m_battleDrawing = std::make_unique<CBattleAnimations>(*m_pictures);
  auto battle = std::make_unique<CBattleMode>(s, *m_variables, *m_battleDrawing);
  // The game keeps raw pointers to these three screens. Moving the unique_ptrs into the mode table
  // afterwards does not move the objects, so the pointers stay valid while the table owns them.
  m_game->SetGameScreens(calendar.get(), breeding.get(), battle.get());
  modes.Install(kModePrintCalendar, std::move(calendar));
  modes.Install(kModeBreeding, std::move(breeding));
  modes.Install(kModeBattle, std::move(battle));
  modes.Install(kModeSelectPlace, std::make_unique<CPlaceMode>(s, *m_variables));
}

void CEngine::PaintInitializing() {
  CBackBuffer::ClearScreen(0xF0, 0xF0, 0xF0);
  m_printer->PrintLine(0, 0, "Initializing..", 12, 0, 0, 0, 0, -1, -1);
  // The full-redraw request makes the next Present show the whole screen rather than only the
  // changed areas.
  CBackBuffer::RequestFullRedraw();
}

// --- The frame -----------------------------------------------------------------------------------

void CEngine::StepFrame(int elapsedMs) {
  // After PrepareClose no frame runs, so nothing draws or runs script while the window closes.
  if (m_closing) return;
  m_pacer->TimeAdvance(elapsedMs);
  m_notes->Advance(elapsedMs);
  m_input->ReadMouse();
  CBackBuffer::BeginFrameDirty();
  // Dirty tracking starts afresh, then the rectangles the stage has queued are flushed; WM_PAINT
  // queues the whole screen.
  m_stage->FlushDirtyRects();

  // The screen's logic; script commands and results below may still change the next mode.
  m_modes->SetNext(-1);
  CMode* mode = m_modes->Get(m_modes->Current());
  // The key focus is applied to the current mode before its Compute reads the input.
  m_keyFocus->Apply(mode);
  // The next mode was reset to -1 just above, so a switch happens only if Compute or the script
  // below asks for one.
  if (mode) m_modes->SetNext(mode->Compute());

  // Drawing: the sprites' save-unders first, the layers' tick, the screen, then whatever is drawn
  // over the finished frame.
  m_stage->EraseSprites();
  m_stage->TickEffects();
  if (mode) mode->Draw();
  m_game->DrawOverlays();
  m_game->DrawWaitCursor();
  m_game->DrawPointer();
  m_debug->Draw(m_printer.get());
  // The notes are drawn only for this presentation and taken off right after it, so they never
  // become part of the frame the next one builds on.
  m_notes->DrawOver();
  m_window->Present();
  m_notes->Restore();

  // The script runs after the frame is shown. The mode it or Compute chose takes effect at the end
  // of this frame, so a new mode first draws in the next frame.
  if (m_runner->IsRunning()) m_runner->RunFrame();
  SwitchMode();

  m_input->EndFrame();
  m_game->EndFrame();
  m_pacer->CountCatchUp();
  m_pacer->CountFrame();
  m_runner->CountFrame();
}

void CEngine::SwitchMode() {
  if (!m_modes->HasValidNext()) return;
  // Leaving the logo resets the pacer's counters, so the timing of the rest starts from the next
  // screen.
  if (m_modes->Current() == kModeLogo) m_pacer->ResetCounters();
  m_modes->SwitchToNext();
}

void CEngine::PrepareClose() {
  // System variables are copied back into the system file when there is one; the file is not
  // written out here.
  if (CSystemFile* file = m_settings->File())
    for (int i = 0; i < CVariableStore::kSystemCount; ++i) file->SetSystemVar(i, m_variables->SystemVariable(i));
  m_settings->StoreNames();
  m_sound->CloseCd();
  // From here on, StepFrame returns at once.
  m_closing = true;
}

// --- Window messages -----------------------------------------------------------------------------

bool CEngine::IsStoryInProgress() const {
  // A replayed scene is over as soon as it is left; nothing the player has not saved is lost.
  if (m_runner->IsReplaying()) return false;
  const int current = m_modes->Current();
  // Story screens count as progress in play. The listed menus count only when their Param, the
  // mode they were opened over, is neither the title nor the extras.
  switch (current) {
    case kModeSelectMessage:
    case kModePrintMessage:
    case kModeOverlap:
    case kModeBackLog:
    case kModeSelectPlace:
    case kModePrintCalendar:
    case kModeBattle:
    case kModeBreeding: return true;
    case kModeLoad:
    case kModeSave:
    case kModeConfig:
    case kModeSystemMenu:
    case kModeCdError: {
      // A menu over the story, not one opened from the title.
      const CMode* menu = m_modes->Get(current);
      return menu && menu->Param() != kModeTitle && menu->Param() != kModeExtras;
    }
    default: return false;
  }
}

bool CEngine::ConfirmQuit() const {
  // Enter answers yes, Escape no.
  if (CRunOptions::Get().headless || !IsStoryInProgress()) return true;
  // Reached only in a windowed run with a story in progress; quitting goes ahead only on Yes.
  return ShowMessageBox(MessageText(EMessage::kQuitConfirm), MessageText(EMessage::kCaptionQuit),
                        MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
}

// Every case that breaks still reaches the default window procedure below; only the music
// notification returns its own result.
LRESULT CEngine::HandleWindowMessage(HWND window, std::uint32_t message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_MOVE: m_window->OnMove(lParam); break;
    case WM_SIZE:
      if (wParam == SIZE_MAXIMIZED) m_window->SwitchToFullScreen();
      break;
    case WM_PAINT:
      // The whole client area is exposed; the next presentation repaints it.
      m_stage->QueueDirtyRect({0, 0, kScreenWidth, kScreenHeight});
      break;
    // The voice and the music are stopped with short pauses between them, and the system variables
    // and names are stored before the default procedure handles the close.
    case WM_CLOSE:
      m_sound->StopVoice();
      Platform().Sleep(100);
      m_sound->StopMusic();
      Platform().Sleep(200);
      PrepareClose();
      break;
    case WM_ACTIVATEAPP:
      // An Alt released in another window never comes back to us.
      if (wParam == 0) m_altHeld = false;
      m_window->OnActivate(wParam != 0);
      break;
    case WM_SETCURSOR:
      // The game draws its own pointer; until it has one the player keeps the system's.
      Platform().SetSystemCursorVisible(!m_game->DrawsOwnPointer());
      break;
    // Alt and Alt+Enter are handled first. Every other key goes on to the input, the debug panel
    // and the function keys.
    case WM_KEYDOWN:
      if (!HandleAltKeys(message, static_cast<int>(wParam))) HandleKeyDown(static_cast<int>(wParam), lParam);
      break;
    case WM_SYSKEYDOWN:
      // Other Alt combinations are the desktop's, not the game's.
      HandleAltKeys(message, static_cast<int>(wParam));
      break;
    case WM_KEYUP:
      // Releasing Alt ends the held state that lets Alt+Enter be recognized when Enter arrives as
      // a plain key.
      if (wParam == VK_MENU) m_altHeld = false;
      m_input->HandleMessage(message, wParam, lParam);
      break;
    case MM_MCINOTIFY: return m_sound->OnMusicNotify(wParam, lParam);
    default: m_input->HandleMessage(message, wParam, lParam); break;
  }
  return Platform().DefWindowProc(window, message, wParam, lParam);
}

void CEngine::HandleKeyDown(int key, LPARAM lParam) {
  // The input sees the key before the function keys act on it, and the debug panel may ask for a
  // full redraw.
  m_input->HandleMessage(WM_KEYDOWN, static_cast<WPARAM>(key), lParam);
  if (m_debug->OnKey(key, m_inputState->IsShiftHeld(), m_inputState->IsCtrlHeld())) CBackBuffer::RequestFullRedraw();
  switch (key) {
    case VK_F5:
      // The author's fast-forward through the story; the layers start afresh. Players know F5
      // as a quick save elsewhere, so it stays an author's key.
      if (m_authorKeys && m_modes->Current() == kModePrintMessage && !m_runner->IsReplaying()) {
        m_runner->SetFastForward(true);
        m_stage->ResetLayers();
        m_runner->SetRunning(true);
      }
      break;
    // F9 closes through the same WM_CLOSE handling as the window's close box, so the sounds stop
    // and the system variables are stored.
    case VK_F6: m_quickSave->Save(); break;
    case VK_F7: m_quickSave->Load(); break;
    case VK_F8: m_textOut->CopyCurrent(); break;
    case VK_F9: Platform().PostMessage(WM_CLOSE, 0, 0); break;
    case VK_F10:
    case VK_SNAPSHOT: TakeScreenshot(); break;
    case VK_F12: m_window->ToggleFullScreen(); break;
    default: break;
  }
}

bool CEngine::HandleAltKeys(std::uint32_t message, int key) {
  // Alt itself is consumed only as a system key. As a plain key-down it returns false and still
  // reaches HandleKeyDown.
  if (key == VK_MENU) {
    m_altHeld = true;
    return message == WM_SYSKEYDOWN;
  }
  // The window system reports Enter with Alt held as a system key; scripted input as a plain
  // key after Alt. Either way it is not the game's Enter.
  if (key == VK_RETURN && (message == WM_SYSKEYDOWN || m_altHeld)) {
    m_window->ToggleFullScreen();
    return true;
  }
  return false;
}

// Notes arrive in Shift-JIS; the log gets them unchanged and the on-screen notes get them in
// UTF-8.
void CEngine::ShowNote(const std::string& sjisText) {
  DebugOutputf("note: %s", sjisText.c_str());
  m_notes->Show(Utf8FromSjis(sjisText));
}

void CEngine::TakeScreenshot() {
  std::string path, error;
  // Take fills in the path on success or the error text on failure, and either one is logged and
  // shown as a note.
  if (m_screenshots->Take(path, error)) {
    DebugOutputf("screenshot: %s", path.c_str());
    m_notes->Show(FormatMessageUtf8(EMessage::kScreenshotSaved, CScreenshots::ShortPath(path)));
  } else {
    DebugOutputf("screenshot failed: %s", error.c_str());
    m_notes->Show(FormatMessageUtf8(EMessage::kScreenshotFailed, error));
  }
}
