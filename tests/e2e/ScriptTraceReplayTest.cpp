#include <gtest/gtest.h>

#include "tests/support/Replay.h"

namespace {

// An author's view of the demo story: started at once, traced, fast-forwarded with F5 (an
// author's key) from the first message to the first choice. Each command's line ends with its
// source line, from the compiler's line tables.
TEST(ScriptTraceReplay, StoryReachesItsFirstMessageAndChoice) {
  Replay replay;
  replay.Arg("--new-game").Arg("--trace").Arg("--author").Input("5 key f5\n").Frames(8);
  SReplayResult r = replay.Run();
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  const std::string& t = r.stdoutText;
  const char* expected[] = {
      "sys load \"day01\"  @ sys.ors:10\n",
      "scn layer.load 0 \"bg_garden\"  @ day01.ors:5\n",
      "scn message #0 \"\\r\\n春の朝。庭に出ると、やわらかい光が差していた。\"  @ day01.ors:9\n",
      "scn -> wait for the message\n",
      "scn voice \"aki_0001\"  @ day01.ors:12\n",
      "scn choices 3: \"花を見に行く\" \"虫を探しに行く\" \"家に戻る\"  @ day01.ors:17\n",
      "scn -> wait for a choice",
  };
  size_t at = 0;
  for (const char* line : expected) {
    size_t found = t.find(line, at);
    ASSERT_NE(found, std::string::npos) << "missing in order: " << line << "\n" << t;
    at = found;
  }
}

}  // namespace
