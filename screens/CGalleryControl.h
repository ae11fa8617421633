#pragma once
// The galleries as the CG and scene screens see them: the CG lists and which of their pictures
// were seen, the scenes and which were watched, completion percentages, and the group and entry
// the screens pass on to each other.

class CGalleryControl {
 public:
  virtual ~CGalleryControl() = default;

  // The galleries' one rule for completion: seen of total in whole percent, rounded down, but 0
  // only when nothing is seen and 100 only when everything is (a total below 1 counts as 1).
  static int CompletionPercent(int seen, int total) {
    if (total < 1) total = 1;
    if (seen <= 0) return 0;
    if (seen >= total) return 100;
    const int p = static_cast<int>(static_cast<long long>(seen) * 100 / total);
    return p < 1 ? 1 : (p > 99 ? 99 : p);
  }

  [[nodiscard]] virtual int CgGroup() const = 0;
  virtual void SetCgGroup(int group) = 0;
  [[nodiscard]] virtual int CgIndex() const = 0;
  virtual void SetCgIndex(int index) = 0;
  [[nodiscard]] virtual int CgCount(int group) const = 0;
  // Cell `index` of CG list `group` (nullptr outside); with strip, a leading "@" is skipped.
  [[nodiscard]] virtual const char* CgName(int group, int index, bool strip) const = 0;
  [[nodiscard]] virtual bool IsCgSeen(int group, int index) const = 0;
  [[nodiscard]] virtual int CgCompletion() const = 0;
  [[nodiscard]] virtual int CgGroupCompletion(int group) const = 0;

  [[nodiscard]] virtual int SceneGroup() const = 0;
  virtual void SetSceneGroup(int group) = 0;
  virtual void SetSceneIndex(int index) = 0;
  [[nodiscard]] virtual int SceneCount(int group) const = 0;
  [[nodiscard]] virtual bool IsSceneSeen(int group, int scene) const = 0;
  [[nodiscard]] virtual int SceneCompletion() const = 0;
  [[nodiscard]] virtual int SceneGroupCompletion(int group) const = 0;
  // The scene's picture name from the scene voice table (nullptr when it has none).
  [[nodiscard]] virtual const char* SceneVoiceText(int group, int scene) const = 0;
};
