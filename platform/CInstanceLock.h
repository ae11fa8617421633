#pragma once
// Keeps a second copy of the game from running on the same save folder: an exclusive lock on a
// file in that folder, held for the life of the process (the system drops it if we crash).
#include <string>

class CInstanceLock {
 public:
  CInstanceLock() = default;
  ~CInstanceLock();
  CInstanceLock(const CInstanceLock&) = delete;
  CInstanceLock& operator=(const CInstanceLock&) = delete;

  // false when another process holds the lock (or the folder cannot hold a lock file).
  bool Acquire(const std::string& folder);
  void Release();
  bool Held() const { return m_fd >= 0; }

 private:
  int m_fd = -1;
};
