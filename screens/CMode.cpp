#include "screens/CMode.h"

#include <cstdio>

#include "config/CLayoutCheck.h"
#include "config/CTextList.h"
#include "config/LayoutKeys.h"
#include "platform/CInputState.h"
#include "platform/CPlatform.h"
#include "platform/CProblemList.h"

CMode::CMode(const SScreenServices& services)
    : m_workPicture(services.workPicture),
      m_workPicture2(services.workPicture2),
      m_input(services.input),
      m_modes(services.modes),
      m_problems(services.problems) {}

CMode::~CMode() = default;

void CMode::Enter() {
  if (m_input) m_input->ResetInput(false);
  OnEnter();
}

void CMode::ReadSettings(const char* name, int size) {
  m_layout = std::make_unique<CTextList>(2 * size);
  // The reader takes no more than its cells can hold at first.
  const std::size_t readLimit = static_cast<std::size_t>(CTextList::kCellSize) * m_layout->Capacity() - 2;
  m_layoutKeys = FindLayoutFile(name);
  char path[300];
  std::snprintf(path, sizeof path, "init\\%s.xtx", name);
  CProblemList unreported;
  CProblemList& problems = m_problems ? *m_problems : unreported;
  // What the author wrote that the screen would pass over in silence is told once, at start.
  if (m_layout->Read(path, problems))
    CLayoutCheck::CheckSettingsFile(path, name, readLimit, problems);
}

void CMode::CheckKnownKey(const char* key) const {
  // A key the layout checks do not know would be reported to the author as a mistake.
  bool inRange = false;
  if (m_layoutKeys && key && (!FindLayoutKey(*m_layoutKeys, key, inRange) || !inRange))
    DebugOutputf("layout: the screen of %s reads '%s', which the layout checks do not know", m_layoutKeys->screen, key);
}

bool CMode::GetInt(int& out, const char* key) const {
  CheckKnownKey(key);
  return m_layout && m_layout->GetInt(out, key);
}

bool CMode::GetString(std::string& out, const char* key) const {
  CheckKnownKey(key);
  return m_layout && m_layout->GetString(out, key);
}

bool CMode::ButtonWentDown(int button) const { return m_input && m_input->WentDown(button); }
