/*
 * Fills in the CG gallery's group list. The completion percentages come from the gallery control,
 * and opening a group selects it at picture 0 and hands over to the CG thumbnail mode.
 */
#include "screens/CSelectCgCharaMode.h"

#include "config/ModeNumbers.h"
#include "screens/CGalleryControl.h"
#include "screens/CSoundControl.h"
#include "screens/CStoryControl.h"

CSelectCgCharaMode::CSelectCgCharaMode(const SScreenServices& services)
    : CGroupListMode(services, kModeSelectCgChara, "sys\\cgm_bg"), m_story(*services.story) {
  // Its layout is fixed; the file is read for its problems only.
  ReadSettings("selectcgchara", 32);
}

int CSelectCgCharaMode::GroupPercent(int group) const { return m_galleries->CgGroupCompletion(group); }
int CSelectCgCharaMode::TotalPercent() const { return m_galleries->CgCompletion(); }

int CSelectCgCharaMode::OpenGroup(int group) {
  if (!m_galleries) return -1;
  m_galleries->SetCgGroup(group);
  m_galleries->SetCgIndex(0);
  return kModeSelectCg;
}

void CSelectCgCharaMode::OnOpened() {
  // When the list opens, the script is held and any voice still playing stops.
  m_story.HoldScript();
  m_sound.StopVoice();
}
