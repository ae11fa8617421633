#include "app/CApplication.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "app/CWheelTranslator.h"
#include "app/CWindowSizeFile.h"
#include "config/CRegistry.h"
#include "engine/CEngine.h"
#include "engine/CQuickSave.h"
#include "engine/COnScreenNotes.h"
#include "engine/CSavedGame.h"
#include "engine/CSoundSystem.h"
#include "engine/CStage.h"
#include "engine/CStory.h"
#include "engine/CWindowModes.h"
#include "graphics/CBackBuffer.h"
#include "platform/CMessages.h"
#include "platform/CRandom.h"
#include "platform/CDataPaths.h"
#include "platform/CPlatform.h"
#include "platform/CPngFile.h"
#include "platform/CProblemList.h"
#include "platform/CTextCodec.h"
#include "platform/Geometry.h"
#include "save/CSaveData.h"
#include "save/CSettings.h"
#include "save/CSystemFile.h"

CApplication* CApplication::s_current = nullptr;

namespace {

bool MakeFolders(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  return std::filesystem::is_directory(dir, ec);
}

bool IsWritableFolder(const std::string& dir) { return ::access(dir.c_str(), W_OK | X_OK) == 0; }

std::string UserDataBase() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/orvalle";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/orvalle";
  return "/tmp/orvalle";
}

// Where earlier versions kept a read-only game's saves: keyed on the folder's path.
std::string PathKeyedSaveFolder(const std::string& base, const std::string& dataRoot) {
  std::error_code ec;
  std::filesystem::path abs = std::filesystem::weakly_canonical(dataRoot, ec);
  std::string game = abs.filename().string();
  if (game.empty()) game = "game";
  std::size_t hash = std::hash<std::string>{}(abs.string());
  char suffix[32];
  std::snprintf(suffix, sizeof suffix, "-%08zx", hash & 0xFFFFFFFFu);
  return base + "/" + game + suffix;
}

// Where the saves have to be found again however the game's folder is moved or renamed.
std::string GameKeyedSaveFolder(const std::string& base) {
  std::string name;
  CRegistry::Instance().GetString("gamename", name);
  std::string label;
  for (char c : name) {
    const bool plain = std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.';
    label += plain && !(label.empty() && c == '.') ? c : '_';
    if (label.size() == 40) break;
  }
  // A game that names itself is that name, so its own updates (a new system script) keep the
  // saves; an unnamed one is known by its system script.
  if (!label.empty()) return base + "/" + label;
  char suffix[24];
  std::snprintf(suffix, sizeof suffix, "-%016llx", static_cast<unsigned long long>(CApplication::GameIdentity()));
  return base + "/game" + suffix;
}

}  // namespace

CApplication::CApplication(const SOptions& options) : m_options(options) {}

std::vector<std::string> CApplication::s_startNotices;

std::uint64_t CApplication::GameIdentity() {
  // FNV-1a over the system script's bytes: the same on every machine and in every build.
  std::uint64_t hash = 0xcbf29ce484222325ull;
  if (std::FILE* f = CDataPaths::Open("spt\\sys.spt", "rb")) {
    unsigned char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
      for (std::size_t i = 0; i < n; ++i) hash = (hash ^ buffer[i]) * 0x100000001b3ull;
    std::fclose(f);
  }
  return hash;
}

std::string CApplication::UserSaveFolder(const std::string& dataRoot) {
  const std::string base = UserDataBase();
  const std::string keyed = GameKeyedSaveFolder(base);
  const std::string old = PathKeyedSaveFolder(base, dataRoot);
  std::error_code ec;
  std::string save = keyed;
  // A player's saves from before stay theirs: the old folder moves to the new name, or is used
  // where it is when it cannot be moved.
  if (!std::filesystem::exists(keyed, ec) && std::filesystem::is_directory(old, ec)) {
    std::filesystem::rename(old, keyed, ec);
    if (ec)
      save = old;
    else
      s_startNotices.push_back(FormatMessage(EMessage::kSavesMoved, SjisFromUtf8(old), SjisFromUtf8(keyed)));
  }
  s_startNotices.push_back(FormatMessage(EMessage::kSavesInUserFolder, SjisFromUtf8(save)));
  return save;
}

std::string CApplication::InstalledDemo() {
  std::error_code ec;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return (program.parent_path() / ORVALLE_DEMO_FROM_BIN).lexically_normal().string();
}

CApplication::~CApplication() { Shutdown(); }

bool CApplication::PrepareFolders(const SOptions& options, std::string& error) {
  s_startNotices.clear();
  std::string data = options.dataDir.empty() ? "." : options.dataDir;
  std::error_code ec;
  // The installed demo when asked for, or when neither --data nor the working folder is a game.
  CDataPaths::SetDataRoot(".");
  if (options.demo || (options.dataDir.empty() && !CDataPaths::Exists("spt\\sys.spt"))) {
    const std::string demo = InstalledDemo();
    if (std::filesystem::is_directory(demo, ec)) {
      data = demo;
    } else if (options.demo) {
      error = Utf8FromSjis(FormatMessage(EMessage::kNoDataFolder, SjisFromUtf8(demo)));
      return false;
    }
  }
  if (!std::filesystem::is_directory(data, ec)) {
    error = Utf8FromSjis(std::filesystem::exists(data, ec) ? FormatMessage(EMessage::kDataIsAFile, SjisFromUtf8(data))
                                                           : FormatMessage(EMessage::kNoDataFolder, SjisFromUtf8(data)));
    return false;
  }
  CDataPaths::SetDataRoot(data);
  // Without its system script a folder is not a game; nothing is written there, and one message
  // says so instead of a dialog for every file the engine would miss.
  if (!CDataPaths::Exists("spt\\sys.spt")) {
    const std::string folder = options.dataDir.empty() ? std::filesystem::current_path(ec).string() : data;
    error = Utf8FromSjis(FormatMessage(EMessage::kNotAGameFolder, SjisFromUtf8(folder)));
    return false;
  }
  // The settings first: the game's name in them names its save folder.
  CRegistry::Instance().Clear();
  CRegistry::Instance().LoadDefaultFiles();
  for (const std::string& problem : CRegistry::Instance().Problems()) s_startNotices.push_back(SjisFromUtf8(problem));
  std::string save = options.saveDir;
  if (save.empty()) {
    // The data tree's own "sav" folder (any letter case) when the data is writable.
    std::string inData = data + "/sav";
    for (const auto& entry : std::filesystem::directory_iterator(data, ec)) {
      std::string name = entry.path().filename().string();
      for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (entry.is_directory() && name == "sav") inData = entry.path().string();
    }
    if (IsWritableFolder(data) && (!std::filesystem::exists(inData, ec) || IsWritableFolder(inData)))
      save = inData;
    else
      save = UserSaveFolder(data);
  }
  if (!MakeFolders(save)) {
    error = Utf8FromSjis(FormatMessage(EMessage::kCannotMakeSaveFolder, SjisFromUtf8(save)));
    return false;
  }
  CDataPaths::SetSaveRoot(save);
  return true;
}

LRESULT CApplication::WindowProc(HWND window, std::uint32_t message, WPARAM wParam, LPARAM lParam) {
  CApplication* app = s_current;
  if (app && app->m_wheel) message = app->m_wheel->Translate(message);
  // The window's close button and F9 ask first while a story runs; the program's own closing
  // (the end of --frames) and the system's (a signal) do not.
  if (message == WM_CLOSE && wParam != kCloseBySystem && app && app->m_engine && !app->m_closeRequested &&
      !app->m_engine->ConfirmQuit())
    return 0;
  if (message == WM_DESTROY) {
    Platform().ShowMainWindow(false);
    Platform().PostQuitMessage(0);
    return 0;
  }
  if (app && app->m_engine) return app->m_engine->HandleWindowMessage(window, message, wParam, lParam);
  return Platform().DefWindowProc(window, message, wParam, lParam);
}

bool CApplication::OpenInputFiles(std::string& error) {
  if (!m_options.inputFile.empty() && !m_inputScript.Load(m_options.inputFile, error)) return false;
  if (!m_options.recordFile.empty() && !m_recorder.Open(m_options.recordFile)) {
    error = "cannot write the recording " + m_options.recordFile;
    return false;
  }
  return true;
}

int CApplication::Run() {
  s_current = this;
  for (const std::string& notice : s_startNotices) Platform().Notice(notice.c_str());
  s_startNotices.clear();

  if (!Platform().HasMmx()) {
    int answer = ShowMessageBox(MessageText(EMessage::kNoMmx), MessageText(EMessage::kCaptionWarning),
                                MB_YESNO | MB_ICONEXCLAMATION);
    if (answer == IDYES) return 1;
  }

  int desktopW = 0, desktopH = 0, depth = 0;
  Platform().GetDesktopInfo(desktopW, desktopH, depth);
  if (depth < 16) {
    ShowMessageBox(MessageText(EMessage::kColourDepth), "Error", MB_OK | MB_ICONSTOP);
    return 1;
  }
  if (desktopW < kScreenWidth || desktopH < kScreenHeight) {
    ShowMessageBox(MessageText(EMessage::kScreenSize), "Error", MB_OK | MB_ICONSTOP);
    return 1;
  }
  if (!m_lock.Acquire(CDataPaths::SaveRoot())) {
    ShowMessageBox(MessageText(EMessage::kAlreadyRunning), "Error", MB_OK);
    return 1;
  }
  // Only now is no other instance writing: a temporary file here is what a killed run left.
  if (const int leftovers = CDataPaths::RemoveLeftoverTemporaries())
    DebugOutputf("saves: removed %d unfinished temporary file(s) from an interrupted run", leftovers);

  m_systemFile = std::make_unique<CSystemFile>();
  CProblemList problems;
  const bool found = m_systemFile->Load(problems);
  ShowProblems(problems);
  if (!found) ShowMessageBox(MessageText(EMessage::kSystemFileMissing), MessageText(EMessage::kCaptionWarning), MB_OK);
  if (m_options.fullScreen) m_systemFile->SetInt(CSystemFile::kFullScreen, 1);

  m_wheel = std::make_unique<CWheelTranslator>();

  int x = 0, y = 0;
  m_systemFile->GetWindowPos(x, y);
  int frameW = 0, frameH = 0, caption = 0;
  Platform().GetFrameMetrics(frameW, frameH, caption);
  const int outerW = kScreenWidth + 2 * frameW;
  const int outerH = kScreenHeight + 2 * frameH + caption;
  if (x + outerW > desktopW) x = desktopW - outerW;
  if (x < 0) x = 0;
  if (y + outerH > desktopH) y = desktopH - outerH;
  if (y < 0) y = 0;

  const bool fullScreen = m_systemFile->GetInt(CSystemFile::kFullScreen) != 0;
  HWND window =
      Platform().CreateMainWindow("Orvalle", x, y, kScreenWidth, kScreenHeight, fullScreen, &CApplication::WindowProc);

  // The size the window had last time, unless this run asks for a scale (or has no window).
  const bool keepSize = !m_options.headless && m_options.scale == 0;
  if (keepSize && CWindowSizeFile().Read(kScreenWidth, kScreenHeight, desktopW, desktopH, m_keptWidth, m_keptHeight))
    Platform().SetWindowedSize(m_keptWidth, m_keptHeight);

  CRandom::Seed(m_options.seedGiven ? m_options.seed : static_cast<unsigned>(std::time(nullptr)));
  Platform().ShowMainWindow(true);

  m_engine = std::make_unique<CEngine>(window, nullptr, m_systemFile.get(), kScreenWidth, kScreenHeight, depth);
  bool run = true;
  if (!m_engine->Window().IsDisplayReady()) {
    int answer = ShowMessageBox(MessageText(EMessage::kNoDisplay), MessageText(EMessage::kCaptionWarning), MB_OKCANCEL);
    if (answer == IDCANCEL) run = false;
  }
  if (run) {
    m_engine->Window().SetDesktopSize(desktopW, desktopH);
    if (m_options.newGame) m_engine->Story().StartNewGameAtBoot();
    Platform().ShowMainWindow(true);
    MainLoop();
  }
  Shutdown();
  return 0;
}

void CApplication::MainLoop() {
  m_clock.Start(Platform().GetTime());
  DeliverScriptedInput(1);
  SWindowMessage message;
  for (;;) {
    if (Platform().PeekMessage()) {
      if (!Platform().GetMessage(message)) break;
      m_recorder.Record(m_framesRun + 1, message);
      Platform().DispatchMessage(message);
      continue;
    }
    const std::uint32_t now = Platform().GetTime();
    if (!m_clock.IsDue(now)) {
      // Sleep until the frame is due or the player does something, instead of polling.
      const auto wait = static_cast<std::int32_t>(m_clock.Next() + CFrameClock::kEarlyStart - now);
      Platform().WaitForEvents(wait > 0 ? static_cast<std::uint32_t>(wait) : 1u);
      continue;
    }
    const int elapsed = m_clock.BeginFrame(now);
    if (m_engine) {
      m_engine->StepFrame(elapsed);
      m_engine->Sound().Tick();
      ++m_framesRun;
      AfterFrame(m_framesRun);
    }
  }
}

void CApplication::DeliverScriptedInput(long long frame) {
  for (const SWindowMessage& m : m_inputScript.MessagesFor(frame)) Platform().PostMessage(m.message, m.wParam, m.lParam);
}

void CApplication::AfterFrame(long long frame) {
  for (const auto& [at, path] : m_options.screenshots) {
    if (at != frame || !CBackBuffer::Exists()) continue;
    // As the player sees the frame: with the note showing, if any.
    if (m_engine) m_engine->Notes().DrawOver(true);
    if (!CPngFile::WriteRgb(path, CBackBuffer::Pixels(), CBackBuffer::Width(), CBackBuffer::Height(),
                            CBackBuffer::Width()))
      std::fprintf(stderr, "orvalle: cannot write screenshot %s\n", path.c_str());
    if (m_engine) m_engine->Notes().Restore();
  }
  for (const auto& [at, slot] : m_options.quickSaves) {
    if (at != frame || !m_engine) continue;
    // What F6 saves, where F6 may save.
    CQuickSave& quick = m_engine->QuickSave();
    std::string error;
    if (quick.SaveInto(slot, error)) continue;
    if (quick.MaySave())
      std::fprintf(stderr, "orvalle: cannot save into slot %d: %s\n", slot, error.c_str());
    else
      std::fprintf(stderr, "orvalle: slot %d not saved after frame %lld: %s\n", slot, frame, error.c_str());
  }
  for (const auto& [at, slot] : m_options.quickLoads) {
    if (at != frame || !m_engine) continue;
    CSaveData data;
    if (data.LoadSlot(slot, m_engine->SavedGame()) < 0)
      std::fprintf(stderr, "orvalle: cannot load slot %d: %s\n", slot, data.LastError().c_str());
    else
      m_engine->Story().ReturnToGame();
  }
  if (m_options.frames >= 0 && frame >= m_options.frames && !m_closeRequested) {
    m_closeRequested = true;
    Platform().PostMessage(WM_CLOSE, 0, 0);
    return;
  }
  DeliverScriptedInput(frame + 1);
}

// The order matters: the system file is saved while the engine still runs, the engine lets go of
// its game objects before it goes, and the system file it points at outlives it.
void CApplication::Shutdown() {
  if (m_systemFile && !m_options.headless && m_options.scale == 0) {
    int w = 0, h = 0;
    if (Platform().GetWindowedSize(w, h) && (w != m_keptWidth || h != m_keptHeight)) {
      if (CWindowSizeFile file; !file.Write(w, h))
        std::fprintf(stderr, "orvalle: cannot keep the window size in %s\n", file.Path().c_str());
      m_keptWidth = w, m_keptHeight = h;
    }
  }
  if (m_systemFile) {
    if (!m_systemFile->Save())
      ShowMessageBox(MessageText(EMessage::kSystemFileNotSaved), MessageText(EMessage::kCaptionError), MB_OK);
  }
  if (m_engine) {
    m_engine->ReleaseGameObjects();
    m_engine.reset();
  }
  m_wheel.reset();
  m_systemFile.reset();
  m_lock.Release();
  if (s_current == this) s_current = nullptr;
}
