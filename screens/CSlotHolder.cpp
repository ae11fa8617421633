#include "screens/CSlotHolder.h"

#include "engine/CEngine.h"
#include "engine/CInputState.h"
#include "graphics/CBackBuffer.h"
#include "graphics/CPicture.h"
#include "platform/CPlatform.h"
#include "platform/CTextCodec.h"
#include "save/CSaveData.h"
#include "screens/CBackButton.h"
#include "screens/UpDownButtonGroup.h"

namespace {
constexpr int kPageDigitsX = 361, kPageCountX = 418, kPageDigitsY = 526;
constexpr int kArrowX = 378, kUpArrowY = 78, kDownArrowY = 475, kArrowWidth = 41, kArrowHeight = 20;
constexpr int kBackX = 687, kBackY = 524, kBackWidth = 55, kBackHeight = 38;
}  // namespace

CSlotHolder::CSlotHolder(CEngine* engine)
    : m_engine(engine),
      m_pageDigits(engine ? engine->GetSystemPicture("ta_sl_font3") : nullptr, 21, 27, 2, 19, false, true, false) {
  for (int i = 0; i < kSlotsPerPage; ++i) m_slots[i] = std::make_unique<CSaveData>(engine, SlotX(i), SlotY(i));
}

CSlotHolder::~CSlotHolder() = default;

void CSlotHolder::Open(bool saveMode) {
  m_saveMode = saveMode;
  if (CBackButton* back = m_engine->GetBackButton()) back->Reset();
  if (UpDownButtonGroup* arrows = m_engine->GetScrollBar()) {
    arrows->SetRange(kPageCount, m_page);
    arrows->Reset(m_page);
  }
  ReadPage();
  m_hovered = m_hoveredBefore = m_backPressed = -1;
}

void CSlotHolder::ReadPage() {
  for (int i = 0; i < kSlotsPerPage; ++i) {
    m_refused[i] = false;
    m_slots[i]->ReadSlotHeader(SlotNumber(m_page, i));
  }
}

CSaveData* CSlotHolder::SlotOnPage(int slot) const {
  const int index = slot - SlotNumber(m_page, 0);
  return (index >= 0 && index < kSlotsPerPage) ? m_slots[index].get() : nullptr;
}

bool CSlotHolder::IsUsed(int slot) const {
  const CSaveData* s = SlotOnPage(slot);
  return s && (s->HasData() || s->IsDamaged());
}

bool CSlotHolder::IsUnusable(int slot) const {
  const CSaveData* s = SlotOnPage(slot);
  return s && (s->IsDamaged() || m_refused[slot - SlotNumber(m_page, 0)]);
}

bool CSlotHolder::IsLoadable(int slot) const {
  const CSaveData* s = SlotOnPage(slot);
  return s && s->HasData() && s->IsOld() == 0 && !IsUnusable(slot);
}

bool CSlotHolder::MayChoose(int index) const {
  return m_saveMode || IsLoadable(SlotNumber(m_page, index));
}

int CSlotHolder::Calcu(const CInputState* input) {
  CBackButton* back = m_engine->GetBackButton();
  const ButtonResult r = back ? back->Calcu(input) : kButtonNothing;
  if (IsButtonActivation(r)) return 0;
  if (IsButtonPress(r)) {
    m_backPressed = 0;
    m_engine->PlaySystemSoundMapped(0);
    return -1;
  }
  if (r != kButtonNothing || m_backPressed >= 0) return -1;

  UpDownButtonGroup* arrows = m_engine->GetScrollBar();
  const ButtonResult a = arrows ? arrows->Calcu(input) : kButtonNothing;
  if (a == kButtonNothing) {
    m_hoveredBefore = m_hovered;
    m_hovered = -1;
    for (int i = 0; i < kSlotsPerPage && input; ++i)
      if (m_slots[i]->HitSlot(input->X(), input->Y()) && MayChoose(i)) m_hovered = i;
    if (m_hovered >= 0 && input && input->WentDown(0)) {
      m_engine->PlaySystemSoundMapped(0);
      return SlotNumber(m_page, m_hovered) + 1;
    }
  } else if (IsButtonPress(a)) {
    m_engine->PlaySystemSoundMapped(2);
  } else if (IsButtonActivation(a)) {
    m_page = ButtonIndex(a) < kPageCount ? ButtonIndex(a) : kPageCount - 1;
    ReadPage();
    arrows->Reset(-1);
    m_hovered = m_hoveredBefore = -1;
    CBackBuffer::RequestFullRedraw();
  }
  return -1;
}

void CSlotHolder::DrawSlot(int index) {
  CSaveData& slot = *m_slots[index];
  slot.DrawSlot(index == m_hovered);
  if (!IsUnusable(SlotNumber(m_page, index))) return;
  // A slot whose file is damaged is marked as unusable over whatever it shows.
  CPicture* mark = m_engine->GetSystemPicture("ta_sl_broken");
  if (mark && mark->IsLoaded())
    mark->Draw(slot.X() + (kSlotWidth - mark->Width()) / 2, slot.Y() + (kSlotHeight - mark->Height()) / 2, 0, 0,
               mark->Width(), mark->Height(), 1);
  else
    CBackBuffer::MixScreenRect(slot.X(), slot.Y(), kSlotWidth, kSlotHeight, 96, 96, 96, 70);
}

void CSlotHolder::RestoreUnder(int x, int y, int w, int h) {
  if (CPicture* background = m_engine->GetWorkPicture()) background->Draw(x, y, x, y, w, h, 0);
}

void CSlotHolder::Draw(bool force) {
  if (force) {
    if (CPicture* background = m_engine->GetWorkPicture()) background->DrawAt(0, 0, 0);
    for (int i = 0; i < kSlotsPerPage; ++i) DrawSlot(i);
    m_pageDigits.PrintNumber(kPageDigitsX, kPageDigitsY, m_page + 1);
    m_pageDigits.PrintNumber(kPageCountX, kPageDigitsY, kPageCount);
    CBackBuffer::AddDirtyRect(kPageDigitsX, kPageDigitsY, kPageCountX + 2 * 21 - kPageDigitsX, 27);
  } else if (m_hovered != m_hoveredBefore) {
    if (m_hoveredBefore >= 0) DrawSlot(m_hoveredBefore);
    if (m_hovered >= 0) DrawSlot(m_hovered);
    m_hoveredBefore = m_hovered;
  }
  // The arrows animate and the back button changes frames with a key: what lay under them goes
  // back first, or their old frames would show through.
  if (UpDownButtonGroup* arrows = m_engine->GetScrollBar()) {
    RestoreUnder(kArrowX, kUpArrowY, kArrowWidth, kArrowHeight);
    RestoreUnder(kArrowX, kDownArrowY, kArrowWidth, kArrowHeight);
    CBackBuffer::AddDirtyRect(kArrowX, kUpArrowY, kArrowWidth, kArrowHeight);
    CBackBuffer::AddDirtyRect(kArrowX, kDownArrowY, kArrowWidth, kArrowHeight);
    arrows->Draw(true);
  }
  if (CBackButton* back = m_engine->GetBackButton()) {
    RestoreUnder(kBackX, kBackY, kBackWidth, kBackHeight);
    back->Draw(true);
  }
}

int CSlotHolder::SaveSlot(int slot) {
  m_error.clear();
  CSaveData* s = SlotOnPage(slot);
  std::unique_ptr<CSaveData> other;
  if (!s) {
    other = std::make_unique<CSaveData>(m_engine, 0, 0);
    s = other.get();
  }
  if (s->SaveSlot(slot) != 0) {
    m_error = s->LastError();
    // What is on disk is unchanged; show it as it is.
    s->ReadSlotHeader(slot);
    return -1;
  }
  s->ReadSlotHeader(slot);
  if (!other) m_refused[slot - SlotNumber(m_page, 0)] = false;
  return 0;
}

int CSlotHolder::LoadSlot(int slot) {
  m_error.clear();
  CSaveData* s = SlotOnPage(slot);
  std::unique_ptr<CSaveData> other;
  if (!s) {
    other = std::make_unique<CSaveData>(m_engine, 0, 0);
    s = other.get();
  }
  const int mode = s->LoadSlot(slot);
  if (mode < 0) {
    m_error = s->LastError();
    if (!other) m_refused[slot - SlotNumber(m_page, 0)] = true;
  }
  return mode;
}

void CSlotHolder::ShowFailure(bool saving, int slot) const {
  const std::string path = CSaveData::SlotPath(slot);
  std::string text = SJ("セーブデータ : ") + path + (saving ? SJ(" にセーブできませんでした") : SJ(" はロードできません"));
  if (!m_error.empty()) text += "\n(" + m_error + ")";
  DebugOutputf("%s slot %d failed: %s", saving ? "saving into" : "loading", slot, m_error.c_str());
  ShowMessageBox(text.c_str(), SJ("エラー"), MB_OK);
}
