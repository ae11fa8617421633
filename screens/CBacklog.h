#pragma once
// The backlog as the story feeds it: every line shown, with the voice of the line that follows a
// voice command.

class CBacklog {
 public:
  virtual ~CBacklog() = default;
  // Adds a line; the voice named last (see SetPendingVoice) goes with it.
  virtual void AddText(const char* text, int red, int green, int blue) = 0;
  // The voice command names the voice of whatever line comes next.
  virtual void SetPendingVoice(const char* name) = 0;
  [[nodiscard]] virtual const char* PendingVoice() const = 0;
  virtual void RecolourLine(int linesBack, int red, int green, int blue) = 0;
};
