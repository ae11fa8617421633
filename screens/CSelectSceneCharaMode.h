#pragma once
// Mode 20, "SelectSceneChara": the scene replay's eleven groups with their completion; a group
// opens its scene pages (mode 18), the back button returns to the extras menu.
#include "screens/CGroupListMode.h"

class CSelectSceneCharaMode : public CGroupListMode {
 public:
  explicit CSelectSceneCharaMode(const SScreenServices& services);

 protected:
  int GroupPercent(int group) const override;
  int TotalPercent() const override;
  int OpenGroup(int group) override;
};
