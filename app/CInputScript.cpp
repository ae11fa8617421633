/*
 * Replays a text script of timed input as window messages, and writes live input back out in the
 * same text. Parse turns each line "FRAME VERB ARGS" into SEvent entries grouped by frame in
 * m_events. MessagesFor then turns one frame's entries into messages, and the pointer position,
 * the held mouse buttons and the pad translator's state carry over from one call to the next.
 * CInputRecorder writes mouse, wheel and key messages as lines that Parse reads back, and KeyCode
 * and KeyName translate between key names and codes in both directions.
 */
#include "app/CInputScript.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/ExtraKeys.h"

namespace {

struct SKeyName {
  const char* name;
  int code;
};
// The table is searched in order both ways: a name maps to its code, and KeyName answers the first
// name listed for a code, so VK_RETURN is written as "enter". Names here win over the other forms
// in KeyCode, so "left" is the arrow key.
constexpr SKeyName kKeyNames[] = {
    {"enter", VK_RETURN}, {"return", VK_RETURN}, {"space", VK_SPACE},   {"shift", VK_SHIFT},
    {"ctrl", VK_CONTROL}, {"control", VK_CONTROL}, {"alt", VK_MENU},    {"escape", VK_ESCAPE},
    {"esc", VK_ESCAPE},   {"backspace", VK_BACK}, {"tab", VK_TAB},      {"pageup", VK_PRIOR},
    {"pagedown", VK_NEXT}, {"insert", VK_INSERT}, {"delete", VK_DELETE}, {"home", VK_HOME},
    {"end", VK_END},      {"left", VK_LEFT},      {"right", VK_RIGHT},  {"up", VK_UP},
    {"down", VK_DOWN},    {"subtract", VK_SUBTRACT}, {"add", VK_ADD},   {"multiply", VK_MULTIPLY},
    {"divide", VK_DIVIDE}, {"decimal", VK_DECIMAL}, {"printscreen", VK_SNAPSHOT},
};

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

int ButtonIndex(const std::string& name) {
  std::string n = Lower(name);
  if (n == "left") return 0;
  if (n == "right") return 1;
  if (n == "middle") return 2;
  return -1;
}

// Parallel tables indexed as ButtonIndex answers: 0 left, 1 right, 2 middle.
constexpr WPARAM kButtonBits[3] = {MK_LBUTTON, MK_RBUTTON, MK_MBUTTON};
constexpr std::uint32_t kDownMessage[3] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
constexpr std::uint32_t kUpMessage[3] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
constexpr const char* kButtonNames[3] = {"left", "right", "middle"};

}  // namespace

// The forms are tried in turn: the table, then a single letter or digit as its uppercase character
// ("a" is 'A', "5" is '5'), then f1 to f24, then numpad0 to numpad9, then a number from 1 to 255
// in any strtol base, so "13" and "0x41" give 13 and 65. Anything else gives -1.
int CInputScript::KeyCode(const std::string& name) {
  std::string n = Lower(name);
  for (const auto& k : kKeyNames)
    if (n == k.name) return k.code;
  if (n.size() == 1 && std::isalnum(static_cast<unsigned char>(n[0])))
    return std::toupper(static_cast<unsigned char>(n[0]));
  if (n.size() >= 2 && n[0] == 'f' && std::isdigit(static_cast<unsigned char>(n[1]))) {
    int f = std::atoi(n.c_str() + 1);
    if (f >= 1 && f <= 24) return VK_F1 + f - 1;
  }
  if (n.rfind("numpad", 0) == 0 && n.size() == 7 && std::isdigit(static_cast<unsigned char>(n[6])))
    return VK_NUMPAD0 + (n[6] - '0');
  char* end = nullptr;
  long v = std::strtol(n.c_str(), &end, 0);
  if (!n.empty() && *end == '\0' && v > 0 && v < 256) return static_cast<int>(v);
  return -1;
}

// Letters come back lowercase, and a code with no name is written as its decimal number, which
// KeyCode reads back when it lies from 1 to 255.
std::string CInputScript::KeyName(int code) {
  for (const auto& k : kKeyNames)
    if (k.code == code) return k.name;
  if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9')) return std::string(1, static_cast<char>(code + ((code >= 'A') ? 32 : 0)));
  if (code >= VK_F1 && code < VK_F1 + 24) return "f" + std::to_string(code - VK_F1 + 1);
  if (code >= VK_NUMPAD0 && code <= VK_NUMPAD9) return "numpad" + std::to_string(code - VK_NUMPAD0);
  return std::to_string(code);
}

bool CInputScript::Load(const std::string& hostPath, std::string& error) {
  std::ifstream in(hostPath);
  if (!in) {
    error = "cannot read input file " + hostPath;
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  return Parse(text.str(), error);
}

// Events are appended to m_events in file order and are never cleared here, so several lines for
// one frame, or a second Parse, add to what is there; events from lines before an error stay
// stored.
bool CInputScript::Parse(const std::string& text, std::string& error) {
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    // '#' starts a comment anywhere on a line, which also skips the recorder's header line.
    if (size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    long long frame;
    std::string verb;
    // A line without a leading number is skipped only when nothing else is on it, so a blank line
    // passes and "hello" is an error.
    if (!(words >> frame)) {
      std::string rest;
      if (std::istringstream(line) >> rest) {
        error = "line " + std::to_string(number) + ": expected a frame number";
        return false;
      }
      continue;
    }
    auto fail = [&](const std::string& why) {
      error = "line " + std::to_string(number) + ": " + why;
      return false;
    };
    if (frame < 1) return fail("frames count from 1");
    if (!(words >> verb)) return fail("expected an event");
    verb = Lower(verb);
    // Each entry holds kind, a, b, c and hasPosition, and what a, b and c mean depends on the
    // kind: for a key-down, a is the repeat flag and c is the key code.
    auto& list = m_events[frame];
    if (verb == "move") {
      int x, y;
      if (!(words >> x >> y)) return fail("move needs x and y");
      list.push_back({SEvent::kMove, x, y, 0, true});
    } else if (verb == "down" || verb == "up" || verb == "click") {
      std::string button = "left";
      int x = 0, y = 0;
      bool pos = false;
      // click needs a position and may name a button after it, while down and up name the button
      // first and may add a position. "10 click 100 200 right" stores a right press and release at
      // (100,200) in frame 10; "10 down left" presses wherever the pointer already is.
      if (verb == "click") {
        if (!(words >> x >> y)) return fail("click needs x and y");
        pos = true;
        std::string b;
        if (words >> b) button = b;
      } else {
        if (!(words >> button)) return fail(verb + " needs a button");
        if (words >> x) {
          if (!(words >> y)) return fail(verb + " needs both x and y");
          pos = true;
        }
      }
      int b = ButtonIndex(button);
      if (b < 0) return fail("unknown button " + button + " (left, right, middle)");
      if (verb == "click") {
        list.push_back({SEvent::kDown, x, y, b, true});
        list.push_back({SEvent::kUp, x, y, b, true});
      } else {
        list.push_back({verb == "down" ? SEvent::kDown : SEvent::kUp, x, y, b, pos});
      }
    } else if (verb == "wheel") {
      int delta;
      if (!(words >> delta)) return fail("wheel needs a delta");
      list.push_back({SEvent::kWheel, 0, 0, delta, false});
    } else if (verb == "key" || verb == "keydown" || verb == "keyup") {
      std::string name;
      if (!(words >> name)) return fail(verb + " needs a key");
      int code = KeyCode(name);
      if (code < 0) return fail("unknown key " + name);
      bool repeat = false;
      if (verb == "keydown") {
        std::string flag;
        if (words >> flag) {
          if (Lower(flag) != "repeat") return fail("unexpected " + flag);
          repeat = true;
        }
      }
      // key stores both a press and a release in the same frame; keydown and keyup store one each.
      if (verb != "keyup") list.push_back({SEvent::kKeyDown, repeat ? 1 : 0, 0, code, false});
      if (verb != "keydown") list.push_back({SEvent::kKeyUp, 0, 0, code, false});
    } else if (verb == "pad" || verb == "paddown" || verb == "padup") {
      std::string name;
      if (!(words >> name)) return fail(verb + " needs a button");
      EPadButton button;
      if (!CPadTranslator::ButtonByName(Lower(name), button)) return fail("unknown pad button " + name);
      if (verb != "padup") list.push_back({SEvent::kPadDown, 0, 0, static_cast<int>(button), false});
      if (verb != "paddown") list.push_back({SEvent::kPadUp, 0, 0, static_cast<int>(button), false});
    } else if (verb == "stick") {
      int x, y;
      if (!(words >> x >> y)) return fail("stick needs x and y");
      list.push_back({SEvent::kStick, x, y, 0, false});
    } else {
      return fail("unknown event " + verb);
    }
    std::string extra;
    // Any word left over fails the line: "5 move 1 2 3" gives "unexpected 3".
    if (words >> extra) return fail("unexpected " + extra);
  }
  return true;
}

std::vector<SWindowMessage> CInputScript::MessagesFor(long long frame) {
  std::vector<SWindowMessage> out;
  // Frames lie 50 ms apart on a virtual clock, so frame 3 is at 150 ms, and the pad translator
  // times its repeats by this clock.
  const auto now = static_cast<std::uint32_t>(frame * 50);
  // A held pad direction repeats on frames without events too.
  m_pad.Tick(now, out);
  auto it = m_events.find(frame);
  if (it == m_events.end()) return out;
  for (const SEvent& e : it->second) {
    switch (e.kind) {
      case SEvent::kMove:
        m_x = e.a, m_y = e.b;
        out.push_back({WM_MOUSEMOVE, m_buttons, MakeLParam(m_x, m_y)});
        break;
      case SEvent::kDown:
      case SEvent::kUp:
        // A press or release at a new spot first moves the pointer there, so the receiver sees the
        // pointer arrive before the button changes.
        if (e.hasPosition && (e.a != m_x || e.b != m_y)) {
          m_x = e.a, m_y = e.b;
          out.push_back({WM_MOUSEMOVE, m_buttons, MakeLParam(m_x, m_y)});
        }
        // m_buttons changes before the message is built, so a down reports its own button as held
        // and an up no longer reports the released one.
        if (e.kind == SEvent::kDown) {
          m_buttons |= kButtonBits[e.c];
          out.push_back({kDownMessage[e.c], m_buttons, MakeLParam(m_x, m_y)});
        } else {
          m_buttons &= ~kButtonBits[e.c];
          out.push_back({kUpMessage[e.c], m_buttons, MakeLParam(m_x, m_y)});
        }
        break;
      case SEvent::kWheel:
        // The delta goes in the high 16 bits and the held buttons in the low ones; a delta of -120
        // becomes 0xFF88 in the high word.
        out.push_back({WM_MOUSEWHEEL, (static_cast<WPARAM>(e.c & 0xFFFF) << 16) | m_buttons, MakeLParam(m_x, m_y)});
        break;
      case SEvent::kKeyDown:
        // Bit 30 marks an auto-repeated key-down, as the window system reports it.
        out.push_back({WM_KEYDOWN, static_cast<WPARAM>(e.c), e.a ? LPARAM{0x40000001} : LPARAM{1}});
        break;
      case SEvent::kKeyUp:
        // Repeat count 1, with bit 30 (the key was down) and bit 31 (the key is being released)
        // set, as key-up messages carry.
        out.push_back({WM_KEYUP, static_cast<WPARAM>(e.c), static_cast<LPARAM>(0xC0000001u)});
        break;
      case SEvent::kPadDown:
      case SEvent::kPadUp: m_pad.Button(static_cast<EPadButton>(e.c), e.kind == SEvent::kPadDown, now, out); break;
      case SEvent::kStick:
        m_pad.Axis(EPadAxis::kLeftX, e.a, now, out);
        m_pad.Axis(EPadAxis::kLeftY, e.b, now, out);
        break;
    }
  }
  return out;
}

// The header line begins with '#', so Parse skips it when the recording is replayed.
bool CInputRecorder::Open(const std::string& hostPath) {
  m_file = std::fopen(hostPath.c_str(), "w");
  if (m_file) std::fprintf(m_file, "# orvalle input recording: FRAME EVENT ARGS\n");
  return m_file != nullptr;
}

CInputRecorder::~CInputRecorder() {
  if (m_file) std::fclose(m_file);
}

void CInputRecorder::Record(long long frame, const SWindowMessage& m) {
  if (!m_file) return;
  const int x = LowWordSigned(m.lParam), y = HighWordSigned(m.lParam);
  switch (m.message) {
    case WM_MOUSEMOVE: std::fprintf(m_file, "%lld move %d %d\n", frame, x, y); break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
      int b = m.message == WM_LBUTTONDOWN ? 0 : m.message == WM_RBUTTONDOWN ? 1 : 2;
      std::fprintf(m_file, "%lld down %s %d %d\n", frame, kButtonNames[b], x, y);
      break;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
      int b = m.message == WM_LBUTTONUP ? 0 : m.message == WM_RBUTTONUP ? 1 : 2;
      std::fprintf(m_file, "%lld up %s %d %d\n", frame, kButtonNames[b], x, y);
      break;
    }
    case WM_MOUSEWHEEL: std::fprintf(m_file, "%lld wheel %d\n", frame, HighWordSigned(m.wParam)); break;
    case WM_KEYDOWN:
    // A system key-down is written as keydown, so it replays as a plain WM_KEYDOWN.
    case WM_SYSKEYDOWN:
      std::fprintf(m_file, "%lld keydown %s%s\n", frame, CInputScript::KeyName(static_cast<int>(m.wParam)).c_str(),
                   (m.lParam & 0x40000000) ? " repeat" : "");
      break;
    case WM_KEYUP:
      std::fprintf(m_file, "%lld keyup %s\n", frame, CInputScript::KeyName(static_cast<int>(m.wParam)).c_str());
      break;
    default: return;
  }
  // The file is flushed after every line, so it holds all input up to the point where the process
  // was killed.
  std::fflush(m_file);
}
