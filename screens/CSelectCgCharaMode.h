#pragma once
// Mode 16, "selectcgchara": the CG gallery's eleven groups with their completion; a group opens
// its thumbnail pages (mode 17), the back button returns to the extras menu.
#include "screens/CGroupListMode.h"

class CStoryControl;

class CSelectCgCharaMode : public CGroupListMode {
 public:
  explicit CSelectCgCharaMode(const SScreenServices& services);

 protected:
  int GroupPercent(int group) const override;
  int TotalPercent() const override;
  int OpenGroup(int group) override;
  void OnOpened() override;

 private:
  CStoryControl& m_story;
};
