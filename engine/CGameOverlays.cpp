// Frame steps 5 to 7: the game's overlays over the finished frame. Until the interface pictures
// are there, these keep their declared shape and draw nothing.
#include "engine/CGame.h"

void CGame::DrawOverlays() {}
void CGame::DrawWaitCursor() { m_waitCursorRequest = 0; }
void CGame::DrawPointer() {}
int CGame::HitMenuButton(int, int) { return 0; }
int CGame::HitSceneButton(int, int) { return 0; }
