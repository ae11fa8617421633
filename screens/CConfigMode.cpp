/*
 * The constructor reads the "Config" layout: picture names, the sliders (the pace slider only when
 * both its keys are given), radios in pairs, and an optional grid of voice check boxes. Compute
 * runs in three states held in m_target: none polls the back button, starts choosing a control
 * under a held button, or drives the sliders; back waits for the back button's activation, then
 * saves and returns; a chosen control blinks and is then applied. Draw repaints the marks only on
 * a full redraw or while a choice is pending.
 */
#include "screens/CConfigMode.h"

#include <climits>

#include <algorithm>
#include <cstdio>

#include "config/ModeNumbers.h"
#include "platform/CInputState.h"
#include "platform/CPlatform.h"
#include "graphics/CBackBuffer.h"
#include "graphics/CPicture.h"
#include "graphics/CSystemPictures.h"
#include "save/CSettings.h"
#include "screens/CBackButton.h"
#include "screens/CKeyFocus.h"
#include "screens/CModeControl.h"
#include "screens/CSoundControl.h"
#include "screens/CWindowControl.h"

namespace {
constexpr int kBackX = 687, kBackY = 524, kBackWidth = 55, kBackHeight = 38;
// The setting each pair of radios chooses between 0 and 1.
constexpr ESetting kPairSetting[CConfigMode::kRadioCount / 2] = {ESetting::kFullScreen, ESetting::kSkipUnread,
                                                                 ESetting::kAutoMessage, ESetting::kCdMusic};
// Radio i sets its pair's setting to i % 2: radio 0 puts the window setting at 0, radio 1 at 1,
// radio 6 picks MIDI and radio 7 the CD.
constexpr int kRadioWindow = 0, kRadioFullScreen = 1, kRadioMidi = 6, kRadioCd = 7;

bool Inside(int px, int py, int x, int y, int w, int h) { return px >= x && px < x + w && py >= y && py < y + h; }
}  // namespace

namespace {
// origin + index * step, held to the int range: a layout file's numbers can be any int, and a
// control placed far off the screen is only never seen.
int Stepped(int origin, int index, int step) {
  // Computed in long long, so a large origin plus index times step cannot overflow before it is
  // clamped.
  const long long v = static_cast<long long>(origin) + static_cast<long long>(index) * step;
  return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}
}  // namespace

CConfigMode::CConfigMode(const SScreenServices& services)
    : CMode(services),
      m_settings(*services.settings),
      m_sound(*services.sound),
      m_window(*services.window),
      m_backButton(services.backButton) {
  m_modeNumber = kModeConfig;
  ReadSettings("Config", 512);
  std::string bar = "ta_opt_bar", check = "ta_opt_chk", radio = "ta_opt_chk";
  GetString(m_background, "filenameBG");
  GetString(bar, "filenameBar");
  GetString(check, "filenameCheckBox");
  GetString(radio, "filenameRadioButton");
  if (CSystemPictures* pictures = services.pictures) {
    m_bar = pictures->Get(bar.c_str());
    m_checkMark = pictures->Get(check.c_str());
    m_radioMark = pictures->Get(radio.c_str());
  }

  int sizeX = 338, sizeY = 19;
  GetInt(sizeX, "volumeSizeX");
  GetInt(sizeY, "volumeSizeY");
  const struct {
    const char *keyX, *keyY;
    int x, y, maximum;
  } sliders[kSliderCount] = {{"musicVolumePrintX", "musicVolumePrintY", 47, 80, 100},
                             {"seVolumePrintX", "seVolumePrintY", 47, 161, 100},
                             {"voiceVolumePrintX", "voiceVolumePrintY", 47, 222, 100},
                             {"messageSpeedPrintX", "messageSpeedPrintY", 47, 353, 4},
                             {"autoSpeedPrintX", "autoSpeedPrintY", 0, 0, CSettings::kAutoSpeedMax}};
  for (int i = 0; i < kSliderCount; ++i) {
    int x = sliders[i].x, y = sliders[i].y;
    const bool hasX = GetInt(x, sliders[i].keyX);
    const bool hasY = GetInt(y, sliders[i].keyY);
    // The pace bar is ours: a layout made for the original screen has no place for it.
    if (i == kAutoSpeedSlider && !(hasX && hasY)) break;
    m_sliders[i].Setup(m_bar, sliders[i].maximum, x, y, sizeX, sizeY, 0, 0, false, m_workPicture);
    m_sliderCount = i + 1;
  }

  GetInt(m_radioW, "radioButtonSizeX");
  GetInt(m_radioH, "radioButtonSizeY");
  int printX = 49, printY = 414, nextX = 180, nextY = 48, custom = 0;
  GetInt(printX, "radioButtonPrintX");
  GetInt(printY, "radioButtonPrintY");
  GetInt(nextX, "radioButtonNextX");
  GetInt(nextY, "radioButtonNextY");
  GetInt(custom, "radioButtonCustomFlag");
  for (int i = 0; i < kRadioCount; ++i) {
    SPlace& p = m_radios[i];
    // Radios stand in two columns, one pair to a row: with the defaults, radio 3 lands at x 49 +
    // 180 = 229, y 414 + 48 = 462.
    p.x = Stepped(printX, i % 2, nextX);
    p.y = Stepped(printY, i / 2, nextY);
    p.placed = true;
    if (custom == 1) {
      char key[48];
      std::snprintf(key, sizeof key, "radioButtonPrintX%d", i + 1);
      GetInt(p.x, key);
      std::snprintf(key, sizeof key, "radioButtonPrintY%d", i + 1);
      GetInt(p.y, key);
    }
  }

  int voiceFlag = 1, voiceCount = 0;
  GetInt(voiceFlag, "voiceCutButtonFlag");
  if (voiceFlag) GetInt(voiceCount, "voiceCutButtonNumber");
  // The count indexes the system file's 128 voice switches.
  voiceCount = std::clamp(voiceCount, 0, kMaxVoiceBoxes);
  // With no count the boxes are left out and m_voiceBoxes stays empty.
  if (voiceCount == 0) voiceFlag = 0;
  if (!voiceFlag) return;
  GetInt(m_voiceW, "voiceCheckBoxSizeX");
  GetInt(m_voiceH, "voiceCheckBoxSizeY");
  int startX = 74, startY = 251, stepX = 75, stepY = 24, columns = 4, rows = 3, alongRows = 1, customBoxes = 0;
  GetInt(startX, "voiceCheckBoxStartX");
  GetInt(startY, "voiceCheckBoxStartY");
  GetInt(stepX, "voiceCheckBoxNextX");
  GetInt(stepY, "voiceCheckBoxNextY");
  GetInt(columns, "voiceCheckBoxNumberX");
  GetInt(rows, "voiceCheckBoxNumberY");
  GetInt(alongRows, "voiceCheckBoxHorizenFlag");
  GetInt(customBoxes, "voiceCheckBoxCustomFlag");
  m_voiceBoxes.resize(static_cast<size_t>(voiceCount));
  for (int k = 0; k < voiceCount; ++k) {
    SPlace& p = m_voiceBoxes[static_cast<size_t>(k)];
    // Boxes beyond the grid are not placed; a grid without columns or rows places none.
    if (columns > 0 && rows > 0) {
      // Along rows, k fills each row first; otherwise each column. With the default 4 by 3 grid
      // along rows, box 5 sits at column 1, row 1, so x 149 and y 275. Down columns, box 12 gets
      // column 4 and is not placed.
      const int column = alongRows ? k % columns : k / rows;
      const int row = alongRows ? k / columns : k % rows;
      p.placed = column < columns && row < rows;
      p.x = Stepped(startX, column, stepX);
      p.y = Stepped(startY, row, stepY);
    }
    if (customBoxes == 1) {
      char key[48];
      std::snprintf(key, sizeof key, "voiceCheckBoxPrintX%d", k + 1);
      const bool hasX = GetInt(p.x, key);
      std::snprintf(key, sizeof key, "voiceCheckBoxPrintY%d", k + 1);
      const bool hasY = GetInt(p.y, key);
      // A custom box is placed only when both of its keys are given, even outside the grid.
      if (hasX && hasY) p.placed = true;
    }
  }
}

int CConfigMode::Caller() const { return Param() > 0 ? Param() : kModePrintMessage; }

void CConfigMode::OnEnter() {
  if (m_workPicture) m_workPicture->Load(("sys\\" + m_background).c_str());
  if (CBackButton* back = m_backButton) back->Reset();
  m_target = kTargetNone;
  m_blink = 0;
  m_sliders[kMusicSlider].SetValue(m_sound.Volume(EVolume::kMusic));
  m_sliders[kSoundSlider].SetValue(m_sound.Volume(EVolume::kSound));
  m_sliders[kVoiceSlider].SetValue(m_sound.Volume(EVolume::kVoice));
  m_sliders[kSpeedSlider].SetValue(m_settings.Get(ESetting::kMessageSpeed));
  if (m_sliderCount > kAutoSpeedSlider) m_sliders[kAutoSpeedSlider].SetValue(m_settings.AutoSpeed());
}

bool CConfigMode::ListFocusTargets(FocusTargets& out) {
  for (int i = 0; i < m_sliderCount; ++i) {
    const CSlider& s = m_sliders[i];
    // Ids: sliders from 0, radios from 10, voice boxes from kTargetVoiceBox, and back after the
    // last possible box, so no id depends on how many boxes there are.
    out.push_back(RectTarget(SRect{s.X(), s.Y(), s.Width(), s.Height()}, i, false));
  }
  for (int i = 0; i < kRadioCount; ++i)
    out.push_back(RectTarget(SRect{m_radios[i].x, m_radios[i].y, m_radioW, m_radioH}, 10 + i));
  for (int i = 0; i < VoiceBoxCount(); ++i) {
    const SPlace& p = m_voiceBoxes[static_cast<size_t>(i)];
    if (p.placed) out.push_back(RectTarget(SRect{p.x, p.y, m_voiceW, m_voiceH}, kTargetVoiceBox + i));
  }
  CKeyFocus::AddBack(out, m_backButton, kTargetVoiceBox + kMaxVoiceBoxes);
  return true;
}

bool CConfigMode::AdjustFocused(int id, int direction) {
  // While a choice is pending, a slider id is still taken (true) but left unchanged; other ids are
  // refused.
  if (id < 0 || id >= m_sliderCount || m_target != kTargetNone) return id >= 0 && id < m_sliderCount;
  CSlider& slider = m_sliders[id];
  // Ten presses cross a volume; the speed has a few steps only and takes them one by one.
  const int step = slider.Maximum() >= 20 ? slider.Maximum() / 10 : 1;
  const int value = std::clamp(slider.GetValue() + direction * step, 0, slider.Maximum());
  if (value == slider.GetValue()) return true;
  slider.SetValue(value);
  ApplySlider(id, value);
  // Plays a sample so the new sound level is heard.
  if (id == kSoundSlider) m_sound.PlaySystemSoundMapped(2);
  return true;
}

bool CConfigMode::IsRadioSelected(int i) const {
  if (i < 0 || i >= kRadioCount) return false;
  // For example, radio 7 is selected when the CD setting is 1.
  return m_settings.Get(kPairSetting[i / 2]) == i % 2;
}

int CConfigMode::HitControl(int x, int y) const {
  for (int i = 0; i < kRadioCount; ++i)
    if (Inside(x, y, m_radios[i].x, m_radios[i].y, m_radioW, m_radioH)) return IsRadioSelected(i) ? kTargetNone : i;
  for (int i = 0; i < VoiceBoxCount(); ++i) {
    const SPlace& p = m_voiceBoxes[static_cast<size_t>(i)];
    if (p.placed && Inside(x, y, p.x, p.y, m_voiceW, m_voiceH)) return kTargetVoiceBox + i;
  }
  return kTargetNone;
}

void CConfigMode::ApplySlider(int slider, int value) {
  switch (slider) {
    case kMusicSlider: m_sound.SetVolume(EVolume::kMusic, value); break;
    case kSoundSlider: m_sound.SetVolume(EVolume::kSound, value); break;
    case kVoiceSlider: m_sound.SetVolume(EVolume::kVoice, value); break;
    case kSpeedSlider: m_settings.Set(ESetting::kMessageSpeed, value); break;
    case kAutoSpeedSlider: m_settings.SetAutoSpeed(value); break;
    default: break;
  }
}

int CConfigMode::Apply(int target) {
  if (target >= kTargetVoiceBox) {
    const int character = target - kTargetVoiceBox;
    // A voice box toggles the character's voice.
    m_settings.SetCharacterVoice(character, m_settings.IsCharacterVoiceOn(character) ? 0 : 1);
    return -1;
  }
  switch (target) {
    case kRadioWindow:
      m_window.SwitchToWindow();
      m_settings.Set(ESetting::kFullScreen, 0);
      break;
    case kRadioFullScreen:
      m_window.SwitchToFullScreen();
      m_settings.Set(ESetting::kFullScreen, 1);
      break;
    case kRadioMidi:
      m_settings.Set(ESetting::kCdMusic, 0);
      m_sound.UseMidiMusic();
      // The music level belongs to the music source.
      m_sliders[kMusicSlider].SetValue(m_sound.Volume(EVolume::kMusic));
      break;
    case kRadioCd:
      if (!m_sound.OpenCdAndRewind()) {
        // The CD error screen gets this mode as its parameter, so it comes back here.
        m_modes->SetModeParam(kModeCdError, kModeConfig);
        return kModeCdError;
      }
      m_settings.Set(ESetting::kCdMusic, 1);
      m_sound.UseCdMusic();
      m_sliders[kMusicSlider].SetValue(m_sound.Volume(EVolume::kMusic));
      break;
    default:
      // The other radios only store their pair's value.
      if (target >= 0 && target < kRadioCount) m_settings.Set(kPairSetting[target / 2], target % 2);
      break;
  }
  return -1;
}

int CConfigMode::Compute() {
  CBackButton* back = m_backButton;
  if (m_target == kTargetNone) {
    const ButtonResult r = back ? back->Poll(m_input) : kButtonNothing;
    if (IsButtonPress(r)) {
      m_sound.PlaySystemSoundMapped(1);
      m_target = kTargetBack;
      return -1;
    }
    // A held button over a radio or voice box chooses it; not while it drags a slider.
    bool dragging = false;
    for (int i = 0; i < m_sliderCount; ++i) dragging = dragging || m_sliders[i].IsDragging();
    if (m_input && m_input->IsHeld(0) && !dragging) {
      // A hit starts the blink; the control is applied only once it ends.
      m_target = HitControl(m_input->X(), m_input->Y());
      if (m_target != kTargetNone) {
        m_blink = kBlinkFrames;
        m_sound.PlaySystemSoundMapped(3);
        return -1;
      }
    }
    for (int i = 0; i < m_sliderCount; ++i) {
      const bool wasDragging = m_sliders[i].IsDragging();
      const int value = m_sliders[i].Poll(m_input);
      if (value >= 0) ApplySlider(i, value);
      // The sound-effect level is heard once, when the drag ends.
      if (i == kSoundSlider && wasDragging && !m_sliders[i].IsDragging()) m_sound.PlaySystemSoundMapped(2);
    }
    return -1;
  }
  if (m_target == kTargetBack) {
    const ButtonResult r = back ? back->Poll(m_input) : 0u;
    if (!IsButtonActivation(r)) return -1;
    // The screen says changes are kept at once: they reach the disk as the player leaves, not
    // only when the program ends (a crash would lose them).
    if (!m_settings.SaveNamesAndSystemFile()) DebugOutput("config: the system file could not be written");
    return Caller();
  }
  // With m_blink at N, Apply runs on the Nth poll, once before has reached 1; the full redraw then
  // repaints the marks in their new state.
  const int before = m_blink--;
  if (before > 1) return -1;
  CBackBuffer::RequestFullRedraw();
  const int target = m_target;
  m_target = kTargetNone;
  return Apply(target);
}

bool CConfigMode::MarkShown(int target, bool chosen) const {
  // The pending control flashes with the blink counter.
  if (target == m_target) return (m_blink & 1) == 0;
  return chosen;
}

void CConfigMode::DrawMark(int x, int y, int w, int h, CPicture* mark, bool shown) {
  if (w <= 0 || h <= 0) return;
  // The work picture puts back what lies under the mark before the keyed mark is drawn, so a
  // cleared mark leaves no trace.
  if (m_workPicture) m_workPicture->Draw(x, y, x, y, w, h, 0);
  if (shown && mark) mark->Draw(x, y, 0, 0, w, h, 1);
  CBackBuffer::AddDirtyRect(x, y, w, h);
}

void CConfigMode::DrawRadio(int i) {
  if (i < 0 || i >= kRadioCount) return;
  DrawMark(m_radios[i].x, m_radios[i].y, m_radioW, m_radioH, m_radioMark, MarkShown(i, IsRadioSelected(i)));
}

void CConfigMode::DrawVoiceBox(int i) {
  if (i < 0 || i >= VoiceBoxCount() || !m_voiceBoxes[static_cast<size_t>(i)].placed) return;
  const SPlace& p = m_voiceBoxes[static_cast<size_t>(i)];
  DrawMark(p.x, p.y, m_radioW, m_radioH, m_checkMark,
           MarkShown(kTargetVoiceBox + i, m_settings.IsCharacterVoiceOn(i) != 0));
}

void CConfigMode::Draw() {
  const bool full = CBackBuffer::IsFullRedraw();
  if (full && m_workPicture) m_workPicture->DrawAt(0, 0, 0);
  for (int i = 0; i < m_sliderCount; ++i) m_sliders[i].Draw(full);
  if (CBackButton* back = m_backButton) {
    // Its frames are keyed: what lies under it goes back first.
    if (m_workPicture) m_workPicture->Draw(kBackX, kBackY, kBackX, kBackY, kBackWidth, kBackHeight, 0);
    back->Draw(true);
  }
  // Marks change only through a pending choice, so other frames skip them.
  if (!full && (m_target == kTargetNone || m_target == kTargetBack)) return;
  for (int i = 0; i < kRadioCount; ++i) DrawRadio(i);
  for (int i = 0; i < VoiceBoxCount(); ++i) DrawVoiceBox(i);
}
