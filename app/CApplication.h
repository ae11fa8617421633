#pragma once
// The whole life of the process once the platform is in place: the start-up checks, the system
// file, the window, the engine, the frame loop and the orderly shutdown.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/CCommandLine.h"
#include "app/CFrameClock.h"
#include "app/CInputScript.h"
#include "platform/CInstanceLock.h"
#include "platform/WinDefs.h"

class CEngine;
class CSystemFile;
class CWheelTranslator;

class CApplication {
 public:
  explicit CApplication(const SOptions& options);
  ~CApplication();  // defined where the owned classes are complete

  // Sets up the data and save folders and the installation settings. False with a message when the
  // folders cannot be used.
  [[nodiscard]] static bool PrepareFolders(const SOptions& options, std::string& error);
  // What PrepareFolders has to tell (where the saves go, the settings file's problems), said
  // through the platform when Run starts. Shift-JIS.
  static const std::vector<std::string>& StartNotices() { return s_startNotices; }

  // The game's identity: a hash of its system script, the same wherever the game lies.
  static std::uint64_t GameIdentity();
  // The folder for the saves of the game at dataRoot when its own folder cannot hold them, under
  // $XDG_DATA_HOME/orvalle and named after the game's identity; an older path-keyed folder of
  // the same game is moved there.
  static std::string UserSaveFolder(const std::string& dataRoot);
  // Where the installed demo's data tree lies beside the installed program (it may not be there).
  static std::string InstalledDemo();

  // Reads the scripted input and opens the recording, when asked for.
  [[nodiscard]] bool OpenInputFiles(std::string& error);

  // 0 after a normal run, 1 when start-up was refused.
  int Run();

  long long FramesRun() const { return m_framesRun; }
  // The engine while it runs (tests look at it between frames through the hooks).
  CEngine* Engine() const { return m_engine.get(); }

 private:
  static LRESULT WindowProc(HWND window, std::uint32_t message, WPARAM wParam, LPARAM lParam);
  void MainLoop();
  void DeliverScriptedInput(long long frame);
  void AfterFrame(long long frame);
  void Shutdown();

  SOptions m_options;
  std::unique_ptr<CEngine> m_engine;
  std::unique_ptr<CSystemFile> m_systemFile;
  std::unique_ptr<CWheelTranslator> m_wheel;
  CInstanceLock m_lock;
  CFrameClock m_clock;
  CInputScript m_inputScript;
  CInputRecorder m_recorder;
  long long m_framesRun = 0;
  // The window's client size read at start (0 when none), written back at exit when it changed.
  int m_keptWidth = 0, m_keptHeight = 0;
  bool m_closeRequested = false;
  static CApplication* s_current;
  static std::vector<std::string> s_startNotices;
};
