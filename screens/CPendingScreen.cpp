/*
 * A placeholder mode that logs its absence on its first entry only and then, each frame, returns
 * its positive parameter or else the message-window mode.
 */
#include "screens/CPendingScreen.h"

#include "engine/CEngine.h"
#include "platform/CPlatform.h"

CPendingScreen::CPendingScreen(CEngine* engine, int modeNumber, const char* name) : CMode(engine), m_name(name) {
  m_modeNumber = modeNumber;
}

void CPendingScreen::OnEnter() {
  if (m_reported) return;
  m_reported = true;
  DebugOutputf("screen %d (%s) is not part of this build yet; back to screen %d", m_modeNumber, m_name,
               Param() > 0 ? Param() : static_cast<int>(CEngine::kModePrintMessage));
}

int CPendingScreen::Compute() { return Param() > 0 ? Param() : CEngine::kModePrintMessage; }
