#pragma once
// Mode 9, "SelectMessage": shows up to four answers of the script's choices command over the
// scene and the message window, lets the player pick one with the mouse or the keyboard, records
// the pick in the backlog and sends the script to the picked answer's case. The player can hide
// the answers to look at the scene, and open the backlog with the wheel.
#include <string>

#include "platform/Geometry.h"
#include "screens/CChoiceList.h"
#include "screens/CMode.h"

class CPicture;

class CSelectMessageMode : public CMode, public CChoiceList {
 public:
  static constexpr int kChoiceBytes = 256;  // 254 bytes of text and two terminating zeros
  static constexpr int kMaxChoiceText = 254;
  static constexpr int kBarFrames = 8;
  static constexpr int kCapWidth = 3;  // columns 0-2 and 4-6 of the cursor sheet; column 3 is the fill

  explicit CSelectMessageMode(const SScreenServices& services);

  // --- The choices command and saved games ---
  // The number of answers, held to 0..4 (a new choice: nothing is picked yet).
  void SetChoiceCount(int count) override;
  int GetChoiceCount() const override { return m_count; }
  // Stores the answer (cut to 254 bytes) in slot i and sends it to the backlog.
  void SetChoice(int i, const char* text) override;
  // Stores the answer without sending it anywhere (a loaded game).
  void SetChoiceText(int i, const char* text) override;
  const char* GetChoice(int i) const override;
  // After loading a game saved on this screen: the answers are offered again and go to the
  // backlog again as the choices command sent them, so the pick recolours the right line.
  void RestoreChoices() override;
  CChoiceList* AsChoiceList() override { return this; }

  // --- Layout, from init\SelectMessage.xtx ---
  // Answer i's hit box, where its highlight bar goes.
  SRect ChoiceRect(int i) const;
  int TextX() const { return m_printX; }
  int TextY(int i) const { return m_printY + i * m_nextY; }
  int FontSize() const { return m_fontSize; }

  // --- What the screen is doing, for tests ---
  int Hovered() const { return m_hovered; }
  int BarFrame() const { return m_barFrame; }
  bool IsHidden() const { return m_hidden; }
  bool IsPicked() const { return m_picked; }

  // --- CMode ---
  int Compute() override;
  void Draw() override;
  void OnEnter() override;

 private:
  CStoryControl& m_story;
  CSceneControl& m_scene;
  COverlayControl& m_overlays;
  CSoundControl& m_sound;
  CSystemPictures* m_pictures;
  CTextPrinter* m_printer;
  // The first answer whose box holds the point; -1 for none.
  int ChoiceAt(int x, int y) const;
  void SetHidden(bool hidden);
  // Freshly shown answers: the first is chosen, as if by the keys, unless the pointer rests on
  // one, so that Enter picks at once.
  void ChooseFirstAnswer();
  void Pick(int i);
  void DrawBar(const SRect& box);
  CPicture* Cursor();

  int m_count = 0;
  char m_text[kMaxChoices][kChoiceBytes] = {};
  int m_hovered = -1, m_hoveredBefore = -1;
  // The answer chosen with the keys; it holds until the pointer moves.
  int m_keyFocus = -1;
  int m_lastX = -1, m_lastY = -1;
  int m_barFrame = 0;
  bool m_hidden = false;
  bool m_picked = false;
  bool m_reportedEmpty = false;

  int m_printX = 66, m_printY = 383, m_nextY = 30;
  int m_cursorW = 469, m_cursorH = 27, m_cursorDX = -8, m_cursorDY = -2;
  int m_fontSize = 24;
  std::string m_cursorName = "ta_select01";
  CPicture* m_cursor = nullptr;
  bool m_cursorFetched = false;
};
