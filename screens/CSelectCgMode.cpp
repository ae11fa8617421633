/*
 * Shows one CG group's thumbnails through the thumbnail page base. OnEnter reads the group's list
 * into m_list and opens the pages at the thumbnail holding the last viewed picture. IsOpen and
 * DrawItem use that list for each cell, and Choose sets the gallery index and moves to the CG
 * viewer.
 */
#include "screens/CSelectCgMode.h"

#include <string>

#include "config/ModeNumbers.h"
#include "graphics/CPicture.h"
#include "graphics/CSystemPictures.h"
#include "platform/CPlatform.h"
#include "screens/CGalleryControl.h"

namespace {
constexpr int kSlash = 11;
}  // namespace

CSelectCgMode::CSelectCgMode(const SScreenServices& services)
    : CThumbnailPageMode(services, kModeSelectCg, "sys\\cg_bg", "cgbg_title"),
      m_counts(services.pictures ? services.pictures->Get("ta_sl_font3") : nullptr, 21, 27, 2, 21, false, true,
               false) {
  m_pollBackWhileChosen = true;
  ReadSettings("SelectCG", 32);
}

void CSelectCgMode::OnEnter() {
  const int group = m_galleries ? m_galleries->CgGroup() : 0;
  // A true result from Read is treated as a cut list; the report is given once per group.
  if (m_galleries && m_list.Read(*m_galleries, group)) {
    // A group outside 0..10 shares the flag of group 0, which keeps the index inside
    // m_cutReported.
    const int g = group >= 0 && group < 11 ? group : 0;
    if (!m_cutReported[g]) {
      m_cutReported[g] = true;
      DebugOutputf("CG list %d: only its first %d entries (%d pictures) fit the gallery; %d are left out", group,
                   m_list.EntryCount(), m_list.ThumbnailCount(), m_galleries->CgCount(group) - m_list.EntryCount());
    }
  } else if (!m_galleries) {
    // Without a gallery control, the list is emptied.
    m_list = CCgThumbnails();
  }
  const int thumbnail = m_galleries ? m_list.ThumbnailOf(m_galleries->CgIndex()) : -1;
  // A picture not in the list opens page 0. With twelve cells to a page, thumbnail 25 opens page
  // 2.
  const int page = thumbnail < 0 ? 0 : thumbnail / kCells;
  // The group's completion as the group list shows it: over the whole list, not only the part
  // the pages hold.
  OpenPages(m_list.ThumbnailCount(), page, m_galleries ? m_galleries->CgGroupCompletion(group) : 0, group);
}

bool CSelectCgMode::IsOpen(int item) const { return m_list.UnlockedCount(item) > 0; }

void CSelectCgMode::DrawItem(int item, int x, int y) {
  const int first = m_list.FirstUnlocked(item);
  bool drawn = false;
  // The small picture of the first unlocked variant is shown; if no variant is unlocked, or
  // loading fails, lid frame 1 is drawn instead.
  if (first >= 0) {
    const std::string name = "sys\\sm\\sm" + m_list.Name(first);
    if (m_cellPicture->Load(name.c_str())) {
      m_cellPicture->DrawAt(x, y, 0);
      drawn = true;
    }
  }
  if (!drawn && m_lid) m_lid->DrawAt(x, y, 1);
  const int entries = m_list.EntriesIn(item);
  // Drawn as unlocked / total: the unlocked count starts at x + 17 for a two-digit total and at x
  // + 38 otherwise, the slash sits 42 to its right, and the total sits at x + 80.
  const int left = entries > 9 ? x + 17 : x + 38;
  m_counts.PrintNumber(x + 80, y + 70, entries);
  m_counts.PrintGlyph(left + 42, y + 70, kSlash);
  m_counts.PrintNumber(left, y + 70, m_list.UnlockedCount(item));
}

int CSelectCgMode::Choose(int item) {
  if (!m_galleries) return -1;
  const int first = m_list.FirstUnlocked(item);
  // With nothing unlocked, the viewer opens on the thumbnail's first entry.
  m_galleries->SetCgIndex(first >= 0 ? first : m_list.Start(item));
  return kModePrintCg;
}

int CSelectCgMode::BackMode() const { return kModeSelectCgChara; }
