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

// The whole demo from a new game to the title: the first day and its effects scene, the river's
// capture on the second, the breeding screen and the school's battle (won) on the third, and on
// the fourth the harbour, where "それでも戦う" leads into a battle that ends with no insects left.
// The system script then ends the game and the title comes back at frame kWholeDemoEnd.
inline constexpr long long kWholeDemoEnd = 2300;
inline std::string WholeDemo() {
  std::string input = RiverCapture();
  // The capture line, the day's last line; the calendar, the breeding screen (harvest, decide).
  for (int frame : {820, 840, 930}) input += ClickAt(frame);
  input += ClickAt(960, 90, 290) + ClickAt(990, 760, 570);
  for (int frame : {1010, 1030}) input += ClickAt(frame);
  // 学校 on the map, two lines, and the pill bug beaten with the first button.
  input += ClickAt(1050, 353, 374);
  for (int frame : {1090, 1110}) input += ClickAt(frame);
  for (int frame : {1140, 1240, 1340, 1440}) input += ClickAt(frame, 110, 420);
  for (int frame : {1530, 1550, 1640}) input += ClickAt(frame);
  // 港 on the map, three lines and the choice; the battle runs out of insects.
  input += ClickAt(1660, 572, 536);
  for (int frame : {1700, 1720, 1740}) input += ClickAt(frame);
  input += ClickAt(1760, 200, 466);
  for (int frame : {1800, 1900, 2000, 2100}) input += ClickAt(frame, 110, 420);
  for (int frame : {2270, 2290}) input += ClickAt(frame);
  return input;
}

}  // namespace demo_input
