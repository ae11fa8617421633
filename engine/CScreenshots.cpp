/*
 * Writes the back buffer as a PNG into a folder, named after the game and the local time. The
 * constructor fills in the default folder and name. Take creates the folder, finds a name not yet
 * used, and writes the file. BaseName builds the time-stamped name, and ShortPath gives the
 * shortened path used in error texts.
 */
#include "engine/CScreenshots.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "graphics/CBackBuffer.h"
#include "platform/CPlatform.h"
#include "platform/CPngFile.h"
#include "platform/CUserFolders.h"

CScreenshots::CScreenshots(std::string folder, std::string game) : m_folder(std::move(folder)), m_game(std::move(game)) {
  if (m_folder.empty()) m_folder = CUserFolders::Pictures() + "/orvalle";
  if (m_game.empty()) m_game = "orvalle";
}

std::string CScreenshots::BaseName(const std::string& game, const SLocalTime& t) {
  char stamp[32];
  // Each field is taken modulo its width, so every field keeps its digit count and the stamp fits
  // its 32 bytes.
  std::snprintf(stamp, sizeof stamp, "-%04d%02d%02d-%02d%02d%02d", t.year % 10000, t.month % 100, t.day % 100,
                t.hour % 100, t.minute % 100, t.second % 100);
  return game + stamp;
}

std::string CScreenshots::ShortPath(const std::string& path) {
  const char* home = std::getenv("HOME");
  if (!home || !*home) return path;
  std::string h = home;
  while (h.size() > 1 && h.back() == '/') h.pop_back();
  // The home folder is replaced only when a '/' follows it, so a home of /h/a does not shorten
  // /h/ab/x.
  if (path.size() > h.size() && path.compare(0, h.size(), h) == 0 && path[h.size()] == '/')
    return "~" + path.substr(h.size());
  return path;
}

bool CScreenshots::Take(std::string& path, std::string& error) {
  if (!CBackBuffer::Exists()) {
    error = "no picture";
    return false;
  }
  if (!CUserFolders::MakeFolders(m_folder, &error)) {
    error = "cannot create " + ShortPath(m_folder) + ": " + error;
    return false;
  }
  // Two pictures in the same second get a number.
  const std::string base = m_folder + "/" + BaseName(m_game, Platform().GetLocalTime());
  std::error_code ec;
  path = base + ".png";
  // Tries the numbers -2 through -999; ec keeps exists from throwing, and a name still taken after
  // that is an error.
  for (int n = 2; std::filesystem::exists(path, ec) && n < 1000; ++n) path = base + "-" + std::to_string(n) + ".png";
  if (std::filesystem::exists(path, ec)) {
    error = "too many pictures named " + ShortPath(base);
    return false;
  }
  if (!CPngFile::WriteRgb(path, CBackBuffer::Pixels(), CBackBuffer::Width(), CBackBuffer::Height(),
                          CBackBuffer::Width())) {
    error = "cannot write " + ShortPath(path);
    // Whatever part of the file was written is removed.
    std::filesystem::remove(path, ec);
    return false;
  }
  return true;
}
