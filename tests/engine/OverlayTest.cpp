#include <gtest/gtest.h>

#include <vector>

#include "graphics/CBackBuffer.h"
#include "script/ScriptCodes.h"
#include "tests/support/GameFixture.h"
#include "tests/support/TextTestSupport.h"

namespace {

class OverlayTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    text_test::WriteFontFiles(data);
    // The menu button: transparent top-left colour, opaque elsewhere except a hole at 20..29.
    std::vector<std::uint32_t> button(108 * 54, 0x3366CC);
    for (int y = 20; y < 30; ++y)
      for (int x = 20; x < 30; ++x) button[y * 108 + x] = 0;
    button[0] = 0;
    text_test::WriteDwq(data, "sys/ta_menubtn", button, 108, 54, false);
    // Calendar sheets whose every cell has its own colour (the number of the cell), and a pointer.
    auto sheet = [](int cells, int w, int h) {
      std::vector<std::uint32_t> px(static_cast<std::size_t>(cells) * w * h);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < cells * w; ++x) px[static_cast<std::size_t>(y) * cells * w + x] = 0x100000u + static_cast<std::uint32_t>(x / w) + 1;
      px[0] = 0xFF00FF;  // the colour key
      return px;
    };
    text_test::WriteDwq(data, "sys/ta_cld_month", sheet(12, 60, 36), 720, 36, false);
    text_test::WriteDwq(data, "sys/ta_cld_day", sheet(31, 35, 33), 1085, 33, false);
    text_test::WriteDwq(data, "sys/ta_cld_week", sheet(7, 43, 21), 301, 21, false);
    std::vector<std::uint32_t> pointer(32 * 32, 0xABCDEF);
    pointer[0] = 0x000001;
    text_test::WriteDwq(data, "sys/ta_mouse", pointer, 32, 32, false);
  }
  std::uint32_t At(int x, int y) const { return CBackBuffer::Pixels()[y * 800 + x]; }
};

TEST_F(OverlayTest, TheMenuButtonAnswersOnItsOpaquePixelsWhileTheScriptAllowsIt) {
  CEngine& g = MakeGame();
  g.Modes().SetNext(kModePrintMessage);
  g.SwitchMode();
  EXPECT_TRUE(g.Game().HitMenuButton(732 + 40, 11 + 40));
  EXPECT_FALSE(g.Game().HitMenuButton(732 + 25, 11 + 25)) << "a transparent pixel";
  EXPECT_FALSE(g.Game().HitMenuButton(732 + 60, 11 + 10)) << "the second frame is not the button";
  EXPECT_FALSE(g.Game().HitMenuButton(731, 30));

  const int optionOff = g.Variables().Find(SjisFromUtf8("オプションオフ").c_str());
  g.Variables().Set(optionOff, 1);
  EXPECT_FALSE(g.Game().HitMenuButton(772, 51)) << "options are off";
  g.Variables().Set(optionOff, 0);
  g.Runner().SystemCommand(static_cast<int>(script::kSysHideWindow), 0, nullptr, nullptr);
  EXPECT_FALSE(g.Game().HitMenuButton(772, 51)) << "the script hid the window";
  // Elsewhere than on the message and choice screens the script's switches do not matter.
  g.Modes().SetNext(kModeNothing);
  g.SwitchMode();
  EXPECT_TRUE(g.Game().HitMenuButton(772, 51));
  EXPECT_FALSE(g.Game().HitSceneButton(772, 51)) << "no scene-back picture, no button";
}

TEST_F(OverlayTest, TheCalendarPlateAndThePointerAreDrawnOverTheFrame) {
  CEngine& g = MakeGame();
  const int date = g.Variables().Find("date");
  // The cells hold their number + 1: month m at 0x100000 + m, weekday w at 0x100000 + w + 1.
  const struct {
    int date;
    std::uint32_t month, day, weekday;
  } cases[] = {
      {412, 4, 12, 4},   // 12 April, a Wednesday
      {1231, 12, 31, 1},  // a Sunday
      {1301, 1, 1, 2},    // the day after: January, a Monday
  };
  platform.SetCursor(300, 200);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date);
    g.Variables().Set(date, c.date);
    g.Game().SetCalendarRedraw(1);
    g.StepFrame(50);
    EXPECT_EQ(At(7 + 30, 13 + 18), 0x100000u + c.month) << "the month";
    EXPECT_EQ(At(68 + 17, 13 + 16), 0x100000u + c.day) << "the day";
    EXPECT_EQ(At(105 + 20, 28 + 10), 0x100000u + c.weekday) << "the weekday";
  }
  EXPECT_EQ(At(310, 210), 0xABCDEFu);
  // Next frame the sprites put the scene back; a pointer outside the screen is not drawn.
  platform.SetCursor(900, 200);
  g.StepFrame(50);
  EXPECT_NE(At(310, 210), 0xABCDEFu);
  EXPECT_NE(At(7 + 30, 13 + 18), 0x100000u + 1);
}

}  // namespace
