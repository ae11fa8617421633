/*
 * Shows one gallery picture at full size and lets the player step through the unlocked pictures of
 * the current CG group. The constructor reads the back mode and the slide settings of each axis;
 * OnEnter reads the group's list, and LoadCurrent loads the picture at the gallery's current index
 * and arms each axis's countdown. Compute handles going back and stepping, and ticks the
 * countdowns down. Offset turns a countdown into a pixel offset, and Draw repaints only on a full
 * redraw or while an axis still slides.
 */
#include "screens/CPrintCgMode.h"

#include <algorithm>
#include <string>

#include "config/ModeNumbers.h"
#include "graphics/CBackBuffer.h"
#include "graphics/CPicture.h"
#include "platform/CInputState.h"
#include "screens/CGalleryControl.h"
#include "screens/CSoundControl.h"

CPrintCgMode::CPrintCgMode(const SScreenServices& services)
    : CMode(services), m_galleries(services.galleries), m_sound(*services.sound) {
  m_modeNumber = kModePrintCg;
  ReadSettings("PrintCG", 32);
  m_backMode = kModeSelectCgChara;
  GetInt(m_backMode, "backMode");
  ReadAxis(m_axes[0], "scrollDirectionX", "scrollWaitX", "scrollTimeX");
  ReadAxis(m_axes[1], "scrollDirectionY", "scrollWaitY", "scrollTimeY");
}

void CPrintCgMode::ReadAxis(SAxis& axis, const char* direction, const char* wait, const char* time) {
  GetInt(axis.direction, direction);
  GetInt(axis.wait, wait);
  GetInt(axis.time, time);
  // The offset is divided by the time: a slide of no time is a slide of one frame.
  axis.time = std::max(axis.time, 1);
  // A negative wait would make the countdown start below time, so the slide would begin partway
  // along.
  axis.wait = std::max(axis.wait, 0);
}

void CPrintCgMode::OnEnter() {
  if (m_galleries) m_list.Read(*m_galleries, m_galleries->CgGroup());
  LoadCurrent();
}

void CPrintCgMode::LoadCurrent() {
  m_loaded = false;
  for (SAxis& axis : m_axes) axis.scrolling = false;
  CBackBuffer::RequestFullRedraw();
  if (!m_galleries || !m_workPicture) return;
  // Only pictures the gallery lets the player see are read; a name that cannot be a path is one
  // of those never shown.
  const int index = m_galleries->CgIndex();
  if (!m_list.IsUnlocked(index)) return;
  const std::string& name = m_list.Name(index);
  // The picture sits in a folder named by the first two characters of its name, e.g. "ab01"
  // becomes "ab\ab01".
  const std::string path = name.substr(0, 2) + "\\" + name;
  m_loaded = m_workPicture->Load(path.c_str());
  if (!m_loaded) return;
  const int size[2] = {m_workPicture->Width(), m_workPicture->Height()};
  const int screen[2] = {CBackBuffer::Width(), CBackBuffer::Height()};
  for (int a = 0; a < 2; ++a) {
    m_axes[a].scrolling = size[a] > screen[a];
    // The countdown runs time + wait frames; Offset clamps it to time, so the first wait frames
    // hold the start position and only the last time frames slide.
    m_axes[a].countdown = m_axes[a].scrolling ? m_axes[a].time + m_axes[a].wait : 0;
  }
}

int CPrintCgMode::Compute() {
  // A right click plays system sound 1 and leaves for the back mode, the configured one or the CG
  // character selection.
  if (ButtonWentDown(1)) {
    m_sound.PlaySystemSoundMapped(1);
    return m_backMode;
  }
  int direction = 0;
  if (m_input) {
    // Wheel up steps back; wheel down, a left click, holding the middle button or Enter step
    // forward.
    if (m_input->GetWheel() > 0) direction = -1;
    else if (m_input->GetWheel() < 0 || m_input->WentDown(0) || m_input->IsHeld(2) ||
             m_input->IsKeyPressed(EKey::kEnter))
      direction = 1;
  }
  if (direction != 0 && m_galleries) {
    const int current = m_galleries->CgIndex();
    const int next = m_list.Step(current, direction);
    // When Step gives back the current index, nothing is reloaded and no sound plays.
    if (next != current) {
      m_galleries->SetCgIndex(next);
      m_sound.PlaySystemSoundMapped(2);
      LoadCurrent();
      return -1;
    }
  }
  for (SAxis& axis : m_axes) {
    if (!axis.scrolling) continue;
    // Once a countdown reaches zero the axis stops sliding, and Draw no longer repaints every
    // frame for it.
    if (--axis.countdown <= 0) {
      axis.countdown = 0;
      axis.scrolling = false;
    }
  }
  return -1;
}

int CPrintCgMode::Offset(int axis) const {
  if (!m_loaded || !m_workPicture) return 0;
  const SAxis& a = m_axes[axis];
  const int size = axis == 0 ? m_workPicture->Width() : m_workPicture->Height();
  const int screen = axis == 0 ? CBackBuffer::Width() : CBackBuffer::Height();
  if (size <= screen) return 0;
  // Example: size 1000, screen 800, time 30, wait 10: the countdown starts at 40, c is 30 and the
  // offset is 200 with direction 0, falling to 0 as the countdown reaches 0; direction 1 reverses
  // c, so the slide runs from 0 to 200. The 64-bit product keeps large pictures from overflowing.
  int c = std::min(a.countdown, a.time);
  if (a.direction == 1) c = a.time - c;
  return static_cast<int>(static_cast<long long>(size - screen) * c / a.time);
}

void CPrintCgMode::Draw() {
  const bool scrolling = m_axes[0].scrolling || m_axes[1].scrolling;
  if (!CBackBuffer::IsFullRedraw() && !scrolling) return;
  if (!m_loaded) {
    CBackBuffer::ClearScreen(0, 0, 0);
  } else {
    const int w = CBackBuffer::Width(), h = CBackBuffer::Height();
    m_workPicture->Draw(0, 0, Offset(0), Offset(1), w, h, 0);
    // A picture smaller than the screen stands on black, not on the screen shown before it.
    const int pw = std::min(m_workPicture->Width(), w), ph = std::min(m_workPicture->Height(), h);
    if (pw < w) CBackBuffer::FillScreenRect(pw, 0, w - pw, h, 0, 0, 0);
    // Only the width under the picture is filled, since the strip to its right was filled above.
    if (ph < h) CBackBuffer::FillScreenRect(0, ph, pw, h - ph, 0, 0, 0);
  }
  // A slide keeps requesting full redraws, so every frame repaints the whole picture at its new
  // offset.
  if (scrolling) CBackBuffer::RequestFullRedraw();
}
