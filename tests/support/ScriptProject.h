#pragma once
// Compiles a script project held in memory into a test's data tree (spt\ and the kvrdir lists).
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "tests/support/TempDir.h"
#include "tools/scriptc/CScriptCompiler.h"

inline ::testing::AssertionResult CompileProject(const TempDir& data, const std::map<std::string, std::string>& files) {
  CScriptCompiler compiler([&](const std::string& path, std::string& text) {
    auto slash = path.find_last_of('/');
    auto it = files.find(slash == std::string::npos ? path : path.substr(slash + 1));
    if (it == files.end()) return false;
    text = it->second;
    return true;
  });
  if (!compiler.Compile("orvalle.orp")) return ::testing::AssertionFailure() << compiler.ErrorText();
  std::string error;
  std::filesystem::create_directories(data / "spt");
  if (!compiler.Write(data / "spt", data / "kvrdir", error)) return ::testing::AssertionFailure() << error;
  return ::testing::AssertionSuccess();
}

// The variables and commands every game's lists must hold for the engine to start quietly.
inline const char* kBaseProjectDeclarations = R"(
var 0 rnd
var 1 week
var 2 holiday
var 100 date
var 300 残り日数
var 301 残り日数表示
var 302 オプションオフ
var 200 イージーモードフラグ
command battle(enemy)
command breed()
command printdate()
command selectplace()
function adjustdate()
)";
