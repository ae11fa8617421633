/*
 * The script's overlap transition is paced through the engine, one step per frame with catch-up
 * steps for lag. At the end the script is set running again, and Draw shows the overlap at the
 * current step with the right overlay.
 */
#include "screens/COverrapMode.h"

#include <algorithm>

#include "engine/CEngine.h"
#include "graphics/CBackBuffer.h"

COverrapMode::COverrapMode(CEngine* engine) : CMode(engine) {
  m_modeNumber = 14;
  ReadSettings("Overrap", 16);
  GetInt(m_optionButtonPrintFlag, "optionButtonPrintFlag");
  GetInt(m_sceneButtonPrintFlag, "sceneButtonPrintFlag");
}

void COverrapMode::OnEnter() {
  // A negative length from a script is no transition at all.
  m_length = std::max(0, m_engine->GetOverlapTime());
  m_step = 0;
}

int COverrapMode::Compute() {
  CEngine& e = *m_engine;
  m_droppedSteps = 0;
  if (ButtonWentDown(0) || e.IsSkipping()) m_step = m_length;
  ++m_step;
  // Each full 50 ms of lag gives one extra step; a lag of 49 gives none.
  const int late = e.GetLag() >= 50 ? e.GetLag() / 50 : 0;
  if (!e.IsNoCatchUp()) {
    for (int i = 0; i < late; ++i) {
      // Catch-up steps that would pass the end plus one are counted as dropped instead of taken.
      if (m_step + late > m_length + 1)
        ++m_droppedSteps;
      else
        ++m_step;
    }
  }
  if (m_step > m_length) {
    m_step = m_length;
    e.SetScriptRunning(1);
  }
  return -1;
}

void COverrapMode::Draw() {
  CEngine& e = *m_engine;
  CBackBuffer::RequestFullRedraw();
  if (e.IsReplaying()) {
    if (m_sceneButtonPrintFlag) e.SetSceneButtonRedraw(1);
  } else if (m_optionButtonPrintFlag) {
    e.SetMenuRedraw(1);
  }
  e.DrawOverlap(m_step);
}
