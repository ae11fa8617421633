/*
 * Maps the engine's relative backslash paths onto host paths under two roots kept in file-scope
 * strings. A first component of "sav", in any case, selects the save root; any other selects the
 * data root, and writes resolve only under the save root. Components splits and checks a path,
 * then Walk matches each part against the host folders without regard to case. Open, Exists and
 * WriteFileAtomically build on that. Reads check one buffer set by ServeFromMemory before the
 * disk, and save writes go through CIoFaults so tests can fail any step.
 */
#include "platform/CDataPaths.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <strings.h>
#include <vector>

#include "platform/CIoFaults.h"
#include "platform/CTextCodec.h"

namespace {

std::string g_dataRoot = ".";
std::string g_saveRoot = "sav";

// The file ServeFromMemory names, if any.
struct SServedFile {
  std::string path;
  const void* data = nullptr;
  std::size_t size = 0;
};
SServedFile g_served;

// Lets the served path match in either spelling: "Kvrdir/VAR.txt" and "kvrdir\var.txt" fold to the
// same characters.
char FoldSeparatorAndCase(char c) {
  if (c == '/') return '\\';
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsServedPath(const char* path) {
  if (g_served.path.empty() || !path) return false;
  const char* served = g_served.path.c_str();
  for (; *path && *served; ++path, ++served)
    if (FoldSeparatorAndCase(*path) != FoldSeparatorAndCase(*served)) return false;
  // Both strings must end together, so a served path that is only a prefix of the asked one does
  // not match.
  return *path == *served;
}

// Splits on both separators, drops empty and "." parts; false for ".." or an absolute path.
bool Components(const char* path, std::vector<std::string>& parts) {
  // Example: sav\.\slot1.sav gives ["sav", "slot1.sav"], while kvrdir\..\x fails at the ".." part;
  // each kept part is converted to UTF-8 for the host.
  parts.clear();
  if (!path || !*path) return false;
  if (path[0] == '\\' || path[0] == '/') return false;
  // A drive letter ("C:") makes a path absolute too.
  if (std::strlen(path) >= 2 && path[1] == ':') return false;
  std::string part;
  auto flush = [&]() -> bool {
    if (part.empty() || part == ".") {
      part.clear();
      return true;
    }
    if (part == "..") return false;
    parts.push_back(Utf8FromSjis(part));
    part.clear();
    return true;
  };
  for (const char* p = path; *p; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (IsSjisLead(c) && p[1]) {
      // The trail byte of a double-byte character may be 0x5C; it is not a separator.
      part += *p;
      part += *++p;
      continue;
    }
    if (c == '\\' || c == '/') {
      if (!flush()) return false;
    } else {
      part += *p;
    }
  }
  if (!flush()) return false;
  // A path made only of separators and "." parts has no components and is refused.
  return !parts.empty();
}

bool IsDirectory(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool ExistsOnDisk(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0;
}

// Finds the entry of dir whose name equals name without regard to ASCII case.
bool FindEntry(const std::string& dir, const std::string& name, std::string& found) {
  // Trying the exact name first saves reading the folder in the common case.
  std::string exact = dir + "/" + name;
  if (ExistsOnDisk(exact)) {
    found = name;
    return true;
  }
  DIR* d = ::opendir(dir.c_str());
  if (!d) return false;
  bool ok = false;
  while (dirent* e = ::readdir(d)) {
    // Only ASCII letters fold here; if several entries differ only in case, the first one readdir
    // returns wins.
    if (::strcasecmp(e->d_name, name.c_str()) == 0) {
      found = e->d_name;
      ok = true;
      break;
    }
  }
  ::closedir(d);
  return ok;
}

bool IsSaveComponent(const std::string& first) { return ::strcasecmp(first.c_str(), "sav") == 0; }

// Walks the components below root; the last one may be missing when creating.
bool Walk(const std::string& root, const std::vector<std::string>& parts, size_t begin, bool lastMayBeMissing,
          std::string& out) {
  std::string cur = root;
  for (size_t i = begin; i < parts.size(); ++i) {
    bool last = i + 1 == parts.size();
    std::string found;
    if (FindEntry(cur, parts[i], found)) {
      cur += "/" + found;
    } else if (last && lastMayBeMissing) {
      cur += "/" + parts[i];
    } else {
      return false;
    }
    // Every component but the last must be a folder, so a file cannot stand in for one along the
    // way.
    if (!last && !IsDirectory(cur)) return false;
  }
  out = cur;
  return true;
}

bool Resolve(const char* path, std::string& hostPath, bool forWrite) {
  std::vector<std::string> parts;
  if (!Components(path, parts)) return false;
  if (IsSaveComponent(parts[0])) {
    // The bare "sav" names the save folder itself, without checking that it exists.
    if (parts.size() == 1) {
      hostPath = g_saveRoot;
      return true;
    }
    return Walk(g_saveRoot, parts, 1, forWrite, hostPath);
  }
  if (forWrite) return false;
  return Walk(g_dataRoot, parts, 0, false, hostPath);
}

bool IsWriteMode(const char* mode) { return std::strpbrk(mode, "wa+") != nullptr; }

}  // namespace

void CDataPaths::SetDataRoot(const std::string& dir) { g_dataRoot = dir.empty() ? "." : dir; }
void CDataPaths::SetSaveRoot(const std::string& dir) { g_saveRoot = dir.empty() ? "sav" : dir; }
const std::string& CDataPaths::DataRoot() { return g_dataRoot; }
const std::string& CDataPaths::SaveRoot() { return g_saveRoot; }

bool CDataPaths::ResolveExisting(const char* path, std::string& hostPath) { return Resolve(path, hostPath, false); }

bool CDataPaths::ResolveForWrite(const char* path, std::string& hostPath) { return Resolve(path, hostPath, true); }

std::FILE* CDataPaths::Open(const char* path, const char* mode) {
  std::string host;
  bool write = IsWriteMode(mode);
  if (!write && IsServedPath(path)) {
    // fmemopen only reads from the buffer in a reading mode; an empty file still needs an address.
    static char empty = 0;
    void* bytes = g_served.size ? const_cast<void*>(g_served.data) : &empty;
    return ::fmemopen(bytes, g_served.size, "rb");
  }
  if (!Resolve(path, host, write)) return nullptr;
  // Exists still answers true for a folder, but opening one for reading gives nullptr.
  if (!write && IsDirectory(host)) return nullptr;
  return std::fopen(host.c_str(), mode);
}

std::FILE* CDataPaths::OpenShipped(const char* path) {
  std::vector<std::string> parts;
  std::string host;
  // Walks the data root for every path, so sav\x names the copy in the data tree's own sav folder.
  if (!Components(path, parts) || !Walk(g_dataRoot, parts, 0, false, host) || IsDirectory(host)) return nullptr;
  return std::fopen(host.c_str(), "rb");
}

bool CDataPaths::Exists(const char* path) {
  if (IsServedPath(path)) return true;
  std::string host;
  return Resolve(path, host, false);
}

bool CDataPaths::WriteFileAtomically(const char* path, const void* data, std::size_t size) {
  std::string host;
  if (!Resolve(path, host, true)) return false;
  std::string temp = host + kTemporarySuffix;
  int fd = CIoFaults::Open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const char* p = static_cast<const char*>(data);
  std::size_t left = size;
  bool ok = true;
  // A write may take fewer bytes than asked, so the loop advances by what each call reports until
  // nothing is left; an interrupted call is simply repeated.
  while (left > 0) {
    ssize_t n = CIoFaults::Write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  // Syncing before the rename means the name never points at bytes still in flight; a failed
  // write, sync, close or rename leaves the old file untouched.
  if (ok && CIoFaults::Sync(fd) != 0) ok = false;
  if (CIoFaults::Close(fd) != 0) ok = false;
  if (ok && CIoFaults::Rename(temp.c_str(), host.c_str()) != 0) ok = false;
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  // Make the rename itself durable. The new file is in place whatever this answers.
  std::string dir = host.substr(0, host.find_last_of('/'));
  int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

int CDataPaths::RemoveLeftoverTemporaries() {
  DIR* dir = ::opendir(g_saveRoot.c_str());
  if (!dir) return 0;
  int removed = 0;
  const std::size_t suffix = std::strlen(kTemporarySuffix);
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    // Names must be longer than the suffix and end with it, so a file called just ".tmp" is kept.
    if (name.size() <= suffix || name.compare(name.size() - suffix, suffix, kTemporarySuffix) != 0) continue;
    const std::string host = g_saveRoot + "/" + name;
    struct stat st;
    // lstat with S_ISREG leaves folders and symbolic links in place; only files actually unlinked
    // are counted.
    if (::lstat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::unlink(host.c_str()) == 0) ++removed;
  }
  ::closedir(dir);
  return removed;
}

void CDataPaths::ServeFromMemory(const char* path, const void* data, std::size_t size) {
  g_served.path = path ? path : "";
  g_served.data = data;
  // Without data the size is forced to 0, so a null buffer reads as an empty file.
  g_served.size = data ? size : 0;
}

bool CDataPaths::SplitRelative(const char* path, std::string& first, std::string& rest) {
  std::vector<std::string> parts;
  // Components refuses an empty result, so parts[0] exists; rest joins the remaining UTF-8 parts
  // with "/", e.g. sav\a\b.sav gives "sav" and "a/b.sav".
  if (!Components(path, parts)) return false;
  first = parts[0];
  rest.clear();
  for (size_t i = 1; i < parts.size(); ++i) {
    if (i > 1) rest += "/";
    rest += parts[i];
  }
  return true;
}
