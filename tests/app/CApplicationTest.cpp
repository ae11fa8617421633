/*
 * Tests the application's start-up and run loop against a headless platform: the frame clock's 50
 * ms grid, refusals and warnings shown as message boxes, where the save folder and window position
 * end up, scripted input with screenshots, and command-line parsing. Each ApplicationTest compiles
 * a small game into a temporary data folder, installs the null platform, and runs CApplication
 * through PrepareFolders, OpenInputFiles and Run in that order. TearDown puts the platform and the
 * data and save roots back so later tests do not see this test's folders.
 */
#include "app/CApplication.h"
#include "app/CCommandLine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/CFrameClock.h"
#include "platform/CMessages.h"
#include "config/CRunOptions.h"
#include "platform/CDataPaths.h"
#include "platform/CFileHandle.h"
#include "platform/CNullPlatform.h"
#include "platform/CPngFile.h"
#include "platform/CTextCodec.h"
#include "save/CSystemFile.h"
#include "tests/support/DemoTree.h"
#include "tests/support/ScriptProject.h"
#include "tests/support/TempDir.h"

namespace {

TEST(FrameClock, StepsOnAFiftyMillisecondGrid) {
  CFrameClock clock;
  // BeginFrame reports the time since the previous frame began (1045 − 1000 = 45). Next then lands
  // on the grid point 1050, not on 1045.
  clock.Start(1000);
  EXPECT_FALSE(clock.IsDue(1044));
  ASSERT_TRUE(clock.IsDue(1045));  // up to 5 ms early
  EXPECT_EQ(clock.BeginFrame(1045), 45);
  EXPECT_EQ(clock.Next(), 1050u);
  // A frame starting 46 ms into its slot keeps the grid.
  ASSERT_TRUE(clock.IsDue(1096));
  // 1096 − 1045 = 51 ms since the last frame. Next stays on the grid at 1100 instead of following
  // the late start.
  EXPECT_EQ(clock.BeginFrame(1096), 51);
  EXPECT_EQ(clock.Next(), 1100u);
  // A late frame re-bases the grid at its own start; the next one reports the whole delay.
  EXPECT_EQ(clock.BeginFrame(1230), 134);
  EXPECT_EQ(clock.Next(), 1230u);
  EXPECT_FALSE(clock.IsDue(1274));
  EXPECT_EQ(clock.BeginFrame(1275), 45);
}

// Starts 16 ms below the 32-bit limit. 0xFFFFFFF0 + 45 wraps to 29, and the expectations require
// the clock to count across the wrap as 45 ms rather than as a time far in the past.
TEST(FrameClock, SurvivesTheTimerWrapping) {
  CFrameClock clock;
  clock.Start(0xFFFFFFF0u);
  ASSERT_TRUE(clock.IsDue(0xFFFFFFF0u + 45));
  EXPECT_EQ(clock.BeginFrame(0xFFFFFFF0u + 45), 45);
  EXPECT_EQ(clock.Next(), 0xFFFFFFF0u + 50);
}

class ApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallPlatform(&platform);
    // A system script that only hands back, so the folder is a game; the lists below replace
    // the ones the compiler writes.
    ASSERT_TRUE(CompileProject(data, {{"orvalle.orp", std::string("script sys\n") + kBaseProjectDeclarations},
                                      {"sys.ors", "yield\n"}}));
    // var.txt is converted from UTF-8 because its names include Japanese ones, and the game reads
    // them in its own encoding.
    data.Write("kvrdir/var.txt", SjisFromUtf8("rnd week holiday date イージーモードフラグ 残り日数 残り日数表示 オプションオフ"));
    for (const char* name :
         {"bgmlist", "systemse", "selist", "project", "charaname", "function", "command", "scenevoice"})
      data.Write(std::string("kvrdir/") + name + ".txt", "x");
    // Eleven CG lists with two-digit numbers, cglist01.txt through cglist11.txt.
    for (int g = 1; g <= 11; ++g) data.Write("kvrdir/cglist" + std::string(g < 10 ? "0" : "") + std::to_string(g) + ".txt", "x");
    // A scene table of one empty group.
    data.Write("kvrdir/scene.dat", std::string("\x0c\0\0\0\x01\0\0\0\0\0\0\0", 12));
    // The fill colour 1, 2, 3 is what ScriptedInputAndScreenshots later finds in the screenshot's
    // corners as 0x00010203.
    data.Write("init/nothing.xtx", "fillColorR 1 fillColorG 2 fillColorB 3");
    WriteScreenSettings(data);
    data.Write("init/PrintMessage.xtx", "noVoiceWait 20");
    data.Write("kvrdir/namecol.txt", "x 255 255 255");
    options.dataDir = data.path();
    options.saveDir = save.path();
    // Each run stops after three frames unless a test changes this;
    // FirstRunWarnsAboutTheSystemFileAndSavesItAtExit checks that count.
    options.frames = 3;
    options.seedGiven = true;
  }
  // Undoes the global state that SetUp and the tests change: the installed platform, and the data
  // and save roots that PrepareFolders or a test set.
  void TearDown() override {
    InstallPlatform(nullptr);
    CDataPaths::SetDataRoot(".");
    CDataPaths::SetSaveRoot("sav");
  }
  // Goes through start-up in the order the application needs: folders first, then the application
  // object, its input files, and the run. It returns Run's result and, when asked, the number of
  // frames run.
  int RunApp(long long* frames = nullptr) {
    std::string error;
    EXPECT_TRUE(CApplication::PrepareFolders(options, error)) << error;
    CApplication app(options);
    EXPECT_TRUE(app.OpenInputFiles(error)) << error;
    int result = app.Run();
    if (frames) *frames = app.FramesRun();
    return result;
  }
  // Each message box becomes "caption: text", converted back to UTF-8 so the expectations can be
  // written as plain literals.
  std::vector<std::string> Captions() const {
    std::vector<std::string> out;
    for (const auto& b : platform.Boxes()) out.push_back(Utf8FromSjis(b.caption) + ": " + Utf8FromSjis(b.text));
    return out;
  }
  CNullPlatform platform;
  TempDir data, save;
  SOptions options;
};

// Each case is refused before anything is saved: a colour depth under 16 bits, or a desktop below
// 800x600 in either dimension. 800x599 fails on height alone.
TEST_F(ApplicationTest, RefusesDesktopsThatCannotShowTheGame) {
  struct Case {
    int w, h, bits;
    const char* box;
  } cases[] = {{1024, 768, 8, "Error: 16bitカラー以上に設定してください"},
               {640, 480, 32, "Error: 画面サイズを800x600以上に設定してください"},
               {800, 599, 32, "Error: 画面サイズを800x600以上に設定してください"}};
  for (const auto& c : cases) {
    // Boxes accumulate across runs, so each case clears them before it runs.
    platform.ClearRecords();
    platform.SetDesktop(c.w, c.h, c.bits);
    EXPECT_EQ(RunApp(), 1);
    EXPECT_EQ(Captions(), std::vector<std::string>{c.box});
    EXPECT_FALSE(save.Exists("sysfile.sav"));
  }
}

// The test itself holds the lock on the save folder, so the application's own attempt fails. Once
// the lock is released, the same setup runs to the end and returns 0.
TEST_F(ApplicationTest, SecondCopyOnTheSameSaveFolderIsRefused) {
  CInstanceLock other;
  ASSERT_TRUE(other.Acquire(save.path()));
  EXPECT_EQ(RunApp(), 1);
  EXPECT_EQ(Captions(), std::vector<std::string>{"Error: 二重起動はできません"});
  other.Release();
  platform.ClearRecords();
  EXPECT_EQ(RunApp(), 0);
}

// The first run finds no sysfile.sav: it warns once, runs its three frames and writes the file on
// exit. The second run finds the file and shows no box.
TEST_F(ApplicationTest, FirstRunWarnsAboutTheSystemFileAndSavesItAtExit) {
  long long frames = 0;
  EXPECT_EQ(RunApp(&frames), 0);
  EXPECT_EQ(frames, 3);
  EXPECT_EQ(Captions(), std::vector<std::string>{"警告: システムファイル : sav\\sysfile.sav がみつかりません"});
  ASSERT_TRUE(save.Exists("sysfile.sav"));
  platform.ClearRecords();
  EXPECT_EQ(RunApp(), 0);
  EXPECT_TRUE(platform.Boxes().empty());
}

TEST_F(ApplicationTest, DamagedSystemFileIsAnnouncedOnce) {
  // A good copy to fall back on, made as the game saves it.
  CDataPaths::SetSaveRoot(save.path());
  CSystemFile good;
  good.MakeDefaults();
  ASSERT_TRUE(good.Save());
  std::filesystem::rename(save / "sysfile.sav", save / "sysfile.org.good");
  struct Case {
    bool fallback;
    const char* box;
  } cases[] = {{false, "警告: システムファイル : sav\\sysfile.sav が壊れていたので初期設定で始めます"},
               {true, "警告: システムファイル : sav\\sysfile.sav が壊れていたので sav\\sysfile.org を使います"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.box);
    platform.ClearRecords();
    save.Write("sysfile.sav", "not a system file");
    // Removing sysfile.org first keeps the cases apart. Without it the damaged file falls back to
    // defaults; with it the message names the copy.
    std::remove((save / "sysfile.org").c_str());
    if (c.fallback) std::filesystem::copy_file(save / "sysfile.org.good", save / "sysfile.org");
    EXPECT_EQ(RunApp(), 0);
    EXPECT_EQ(Captions(), std::vector<std::string>{c.box});
  }
}

TEST_F(ApplicationTest, SavedWindowPositionIsPulledOntoTheDesktop) {
  struct Case {
    int x, y, wantX, wantY;
  } cases[] = {{5000, 5000, 1024 - 806, 768 - 625}, {-40, -3, 0, 0}, {10, 20, 10, 20}};
  for (const auto& c : cases) {
    CDataPaths::SetSaveRoot(save.path());
    CSystemFile f;
    f.MakeDefaults();
    f.SetWindowPos(c.x, c.y);
    ASSERT_TRUE(f.Save());
    RunApp();
    EXPECT_EQ(platform.WindowX(), c.wantX);
    EXPECT_EQ(platform.WindowY(), c.wantY);
  }
}

// Without a frame limit a headless run ends with the game: F9 (as the title's quit, a close
// request), and the story's end, which would otherwise wait at the title for nobody.
TEST_F(ApplicationTest, WithoutAFrameLimitTheRunEndsWithTheGame) {
  options.frames = -1;
  const std::string input = save / "input.txt";
  // F9 is scripted for frame 40 and takes effect before that frame runs, so 39 frames are counted.
  save.Write("input.txt", "40 key f9\n");
  options.inputFile = input;
  long long frames = 0;
  EXPECT_EQ(RunApp(&frames), 0);
  EXPECT_EQ(frames, 39);

  // The system script is recompiled to end the game at once. With quitAtGameEnd set, the run stops
  // within a few frames instead of going back to the title.
  ASSERT_TRUE(CompileProject(data, {{"orvalle.orp", std::string("script sys\n") + kBaseProjectDeclarations},
                                    {"sys.ors", "endgame\n"}}));
  options.inputFile.clear();
  options.newGame = true;
  CRunOptions::Get().quitAtGameEnd = true;
  EXPECT_EQ(RunApp(&frames), 0);
  // CRunOptions::Get() is shared program state, so the flag is cleared right after the run for the
  // steps and tests that follow.
  CRunOptions::Get().quitAtGameEnd = false;
  EXPECT_LT(frames, 5) << "the story ended at once";
  // The same story with a limit (or in a window) goes back to the title and runs on.
  options.frames = 30;
  EXPECT_EQ(RunApp(&frames), 0);
  EXPECT_EQ(frames, 30);
}

TEST_F(ApplicationTest, ScriptedInputAndScreenshots) {
  std::string input = save / "input.txt";
  {
    CFileHandle f(std::fopen(input.c_str(), "w"));
    std::fputs("# close the window with F9 during frame 2\n2 key f9\n", f.get());
  }
  options.inputFile = input;
  options.frames = 50;
  // A screenshot of frame 1, the only frame that runs before F9 at frame 2 closes the window.
  options.screenshots.emplace_back(1, save / "first.png");
  long long frames = 0;
  EXPECT_EQ(RunApp(&frames), 0);
  EXPECT_EQ(frames, 1);  // F9 arrives before frame 2 and closes the window
  std::vector<std::uint32_t> pixels;
  std::vector<std::uint8_t> alpha;
  int w = 0, h = 0;
  ASSERT_TRUE(CPngFile::Read(save / "first.png", pixels, alpha, w, h));
  ASSERT_EQ(w, 800);
  ASSERT_EQ(h, 600);
  // Both corners hold the fill colour from init/nothing.xtx, R 1, G 2, B 3, packed as 0x00RRGGBB.
  EXPECT_EQ(pixels[0], 0x00010203u);
  EXPECT_EQ(pixels[800 * 600 - 1], 0x00010203u);
}

// Without --save-dir the saves live in the data tree's own "sav" folder, whatever its letter
// case, made when it is missing.
TEST_F(ApplicationTest, SavesGoToTheDataTreesSavFolderInAnyLetterCase) {
  // With saveDir cleared, PrepareFolders takes the save root from the data tree itself.
  options.saveDir.clear();
  std::string error;
  ASSERT_TRUE(CApplication::PrepareFolders(options, error)) << error;
  EXPECT_EQ(CDataPaths::SaveRoot(), data.path() + "/sav");
  EXPECT_TRUE(std::filesystem::is_directory(data.path() + "/sav"));
  std::filesystem::remove(data.path() + "/sav");
  // Replacing sav with SaV checks that an existing folder is found whatever its letter case,
  // rather than a second sav being made beside it.
  std::filesystem::create_directories(data.path() + "/SaV");
  ASSERT_TRUE(CApplication::PrepareFolders(options, error)) << error;
  EXPECT_EQ(CDataPaths::SaveRoot(), data.path() + "/SaV");
}

// A data folder that is missing, a file, or a folder that is not a game: one clear message, and
// nothing written there (no save folder made).
TEST_F(ApplicationTest, AFolderThatIsNotAGameIsOneClearErrorAndNothingIsWritten) {
  // notGame holds only readme.txt, so it has no spt/sys.spt.
  TempDir notGame;
  notGame.Write("readme.txt", "x");
  const struct {
    std::string dir;
    const char* says;
  } cases[] = {{data / "nowhere", "does not exist"},
               {notGame / "readme.txt", "is a file, not a game folder"},
               {notGame.path(), "is not a game folder: it has no spt/sys.spt"}};
  // English is chosen so each message can be matched on its English words.
  SetLanguage(ELanguage::kEnglish);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dir);
    options.dataDir = c.dir;
    options.saveDir.clear();
    std::string error;
    EXPECT_FALSE(CApplication::PrepareFolders(options, error));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
  // None of the three refusals may leave a save folder in the folder that is not a game.
  EXPECT_FALSE(notGame.Exists("sav"));
  // In Japanese the same message, in UTF-8 for the terminal and the dialog.
  SetLanguage(ELanguage::kJapanese);
  options.dataDir = notGame.path();
  std::string error;
  EXPECT_FALSE(CApplication::PrepareFolders(options, error));
  EXPECT_NE(error.find("はゲームのフォルダではありません"), std::string::npos) << error;
}

// Each case runs as argv after a program name. Errors are matched by prefix, and the two accepted
// spellings must give the same three values.
TEST(CommandLine, ValuesComeAttachedOrSeparateAndMistakesAreNamed) {
  const struct {
    std::vector<std::string> args;
    bool ok;
    const char* error;
  } cases[] = {
      {{"--data=games/one", "--frames=12", "--seed", "7"}, true, ""},
      {{"--data", "games/one", "--frames", "12", "--seed=7"}, true, ""},
      {{"--mute=yes"}, false, "--mute takes no value"},
      {{"--frames=many"}, false, "--frames takes a number"},
      {{"--data"}, false, "--data needs a value"},
      {{"--colour=red"}, false, "unknown option --colour"},
      {{"--quick-load", "3:121"}, false, "--quick-load takes FRAME:SLOT"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"orvalle"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    SOptions o;
    std::string error;
    // args[1], the first option, names the case when it fails.
    EXPECT_EQ(CCommandLine::Parse(static_cast<int>(argv.size()), argv.data(), o, error), c.ok) << args[1];
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    if (c.ok) {
      EXPECT_EQ(o.dataDir, "games/one");
      EXPECT_EQ(o.frames, 12);
      EXPECT_EQ(o.seed, 7u);
    }
  }
}

TEST(CommandLine, TextOutOptions) {
  // "-" is taken as the value of --text-out even though it starts with a dash.
  std::vector<std::string> args = {"orvalle", "--text-out", "-", "--speak", "--copy-lines"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  SOptions o;
  std::string error;
  ASSERT_TRUE(CCommandLine::Parse(static_cast<int>(argv.size()), argv.data(), o, error)) << error;
  EXPECT_EQ(o.textOut, "-");
  EXPECT_TRUE(o.speak);
  EXPECT_TRUE(o.copyLines);
  // An attached but empty value is refused; the earlier successful parse into o does not hide the
  // error.
  std::string empty = "--text-out=";
  char* bad[] = {args[0].data(), empty.data()};
  EXPECT_FALSE(CCommandLine::Parse(2, bad, o, error));
  EXPECT_EQ(error.rfind("--text-out takes a path", 0), 0u) << error;
}

}  // namespace
