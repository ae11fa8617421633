// The demo played without the mouse: from the title into the story with the keyboard, Escape for
// the system menu, its first entry into the save page and Escape back to the story; and the title
// and the configuration screen worked with a game controller alone.
#include <gtest/gtest.h>

#include <string>

#include "platform/Endian.h"
#include "tests/support/Replay.h"

namespace {

std::int32_t SystemDataInt(const std::string& file, int offset) {
  if (file.size() < 64u + offset + 4) return 0;
  return ReadLE32s(reinterpret_cast<const std::uint8_t*>(file.data()) + 64 + offset);
}

TEST(KeysReplay, FromTheTitleToTheSavePageAndBackWithTheKeyboardOnly) {
  Replay replay;
  replay.Arg("--trace");
  // Down shows the focus on "start", Enter starts; at the first message Escape opens the menu,
  // whose first entry ("save") has the focus; Enter opens the save page on slot 0; Escape
  // leaves it for the story again.
  replay.Input("90 key down\n92 key enter\n150 key escape\n170 key enter\n190 key right\n200 key escape\n");
  replay.Frames(215).Shot(168, "menu").Shot(195, "save_page");
  SReplayResult run = replay.Run();
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_EQ(run.stderrText.find("] "), std::string::npos) << "no dialog: " << run.stderrText;
  const std::size_t toMenu = run.stderrText.find("mode 10 -> 13"), toSave = run.stderrText.find("mode 13 -> 6"),
                    back = run.stderrText.find("mode 6 -> 10");
  ASSERT_NE(toMenu, std::string::npos) << run.stderrText;
  ASSERT_NE(toSave, std::string::npos) << run.stderrText;
  ASSERT_NE(back, std::string::npos) << "Escape leaves the save page for the story\n" << run.stderrText;
  EXPECT_LT(toMenu, toSave);
  EXPECT_LT(toSave, back);
  EXPECT_FALSE(replay.Dir().Exists("sav/data0.sav")) << "moving over the slots saves nothing";
  EXPECT_TRUE(replay.MatchesGolden("menu", "keys_system_menu_focus"));
  EXPECT_TRUE(replay.MatchesGolden("save_page", "keys_save_page_focus"));
}

TEST(KeysReplay, TheTitleAndTheConfigurationWithAPadOnly) {
  Replay replay;
  replay.Arg("--trace");
  // The d-pad shows the focus and moves it to "config"; A opens it. The screen starts on the
  // music bar; the stick pushed right (held long enough to repeat once) raises it two steps; B is
  // back; Start on the title does nothing.
  replay.Input(
      "90 pad down\n92 pad down\n94 pad down\n96 pad a\n"
      "110 stick 32000 0\n119 stick 0 0\n"
      "125 pad b\n140 pad start\n");
  replay.Frames(150);
  SReplayResult run = replay.Run();
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_NE(run.stderrText.find("mode 4 -> 12"), std::string::npos) << run.stderrText;
  EXPECT_NE(run.stderrText.find("mode 12 -> 4"), std::string::npos) << run.stderrText;
  const std::string sysfile = replay.Dir().Read("sav/sysfile.sav");
  EXPECT_EQ(SystemDataInt(sysfile, 96), 50) << "music level, two steps up from 30";
}

}  // namespace
