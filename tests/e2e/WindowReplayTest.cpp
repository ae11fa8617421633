// The player's comfort keys on the demo: the screenshot keys with their note over the picture,
// Alt+Enter, and a headless run that ends with the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/CPngFile.h"
#include "platform/Endian.h"
#include "tests/support/Replay.h"

namespace {

std::vector<std::uint32_t> ReadPicture(const std::string& path) {
  std::vector<std::uint32_t> pixels;
  std::vector<std::uint8_t> alpha;
  int w = 0, h = 0;
  if (!CPngFile::Read(path, pixels, alpha, w, h) || w != 800 || h != 600) pixels.clear();
  return pixels;
}

std::vector<std::string> FilesIn(const std::string& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// F10 at frame 16 and Print Screen at 18 while the first message shows. Each file is the back
// buffer the key found (the frame before it); the note over the picture appears in the test
// screenshots from the next frame, only in its corner, and is gone without a trace two seconds
// later: the same frames of a run without the keys are the same pictures.
TEST(WindowReplay, ScreenshotKeysWriteTheBackBufferAndANoteShowsForTwoSeconds) {
  Replay withKeys, plain;
  const std::string pictures = withKeys.Dir() / "pictures";
  withKeys.Arg("--new-game").Arg("--screenshot-dir").Arg(pictures).Input("16 key f10\n18 key printscreen\n");
  plain.Arg("--new-game");
  for (Replay* r : {&withKeys, &plain}) r->Frames(70).Shot(15, "f15").Shot(17, "f17").Shot(18, "f18").Shot(60, "f60");
  for (Replay* r : {&withKeys, &plain}) {
    const SReplayResult result = r->Run();
    ASSERT_EQ(result.exitCode, 0) << result.stderrText;
  }

  // Two pictures in the same (virtual) second: the second one is numbered.
  const std::vector<std::string> files = FilesIn(pictures);
  ASSERT_EQ(files, (std::vector<std::string>{"demo-data-20010401-120000-2.png", "demo-data-20010401-120000.png"}));
  EXPECT_EQ(ReadPicture(pictures + "/" + files[1]), ReadPicture(plain.ShotPath("f15")));
  EXPECT_EQ(ReadPicture(pictures + "/" + files[0]), ReadPicture(plain.ShotPath("f17"))) << "no note in the picture";

  const std::vector<std::uint32_t> noted = ReadPicture(withKeys.ShotPath("f17"));
  const std::vector<std::uint32_t> clean = ReadPicture(plain.ShotPath("f17"));
  ASSERT_FALSE(noted.empty());
  ASSERT_FALSE(clean.empty());
  int left = 800, top = 600, right = -1, bottom = -1;
  for (int i = 0; i < 800 * 600; ++i) {
    if (noted[i] == clean[i]) continue;
    left = std::min(left, i % 800), right = std::max(right, i % 800);
    top = std::min(top, i / 800), bottom = std::max(bottom, i / 800);
  }
  ASSERT_GE(right, 0) << "the note shows in the screenshot";
  EXPECT_GE(left, 8);
  EXPECT_GE(top, 8);
  EXPECT_LT(bottom, 60) << "one line in the top left corner";
  EXPECT_GT(right - left, 200) << "it says where the picture went";
  // Still there the next frame, and gone at frame 60 (shown at 18, 40 frames of 50 ms).
  EXPECT_NE(ReadPicture(withKeys.ShotPath("f18")), ReadPicture(plain.ShotPath("f18")));
  EXPECT_EQ(ReadPicture(withKeys.ShotPath("f60")), ReadPicture(plain.ShotPath("f60")));
}

// A screenshot folder that cannot be made: the note says so and the game goes on.
TEST(WindowReplay, AFailedScreenshotIsANoteNotAnError) {
  Replay replay;
  replay.Dir().Write("blocked", "a file, not a folder");
  replay.Arg("--new-game").Arg("--screenshot-dir").Arg(replay.Dir() / "blocked/pictures").Input("16 key f10\n");
  replay.Frames(20);
  const SReplayResult result = replay.Run();
  ASSERT_EQ(result.exitCode, 0) << result.stderrText;
  EXPECT_NE(result.stderrText.find("screenshot failed: cannot create"), std::string::npos) << result.stderrText;
}

// Alt+Enter switches to full screen (kept in the system file) and is not the story's Enter;
// Enter alone advances the first message.
TEST(WindowReplay, AltEnterSwitchesFullScreenAndDoesNotAdvanceTheStory) {
  struct Case {
    const char* input;
    bool fullScreen, advanced;
  } cases[] = {{"25 keydown alt\n25 key enter\n25 keyup alt\n", true, false},
               {"25 keydown alt\n25 key enter\n25 keyup alt\n30 keydown alt\n30 key enter\n30 keyup alt\n", false, false},
               {"25 key enter\n", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    Replay replay;
    replay.Arg("--new-game").Arg("--trace").Input(c.input).Frames(70);
    const SReplayResult result = replay.Run();
    ASSERT_EQ(result.exitCode, 0) << result.stderrText;
    const std::string sysfile = replay.Dir().Read("sav/sysfile.sav");
    ASSERT_GE(sysfile.size(), 64u + 88u);
    EXPECT_EQ(ReadLE32s(reinterpret_cast<const std::uint8_t*>(sysfile.data()) + 64 + 84) != 0, c.fullScreen);
    EXPECT_EQ(FrameOf(result.stdoutText, "message #1") > 0, c.advanced);
  }
}

}  // namespace
