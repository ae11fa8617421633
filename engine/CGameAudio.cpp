// The game's fixed sounds: the system and battle sound players. Until the sound subsystem is
// complete these keep their declared shape and a plain default.
#include "engine/CGame.h"

void CGame::CreateGameSounds() {}
void CGame::ReleaseGameSounds() {}
void CGame::PlaySystemSound(int) {}
