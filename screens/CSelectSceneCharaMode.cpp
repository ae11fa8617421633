/*
 * Fills in the scene replay's group list from the gallery control's scene completion figures;
 * opening a group selects it at scene 0 and moves to the scene pages.
 */
#include "screens/CSelectSceneCharaMode.h"

#include "config/ModeNumbers.h"
#include "screens/CGalleryControl.h"

CSelectSceneCharaMode::CSelectSceneCharaMode(const SScreenServices& services)
    : CGroupListMode(services, kModeSelectSceneChara, "sys\\scenem_bg") {
  ReadSettings("SelectSceneChara", 32);
}

int CSelectSceneCharaMode::GroupPercent(int group) const { return m_galleries->SceneGroupCompletion(group); }
int CSelectSceneCharaMode::TotalPercent() const { return m_galleries->SceneCompletion(); }

int CSelectSceneCharaMode::OpenGroup(int group) {
  // Without a gallery control, -1 keeps the list on screen.
  if (!m_galleries) return -1;
  m_galleries->SetSceneGroup(group);
  m_galleries->SetSceneIndex(0);
  return kModeSelectScene;
}
