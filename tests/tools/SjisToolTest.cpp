// orvalle-sjis names the place of every character Shift-JIS cannot hold and writes nothing then.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace {
int RunTool(const TempDir& dir, const std::vector<std::string>& args, std::string& err) {
  const pid_t pid = child::Spawn(args, dir / "stdout", dir / "stderr");
  const child::SEnd end = child::Wait(pid, std::chrono::seconds(30));
  err = child::ReadAll(dir / "stderr");
  return WIFEXITED(end.status) ? WEXITSTATUS(end.status) : -1;
}
}  // namespace

TEST(SjisToolTest, NamesTheLineAndColumnOfEachCharacterWithoutAShiftJisForm) {
  TempDir dir;
  // Columns count characters: the emoji is the 7th on line 3, after five full-width ones.
  dir.Write("list.txt", "title タイトル\r\nday 日常\r\nあいうえお \xF0\x9F\x98\x80 x\r\n\xC3\xA9t\xC3\xA9 \xE2\x82\xAC\n");
  std::string err;
  EXPECT_EQ(RunTool(dir, {ORVALLE_TOOL_SJIS, dir / "list.txt", dir / "out.txt"}, err), 1);
  const std::string file = dir / "list.txt";
  EXPECT_NE(err.find(file + ":3:7: U+1F600 has no Shift-JIS form"), std::string::npos) << err;
  EXPECT_NE(err.find(file + ":4:1: U+00E9 has no Shift-JIS form"), std::string::npos) << err;
  EXPECT_NE(err.find(file + ":4:3: U+00E9 has no Shift-JIS form"), std::string::npos) << err;
  EXPECT_NE(err.find(file + ":4:5: U+20AC has no Shift-JIS form"), std::string::npos) << err;
  EXPECT_FALSE(std::filesystem::exists(dir / "out.txt"));

  dir.Write("bad.txt", "ok\n\xFF\n");
  EXPECT_EQ(RunTool(dir, {ORVALLE_TOOL_SJIS, dir / "bad.txt", dir / "out.txt"}, err), 1);
  EXPECT_NE(err.find(dir / "bad.txt" + ":2:1: byte 0xFF is not UTF-8"), std::string::npos) << err;

  // Text that converts still converts, and a missing folder is named.
  dir.Write("good.txt", "day 日常\n");
  EXPECT_EQ(RunTool(dir, {ORVALLE_TOOL_SJIS, dir / "good.txt", dir / "out.txt"}, err), 0) << err;
  EXPECT_EQ(dir.Read("out.txt"), "day \x93\xfa\x8f\xed\n");
  EXPECT_EQ(RunTool(dir, {ORVALLE_TOOL_SJIS, dir / "good.txt", dir / "no/such/out.txt"}, err), 1);
  EXPECT_NE(err.find("folder " + dir / "no/such" + " does not exist"), std::string::npos) << err;
}
