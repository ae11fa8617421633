#pragma once
// The message window as the story and the saves use it: the script's text and wait commands and
// the lines a saved game keeps.

class CMessageWindow {
 public:
  static constexpr int kLineBuffers = 20;
  // The window's frame ("ta_meswin") on the screen.
  static constexpr int kFrameX = 16, kFrameY = 426, kFrameW = 768, kFrameH = 174;

  virtual ~CMessageWindow() = default;
  // The script's text command: id is script number << 16 | message number (0xFFFF: none); text
  // holds the speaker line and the text lines separated by CR LF.
  virtual void SetText(int id, const char* text) = 0;
  // The script's wait command, in 50-ms steps; 0 draws the window frame at once and waits for
  // nothing.
  virtual void SetWait(int steps) = 0;
  // 0 hides the window, anything else shows it.
  virtual void ShowWindow(int flag) = 0;

  [[nodiscard]] virtual int GetLineCount() const = 0;
  virtual void SetLineCount(int count) = 0;
  [[nodiscard]] virtual const char* GetLine(int i) const = 0;
  virtual void SetLine(int i, const char* text) = 0;
  virtual void SetMessageId(int id) = 0;
  // After loading a game saved on this screen: the stored lines become the current message.
  virtual void RestoreMessage() = 0;
};
