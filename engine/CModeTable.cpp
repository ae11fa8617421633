/*
 * Owns the screens by number. Get gives null for a number outside the table or an empty slot, and
 * the message, choice and backlog lookups pass on whatever that screen's conversion gives.
 * SwitchToNext enters the next screen and asks for a full redraw, whereas ResumeAt only sets the
 * current number.
 */
#include "engine/CModeTable.h"

#include "graphics/CBackBuffer.h"
#include "platform/CPlatform.h"
#include "screens/CMode.h"

CModeTable::CModeTable() = default;
CModeTable::~CModeTable() = default;

// Out-of-range numbers are ignored, so the screen passed in is destroyed on return. Installing
// over a filled number destroys the screen already there.
void CModeTable::Install(int number, std::unique_ptr<CMode> mode) {
  if (number >= 0 && number < kModeCount) m_modes[number] = std::move(mode);
}

void CModeTable::Clear() {
  for (auto& mode : m_modes) mode.reset();
}

CMode* CModeTable::Get(int number) const {
  return (number >= 0 && number < kModeCount) ? m_modes[number].get() : nullptr;
}

bool CModeTable::SwitchToNext() {
  // The table has 100 entries; larger numbers are ignored and the current mode stays.
  if (!HasValidNext()) return false;
  DebugOutputf("mode %d -> %d", m_current, m_next & 0xFF);
  // Only the low byte is the mode number.
  m_current = m_next & 0xFF;
  if (CMode* mode = Get(m_current)) mode->Enter();
  CBackBuffer::RequestFullRedraw();
  return true;
}

void CModeTable::ResumeAt(int number) {
  DebugOutputf("mode %d -> %d (a loaded game)", m_current, number);
  // Unlike SwitchToNext, this calls no Enter and asks for no redraw.
  m_current = number;
}

void CModeTable::SetModeParam(int mode, int value) {
  if (CMode* m = Get(mode)) m->SetParam(value);
}

CMessageWindow* CModeTable::MessageWindow() const {
  CMode* mode = Get(kModePrintMessage);
  return mode ? mode->AsMessageWindow() : nullptr;
}

CChoiceList* CModeTable::ChoiceList() const {
  CMode* mode = Get(kModeSelectMessage);
  return mode ? mode->AsChoiceList() : nullptr;
}

CBacklog* CModeTable::Backlog() const {
  CMode* mode = Get(kModeBackLog);
  return mode ? mode->AsBacklog() : nullptr;
}
