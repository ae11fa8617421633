#pragma once
// One CG group as the gallery pages and the viewer see it: its entries (pictures and their "@"
// variants), the thumbnails that gather a picture with its variants, and which entries the player
// may look at.
#include <string>

class CGalleryControl;

class CCgThumbnails {
 public:
  // The pages hold at most 99 thumbnails and 100 entries of a group.
  static constexpr int kMaxEntries = 100;
  static constexpr int kMaxThumbnails = 99;

  // The viewer finds a picture in the folder named by the first two characters of its name; a
  // name too short for that, or one reaching out of the data tree, never becomes a path.
  static bool IsUsableName(const char* name);

  // Reads the group's list and unlock flags; a list longer than the pages hold is cut to what
  // fits. Answers whether it was cut.
  bool Read(const CGalleryControl& galleries, int group);

  int EntryCount() const { return m_entries; }
  int ThumbnailCount() const { return m_thumbnails; }
  // Thumbnail t covers entries Start(t) .. Start(t + 1) - 1.
  int Start(int t) const;
  // An entry counts as unlocked when it was seen and its name can be shown.
  bool IsUnlocked(int entry) const { return entry >= 0 && entry < m_entries && m_unlocked[entry]; }
  int UnlockedCount(int t) const;
  int EntriesIn(int t) const { return Start(t + 1) - Start(t); }
  // The first unlocked entry of thumbnail t, -1 when it has none.
  int FirstUnlocked(int t) const;
  // The thumbnail holding an entry, -1 when none does.
  int ThumbnailOf(int entry) const;
  // The next (direction 1) or previous (-1) unlocked entry after `from`, cyclically; `from` itself
  // when no other is unlocked.
  int Step(int from, int direction) const;
  // The entry's name without its "@" (empty outside the list).
  const std::string& Name(int entry) const;

 private:
  int m_entries = 0, m_thumbnails = 0;
  int m_start[kMaxThumbnails + 1] = {};
  bool m_unlocked[kMaxEntries] = {};
  std::string m_names[kMaxEntries];
};
