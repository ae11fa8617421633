/*
 * Gives a test its own folder under the system temporary directory, made by mkdtemp and removed
 * with everything in it when the object is destroyed. Copying is deleted, so only one object ever
 * removes a folder. Files are named by paths relative to it.
 */
#pragma once
// A scratch folder for one test, removed again afterwards.
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

class TempDir {
 public:
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "orvalle-test-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in tmpl itself; if it fails, path_ stays empty and the
    // destructor removes nothing.
    path_ = ::mkdtemp(tmpl.data()) ? tmpl : std::string();
  }
  ~TempDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& rel) const { return path_ + "/" + rel; }

  // Writes a file below the folder, creating its parent folders.
  void Write(const std::string& rel, const std::string& bytes) const {
    std::filesystem::path p = std::filesystem::path(path_) / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& rel) const {
    std::ifstream in(std::filesystem::path(path_) / rel, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool Exists(const std::string& rel) const { return std::filesystem::exists(std::filesystem::path(path_) / rel); }

 private:
  std::string path_;
};
