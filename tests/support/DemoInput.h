#pragma once
// Scripted input for the demo game: a player's click, and the paths through the story that
// several end-to-end tests share (all from a new game, --new-game, seed 1).
#include <string>

// A player's click: the pointer moves on just before it, as a hand does.
inline std::string ClickAt(int frame, int x = 400, int y = 300, const char* button = "") {
  return std::to_string(frame - 1) + " move " + std::to_string(x + 20) + " " + std::to_string(y + 20) + "\n" +
         std::to_string(frame) + " click " + std::to_string(x) + " " + std::to_string(y) +
         (*button ? std::string(" ") + button : std::string()) + "\n";
}

namespace demo_input {

// The first day: its messages, "家に戻る" at the first choice and the messages after it, to frame
// 200. The effects scene then plays by itself but for アキ's line in the snow, shown at 320 and
// clicked at 340, so that the scene goes on in the same frame as after one of its pauses.
inline std::string FirstDayHome() {
  std::string input;
  for (int frame : {20, 45, 60, 75, 95, 120}) input += ClickAt(frame);
  input += ClickAt(130, 400, 530);
  for (int frame : {150, 170, 200, 340}) input += ClickAt(frame);
  return input;
}

// ...then the first morning in town: two messages, "やさしくする", and the question where to go.
// The town map is open at frame 579; a place is clicked at frame 600.
inline std::string ToTheFirstTownMap() {
  return FirstDayHome() + ClickAt(520) + ClickAt(540) + ClickAt(560, 400, 466) + ClickAt(580);
}

// ...then 川: 春香 spots a mantis (battle at 659), the capture button (ヒカリ) catches it at 700,
// and the capture line, shown at 799, is clicked at 800.
inline std::string RiverCapture() {
  std::string input = ToTheFirstTownMap() + ClickAt(600, 200, 540);
  for (int frame : {640, 660}) input += ClickAt(frame);
  return input + ClickAt(700, 92, 540) + ClickAt(800);
}

}  // namespace demo_input
