#pragma once
// A game on the null platform with the pointer, buttons, wheel and keys driven as a player
// would, for the menu screens' tests.
#include <gtest/gtest.h>

#include "tests/support/EngineServices.h"
#include "screens/CMode.h"
#include "tests/support/GameFixture.h"

class MenuFixture : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    systemFile.SetInt(CSystemFile::kCdMusic, 0);
  }
  // Makes `mode` current as if `caller` had opened it.
  void Open(int mode, int caller) {
    game->Modes().SetModeParam(mode, caller);
    game->Modes().SetNext(mode);
    game->SwitchMode();
  }
  // Moves the pointer; the buttons held stay held, as the window reports them.
  void MoveTo(int x, int y) {
    platform.SetCursor(x, y);
    Send(WM_MOUSEMOVE, m_heldBits, MakeLParam(x, y));
  }
  void Down(int x, int y, int button = 0) {
    MoveTo(x, y);
    m_heldBits |= button == 0 ? MK_LBUTTON : MK_RBUTTON;
    Send(button == 0 ? WM_LBUTTONDOWN : WM_RBUTTONDOWN, m_heldBits, MakeLParam(x, y));
  }
  void Up(int x, int y, int button = 0) {
    m_heldBits &= ~static_cast<WPARAM>(button == 0 ? MK_LBUTTON : MK_RBUTTON);
    Send(button == 0 ? WM_LBUTTONUP : WM_RBUTTONUP, m_heldBits, MakeLParam(x, y));
  }
  // A click between two frames: the next frame sees the button go down.
  void ClickAt(int x, int y, int button = 0) {
    Down(x, y, button);
    Up(x, y, button);
  }
  void RightClick() { ClickAt(10, 590, 1); }
  // One wheel step: positive turns it away from the player (up).
  void Wheel(int direction) { Send(WM_MOUSEWHEEL, static_cast<WPARAM>((direction > 0 ? 120 : -120) & 0xFFFF) << 16, 0); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) game->StepFrame(50);
  }
  // Steps frames until the current mode changes (or a limit); answers the frames taken.
  int FramesUntilLeaves(int mode, int limit = 60) {
    int frames = 0;
    while (game->Modes().Current() == mode && frames < limit) {
      game->StepFrame(50);
      ++frames;
    }
    return frames;
  }
  template <class T>
  T& Screen(int mode) {
    return *static_cast<T*>(game->Modes().Get(mode));
  }

  WPARAM m_heldBits = 0;
};
