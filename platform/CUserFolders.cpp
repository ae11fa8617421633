/*
 * Finds the user's pictures and settings folders by the XDG rules, each lookup falling back step
 * by step to a fixed place under the home folder. It also makes folders and writes files whole.
 * Every path is rebuilt from the environment on each call, and nothing is cached.
 */
#include "platform/CUserFolders.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {
std::string Home() {
  const char* home = std::getenv("HOME");
  return home && *home ? home : "/tmp";
}

std::string ConfigHome() {
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) return xdg;
  return Home() + "/.config";
}
}  // namespace

// Worked example with home "/home/u": the line XDG_PICTURES_DIR="$HOME/Bilder/" loses its quotes,
// has $HOME expanded and the trailing slash cut, and gives /home/u/Bilder. "$HOME/" shrinks to
// /home/u, which equals home and so gives empty.
std::string CUserFolders::PicturesFromUserDirs(const std::string& text, const std::string& home) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    static constexpr const char* kKey = "XDG_PICTURES_DIR=";
    // The first XDG_PICTURES_DIR line decides. A bad value there returns empty; no later line is
    // looked at.
    if (line.compare(start, std::strlen(kKey), kKey) != 0) continue;
    std::string value = line.substr(start + std::strlen(kKey));
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r')) value.pop_back();
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
    // Only absolute paths are valid there; "$HOME/" alone means the home folder itself, which
    // the desktop uses to say "no pictures folder".
    if (value.empty() || value[0] != '/') return "";
    while (value.size() > 1 && value.back() == '/') value.pop_back();
    if (value == home) return "";
    return value;
  }
  return "";
}

std::string CUserFolders::Pictures() {
  // Only an absolute value is taken. A relative or empty one falls through to user-dirs.dirs.
  if (const char* env = std::getenv("XDG_PICTURES_DIR"); env && *env == '/') return env;
  std::ifstream file(ConfigHome() + "/user-dirs.dirs");
  if (file) {
    std::stringstream text;
    text << file.rdbuf();
    std::string dir = PicturesFromUserDirs(text.str(), Home());
    if (!dir.empty()) return dir;
  }
  return Home() + "/Pictures";
}

std::string CUserFolders::Config() { return ConfigHome() + "/orvalle"; }

bool CUserFolders::MakeFolders(const std::string& dir, std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // Success is judged by what is on disk, not by ec, so a folder that already existed counts as
  // made.
  if (std::filesystem::is_directory(dir)) return true;
  if (error) *error = ec ? ec.message() : "not a folder";
  return false;
}

// The temporary file sits beside the target, so the rename stays on one filesystem and swaps the
// file in one step. fsync comes before the rename so the new name never points at unwritten data.
// On any failure the temporary file is removed and the target is left as it was.
bool CUserFolders::WriteAtomically(const std::string& hostPath, const void* data, std::size_t size) {
  const std::string temp = hostPath + ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const char* p = static_cast<const char*>(data);
  bool ok = true;
  while (size > 0) {
    const ssize_t n = ::write(fd, p, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  if (ok && ::fsync(fd) != 0) ok = false;
  if (::close(fd) != 0) ok = false;
  if (ok && ::rename(temp.c_str(), hostPath.c_str()) != 0) ok = false;
  if (!ok) ::unlink(temp.c_str());
  return ok;
}
