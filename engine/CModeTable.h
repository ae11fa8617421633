#pragma once
// The table of screens: one object per mode number, the current mode, and the next one that a
// screen or a script command chose during the frame. The switch happens at the end of the frame.
#include <memory>

#include "config/ModeNumbers.h"
#include "screens/CModeControl.h"

class CBacklog;
class CChoiceList;
class CMessageWindow;
class CMode;

class CModeTable : public CModeControl {
 public:
  CModeTable();
  ~CModeTable() override;

  // Installs a screen under its number (numbers outside 0..99 are ignored).
  void Install(int number, std::unique_ptr<CMode> mode);
  // Deletes every screen.
  void Clear();
  [[nodiscard]] CMode* Get(int number) const;

  [[nodiscard]] int Current() const { return m_current; }
  // Makes a mode current without entering it (a story started at boot).
  void SetCurrent(int number) { m_current = number; }
  // A loaded game's screen becomes current at once, without waiting for the frame's end (the
  // story enters it); the change is told as a switch is.
  void ResumeAt(int number);
  [[nodiscard]] int Next() const { return m_next; }
  // The last value set in a frame wins; -1 means none.
  void SetNext(int number) { m_next = number; }
  // Whether the next mode is one the table can switch to (1..99).
  [[nodiscard]] bool HasValidNext() const { return m_next > 0 && m_next < kModeCount; }
  // The end of the frame: the next mode becomes current and is entered, even when it is the
  // current one; false when there was nothing to switch to.
  bool SwitchToNext();

  // --- CModeControl ---
  void SetModeParam(int mode, int value) override;
  [[nodiscard]] bool HasScreen(int mode) const override { return Get(mode) != nullptr; }

  // The story's own screens, when the game has them.
  [[nodiscard]] CMessageWindow* MessageWindow() const;
  [[nodiscard]] CChoiceList* ChoiceList() const;
  [[nodiscard]] CBacklog* Backlog() const;

 private:
  std::unique_ptr<CMode> m_modes[kModeCount];
  int m_current = kModeNothing;
  int m_next = -1;
};
