/*
 * The script's overlap transition is paced here. OnEnter takes its length from the scene, and
 * Compute advances one step per frame, plus catch-up steps for lag. A click or skipping jumps
 * straight to the end. Draw redraws the whole frame, asks for the overlays, and draws the overlap
 * at the current step.
 */
#include "screens/COverlapMode.h"

#include <algorithm>

#include "config/ModeNumbers.h"
#include "graphics/CBackBuffer.h"
#include "platform/CInputState.h"
#include "save/CSettings.h"
#include "screens/CFramePacing.h"
#include "screens/COverlayControl.h"
#include "screens/CSceneControl.h"
#include "screens/CStoryControl.h"

COverlapMode::COverlapMode(const SScreenServices& services)
    : CMode(services),
      m_story(*services.story),
      m_scene(*services.scene),
      m_overlays(*services.overlays),
      m_pacing(*services.pacing),
      m_settings(*services.settings) {
  m_modeNumber = kModeOverlap;
  ReadSettings("Overrap", 16);  // the layout file keeps the data's spelling
  GetInt(m_optionButtonPrintFlag, "optionButtonPrintFlag");
  GetInt(m_sceneButtonPrintFlag, "sceneButtonPrintFlag");
}

void COverlapMode::OnEnter() {
  // A negative length from a script is no transition at all.
  m_length = std::max(0, m_scene.OverlapTime());
  m_step = 0;
}

int COverlapMode::Compute() {
  m_droppedSteps = 0;
  if (ButtonWentDown(0) || m_input->IsSkipping()) m_step = m_length;
  ++m_step;
  // Lag is counted in 50-ms steps, so a lag of 120 gives 2 extra steps.
  const int late = m_pacing.Lag() >= 50 ? m_pacing.Lag() / 50 : 0;
  if (!m_settings.IsNoCatchUp()) {
    for (int i = 0; i < late; ++i) {
      // With length 10, step 9 and late 2, the first extra step reaches 10, and the second (12 >
      // 11) is counted as dropped.
      if (m_step + late > m_length + 1)
        ++m_droppedSteps;
      else
        ++m_step;
    }
  }
  // Once the end is reached, the step stays at the length and the script is set running.
  if (m_step > m_length) {
    m_step = m_length;
    m_story.SetScriptRunning(true);
  }
  return -1;
}

void COverlapMode::Draw() {
  CBackBuffer::RequestFullRedraw();
  // A replay shows the scene-back button; otherwise the menu corner is shown.
  if (m_story.IsReplaying()) {
    if (m_sceneButtonPrintFlag) m_overlays.SetSceneButtonRedraw(true);
  } else if (m_optionButtonPrintFlag) {
    m_overlays.SetMenuRedraw(true);
  }
  m_scene.DrawOverlap(m_step);
}
