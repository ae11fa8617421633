#pragma once
// The extras' galleries: the CG and scene groups and the selection the gallery screens share,
// which pictures and scenes the player has seen, and how complete each group is.
#include "screens/CGalleryControl.h"

class CDataLists;
class CSceneTable;
class CSettings;

class CGalleries : public CGalleryControl {
 public:
  static constexpr int kGroupCount = 11;

  CGalleries(const CDataLists& lists, const CSceneTable* scenes, const CSettings& settings)
      : m_lists(lists), m_scenes(scenes), m_settings(settings) {}

  [[nodiscard]] int CgGroup() const override { return m_cgGroup; }
  [[nodiscard]] int CgIndex() const override { return m_cgIndex; }
  [[nodiscard]] int SceneGroup() const override { return m_sceneGroup; }
  [[nodiscard]] int SceneIndex() const { return m_sceneIndex; }
  void SetCgGroup(int group) override { m_cgGroup = group; }
  void SetCgIndex(int index) override { m_cgIndex = index; }
  void SetSceneGroup(int group) override { m_sceneGroup = group; }
  void SetSceneIndex(int index) override { m_sceneIndex = index; }

  [[nodiscard]] int CgCount(int group) const override;
  // Cell `index` of CG list `group`; with strip, a leading "@" is skipped.
  [[nodiscard]] const char* CgName(int group, int index, bool strip) const override;
  [[nodiscard]] bool IsCgSeen(int group, int index) const override;
  // Within the current group, the previous or next seen picture, wrapping around; it becomes the
  // current one. The current index when none is seen.
  int PrevSeenCg();
  int NextSeenCg();

  // Scenes of a group in the scene table (1 and 0 without a table).
  [[nodiscard]] int SceneCount(int group) const override;
  [[nodiscard]] int MarkedSceneCount(int group) const;
  [[nodiscard]] bool IsSceneMarked(int group, int scene) const;
  // Every part the scene table lists for the scene was watched.
  [[nodiscard]] bool IsSceneSeen(int group, int scene) const override;
  [[nodiscard]] const char* SceneVoiceText(int group, int scene) const override;

  // Percentages: seen x 100 / total, at least 1 once anything is seen (a total of 0 counts as 1).
  [[nodiscard]] int CgCompletion() const override;
  [[nodiscard]] int CgGroupCompletion(int group) const override;
  [[nodiscard]] int SceneCompletion() const override;
  [[nodiscard]] int SceneGroupCompletion(int group) const override;

 private:
  int StepToSeenCg(int direction);
  int CgCompletionOver(int first, int last) const;
  int SceneCompletionOver(int first, int last) const;

  const CDataLists& m_lists;
  const CSceneTable* m_scenes;
  const CSettings& m_settings;
  int m_cgGroup = 0, m_cgIndex = 0, m_sceneGroup = 0, m_sceneIndex = 0;
};
