/*
 * Read walks a group's entries: each one whose raw name does not begin with "@" starts a new
 * thumbnail, and the variants after it join that thumbnail. m_start holds each thumbnail's first
 * entry plus a last slot set to the entry count, so Start(t) to Start(t + 1) bounds every
 * thumbnail. The counting, searching and stepping methods all work from those bounds and the
 * unlock flags.
 */
#include "screens/CCgThumbnails.h"

#include <cstring>

#include "screens/CGalleryControl.h"

bool CCgThumbnails::IsUsableName(const char* name) {
  if (!name || std::strlen(name) < 2) return false;
  return std::strstr(name, "..") == nullptr;
}

bool CCgThumbnails::Read(const CGalleryControl& galleries, int group) {
  const int count = galleries.CgCount(group);
  m_entries = m_thumbnails = 0;
  for (int i = 0; i < count && i < kMaxEntries; ++i) {
    const char* raw = galleries.CgName(group, i, false);
    const bool variant = raw && raw[0] == '@';
    if (!variant) {
      // A 100th picture stops the read, so m_entries falls short of count and Read reports the
      // cut.
      if (m_thumbnails == kMaxThumbnails) break;
      m_start[m_thumbnails++] = i;
    }
    const char* name = galleries.CgName(group, i, true);
    m_names[i] = name ? name : "";
    m_unlocked[i] = galleries.IsCgSeen(group, i) && IsUsableName(name);
    m_entries = i + 1;
  }
  // If the first entry is a variant, the entries before the first picture belong to no thumbnail,
  // and ThumbnailOf answers -1 for them.
  m_start[m_thumbnails] = m_entries;
  return m_entries < count;
}

int CCgThumbnails::Start(int t) const {
  if (t < 0) return 0;
  // Past the last thumbnail the final slot is returned, so EntriesIn is 0 there.
  return m_start[t < m_thumbnails ? t : m_thumbnails];
}

int CCgThumbnails::UnlockedCount(int t) const {
  int n = 0;
  for (int e = Start(t); e < Start(t + 1); ++e) n += m_unlocked[e] ? 1 : 0;
  return n;
}

int CCgThumbnails::FirstUnlocked(int t) const {
  for (int e = Start(t); e < Start(t + 1); ++e)
    if (m_unlocked[e]) return e;
  return -1;
}

int CCgThumbnails::ThumbnailOf(int entry) const {
  for (int t = 0; t < m_thumbnails; ++t)
    if (entry >= Start(t) && entry < Start(t + 1)) return t;
  return -1;
}

int CCgThumbnails::Step(int from, int direction) const {
  const int n = m_entries;
  for (int step = 1; step < n; ++step) {
    // The double modulo keeps e in range: n 5, from 0, direction -1 gives (-1 % 5 + 5) % 5 = 4.
    // With an empty list the loop never runs and from is returned.
    const int e = ((from + direction * step) % n + n) % n;
    if (m_unlocked[e]) return e;
  }
  return from;
}

const std::string& CCgThumbnails::Name(int entry) const {
  static const std::string kNone;
  return entry >= 0 && entry < m_entries ? m_names[entry] : kNone;
}
