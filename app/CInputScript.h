#pragma once
// Scripted input for headless runs and bug reports: one event per line, "FRAME EVENT ARGS",
// delivered as window messages just before that frame (frames count from 1).
//   12 move 400 300        pointer to (400, 300)
//   12 down left           button down (left, right or middle) [optional x y]
//   13 up left             button up [optional x y]
//   14 click 120 80        move, down and up in one go
//   15 wheel -120          wheel step (positive: away from the player)
//   16 key enter           key down and up (a key name or a virtual-key number)
//   16 keydown shift / keyup shift
//   17 pad a               game controller button down and up (a, b, x, y, back, start,
//                          leftshoulder, rightshoulder, up, down, left, right, ...)
//   17 paddown up / padup up
//   18 stick 0 -32000      the left stick's position (x y, -32768..32767; 0 0 lets go)
// The pad goes through the same translation as a real one; its time is 50 ms a frame.
// '#' starts a comment. The recorder writes the same format from a live session.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/CPadTranslator.h"
#include "platform/CPlatform.h"

class CInputScript {
 public:
  [[nodiscard]] bool Load(const std::string& hostPath, std::string& error);
  [[nodiscard]] bool Parse(const std::string& text, std::string& error);
  // The messages to deliver before the given frame, with the button state carried along.
  std::vector<SWindowMessage> MessagesFor(long long frame);
  long long LastFrame() const { return m_events.empty() ? 0 : m_events.rbegin()->first; }

  static int KeyCode(const std::string& name);  // -1 when unknown
  static std::string KeyName(int code);

 private:
  struct SEvent {
    enum Kind { kMove, kDown, kUp, kWheel, kKeyDown, kKeyUp, kPadDown, kPadUp, kStick } kind;
    int a = 0, b = 0, c = 0;  // x, y / button / delta / key
    bool hasPosition = false;
  };
  std::map<long long, std::vector<SEvent>> m_events;
  int m_x = 0, m_y = 0;
  WPARAM m_buttons = 0;
  CPadTranslator m_pad;
};

class CInputRecorder {
 public:
  [[nodiscard]] bool Open(const std::string& hostPath);
  // Writes the input messages among those delivered before the given frame.
  void Record(long long frame, const SWindowMessage& message);
  bool IsOpen() const { return m_file != nullptr; }
  ~CInputRecorder();

 private:
  std::FILE* m_file = nullptr;
};
