/*
 * Base for the screens. It takes the work pictures and the input state from the engine and resets
 * the buttons on each entry, so a button held across the switch is not a new press. It reads an
 * optional settings list from "init\\<name>.xtx"; the int and string lookups fail until a list has
 * been read.
 */
#include "engine/CMode.h"

#include <cstdio>

#include "config/CTextList.h"
#include "engine/CEngine.h"
#include "engine/CInputState.h"

CMode::CMode(CEngine* engine) : m_engine(engine) {
  if (engine) {
    m_workPicture = engine->GetWorkPicture();
    m_workPicture2 = engine->GetWorkPicture2();
    m_input = engine->GetInput();
  }
}

CMode::~CMode() = default;

void CMode::Enter() {
  if (m_input) m_input->ResetInput(false);
  OnEnter();
}

void CMode::ReadSettings(const char* name, int size) {
  // Each call replaces any earlier list, which is built with twice the given size.
  m_settings = std::make_unique<CTextList>(2 * size);
  char path[300];
  std::snprintf(path, sizeof path, "init\\%s.xtx", name);
  m_settings->Read(path);
}

bool CMode::GetInt(int& out, const char* key) const { return m_settings && m_settings->GetInt(out, key); }

bool CMode::GetString(std::string& out, const char* key) const {
  return m_settings && m_settings->GetString(out, key);
}

int CMode::ButtonWentDown(int button) const { return m_input ? m_input->WentDown(button) : 0; }
