// orvalle-scriptc on the command line: warnings on stderr without failing, --werror failing
// without writing, --data reading a real tree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace {
// Runs the compiler binary with args and captures stdout and stderr into files in dir. err
// receives stderr, and the result is the exit status, or -1 if the child did not exit normally.
int RunTool(const TempDir& dir, std::vector<std::string> args, std::string& err) {
  args.insert(args.begin(), ORVALLE_TOOL_SCRIPTC);
  const pid_t pid = child::Spawn(args, dir / "stdout", dir / "stderr");
  const child::SEnd end = child::Wait(pid, std::chrono::seconds(30));
  err = child::ReadAll(dir / "stderr");
  return WIFEXITED(end.status) ? WEXITSTATUS(end.status) : -1;
}
}  // namespace

TEST(ScriptcToolTest, WarningsDoNotFailTheBuildUnlessAskedTo) {
  TempDir dir;
  dir.Write("src/game.orp", "script sys\n");
  // The second script line loads a picture that has no file under data/dwq, and the third plays
  // music 1 while bgmlist.txt names only one track, so a run with --data expects exactly two
  // warnings.
  dir.Write("src/sys.ors", "layer 0 load \"bg_room\"\nlayer 1 load \"bg_none\"\nbgm 1\nyield\n");
  dir.Write("data/dwq/BG/bg_room.dwq", "x");
  dir.Write("data/kvrdir/bgmlist.txt", "title Title\r\n");
  dir.Write("data/bgm/title.mid", "x");
  const std::string out = dir / "data", project = dir / "src/game.orp";
  std::string err;

  // Without --data the tree is not checked, so the same project compiles silently.
  EXPECT_EQ(RunTool(dir, {"--spt", out + "/spt", "--kvrdir", out + "/kvrdir", project}, err), 0) << err;
  EXPECT_EQ(err, "") << "without the tree nothing here is known to be wrong";

  EXPECT_EQ(RunTool(dir, {"--data", out, "--spt", out + "/spt", "--kvrdir", out + "/kvrdir", project}, err), 0);
  const std::string source = dir / "src/sys.ors";
  EXPECT_EQ(err, source + ":2:14: warning: picture 'bg_none' is not in the data tree (dwq/bg/bg_none.dwq)\n" + source +
                     ":3:5: warning: music 1 is beyond the music list (kvrdir/bgmlist.txt names 1, numbered from 0)\n");
  EXPECT_TRUE(dir.Exists("data/spt/sys.spt"));

  // With --werror the two warnings make the run exit with 1, and the separate output folders get
  // no file.
  EXPECT_EQ(RunTool(dir, {"--werror", "--data", out, "--spt", dir / "other/spt", "--kvrdir", dir / "other/kvrdir", project}, err), 1);
  EXPECT_NE(err.find("2 warning(s) and --werror: nothing written"), std::string::npos) << err;
  EXPECT_FALSE(dir.Exists("other/spt/sys.spt"));

  // A --data path that does not exist is an error that fails the run, not a warning.
  EXPECT_EQ(RunTool(dir, {"--data", dir / "nowhere", "--spt", out + "/spt", "--kvrdir", out + "/kvrdir", project}, err), 1);
  EXPECT_NE(err.find("nowhere is not a folder"), std::string::npos) << err;
}
