#pragma once
// Mode 7, "BackLog": a black page of the story's last lines that the player scrolls with the
// wheel, the arrow and page keys or the on-screen arrows, and from which a line's voice is played
// again. Scrolling down past the newest line, or a right click, returns to the screen that opened
// it (its parameter). The screen owns the line store, which lives as long as the program.
#include "screens/CMode.h"
#include "screens/CBackLogStore.h"
#include "screens/CBacklog.h"
#include "screens/CTextPrinter.h"

class CBackLogMode : public CMode, public CBacklog {
 public:
  // Frames of input ignored after entering, so the wheel step that opened the page does not
  // scroll it too.
  static constexpr int kInputGuard = 2;
  static constexpr int kArrowX = 389, kArrowW = 22, kArrowH = 22;
  static constexpr int kHeadingX = 325;
  static constexpr int kIconDX = 24;  // the voice icon stands this far left of the text

  explicit CBackLogMode(const SScreenServices& services);

  // --- CBacklog ---
  void AddText(const char* text, int red, int green, int blue) override;
  void SetPendingVoice(const char* name) override;
  const char* PendingVoice() const override { return m_pendingVoice; }
  void RecolourLine(int back, int red, int green, int blue) override { m_store.RecolourLine(back, red, green, blue); }
  CBacklog* AsBacklog() override { return this; }
  // Empties the store and puts the two heading lines in.
  void Reset();

  const CBackLogStore& Store() const { return m_store; }
  CBackLogStore& Store() { return m_store; }

  // --- Layout, from init\BackLog.xtx ---
  int FontSize() const { return m_fontSize; }
  int PrintX() const { return m_printX; }
  int PrintY() const { return m_printY; }
  int NextY() const { return m_nextY; }
  int RowY(int row) const { return m_printY + (3 + row) * m_nextY; }
  int UpArrowY() const { return m_printY + 2 * m_nextY; }
  int DownArrowY() const { return RowY(m_store.PageLines()); }

  // --- CMode ---
  int Compute() override;
  void Draw() override;
  void OnEnter() override;
  // No targets: the keys scroll as they always did, Escape goes back.
  bool ListFocusTargets(FocusTargets&) override { return true; }

 private:
  int Caller() const;
  bool InBox(int x, int y, int bx, int by, int bw, int bh) const;

  CSoundControl& m_sound;
  CBackLogStore m_store;
  char m_pendingVoice[16] = {};
  CTextPrinter m_printer;
  int m_guard = 0;
  int m_fontSize = 24;
  int m_printX = 110, m_printY = 32, m_nextY = 24;
};
