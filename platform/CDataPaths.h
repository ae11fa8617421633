#pragma once
// Where the game's files live on the host. Every path the engine uses is relative, written
// with backslashes ("kvrdir\var.txt", "sav\sysfile.sav"). Paths under "sav\" live in the save
// folder; all others in the data root. Each component is matched without regard to letter case,
// since data copied from other systems has mixed case. Absolute paths and paths that would leave
// their root are refused and behave as missing files. Writing is only allowed in the save folder.
#include <cstddef>
#include <cstdio>
#include <string>

class CDataPaths {
 public:
  static void SetDataRoot(const std::string& dir);
  static void SetSaveRoot(const std::string& dir);
  static const std::string& DataRoot();
  static const std::string& SaveRoot();

  // Host path of an existing file or folder; false when refused or missing.
  static bool ResolveExisting(const char* path, std::string& hostPath);
  // Host path where a file may be written (its folder must exist); false when refused.
  static bool ResolveForWrite(const char* path, std::string& hostPath);

  // fopen for game paths. Reading modes find the file; writing modes ("w", "a", "+") are
  // allowed only under the save folder. nullptr when refused or not found.
  static std::FILE* Open(const char* path, const char* mode);
  static bool Exists(const char* path);
  // Reads a file of the data tree itself, even under "sav\" (the game's shipped fallback copies).
  static std::FILE* OpenShipped(const char* path);

  // Replaces a save-folder file without ever leaving it half written: the bytes go to a
  // temporary file that is flushed and then renamed over the old one.
  static bool WriteFileAtomically(const char* path, const void* data, std::size_t size);
  // The temporary a write interrupted by a crash or a kill leaves behind ("<name>.tmp").
  static constexpr const char* kTemporarySuffix = ".tmp";
  // Removes such leftovers from the save folder (not below it); answers how many went.
  static int RemoveLeftoverTemporaries();

  // Serves one data file from memory instead of the tree: opening `path` for reading (matched
  // without regard to case or separator) reads these bytes, which are not copied and must stay
  // valid until the next call. A null path ends it. For harnesses that feed a reader thousands of
  // versions of one file (the layout fuzz target); the game never sets it.
  static void ServeFromMemory(const char* path, const void* data, std::size_t size);

  // Splits a game path into components; false for absolute paths and ones that climb out.
  static bool SplitRelative(const char* path, std::string& first, std::string& rest);
};

// Short form used throughout the engine.
inline std::FILE* DataOpen(const char* path, const char* mode) { return CDataPaths::Open(path, mode); }
