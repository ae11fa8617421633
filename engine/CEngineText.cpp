// Engine operations carried out by the message window, backlog and interface pictures. Until that subsystem is complete, operations here keep
// their declared shape and a plain default.
#include "engine/CEngine.h"

void CEngine::AddBacklogText(const char*, int, int, int) {}
void CEngine::RecolourBacklogLine(int, int, int, int) {}
void CEngine::DrawMessageFrame(int) {}
void CEngine::ShowMessageWindow(int) {}
CPicture* CEngine::GetSystemPicture(const char*) { return nullptr; }
void CEngine::MessageCommand(int, int, const char*) {}
void CEngine::WaitCommand(int) {}
void CEngine::ChoicesCommand(int, const char* const*, int) {}
