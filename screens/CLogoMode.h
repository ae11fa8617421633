#pragma once
// Mode 2: the logos shown at start, each faded in from a colour, kept, and faded out.
#include <string>
#include <vector>

#include "config/ModeNumbers.h"
#include "screens/CMode.h"

class CLogoMode : public CMode {
 public:
  static constexpr int kMaxLogos = 64;

  CLogoMode(const SScreenServices& services);
  int Compute() override;
  void Draw() override;
  void OnEnter() override;

  // Loads the current logo's picture into the work picture.
  void LoadLogo();
  // Moves to the next logo, or answers the mode that follows the last one.
  int NextLogo();

  int LogoCount() const { return static_cast<int>(m_logos.size()); }
  int CurrentLogo() const { return m_current; }
  int Phase() const { return m_phase; }
  int Counter() const { return m_counter; }

 private:
  struct SLogo {
    std::string file;
    int fadeIn = 10, keep = 20, fadeOut = 10;
    int inR = 255, inG = 255, inB = 255;
    int outR = 255, outG = 255, outB = 255;
    int skip = 1;
    int inBgColour = 0, outBgColour = 0;
  };
  int PhaseLength() const;
  // The mode after the last logo: the title, or the CD dialog when CD music has no disc.
  int FollowingMode();

  std::vector<SLogo> m_logos;
  CSettings& m_settings;
  CSoundControl& m_sound;
  int m_nextMode = kModeTitle;
  int m_current = 0, m_phase = 0, m_counter = 0;
};
