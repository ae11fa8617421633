#include "screens/CMode.h"

#include <cstdio>

#include "config/CTextList.h"
#include "platform/CInputState.h"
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
  char path[300];
  std::snprintf(path, sizeof path, "init\\%s.xtx", name);
  CProblemList unreported;
  m_layout->Read(path, m_problems ? *m_problems : unreported);
}

bool CMode::GetInt(int& out, const char* key) const { return m_layout && m_layout->GetInt(out, key); }

bool CMode::GetString(std::string& out, const char* key) const {
  return m_layout && m_layout->GetString(out, key);
}

bool CMode::ButtonWentDown(int button) const { return m_input && m_input->WentDown(button); }
