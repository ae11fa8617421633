/*
 * A screen that clears the whole screen each frame with a colour from init\nothing.xtx, then goes
 * straight to nextMode.
 */
#include "screens/CNothingMode.h"

#include "graphics/CBackBuffer.h"

CNothingMode::CNothingMode(const SScreenServices& services) : CMode(services) {
  m_modeNumber = kModeNothing;
  ReadSettings("nothing", 16);
  GetInt(m_fillR, "fillColorR");
  GetInt(m_fillG, "fillColorG");
  GetInt(m_fillB, "fillColorB");
  GetInt(m_nextMode, "nextMode");
}

void CNothingMode::Draw() {
  CBackBuffer::RequestFullRedraw();
  CBackBuffer::ClearScreen(m_fillR, m_fillG, m_fillB);
}
