#pragma once
// The window's size across runs, kept in a small text file of our own beside the user's settings
// ($XDG_CONFIG_HOME/orvalle/window: "WIDTHxHEIGHT" and a line break), since the system file's
// layout is fixed. A damaged file, or a size the desktop cannot hold, is ignored.
#include <string>

class CWindowSizeFile {
 public:
  // path empty: the user's config folder's "window".
  explicit CWindowSizeFile(std::string path = "");

  // The size the file holds, if it is readable and sane for this desktop.
  bool Read(int gameW, int gameH, int desktopW, int desktopH, int& width, int& height) const;
  // Writes it atomically (creating the folder); false when it cannot.
  bool Write(int width, int height) const;
  const std::string& Path() const { return m_path; }

  // "WIDTHxHEIGHT" with nothing else but a line break; false otherwise.
  static bool Parse(const std::string& text, int& width, int& height);

 private:
  std::string m_path;
};
