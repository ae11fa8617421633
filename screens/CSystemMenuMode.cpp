/*
 * Runs the in-game menu. OnEnter freezes the current screen with the menu base into the work
 * picture and gives each item a random delay and speed; Compute advances that slide-in until it
 * ends or a click cuts it short, then polls the items and, after the title item, a yes/no dialog.
 * Draw follows the same state: sliding labels come straight from the label sheet in the second
 * work picture, later the button groups draw themselves. m_pressed withholds input once a button
 * or key has been pressed, so each visit makes one choice. Compute answers the next mode number,
 * or -1 to stay.
 */
#include "screens/CSystemMenuMode.h"

#include <algorithm>

#include "config/ModeNumbers.h"
#include "graphics/CBackBuffer.h"
#include "graphics/CPicture.h"
#include "graphics/CSystemPictures.h"
#include "platform/CInputState.h"
#include "platform/CRandom.h"
#include "platform/Geometry.h"
#include "save/CSettings.h"
#include "screens/CKeyFocus.h"
#include "screens/CModeControl.h"
#include "screens/CSceneControl.h"
#include "screens/CSoundControl.h"
#include "screens/CStoryControl.h"

namespace {
// Indices of the dialog's two buttons.
constexpr int kYes = 0, kNo = 1;
constexpr int kLabelRowReadOnly = 9;  // the skip label for read text only
// The key of each item; back and the title have none.
constexpr EKey kNoKey = static_cast<EKey>(0);
// Order must follow the Item enum; KeyedItem skips the kNoKey entries.
constexpr EKey kItemKeys[CSystemMenuMode::kItemCount] = {EKey::kS,     EKey::kL,  EKey::kC, EKey::kSpace, EKey::kShift,
                                                         EKey::kUp,    EKey::kA,  kNoKey,   kNoKey};
}  // namespace

CSystemMenuMode::CSystemMenuMode(const SScreenServices& services)
    : CMode(services),
      m_story(*services.story),
      m_scene(*services.scene),
      m_sound(*services.sound),
      m_settings(*services.settings),
      m_pictures(services.pictures),
      m_items(kItemCount),
      m_dialog(2) {
  m_modeNumber = kModeSystemMenu;
  ReadSettings("SystemMenu", 32);
  // Labels come from the sheet in the second work picture; the frozen screen goes back under
  // a label before it is drawn.
  m_items.AddButtons(m_workPicture2, kItemX, kItemY, 0, kItemHeight, kItemWidth, kItemHeight, true, m_workPicture,
                     false, -1);
  // Back answers the cancel input.
  m_items.SetCancelButton(kBack, true);
  CPicture* sheet = m_pictures ? m_pictures->Get("ta_dialog_bt1") : nullptr;
  m_dialog.AddButtons(sheet, 284, 255, 88, 0, 42, 21, true, m_workPicture, true, -1);
  // The No button is wider (61) and its image starts 42 pixels into the sheet, past the Yes image.
  m_dialog.SetSize(kNo, 61, 21);
  m_dialog.SetSourceOffset(kNo, 42, 0);
  m_dialog.SetCancelButton(kNo, true);
}

// A positive Param names the mode that opened the menu; otherwise the menu returns to the message
// screen.
int CSystemMenuMode::Caller() const { return Param() > 0 ? Param() : kModePrintMessage; }

void CSystemMenuMode::OnEnter() {
  m_overall = 0;
  m_finished = false;
  for (int i = 0; i < kItemCount; ++i) {
    // 10000/1200 is 8, so item i waits 8*i/9 frames plus 0..2: items 0 and 1 wait 0..2 frames,
    // item 8 waits 7..9. Speeds of 900..2699 per frame take a label 4 to 12 frames to reach 10000.
    m_delay[i] = i * (kFullProgress / kOverallStep) / 9 + CRandom::Next() % 3;
    m_progress[i] = 0;
    m_speed[i] = 900 + CRandom::Next() % 1800;
  }
  m_state = kMenu;
  m_pressed = false;

  // The frozen scene with the menu's base becomes the background of every frame.
  if (m_workPicture) m_workPicture->Resize(kScreenWidth, kScreenHeight);
  m_scene.EraseSprites();
  if (CPicture* base = m_pictures ? m_pictures->Get("ta_menulistbase") : nullptr)
    base->Draw(kBaseX, 0, 0, 0, kBaseWidth, kBaseHeight, 1);
  // The base is drawn before the capture, so it becomes part of the frozen background every frame
  // draws.
  if (m_workPicture) m_workPicture->CaptureScreen();
  // Reloaded on each entry because the title dialog loads its own picture into this same work
  // picture.
  if (m_workPicture2) m_workPicture2->Load("sys\\ta_menulist");

  m_skipLabelRow = m_settings.Get(ESetting::kSkipUnread) ? kSkip : kLabelRowReadOnly;
  const int caller = Caller();
  const bool inStory = caller == kModeSelectMessage || caller == kModePrintMessage;
  for (int i = 0; i < kItemCount; ++i) {
    m_items.SetSourceOffset(i, 0, LabelRow(i) * kItemHeight);
    // Hide window, skip, backlog and auto only apply inside the story and are greyed from other
    // callers.
    const bool storyOnly = i >= kHideWindow && i <= kAuto;
    m_items.SetStyle(i, storyOnly && !inStory ? CButton::kStyleGrey : CButton::kStyleNormal);
    m_items.Button(i)->Reset();
  }
  m_items.Reset();
  m_dialog.Reset();
  for (int i = 0; i < m_dialog.Count(); ++i) m_dialog.Button(i)->Reset();
}

bool CSystemMenuMode::ListFocusTargets(FocusTargets& out) {
  // Lists only the group that takes input in the current state; ids are button indices.
  MyButtonGroup& group = m_state == kDialog ? m_dialog : m_items;
  for (int i = 0; i < group.Count(); ++i) CKeyFocus::AddButton(out, *group.Button(i), i);
  return true;
}

int CSystemMenuMode::VisibleRows(int overall, int item) {
  // overall*30*9/10000 rows are revealed across all nine items, and item i shows what lies past
  // its first 30*i rows, capped at 30. Example: overall 4800 gives 129 rows, so item 4 shows 9
  // rows and item 5 gets -21, which Draw skips.
  return std::min(overall * kItemHeight * 9 / kFullProgress - kItemHeight * item, kItemHeight);
}

bool CSystemMenuMode::Animate() {
  // Overall reaches full after nine frames: 1200*9 = 10800, clamped to 10000.
  m_overall = std::min(m_overall + kOverallStep, kFullProgress);
  bool done = m_overall >= kFullProgress;
  for (int i = 0; i < kItemCount; ++i) {
    if (m_delay[i] > 0)
      --m_delay[i];
    else
      m_progress[i] = std::min(m_progress[i] + m_speed[i], kFullProgress);
    // Finished only when the overall reveal and every item's slide are complete.
    done = done && m_progress[i] >= kFullProgress;
  }
  return done;
}

int CSystemMenuMode::KeyedItem() const {
  for (int i = 0; i < kItemCount; ++i)
    if (kItemKeys[i] != kNoKey && m_input->IsKeyPressed(kItemKeys[i]) && m_items.IsClickable(i)) return i;
  return -1;
}

int CSystemMenuMode::Activate(int item) {
  const int caller = Caller();
  switch (item) {
    case kSave:
    case kLoad:
    case kConfig:
    case kBackLog: {
      const int target = item == kSave     ? kModeSave
                         : item == kLoad   ? kModeLoad
                         : item == kConfig ? kModeConfig
                                           : kModeBackLog;
      // The screen opened from here goes straight back to the menu's caller.
      m_modes->SetModeParam(target, caller);
      return target;
    }
    case kHideWindow: m_story.ShowMessageWindow(false); return caller;
    case kSkip: m_input->SetSkipping(true); return caller;
    case kAuto: m_settings.Set(ESetting::kAutoMessage, 1); return caller;
    case kBack: return caller;
    // The dialog picture is drawn over the cleared scene and the screen captured again, so the
    // dialog becomes the background that later full redraws restore.
    case kTitle:
      CBackBuffer::RequestFullRedraw();
      if (m_workPicture2) m_workPicture2->Load("sys\\ta_dialog3");
      m_scene.EraseSprites();
      if (m_workPicture2) m_workPicture2->DrawAt(kDialogX, kDialogY, 1);
      if (m_workPicture) m_workPicture->CaptureScreen();
      m_state = kDialog;
      m_pressed = false;
      return -1;
    default: return -1;
  }
}

int CSystemMenuMode::Compute() {
  if (m_state == kDialog) {
    // While m_pressed is set, the dialog is polled without input so the pressed button plays out
    // alone.
    const ButtonResult r = m_dialog.Poll(m_pressed ? nullptr : m_input);
    if (IsButtonPress(r)) {
      m_sound.PlaySystemSoundMapped(ButtonIndex(r) == kNo ? 1 : 0);
      m_pressed = true;
      return -1;
    }
    if (!IsButtonActivation(r)) return -1;
    // No leaves the menu for its caller; it does not reopen the menu.
    return ButtonIndex(r) == kYes ? kModeTitle : Caller();
  }

  if (!m_finished) {
    // A click shows the whole menu at once and is spent on that.
    const bool click = ButtonWentDown(0) || ButtonWentDown(1);
    if (Animate() || click) {
      m_finished = true;
      // The labels take their resting frames now, so the full redraw shows them all.
      m_items.Poll(nullptr);
      CBackBuffer::RequestFullRedraw();
    }
    return -1;
  }

  const ButtonResult r = m_items.Poll(m_pressed ? nullptr : m_input);
  // Keys are looked at only when the mouse gives nothing and nothing is pressed yet; a key
  // activates its item at once, without a press animation.
  if (r == kButtonNothing && !m_pressed) {
    const int item = KeyedItem();
    if (item >= 0) {
      m_sound.PlaySystemSoundMapped(item == kBack ? 1 : 0);
      m_pressed = true;
      return Activate(item);
    }
    return -1;
  }
  if (IsButtonPress(r)) {
    m_sound.PlaySystemSoundMapped(ButtonIndex(r) == kBack ? 1 : 0);
    m_pressed = true;
    return -1;
  }
  if (IsButtonActivation(r)) return Activate(ButtonIndex(r));
  return -1;
}

void CSystemMenuMode::Draw() {
  const bool full = CBackBuffer::IsFullRedraw();
  // A full redraw starts from the captured frame.
  if (full && m_workPicture) m_workPicture->DrawAt(0, 0, 0);
  if (m_state == kDialog) {
    m_dialog.DrawAll(full);
    return;
  }
  if (m_finished) {
    m_items.DrawAll(full);
    return;
  }
  // Sliding in: the items appear top to bottom while each label slides in from the left.
  CBackBuffer::AddDirtyRect(kBaseX, 0, kBaseWidth, kBaseHeight);
  // The whole item column is restored every frame, so narrower earlier frames of a label do not
  // remain.
  if (m_workPicture) m_workPicture->Draw(kItemX, kItemY, kItemX, kItemY, kItemWidth, kBaseHeight, 0);
  if (!m_workPicture2) return;
  for (int i = 0; i < kItemCount; ++i) {
    const int rows = VisibleRows(m_overall, i);
    // Source x = kItemWidth - w takes the label's right end, so it slides in from the left.
    // Example: progress 5000 gives w 102 from source x 103.
    const int w = kItemWidth * m_progress[i] / kFullProgress;
    if (rows <= 0 || w <= 0) continue;
    const int x = kItemX, y = kItemY + kItemHeight * i, sx = kItemWidth - w, sy = LabelRow(i) * kItemHeight;
    // Greyed items also slide in grey.
    if (m_items.Button(i)->GetStyle() == CButton::kStyleGrey)
      m_workPicture2->DrawGrey(x, y, sx, sy, w, rows, 1);
    else
      m_workPicture2->Draw(x, y, sx, sy, w, rows, 1);
  }
}
