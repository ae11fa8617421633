#pragma once
// Mode 17, "SelectCG": one CG group's thumbnails, twelve to a page. A thumbnail gathers a picture
// with its "@" variants, shows the small picture of the first one unlocked (a lid when none is)
// and how many of them are unlocked; choosing it opens the viewer (mode 23) on that picture. The
// screen reopens on the page of the picture last viewed.
#include "screens/CCgThumbnails.h"
#include "screens/CThumbnailPageMode.h"

class CSelectCgMode : public CThumbnailPageMode {
 public:
  explicit CSelectCgMode(const SScreenServices& services);
  void OnEnter() override;

  const CCgThumbnails& Thumbnails() const { return m_list; }

 protected:
  bool IsOpen(int item) const override;
  void DrawItem(int item, int x, int y) override;
  int Choose(int item) override;
  int BackMode() const override;

 private:
  CCgThumbnails m_list;
  CDigitPrinter m_counts;
  // Groups whose list was too long, told once.
  bool m_cutReported[11] = {};
};
