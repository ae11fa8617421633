#pragma once
// Mode 12, "Config": the volumes, the message speed, four two-way options (window or full
// screen, skipping unread text, automatic mode, music source) and a voice switch per character.
// Every change takes effect at once and is kept in the system file; the back button leaves.
// A layout that places it ("autoSpeedPrintX/Y") also gets a bar for the automatic mode's pace.
#include <string>
#include <vector>

#include "screens/CMode.h"
#include "screens/CSlider.h"

class CPicture;

class CConfigMode : public CMode {
 public:
  enum Slider { kMusicSlider, kSoundSlider, kVoiceSlider, kSpeedSlider, kAutoSpeedSlider, kSliderCount };
  static constexpr int kRadioCount = 8;
  // The system file keeps a voice switch for 128 characters.
  static constexpr int kMaxVoiceBoxes = 128;
  static constexpr int kTargetNone = -1, kTargetVoiceBox = 100, kTargetBack = 200;
  static constexpr int kBlinkFrames = 8;

  struct SPlace {
    int x = 0, y = 0;
    bool placed = false;
  };

  explicit CConfigMode(const SScreenServices& services);
  int Compute() override;
  void Draw() override;
  void OnEnter() override;
  // Sliders (ids 0..4, Left and Right change them), radios (10..17), voice boxes (100..227), back (228).
  bool ListFocusTargets(FocusTargets& out) override;
  bool AdjustFocused(int id, int direction) override;
  void DrawRadio(int i);
  void DrawVoiceBox(int i);

  // --- Layout and state, for tests ---
  int VoiceBoxCount() const { return static_cast<int>(m_voiceBoxes.size()); }
  const SPlace& VoiceBox(int i) const { return m_voiceBoxes[static_cast<size_t>(i)]; }
  const SPlace& Radio(int i) const { return m_radios[i]; }
  int RadioWidth() const { return m_radioW; }
  int RadioHeight() const { return m_radioH; }
  CSlider& GetSlider(int i) { return m_sliders[i]; }
  // Four bars, or five with the automatic mode's pace.
  int SliderCount() const { return m_sliderCount; }
  int Target() const { return m_target; }
  int BlinkCounter() const { return m_blink; }
  // Whether radio i shows as chosen: its pair's setting equals its own value (even 0, odd 1).
  bool IsRadioSelected(int i) const;

 private:
  int Caller() const;
  // The control under the pointer that a held button makes the target, or kTargetNone.
  int HitControl(int x, int y) const;
  // Carries out the change of a radio or voice box: the next mode, or -1 to stay.
  int Apply(int target);
  void ApplySlider(int slider, int value);
  void DrawMark(int x, int y, int w, int h, CPicture* mark, bool shown);
  bool MarkShown(int target, bool chosen) const;

  CSettings& m_settings;
  CSoundControl& m_sound;
  CWindowControl& m_window;
  CBackButton* m_backButton;
  std::string m_background = "opt_bg";
  CPicture* m_bar = nullptr;
  CPicture* m_checkMark = nullptr;
  CPicture* m_radioMark = nullptr;
  CSlider m_sliders[kSliderCount];
  int m_sliderCount = kAutoSpeedSlider;
  int m_radioW = 18, m_radioH = 18;
  SPlace m_radios[kRadioCount];
  int m_voiceW = 18, m_voiceH = 18;
  std::vector<SPlace> m_voiceBoxes;
  int m_target = kTargetNone;
  int m_blink = 0;
};
