#pragma once
// The tools' message for a file they could not write: the usual cause, a folder that does not
// exist, is named, so the author knows what to make.
#include <filesystem>
#include <string>

inline std::string WriteProblem(const std::string& path) {
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  std::error_code ec;
  if (!folder.empty() && !std::filesystem::is_directory(folder, ec))
    return "cannot write " + path + ": folder " + folder.string() + " does not exist";
  return "cannot write " + path;
}
