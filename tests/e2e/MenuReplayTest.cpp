// The player's menus on the demo: the system menu opened from the message window, a save into
// the second page and the load of it from the title in another run; settings changed on the
// configuration screen and found again after a restart.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/Endian.h"
#include "tests/support/Replay.h"

namespace {

// A player's click: the pointer moves there the frame before, as a hand does.
std::string ClickAt(int frame, int x, int y, const char* button = "") {
  return std::to_string(frame - 1) + " move " + std::to_string(x) + " " + std::to_string(y - 2) + "\n" +
         std::to_string(frame) + " click " + std::to_string(x) + " " + std::to_string(y) + " " + button + "\n";
}

std::int32_t SystemDataInt(const std::string& file, int offset) {
  if (file.size() < 64u + offset + 4) return 0;
  return ReadLE32s(reinterpret_cast<const std::uint8_t*>(file.data()) + 64 + offset);
}

TEST(MenuReplay, SaveIntoTheSecondPageAndLoadItBackFromTheTitle) {
  Replay replay;
  // The menu button at the top right opens the menu over the first message; a click ends its
  // slide-in; "save", the down arrow, slot 14; then the back button by a right click.
  replay.Arg("--new-game").Arg("--trace");
  replay.Input(ClickAt(60, 759, 38) + ClickAt(66, 700, 300) + ClickAt(70, 680, 25) + ClickAt(81, 398, 485) +
               ClickAt(85, 480, 163) + ClickAt(92, 300, 300, "right"));
  replay.Frames(105).Shot(63, "menu_sliding").Shot(68, "menu").Shot(88, "saved");
  SReplayResult first = replay.Run();
  ASSERT_EQ(first.exitCode, 0) << first.stderrText;
  EXPECT_EQ(first.stderrText.find("] "), std::string::npos) << "no dialog: " << first.stderrText;
  EXPECT_NE(first.stderrText.find("mode 10 -> 13"), std::string::npos) << first.stderrText;
  EXPECT_NE(first.stderrText.find("mode 13 -> 6"), std::string::npos) << first.stderrText;
  EXPECT_NE(first.stderrText.find("mode 6 -> 10"), std::string::npos) << "back to the message, not the menu";
  EXPECT_EQ(replay.Dir().Read("sav/data14.sav").size(), 84160u);
  EXPECT_EQ(FrameOf(first.stdoutText, "message #1"), -1) << "the story waited at its first message";
  // The menu's panel is whole: its gold rim runs along its top, below the screen's edge.
  {
    std::vector<std::uint32_t> px;
    std::vector<std::uint8_t> alpha;
    int w = 0, h = 0;
    ASSERT_TRUE(CPngFile::Read(replay.ShotPath("menu"), px, alpha, w, h));
    int rim = 0;
    for (int x = 580; x < 780; ++x) {
      bool gold = false;
      for (int y = 0; y < 8; ++y) {
        const std::uint32_t p = px[static_cast<std::size_t>(y) * w + x];
        const int r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
        gold |= r > 180 && g > 150 && b < 150;
      }
      rim += gold;
    }
    EXPECT_EQ(rim, 200) << "columns of the menu's top with its rim";
  }
  EXPECT_TRUE(replay.MatchesGolden("menu_sliding", "menus_system_sliding"));
  EXPECT_TRUE(replay.MatchesGolden("menu", "menus_system"));
  EXPECT_TRUE(replay.MatchesGolden("saved", "menus_saved_slot14"));

  // Another run on the same saves: "load" on the title, the wheel to page 2, slot 14; a click
  // then lets the loaded story run on to its next message.
  replay.Reset().Arg("--trace");
  replay.Input(ClickAt(90, 660, 366) + "102 wheel -120\n" + "105 move 470 150\n" + ClickAt(110, 480, 163) +
               ClickAt(115, 400, 300));
  replay.Frames(150).Shot(108, "load_page");
  SReplayResult second = replay.Run();
  ASSERT_EQ(second.exitCode, 0) << second.stderrText;
  EXPECT_EQ(second.stderrText.find("] "), std::string::npos) << "no dialog: " << second.stderrText;
  // The load resumes the message window at once, and says so as every change of screen does;
  // it is the next screen to hand over.
  const std::size_t toLoad = second.stderrText.find("mode 4 -> 5"), resumed = second.stderrText.find("mode 5 -> 10"),
                    loaded = second.stderrText.find("mode 10 -> ", toLoad);
  EXPECT_NE(toLoad, std::string::npos) << second.stderrText;
  EXPECT_NE(resumed, std::string::npos) << "the load's change of screen\n" << second.stderrText;
  EXPECT_NE(loaded, std::string::npos) << "the loaded story's message window\n" << second.stderrText;
  EXPECT_LT(toLoad, resumed);
  EXPECT_LT(resumed, loaded);
  EXPECT_GT(FrameOf(second.stdoutText, "message #1"), 115) << second.stdoutText;
  EXPECT_TRUE(replay.MatchesGolden("load_page", "menus_load_page2"));
}

TEST(MenuReplay, ConfigurationChangesAreKeptAfterARestart) {
  Replay replay;
  // "config" on the title; the message speed at its fastest, the music at half, the automatic
  // mode at its slowest; back.
  replay.Input(ClickAt(90, 660, 410) + ClickAt(101, 398, 350) + ClickAt(104, 229, 128) + ClickAt(107, 60, 450) +
               ClickAt(110, 300, 520, "right"));
  replay.Frames(123);
  SReplayResult first = replay.Run();
  ASSERT_EQ(first.exitCode, 0) << first.stderrText;
  EXPECT_NE(first.stderrText.find("mode 4 -> 12"), std::string::npos) << first.stderrText;
  EXPECT_NE(first.stderrText.find("mode 12 -> 4"), std::string::npos) << first.stderrText;
  const std::string sysfile = replay.Dir().Read("sav/sysfile.sav");
  EXPECT_EQ(SystemDataInt(sysfile, 136), 4) << "message speed";
  EXPECT_EQ(SystemDataInt(sysfile, 96), 50) << "music level (MIDI music, wave route)";
  EXPECT_EQ(SystemDataInt(sysfile, 168), -2) << "the automatic mode's pace, two steps below the middle";

  replay.Reset().Input(ClickAt(90, 660, 410) + "100 move 600 500\n").Frames(106).Shot(104, "config");
  SReplayResult second = replay.Run();
  ASSERT_EQ(second.exitCode, 0) << second.stderrText;
  EXPECT_EQ(second.stderrText.find("] "), std::string::npos) << "no dialog: " << second.stderrText;
  EXPECT_TRUE(replay.MatchesGolden("config", "menus_config_kept"));
}

}  // namespace
