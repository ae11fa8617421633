// The input on its own: the window's key and mouse messages as the screens see them in a frame.
#include <gtest/gtest.h>

#include "engine/CInput.h"
#include "platform/CInputState.h"
#include "platform/CNullPlatform.h"

namespace {

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override { InstallPlatform(&platform); }
  void TearDown() override { InstallPlatform(nullptr); }
  void Send(std::uint32_t message, WPARAM wParam = 0, LPARAM lParam = 0) { input.HandleMessage(message, wParam, lParam); }
  // A key pressed and released within one frame.
  void Key(int vk) {
    Send(WM_KEYDOWN, static_cast<WPARAM>(vk), 1);
    Send(WM_KEYUP, static_cast<WPARAM>(vk), static_cast<LPARAM>(0xC0000001u));
  }

  CNullPlatform platform;
  CInputState state;
  CInput input{state};
};

TEST_F(InputTest, KeyTable) {
  struct Case {
    int vk, code;
  } cases[] = {{VK_RETURN, 13}, {VK_SPACE, 32},    {VK_PRIOR, 27},  {VK_INSERT, 27}, {VK_NEXT, 26},
               {VK_DELETE, 26}, {VK_END, 90},      {'Z', 90},       {VK_LEFT, 28},   {VK_NUMPAD4, 28},
               {VK_RIGHT, 29},  {VK_NUMPAD6, 29},  {VK_UP, 30},     {VK_NUMPAD8, 30}, {VK_DOWN, 31},
               {VK_NUMPAD2, 31}, {'A', 65},        {'C', 67},       {'H', 72},       {'L', 76},
               {'M', 77},       {'O', 79},         {'S', 83}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.vk);
    Key(c.vk);  // down and up within one frame still counts
    EXPECT_TRUE(state.IsKeyPressed(static_cast<EKey>(c.code)));
    input.EndFrame();
    EXPECT_FALSE(state.IsKeyPressed(static_cast<EKey>(c.code)));
  }
  Key('B');
  EXPECT_FALSE(state.IsKeyPressed(static_cast<EKey>('B')));  // not in the table
}

TEST_F(InputTest, ShiftTogglesSkippingAndCtrlHoldsIt) {
  Send(WM_KEYDOWN, VK_SHIFT, 1);
  EXPECT_TRUE(state.IsSkipping());
  EXPECT_TRUE(state.IsKeyPressed(EKey::kShift));
  Send(WM_KEYDOWN, VK_SHIFT, 0x40000001);  // auto-repeat while held changes nothing
  EXPECT_TRUE(state.IsSkipping());
  input.EndFrame();
  EXPECT_TRUE(state.IsKeyPressed(EKey::kShift));  // Shift held outlives the frame
  Send(WM_KEYUP, VK_SHIFT, 0);
  EXPECT_FALSE(state.IsKeyPressed(EKey::kShift));
  Key(VK_SHIFT);
  EXPECT_FALSE(state.IsSkipping());
  Send(WM_KEYDOWN, VK_CONTROL, 1);
  EXPECT_TRUE(state.IsSkipping());
  Send(WM_KEYUP, VK_CONTROL, 0);
  EXPECT_FALSE(state.IsSkipping());
}

TEST_F(InputTest, ArrowsStepTheWheelOncePerFrame) {
  Send(WM_KEYDOWN, VK_UP, 1);
  Send(WM_KEYDOWN, VK_UP, 0x40000001);
  input.ReadMouse();
  EXPECT_EQ(state.GetWheel(), 1);
  EXPECT_EQ(input.WheelDelta(), 120);
  input.EndFrame();  // the frame ends the wheel event
  input.ReadMouse();
  EXPECT_EQ(state.GetWheel(), 0);
  Send(WM_KEYDOWN, VK_DOWN, 1);
  input.ReadMouse();
  EXPECT_EQ(state.GetWheel(), -1);
}

TEST_F(InputTest, TheWheelRestsWhileCoolingDown) {
  input.SetWheelCoolDown(2);
  for (int frame = 0; frame < 3; ++frame) {
    Send(WM_MOUSEWHEEL, static_cast<WPARAM>(120) << 16, 0);
    input.ReadMouse();
    EXPECT_EQ(state.GetWheel(), frame < 2 ? 0 : 1) << "frame " << frame;
    input.EndFrame();
  }
}

TEST_F(InputTest, AClickBetweenFramesIsStillAPress) {
  state.ResetInput(false);
  input.ReadMouse();
  input.EndFrame();  // buttons held through start-up do not count; one frame clears that
  platform.SetCursor(100, 200);
  Send(WM_MOUSEMOVE, 0, MakeLParam(100, 200));
  Send(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(100, 200));
  Send(WM_LBUTTONUP, 0, MakeLParam(100, 200));
  input.ReadMouse();
  EXPECT_TRUE(state.WentDown(0));
  EXPECT_EQ(state.X(), 100);
  EXPECT_EQ(state.Y(), 200);
  input.EndFrame();
  input.ReadMouse();
  EXPECT_FALSE(state.WentDown(0));
  EXPECT_FALSE(state.IsHeld(0));  // released again: the next quick click is a press too
  input.EndFrame();
  Send(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(100, 200));
  Send(WM_LBUTTONUP, 0, MakeLParam(100, 200));
  input.ReadMouse();
  EXPECT_TRUE(state.WentDown(0));
  // A move that carries a newly held button is a press as well.
  Send(WM_MOUSEMOVE, MK_RBUTTON, MakeLParam(5, 5));
  state.SetHeld(1, false);
  input.ReadMouse();
  EXPECT_TRUE(state.WentDown(1));
}

}  // namespace
