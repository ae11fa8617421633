#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "config/CRunOptions.h"
#include "effects/CEffectManager.h"
#include "engine/CStage.h"
#include "platform/CInputState.h"
#include "platform/CMessages.h"
#include "screens/CMode.h"
#include "script/CGameCalendar.h"
#include "graphics/CBackBuffer.h"
#include "tests/support/GameFixture.h"
#include "tests/support/ScriptProject.h"

namespace {

// A screen that records what the engine does with it.
class ProbeMode : public CMode {
 public:
  ProbeMode(const SScreenServices& services, int number, int result) : CMode(services), result(result) {
    m_modeNumber = number;
  }
  int Compute() override {
    ++computes;
    return result;
  }
  void Draw() override { ++draws; }
  void OnEnter() override { ++enters; }
  int result, computes = 0, draws = 0, enters = 0;
};

using EngineTest = GameFixture;

TEST_F(EngineTest, SystemVariablesComeFromTheSystemFileAndGoBackOnClose) {
  systemFile.SetSystemVar(0, 11);
  systemFile.SetSystemVar(99, 12);
  CEngine& g = MakeGame();
  EXPECT_TRUE(platform.Boxes().empty()) << "a complete data tree starts without a message";
  EXPECT_EQ(g.Variables().Get(200), 11);
  EXPECT_EQ(g.Variables().Get(299), 12);
  g.Variables().Set(250, 77);
  g.Variables().Set(300, 5);
  g.Stage().Effects().AttachPicture(5, 5);
  ASSERT_TRUE(g.Stage().Effects().Layer(5)->Active());
  g.Story().StartGame(false);
  EXPECT_EQ(g.Variables().Get(250), 77);  // system variables survive a new game
  EXPECT_EQ(g.Variables().Get(300), 0);
  EXPECT_FALSE(g.Stage().Effects().Layer(5)->Active()) << "a new game starts on an empty scene";
  g.PrepareClose();
  EXPECT_EQ(systemFile.GetSystemVar(50), 77);
  EXPECT_TRUE(g.IsClosing());
}

TEST_F(EngineTest, WheelIsIgnoredForTwoFramesAfterAWindowSwitch) {
  CEngine& g = MakeGame();
  g.Window().SwitchToFullScreen();
  EXPECT_TRUE(platform.IsFullScreen());
  EXPECT_EQ(g.Settings().Get(ESetting::kFullScreen), 1);
  for (int frame = 0; frame < 3; ++frame) {
    Send(WM_MOUSEWHEEL, static_cast<WPARAM>(120) << 16, 0);
    g.InputHandler().ReadMouse();
    EXPECT_EQ(g.Input().GetWheel(), frame < 2 ? 0 : 1) << "frame " << frame;
    g.StepFrame(50);
  }
  g.Window().ToggleFullScreen();
  EXPECT_FALSE(platform.IsFullScreen());
  Send(WM_SIZE, SIZE_MAXIMIZED, 0);  // maximising switches to full screen
  EXPECT_TRUE(platform.IsFullScreen());
}

TEST_F(EngineTest, DebugPanelPagesRowsAndValues) {
  data.Write("debug666.txt", "");
  CEngine& g = MakeGame();
  ASSERT_TRUE(g.Debug().IsOn());
  EXPECT_EQ(g.Debug().FirstVariable(), 0);
  Key(VK_PRIOR);  // from the first page to the last full page
  EXPECT_EQ(g.Debug().FirstVariable(), 980);
  Key(VK_NEXT);
  EXPECT_EQ(g.Debug().FirstVariable(), 0);
  Key(VK_UP);
  EXPECT_EQ(g.Debug().SelectedRow(), 19);
  Key(VK_DOWN);
  EXPECT_EQ(g.Debug().SelectedRow(), 0);
  Key(VK_RIGHT);
  EXPECT_EQ(g.Variables().Stored(0), 1);
  Send(WM_KEYDOWN, VK_SHIFT, 1);
  Key(VK_LEFT);
  EXPECT_EQ(g.Variables().Stored(0), -10);
  Send(WM_KEYDOWN, VK_CONTROL, 1);
  Key(VK_RIGHT);
  EXPECT_EQ(g.Variables().Stored(0), 101);

  // Each row shows its variable's number: on a page of unnamed variables that are all 0, two
  // rows still read differently.
  for (int i = 0; i < 25; ++i) Key(VK_NEXT);
  ASSERT_EQ(g.Debug().FirstVariable(), 500);
  CBackBuffer::ClearScreen(0, 0, 0);
  g.Debug().Draw(&g.TextPrinter());
  auto row = [](int i) {
    std::vector<std::uint32_t> px;
    for (int y = 16 + 20 * i; y < 36 + 20 * i; ++y)
      for (int x = 381; x < 800; ++x) px.push_back(CBackBuffer::Pixels()[y * CBackBuffer::Width() + x]);
    return px;
  };
  EXPECT_NE(row(0), std::vector<std::uint32_t>(row(0).size(), 0u)) << "the row is drawn";
  EXPECT_NE(row(0), row(1));
}

TEST_F(EngineTest, ModeSwitchRules) {
  CEngine& g = MakeGame();
  auto* logo = new ProbeMode(g.ScreenServices(), 2, -1);
  g.Modes().Install(2, std::unique_ptr<CMode>(logo));
  // Frame 1: the "nothing" screen fills with its colour and hands over to its next mode.
  g.StepFrame(50);
  EXPECT_EQ(g.Modes().Current(), 2);
  EXPECT_EQ(logo->enters, 1);
  EXPECT_EQ(CBackBuffer::Pixels()[0], 0x000A141Eu);
  // A screen returning its own number is entered again.
  logo->result = 2;
  g.StepFrame(50);
  EXPECT_EQ(logo->enters, 2);
  // Numbers of 100 and more are ignored.
  logo->result = 300;
  g.StepFrame(50);
  EXPECT_EQ(g.Modes().Current(), 2);
  EXPECT_EQ(logo->enters, 2);
  // Leaving the logo zeroes the pacing; a number without a screen becomes current and is idle.
  g.Pacer().TimeAdvance(400);
  logo->result = 40;
  g.StepFrame(50);
  EXPECT_EQ(g.Modes().Current(), 40);
  EXPECT_EQ(g.Pacer().LagAccumulator(), 0);
  const int computes = logo->computes;
  g.StepFrame(50);
  EXPECT_EQ(logo->computes, computes);
}

TEST_F(EngineTest, TheEndOfTheStoryKeepsTheSystemVariablesAndGoesToTheTitle) {
  CEngine& g = MakeGame();
  g.Variables().Set(201, 9);
  g.Commands().EndGame();
  EXPECT_EQ(systemFile.GetSystemVar(1), 9);
  EXPECT_TRUE(save.Exists("sysfile.sav"));
  EXPECT_EQ(g.Modes().Next(), kModeTitle);
}

TEST_F(EngineTest, AGameCommandOpensItsScreenOrLetsTheStoryGoOn) {
  // Mode 60 stands for a game command's screen this game lacks.
  constexpr int kMissing = 60;
  CEngine& g = MakeGame();
  EXPECT_TRUE(g.Commands().OpenGameScreen(0, kMissing)) << "no screen: the story goes on";
  EXPECT_EQ(g.Commands().UnbuiltCommandCount(0), 1);
  EXPECT_EQ(g.Modes().Next(), -1);
  g.Modes().Install(kMissing, std::make_unique<ProbeMode>(g.ScreenServices(), kMissing, -1));
  EXPECT_FALSE(g.Commands().OpenGameScreen(0, kMissing));
  EXPECT_EQ(g.Modes().Next(), kMissing);
  EXPECT_EQ(g.Commands().UnbuiltCommandCount(0), 1);
  // The game's own screens are there.
  for (int mode : {kModeSelectPlace, kModePrintCalendar, kModeBattle, kModeBreeding})
    EXPECT_TRUE(g.Modes().HasScreen(mode)) << mode;
}

// A story script damaged on disk (cut short, or garbled after its header): the player is told
// once which script cannot run, however often the story comes back to it, and the program goes on.
class DamagedScriptTest : public GameFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(DamagedScriptTest, IsToldOnceAndTheProgramGoesOn) {
  ASSERT_TRUE(CompileProject(data, {{"orvalle.orp", std::string("script sys\nscript day01\n") + kBaseProjectDeclarations},
                                    {"sys.ors", "load day01\nyield\n"},
                                    {"day01.ors", ": \"one\"\n: \"two\"\nyield\n"}}));
  std::string bytes = data.Read("spt/day01.spt");
  ASSERT_GT(bytes.size(), 64u);
  if (GetParam())
    bytes.resize(7);
  else
    for (size_t i = 40; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xa5);
  data.Write("spt/day01.spt", bytes);
  CEngine& g = MakeGame();
  g.Story().StartNewGameAtBoot();
  for (int frame = 0; frame < 5; ++frame) {
    g.Runner().SetRunning(1);
    g.StepFrame(50);
  }
  int told = 0;
  for (const auto& box : platform.Boxes()) told += box.text.find("spt\\day01.spt") != std::string::npos;
  EXPECT_EQ(told, 1);
  EXPECT_FALSE(g.IsClosing());
}

INSTANTIATE_TEST_SUITE_P(CutShortOrGarbled, DamagedScriptTest, ::testing::Bool());

// A picture the story loads that is not there: the dialog names the file and the command's source
// line, from the compiler's line table. Without a table the game can use (none, one cut short, one
// of another compile of the script) it names the script and the word number of the compiler's
// listing, as before, and a diagnostic line says why a table that is there was left aside.
TEST_F(EngineTest, AMissingPictureNamesTheSourceLine) {
  const std::string project = std::string("script sys\nscript day01\n") + kBaseProjectDeclarations;
  // The load stands on line 3; the header is 11 words and "layers reset" 3, so at word 14.
  auto compile = [&](const TempDir& into, const char* message) {
    return CompileProject(into, {{"orvalle.orp", project},
                                 {"sys.ors", "load day01\nyield\n"},
                                 {"day01.ors", std::string("layers reset\n\nlayer 3 load \"ch_nobody\"\n: \"") +
                                                   message + "\"\nyield\n"}});
  };
  TempDir other;
  ASSERT_TRUE(compile(other, "another text"));
  const struct {
    const char* what;
    std::function<void()> change;
    const char* expected;
    bool told;  // a diagnostic line says the table was not used
  } cases[] = {
      {"the compiler's table", [] {}, "ch\\ch_nobody (day01.ors:3)", false},
      {"no table", [&] { std::filesystem::remove(data / "spt/day01.lin"); }, "ch\\ch_nobody (spt\\day01.spt, at 000014)",
       false},
      {"a table cut short",
       [&] {
         const std::string table = data.Read("spt/day01.lin");
         data.Write("spt/day01.lin", table.substr(0, table.size() - 1));
       },
       "ch\\ch_nobody (spt\\day01.spt, at 000014)", true},
      {"a table of another compile", [&] { data.Write("spt/day01.lin", other.Read("spt/day01.lin")); },
       "ch\\ch_nobody (spt\\day01.spt, at 000014)", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    game.reset();
    platform.ClearRecords();
    ASSERT_TRUE(compile(data, "one"));
    c.change();
    CEngine& g = MakeGame();
    g.Story().StartNewGameAtBoot();
    for (int frame = 0; frame < 3; ++frame) {
      g.Runner().SetRunning(1);
      g.StepFrame(50);
    }
    ASSERT_EQ(platform.Boxes().size(), 1u);
    EXPECT_EQ(platform.Boxes()[0].caption, "SystemCommand LOADDWQ ERROR");
    EXPECT_EQ(platform.Boxes()[0].text, c.expected);
    const auto& lines = platform.DebugLines();
    const bool told = std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
      return l.find("spt\\day01.lin: line table not used") != std::string::npos;
    });
    EXPECT_EQ(told, c.told);
  }
}

// A sound, voice or music piece a script asks for that cannot be played is told on a diagnostic
// line (--verbose) with the command's source line, once for each command; the player hears
// nothing, as before.
TEST_F(EngineTest, SoundsThatCannotBePlayedNameTheSourceLine) {
  ASSERT_TRUE(CompileProject(data, {{"orvalle.orp", std::string("script sys\nscript day01\n") + kBaseProjectDeclarations},
                                    {"sys.ors", "load day01\nyield\n"},
                                    {"day01.ors", "se 0\nvoice \"zz0001\"\nbgm 0\nse 5\nlabel again\nse 0\n: \"one\"\n"
                                                  "call again\nyield\n"}}));
  CEngine& g = MakeGame();
  g.Story().StartNewGameAtBoot();
  for (int frame = 0; frame < 6; ++frame) {
    g.Runner().SetRunning(1);
    g.StepFrame(50);
  }
  std::vector<std::string> told;
  for (const std::string& line : platform.DebugLines())
    if (line.find("(day01.ors:") != std::string::npos) told.push_back(line);
  EXPECT_EQ(told, std::vector<std::string>({
                      "sound vaw\\se\\x.vaw cannot be played (day01.ors:1)",
                      "voice zz0001 cannot be played (day01.ors:2)",
                      "music bgm\\x.mid cannot be played (day01.ors:3)",
                      "sound 5: kvrdir\\selist.txt has no row 5 (day01.ors:4)",
                      "sound vaw\\se\\x.vaw cannot be played (day01.ors:6)",
                  }));
}

// Quitting asks once while a story runs (the window's close button, F9), and the answer counts;
// at the title, in a menu opened from it, or headless, the program closes without asking.
TEST_F(EngineTest, QuittingAsksOnlyWhileAStoryRuns) {
  CEngine& g = MakeGame();
  const struct {
    int mode, caller;
    bool asks;
  } cases[] = {{kModePrintMessage, 0, true},  {kModeSelectMessage, 0, true}, {kModeBattle, 0, true},
               {kModeSave, kModePrintMessage, true}, {kModeTitle, 0, false},  {kModeConfig, kModeTitle, false},
               {kModeLoad, kModeTitle, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    if (c.caller) g.Modes().SetModeParam(c.mode, c.caller);
    g.Modes().SetCurrent(c.mode);
    EXPECT_EQ(g.IsStoryInProgress(), c.asks);
    for (const int answer : {IDNO, IDYES}) {
      platform.SetAnswer(answer);
      const size_t before = platform.Boxes().size();
      EXPECT_EQ(g.ConfirmQuit(), !c.asks || answer == IDYES);
      EXPECT_EQ(platform.Boxes().size() - before, c.asks ? 1u : 0u);
    }
  }
  CRunOptions::Get().headless = true;
  g.Modes().SetCurrent(kModePrintMessage);
  platform.SetAnswer(IDNO);
  EXPECT_TRUE(g.ConfirmQuit()) << "headless never asks";
  CRunOptions::Get().headless = false;
}

TEST_F(EngineTest, NothingScreenCanSkipTheLogo) {
  data.Write("init/nothing.xtx", "nextMode 4");
  CEngine& g = MakeGame();
  g.StepFrame(50);
  EXPECT_EQ(g.Modes().Current(), 4);
  EXPECT_EQ(CBackBuffer::Pixels()[799 * 600], 0x00FFFFFFu);  // default colour is white
}

TEST_F(EngineTest, MissingSettingsFileIsNoticedOnceWithoutADialogAndDefaultsHold) {
  std::remove((data / "init/nothing.xtx").c_str());
  CEngine& g = MakeGame();
  EXPECT_TRUE(platform.Boxes().empty());
  ASSERT_EQ(platform.Notices().size(), 1u);
  EXPECT_NE(platform.Notices()[0].find("init\\nothing.xtx"), std::string::npos);
  g.StepFrame(50);
  EXPECT_EQ(g.Modes().Current(), 2);
  EXPECT_TRUE(platform.Boxes().empty());
  EXPECT_EQ(platform.Notices().size(), 1u);
}

TEST_F(EngineTest, MissingVariableNamesAreNamedInOneNotice) {
  data.Write("kvrdir/var.txt", "rnd week holiday date");
  MakeGame();
  EXPECT_TRUE(platform.Boxes().empty());
  ASSERT_EQ(platform.Notices().size(), 1u);
  EXPECT_EQ(Utf8FromSjis(platform.Notices()[0]),
            "見つからないものがありますが、既定の値で続けます: 変数 イージーモードフラグ, 残り日数, 残り日数表示, オプションオフ");
}

TEST_F(EngineTest, MissingPartsAreNoticedInTheUsersLanguage) {
  SetLanguage(ELanguage::kEnglish);
  data.Write("kvrdir/var.txt", SjisFromUtf8("rnd week holiday date 残り日数 残り日数表示 オプションオフ"));
  std::remove((data / "kvrdir/selist.txt").c_str());
  MakeGame();
  SetLanguage(ELanguage::kJapanese);
  ASSERT_EQ(platform.Notices().size(), 1u);
  EXPECT_EQ(Utf8FromSjis(platform.Notices()[0]),
            "Some optional parts of the game are missing; it goes on with defaults: files kvrdir\\selist.txt; "
            "variables イージーモードフラグ");
}

TEST_F(EngineTest, DataErrorsGetADialogEachAndMissingPartsOneNotice) {
  // The scene table first, then the lists in reading order with the computed variables right
  // after var.txt, then the game's variables, then the screens' files in the order they are built.
  std::remove((data / "kvrdir/scene.dat").c_str());
  data.Write("kvrdir/var.txt", SjisFromUtf8("week holiday date 残り日数 残り日数表示 オプションオフ"));
  std::remove((data / "kvrdir/selist.txt").c_str());
  data.Write("kvrdir/cglist05.txt", "cg1 " + std::string(64, 'x'));
  std::remove((data / "init/nothing.xtx").c_str());
  std::remove((data / "kvrdir/namecol.txt").c_str());
  MakeGame();
  // Real errors get a dialog each; what is only missing is named in one notice after them.
  std::vector<std::string> boxes;
  for (const auto& b : platform.Boxes()) {
    EXPECT_EQ(b.type, static_cast<unsigned>(MB_OK));
    boxes.push_back(Utf8FromSjis(b.caption) + ": " + Utf8FromSjis(b.text));
  }
  EXPECT_EQ(boxes, (std::vector<std::string>{"ERROR: kvrdir\\scene.datがみつからにゃいよ",
                                             "ERROR: 変数の長さに問題がありますにゃ"}));
  ASSERT_EQ(platform.Notices().size(), 1u);
  EXPECT_EQ(Utf8FromSjis(platform.Notices()[0]),
            "見つからないものがありますが、既定の値で続けます: ファイル kvrdir\\selist.txt, init\\nothing.xtx, "
            "kvrdir\\namecol.txt; 変数 rnd, イージーモードフラグ");
}

// What an author wrote that the game would pass over in silence is told at start, by file and
// line, in the one notice: no dialog, and nothing more while the game runs.
TEST_F(EngineTest, LayoutMistakesAreToldOnceByFileAndLine) {
  data.Write("init/title.xtx", "menuPrintX 560\nmenuPritnX 300\n");
  data.Write("kvrdir/bgmlist.txt", SjisFromUtf8("title タイトル\r\nday\r\nnight 夜\r\n"));
  data.Write("kvrdir/namecol.txt", SjisFromUtf8("アキ 255 2OO 200\n"));
  data.Write("init/Breeding.xtx", SjisFromUtf8("desc0_0 ハナバチ\ndesc0_3 x\n"));
  SetLanguage(ELanguage::kEnglish);
  CEngine& g = MakeGame();
  SetLanguage(ELanguage::kJapanese);
  EXPECT_TRUE(platform.Boxes().empty());
  ASSERT_EQ(platform.Notices().size(), 1u);
  const std::string notice = Utf8FromSjis(platform.Notices()[0]);
  EXPECT_EQ(notice.find("The layout files and lists hold what the game does not read; it goes on with defaults:\n"), 0u)
      << notice;
  for (const char* note : {"\nkvrdir\\bgmlist.txt:2: this line leaves a row unfinished (1 cell; a row is 2: a file name and a title)",
                           "\ninit\\title.xtx:2: unknown key 'menuPritnX' (did you mean 'menuPrintX'?)",
                           "\nkvrdir\\namecol.txt:1: '2OO' is not a colour level 0..255 (the green of 'アキ')",
                           "\ninit\\Breeding.xtx:2: key 'desc0_3' is beyond the numbers the screen reads (0..11 and 0..2)"})
    EXPECT_NE(notice.find(note), std::string::npos) << note << "\n" << notice;
  for (int frame = 0; frame < 40; ++frame) g.StepFrame(50);
  EXPECT_EQ(platform.Notices().size(), 1u);
  EXPECT_TRUE(platform.Boxes().empty());
}

// Every key a screen reads is one the layout checks know, or a key the game uses would be told to
// the author as a mistake. The layouts switch every optional part on, so that each key is read.
TEST_F(EngineTest, EveryKeyTheScreensReadIsOneTheLayoutChecksKnow) {
  data.Write("init/logo.xtx",
             "logoNumber 2 useCustomBGColorFlag 1 useCustomFileFlag 1 useCustomSkipFlag 1 useCustomTimeFlag 1 "
             "useCustomColorFlag 1");
  data.Write("init/Config.xtx",
             "radioButtonCustomFlag 1 voiceCutButtonFlag 1 voiceCutButtonNumber 2 voiceCheckBoxCustomFlag 1 "
             "autoSpeedPrintX 1 autoSpeedPrintY 1");
  data.Write("init/PrintMessage.xtx", "customMessageSpeed 1");
  MakeGame();
  int read = 0;
  for (const std::string& line : platform.DebugLines()) {
    read += line.find("layout:") == 0;
    EXPECT_EQ(line.find("which the layout checks do not know"), std::string::npos) << line;
  }
  EXPECT_EQ(read, 0);
  EXPECT_TRUE(platform.Notices().empty());
}

}  // namespace
