#pragma once
// Injected I/O failures, for tests that prove a save survives a full disk, an I/O error or a
// short write at any point. The file layer asks before each open, write, sync, close and rename
// of a save; normally nothing is armed and every call goes through untouched.
#include <sys/types.h>

#include <cstddef>

class CIoFaults {
 public:
  enum class EKind {
    kNoSpace,     // the call fails with ENOSPC
    kIoError,     // the call fails with EIO
    kShortWrite,  // a write takes only half of what it was given (not an error)
  };

  // Arms the n-th call from now (counting from 1) to fail with `kind`, and restarts the count.
  static void FailCall(int n, EKind kind);
  // Disarms and restarts the count.
  static void Reset();
  // Calls made since the last FailCall or Reset.
  [[nodiscard]] static int CallsMade();

  // The file layer's calls, each counted and possibly failed.
  static int Open(const char* path, int flags, mode_t mode);
  static ssize_t Write(int fd, const void* data, std::size_t size);
  static int Sync(int fd);
  static int Close(int fd);
  static int Rename(const char* from, const char* to);

 private:
  // True when this call is the armed one; errno is then set for it.
  static bool Fails(EKind* kind);
};
