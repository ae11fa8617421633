#pragma once
// The message window, mode 10 "PrintMessage": shows the story text one message at a time (a
// speaker line and up to three text lines revealed at the player's speed), then waits for a
// click, the automatic-advance timer or skip mode before it lets the script run on. It also
// carries out the script's timed wait, lets the player hide the window, and opens the backlog,
// save, load, configuration and system menu screens. Every line it receives goes to the backlog.
#include <cstddef>
#include <cstdint>
#include <set>

#include "screens/CMessageWindow.h"
#include "screens/CMode.h"
#include "screens/CNameColorTable.h"
#include "screens/CTextPrinter.h"

class CPrintMessageMode : public CMode, public CMessageWindow {
 public:
  static constexpr int kLineBytes = 128;     // 126 bytes of text and two terminating zeros
  static constexpr int kMaxLineText = 126;
  static constexpr int kStoredLines = 13;    // a message keeps this many lines for the backlog
  static constexpr int kShownLines = 4;      // the speaker line and three text lines
  static constexpr int kTextX = 102, kTextY = 457, kLineGap = 30;
  static constexpr int kTextSize = 24, kTextSpacing = 1;
  static constexpr int kCursorX = 714, kCursorY = 536;
  static constexpr int kShowAll = 1000;      // a budget that shows everything now

  enum Kind { kKindWait, kKindMessage };
  enum WindowKind { kWindowNone, kWindowMessage };

  explicit CPrintMessageMode(const SScreenServices& services);

  // The script's text command: id is script number << 16 | message number (0xFFFF: none); text
  // holds the speaker line and the text lines separated by CR LF.
  void SetText(int id, const char* text) override;
  // The script's wait command, in 50-ms steps; 0 draws the window frame at once and waits for
  // nothing.
  void SetWait(int steps) override;
  // 0 hides the window, anything else shows it; a change redraws the whole screen.
  void ShowWindow(int flag) override;

  // --- State that a saved game keeps and gives back ---
  int GetLineCount() const override { return m_lineCount; }
  void SetLineCount(int count) override;  // clamped to 0..4
  // The 128-byte line buffer i (0..19); empty text outside.
  const char* GetLine(int i) const override;
  // Stores up to 126 bytes of text as line i, ending it with two zero bytes.
  void SetLine(int i, const char* text) override;
  int GetMessageId() const { return m_messageId; }
  void SetMessageId(int id) override { m_messageId = id; }
  // After loading a game saved on this screen: the stored lines become the current message,
  // shown again from their first character, and go to the backlog again.
  void RestoreMessage() override;

  // --- CMode ---
  int Compute() override;
  void Draw() override;
  void OnEnter() override;
  int DroppedSteps() override { return m_droppedSteps; }
  void ResetStepCount() override { m_droppedSteps = 0; }
  CMessageWindow* AsMessageWindow() override { return this; }
  // A timed wait of the script is not kept by a save: loaded, it would come back as the last
  // message waiting for a click. Nothing of the window reaches the menus during a wait either.
  bool MaySaveNow() const override { return m_kind != kKindWait; }

  // --- What the screen is doing, for the engine and tests ---
  Kind GetKind() const { return m_kind; }
  WindowKind GetWindowKind() const { return m_windowKind; }
  bool IsPrinting() const { return m_printing; }
  bool IsWindowHidden() const { return m_windowHidden; }
  int WaitCountdown() const { return m_waitCountdown; }
  int AutoCountdown() const { return m_autoCountdown; }
  int Revealed(int line) const { return (line >= 0 && line < kLineBuffers) ? m_revealed[line] : 0; }
  int LineLength(int line) const { return (line >= 0 && line < kLineBuffers) ? m_lineLength[line] : -1; }
  int SpeedSetting() const { return m_speedSetting; }
  int Speed(int setting) const { return (setting >= 0 && setting < 5) ? m_speedTable[setting] : 0; }
  int NoVoiceWait() const { return m_noVoiceWait; }
  const CNameColorTable& NameColours() const { return m_nameColours; }

 private:
  // The automatic-advance timer: counts down while automatic mode is on and a voice was started
  // or the text is complete; answers whether it fired.
  bool AutoTimerFires();
  bool IsCurrentMessageRead();
  void MarkRead();
  // Lets the script run on past this message (no button under the pointer).
  void Advance();
  // Opens the system menu over the message (a click on the menu button).
  int OpenSystemMenu();
  void RequestCornerButton();
  // Tells the author, once per message and line, where the window cuts line i: past the bytes a
  // line keeps (its text had `sourceBytes`), or past the characters the window is wide enough for.
  void ReportCutLine(int i, std::size_t sourceBytes);
  // The speaker line's colour from the name colour list (white with nameColorChangeFlag 0), in
  // the window as in the backlog.
  std::uint32_t SpeakerColour() const;
  // The glyph cells of the widest line the text is laid out in, names put in as shown.
  int CellsOf(const char* text) const;

  CStoryControl& m_story;
  CSceneControl& m_scene;
  COverlayControl& m_overlays;
  CSoundControl& m_sound;
  CFramePacing& m_pacing;
  CSettings& m_settings;
  CTextPrinter m_printer;
  Kind m_kind = kKindWait;
  WindowKind m_windowKind = kWindowNone;
  int m_waitCountdown = 1;
  int m_droppedSteps = 0;
  int m_lateSteps = 0;
  int m_lineCount = 0;
  int m_revealed[kLineBuffers] = {};
  int m_lineLength[kLineBuffers] = {};
  char m_lines[kLineBuffers][kLineBytes] = {};
  int m_lastDrawnLine = 0;
  bool m_printing = false;
  int m_speedSetting = 0;
  int m_budget = 0;
  int m_speedTable[5] = {1, 2, 3, 6, 500};
  bool m_nameDrawn = false;
  int m_messageId = -1;
  bool m_skip = false, m_skipBefore = false;
  bool m_skipUnread = false;
  bool m_replay = false;
  bool m_windowHidden = false;
  int m_cursorFrame = 0;
  int m_clickTarget = -1;
  int m_autoCountdown = 0;
  int m_noVoiceWait = 20;
  bool m_nameColourFlag = true;
  CNameColorTable m_nameColours;
  // Message and line of the cut lines already told (message id << 8 | line).
  std::set<long long> m_reportedCuts;
};
