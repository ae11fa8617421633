/*
 * Answers the gallery screens from the data lists, scene table and settings, and keeps the current
 * CG and scene selection they share. Seen state always comes from the settings. A completion
 * figure sums the counts over a range of groups before taking one percentage.
 */
#include "engine/CGalleries.h"

#include "config/CDataLists.h"
#include "save/CSettings.h"
#include "script/CSceneTable.h"

namespace {
// Completion over groups first..last.
template <class Count, class Seen>
int CompletionOver(int first, int last, Count count, Seen isSeen) {
  // Totals are summed before dividing, so bigger groups weigh more. If group 0 has 2 of 4 seen and
  // group 1 has 0 of 6, the result is 2 of 10, not the mean of 50 and 0.
  int seen = 0, total = 0;
  for (int g = first; g <= last; ++g) {
    const int n = count(g);
    total += n;
    for (int i = 0; i < n; ++i) seen += isSeen(g, i) ? 1 : 0;
  }
  return CGalleryControl::CompletionPercent(seen, total);
}
}  // namespace

int CGalleries::CgCount(int group) const { return m_lists.CgCount(group); }

const char* CGalleries::CgName(int group, int index, bool strip) const {
  const char* name = m_lists.CgName(group, index);
  if (name && strip && name[0] == '@') ++name;
  return name;
}

bool CGalleries::IsCgSeen(int group, int index) const { return m_settings.IsCgSeen(group, index); }

int CGalleries::StepToSeenCg(int direction) {
  const int count = CgCount(m_cgGroup);
  for (int step = 1; step <= count; ++step) {
    // The second modulo keeps negative steps in range. With count 5, index 0 and direction -1,
    // step 1 gives (-1 % 5 + 5) % 5 = 4. The last step lands back on the current index, and a
    // count of 0 runs no steps.
    const int i = ((m_cgIndex + direction * step) % count + count) % count;
    if (IsCgSeen(m_cgGroup, i)) return m_cgIndex = i;
  }
  return m_cgIndex;
}

int CGalleries::PrevSeenCg() { return StepToSeenCg(-1); }
int CGalleries::NextSeenCg() { return StepToSeenCg(1); }

int CGalleries::SceneCount(int group) const { return m_scenes ? m_scenes->SceneCount(group) : 1; }
int CGalleries::MarkedSceneCount(int group) const { return m_scenes ? m_scenes->MarkedCount(group) : 0; }
bool CGalleries::IsSceneMarked(int group, int scene) const { return m_scenes && m_scenes->IsMarked(group, scene); }

// Parts whose flag is -1 are never checked, so a scene listing none counts as seen.
bool CGalleries::IsSceneSeen(int group, int scene) const {
  if (!m_scenes || !m_settings.File()) return false;
  const int script = m_scenes->ScriptOf(group, scene);
  const int segments = m_scenes->SegmentCount(group, scene);
  for (int k = 0; k < segments; ++k) {
    const int flag = m_scenes->SegmentFlag(group, scene, k);
    if (flag != -1 && !m_settings.IsScenePartSeen(script, flag)) return false;
  }
  return true;
}

const char* CGalleries::SceneVoiceText(int group, int scene) const {
  return m_lists.SceneVoices().Text(group, scene);
}

int CGalleries::CgGroupCompletion(int group) const { return CgCompletionOver(group, group); }
int CGalleries::CgCompletion() const { return CgCompletionOver(0, kGroupCount - 1); }
int CGalleries::SceneGroupCompletion(int group) const { return SceneCompletionOver(group, group); }
int CGalleries::SceneCompletion() const { return SceneCompletionOver(0, kGroupCount - 1); }

int CGalleries::CgCompletionOver(int first, int last) const {
  return CompletionOver(first, last, [this](int g) { return CgCount(g); },
                        [this](int g, int i) { return IsCgSeen(g, i); });
}

int CGalleries::SceneCompletionOver(int first, int last) const {
  return CompletionOver(first, last, [this](int g) { return SceneCount(g); },
                        [this](int g, int i) { return IsSceneSeen(g, i); });
}
