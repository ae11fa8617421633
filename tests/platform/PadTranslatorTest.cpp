// The game controller in the window's message vocabulary: each button's messages, the stick's
// dead zone and its one direction at a time, the repeat of a held direction, and a pad that goes
// away letting go of what it held.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/CPadTranslator.h"

namespace {

using Messages = CPadTranslator::Messages;

// "down 13", "up 13", "repeat 38", "wheel 120": the messages in short.
std::vector<std::string> Short(const Messages& messages) {
  std::vector<std::string> out;
  for (const SWindowMessage& m : messages) {
    if (m.message == WM_KEYDOWN)
      out.push_back(std::string((m.lParam & 0x40000000) ? "repeat " : "down ") + std::to_string(m.wParam));
    else if (m.message == WM_KEYUP)
      out.push_back("up " + std::to_string(m.wParam));
    else if (m.message == WM_MOUSEWHEEL)
      out.push_back("wheel " + std::to_string(HighWordSigned(m.wParam)));
    else
      out.push_back("other " + std::to_string(m.message));
  }
  return out;
}

TEST(PadTranslatorTest, EachButtonIsTheKeyOrWheelItStandsFor) {
  struct {
    EPadButton button;
    std::vector<std::string> press;  // down and up
  } const cases[] = {
      {EPadButton::kA, {"down 13", "up 13"}},
      {EPadButton::kB, {"down 27", "up 27"}},
      {EPadButton::kStart, {"down 77", "up 77"}},
      {EPadButton::kRightShoulder, {"down 17", "up 17"}},
      {EPadButton::kLeftShoulder, {"wheel 120"}},
      {EPadButton::kUp, {"down 38", "up 38"}},
      {EPadButton::kDown, {"down 40", "up 40"}},
      {EPadButton::kLeft, {"down 37", "up 37"}},
      {EPadButton::kRight, {"down 39", "up 39"}},
      {EPadButton::kX, {}},
      {EPadButton::kGuide, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.button));
    CPadTranslator pad;
    Messages out;
    pad.Button(c.button, true, 0, out);
    pad.Button(c.button, false, 10, out);
    EXPECT_EQ(Short(out), c.press);
  }
}

TEST(PadTranslatorTest, TheStickMovesOneWayPastItsDeadZone) {
  CPadTranslator pad;
  Messages out;
  pad.Axis(EPadAxis::kLeftY, CPadTranslator::kDeadZone - 1, 0, out);
  pad.Axis(EPadAxis::kLeftX, -(CPadTranslator::kDeadZone - 1), 0, out);
  EXPECT_TRUE(out.empty()) << "inside the dead zone on both axes";
  pad.Axis(EPadAxis::kLeftY, 30000, 0, out);
  EXPECT_EQ(Short(out), (std::vector<std::string>{"down 40"}));
  out.clear();
  // A slanted push keeps to its stronger axis; turning past the diagonal changes the direction.
  pad.Axis(EPadAxis::kLeftX, -20000, 0, out);
  EXPECT_TRUE(out.empty());
  pad.Axis(EPadAxis::kLeftX, -32000, 0, out);
  EXPECT_EQ(Short(out), (std::vector<std::string>{"up 40", "down 37"}));
  out.clear();
  pad.Axis(EPadAxis::kOther, 32000, 0, out);
  EXPECT_TRUE(out.empty()) << "the right stick and the triggers mean nothing";
  // Back to the centre one axis at a time: the push still held down is down again for a moment.
  pad.Axis(EPadAxis::kLeftX, 0, 0, out);
  pad.Axis(EPadAxis::kLeftY, 0, 0, out);
  EXPECT_EQ(Short(out), (std::vector<std::string>{"up 37", "down 40", "up 40"}));
}

TEST(PadTranslatorTest, AHeldDirectionRepeatsAfterADelay) {
  CPadTranslator pad;
  Messages out;
  pad.Button(EPadButton::kDown, true, 1000, out);
  out.clear();
  pad.Tick(1000 + CPadTranslator::kRepeatDelayMs - 1, out);
  EXPECT_TRUE(out.empty());
  pad.Tick(1000 + CPadTranslator::kRepeatDelayMs, out);
  EXPECT_EQ(Short(out), (std::vector<std::string>{"repeat 40"}));
  out.clear();
  // A late tick gives one step, not a burst.
  pad.Tick(1000 + CPadTranslator::kRepeatDelayMs + 5 * CPadTranslator::kRepeatIntervalMs, out);
  EXPECT_EQ(out.size(), 1u);
  out.clear();
  // The stick pushed the same way adds nothing while the d-pad holds it; both must let go.
  pad.Axis(EPadAxis::kLeftY, 30000, 2000, out);
  pad.Button(EPadButton::kDown, false, 2000, out);
  EXPECT_TRUE(out.empty());
  pad.Axis(EPadAxis::kLeftY, 0, 2000, out);
  EXPECT_EQ(Short(out), (std::vector<std::string>{"up 40"}));
  out.clear();
  pad.Tick(10000, out);
  EXPECT_TRUE(out.empty()) << "nothing held, nothing repeats";
}

TEST(PadTranslatorTest, APadThatGoesAwayLetsGoOfWhatItHeld) {
  CPadTranslator pad;
  Messages out;
  pad.Button(EPadButton::kRightShoulder, true, 0, out);
  pad.Button(EPadButton::kRightShoulder, true, 0, out);  // a second pad's shoulder: still one Ctrl
  pad.Axis(EPadAxis::kLeftX, 32000, 0, out);
  out.clear();
  pad.ReleaseAll(out);
  EXPECT_EQ(Short(out), (std::vector<std::string>{"up 39", "up 17"}));
  out.clear();
  pad.ReleaseAll(out);
  pad.Tick(5000, out);
  EXPECT_TRUE(out.empty());
}

TEST(PadTranslatorTest, ButtonNames) {
  EPadButton b = EPadButton::kCount;
  EXPECT_TRUE(CPadTranslator::ButtonByName("leftshoulder", b));
  EXPECT_EQ(b, EPadButton::kLeftShoulder);
  EXPECT_TRUE(CPadTranslator::ButtonByName("a", b));
  EXPECT_EQ(b, EPadButton::kA);
  EXPECT_FALSE(CPadTranslator::ButtonByName("z", b));
  EXPECT_FALSE(CPadTranslator::ButtonByName("", b));
}

}  // namespace
