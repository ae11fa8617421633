// The picture controls: press, blink and activation timing, hit tests, groups, scroll arrows,
// the back button, the slider and the digit printer.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "platform/CInputState.h"
#include "graphics/CBackBuffer.h"
#include "graphics/CGraphics.h"
#include "graphics/CPicture.h"
#include "platform/CNullPlatform.h"
#include "platform/Geometry.h"
#include "screens/CBackButton.h"
#include "screens/CDigitPrinter.h"
#include "screens/CSlider.h"
#include "screens/MyButtonGroup.h"
#include "screens/UpDownButtonGroup.h"

namespace {

class ButtonsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallPlatform(&platform);
    GraphicsStartup(kScreenWidth, kScreenHeight);
    input.ResetInput(true);
    input.EndInputFrame();
  }
  void TearDown() override {
    GraphicsShutdown();
    InstallPlatform(nullptr);
  }
  // One frame of input: the pointer at (x, y), the left (or right) button going down or not.
  const CInputState* Frame(int x, int y, int pressed = -1) {
    input.EndInputFrame();
    for (int b = 0; b < 3; ++b) input.SetHeld(b, 0);
    input.EndInputFrame();
    input.SetPosition(x, y);
    if (pressed >= 0) input.SetHeld(pressed, 1);
    input.SetWheel(0);
    return &input;
  }
  // A sheet whose top-left pixel is the key colour and whose cells are filled with colour c
  // except a key-coloured hole at their top-left 4x4.
  CPicture* Sheet(int w, int h, std::uint32_t fill) {
    auto* p = new CPicture(w, h);
    std::uint32_t* px = p->Pixels();
    for (int i = 0; i < w * h; ++i) px[i] = fill;
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) px[y * w + x] = 0x00FF00FF;
    sheets.emplace_back(p);
    return p;
  }
  CNullPlatform platform;
  CInputState input;
  std::vector<std::unique_ptr<CPicture>> sheets;
};

TEST_F(ButtonsTest, GroupPressBlinksSevenTimesThenActivates) {
  MyButtonGroup group(3);
  group.AddButtons(Sheet(100, 90, 0x123456), 10, 10, 0, 30, 50, 30, false, nullptr, false, -1);
  std::vector<ButtonResult> got;
  got.push_back(group.Poll(Frame(20, 45, 0)));  // on button 1
  for (int i = 0; i < 8; ++i) got.push_back(group.Poll(Frame(300, 300)));
  std::vector<ButtonResult> want = {0xF8000001u};
  for (int i = 0; i < 7; ++i) want.push_back(0xF9000001u);
  want.push_back(1u);
  EXPECT_EQ(got, want);
  // The group stays pressed until the screen resets it; another press is not taken.
  EXPECT_TRUE(group.IsPressed());
  EXPECT_FALSE(IsButtonPress(group.Poll(Frame(20, 15, 0))));
  group.Reset();
  EXPECT_EQ(group.Poll(Frame(20, 15, 0)), 0xF8000000u);
}

// A layout file's numbers can be any int: a row running off the int range is held at its ends
// instead of wrapping round onto the screen.
TEST_F(ButtonsTest, GroupPlacesSaturateAtTheIntRange) {
  MyButtonGroup group(3);
  group.AddButtons(nullptr, 32, -40, INT_MAX, INT_MIN, 10, 10, false, nullptr, false, -1);
  const int xs[] = {32, INT_MAX, INT_MAX}, ys[] = {-40, INT_MIN, INT_MIN};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(group.Button(i)->X(), xs[i]) << i;
    EXPECT_EQ(group.Button(i)->Y(), ys[i]) << i;
  }
  MyButtonGroup ordinary(3);
  ordinary.AddButtons(nullptr, 100, 50, 20, -5, 10, 10, false, nullptr, false, -1);
  EXPECT_EQ(ordinary.Button(2)->X(), 140);
  EXPECT_EQ(ordinary.Button(2)->Y(), 40);
}

TEST_F(ButtonsTest, RightClickAnywhereTriggersTheCancelButton) {
  MyButtonGroup group(4);
  group.AddButtons(Sheet(100, 120, 0x808080), 0, 0, 0, 30, 50, 30, false, nullptr, false, -1);
  group.SetCancelButton(3, true);
  EXPECT_EQ(group.GetCancelButton(), 3);
  group.Poll(Frame(10, 10));  // hover button 0
  EXPECT_TRUE(group.Button(0)->IsHovered());
  EXPECT_EQ(group.Poll(Frame(700, 500, 1)), 0xF8000003u);
  EXPECT_FALSE(group.Button(0)->IsHovered());
  group.SetCancelButton(3, false);
  EXPECT_EQ(group.GetCancelButton(), -1);
}

TEST_F(ButtonsTest, KeyedButtonsHitOnlyTheirOpaquePixels) {
  CButton b;
  b.Setup(Sheet(40, 20, 0x00FF0000), nullptr, 100, 100, 20, 20, 0, 0, true, false, 0);
  EXPECT_FALSE(b.HitTest(101, 101));  // the key-coloured corner of frame 0
  EXPECT_TRUE(b.HitTest(110, 110));
  EXPECT_FALSE(b.HitTest(120, 110));  // right of the button
  b.SetStyle(CButton::kStyleGrey);
  EXPECT_FALSE(b.HitTest(110, 110));  // only normal buttons are hit
  b.SetStyle(CButton::kStyleNormal);
  b.SetEnabled(false);
  EXPECT_EQ(b.Poll(Frame(110, 110, 0)), kButtonNothing);
}

TEST_F(ButtonsTest, DrawingFollowsFramesAndSkipsDisabledButtons) {
  CPicture* sheet = Sheet(40, 20, 0x000000AA);
  std::uint32_t* px = sheet->Pixels();
  for (int y = 0; y < 20; ++y)
    for (int x = 20; x < 40; ++x) px[y * 40 + x] = 0x000000BB;  // frame 1
  CButton b;
  b.Setup(sheet, nullptr, 0, 0, 20, 20, 0, 0, false, false, -1);
  CBackBuffer::ClearScreen(0, 0, 0);
  b.Poll(Frame(10, 10));  // hovered: frame 1
  b.Draw(false, 0, 0, -1);
  EXPECT_EQ(CBackBuffer::Pixels()[10 * 800 + 10], 0x000000BBu);
  CBackBuffer::ClearScreen(0, 0, 0);
  b.Poll(Frame(10, 10));
  b.Draw(false, 0, 0, -1);  // the same frame again: nothing drawn
  EXPECT_EQ(CBackBuffer::Pixels()[10 * 800 + 10], 0u);
  b.SetEnabled(false);
  b.Draw(true, 0, 0, -1);
  EXPECT_EQ(CBackBuffer::Pixels()[10 * 800 + 10], 0u);
}

TEST_F(ButtonsTest, ScrollArrowsHideAtTheEndsAndFollowTheWheel) {
  UpDownButtonGroup arrows;
  arrows.Setup(Sheet(205, 20, 0x1), Sheet(205, 20, 0x2), 378, 78, 378, 475, 41, 20, true, nullptr, false, 5);
  arrows.SetRange(10, 0);
  // The up arrow is not polled at position 0: a click on it does nothing.
  EXPECT_EQ(arrows.Poll(Frame(390, 90, 0)), kButtonNothing);
  CInputState* in = const_cast<CInputState*>(Frame(0, 0));
  in->SetWheel(-1);
  EXPECT_EQ(arrows.Poll(in), kButtonPressed);
  EXPECT_EQ(arrows.Poll(Frame(0, 0)), 1u);  // one frame later the position moves
  EXPECT_EQ(arrows.GetPosition(), 1);
  arrows.Reset();
  EXPECT_EQ(arrows.Poll(Frame(390, 90, 0)), kButtonPressed + 0);
  EXPECT_EQ(arrows.Poll(Frame(0, 0)), 0u);
  arrows.Reset(99);
  EXPECT_EQ(arrows.GetPosition(), 9);  // clamped to the range
}

TEST_F(ButtonsTest, BackButtonTakesARightClickAnywhere) {
  CBackButton back;
  back.Setup(Sheet(110, 38, 0x5), 687, 524, 55, 38, false, nullptr, false, 1);
  EXPECT_EQ(back.Poll(Frame(10, 10, 1)), kButtonPressed);
  ButtonResult r = kButtonNothing;
  int frames = 0;
  while (!IsButtonActivation(r) && frames < 20) {
    r = back.Poll(Frame(10, 10));
    ++frames;
  }
  EXPECT_EQ(r, 0u);
  EXPECT_EQ(frames, 8);
}

TEST_F(ButtonsTest, SliderValueAtThePointer) {
  CSlider slider;
  slider.Setup(Sheet(338, 10, 0x9), 100, 100, 200, 338, 10, 0, 0, false, nullptr);
  EXPECT_EQ(slider.Poll(Frame(100 + 169, 205, 0)), 50);
  EXPECT_TRUE(slider.IsDragging());
  CInputState* in = const_cast<CInputState*>(Frame(20, 205));
  in->SetHeld(0, 1);
  EXPECT_EQ(slider.Poll(in), 0);
  in = const_cast<CInputState*>(Frame(900, 205));
  in->SetHeld(0, 1);
  EXPECT_EQ(slider.Poll(in), 100);
  EXPECT_EQ(slider.Poll(Frame(900, 205)), 100);  // released: the drag ends with this value
  EXPECT_FALSE(slider.IsDragging());
  EXPECT_EQ(slider.Poll(Frame(150, 300, 0)), -1);  // a press off the bar
  CSlider empty;
  empty.Setup(nullptr, 0, 0, 0, 0, 0, 0, 0, false, nullptr);  // no width, no maximum: no division by 0
  EXPECT_EQ(empty.Poll(Frame(0, 0, 0)), 0);
}

TEST_F(ButtonsTest, DigitPrinterRightAlignsWithoutLeadingZeros) {
  // Glyph g is a 10x10 cell of colour g + 1.
  auto* sheet = new CPicture(130, 10);
  sheets.emplace_back(sheet);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 130; ++x) sheet->Pixels()[y * 130 + x] = static_cast<std::uint32_t>(x / 10 + 1);
  CDigitPrinter digits(sheet, 10, 10, 2, 21, false, false, false);
  auto at = [](int x, int y) { return CBackBuffer::Pixels()[y * 800 + x]; };
  CBackBuffer::ClearScreen(0, 0, 0);
  digits.PrintNumber(100, 50, 123);
  EXPECT_EQ(at(121, 50), 4u);  // 3
  EXPECT_EQ(at(100, 50), 3u);  // 2; the 1 is beyond the field
  CBackBuffer::ClearScreen(0, 0, 0);
  digits.PrintNumber(100, 50, 7);
  EXPECT_EQ(at(121, 50), 8u);
  EXPECT_EQ(at(100, 50), 0u);
  CBackBuffer::ClearScreen(0, 0, 0);
  digits.PrintNumber(100, 50, 0);
  EXPECT_EQ(at(121, 50), 1u);
  // Negative values draw nothing at all: not even the zero digits that their remainders give.
  for (const int negative : {-5, -10, -100, INT_MIN}) {
    SCOPED_TRACE(negative);
    CBackBuffer::ClearScreen(0, 0, 0);
    digits.PrintNumber(100, 50, negative);
    EXPECT_EQ(std::count(CBackBuffer::Pixels(), CBackBuffer::Pixels() + 800 * 600, 0u), 800 * 600);
  }
  CDigitPrinter zeros(sheet, 10, 10, 3, CDigitPrinter::kCellStep, true, false, false);
  CBackBuffer::ClearScreen(0, 0, 0);
  zeros.PrintNumber(0, 0, 5);
  EXPECT_EQ(at(0, 0), 1u);
  EXPECT_EQ(at(10, 0), 1u);
  EXPECT_EQ(at(20, 0), 6u);
}

}  // namespace
