#pragma once
// The user's own folders on the host (XDG): where pictures and the program's settings go, and an
// atomic write for files there.
#include <cstddef>
#include <string>

class CUserFolders {
 public:
  // $XDG_PICTURES_DIR, else the one named in $XDG_CONFIG_HOME/user-dirs.dirs, else ~/Pictures.
  static std::string Pictures();
  // $XDG_CONFIG_HOME/orvalle (or ~/.config/orvalle).
  static std::string Config();
  // The pictures folder named in a user-dirs.dirs text ("$HOME/..." expanded); empty if none.
  static std::string PicturesFromUserDirs(const std::string& text, const std::string& home);
  // Writes through a temporary file renamed over the target, so the file is never half written.
  static bool WriteAtomically(const std::string& hostPath, const void* data, std::size_t size);
  // Creates the folder and its parents; false when it is not a folder afterwards.
  static bool MakeFolders(const std::string& dir, std::string* error = nullptr);
};
