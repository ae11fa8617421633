/*
 * Keeps the window size between runs as one "WIDTHxHEIGHT" line in a file whose path the
 * constructor fixes, defaulting to "window" in the user's config folder. Read takes at most 31
 * bytes, Parse checks the exact text form, and IsUsableWindowSize then judges it against the game
 * and desktop sizes. Write creates the parent folder and replaces the file through
 * WriteAtomically.
 */
#include "app/CWindowSizeFile.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/CUserFolders.h"
#include "platform/WindowFit.h"

CWindowSizeFile::CWindowSizeFile(std::string path) : m_path(std::move(path)) {
  if (m_path.empty()) m_path = CUserFolders::Config() + "/window";
}

bool CWindowSizeFile::Parse(const std::string& text, int& width, int& height) {
  std::string body = text;
  if (!body.empty() && body.back() == '\n') body.pop_back();
  // One trailing line break is dropped first, so "640x480\n" is checked as "640x480"; an empty
  // body or one over 16 characters fails at once.
  if (body.empty() || body.size() > 16) return false;
  int w = 0, h = 0;
  int used = 0;
  // %5d reads at most five characters per number and %n counts what was consumed, so "640x480"
  // gives 640, 480 and used 7, while "640x480x" fails because used is 7 against a size of 8.
  if (std::sscanf(body.c_str(), "%5dx%5d%n", &w, &h, &used) != 2 || used != static_cast<int>(body.size())) return false;
  // sscanf accepts signs and blanks before numbers; the file never has them.
  for (char c : body)
    if (!(c >= '0' && c <= '9') && c != 'x') return false;
  width = w;
  height = h;
  return true;
}

bool CWindowSizeFile::Read(int gameW, int gameH, int desktopW, int desktopH, int& width, int& height) const {
  std::ifstream file(m_path, std::ios::binary);
  if (!file) return false;
  char buffer[32] = {};
  // Only 31 bytes are read; a longer file arrives truncated and fails Parse's 16-character limit.
  file.read(buffer, sizeof buffer - 1);
  int w = 0, h = 0;
  if (!Parse(std::string(buffer, static_cast<std::size_t>(file.gcount())), w, h)) return false;
  if (!IsUsableWindowSize(w, h, gameW, gameH, desktopW, desktopH)) return false;
  width = w;
  height = h;
  return true;
}

bool CWindowSizeFile::Write(int width, int height) const {
  const std::size_t slash = m_path.find_last_of('/');
  // slash > 0 skips making a folder for a path with no directory part or one directly under the
  // root.
  if (slash != std::string::npos && slash > 0 && !CUserFolders::MakeFolders(m_path.substr(0, slash))) return false;
  const std::string text = std::to_string(width) + "x" + std::to_string(height) + "\n";
  return CUserFolders::WriteAtomically(m_path, text.data(), text.size());
}
