/*
 * Shows one scene group on the thumbnail pages. OnEnter copies each scene's seen flag into
 * m_unlocked, up to kMaxScenes, and IsOpen, DrawItem and Choose read that copy. Choosing a scene
 * sets the scene index and starts a replay through the story control.
 */
#include "screens/CSelectSceneMode.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "config/ModeNumbers.h"
#include "graphics/CPicture.h"
#include "platform/CPlatform.h"
#include "screens/CGalleryControl.h"
#include "screens/CSoundControl.h"
#include "screens/CStoryControl.h"

CSelectSceneMode::CSelectSceneMode(const SScreenServices& services)
    : CThumbnailPageMode(services, kModeSelectScene, "sys\\scene_bg", "scenebg_title"), m_story(*services.story) {
  ReadSettings("SelectScene", 32);
}

void CSelectSceneMode::OnEnter() {
  m_group = m_galleries ? m_galleries->SceneGroup() : 0;
  const int all = m_galleries ? m_galleries->SceneCount(m_group) : 0;
  // For example, 230 scenes keep 200, and the report says 30 are left out, once per group.
  m_count = std::clamp(all, 0, kMaxScenes);
  if (all > kMaxScenes) {
    const int g = m_group >= 0 && m_group < 11 ? m_group : 0;
    if (!m_cutReported[g]) {
      m_cutReported[g] = true;
      DebugOutputf("scene group %d: only its first %d scenes fit the gallery; %d are left out", m_group, kMaxScenes,
                   all - kMaxScenes);
    }
  }
  // When there is no gallery control, m_count is 0, so this loop does not run.
  for (int i = 0; i < m_count; ++i) m_unlocked[i] = m_galleries->IsSceneSeen(m_group, i);
  const int percent = m_galleries ? m_galleries->SceneGroupCompletion(m_group) : 0;
  // Page() reopens the page kept from the last visit.
  OpenPages(m_count, Page(), percent, m_group);
  // Music 0 plays again, for instance after a replay.
  m_sound.SetMusic(0, 0, false);
}

bool CSelectSceneMode::IsOpen(int item) const { return item >= 0 && item < m_count && m_unlocked[item]; }

void CSelectSceneMode::DrawItem(int item, int x, int y) {
  // The lid is drawn in every cell, and an unlocked scene's picture is drawn over it.
  if (m_lid) m_lid->DrawAt(x, y, 1);
  if (!IsOpen(item)) return;
  // The picture name comes from the data; one that could climb out of its folder is not read.
  const char* name = m_galleries->SceneVoiceText(m_group, item);
  if (!name || !*name || std::strstr(name, "..")) return;
  const std::string path = std::string("sys\\sc\\") + name;
  if (m_cellPicture->Load(path.c_str())) m_cellPicture->DrawAt(x, y, 0);
}

int CSelectSceneMode::Choose(int item) {
  if (!m_galleries) return kModeSelectSceneChara;
  m_galleries->SetSceneIndex(item);
  // While the replay starts, the screen stays (-1); if it cannot start, the screen goes back to
  // the group list.
  return m_story.StartReplay() ? -1 : kModeSelectSceneChara;
}

int CSelectSceneMode::BackMode() const { return kModeSelectSceneChara; }
