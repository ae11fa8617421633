/*
 * Counts each wrapped file call in a shared atomic counter and fails the one whose number FailCall
 * armed; every wrapper asks Fails first and otherwise passes straight to the system call.
 */
#include "platform/CIoFaults.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

namespace {
std::atomic<int> g_calls{0};
std::atomic<int> g_armedAt{0};  // 0: nothing armed
std::atomic<int> g_kind{0};
}  // namespace

void CIoFaults::FailCall(int n, EKind kind) {
  g_kind = static_cast<int>(kind);
  g_calls = 0;
  g_armedAt = n;
}

void CIoFaults::Reset() {
  g_armedAt = 0;
  g_calls = 0;
}

int CIoFaults::CallsMade() { return g_calls; }

bool CIoFaults::Fails(EKind* kind) {
  const int call = ++g_calls;
  const int armed = g_armedAt;
  // Every call is counted, armed or not; after FailCall(3, kNoSpace), an open, a write and a sync
  // make the sync fail with ENOSPC, and later calls pass.
  if (armed == 0 || call != armed) return false;
  *kind = static_cast<EKind>(g_kind.load());
  errno = *kind == EKind::kIoError ? EIO : ENOSPC;
  return true;
}

int CIoFaults::Open(const char* path, int flags, mode_t mode) {
  EKind kind;
  if (Fails(&kind) && kind != EKind::kShortWrite) return -1;
  return ::open(path, flags, mode);
}

ssize_t CIoFaults::Write(int fd, const void* data, std::size_t size) {
  EKind kind;
  if (Fails(&kind)) {
    if (kind != EKind::kShortWrite) return -1;
    // A short write halves the request, 10 bytes to 5, and a 1-byte write goes through whole.
    if (size > 1) size /= 2;
  }
  return ::write(fd, data, size);
}

int CIoFaults::Sync(int fd) {
  EKind kind;
  if (Fails(&kind) && kind != EKind::kShortWrite) return -1;
  return ::fsync(fd);
}

int CIoFaults::Close(int fd) {
  EKind kind;
  // A failed close still releases the descriptor, as the system's does.
  if (Fails(&kind) && kind != EKind::kShortWrite) {
    ::close(fd);
    errno = kind == EKind::kIoError ? EIO : ENOSPC;
    return -1;
  }
  return ::close(fd);
}

int CIoFaults::Rename(const char* from, const char* to) {
  EKind kind;
  if (Fails(&kind) && kind != EKind::kShortWrite) return -1;
  return std::rename(from, to);
}
