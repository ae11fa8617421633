// The calendar page: its four stages and their fades, the remaining days' digits and where they
// stand, and dates the sheets do not cover.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "config/ModeNumbers.h"
#include "game/CCalendarMode.h"
#include "graphics/CBackBuffer.h"
#include "tests/support/FakeServices.h"
#include "tests/support/GameFixture.h"
#include "tests/support/TextTestSupport.h"

namespace {

constexpr std::uint32_t kKey = 0xFF00FF, kPage = 0x204060, kNokori = 0x30C030;
std::uint32_t MonthColour(int m) { return 0x800000u + static_cast<std::uint32_t>(m) * 0x10; }
std::uint32_t DayColour(int d) { return 0x008000u + static_cast<std::uint32_t>(d) * 0x010000; }
std::uint32_t DigitColour(int n) { return 0xE00000u + static_cast<std::uint32_t>(n) * 0x000C10; }

// A sheet of equal cells, each one colour; the top-left pixel is the key colour.
std::vector<std::uint32_t> Sheet(int cellW, int cellH, int columns, int rows, std::uint32_t (*colour)(int)) {
  std::vector<std::uint32_t> px(static_cast<std::size_t>(cellW) * columns * cellH * rows);
  const int w = cellW * columns;
  for (int y = 0; y < cellH * rows; ++y)
    for (int x = 0; x < w; ++x) px[static_cast<std::size_t>(y) * w + x] = colour((y / cellH) * columns + x / cellW);
  px[0] = kKey;
  return px;
}

class CalendarScreenTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    using text_test::WriteDwq;
    WriteDwq(data, "sys/days_bg", std::vector<std::uint32_t>(800 * 600, kPage), 800, 600, false);
    WriteDwq(data, "sys/ta_days_month", Sheet(215, 123, 12, 1, [](int i) { return MonthColour(i + 1); }), 2580, 123, false);
    WriteDwq(data, "sys/ta_days_day", Sheet(170, 124, 7, 5, [](int i) { return DayColour(i + 1); }), 1190, 620, false);
    std::vector<std::uint32_t> nokori1(54 * 40, kNokori), nokori2(30 * 40, kNokori);
    nokori1[0] = nokori2[0] = kKey;
    WriteDwq(data, "sys/ta_days_nokori1", nokori1, 54, 40, false);
    WriteDwq(data, "sys/ta_days_nokori2", nokori2, 30, 40, false);
    WriteDwq(data, "sys/ta_days_day2", Sheet(46, 52, 10, 1, DigitColour), 460, 52, false);
  }

  // Builds the game with the calendar screen on a story that counts its runs, and opens the page.
  void Open(int date, int daysLeft) {
    g = &MakeGame();
    story = std::make_unique<RecordingStory>(g->Story());
    SScreenServices services = g->ScreenServices();
    services.story = story.get();
    auto mode = std::make_unique<CCalendarMode>(services);
    screen = mode.get();
    g->Modes().Install(kModePrintCalendar, std::move(mode));
    screen->SetDate(date, daysLeft);
    g->Modes().SetNext(kModePrintCalendar);
    g->SwitchMode();
  }
  // The stage after each of n frames.
  std::vector<int> Stages(int n) {
    std::vector<int> stages;
    for (int i = 0; i < n; ++i) {
      g->StepFrame(50);
      stages.push_back(screen->Stage());
    }
    return stages;
  }
  void Click() {
    Send(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(5, 590));
    Send(WM_LBUTTONUP, 0, MakeLParam(5, 590));
  }
  static std::uint32_t Pixel(int x, int y) { return CBackBuffer::Pixels()[y * CBackBuffer::Width() + x]; }
  // Steps until the page stands still with its digits (stage 2).
  void ToStill() {
    for (int i = 0; i < 40 && screen->Stage() < 2; ++i) g->StepFrame(50);
    ASSERT_EQ(screen->Stage(), 2);
  }

  CEngine* g = nullptr;
  CCalendarMode* screen = nullptr;
  std::unique_ptr<RecordingStory> story;
};

std::vector<int> Repeat(std::vector<std::pair<int, int>> runs) {
  std::vector<int> out;
  for (auto [stage, n] : runs) out.insert(out.end(), n, stage);
  return out;
}

TEST_F(CalendarScreenTest, StagesRunTheirLengthsAndThenTheScriptRunsOn) {
  Open(412, 7);
  EXPECT_EQ(Stages(71), Repeat({{0, 9}, {1, 20}, {2, 30}, {3, 10}, {4, 2}}));
  EXPECT_EQ(story->runs, 1);
  // Black and waiting for the script; the last stage has no length to run past.
  EXPECT_EQ(Stages(50), Repeat({{4, 50}}));
  EXPECT_EQ(Pixel(400, 300), 0u);
  EXPECT_EQ(story->runs, 1);
}

TEST_F(CalendarScreenTest, WithoutRemainingDaysTheDigitStageIsSkipped) {
  Open(412, -1);
  EXPECT_EQ(Stages(50), Repeat({{0, 9}, {2, 30}, {3, 10}, {4, 1}}));
  EXPECT_EQ(story->runs, 1);
}

TEST_F(CalendarScreenTest, AClickEndsTheStageAtOnce) {
  Open(412, 12);
  Stages(3);
  Click();
  EXPECT_EQ(Stages(2), (std::vector<int>{1, 1}));  // the button is let go in between
  Click();
  g->StepFrame(50);
  EXPECT_EQ(screen->Stage(), 2);
  // Cut short, the digits still stay on the page at full strength.
  EXPECT_EQ(Pixel(392, 350), DigitColour(1));
  EXPECT_EQ(Pixel(440, 350), DigitColour(2));
}

TEST_F(CalendarScreenTest, FadesInAndOutOverBlack) {
  Open(412, -1);
  auto faded = [](int level) {
    const int t = level * 256 / 100;
    std::uint32_t r = 0;
    for (int s = 0; s < 24; s += 8) r |= (((kPage >> s) & 0xFF) * t >> 8) << s;
    return r;
  };
  g->StepFrame(50);  // fade in, frame 1
  EXPECT_EQ(Pixel(20, 580), faded(10));
  Stages(4);  // frame 5
  EXPECT_EQ(Pixel(20, 580), faded(50));
  for (int i = 0; i < 40 && screen->Stage() < 3; ++i) g->StepFrame(50);
  EXPECT_EQ(Pixel(20, 580), faded(99)) << "fade out starts held below full strength";
  Stages(3);
  EXPECT_EQ(Pixel(20, 580), faded(70));
}

TEST_F(CalendarScreenTest, RemainingDaysDigitsStandWhereTheirCountSays) {
  const std::uint32_t page = kPage;
  struct {
    int daysLeft;
    std::uint32_t at372, at396, at420;  // a pixel inside each digit place
  } const cases[] = {
      {-1, page, page, page},
      {7, page, DigitColour(7), page},
      {0, page, DigitColour(0), page},
      {12, DigitColour(1), DigitColour(1), DigitColour(2)},  // 396 lies inside the tens digit
      {150, DigitColour(9), DigitColour(9), DigitColour(9)},  // more than two digits: 99
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.daysLeft);
    Open(412, c.daysLeft);
    ToStill();
    EXPECT_EQ(Pixel(372 + 4, 350), c.at372);
    EXPECT_EQ(Pixel(396 + 40, 350), c.daysLeft >= 10 ? c.at420 : c.at396);
    EXPECT_EQ(Pixel(396 + 4, 350), c.at396);
    EXPECT_EQ(Pixel(420 + 44, 350), c.daysLeft >= 10 ? c.at420 : page);
    // The "remaining ... days" words come with the count.
    EXPECT_EQ(Pixel(312 + 20, 342 + 20), c.daysLeft >= 0 ? kNokori : page);
    EXPECT_EQ(Pixel(482 + 20, 342 + 20), c.daysLeft >= 0 ? kNokori : page);
    game.reset();
  }
}

TEST_F(CalendarScreenTest, DigitsAppearOneAfterTheOther) {
  Open(412, 12);
  for (int i = 0; i < 10; ++i) g->StepFrame(50);
  ASSERT_EQ(screen->Stage(), 1);
  for (int i = 0; i < 5; ++i) g->StepFrame(50);  // stage 1, frame 5: the tens at 50, no ones yet
  const int t = 50 * 256 / 100;
  auto blend = [t](std::uint32_t s, std::uint32_t d) {
    std::uint32_t r = 0;
    for (int sh = 0; sh < 24; sh += 8) r |= ((((s >> sh) & 0xFF) * t + ((d >> sh) & 0xFF) * (256 - t)) >> 8) << sh;
    return r;
  };
  EXPECT_EQ(Pixel(380, 350), blend(DigitColour(1), kPage));
  EXPECT_EQ(Pixel(440, 350), kPage);
  for (int i = 0; i < 10; ++i) g->StepFrame(50);  // frame 15: the tens held at 99, the ones at 50
  EXPECT_EQ(Pixel(440, 350), blend(DigitColour(2), kPage));
}

TEST_F(CalendarScreenTest, MonthsAndDaysOutsideTheSheetsAreLeftOff) {
  struct {
    int date;
    int month, day;  // the cell expected, 0 for none
  } const cases[] = {
      {412, 4, 12}, {1231, 12, 31}, {101, 1, 1},
      {1305, 1, 5},  // past December: January of the next round
      {5, 0, 5},     // month 0
      {400, 4, 0},   {432, 4, 0}, {-312, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date);
    Open(c.date, -1);
    ToStill();
    EXPECT_EQ(Pixel(172 + 100, 193 + 60), c.month ? MonthColour(c.month) : kPage);
    EXPECT_EQ(Pixel(401 + 85, 193 + 62), c.day ? DayColour(c.day) : kPage);
    game.reset();
  }
}

}  // namespace
