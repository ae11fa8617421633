#include "engine/CGame.h"

#include <algorithm>
#include <cstring>

#include "config/CTextList.h"
#include "engine/CInputState.h"
#include "engine/CMode.h"
#include "engine/CSpriteList.h"
#include "game/CGameCalendar.h"
#include "graphics/CBackBuffer.h"
#include "platform/CPlatform.h"
#include "platform/CTextCodec.h"
#include "screens/CBackButton.h"
#include "screens/CBackLogMode.h"
#include "screens/CCdErrorMode.h"
#include "screens/CConfigMode.h"
#include "screens/CLoadMode.h"
#include "screens/CLogoMode.h"
#include "screens/CNothingMode.h"
#include "screens/COverrapMode.h"
#include "screens/CSaveMode.h"
#include "screens/CSlotHolder.h"
#include "screens/CSystemMenuMode.h"
#include "screens/CTitleMode.h"
#include "screens/UpDownButtonGroup.h"
#include "screens/CPrintMessageMode.h"
#include "screens/CSelectMessageMode.h"
#include "script/CScriptTrace.h"

namespace {
// The game command's number: its cell in command.txt halved (an absent name gives 0).
int CommandNumber(const CTextList* list, const char* name) { return list ? list->FindCell(name) / 2 : 0; }
}  // namespace

CGame::CGame(HWND window, HINSTANCE instance, CSystemFile* systemFile, int width, int height, int depth)
    : CEngine(window, instance, systemFile, width, height, depth) {
  m_battleCommand = CommandNumber(DataList(kCommand), "battle");
  m_breedCommand = CommandNumber(DataList(kCommand), "breed");
  m_printDateCommand = CommandNumber(DataList(kCommand), "printdate");
  m_selectPlaceCommand = CommandNumber(DataList(kCommand), "selectplace");
  m_easyModeVar = FindVar(SJ("イージーモードフラグ"));
  m_daysLeftVar = FindVar(SJ("残り日数"));
  m_showDaysLeftVar = FindVar(SJ("残り日数表示"));
  m_optionOffVar = FindVar(SJ("オプションオフ"));

  m_sprites->Create(0, 32, 32);
  m_sprites->Create(2, 55, 53);
  m_sprites->Create(8, 74, 79);
  m_sprites->Create(9, 10, 47);
  m_sprites->Create(10, 72, 7);
  m_sprites->Create(12, 144, 36);

  // The menus' shared back button and scroll arrows.
  m_backButton = new CBackButton();
  m_backButton->Setup(GetSystemPicture("ta_back_bt"), 687, 524, 55, 38, true, nullptr, false, 1);
  m_scrollBar = new UpDownButtonGroup();
  m_scrollBar->Setup(GetSystemPicture("ta_scr_cur1"), GetSystemPicture("ta_scr_cur2"), 378, 78, 378, 475, 41, 20, true,
                     nullptr, false, 5);
  m_slotHolder = new CSlotHolder(this);
  CreateGameSounds();
  CreateScreens();

  m_calendarRedraw = 0;
  m_menuRedraw = 0;
  PaintInitializing();
}

CGame::~CGame() { ReleaseGameObjects(); }

void CGame::CreateScreens() {
  InstallMode(kModeNothing, std::make_unique<CNothingMode>(this));
  InstallMode(kModeLogo, std::make_unique<CLogoMode>(this));
  InstallMode(kModeTitle, std::make_unique<CTitleMode>(this, false));
  InstallMode(kModeOmake, std::make_unique<CTitleMode>(this, true));
  InstallMode(kModePrintMessage, std::make_unique<CPrintMessageMode>(this));
  InstallMode(kModeLoad, std::make_unique<CLoadMode>(this));
  InstallMode(kModeSave, std::make_unique<CSaveMode>(this));
  InstallMode(kModeCdError, std::make_unique<CCdErrorMode>(this));
  InstallMode(kModeBackLog, std::make_unique<CBackLogMode>(this));
  InstallMode(kModeOverrap, std::make_unique<COverrapMode>(this));
  InstallMode(kModeSelectMessage, std::make_unique<CSelectMessageMode>(this));
  InstallMode(kModeConfig, std::make_unique<CConfigMode>(this));
  InstallMode(kModeSystemMenu, std::make_unique<CSystemMenuMode>(this));
}

int CGame::UnbuiltCommandCount(int number) const {
  const auto it = m_unbuiltCommands.find(number);
  return it == m_unbuiltCommands.end() ? 0 : it->second;
}

void CGame::ReleaseGameObjects() {
  if (m_released) return;
  m_released = true;
  DebugOutputf("script commands: %d", m_commandCount);
  for (const auto& [number, times] : m_unbuiltCommands) {
    const char* name = DataList(kCommand) ? DataList(kCommand)->GetCell(2 * number) : nullptr;
    DebugOutputf("game command %s: %d times without its screen", name ? name : "?", times);
  }
  ReleaseGameSounds();
  delete m_slotHolder;
  m_slotHolder = nullptr;
  delete m_scrollBar;
  m_scrollBar = nullptr;
  delete m_backButton;
  m_backButton = nullptr;
}

int CGame::GameCommand(int number, int count, const std::int32_t* values) {
  Trace(CScriptTrace::GameCommand(number, count, values, DataList(kCommand)->GetCell(2 * number)));
  m_gameCommand = number;
  m_argumentCount = std::clamp(count, 0, 256);
  for (int i = 0; i < m_argumentCount; ++i) m_arguments[i] = values ? values[i] : 0;
  m_keepRunning = 0;
  return 0;
}

int CGame::GameFunction(int number, int count, const std::int32_t* values) {
  Trace(CScriptTrace::GameFunction(number, count, values, DataList(kFunction)->GetCell(2 * number)));
  m_gameFunction = number;
  m_argumentCount = std::clamp(count, 0, 256);
  for (int i = 0; i < m_argumentCount; ++i) m_arguments[i] = values ? values[i] : 0;
  if (number == m_dateFunction && m_dateVar >= 0)
    SetVar(m_dateVar, CGameCalendar::NormaliseDate(GetVar(m_dateVar)));
  return 0;
}

void CGame::ResetGameScreens() {}

void CGame::StepFrame(int elapsedMs) {
  if (m_closing) return;
  TimeAdvance(elapsedMs);
  ReadMouse();
  CBackBuffer::BeginFrameDirty();
  FlushDirtyRects();

  m_nextMode = -1;
  CMode* mode = GetMode(m_currentMode);
  if (mode) m_nextMode = mode->Compute();

  EraseSprites();
  TickEffects();
  if (mode) mode->Draw();
  DrawOverlays();
  DrawWaitCursor();
  DrawPointer();

  if (m_pageTest) {
    CBackBuffer::RequestFullRedraw();
    CBackBuffer::ClearScreen(48, 128, 64);
    m_pageTestCounter = (m_pageTestCounter + 1) % 10;
    DrawPageTest(m_pageTestCounter);
  }
  // The developer's panel is drawn into the frame like the overlays, so it is presented with it.
  DrawDebugPanel();

  PresentFrame();
  if (m_scriptRunning) RunScript();
  if (m_nextMode > 0) SwitchMode();

  m_input->EndInputFrame();
  m_calendarRedraw = 0;
  m_wheelEvent = 0;
  ClearKeys();
  CountCatchUp();
  ++m_frameCounter;
  ++m_framesStepped;
  if (m_switchCoolDown > 0) --m_switchCoolDown;
}
