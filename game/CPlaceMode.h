#pragma once
// Mode 22, "SelectPlace": the town map on which the player picks where to go. Ten places, each
// with a box, a road leading to it and a button; the script says through two variables per place
// whether the place is on the map at all ("<name>ボタン") and who is there ("<name>登場"). Only a
// place with someone there can be chosen; the chosen place's button and character grow towards
// the middle for 20 frames (a second click cuts it short), then "場所選択番号" holds its number
// (1..10) and the script runs on. The L/S/C/M/O keys and the corner button open the menus.
#include <memory>
#include <string>

#include "game/CGameMenuKeys.h"
#include "screens/CMode.h"

class CVariableStore;

class CPlaceMode : public CMode {
 public:
  static constexpr int kPlaces = 10;
  static constexpr int kZoomFrames = 20;
  static constexpr int kBoxW = 153, kBoxH = 112;

  CPlaceMode(const SScreenServices& services, CVariableStore& variables);
  ~CPlaceMode() override;

  int Compute() override;
  void Draw() override;
  void OnEnter() override;
  // Once a place is chosen its zoom runs to the story; a save would bring back the bare map.
  bool MaySaveNow() const override { return m_chosen < 0; }

  // Places are numbered 1..10 as the script sees them; -1 for none.
  int PlaceAt(int x, int y) const;
  int Hover() const { return m_hover; }
  int Chosen() const { return m_chosen; }
  int Countdown() const { return m_countdown; }
  bool IsSelectable(int place) const;
  bool IsShown(int place) const;
  int Character(int place) const;
  // The place's name as the settings give it (Shift-JIS), and its variables' numbers (-1: none).
  const std::string& PlaceName(int place) const;
  int ButtonVariable(int place) const;
  int CharacterVariable(int place) const;

 private:
  struct SPlace {
    std::string name;
    int buttonVariable = -1, characterVariable = -1;
    // As read on entry: the button variable, and the character (-1 when the place is off the map).
    int button = 0, character = -1;
    std::unique_ptr<CPicture> picture;
    bool hasPicture = false;  // the character's picture loaded
  };

  CPicture* Picture(const char* name) const;
  static bool ValidPlace(int place) { return place >= 1 && place <= kPlaces; }
  const SPlace& Place(int place) const { return m_places[place - 1]; }
  void DrawConnector(int place) const;
  // Puts the box of a place back from the page (cursor and all).
  void RestoreBox(int place) const;
  void DrawCursor(int place) const;
  void DrawZoom() const;

  CStoryControl& m_story;
  CSoundControl& m_sound;
  COverlayControl& m_overlays;
  CSystemPictures* m_pictures;
  CVariableStore& m_variables;
  CGameMenuKeys m_menuKeys;
  std::string m_background = "sys\\idou_bg";
  SPlace m_places[kPlaces];
  int m_choiceVariable = -1;
  CPicture* m_buttons = nullptr;
  CPicture* m_cursor = nullptr;
  int m_hover = -1, m_drawnHover = -1;
  int m_chosen = -1, m_countdown = 0;
  bool m_done = false;
};
