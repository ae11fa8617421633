#pragma once
// What the picture controls answer each frame. The top byte tells a press (0xF8), a blink after a
// press (0xF9) or "nothing new" (0xFF); codes below 0x1000000 are activations carrying an index or
// a new position in their low 16 bits. Handled as unsigned values throughout.
#include <cstdint>

using ButtonResult = std::uint32_t;

constexpr ButtonResult kButtonNothing = 0xFFFFFFFFu;
constexpr ButtonResult kButtonPressed = 0xF8000000u;
constexpr ButtonResult kButtonBlinking = 0xF9000000u;
constexpr ButtonResult kButtonIdle = 0xFF000000u;

constexpr bool IsButtonPress(ButtonResult r) { return (r & 0xFF000000u) == kButtonPressed; }
constexpr bool IsButtonActivation(ButtonResult r) { return r < 0x1000000u; }
constexpr int ButtonIndex(ButtonResult r) { return static_cast<int>(r & 0xFFFFu); }
