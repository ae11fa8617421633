#pragma once
// The page of twelve save slots that the save and load screens share: a 4x3 grid of slot
// pictures, ten pages turned with the scroll arrows or the wheel, the page number and the back
// button. The engine owns one, so both screens open at the page last shown on either of them.
// The load screen has an eleventh page that holds only the quick save.
#include <memory>
#include <string>

#include "screens/CDigitPrinter.h"
#include "screens/FocusTarget.h"
#include "screens/ScreenServices.h"

class CGameSnapshot;
class CInputState;
class CSaveData;
class CTextPrinter;

class CSlotHolder {
 public:
  static constexpr int kSlotsPerPage = 12;
  static constexpr int kColumns = 4;
  static constexpr int kPageCount = 10;
  static constexpr int kSlotCount = kSlotsPerPage * kPageCount;
  static constexpr int kSlotWidth = 132, kSlotHeight = 100;

  // Slots are saved from and loaded into `game`.
  CSlotHolder(const SScreenServices& services, CGameSnapshot& game);
  ~CSlotHolder();
  CSlotHolder(const CSlotHolder&) = delete;
  CSlotHolder& operator=(const CSlotHolder&) = delete;

  // Pages the screen turns through: the load screen's last one is the quick save's.
  int PageCount() const { return m_saveMode ? kPageCount : kPageCount + 1; }
  // The slot number on disk of slot `index` (0..11) of a page, and its place on the screen; the
  // first slot of the page after the last (120) is the quick save.
  static int SlotNumber(int page, int index) { return page * kSlotsPerPage + index; }
  static int SlotX(int index) { return 85 + 166 * (index % kColumns); }
  static int SlotY(int index) { return 113 + 124 * (index / kColumns); }

  // Readies the page for the save screen (true) or the load screen (false).
  void Open(bool saveMode);
  // 0 when the back button was activated, n > 0 when slot n - 1 was chosen, else -1.
  int Poll(const CInputState* input);
  void Draw(bool force);
  // The keyboard's places: the twelve slots (ids 0..11), the arrows (100, 101), back (200).
  void ListFocusTargets(FocusTargets& out);

  // Saves the game into slot n and reads its header again; false when it failed (see LastError).
  [[nodiscard]] bool SaveSlot(int slot);
  // Loads slot n into the game: its resume mode, or -1 when it cannot be loaded (see LastError;
  // the game is left as it was and the slot is shown as unusable from then on).
  int LoadSlot(int slot);
  const std::string& LastError() const { return m_error; }
  // Tells the player that the last save (or load) of slot n failed, with the reason.
  void ShowFailure(bool saving, int slot) const;

  // A slot holds a file: a readable save or a damaged one.
  bool IsUsed(int slot) const;
  // The load screen may offer the slot: a readable save that is not marked old.
  bool IsLoadable(int slot) const;
  // The slot's file cannot be read as a save (or was refused when loading).
  bool IsUnusable(int slot) const;

  int Page() const { return m_page; }
  int Hovered() const { return m_hovered; }
  bool IsSaveMode() const { return m_saveMode; }
  // The slot object of slot n when it is on the current page, else nullptr.
  CSaveData* SlotOnPage(int slot) const;

 private:
  void ReadPage();
  bool IsQuickPage() const { return m_page == kPageCount; }
  // The quick save's caption; the page's empty places dimmed.
  void DrawQuickPage();
  bool MayChoose(int index) const;
  void DrawSlot(int index);
  // The thumbnail and the date and time of a saved game.
  void DrawSlotContents(const CSaveData& slot, int slotX, int slotY) const;
  bool HitSlot(int index, int x, int y) const;
  CPicture* Picture(const char* name) const;
  // Puts the background back under a control that draws itself with a key.
  void RestoreUnder(int x, int y, int w, int h);

  CGameSnapshot& m_game;
  CSoundControl& m_sound;
  CSystemPictures* m_pictures;
  CTextPrinter* m_printer;
  CPicture* m_background;
  CBackButton* m_backButton;
  UpDownButtonGroup* m_scrollBar;
  std::unique_ptr<CSaveData> m_slots[kSlotsPerPage];
  bool m_refused[kSlotsPerPage] = {};
  int m_page = 0;
  bool m_saveMode = false;
  int m_hovered = -1, m_hoveredBefore = -1;
  int m_backPressed = -1;
  CDigitPrinter m_pageDigits;
  std::string m_error;
};
