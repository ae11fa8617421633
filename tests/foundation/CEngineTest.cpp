#include <gtest/gtest.h>

#include "engine/CInputState.h"
#include "engine/CMode.h"
#include "game/CGameCalendar.h"
#include "graphics/CBackBuffer.h"
#include "tests/support/GameFixture.h"

namespace {

// A screen that records what the engine does with it.
class ProbeMode : public CMode {
 public:
  ProbeMode(CEngine* engine, int number, int result) : CMode(engine), result(result) { m_modeNumber = number; }
  int Compute() override {
    ++computes;
    return result;
  }
  void Draw() override { ++draws; }
  void OnEnter() override { ++enters; }
  int result, computes = 0, draws = 0, enters = 0;
};

using EngineTest = GameFixture;

TEST_F(EngineTest, VariablesAndConstants) {
  CGame& g = MakeGame();
  EXPECT_TRUE(platform.Boxes().empty()) << platform.Boxes()[0].caption;
  EXPECT_EQ(g.GetVar(-1), 32767);  // bit 0x8000 set: a constant
  EXPECT_EQ(g.GetVar(0x8000 | 12), 12);
  EXPECT_EQ(g.GetVar(1000), 0);
  g.SetVar(-1, 5);
  g.SetVar(1000, 5);
  g.SetVar(999, -7);
  EXPECT_EQ(g.GetVar(999), -7);
  // date starts at 1 January, a Saturday (weekday 6, so a holiday too).
  EXPECT_EQ(g.GetVar(3), 101);
  EXPECT_EQ(g.EvalVar(1), 6);
  EXPECT_EQ(g.EvalVar(2), 1);
  g.SetVar(3, 102);  // Sunday 2 January
  EXPECT_EQ(g.EvalVar(1), 0);
  g.SetVar(3, 103);  // Monday, no holiday
  EXPECT_EQ(g.EvalVar(2), 0);
  g.SetVar(3, 110);  // Monday 10 January is in the holiday table
  EXPECT_EQ(g.EvalVar(2), 1);
  for (int i = 0; i < 50; ++i) {
    int r = g.EvalVar(0);
    EXPECT_GE(r, 0);
    EXPECT_LT(r, 10000);
  }
  EXPECT_EQ(g.GetVar(0), 0);  // read plainly, "rnd" is just a stored variable
}

TEST_F(EngineTest, SystemVariablesComeFromTheSystemFileAndGoBackOnClose) {
  systemFile.SetSystemVar(0, 11);
  systemFile.SetSystemVar(99, 12);
  CGame& g = MakeGame();
  EXPECT_EQ(g.GetVar(200), 11);
  EXPECT_EQ(g.GetVar(299), 12);
  g.SetVar(250, 77);
  g.SetVar(300, 5);
  g.StartGame(0, 0);
  EXPECT_EQ(g.GetVar(250), 77);  // system variables survive a new game
  EXPECT_EQ(g.GetVar(300), 0);
  g.PrepareClose();
  EXPECT_EQ(systemFile.GetSystemVar(50), 77);
  EXPECT_TRUE(g.IsClosing());
}

TEST_F(EngineTest, TimeAdvanceAndCatchUp) {
  CGame& g = MakeGame();
  g.TimeAdvance(30);
  EXPECT_EQ(g.LagAccumulator(), 0);
  EXPECT_EQ(g.GetLag(), 0);
  g.TimeAdvance(180);
  EXPECT_EQ(g.LagAccumulator(), 130);
  EXPECT_EQ(g.GetLag(), 100);
  g.CountCatchUp();  // two late steps taken
  EXPECT_EQ(g.LagAccumulator(), 30);
  EXPECT_EQ(g.GetLag(), 0);

  // After a pacing reset the accumulator is held below one step for two frames.
  g.ResetMessagePacing();
  g.TimeAdvance(180);
  EXPECT_EQ(g.LagAccumulator(), 49);
  g.TimeAdvance(180);
  EXPECT_EQ(g.LagAccumulator(), 49);
  g.TimeAdvance(180);
  EXPECT_EQ(g.LagAccumulator(), 179);
  EXPECT_EQ(g.GetLag(), 100);

  // With catch-up switched off the lag stays where it was.
  systemFile.SetInt(CSystemFile::kNoCatchUp, 1);
  g.ResetMessagePacing();
  g.TimeAdvance(500);
  EXPECT_EQ(g.GetLag(), 0);
}

TEST_F(EngineTest, KeyTable) {
  CGame& g = MakeGame();
  struct Case {
    int vk, code;
  } cases[] = {{VK_RETURN, 13}, {VK_SPACE, 32},    {VK_PRIOR, 27},  {VK_INSERT, 27}, {VK_NEXT, 26},
               {VK_DELETE, 26}, {VK_END, 90},      {'Z', 90},       {VK_LEFT, 28},   {VK_NUMPAD4, 28},
               {VK_RIGHT, 29},  {VK_NUMPAD6, 29},  {VK_UP, 30},     {VK_NUMPAD8, 30}, {VK_DOWN, 31},
               {VK_NUMPAD2, 31}, {'A', 65},        {'C', 67},       {'H', 72},       {'L', 76},
               {'M', 77},       {'O', 79},         {'S', 83}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.vk);
    Key(c.vk);  // down and up within one frame still counts
    EXPECT_EQ(g.IsKeyPressed(c.code), 1);
    g.ClearKeys();
    EXPECT_EQ(g.IsKeyPressed(c.code), 0);
  }
  Key('B');
  EXPECT_EQ(g.IsKeyPressed('B'), 0);  // not in the table
}

TEST_F(EngineTest, ShiftTogglesSkippingAndCtrlHoldsIt) {
  CGame& g = MakeGame();
  Send(WM_KEYDOWN, VK_SHIFT, 1);
  EXPECT_EQ(g.IsSkipping(), 1);
  EXPECT_EQ(g.IsKeyPressed(16), 1);
  Send(WM_KEYDOWN, VK_SHIFT, 0x40000001);  // auto-repeat while held changes nothing
  EXPECT_EQ(g.IsSkipping(), 1);
  g.ClearKeys();
  EXPECT_EQ(g.IsKeyPressed(16), 1);  // Shift held outlives the frame
  Send(WM_KEYUP, VK_SHIFT, 0);
  EXPECT_EQ(g.IsKeyPressed(16), 0);
  Key(VK_SHIFT);
  EXPECT_EQ(g.IsSkipping(), 0);
  Send(WM_KEYDOWN, VK_CONTROL, 1);
  EXPECT_EQ(g.IsSkipping(), 1);
  Send(WM_KEYUP, VK_CONTROL, 0);
  EXPECT_EQ(g.IsSkipping(), 0);
}

TEST_F(EngineTest, ArrowsStepTheWheelOncePerFrame) {
  CGame& g = MakeGame();
  Send(WM_KEYDOWN, VK_UP, 1);
  Send(WM_KEYDOWN, VK_UP, 0x40000001);
  g.ReadMouse();
  EXPECT_EQ(g.GetInput()->GetWheel(), 1);
  EXPECT_EQ(g.WheelDelta(), 120);
  g.StepFrame(50);  // the frame ends the wheel event
  g.ReadMouse();
  EXPECT_EQ(g.GetInput()->GetWheel(), 0);
  Send(WM_KEYDOWN, VK_DOWN, 1);
  g.ReadMouse();
  EXPECT_EQ(g.GetInput()->GetWheel(), -1);
}

TEST_F(EngineTest, WheelIsIgnoredForTwoFramesAfterAWindowSwitch) {
  CGame& g = MakeGame();
  g.SwitchToFullScreen();
  EXPECT_TRUE(platform.IsFullScreen());
  EXPECT_EQ(g.GetSetting(CEngine::kSettingFullScreen), 1);
  for (int frame = 0; frame < 3; ++frame) {
    Send(WM_MOUSEWHEEL, static_cast<WPARAM>(120) << 16, 0);
    g.ReadMouse();
    EXPECT_EQ(g.GetInput()->GetWheel(), frame < 2 ? 0 : 1) << "frame " << frame;
    g.StepFrame(50);
  }
  g.ToggleFullScreen();
  EXPECT_FALSE(platform.IsFullScreen());
  Send(WM_SIZE, SIZE_MAXIMIZED, 0);  // maximising switches to full screen
  EXPECT_TRUE(platform.IsFullScreen());
}

TEST_F(EngineTest, AClickBetweenFramesIsStillAPress) {
  CGame& g = MakeGame();
  g.StepFrame(50);  // buttons held through start-up do not count; one frame clears that
  platform.SetCursor(100, 200);
  Send(WM_MOUSEMOVE, 0, MakeLParam(100, 200));
  Send(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(100, 200));
  Send(WM_LBUTTONUP, 0, MakeLParam(100, 200));
  g.ReadMouse();
  EXPECT_EQ(g.GetInput()->WentDown(0), 1);
  EXPECT_EQ(g.GetInput()->X(), 100);
  EXPECT_EQ(g.GetInput()->Y(), 200);
  g.GetInput()->EndInputFrame();
  g.ReadMouse();
  EXPECT_EQ(g.GetInput()->WentDown(0), 0);
  EXPECT_EQ(g.GetInput()->IsHeld(0), 0);  // released again: the next quick click is a press too
  g.GetInput()->EndInputFrame();
  Send(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(100, 200));
  Send(WM_LBUTTONUP, 0, MakeLParam(100, 200));
  g.ReadMouse();
  EXPECT_EQ(g.GetInput()->WentDown(0), 1);
  // A move that carries a newly held button is a press as well.
  Send(WM_MOUSEMOVE, MK_RBUTTON, MakeLParam(5, 5));
  g.GetInput()->SetHeld(1, 0);
  g.ReadMouse();
  EXPECT_EQ(g.GetInput()->WentDown(1), 1);
}

TEST_F(EngineTest, DebugPanelPagesRowsAndValues) {
  data.Write("debug666.txt", "");
  CGame& g = MakeGame();
  ASSERT_TRUE(g.IsDebugPanelOn());
  EXPECT_EQ(g.DebugFirstVariable(), 300);
  for (int i = 0; i < 15; ++i) Key(VK_PRIOR);
  EXPECT_EQ(g.DebugFirstVariable(), 0);
  Key(VK_PRIOR);  // from the first page to the last full page
  EXPECT_EQ(g.DebugFirstVariable(), 980);
  Key(VK_NEXT);
  EXPECT_EQ(g.DebugFirstVariable(), 0);
  Key(VK_UP);
  EXPECT_EQ(g.DebugSelectedRow(), 19);
  Key(VK_DOWN);
  EXPECT_EQ(g.DebugSelectedRow(), 0);
  Key(VK_RIGHT);
  EXPECT_EQ(g.StoredVar(0), 1);
  Send(WM_KEYDOWN, VK_SHIFT, 1);
  Key(VK_LEFT);
  EXPECT_EQ(g.StoredVar(0), -10);
  Send(WM_KEYDOWN, VK_CONTROL, 1);
  Key(VK_RIGHT);
  EXPECT_EQ(g.StoredVar(0), 101);
}

TEST_F(EngineTest, ModeSwitchRules) {
  CGame& g = MakeGame();
  auto* logo = new ProbeMode(&g, 2, -1);
  g.InstallMode(2, std::unique_ptr<CMode>(logo));
  // Frame 1: the "nothing" screen fills with its colour and hands over to its next mode.
  g.StepFrame(50);
  EXPECT_EQ(g.CurrentMode(), 2);
  EXPECT_EQ(logo->enters, 1);
  EXPECT_EQ(CBackBuffer::Pixels()[0], 0x000A141Eu);
  // A screen returning its own number is entered again.
  logo->result = 2;
  g.StepFrame(50);
  EXPECT_EQ(logo->enters, 2);
  // Numbers of 100 and more are ignored.
  logo->result = 300;
  g.StepFrame(50);
  EXPECT_EQ(g.CurrentMode(), 2);
  EXPECT_EQ(logo->enters, 2);
  // Leaving the logo zeroes the pacing; a number without a screen becomes current and is idle.
  g.TimeAdvance(400);
  logo->result = 40;
  g.StepFrame(50);
  EXPECT_EQ(g.CurrentMode(), 40);
  EXPECT_EQ(g.LagAccumulator(), 0);
  const int computes = logo->computes;
  g.StepFrame(50);
  EXPECT_EQ(logo->computes, computes);
}

TEST_F(EngineTest, NothingScreenCanSkipTheLogo) {
  data.Write("init/nothing.xtx", "nextMode 4");
  CGame& g = MakeGame();
  g.StepFrame(50);
  EXPECT_EQ(g.CurrentMode(), 4);
  EXPECT_EQ(CBackBuffer::Pixels()[799 * 600], 0x00FFFFFFu);  // default colour is white
}

TEST_F(EngineTest, MissingSettingsFileIsReportedOnceAndDefaultsHold) {
  std::remove((data / "init/nothing.xtx").c_str());
  CGame& g = MakeGame();
  ASSERT_EQ(platform.Boxes().size(), 1u);
  EXPECT_EQ(platform.Boxes()[0].text, "init\\nothing.xtx");
  g.StepFrame(50);
  EXPECT_EQ(g.CurrentMode(), 2);
  EXPECT_EQ(platform.Boxes().size(), 1u);
}

TEST_F(EngineTest, MissingVariableNamesAreReported) {
  data.Write("kvrdir/var.txt", "rnd week holiday date");
  MakeGame();
  std::vector<std::string> missing;
  for (const auto& b : platform.Boxes())
    if (b.caption == "var not found") missing.push_back(Utf8FromSjis(b.text));
  EXPECT_EQ(missing, (std::vector<std::string>{"イージーモードフラグ", "残り日数", "残り日数表示", "オプションオフ"}));
}

TEST_F(EngineTest, CompletionPercentages) {
  data.Write("kvrdir/cglist01.txt", "a b c");
  std::string many;
  for (int i = 0; i < 200; ++i) many += "cg" + std::to_string(i) + " ";
  data.Write("kvrdir/cglist02.txt", many);
  CGame& g = MakeGame();
  EXPECT_EQ(g.CgGroupCompletion(0), 0);
  systemFile.SetCgBit(0, 1);
  EXPECT_EQ(g.CgGroupCompletion(0), 33);
  systemFile.SetCgBit(1, 7);
  EXPECT_EQ(g.CgGroupCompletion(1), 1);  // 0.5 % is reported as 1
  for (int i = 0; i < 128; ++i) systemFile.SetCgBit(1, i);
  EXPECT_EQ(g.CgGroupCompletion(1), 64);  // the system file holds 128 pictures per group
  EXPECT_EQ(g.GetCgName(0, 2, 0), std::string("c"));
  EXPECT_EQ(g.GetCgName(2, 2, 1), std::string("cg3"));  // "@" stripped
}

TEST_F(EngineTest, SeenPictureBrowsingWrapsAndStaysWhenNoneIsSeen) {
  CGame& g = MakeGame();
  g.SetCgGroup(0);
  g.SetCgIndex(1);
  EXPECT_EQ(g.PrevSeenCg(), 1);
  EXPECT_EQ(g.NextSeenCg(), 1);
  systemFile.SetCgBit(0, 2);
  EXPECT_EQ(g.PrevSeenCg(), 2);  // wraps backwards past 0
  systemFile.SetCgBit(0, 0);
  EXPECT_EQ(g.NextSeenCg(), 0);
}

TEST_F(EngineTest, SettingsAndVolumesFollowTheRoutes) {
  CGame& g = MakeGame();
  EXPECT_EQ(g.GetSetting(CEngine::kSettingCdMusic), 1);
  EXPECT_EQ(g.GetVolume(CEngine::kVolumeMusic), 80);  // CD level, wave route
  EXPECT_EQ(g.GetVolume(CEngine::kVolumeSound), 70);
  g.SetSetting(CEngine::kSettingDirectSound, 1);
  g.SetSetting(CEngine::kSettingCdMusic, 0);
  EXPECT_EQ(g.GetVolume(CEngine::kVolumeMusic), 30);
  EXPECT_EQ(g.GetVolume(CEngine::kVolumeVoice), 70);
  g.SetVolume(CEngine::kVolumeVoice, 45);
  EXPECT_EQ(systemFile.GetInt(CSystemFile::kDsVoiceLevel), 45);
  EXPECT_EQ(g.GetSetting(7), 0);
  g.SetSetting(7, 1);
  g.SetSetting(CEngine::kSettingMessageSpeed, 4);
  EXPECT_EQ(systemFile.GetInt(CSystemFile::kMessageSpeed), 4);
}

TEST_F(EngineTest, AdjustDateNormalisesTheDateVariable) {
  CGame& g = MakeGame();
  g.SetVar(3, 132);
  std::int32_t none[1] = {0};
  g.GameFunction(1, 0, none);  // "adjustdate" is entry 1 of function.txt
  EXPECT_EQ(g.GetVar(3), 201);
  g.SetVar(3, 230);  // February has 29 days
  g.GameFunction(1, 0, none);
  EXPECT_EQ(g.GetVar(3), 301);
  g.GameFunction(0, 0, none);  // another function leaves the date alone
  EXPECT_EQ(g.GetVar(3), 301);
}

TEST(GameCalendar, WeekdaysHolidaysAndMonthEnds) {
  EXPECT_EQ(CGameCalendar::WeekdayOf(101), 6);
  EXPECT_EQ(CGameCalendar::WeekdayOf(301), 3);
  EXPECT_EQ(CGameCalendar::WeekdayOf(1231), 0);
  EXPECT_EQ(CGameCalendar::IsHoliday(5, 4), 1);
  EXPECT_EQ(CGameCalendar::IsHoliday(12, 24), 0);
  EXPECT_EQ(CGameCalendar::NormaliseDate(1232), 1301);
  EXPECT_EQ(CGameCalendar::NormaliseDate(1301), 1301);  // past the table: left alone
  EXPECT_EQ(CGameCalendar::NormaliseDate(190), 259);    // one month per call
  EXPECT_GE(CGameCalendar::WeekdayOf(1305), 0);
}

}  // namespace
