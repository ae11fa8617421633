/*
 * Turns the program's arguments into an SOptions record and supplies the help text that describes
 * them. Parse reads argv once from left to right and matches each option by its exact name. Every
 * option that needs a value gets it through one lambda, either from the text after '=' or from the
 * next argument. Numbers pass through ParseNumber and are then range-checked for each option. The
 * first bad argument stops the walk with a message, and options read before it stay set; a
 * repeated single option keeps its last value, while screenshots and quick saves or loads pile up
 * in order.
 */
#include "app/CCommandLine.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "save/CSaveData.h"

namespace {
// Base 0 lets strtoll read "0x10" as 16 and "010" as 8. A null or empty text fails first, and any
// trailing character, as in "12a", fails with out left untouched.
bool ParseNumber(const char* text, long long& out) {
  if (!text || !*text) return false;
  char* end = nullptr;
  long long v = std::strtoll(text, &end, 0);
  if (*end != '\0') return false;
  out = v;
  return true;
}
}  // namespace

// One static literal, so the pointer stays good for the whole run.
const char* CCommandLine::Usage() {
  return "usage: orvalle [options]\n"
         "  --data DIR              game data folder (default: the working directory)\n"
         "  --demo                  play the installed demo game (also when neither --data nor the\n"
         "                          working directory names a game)\n"
         "  --save-dir DIR          where saves go (default: DIR/sav, or the user's data folder\n"
         "                          when the data folder is read-only)\n"
         "  --fullscreen            start in full screen (F12 switches)\n"
         "  --scale N               window N times 800x600; integer scaling in full screen\n"
         "  --verbose               print the engine's diagnostic lines\n"
         "  --headless              no display, no sound, no dialogs; a virtual 50 ms clock\n"
         "  --frames N              stop after N frames\n"
         "  --seed N                seed of the game's random numbers\n"
         "  --input FILE            scripted input (see docs/headless.md)\n"
         "  --record FILE           write the input of this session in that format\n"
         "  --screenshot FRAME:FILE.png   save the back buffer after that frame (repeatable)\n"
         "  --screenshot-dir DIR    where F10 / Print Screen pictures go (default: the user's\n"
         "                          pictures folder, in orvalle/)\n"
         "  --trace                 print every script command and result (with --headless too)\n"
         "  --quick-save FRAME:SLOT, --quick-load FRAME:SLOT\n"
         "                          save into (load from) slot 0..120 after that frame, for\n"
         "                          tests; a save is what F6 saves, where F6 may; 120 is F6's slot\n"
         "  --new-game              skip the logos and the title and start the story at once\n"
         "  --mute                  no sound\n"
         "  --author                the author's keys: F5 fast-forwards through the story (also\n"
         "                          on when the data folder holds debug666.txt)\n"
         "  --audio-capture FILE.wav  write the sound the game makes to a file\n"
         "  --soundfont FILE.sf2    General MIDI SoundFont for the music\n"
         "  --font FILE             font file for the game's text\n"
         "  --lang ja|en            language of the program's own messages (default: the locale)\n"
         "  --text-out PATH         write every shown message as a UTF-8 line (speaker, tab, text)\n"
         "                          to PATH: - for standard output, a file or a named pipe\n"
         "  --copy-lines            copy every shown message to the clipboard (F8 copies one)\n"
         "  --speak                 read messages without a voice aloud (speech-dispatcher)\n"
         "  --help, --version\n";
}

bool CCommandLine::Parse(int argc, char** argv, SOptions& o, std::string& error) {
  // Index 0 is the program's own name; i can also jump ahead inside the value lambda below.
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // "--opt=value" as well as "--opt value".
    std::string attached;
    bool hasAttached = false;
    // Only arguments that start with "--" are split, and only at their first '=': "--data=a=b"
    // names the folder "a=b", while "-h=x" stays whole and ends up as an unknown option.
    if (const std::size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      attached = arg.substr(eq + 1);
      arg.resize(eq);
      hasAttached = true;
    }
    bool used = false;
    // Marks the option as having taken a value, then answers with the attached text if there was
    // one, or else consumes the next argument by advancing i. That next argument is taken whatever
    // it looks like, so "--data --demo" sets the data folder to "--demo". out may point into
    // attached, which lives only for this round, and every caller copies it into the options at
    // once.
    auto value = [&](const char*& out) -> bool {
      used = true;
      if (hasAttached) {
        out = attached.c_str();
        return true;
      }
      if (i + 1 >= argc) {
        error = arg + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    const char* v = nullptr;
    long long n = 0;
    if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--version") {
      o.version = true;
    } else if (arg == "--data") {
      if (!value(v)) return false;
      o.dataDir = v;
    } else if (arg == "--demo") {
      o.demo = true;
    } else if (arg == "--save-dir") {
      if (!value(v)) return false;
      o.saveDir = v;
    } else if (arg == "--fullscreen") {
      o.fullScreen = true;
    } else if (arg == "--scale") {
      if (!value(v)) return false;
      // 0, the default with its own meaning, cannot be asked for here; the range is 1 to 8.
      if (!ParseNumber(v, n) || n < 1 || n > 8) {
        error = "--scale takes a number from 1 to 8";
        return false;
      }
      o.scale = static_cast<int>(n);
    } else if (arg == "--verbose") {
      o.verbose = true;
    } else if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--frames") {
      if (!value(v)) return false;
      // 0 is allowed; -1, the default that means no limit, is not.
      if (!ParseNumber(v, n) || n < 0) {
        error = "--frames takes a number of frames";
        return false;
      }
      o.frames = n;
    } else if (arg == "--seed") {
      if (!value(v)) return false;
      if (!ParseNumber(v, n)) {
        error = "--seed takes a number";
        return false;
      }
      o.seedGiven = true;
      // The cast wraps negative values, so "--seed -1" gives the largest unsigned number.
      o.seed = static_cast<unsigned>(n);
    } else if (arg == "--input") {
      if (!value(v)) return false;
      o.inputFile = v;
    } else if (arg == "--record") {
      if (!value(v)) return false;
      o.recordFile = v;
    } else if (arg == "--screenshot") {
      if (!value(v)) return false;
      // The split is at the first colon, so the file name may hold more colons: "5:a:b.png" is
      // frame 5 into "a:b.png". The frame must be at least 1 and the file name must not be empty.
      const char* colon = std::strchr(v, ':');
      if (!colon || !ParseNumber(std::string(v, colon).c_str(), n) || n < 1 || !colon[1]) {
        error = "--screenshot takes FRAME:FILE.png (frames count from 1)";
        return false;
      }
      o.screenshots.emplace_back(n, colon + 1);
    } else if (arg == "--screenshot-dir") {
      if (!value(v)) return false;
      o.screenshotDir = v;
    } else if (arg == "--trace") {
      o.trace = true;
    } else if (arg == "--quick-save" || arg == "--quick-load") {
      if (!value(v)) return false;
      const char* colon = std::strchr(v, ':');
      long long slot = 0;
      // Both options use the same FRAME:SLOT split; the slot runs from 0 to CSaveData::kQuickSlot
      // inclusive.
      if (!colon || !ParseNumber(std::string(v, colon).c_str(), n) || n < 1 || !ParseNumber(colon + 1, slot) ||
          slot < 0 || slot > CSaveData::kQuickSlot) {
        error = arg + " takes FRAME:SLOT (frames from 1, slots 0 to 120; 120 is the quick save of F6)";
        return false;
      }
      (arg == "--quick-save" ? o.quickSaves : o.quickLoads).emplace_back(n, static_cast<int>(slot));
    } else if (arg == "--new-game") {
      o.newGame = true;
    } else if (arg == "--mute") {
      o.mute = true;
    } else if (arg == "--author") {
      o.author = true;
    } else if (arg == "--audio-capture") {
      if (!value(v)) return false;
      o.audioCapture = v;
    } else if (arg == "--soundfont") {
      if (!value(v)) return false;
      o.soundFont = v;
    } else if (arg == "--font") {
      if (!value(v)) return false;
      o.fontFile = v;
    } else if (arg == "--lang") {
      if (!value(v)) return false;
      // Only the exact lowercase spellings pass, so "JA" is refused.
      if (std::strcmp(v, "ja") != 0 && std::strcmp(v, "en") != 0) {
        error = "--lang takes ja or en";
        return false;
      }
      o.language = v;
    } else if (arg == "--text-out") {
      if (!value(v)) return false;
      // An empty value, as from "--text-out=", is refused; "-" passes through unchanged.
      if (!*v) {
        error = "--text-out takes a path (- for standard output)";
        return false;
      }
      o.textOut = v;
    } else if (arg == "--copy-lines") {
      o.copyLines = true;
    } else if (arg == "--speak") {
      o.speak = true;
    } else {
      error = "unknown option " + arg;
      return false;
    }
    // This is checked after the branch ran, so "--demo=1" fails with "--demo takes no value" even
    // though the branch has already set the switch.
    if (hasAttached && !used) {
      error = arg + " takes no value";
      return false;
    }
  }
  return true;
}
