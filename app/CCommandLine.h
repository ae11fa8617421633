#pragma once
// The program's options.
#include <string>
#include <utility>
#include <vector>

struct SOptions {
  std::string dataDir;  // empty: the working directory
  bool demo = false;    // play the installed demo game
  std::string saveDir;  // empty: <data>/sav, or the user's data folder when the data is read-only
  bool fullScreen = false;
  int scale = 0;  // 0: window 1x and smooth fitting in full screen; N: window N x, integer scaling
  bool verbose = false;
  bool help = false;
  bool version = false;
  bool headless = false;
  long long frames = -1;  // stop after this many frames; -1 runs until closed
  bool author = false;
  bool seedGiven = false;
  unsigned seed = 0;
  std::string inputFile;
  std::string recordFile;
  std::vector<std::pair<long long, std::string>> screenshots;  // frame, PNG path
  std::string screenshotDir;  // where F10 pictures go; empty: the user's pictures folder
  bool trace = false;
  bool newGame = false;
  // Developer hooks for tests: save into or load from a slot after a frame.
  std::vector<std::pair<long long, int>> quickSaves, quickLoads;
  bool mute = false;
  std::string audioCapture;
  std::string soundFont;
  std::string fontFile;
  std::string language;  // "ja" or "en"; empty: the user's locale
  std::string textOut;
  bool copyLines = false;
  bool speak = false;
};

class CCommandLine {
 public:
  // false with a message when the arguments cannot be understood.
  [[nodiscard]] static bool Parse(int argc, char** argv, SOptions& options, std::string& error);
  static const char* Usage();
};
