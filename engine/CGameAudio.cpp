// The game's fixed sounds: the four battle and four system sound players, loaded once.
#include <cstdio>

#include "audio/CSoundPlayer.h"
#include "engine/CGame.h"

namespace {
const char* const kBattleSounds[4] = {"sys\\kougeki_bt", "sys\\critical", "sys\\miss", "sys\\damage"};
const char* const kSystemSounds[4] = {"sys\\ok", "sys\\cancel", "sys\\pon", "sys\\ok2"};
}  // namespace

// Each player is created with this game as its argument and loaded once with false as the second
// argument. The arrays keep the order of the name tables, so battle index 0 is "sys\\kougeki_bt"
// and system index 0 is "sys\\ok".
void CGame::CreateGameSounds() {
  for (int i = 0; i < 4; ++i) {
    m_battleSounds[i] = new CSoundPlayer(this);
    m_battleSounds[i]->Load(kBattleSounds[i], false);
  }
  for (int i = 0; i < 4; ++i) {
    m_systemSounds[i] = new CSoundPlayer(this);
    m_systemSounds[i]->Load(kSystemSounds[i], false);
  }
}

void CGame::ReleaseGameSounds() {
  for (auto& player : m_battleSounds) {
    delete player;
    player = nullptr;
  }
  for (auto& player : m_systemSounds) {
    delete player;
    player = nullptr;
  }
}

// Index -1 only stops the player, and only when the sound level is above 0. Any other index
// restarts the player. The level is handed to ApplySoundLevel only when it differs from the last
// level applied, and a level of 0 leaves the player silent.
void CGame::PlayAtSoundLevel(CSoundPlayer* player, int index) {
  if (!player) return;
  const int level = GetVolume(kVolumeSound);
  if (index == -1) {
    if (level > 0) player->Stop();
    return;
  }
  player->Stop();
  if (level != m_appliedSoundVolume) ApplySoundLevel(level);
  if (level > 0) player->Play();
}

// Any index outside 0 to 3 goes to the voice player, so -1 stops the voice.
void CGame::PlaySystemSound(int index) {
  if (index >= 0 && index < 4)
    PlayAtSoundLevel(m_systemSounds[index], index);
  else
    PlayAtSoundLevel(m_voicePlayer, index);
}

void CGame::PlayBattleSound(int index) {
  // Indices 4 to 6 fold onto 1 to 3: for example, 5 becomes 2, which plays "sys\\miss".
  if (index > 3) index -= 3;
  // Indices the table does not have (below 0, or above 6) play nothing.
  if (index < 0 || index > 3) return;
  PlayAtSoundLevel(m_battleSounds[index], index);
}

void CGame::PlaySysFile(const char* name) {
  if (!m_voicePlayer || !name) return;
  m_voicePlayer->Stop();
  char path[300];
  std::snprintf(path, sizeof path, "sys\\%s", name);
  m_voicePlayer->Load(path, false);
  // Index 0 is passed so the player takes the play path rather than the stop path.
  PlayAtSoundLevel(m_voicePlayer, 0);
}
