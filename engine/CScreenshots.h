#pragma once
// The screenshot key: the back buffer (the game's 800x600 picture, not the window) as a PNG in
// the user's pictures folder ("<pictures>/orvalle", or the folder given with --screenshot-dir),
// named after the game and the local time.
#include <string>

struct SLocalTime;

class CScreenshots {
 public:
  // folder empty: the user's pictures folder's "orvalle"; game: the name the files start with.
  CScreenshots(std::string folder, std::string game);

  // Writes the picture; answers its path, or false and why not.
  bool Take(std::string& path, std::string& error);
  const std::string& Folder() const { return m_folder; }

  // "<game>-YYYYMMDD-HHMMSS".
  static std::string BaseName(const std::string& game, const SLocalTime& time);
  // The path shown to the player: the home folder as "~".
  static std::string ShortPath(const std::string& path);

 private:
  std::string m_folder;
  std::string m_game;
};
