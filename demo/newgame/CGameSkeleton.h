#pragma once
// A new game's sources: the project and its two scripts, the layout files and lists in UTF-8,
// the pictures as PNG files with the list that says how each becomes a DWQ file. All of it is
// what orvalle-build-game turns into a data tree the program plays without a complaint.
#include <string>

class CGameSkeleton {
 public:
  // A skeleton goes only into a new or empty folder, so that nothing of the author's is
  // overwritten; false with `error` set otherwise.
  static bool CanWriteInto(const std::string& folder, std::string& error);
  // Writes the skeleton into `folder`; false with `error` set when something cannot be written.
  bool Write(const std::string& folder, std::string& error) const;

  // The file that lists the pictures, relative to the skeleton's folder.
  static constexpr const char* kPictureList = "pictures/pictures.txt";
};
