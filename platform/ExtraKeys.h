#pragma once
// Virtual-key codes of the program's own keys beyond the game's: the screenshot keys.
constexpr int VK_SNAPSHOT = 0x2C;  // Print Screen
constexpr int VK_F10 = 0x79;
