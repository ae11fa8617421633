/*
 * Keeps the twelve save-slot objects of the current page and turns input into a page change, a
 * chosen slot or a return through the back button. Open sets the mode and clamps the page, then
 * ReadPage refills every slot object from disk. Poll and Draw share m_hovered and m_hoveredBefore,
 * so between full redraws only slots whose hover changed are drawn again. SaveSlot and LoadSlot
 * use the page's slot object when the slot is shown and a temporary one otherwise, and leave a
 * failure's reason in m_error for ShowFailure. m_refused marks slots whose load failed until the
 * page is read again or the slot is saved.
 */
#include "screens/CSlotHolder.h"

#include "graphics/CBackBuffer.h"
#include "graphics/CPicture.h"
#include "graphics/CSystemPictures.h"
#include "platform/CMessages.h"
#include "screens/CTextPrinter.h"
#include "platform/CInputState.h"
#include "platform/CPlatform.h"
#include "platform/CTextCodec.h"
#include "platform/Geometry.h"
#include "save/CSaveData.h"
#include "screens/CBackButton.h"
#include "screens/CKeyFocus.h"
#include "screens/CSoundControl.h"
#include "screens/UpDownButtonGroup.h"
#include "script/CGameCalendar.h"

namespace {
// Screen places of the page number, the page count, the two scroll arrows and the back button;
// Draw restores the background under exactly these rectangles.
constexpr int kPageDigitsX = 361, kPageCountX = 418, kPageDigitsY = 526;
constexpr int kArrowX = 378, kUpArrowY = 78, kDownArrowY = 475, kArrowWidth = 41, kArrowHeight = 20;
constexpr int kBackX = 687, kBackY = 524, kBackWidth = 55, kBackHeight = 38;
}  // namespace

// *services.sound is dereferenced here, so the sound service must be set. m_pageDigits is declared
// after m_pictures, so Picture can already use it in this list.
CSlotHolder::CSlotHolder(const SScreenServices& services, CGameSnapshot& game)
    : m_game(game),
      m_sound(*services.sound),
      m_pictures(services.pictures),
      m_printer(services.printer),
      m_background(services.workPicture),
      m_backButton(services.backButton),
      m_scrollBar(services.scrollBar),
      m_pageDigits(Picture("ta_sl_font3"), 21, 27, 2, 19, false, true, false) {
  // Each place gets an object up front, so ReadPage, DrawSlot and SlotOnPage can dereference
  // m_slots without checks.
  for (auto& slot : m_slots) slot = std::make_unique<CSaveData>();
}

// Null without a picture service or when the name is not found; callers check the result.
CPicture* CSlotHolder::Picture(const char* name) const { return m_pictures ? m_pictures->Get(name) : nullptr; }

bool CSlotHolder::HitSlot(int index, int x, int y) const {
  return SRect{SlotX(index), SlotY(index), kSlotWidth, kSlotHeight}.Contains(x, y);
}

CSlotHolder::~CSlotHolder() = default;

void CSlotHolder::ListFocusTargets(FocusTargets& out) {
  // Every slot, usable or not, so the arrows walk a steady grid; one that cannot be chosen
  // ignores the press as it ignores a click.
  for (int i = 0; i < kSlotsPerPage; ++i)
    out.push_back(RectTarget(SRect{SlotX(i), SlotY(i), kSlotWidth, kSlotHeight}, i));
  CKeyFocus::AddArrows(out, m_scrollBar, 100);
  CKeyFocus::AddBack(out, m_backButton, 200);
}

void CSlotHolder::Open(bool saveMode) {
  m_saveMode = saveMode;
  // The quick save's page is the load screen's alone.
  if (m_page >= PageCount()) m_page = PageCount() - 1;
  if (CBackButton* back = m_backButton) back->Reset();
  if (UpDownButtonGroup* arrows = m_scrollBar) {
    // The arrows learn this mode's page count before they are reset to the current page.
    arrows->SetRange(PageCount(), m_page);
    arrows->Reset(m_page);
  }
  ReadPage();
  // -1 means no slot hovered and back not pressed; with both hover fields at -1, Draw(false)
  // redraws nothing until the pointer moves onto a slot.
  m_hovered = m_hoveredBefore = m_backPressed = -1;
}

void CSlotHolder::ReadPage() {
  for (int i = 0; i < kSlotsPerPage; ++i) {
    // Rereading a page clears its refusals, so a slot refused on load is offered again.
    m_refused[i] = false;
    // The quick save's page shows that one slot and empty places.
    if (IsQuickPage() && i > 0)
      m_slots[i] = std::make_unique<CSaveData>();
    else
      m_slots[i]->ReadSlotHeader(SlotNumber(m_page, i));
  }
}

CSaveData* CSlotHolder::SlotOnPage(int slot) const {
  // Example: page 2 covers slots 24..35, so slot 30 gives index 6 and slot 40 gives null.
  const int index = slot - SlotNumber(m_page, 0);
  return (index >= 0 && index < kSlotsPerPage) ? m_slots[index].get() : nullptr;
}

bool CSlotHolder::IsUsed(int slot) const {
  const CSaveData* s = SlotOnPage(slot);
  // A damaged file counts as used even without readable data.
  return s && (s->HasData() || s->IsDamaged());
}

bool CSlotHolder::IsUnusable(int slot) const {
  const CSaveData* s = SlotOnPage(slot);
  // m_refused is indexed only once s is non-null, so the index is in 0..11.
  return s && (s->IsDamaged() || m_refused[slot - SlotNumber(m_page, 0)]);
}

bool CSlotHolder::IsLoadable(int slot) const {
  const CSaveData* s = SlotOnPage(slot);
  // IsOld must be exactly 0; any other value keeps the slot off the load screen.
  return s && s->HasData() && s->IsOld() == 0 && !IsUnusable(slot);
}

bool CSlotHolder::MayChoose(int index) const {
  if (IsQuickPage() && index > 0) return false;
  // The save screen may write into any slot, empty, used or damaged; the load screen accepts only
  // loadable ones.
  return m_saveMode || IsLoadable(SlotNumber(m_page, index));
}

int CSlotHolder::Poll(const CInputState* input) {
  // The back button is polled first; while it reports anything, or once it has been pressed, the
  // slots and arrows are not polled at all.
  CBackButton* back = m_backButton;
  const ButtonResult r = back ? back->Poll(input) : kButtonNothing;
  if (IsButtonActivation(r)) return 0;
  if (IsButtonPress(r)) {
    // m_backPressed stays 0 until Open resets it, so the page ignores everything else while the
    // back button finishes.
    m_backPressed = 0;
    m_sound.PlaySystemSoundMapped(0);
    return -1;
  }
  if (r != kButtonNothing || m_backPressed >= 0) return -1;

  UpDownButtonGroup* arrows = m_scrollBar;
  const ButtonResult a = arrows ? arrows->Poll(input) : kButtonNothing;
  if (a == kButtonNothing) {
    // The previous hover is kept for Draw, which redraws both the old and the new slot.
    m_hoveredBefore = m_hovered;
    m_hovered = -1;
    // Slots are 132x100 on a 166x124 grid, so at most one matches the pointer.
    for (int i = 0; i < kSlotsPerPage && input; ++i)
      if (HitSlot(i, input->X(), input->Y()) && MayChoose(i)) m_hovered = i;
    if (m_hovered >= 0 && input && input->WentDown(0)) {
      m_sound.PlaySystemSoundMapped(0);
      // The +1 keeps 0 free for the back button: slot 0 of page 0 answers 1, and the quick save
      // (page 10, place 0) answers 121.
      return SlotNumber(m_page, m_hovered) + 1;
    }
  } else if (IsButtonPress(a)) {
    m_sound.PlaySystemSoundMapped(2);
  } else if (IsButtonActivation(a)) {
    // The arrows' index is clamped to the last page of the current mode.
    m_page = ButtonIndex(a) < PageCount() ? ButtonIndex(a) : PageCount() - 1;
    ReadPage();
    arrows->Reset(-1);
    m_hovered = m_hoveredBefore = -1;
    // Every slot changed, so the whole screen is drawn again.
    CBackBuffer::RequestFullRedraw();
  }
  return -1;
}

void CSlotHolder::DrawSlot(int index) {
  // Order matters: the background erases the old thumbnail and tint, then come the contents, the
  // hover tint, and last the unusable mark over all of them.
  const CSaveData& slot = *m_slots[index];
  const int x = SlotX(index), y = SlotY(index);
  if (m_background) m_background->Draw(x, y, x, y, kSlotWidth, kSlotHeight, 0);
  if (slot.HasData()) DrawSlotContents(slot, x, y);
  if (index == m_hovered) CBackBuffer::MixScreenRect(x, y, kSlotWidth, kSlotHeight, 230, 0, 255, 50);
  CBackBuffer::AddDirtyRect(x, y, kSlotWidth, kSlotHeight);
  if (!IsUnusable(SlotNumber(m_page, index))) return;
  // A slot whose file is damaged is marked as unusable over whatever it shows.
  CPicture* mark = Picture("ta_sl_broken");
  if (mark && mark->IsLoaded())
    mark->Draw(x + (kSlotWidth - mark->Width()) / 2, y + (kSlotHeight - mark->Height()) / 2, 0, 0, mark->Width(),
               mark->Height(), 1);
  else
    CBackBuffer::MixScreenRect(x, y, kSlotWidth, kSlotHeight, 96, 96, 96, 70);
}

void CSlotHolder::DrawSlotContents(const CSaveData& slot, int slotX, int slotY) const {
  // Thumbnail() is dereferenced without a check; DrawSlot calls this only after HasData.
  slot.Thumbnail()->Draw(slotX, slotY, 0, 0, kSlotWidth, kSlotHeight, 0);
  CPicture* small = Picture("ta_sl_font");
  CPicture* large = Picture("ta_sl_font2");
  // Numbers of k digits, right to left from their last digit; higher digits are dropped.
  auto number = [&](CPicture* sheet, int glyphHeight, int x, int y, int value, int digits) {
    if (!sheet) return;
    for (int i = digits - 1; i >= 0; --i) {
      // Adding 10 before the second modulo keeps the digits of a negative value in 0..9: -7 gives
      // 3. Example: 2024 in four digits draws 4, 2, 0, 2 from right to left; in two digits it
      // shows 24.
      const int digit = ((value % 10) + 10) % 10;
      // Glyphs are 7 pixels wide and sit side by side on the sheet, digit d at column 7*d.
      sheet->Draw(slotX + x + 7 * i, slotY + y, 7 * digit, 0, 7, glyphHeight, 1);
      value /= 10;
    }
  };
  auto glyph = [&](CPicture* sheet, int glyphHeight, int x, int y, int g) {
    if (sheet) sheet->Draw(slotX + x, slotY + y, 7 * g, 0, 7, glyphHeight, 1);
  };
  const auto state = [&](int offset) { return slot.StateInt(offset); };
  // The story may count its months on past December; the slot shows the month of the year.
  number(small, 9, 5, 5, CGameCalendar::MonthOfYear(state(CSaveData::kMonth)), 2);
  glyph(small, 9, 19, 5, 11);
  number(small, 9, 26, 5, state(CSaveData::kDay), 2);
  // The save-time fields are read at steps of four bytes; the value at kSaveTime + 12 is not
  // drawn.
  number(large, 11, 5, 87, state(CSaveData::kSaveTime), 4);
  glyph(large, 11, 33, 87, 11);
  number(large, 11, 40, 87, state(CSaveData::kSaveTime + 4), 2);
  glyph(large, 11, 54, 87, 11);
  number(large, 11, 61, 87, state(CSaveData::kSaveTime + 8), 2);
  number(large, 11, 82, 87, state(CSaveData::kSaveTime + 16), 2);
  glyph(large, 11, 96, 87, 10);
  number(large, 11, 103, 87, state(CSaveData::kSaveTime + 20), 2);
}

void CSlotHolder::DrawQuickPage() {
  // The page's other places hold nothing and never will: they are dimmed.
  for (int i = 1; i < kSlotsPerPage; ++i)
    CBackBuffer::MixScreenRect(SlotX(i), SlotY(i), kSlotWidth, kSlotHeight, 0, 0, 16, 70);
  if (!m_printer) return;
  // The printer gives every character a full cell; Latin text closes up to half cells.
  const char* caption = MessageText(EMessage::kQuickSlotCaption);
  bool latin = true;
  for (const char* c = caption; *c; ++c) latin = latin && static_cast<unsigned char>(*c) < 0x80;
  constexpr int kSize = 16;
  // The caption sits 4 pixels below the first slot.
  m_printer->PrintLine(SlotX(0), SlotY(0) + kSlotHeight + 4, caption, kSize, 255, 255, 255, latin ? -kSize / 2 : 0, -1,
                       0);
}

void CSlotHolder::RestoreUnder(int x, int y, int w, int h) {
  if (m_background) m_background->Draw(x, y, x, y, w, h, 0);
}

void CSlotHolder::Draw(bool force) {
  if (force) {
    if (m_background) m_background->DrawAt(0, 0, 0);
    for (int i = 0; i < kSlotsPerPage; ++i) DrawSlot(i);
    m_pageDigits.PrintNumber(kPageDigitsX, kPageDigitsY, m_page + 1);
    m_pageDigits.PrintNumber(kPageCountX, kPageDigitsY, PageCount());
    if (IsQuickPage()) DrawQuickPage();
    // The dirty rectangle spans from the page number to the end of the count's two 21-pixel
    // digits: 418 + 42 - 361 = 99 by 27.
    CBackBuffer::AddDirtyRect(kPageDigitsX, kPageDigitsY, kPageCountX + 2 * 21 - kPageDigitsX, 27);
  } else if (m_hovered != m_hoveredBefore) {
    if (m_hoveredBefore >= 0) DrawSlot(m_hoveredBefore);
    if (m_hovered >= 0) DrawSlot(m_hovered);
    // Syncing here means a second Draw before the next Poll redraws nothing.
    m_hoveredBefore = m_hovered;
  }
  // The arrows animate and the back button changes frames with a key: what lay under them goes
  // back first, or their old frames would show through.
  if (UpDownButtonGroup* arrows = m_scrollBar) {
    RestoreUnder(kArrowX, kUpArrowY, kArrowWidth, kArrowHeight);
    RestoreUnder(kArrowX, kDownArrowY, kArrowWidth, kArrowHeight);
    CBackBuffer::AddDirtyRect(kArrowX, kUpArrowY, kArrowWidth, kArrowHeight);
    CBackBuffer::AddDirtyRect(kArrowX, kDownArrowY, kArrowWidth, kArrowHeight);
    arrows->Draw(true);
  }
  if (CBackButton* back = m_backButton) {
    RestoreUnder(kBackX, kBackY, kBackWidth, kBackHeight);
    back->Draw(true);
  }
}

bool CSlotHolder::SaveSlot(int slot) {
  m_error.clear();
  CSaveData* s = SlotOnPage(slot);
  // A slot off the current page is saved through a temporary object dropped on return, so the page
  // shown is untouched.
  std::unique_ptr<CSaveData> other;
  if (!s) {
    other = std::make_unique<CSaveData>();
    s = other.get();
  }
  if (s->SaveSlot(slot, m_game) != 0) {
    m_error = s->LastError();
    // What is on disk is unchanged; show it as it is.
    s->ReadSlotHeader(slot);
    return false;
  }
  s->ReadSlotHeader(slot);
  // Only a slot on this page has a refusal to clear.
  if (!other) m_refused[slot - SlotNumber(m_page, 0)] = false;
  return true;
}

int CSlotHolder::LoadSlot(int slot) {
  m_error.clear();
  CSaveData* s = SlotOnPage(slot);
  std::unique_ptr<CSaveData> other;
  if (!s) {
    other = std::make_unique<CSaveData>();
    s = other.get();
  }
  // A negative result is a failure; zero or more is the resume mode handed back to the caller.
  const int mode = s->LoadSlot(slot, m_game);
  if (mode < 0) {
    m_error = s->LastError();
    // Draw shows the slot with the unusable mark from now on.
    if (!other) m_refused[slot - SlotNumber(m_page, 0)] = true;
  }
  return mode;
}

void CSlotHolder::ShowFailure(bool saving, int slot) const {
  const std::string path = CSaveData::SlotPath(slot);
  std::string text = FormatMessage(saving ? EMessage::kSaveFailed : EMessage::kLoadFailed, path);
  // The stored reason, when there is one, goes on its own line in parentheses; the same text is
  // also logged.
  if (!m_error.empty()) text += "\n(" + m_error + ")";
  DebugOutputf("%s slot %d failed: %s", saving ? "saving into" : "loading", slot, m_error.c_str());
  ShowMessageBox(text.c_str(), MessageText(EMessage::kCaptionError), MB_OK);
}
