/*
 * Runs the base platform's message queue, picks the process-wide platform and provides the short
 * diagnostic helpers. Posted messages and pumped native events wait in a deque. GetMessage blocks
 * by pumping and sleeping one millisecond at a time, DispatchMessage records the pointer from
 * mouse messages before calling the window procedure, and SendMessage calls the procedure
 * directly. Until InstallPlatform is given a backend, Platform() answers a static null backend.
 */
#include "platform/CPlatform.h"

#include <cstdarg>
#include <cstdio>

#include "platform/CNullPlatform.h"
#include "platform/CTextCodec.h"

bool CPlatform::HasMmx() {
#if defined(__x86_64__) || defined(__i386__)
  // Uses compiler builtins on x86 only; other targets report no MMX.
  __builtin_cpu_init();
  return __builtin_cpu_supports("mmx");
#else
  return false;
#endif
}

void CPlatform::DestroyMainWindow() {
  if (!m_window) return;
  // The window procedure hears of its end synchronously, as it would from the window system.
  SendMessage(WM_DESTROY, 0, 0);
  m_window = nullptr;
  m_proc = nullptr;
}

bool CPlatform::PeekMessage() {
  // Pumps only when the queue is empty, so messages already queued come out first.
  if (m_queue.empty()) PumpEvents();
  return !m_queue.empty();
}

bool CPlatform::GetMessage(SWindowMessage& message) {
  while (m_queue.empty()) {
    PumpEvents();
    if (m_queue.empty()) Sleep(1);
  }
  message = m_queue.front();
  m_queue.pop_front();
  // The quit message is still copied out; only the return value marks it.
  return message.message != WM_QUIT;
}

LRESULT CPlatform::DispatchMessage(const SWindowMessage& message) {
  // Relies on the mouse messages from WM_MOUSEMOVE to WM_MBUTTONUP being numbered consecutively;
  // their lParam packs signed x in the low word and y in the high word.
  if (message.message >= WM_MOUSEMOVE && message.message <= WM_MBUTTONUP) {
    m_pointerX = LowWordSigned(message.lParam);
    m_pointerY = HighWordSigned(message.lParam);
  }
  if (!m_proc) return 0;
  return m_proc(m_window, message.message, message.wParam, message.lParam);
}

LRESULT CPlatform::SendMessage(std::uint32_t message, WPARAM wParam, LPARAM lParam) {
  if (!m_proc) return 0;
  return m_proc(m_window, message, wParam, lParam);
}

void CPlatform::PostMessage(std::uint32_t message, WPARAM wParam, LPARAM lParam) {
  m_queue.push_back(SWindowMessage{message, wParam, lParam});
}

void CPlatform::PostQuitMessage(int exitCode) {
  // At most one quit message per window; SetWindow resets the flag.
  if (m_quitPosted) return;
  m_quitPosted = true;
  m_queue.push_back(SWindowMessage{WM_QUIT, static_cast<WPARAM>(exitCode), 0});
}

LRESULT CPlatform::DefWindowProc(HWND, std::uint32_t message, WPARAM, LPARAM) {
  // Closing a window destroys it, which in turn tells the window procedure.
  if (message == WM_CLOSE) DestroyMainWindow();
  return 0;
}

namespace {
CNullPlatform& NullPlatform() {
  static CNullPlatform instance;
  // Created on first use, so a program that installs its own backend early may never build it.
  return instance;
}
CPlatform* g_platform = nullptr;
}  // namespace

CPlatform& Platform() { return g_platform ? *g_platform : NullPlatform(); }

void InstallPlatform(CPlatform* platform) { g_platform = platform; }

// A null text prints only the prefix.
void CPlatform::Notice(const char* text) { std::fprintf(stderr, "orvalle: %s\n", Utf8FromSjis(text ? text : "").c_str()); }

int ShowMessageBox(const char* text, const char* caption, unsigned type) {
  return Platform().MessageBox(text ? text : "", caption ? caption : "", type);
}

void DebugOutput(const char* text) { Platform().DebugOutput(text ? text : ""); }

void DebugOutputf(const char* format, ...) {
  char buffer[1024];
  va_list args;
  va_start(args, format);
  // Output longer than 1023 characters is cut off; the buffer always ends terminated.
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  Platform().DebugOutput(buffer);
}
