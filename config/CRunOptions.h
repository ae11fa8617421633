#pragma once
// Options of this run that reach past the program's start-up code: set once by the program from
// its command line, read by the subsystems that need them. Tests may set them too.
#include <string>

struct CRunOptions {
  bool headless = false;
  bool verbose = false;
  bool trace = false;             // print every script host call and result
  bool mute = false;              // no sound output (the mixer still runs)
  bool author = false;            // the author's keys (F5 fast-forward), as "debug666.txt" does
  std::string audioCapture;       // write what the mixer produces to this WAV file
  std::string soundFont;          // General MIDI SoundFont to use instead of the system's
  std::string fontFile;           // font file to use instead of the configured faces
  // Text out: every shown message to a stream ("-", a file or a named pipe), to the clipboard,
  // read aloud (also the installation settings' "copylines" and "speak").
  std::string textOut;
  bool copyLines = false;
  bool speak = false;
  bool quitAtGameEnd = false;     // the story's end closes the program (headless without --frames)
  std::string screenshotDir;      // where F10 pictures go; empty: the user's pictures folder/orvalle

  static CRunOptions& Get() {
    static CRunOptions options;
    return options;
  }
};
