/*
 * Logos shown at start, read from init\logo.xtx: shared defaults first, then per-logo keys
 * numbered from 1 that are read only when the matching useCustom...Flag is set. OnEnter starts at
 * the first logo, and Compute counts frames through three phases per logo: fade-in, keep and
 * fade-out. A left click skips a logo whose skip value is set. After the last logo, FollowingMode
 * picks the next screen. Draw uses m_phase and m_counter to fill the screen with a colour and,
 * depending on the phase, draw the picture faded, plain or not at all.
 */
#include "screens/CLogoMode.h"

#include <algorithm>
#include <cstdio>

#include "save/CSettings.h"
#include "screens/CModeControl.h"
#include "screens/CSoundControl.h"
#include "graphics/CBackBuffer.h"
#include "graphics/CPicture.h"

CLogoMode::CLogoMode(const SScreenServices& services)
    : CMode(services), m_settings(*services.settings), m_sound(*services.sound) {
  m_modeNumber = kModeLogo;
  ReadSettings("logo", 64);
  // With no logoNumber key, two logos are expected.
  int count = 2;
  GetInt(count, "logoNumber");
  // The per-logo table is sized from the file; keep it to a sensible size.
  count = std::clamp(count, 0, kMaxLogos);
  GetInt(m_nextMode, "nextMode");
  SLogo def;
  int useBg = 0;
  GetInt(useBg, "defaultUseBGColor");
  // A single flag serves as the default for both the fade-in and the fade-out background-colour
  // choice.
  def.inBgColour = def.outBgColour = useBg;
  GetInt(def.fadeIn, "defaultFadeInTime");
  GetInt(def.fadeOut, "defaultFadeOutTime");
  GetInt(def.keep, "defaultKeepTime");
  GetInt(def.inR, "defaultFadeInColorR");
  GetInt(def.inG, "defaultFadeInColorG");
  GetInt(def.inB, "defaultFadeInColorB");
  GetInt(def.outR, "defaultFadeOutColorR");
  GetInt(def.outG, "defaultFadeOutColorG");
  GetInt(def.outB, "defaultFadeOutColorB");
  int customBg = 0, customFile = 0, customSkip = 0, customTime = 0, customColour = 0;
  GetInt(customBg, "useCustomBGColorFlag");
  GetInt(customFile, "useCustomFileFlag");
  GetInt(customSkip, "useCustomSkipFlag");
  GetInt(customTime, "useCustomTimeFlag");
  GetInt(customColour, "useCustomColorFlag");
  for (int i = 1; i <= count; ++i) {
    SLogo logo = def;
    char key[64];
    auto getInt = [&](const char* pattern, int& out) {
      std::snprintf(key, sizeof key, pattern, i);
      GetInt(out, key);
    };
    char name[64];
    // Without a filename key, logo i is loaded from "sys\logo<i>", e.g. "sys\logo1".
    std::snprintf(name, sizeof name, "sys\\logo%d", i);
    logo.file = name;
    if (customFile) {
      std::snprintf(key, sizeof key, "filename%d", i);
      GetString(logo.file, key);
    }
    if (customBg) {
      getInt("fadeInBGColorFlag%d", logo.inBgColour);
      getInt("fadeOutBGColorFlag%d", logo.outBgColour);
    }
    if (customSkip) getInt("skipOK%d", logo.skip);
    if (customTime) {
      getInt("fadeInTime%d", logo.fadeIn);
      getInt("fadeOutTime%d", logo.fadeOut);
      getInt("keepTime%d", logo.keep);
    }
    if (customColour) {
      getInt("fadeInColorR%d", logo.inR);
      getInt("fadeInColorG%d", logo.inG);
      getInt("fadeInColorB%d", logo.inB);
      getInt("fadeOutColorR%d", logo.outR);
      getInt("fadeOutColorG%d", logo.outG);
      getInt("fadeOutColorB%d", logo.outB);
    }
    m_logos.push_back(logo);
  }
}

void CLogoMode::OnEnter() {
  m_current = 0;
  m_phase = 0;
  m_counter = 0;
  LoadLogo();
}

void CLogoMode::LoadLogo() {
  // Past the last logo, or with no work picture, nothing is loaded.
  if (m_current < 0 || m_current >= LogoCount() || !m_workPicture) return;
  // A logo that fails to load does not stop the sequence; its phases run as usual.
  m_workPicture->Load(m_logos[static_cast<size_t>(m_current)].file.c_str());
}

int CLogoMode::PhaseLength() const {
  // Past the last logo the phase length is 1, so the counter cannot wait on a missing entry.
  if (m_current >= LogoCount()) return 1;
  const SLogo& l = m_logos[static_cast<size_t>(m_current)];
  // Phase 0 is the fade-in, 1 the keep, and any later value the fade-out.
  return m_phase == 0 ? l.fadeIn : m_phase == 1 ? l.keep : l.fadeOut;
}

int CLogoMode::NextLogo() {
  m_counter = 0;
  m_phase = 0;
  ++m_current;
  if (m_current < LogoCount()) {
    LoadLogo();
    CBackBuffer::RequestFullRedraw();
    return -1;
  }
  return FollowingMode();
}

int CLogoMode::FollowingMode() {
  // Only CD music (setting value 1) needs a disc; if it cannot be opened, the CD dialog gets the
  // next mode as its parameter so it can go on there.
  if (m_settings.Get(ESetting::kCdMusic) != 1) return m_nextMode;
  if (m_sound.OpenCdAndRewind()) return m_nextMode;
  m_modes->SetModeParam(kModeCdError, m_nextMode);
  return kModeCdError;
}

int CLogoMode::Compute() {
  if (m_current >= LogoCount()) return FollowingMode();
  const SLogo& logo = m_logos[static_cast<size_t>(m_current)];
  if (logo.skip && ButtonWentDown(0)) {
    CBackBuffer::RequestFullRedraw();
    return NextLogo();
  }
  // The counter is raised before the check, so a phase of length 10 ends on the tenth frame, and a
  // length of 0 still lasts one frame.
  ++m_counter;
  if (m_counter >= PhaseLength()) {
    m_counter = 0;
    ++m_phase;
    CBackBuffer::RequestFullRedraw();
    if (m_phase > 2) return NextLogo();
  }
  // Fading frames change the whole picture, so each one is redrawn in full.
  if (m_phase == 0 || m_phase == 2) CBackBuffer::RequestFullRedraw();
  return -1;
}

void CLogoMode::Draw() {
  CBackBuffer::RequestFullRedraw();
  if (LogoCount() == 0) return;
  int index = m_current, phase = m_phase, counter = m_counter;
  if (index >= LogoCount()) {
    // The frame in which the screen is left shows the last logo's fade-out colour only.
    index = LogoCount() - 1;
    phase = 2;
    counter = m_logos[static_cast<size_t>(index)].fadeOut;
  }
  const SLogo& logo = m_logos[static_cast<size_t>(index)];
  CPicture* picture = m_workPicture;
  if (phase == 1) {
    if (picture) picture->DrawAt(0, 0, 0);
    return;
  }
  const bool fadeIn = phase == 0;
  int r = fadeIn ? logo.inR : logo.outR, g = fadeIn ? logo.inG : logo.outG, b = fadeIn ? logo.inB : logo.outB;
  // With the background-colour flag set, the fill takes the colour of the picture's top-left pixel
  // (0xRRGGBB) instead of the configured colour.
  if ((fadeIn ? logo.inBgColour : logo.outBgColour) && picture && picture->Pixels() && picture->Width() > 0) {
    const std::uint32_t first = picture->Pixels()[0];
    r = (first >> 16) & 0xFF, g = (first >> 8) & 0xFF, b = first & 0xFF;
  }
  CBackBuffer::ClearScreen(r, g, b);
  // A time of at least 1 keeps the division below from dividing by zero.
  const int time = std::max(fadeIn ? logo.fadeIn : logo.fadeOut, 1);
  // With fadeIn 10 and counter 5, the level is 50; in a fade-out of 10 at counter 3, it is (10 -
  // 3) * 100 / 10 = 70.
  int level = fadeIn ? counter * 100 / time : (time - counter) * 100 / time;
  if (level < 0) level = 0;
  if (!picture) return;
  // At level 0 only the fill colour is shown.
  if (level >= 100)
    picture->DrawAt(0, 0, 0);
  else if (level > 0)
    picture->DrawFaded(0, 0, 0, 0, picture->Width(), picture->Height(), level);
}
