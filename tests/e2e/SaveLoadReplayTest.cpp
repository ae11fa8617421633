#include <gtest/gtest.h>

#include <vector>

#include "tests/support/DemoInput.h"
#include "tests/support/Replay.h"

namespace {

struct SBox {
  int x, y, w, h;
};

// Pixels that differ between two screenshots outside the given boxes.
long long DifferingOutside(const std::string& a, const std::string& b, const std::vector<SBox>& skip) {
  std::vector<std::uint32_t> pa, pb;
  std::vector<std::uint8_t> alpha;
  int wa = 0, ha = 0, wb = 0, hb = 0;
  if (!CPngFile::Read(a, pa, alpha, wa, ha) || !CPngFile::Read(b, pb, alpha, wb, hb) || wa != wb || ha != hb) return -1;
  long long differing = 0;
  for (int y = 0; y < ha; ++y)
    for (int x = 0; x < wa; ++x) {
      bool skipped = false;
      for (const SBox& s : skip) skipped |= x >= s.x && x < s.x + s.w && y >= s.y && y < s.y + s.h;
      if (!skipped && pa[static_cast<size_t>(y) * wa + x] != pb[static_cast<size_t>(y) * wa + x]) ++differing;
    }
  return differing;
}

// Boot, start a new game from the title, play to the first voiced message, save; then start the
// program again on the same saves and load that slot from the title: the scene, the message and
// the window come back as they were once the restored text has been typed again (only the
// blinking wait cursor may stand in another phase).
TEST(SaveLoadReplay, ALoadedGameLooksAsItWasSaved) {
  Replay first;
  first.Input("94 move 600 325\n95 click 600 325\n110 move 400 300\n111 click 400 300\n114 click 400 310\n")
      .Arg("--quick-save").Arg("150:14")
      .Frames(152)
      .Shot(150, "saved");
  SReplayResult r1 = first.Run();
  ASSERT_EQ(r1.exitCode, 0) << r1.stderrText;
  ASSERT_TRUE(first.Dir().Exists("sav/data14.sav"));
  EXPECT_TRUE(first.MatchesGolden("saved", "save_before"));

  Replay& second = first.Reset();  // the same save folder
  second.Input("99 move 400 310\n").Arg("--quick-load").Arg("95:14").Frames(122).Shot(120, "loaded");
  SReplayResult r2 = second.Run();
  ASSERT_EQ(r2.exitCode, 0) << r2.stderrText;
  EXPECT_EQ(r2.stderrText.find("cannot load"), std::string::npos) << r2.stderrText;
  const long long differing =
      DifferingOutside(first.ShotPath("saved"), second.ShotPath("loaded"), {{714, 536, 55, 53}});
  EXPECT_EQ(differing, 0);
}

// The quick save key in the story and the quick load key at the title of another run: the same
// game comes back. The load screen's last page shows the quick save on its own.
TEST(SaveLoadReplay, TheQuickSaveKeysAndTheQuickSavesPage) {
  Replay first;
  first.Input("94 move 600 325\n95 click 600 325\n110 move 400 300\n111 click 400 300\n114 click 400 310\n"
              "150 key f6\n")
      .Arg("--lang").Arg("en")
      .Frames(196)
      .Shot(151, "saved_note")
      .Shot(195, "saved");
  SReplayResult r1 = first.Run();
  ASSERT_EQ(r1.exitCode, 0) << r1.stderrText;
  ASSERT_EQ(first.Dir().Read("sav/data120.sav").size(), 84160u);
  // The note shows in the top left corner for two seconds, then leaves nothing behind.
  const SBox cursor{714, 536, 55, 53}, noteCorner{0, 0, 400, 80};
  EXPECT_GT(DifferingOutside(first.ShotPath("saved_note"), first.ShotPath("saved"), {cursor}), 0);
  EXPECT_EQ(DifferingOutside(first.ShotPath("saved_note"), first.ShotPath("saved"), {cursor, noteCorner}), 0);
  EXPECT_NE(r1.stderrText.find("note: Quick saved"), std::string::npos) << r1.stderrText;

  Replay& second = first.Reset();
  second.Input("95 key f7\n99 move 400 310\n").Arg("--lang").Arg("en").Frames(142).Shot(140, "loaded");
  SReplayResult r2 = second.Run();
  ASSERT_EQ(r2.exitCode, 0) << r2.stderrText;
  EXPECT_NE(r2.stderrText.find("note: Quick loaded"), std::string::npos) << r2.stderrText;
  EXPECT_EQ(DifferingOutside(first.ShotPath("saved"), second.ShotPath("loaded"), {cursor}), 0);

  // "load" on the title, then the wheel down past the ten pages of slots.
  Replay& third = first.Reset();
  std::string input = ClickAt(90, 660, 366);
  for (int frame = 102; frame <= 120; frame += 2) input += std::to_string(frame) + " wheel -120\n";
  third.Input(input + "122 move 700 300\n").Arg("--lang").Arg("en").Frames(128).Shot(126, "quick_page");
  SReplayResult r3 = third.Run();
  ASSERT_EQ(r3.exitCode, 0) << r3.stderrText;
  EXPECT_TRUE(third.MatchesGolden("quick_page", "menus_load_quick_page"));
}

}  // namespace
