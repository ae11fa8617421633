// Engine operations carried out by the script engine and scene table. Until that subsystem is complete, operations here keep
// their declared shape and a plain default.
#include "engine/CEngine.h"

void CEngine::JumpToCase(int) {}
// Without a scene table: one scene per group, never seen nor marked.
int CEngine::IsSceneSeen(int, int) { return 0; }
int CEngine::IsSceneMarked(int, int) { return 0; }
int CEngine::GetSceneCount(int) { return 1; }
int CEngine::GetMarkedSceneCount(int) { return 0; }
int CEngine::StartReplay() { return 0; }
int CEngine::NextReplaySegment() { return 0; }
