#pragma once
// Mode 7, "BackLog": a black page of the story's last lines that the player scrolls with the
// wheel, the arrow and page keys or the on-screen arrows, and from which a line's voice is played
// again. Scrolling down past the newest line, or a right click, returns to the screen that opened
// it (its parameter). The screen owns the line store, which lives as long as the program.
#include "engine/CMode.h"
#include "screens/CBackLogStore.h"
#include "screens/CTextPrinter.h"

class CBackLogMode : public CMode {
 public:
  // Frames of input ignored after entering, so the wheel step that opened the page does not
  // scroll it too.
  static constexpr int kInputGuard = 2;
  static constexpr int kArrowX = 389, kArrowW = 22, kArrowH = 22;
  static constexpr int kHeadingX = 325;
  static constexpr int kIconDX = 24;  // the voice icon stands this far left of the text

  explicit CBackLogMode(CEngine* engine);

  // The engine's backlog operations.
  void AddLine(const char* text, int red, int green, int blue) { m_store.AddLine(text, red, green, blue); }
  void SetVoice(const char* name) { m_store.SetVoice(name); }
  void RecolourLine(int back, int red, int green, int blue) { m_store.RecolourLine(back, red, green, blue); }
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

 private:
  int Caller() const;
  bool InBox(int x, int y, int bx, int by, int bw, int bh) const;

  CBackLogStore m_store;
  CTextPrinter m_printer;
  int m_guard = 0;
  int m_fontSize = 24;
  int m_printX = 110, m_printY = 32, m_nextY = 24;
};
