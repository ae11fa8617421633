#pragma once
// Prints a compiled script as a readable listing. Works on any words, however broken: every
// read is checked, and the listing stops with a note where the code cannot be followed.
#include <cstdint>
#include <string>
#include <vector>

class CScriptDisassembler {
 public:
  static std::vector<std::uint32_t> Unscramble(const std::vector<std::uint8_t>& bytes, std::uint32_t mask);
  static std::string Listing(const std::vector<std::uint32_t>& words);
};
