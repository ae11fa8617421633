#pragma once
// How a game screen (town map, breeding, battle) hands over to the menus and comes back: the
// L, S, C, M and O keys and the corner menu button. Each menu gets the game screen as the mode
// to return to, and a save made from there resumes on it.
#include "screens/ScreenServices.h"

class CGameMenuKeys {
 public:
  CGameMenuKeys(const SScreenServices& services, int self);

  // Without a click: the menu a key asks for (load, save, config, system menu), or -1. Each key
  // turns automatic messages off and plays system sound 0. M and O open the system menu, and
  // the menus it leads to return here too.
  int PollKeys();
  // On a click: the corner menu button under (x, y) opens the system menu; -1 otherwise.
  int PollMenuButton(int x, int y);

 private:
  // What a save from this screen needs: where to resume and the thumbnail of the screen.
  void PrepareSave();

  SScreenServices m_services;
  int m_self;
};
