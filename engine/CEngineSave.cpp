// Engine operations carried out by the save slots. Until that subsystem is complete, operations here keep
// their declared shape and a plain default.
#include "engine/CEngine.h"

int CEngine::SaveChunk(int, CSaveData*) { return 0; }
int CEngine::SaveGameState(CSaveData*) { return 0; }
int CEngine::SaveBacklogBuffer(CSaveData*) { return 0; }
int CEngine::SaveVariables(CSaveData*) { return 0; }
int CEngine::SaveEffectParams(CSaveData*) { return 0; }
int CEngine::SaveEffectFiles(CSaveData*) { return 0; }
int CEngine::SaveMessages(CSaveData*) { return 0; }
int CEngine::LoadChunk(int, CSaveData*) { return 0; }
int CEngine::LoadInfo(CSaveData*) { return 0; }
int CEngine::LoadGameState(CSaveData*) { return 0; }
int CEngine::LoadVariables(CSaveData*) { return 0; }
int CEngine::LoadEffectParams(CSaveData*) { return 0; }
int CEngine::LoadEffectFiles(CSaveData*) { return 0; }
int CEngine::LoadMessages(CSaveData*) { return 0; }
void CEngine::MakeThumbnail() { EraseSprites(); }
