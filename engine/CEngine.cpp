#include "engine/CEngine.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "config/CRegistry.h"
#include "config/CSceneVoiceTable.h"
#include "config/CTextList.h"
#include "config/CVarNames.h"
#include "engine/CInputState.h"
#include "engine/CMode.h"
#include "engine/CRandom.h"
#include "engine/CSpriteList.h"
#include "screens/CPrintMessageMode.h"
#include "screens/CSelectMessageMode.h"
#include "game/CGameCalendar.h"
#include "graphics/CBackBuffer.h"
#include "graphics/CGraphics.h"
#include "graphics/CPicture.h"
#include "graphics/CScreen.h"
#include "platform/CDataPaths.h"
#include "platform/CPlatform.h"
#include "save/CSystemFile.h"
#include "script/CScriptTrace.h"
#include "script/CScriptVM.h"

namespace {

// System-file offsets of the seven settings, by kind.
constexpr int kSettingOffset[7] = {CSystemFile::kDirectSound, CSystemFile::kSettingOne,   CSystemFile::kSkipUnread,
                                   CSystemFile::kMessageSpeed, CSystemFile::kFullScreen, CSystemFile::kCdMusic,
                                   CSystemFile::kAutoMessage};

// Key codes as IsKeyPressed knows them.
enum KeyCode {
  kKeyEnter = 13,
  kKeyShift = 16,
  kKeyPageDown = 26,
  kKeyPageUp = 27,
  kKeyLeft = 28,
  kKeyRight = 29,
  kKeyUp = 30,
  kKeyDown = 31,
  kKeySpace = 32,
  kKeyZ = 90,
};

}  // namespace

CEngine::CEngine(HWND window, HINSTANCE instance, CSystemFile* systemFile, int width, int height, int depth)
    : m_window(window),
      m_instance(instance),
      m_screenWidth(width),
      m_screenHeight(height),
      m_colourDepth(depth),
      m_systemFile(systemFile) {
  // The developer's variable panel is switched on by a marker file beside the data.
  if (CDataPaths::Exists("debug666.txt")) m_debugPanel = 1;

  m_appliedSoundVolume = 101;
  std::fill(std::begin(m_vars), std::end(m_vars), 0);
  if (m_systemFile)
    for (int i = 0; i < 100; ++i) m_vars[200 + i] = m_systemFile->GetSystemVar(i);

  if (m_systemFile) {
    m_systemFile->GetWindowPos(m_windowX, m_windowY);
    m_fullScreen = m_systemFile->GetInt(CSystemFile::kFullScreen) != 0;
  }

  GraphicsStartup(width, height);
  m_screen = std::make_unique<CScreen>();
  m_screen->Create(window, instance, width, height, depth, m_fullScreen != 0);
  if (m_fullScreen) m_screen->SetDisplaySize(width, height);

  m_pixelBuffer.assign(static_cast<std::size_t>(width) * height * 4, 0);
  m_workPicture = new CPicture(width, height);
  m_workPicture2 = new CPicture(width, height);
  m_overlapBefore = new CPicture(width, height);
  m_overlapAfter = new CPicture(width, height);
  m_thumbnail.assign(kThumbnailBytes, 0);
  CreateEffects();
  CreateScript();

  // Data lists, in their reading order.
  for (auto& list : m_lists) list = std::make_unique<CTextList>(1000);
  m_varNames = std::make_unique<CVarNames>();
  m_lists[kVarList]->Read("kvrdir\\var.txt");
  m_varNames->Attach(m_lists[kVarList].get());
  FindSpecialVars();
  m_lists[kBgmList]->Read("kvrdir\\bgmlist.txt");
  m_lists[kSystemSe]->Read("kvrdir\\systemse.txt");
  m_lists[kSeList]->Read("kvrdir\\selist.txt");
  m_lists[kProject]->Read("kvrdir\\project.txt");
  m_lists[kCharaName]->Read("kvrdir\\charaname.txt");
  m_lists[kFunction]->Read("kvrdir\\function.txt");
  m_dateFunction = m_lists[kFunction]->FindCell("adjustdate") / 2;
  m_lists[kCommand]->Read("kvrdir\\command.txt");
  m_lists[kSceneVoice]->Read("kvrdir\\scenevoice.txt");
  m_sceneVoices = std::make_unique<CSceneVoiceTable>();
  m_sceneVoices->Build(m_lists[kSceneVoice].get());

  for (int g = 0; g < kGroupCount; ++g) {
    char name[64];
    std::snprintf(name, sizeof name, "kvrdir\\cglist%d%d.txt", (g + 1) / 10, (g + 1) % 10);
    m_cgLists[g] = std::make_unique<CTextList>(1000);
    m_cgLists[g]->Read(name);
    m_cgCounts[g] = m_cgLists[g]->Count();
  }

  if (m_dateVar >= 0) SetVar(m_dateVar, 101);
  CreateAudio();

  // The voice packs may live elsewhere when the installation says so.
  m_voiceDirectory = CRegistry::Instance().VoiceDirectory();
  CreateText();

  m_input = std::make_unique<CInputState>();
  m_sprites = std::make_unique<CSpriteList>();
  m_input->ResetInput(true);
  std::fill(std::begin(m_buttonDown), std::end(m_buttonDown), 0);
  m_scriptRunning = 0;
  m_skipping = 0;
  m_messageHidden = 0;
  std::snprintf(m_dateString, sizeof m_dateString, "_");
  ClearKeys();
  m_shiftHeld = m_ctrlHeld = 0;

  if (m_systemFile) {
    std::snprintf(m_surname, sizeof m_surname, "%s", m_systemFile->GetText(CSystemFile::kSurname));
    std::snprintf(m_givenName, sizeof m_givenName, "%s", m_systemFile->GetText(CSystemFile::kGivenName));
  }
  CBackBuffer::RequestFullRedraw();
}

CEngine::~CEngine() {
  StopVoice();
  for (auto& mode : m_modes) mode.reset();
  DestroyText();
  DestroyAudio();
  DestroyScript();
  DestroyEffects();
  m_screen.reset();
  delete m_overlapAfter;
  delete m_overlapBefore;
  delete m_workPicture2;
  delete m_workPicture;
  m_overlapAfter = m_overlapBefore = m_workPicture2 = m_workPicture = nullptr;
  GraphicsShutdown();
}

void CEngine::InstallMode(int number, std::unique_ptr<CMode> mode) {
  if (number >= 0 && number < kModeCount) m_modes[number] = std::move(mode);
}

const CTextList* CEngine::DataList(int which) const {
  return (which >= 0 && which < 9) ? m_lists[which].get() : nullptr;
}

// --- Variables -------------------------------------------------------------------------------

std::int32_t CEngine::GetVar(int number) {
  if (number >= 0 && number < kVariableCount) return m_vars[number];
  if (number & 0x8000) return number & 0x7FFF;
  return 0;
}

std::int32_t CEngine::EvalVar(int number) {
  if (number >= 0) {
    if (number == m_rndVar) return CRandom::Next() % 10000;
    if (number == m_weekVar) return WeekdayOf(m_dateVar >= 0 ? GetVar(m_dateVar) : 0);
    if (number == m_holidayVar) {
      const int date = m_dateVar >= 0 ? GetVar(m_dateVar) : 0;
      const int weekday = WeekdayOf(date);
      if (weekday == 0 || weekday == 6) return 1;
      return IsHoliday(date / 100, date % 100);
    }
  }
  return GetVar(number);
}

void CEngine::SetVar(int number, std::int32_t value) {
  if (number >= 0 && number < kVariableCount) m_vars[number] = value;
}

int CEngine::FindVar(const char* name) { return m_varNames ? m_varNames->FindVar(name) : -1; }

void CEngine::FindSpecialVars() {
  m_rndVar = FindVar("rnd");
  m_dateVar = FindVar("date");
  m_holidayVar = FindVar("holiday");
  m_weekVar = FindVar("week");
}

int CEngine::WeekdayOf(int date) { return CGameCalendar::WeekdayOf(date); }
int CEngine::IsHoliday(int month, int day) { return CGameCalendar::IsHoliday(month, day); }

int CEngine::IsOptionOff() { return m_optionOffVar >= 0 ? GetVar(m_optionOffVar) : 0; }

void CEngine::SetOptionOff(int flag) {
  if (m_optionOffVar >= 0) SetVar(m_optionOffVar, flag ? 0 : 1);
}

// --- Settings and the system file --------------------------------------------------------------

int CEngine::GetSetting(int kind) {
  if (kind < 0 || kind > 6 || !m_systemFile) return 0;
  return m_systemFile->GetInt(kSettingOffset[kind]);
}

void CEngine::SetSetting(int kind, int value) {
  if (kind < 0 || kind > 6 || !m_systemFile) return;
  m_systemFile->SetInt(kSettingOffset[kind], value);
}

int CEngine::IsSystemFlagA() { return GetSetting(kSettingSkipUnread); }
int CEngine::IsNoCatchUp() { return m_systemFile ? m_systemFile->GetInt(CSystemFile::kNoCatchUp) : 0; }

int CEngine::IsCgSeen(int group, int index) { return m_systemFile ? m_systemFile->TestCgBit(group, index) : 0; }

void CEngine::MarkMessageRead(int message, int script) {
  if (m_systemFile) m_systemFile->SetReadBit(script == -1 ? m_scriptNumber : script, message);
}

int CEngine::IsMessageRead(int message, int script) {
  return m_systemFile ? m_systemFile->TestReadBit(script == -1 ? m_scriptNumber : script, message) : 0;
}

int CEngine::IsCharacterVoiceOn(int character) {
  return m_systemFile ? !m_systemFile->IsVoiceOff(character) : 1;
}

void CEngine::SetCharacterVoice(int character, int flag) {
  if (m_systemFile) m_systemFile->SetVoiceOff(character, !flag);
}

int CEngine::SaveNamesAndSystemFile() {
  if (!m_systemFile) return 0;
  m_systemFile->SetText(CSystemFile::kSurname, m_surname);
  m_systemFile->SetText(CSystemFile::kGivenName, m_givenName);
  return m_systemFile->Save();
}

void CEngine::PrepareClose() {
  if (m_systemFile) {
    for (int i = 0; i < 100; ++i) m_systemFile->SetSystemVar(i, m_vars[200 + i]);
    m_systemFile->SetText(CSystemFile::kSurname, m_surname);
    m_systemFile->SetText(CSystemFile::kGivenName, m_givenName);
  }
  CloseCd();
  m_closing = 1;
}

void CEngine::FormatNow() {
  SLocalTime t = Platform().GetLocalTime();
  // "%d年%d月%d日%d時%d分%d秒" in Shift-JIS.
  std::snprintf(m_dateString, sizeof m_dateString,
                "%d\x94\x4e%d\x8c\x8e%d\x93\xfa%d\x8e\x9e%d\x95\xaa%d\x95\x62", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
}

// --- Galleries ---------------------------------------------------------------------------------

int CEngine::GetCgCount(int group) { return (group >= 0 && group < kGroupCount) ? m_cgCounts[group] : 0; }

const char* CEngine::GetCgName(int group, int index, int strip) {
  if (group < 0 || group >= kGroupCount) return nullptr;
  const char* name = m_cgLists[group]->GetCell(index);
  if (name && strip && name[0] == '@') ++name;
  return name;
}

int CEngine::PrevSeenCg() {
  const int count = GetCgCount(m_cgGroup);
  for (int step = 1; step <= count; ++step) {
    const int i = ((m_cgIndex - step) % count + count) % count;
    if (IsCgSeen(m_cgGroup, i)) return m_cgIndex = i;
  }
  return m_cgIndex;
}

int CEngine::NextSeenCg() {
  const int count = GetCgCount(m_cgGroup);
  for (int step = 1; step <= count; ++step) {
    const int i = ((m_cgIndex + step) % count + count) % count;
    if (IsCgSeen(m_cgGroup, i)) return m_cgIndex = i;
  }
  return m_cgIndex;
}

namespace {
int Percent(int seen, int total) {
  if (total == 0) total = 1;
  const int p = static_cast<int>(static_cast<long long>(seen) * 100 / total);
  return (p == 0 && seen > 0) ? 1 : p;
}
}  // namespace

int CEngine::CgGroupCompletion(int group) {
  int seen = 0;
  const int count = GetCgCount(group);
  for (int i = 0; i < count; ++i) seen += IsCgSeen(group, i) ? 1 : 0;
  return Percent(seen, count);
}

int CEngine::CgCompletion() {
  int seen = 0, total = 0;
  for (int g = 0; g < kGroupCount; ++g) {
    const int count = GetCgCount(g);
    total += count;
    for (int i = 0; i < count; ++i) seen += IsCgSeen(g, i) ? 1 : 0;
  }
  return Percent(seen, total);
}

int CEngine::SceneGroupCompletion(int group) {
  int seen = 0;
  const int count = GetSceneCount(group);
  for (int i = 0; i < count; ++i) seen += IsSceneSeen(group, i) ? 1 : 0;
  return Percent(seen, count);
}

int CEngine::SceneCompletion() {
  int seen = 0, total = 0;
  for (int g = 0; g < kGroupCount; ++g) {
    const int count = GetSceneCount(g);
    total += count;
    for (int i = 0; i < count; ++i) seen += IsSceneSeen(g, i) ? 1 : 0;
  }
  return Percent(seen, total);
}


int CEngine::SceneVoiceGroupStart(int group) { return m_sceneVoices->GroupStart(group); }
int CEngine::SceneVoiceEntry(int group, int entry) { return m_sceneVoices->Entry(group, entry); }
int CEngine::SceneVoiceEntryLength(int group, int entry) { return m_sceneVoices->EntryLength(group, entry); }
int CEngine::SceneVoiceGroupSize(int group) { return m_sceneVoices->GroupSize(group); }
const char* CEngine::SceneVoiceName(int group, int entry) { return m_sceneVoices->Name(group, entry); }
const char* CEngine::SceneVoiceItem(int group, int entry, int k) { return m_sceneVoices->Item(group, entry, k); }
const char* CEngine::GetSceneVoiceText(int group, int entry) { return m_sceneVoices->Text(group, entry); }

int CEngine::HitMenuButton(int, int) { return 0; }
int CEngine::HitSceneButton(int, int) { return 0; }

void CEngine::SetReplayMode(int flag) { m_replaying = flag; }

void CEngine::SetModeParam(int mode, int value) {
  if (CMode* m = GetMode(mode)) m->SetParam(value);
}

void CEngine::RequestQuit() { Platform().PostMessage(WM_CLOSE, 0, 0); }

// --- Starting and resuming the story -----------------------------------------------------------

void CEngine::StartGame(int, int quiet) {
  for (int i = 100; i < 200; ++i) m_vars[i] = 0;
  for (int i = 300; i < kVariableCount; ++i) m_vars[i] = 0;
  m_messageHidden = 0;
  SetVoiceSuppressed(quiet);
  m_menuRedraw = m_sceneButtonRedraw = m_calendarRedraw = 0;
  m_keepRunning = 0;
  m_replaying = 0;
  ResetGameScreens();
  for (CScriptVM* vm : {m_systemVM, m_scenarioVM}) {
    if (!vm) continue;
    vm->SetPosition(0);
    vm->SetCallDepth(0);
  }
  if (m_systemVM) {
    const char* tag = m_traceTag;
    m_traceTag = "sys";
    const int result = m_systemVM->Run(-1);
    Trace(CScriptTrace::Result(result));
    m_traceTag = tag;
  }
  if (quiet) {
    StopMusic();
    StopVoice();
  }
  ResetMessagePacing();
}

void CEngine::StartNewGameAtBoot() {
  // Mode 0 has no screen: nothing runs until the script chooses the first screen.
  m_currentMode = 0;
  SetReplayMode(0);
  FormatNow();
  StartGame(0, 0);
  SetScriptRunning(1);
}

void CEngine::ReturnToGame() {
  m_menuRedraw = m_sceneButtonRedraw = m_calendarRedraw = 0;
  m_voicesSuppressed = 0;
  m_replaying = 0;
  m_keepRunning = 0;
  if (CMode* mode = GetMode(m_currentMode)) mode->Enter();
  if (m_currentMode == kModePrintMessage) {
    if (CPrintMessageMode* screen = MessageScreen()) screen->RestoreMessage();
  }
  if (m_currentMode == kModeSelectMessage) {
    if (CSelectMessageMode* screen = ChoiceScreen()) screen->RestoreChoices();
  }
  RefreshEffects();
  CBackBuffer::RequestFullRedraw();
}

// --- Frame pacing ------------------------------------------------------------------------------

void CEngine::TimeAdvance(int elapsedMs) {
  m_totalMs += elapsedMs;
  const int t = elapsedMs < 0 ? 0 : elapsedMs;
  m_lagAccumulator += t - 50;
  if (t < 50 && m_lagAccumulator < 0) m_lagAccumulator = 0;
  if (m_lagCoolDown > 0) {
    --m_lagCoolDown;
    if (m_lagAccumulator > 49) m_lagAccumulator = 49;
  }
  if (!IsNoCatchUp()) m_lag = std::min(m_lagAccumulator, 100);
}

void CEngine::CountCatchUp() {
  CMode* message = GetMode(kModePrintMessage);
  CMode* overlap = GetMode(kModeOverrap);
  const int dropped = (message ? message->DroppedSteps() : 0) + (overlap ? overlap->DroppedSteps() : 0);
  m_droppedSteps += dropped;
  const int n = m_lag / 50 - dropped;
  for (int i = 0; i < n; ++i) {
    if (m_lagAccumulator >= 50) m_lagAccumulator -= 50;
    if (m_lag >= 50) {
      m_lag -= 50;
      ++m_lagFrames;
    }
  }
  if (message) message->ResetStepCount();
  if (overlap) overlap->ResetStepCount();
}

void CEngine::ResetMessagePacing() {
  m_lagAccumulator = 0;
  m_lag = 0;
  m_frameCounter = m_lagFrames = m_droppedSteps = m_totalMs = m_catchUpRuns = m_catchUpSteps = 0;
  if (CMode* m = GetMode(kModePrintMessage)) m->ResetStepCount();
  if (CMode* m = GetMode(kModeOverrap)) m->ResetStepCount();
  m_lagCoolDown = 2;
}

// --- Modes -------------------------------------------------------------------------------------

void CEngine::SwitchMode() {
  // The table has 100 entries; larger numbers are ignored and the current mode stays.
  if (m_nextMode <= 0 || m_nextMode >= kModeCount) return;
  if (m_currentMode == kModeLogo) {
    m_lagAccumulator = 0;
    m_lag = 0;
    m_frameCounter = m_lagFrames = m_droppedSteps = m_totalMs = m_catchUpRuns = m_catchUpSteps = 0;
  }
  DebugOutputf("mode %d -> %d", m_currentMode, m_nextMode & 0xFF);
  m_currentMode = m_nextMode & 0xFF;
  // Entering happens even when the number is the current one.
  if (CMode* mode = GetMode(m_currentMode)) mode->Enter();
  CBackBuffer::RequestFullRedraw();
}

// --- Dirty rectangles and sprites --------------------------------------------------------------

void CEngine::AddDirtyRect(int x, int y, int w, int h) {
  if (w <= 0 || h <= 0 || m_queuedCount >= kMaxQueuedRects) return;
  m_queuedX[m_queuedCount] = x;
  m_queuedY[m_queuedCount] = y;
  m_queuedW[m_queuedCount] = w;
  m_queuedH[m_queuedCount] = h;
  ++m_queuedCount;
}

void CEngine::FlushDirtyRects() {
  for (int i = 0; i < m_queuedCount; ++i) CBackBuffer::AddDirtyRect(m_queuedX[i], m_queuedY[i], m_queuedW[i], m_queuedH[i]);
  m_queuedCount = 0;
}

void CEngine::EraseSprites() { m_sprites->EraseSprites(); }
void CEngine::ForgetSprites() { m_sprites->ForgetSprites(); }

void CEngine::ShowWaitCursor(int x, int y, int frame) {
  m_waitCursorRequest = 1;
  m_waitCursorX = x;
  m_waitCursorY = y;
  m_waitCursorFrame = frame;
}

void CEngine::PresentFrame() {
  if (m_screen) m_screen->PresentBackBuffer(m_colourDepth);
}


// In a window the window system clips what we show; presentation need not cut to the desktop.
static constexpr int kUnclippedDisplay = 1 << 20;

void CEngine::SetDesktopSize(int width, int height) {
  m_desktopWidth = width;
  m_desktopHeight = height;
  if (m_screen && !m_fullScreen) m_screen->SetDisplaySize(kUnclippedDisplay, kUnclippedDisplay);
}

// --- Input -------------------------------------------------------------------------------------

int CEngine::IsKeyPressed(int code) {
  switch (code) {
    case kKeyShift: return m_shiftHeld;
    case kKeyEnter:
    case kKeyPageDown:
    case kKeyPageUp:
    case kKeyLeft:
    case kKeyRight:
    case kKeyUp:
    case kKeyDown:
    case kKeySpace:
    case 'A':
    case 'C':
    case 'H':
    case 'L':
    case 'M':
    case 'O':
    case 'S':
    case kKeyZ: return m_keys[code];
    default: return 0;
  }
}

void CEngine::ClearKeys() {
  // Shift held and Ctrl held outlive the frame; everything else is per frame.
  std::fill(std::begin(m_keys), std::end(m_keys), 0);
}

void CEngine::ReadMouse() {
  int x = 0, y = 0;
  if (Platform().GetCursorPos(x, y)) m_input->SetPosition(x, y);
  for (int b = 0; b < 3; ++b) {
    // A click that went down and up between two frames counts as held for this one frame only;
    // after it the button is held only while it really is, or the next click would be lost.
    m_input->SetHeld(b, (m_buttonDown[b] || m_buttonHeld[b]) ? 1 : 0);
    m_buttonDown[b] = 0;
  }
  m_input->SetWheel(m_wheelEvent ? (m_wheelDelta >= 0 ? 1 : -1) : 0);
}

void CEngine::HandleKeyDown(int key, LPARAM lParam) {
  const bool repeat = (lParam & (LPARAM{1} << 30)) != 0;
  auto panelChanged = [] { CBackBuffer::RequestFullRedraw(); };
  switch (key) {
    case VK_RETURN: m_keys[kKeyEnter] = 1; break;
    case VK_SPACE: m_keys[kKeySpace] = 1; break;
    case VK_SHIFT:
      m_shiftHeld = 1;
      // An auto-repeated Shift would flip skipping on and off while held; only a press toggles.
      if (!repeat) m_skipping = !m_skipping;
      break;
    case VK_CONTROL:
      m_ctrlHeld = 1;
      m_skipping = 1;
      break;
    case VK_PRIOR:
    case VK_INSERT:
      m_keys[kKeyPageUp] = 1;
      if (m_debugPanel) {
        m_debugFirst -= 20;
        if (m_debugFirst < 0) m_debugFirst = (m_debugVariableCount - 1) / 20 * 20;
        panelChanged();
      }
      break;
    case VK_NEXT:
      m_keys[kKeyPageDown] = 1;
      if (m_debugPanel) {
        m_debugFirst += 20;
        if (m_debugFirst >= m_debugVariableCount) m_debugFirst = 0;
        panelChanged();
      }
      break;
    case VK_DELETE: m_keys[kKeyPageDown] = 1; break;
    case VK_END:
    case 'Z': m_keys[kKeyZ] = 1; break;
    case VK_LEFT:
    case VK_NUMPAD4:
    case VK_RIGHT:
    case VK_NUMPAD6: {
      const bool left = key == VK_LEFT || key == VK_NUMPAD4;
      m_keys[left ? kKeyLeft : kKeyRight] = 1;
      if (m_debugPanel) {
        const int v = m_debugFirst + m_debugRow;
        int step = 1 + (m_shiftHeld ? 10 : 0) + (m_ctrlHeld ? 100 : 0);
        if (v >= 0 && v < kVariableCount) m_vars[v] += left ? -step : step;
        panelChanged();
      }
      break;
    }
    case VK_UP:
    case VK_NUMPAD8:
      m_keys[kKeyUp] = 1;
      m_wheelEvent = 1;
      m_wheelDelta = WHEEL_DELTA;
      if (m_debugPanel) {
        m_debugRow = m_debugRow <= 0 ? 19 : m_debugRow - 1;
        panelChanged();
      }
      break;
    case VK_DOWN:
    case VK_NUMPAD2:
      m_keys[kKeyDown] = 1;
      m_wheelEvent = 1;
      m_wheelDelta = -WHEEL_DELTA;
      if (m_debugPanel) {
        m_debugRow = m_debugRow >= 19 ? 0 : m_debugRow + 1;
        panelChanged();
      }
      break;
    case 'A':
    case 'C':
    case 'H':
    case 'L':
    case 'M':
    case 'O':
    case 'S': m_keys[key] = 1; break;
    case VK_SUBTRACT: m_pageTest = !m_pageTest; break;
    case VK_F5:
      if (m_currentMode == kModePrintMessage && !m_replaying) {
        m_keepRunning = 1;
        ResetLayersCommand();
        m_scriptRunning = 1;
      }
      break;
    case VK_F9: Platform().PostMessage(WM_CLOSE, 0, 0); break;
    case VK_F12: ToggleFullScreen(); break;
    default: break;
  }
}

void CEngine::HandleKeyUp(int key) {
  if (key == VK_SHIFT) m_shiftHeld = 0;
  if (key == VK_CONTROL) {
    m_ctrlHeld = 0;
    m_skipping = 0;
  }
}

LRESULT CEngine::HandleWindowMessage(HWND window, std::uint32_t message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_MOVE: {
      if (!m_fullScreen && !Platform().IsMaximized()) {
        int frameW = 0, frameH = 0, caption = 0;
        Platform().GetFrameMetrics(frameW, frameH, caption);
        m_windowX = LowWordSigned(lParam) - frameW;
        m_windowY = HighWordSigned(lParam) - frameH - caption;
        if (m_systemFile) m_systemFile->SetWindowPos(m_windowX, m_windowY);
        CBackBuffer::RequestFullRedraw();
      }
      if (m_screen) m_screen->ReadWindowPosition();
      CBackBuffer::RequestFullRedraw();
      break;
    }
    case WM_SIZE:
      if (wParam == SIZE_MAXIMIZED) SwitchToFullScreen();
      break;
    case WM_PAINT:
      // The whole client area is exposed; the next presentation repaints it.
      AddDirtyRect(0, 0, m_screenWidth, m_screenHeight);
      break;
    case WM_CLOSE:
      StopVoice();
      Platform().Sleep(100);
      if (m_music) {
        StopMusic();
        Platform().Sleep(200);
      }
      PrepareClose();
      break;
    case WM_ACTIVATEAPP:
      if (wParam && m_screen && m_screen->RestoreSurfaces(true)) CBackBuffer::RequestFullRedraw();
      break;
    case WM_SETCURSOR:
      // The game draws its own pointer; until it has one the player keeps the system's.
      Platform().SetSystemCursorVisible(!m_ownPointer);
      break;
    case WM_KEYDOWN: HandleKeyDown(static_cast<int>(wParam), lParam); break;
    case WM_KEYUP: HandleKeyUp(static_cast<int>(wParam)); break;
    case WM_SYSKEYDOWN: break;
    case WM_MOUSEMOVE: {
      m_input->SetPosition(LowWordSigned(lParam), HighWordSigned(lParam));
      const WPARAM bits[3] = {MK_LBUTTON, MK_RBUTTON, MK_MBUTTON};
      for (int b = 0; b < 3; ++b) {
        const bool held = (wParam & bits[b]) != 0;
        if (held && !m_input->IsHeld(b)) m_buttonDown[b] = 1;
        m_input->SetHeld(b, held ? 1 : 0);
        m_buttonHeld[b] = held ? 1 : 0;
      }
      break;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
      const int b = message == WM_LBUTTONDOWN ? 0 : message == WM_RBUTTONDOWN ? 1 : 2;
      m_input->SetHeld(b, 1);
      m_buttonDown[b] = 1;
      m_buttonHeld[b] = 1;
      break;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
      const int b = message == WM_LBUTTONUP ? 0 : message == WM_RBUTTONUP ? 1 : 2;
      m_input->SetHeld(b, 0);
      m_buttonHeld[b] = 0;
      break;
    }
    case WM_MOUSEWHEEL:
      if (m_switchCoolDown <= 0) {
        m_wheelDelta = HighWordSigned(wParam);
        m_wheelEvent = 1;
      }
      break;
    case MM_MCINOTIFY: return OnMusicNotify(wParam, lParam);
    default: break;
  }
  return Platform().DefWindowProc(window, message, wParam, lParam);
}

// --- Window and full screen --------------------------------------------------------------------

void CEngine::SwitchToFullScreen() {
  if (m_fullScreen) return;
  m_fullScreen = 1;
  SetSetting(kSettingFullScreen, 1);
  m_screen->Destroy();
  Platform().Sleep(100);
  Platform().SetFullScreen(true);
  m_screen->Create(m_window, m_instance, m_screenWidth, m_screenHeight, m_colourDepth, true);
  m_screen->SetDisplaySize(m_screenWidth, m_screenHeight);
  CBackBuffer::RequestFullRedraw();
  m_switchCoolDown = 2;
}

void CEngine::SwitchToWindow() {
  if (!m_fullScreen) return;
  m_fullScreen = 0;
  SetSetting(kSettingFullScreen, 0);
  m_screen->Destroy();
  Platform().Sleep(100);
  Platform().SetFullScreen(false);
  m_screen->Create(m_window, m_instance, m_screenWidth, m_screenHeight, m_colourDepth, false);
  Platform().MoveMainWindow(m_windowX, m_windowY);
  m_screen->SetDisplaySize(kUnclippedDisplay, kUnclippedDisplay);
  m_screen->ReadWindowPosition();
  CBackBuffer::RequestFullRedraw();
  m_switchCoolDown = 2;
}

void CEngine::ToggleFullScreen() {
  if (m_fullScreen)
    SwitchToWindow();
  else
    SwitchToFullScreen();
}

