// Engine operations carried out by the message window, backlog and interface pictures. Until that subsystem is complete, operations here keep
// their declared shape and a plain default.
#include <cstdio>

#include "config/CTextList.h"
#include "engine/CEngine.h"
#include "graphics/CBackBuffer.h"
#include "platform/CPlatform.h"

void CEngine::AddBacklogText(const char*, int, int, int) {}
void CEngine::RecolourBacklogLine(int, int, int, int) {}
void CEngine::DrawMessageFrame(int) {}
void CEngine::ShowMessageWindow(int) {}
CPicture* CEngine::GetSystemPicture(const char*) { return nullptr; }
void CEngine::MessageCommand(int, int, const char*) {}
void CEngine::WaitCommand(int) {}
void CEngine::ChoicesCommand(int, const char* const*, int) {}
void CEngine::CreateText() {}
void CEngine::DestroyText() {}
void CEngine::DrawPageTest(int) {}

void CEngine::PaintInitializing() {
  // The window shows the system colour until the first frame is presented.
  CBackBuffer::ClearScreen(0xF0, 0xF0, 0xF0);
  Platform().DrawOverlayText(0, 0, "Initializing..", 0x000000);
}

// --- Developer panel ---------------------------------------------------------------------------

void CEngine::DrawDebugPanel() {
  if (!m_debugPanel) return;
  const CTextList* names = m_lists[kVarList].get();
  for (int i = 0; i < 20; ++i) {
    const int v = m_debugFirst + i;
    const int y = 17 + 20 * i;
    const std::int32_t stored = StoredVar(v);
    const std::int32_t value = v < 100 ? EvalVar(v) : stored;
    const char* name = names ? names->GetCell(v) : nullptr;
    char line[128];
    std::snprintf(line, sizeof line, "%s:\x81\x79%d\x81\x7a", name ? name : "", static_cast<int>(value));
    Platform().DrawOverlayText(381, y, line, 0x000000);
    std::uint32_t colour = stored == 0 ? 0x4F4F4F : stored == 1 ? 0xFFFFFF : stored == 2 ? 0xFF8000 : 0x0080FF;
    Platform().DrawOverlayText(380, y - 1, line, colour);
    if (i == m_debugRow) Platform().DrawOverlayText(365, y, "\x81\x9c", colour);
  }
}
