/*
 * Runs the save screen as two states: in the slot state Compute polls the slot holder, saving at
 * once into an empty slot and switching to a yes/no dialog for a used one; in the confirm state it
 * polls the dialog and saves into the chosen slot only on "Yes". Compute sets m_state and requests
 * full redraws, and Draw then paints either the captured dialog screen with its buttons or the
 * slot list. OnEnter resets the dialog and returns to the slot state.
 */
#include "screens/CSaveMode.h"

#include "config/ModeNumbers.h"
#include "graphics/CBackBuffer.h"
#include "graphics/CPicture.h"
#include "graphics/CSystemPictures.h"
#include "save/CSettings.h"
#include "screens/CKeyFocus.h"
#include "screens/CSceneControl.h"
#include "screens/CSlotHolder.h"
#include "screens/CSoundControl.h"

namespace {
// Button indices into m_dialog: "Yes" is button 0, "no" is button 1.
constexpr int kYes = 0, kNo = 1;
}  // namespace

CSaveMode::CSaveMode(const SScreenServices& services)
    : CMode(services),
      m_scene(*services.scene),
      m_sound(*services.sound),
      m_settings(*services.settings),
      m_holder(services.slots),
      m_dialog(2) {
  m_modeNumber = kModeSave;
  ReadSettings("Save", 32);
  // "Yes" 42x21 and "no" 61x21 from one sheet, frames stacked; the screen under them comes back
  // from the captured dialog when they change.
  CPicture* sheet = services.pictures ? services.pictures->Get("ta_dialog_bt1") : nullptr;
  m_dialog.AddButtons(sheet, 284, 255, 88, 0, 42, 21, true, m_workPicture, true, -1);
  m_dialog.SetSize(kNo, 61, 21);
  // The "no" frames start at sheet column 42, just past the 42 columns of "Yes".
  m_dialog.SetSourceOffset(kNo, 42, 0);
  m_dialog.SetCancelButton(kNo, true);
}

void CSaveMode::ReloadBackground() {
  // Needed again after the dialog closes, because CaptureScreen in Compute overwrites this picture
  // with the dialog screen.
  if (m_workPicture) m_workPicture->Load("sys\\save_bg");
}

void CSaveMode::OnEnter() {
  ReloadBackground();
  if (m_workPicture2) m_workPicture2->Load("sys\\ta_dialog4");
  if (m_holder) m_holder->Open(true);
  m_dialog.Reset();
  // The buttons are reset as well, so no hover or press from the last visit carries over.
  for (int i = 0; i < m_dialog.Count(); ++i) m_dialog.Button(i)->Reset();
  m_state = kSlots;
  m_chosen = -1;
}

bool CSaveMode::ListFocusTargets(FocusTargets& out) {
  // While confirming, the keys reach only the two dialog buttons, with ids 300 plus the button
  // index; otherwise the slot holder lists its own targets.
  if (m_state == kConfirm) {
    // Overwriting a save starts on "no".
    CKeyFocus::AddButton(out, *m_dialog.Button(kNo), 300 + kNo);
    CKeyFocus::AddButton(out, *m_dialog.Button(kYes), 300 + kYes);
  } else if (m_holder) {
    m_holder->ListFocusTargets(out);
  }
  return true;
}

bool CSaveMode::Save(int slot) {
  if (!m_holder->SaveSlot(slot)) {
    m_holder->ShowFailure(true, slot);
    return false;
  }
  // Every save also keeps the names, the settings and the read marks on disk, so a crash later
  // loses none of them.
  (void)m_settings.SaveNamesAndSystemFile();
  return true;
}

int CSaveMode::Compute() {
  // A positive parameter names the mode to return to; without one, leaving goes to the message
  // screen.
  const int caller = Param() > 0 ? Param() : kModePrintMessage;
  if (!m_holder) return caller;
  if (m_state == kSlots) {
    // Poll gives 0 to leave, a negative value while nothing is chosen, and slot plus one on a
    // choice: r = 3 means slot 2.
    const int r = m_holder->Poll(m_input);
    if (r == 0) return caller;
    if (r < 0) return -1;
    const int slot = r - 1;
    if (m_holder->IsUsed(slot)) {
      m_chosen = slot;
      m_state = kConfirm;
      // Sprites are erased before the panel is drawn, so the capture below holds neither the
      // pointer nor the overlays; Draw restores the screen under the buttons from that capture.
      m_scene.EraseSprites();
      if (m_workPicture2) m_workPicture2->Draw(kDialogX, kDialogY, 0, 0, kDialogWidth, kDialogHeight, 1);
      if (m_workPicture) m_workPicture->CaptureScreen();
      for (int i = 0; i < m_dialog.Count(); ++i) m_dialog.Button(i)->Reset();
    } else {
      Save(slot);
    }
    CBackBuffer::RequestFullRedraw();
    return -1;
  }
  const ButtonResult r = m_dialog.Poll(m_input);
  if (IsButtonPress(r)) {
    // A press only plays a sound (3 for "Yes", 1 for "no"); the answer is acted on when the button
    // is activated.
    m_sound.PlaySystemSoundMapped(ButtonIndex(r) == kYes ? 3 : 1);
    return -1;
  }
  if (!IsButtonActivation(r)) return -1;
  // Either answer returns to the slots; "no" simply leaves the chosen slot as it was.
  m_state = kSlots;
  m_dialog.Reset();
  if (ButtonIndex(r) == kYes) Save(m_chosen);
  ReloadBackground();
  CBackBuffer::RequestFullRedraw();
  return -1;
}

void CSaveMode::Draw() {
  const bool full = CBackBuffer::IsFullRedraw();
  if (m_state == kConfirm) {
    // Only a full redraw repaints the whole captured screen; otherwise the buttons and the dialog
    // rectangle are enough.
    if (full && m_workPicture) m_workPicture->DrawAt(0, 0, 0);
    m_dialog.DrawAll(true);
    CBackBuffer::AddDirtyRect(kDialogX, kDialogY, kDialogWidth, kDialogHeight);
    return;
  }
  if (m_holder) m_holder->Draw(full);
}
