#pragma once
// Mode 14: paces the script's overlap transition from the captured screen to the newly built one
// while the script waits, then lets the script run on.
#include "screens/CMode.h"

class COverlapMode : public CMode {
 public:
  explicit COverlapMode(const SScreenServices& services);
  int Compute() override;
  void Draw() override;
  void OnEnter() override;

  int DroppedSteps() override { return m_droppedSteps; }
  void ResetStepCount() override { m_droppedSteps = 0; }

  int Step() const { return m_step; }
  int Length() const { return m_length; }

 private:
  CStoryControl& m_story;
  CSceneControl& m_scene;
  COverlayControl& m_overlays;
  CFramePacing& m_pacing;
  CSettings& m_settings;
  int m_optionButtonPrintFlag = 1;
  int m_sceneButtonPrintFlag = 1;
  int m_length = 0;
  int m_step = 0;
  int m_droppedSteps = 0;
};
