#pragma once
// A game controller in the window's own message vocabulary, so the engine and the screens never
// learn that there is one: A is Enter, B is Escape, the d-pad and the left stick are the arrows
// (the stick past a dead zone, both repeating while held), Start is M (the menu), the left
// shoulder a wheel step up (the backlog) and the right shoulder Ctrl held (skip). The backend
// feeds it its pads' events; scripted input feeds it too, so it runs without any pad library.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/CPlatform.h"

enum class EPadButton {
  kA,
  kB,
  kX,
  kY,
  kBack,
  kGuide,
  kStart,
  kLeftStick,
  kRightStick,
  kLeftShoulder,
  kRightShoulder,
  kUp,
  kDown,
  kLeft,
  kRight,
  kCount
};

enum class EPadAxis { kLeftX, kLeftY, kOther };

class CPadTranslator {
 public:
  // Stick values run -32768..32767; below the dead zone it is centred.
  static constexpr int kDeadZone = 12000;
  // A held direction repeats as a keyboard does.
  static constexpr std::uint32_t kRepeatDelayMs = 400, kRepeatIntervalMs = 120;

  using Messages = std::vector<SWindowMessage>;

  void Button(EPadButton button, bool down, std::uint32_t now, Messages& out);
  void Axis(EPadAxis axis, int value, std::uint32_t now, Messages& out);
  // The repeats of a held direction that are due by `now`.
  void Tick(std::uint32_t now, Messages& out);
  // A pad went away: everything it held lets go.
  void ReleaseAll(Messages& out);

  // Names as scripted input writes them ("a", "start", "leftshoulder", "up", ...).
  static bool ButtonByName(const std::string& name, EPadButton& button);

 private:
  enum Direction { kNorth, kSouth, kWest, kEast, kDirections };
  void UpdateDirection(int direction, std::uint32_t now, Messages& out);
  int StickDirection() const;

  bool m_pad[kDirections] = {};  // d-pad buttons held
  bool m_held[kDirections] = {};  // directions reported down
  std::uint32_t m_nextRepeat[kDirections] = {};
  int m_stickX = 0, m_stickY = 0;
  int m_stick = -1;  // the stick's direction, -1 centred
  bool m_ctrl = false;
};
