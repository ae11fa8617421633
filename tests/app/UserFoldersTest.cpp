// The saves of a game that cannot keep them in its own folder: keyed on the game, not on where it
// lies; an older path-keyed folder is carried over. And the settings file's options under the
// command line's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/CApplication.h"
#include "app/CCommandLine.h"
#include "app/CIniOptions.h"
#include "config/CRegistry.h"
#include "platform/CDataPaths.h"
#include "platform/CMessages.h"
#include "platform/CNullPlatform.h"
#include "platform/CTextCodec.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

class UserSaveFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("XDG_DATA_HOME");
    m_hadXdg = old != nullptr;
    if (old) m_oldXdg = old;
    setenv("XDG_DATA_HOME", (home / "share").c_str(), 1);
    SetLanguage(ELanguage::kEnglish);
    CRegistry::Instance().Clear();
  }
  void TearDown() override {
    m_hadXdg ? setenv("XDG_DATA_HOME", m_oldXdg.c_str(), 1) : unsetenv("XDG_DATA_HOME");
    CRegistry::Instance().Clear();
    CDataPaths::SetDataRoot(".");
  }
  // A game at `dir` whose system script holds `script`.
  std::string FolderFor(const TempDir& where, const std::string& dir, const std::string& script,
                        const std::string& name = {}) {
    where.Write(dir + "/spt/sys.spt", script);
    CRegistry::Instance().Clear();
    if (!name.empty()) CRegistry::Instance().Set("gamename", name);
    CDataPaths::SetDataRoot(where / dir);
    return CApplication::UserSaveFolder(where / dir);
  }
  std::vector<std::string> Notices() const {
    std::vector<std::string> out;
    for (const std::string& n : CApplication::StartNotices()) out.push_back(Utf8FromSjis(n));
    return out;
  }

  TempDir home, games;
  bool m_hadXdg = false;
  std::string m_oldXdg;
};

TEST_F(UserSaveFolderTest, TheFolderFollowsTheGameNotItsPlace) {
  const std::string here = FolderFor(games, "a/game", "system script one");
  const std::string moved = FolderFor(games, "elsewhere/renamed", "system script one");
  const std::string other = FolderFor(games, "a/game2", "system script two");
  const std::string named = FolderFor(games, "a/game3", "system script one", "My Game/2");
  const std::string updated = FolderFor(games, "a/game4", "system script one, updated", "My Game/2");
  EXPECT_EQ(here, moved) << "moving or renaming the folder keeps the saves";
  EXPECT_NE(here, other) << "another game gets its own";
  EXPECT_EQ(fs::path(here).parent_path(), fs::path(home / "share/orvalle"));
  EXPECT_EQ(fs::path(here).filename().string().rfind("game-", 0), 0u) << here;
  EXPECT_EQ(fs::path(here).filename().string().size(), 5u + 16u) << "a 64-bit identity";
  // A game that names itself is its name, made safe for a file name; its update keeps the saves.
  EXPECT_EQ(fs::path(named).filename().string(), "My_Game_2");
  EXPECT_EQ(updated, named);
}

// Saves made by an older program, in a folder named after the game folder's path, are moved to
// the new name, once; when the new one exists already the old one is left alone.
TEST_F(UserSaveFolderTest, AnOlderPathKeyedFolderIsMovedOver) {
  games.Write("game/spt/sys.spt", "system script");
  const std::string data = games / "game";
  const fs::path abs = fs::weakly_canonical(data);
  char suffix[32];
  std::snprintf(suffix, sizeof suffix, "-%08zx", std::hash<std::string>{}(abs.string()) & 0xFFFFFFFFu);
  const std::string old = home / ("share/orvalle/game" + std::string(suffix));
  fs::create_directories(old);
  home.Write("share/orvalle/game" + std::string(suffix) + "/data3.sav", "slot three");

  CDataPaths::SetDataRoot(data);
  const std::string keyed = CApplication::UserSaveFolder(data);
  EXPECT_FALSE(fs::exists(old));
  ASSERT_TRUE(fs::exists(keyed + "/data3.sav"));
  EXPECT_EQ(Notices(), (std::vector<std::string>{"moved the earlier saves from " + old + " to " + keyed,
                                                  "the game's folder cannot be written to, so saves go to " + keyed}));

  fs::create_directories(old);
  EXPECT_EQ(CApplication::UserSaveFolder(data), keyed);
  EXPECT_TRUE(fs::exists(old)) << "the new folder exists: the old one is not touched";
  ASSERT_EQ(Notices().size(), 3u);
  EXPECT_EQ(Notices()[2], "the game's folder cannot be written to, so saves go to " + keyed);
}

// --demo looks beside the program for the installed demo; a build's program has none, and says
// where it looked.
TEST(InstalledDemo, DemoWithoutAnInstalledDemoNamesWhereItLooked) {
  SetLanguage(ELanguage::kEnglish);
  const std::string demo = CApplication::InstalledDemo();
  ASSERT_FALSE(demo.empty());
  EXPECT_TRUE(demo.size() > 19 && demo.compare(demo.size() - 19, 19, "/share/orvalle/demo") == 0) << demo;
  ASSERT_FALSE(fs::exists(demo));
  SOptions options;
  std::string error;
  const char* args[] = {"orvalle", "--demo"};
  ASSERT_TRUE(CCommandLine::Parse(2, const_cast<char**>(args), options, error)) << error;
  EXPECT_FALSE(CApplication::PrepareFolders(options, error));
  EXPECT_EQ(error, "the data folder " + demo + " does not exist");
  CDataPaths::SetDataRoot(".");
}

// The settings file fills in what the command line leaves out; the command line wins.
TEST(IniOptions, TheCommandLineWins) {
  CRegistry ini;
  ini.LoadText("scale = 3\nfullscreen = 1\nmute = 1\nfont = /f/ini.ttf\nsoundfont = /s/ini.sf2\n"
               "language = ja\nscreenshotdir = /pics/ini\n");
  ASSERT_TRUE(ini.Problems().empty()) << ini.Problems()[0];

  SOptions fromIni;
  CIniOptions::Apply(ini, fromIni);
  EXPECT_EQ(fromIni.scale, 3);
  EXPECT_TRUE(fromIni.fullScreen);
  EXPECT_TRUE(fromIni.mute);
  EXPECT_EQ(fromIni.fontFile, "/f/ini.ttf");
  EXPECT_EQ(fromIni.soundFont, "/s/ini.sf2");
  EXPECT_EQ(fromIni.language, "ja");
  EXPECT_EQ(fromIni.screenshotDir, "/pics/ini");

  const char* args[] = {"orvalle", "--scale", "2", "--font", "/f/cmd.ttf", "--soundfont", "/s/cmd.sf2",
                        "--lang", "en", "--screenshot-dir", "/pics/cmd"};
  SOptions fromCommandLine;
  std::string error;
  ASSERT_TRUE(CCommandLine::Parse(std::size(args), const_cast<char**>(args), fromCommandLine, error)) << error;
  CIniOptions::Apply(ini, fromCommandLine);
  EXPECT_EQ(fromCommandLine.scale, 2);
  EXPECT_EQ(fromCommandLine.fontFile, "/f/cmd.ttf");
  EXPECT_EQ(fromCommandLine.soundFont, "/s/cmd.sf2");
  EXPECT_EQ(fromCommandLine.language, "en");
  EXPECT_EQ(fromCommandLine.screenshotDir, "/pics/cmd");

  SOptions untouched;
  CIniOptions::Apply(CRegistry(), untouched);
  EXPECT_EQ(untouched.scale, 0);
  EXPECT_FALSE(untouched.fullScreen);
  EXPECT_TRUE(untouched.fontFile.empty());
}

// Through the program's start: the settings file's problems and the save folder are said once,
// as notices, when the run begins.
TEST(IniOptions, ProblemsAreNoticesNotDialogs) {
  TempDir data, config;
  data.Write("spt/sys.spt", "x");
  data.Write("orvalle.ini", "scale = 3\nsclae = 2\nscale = 12\n");
  const char* old = std::getenv("XDG_CONFIG_HOME");
  const std::string saved = old ? old : "";
  setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
  SOptions options;
  options.dataDir = data.path();
  options.saveDir = data / "sav";
  std::string error;
  const bool prepared = CApplication::PrepareFolders(options, error);
  old ? setenv("XDG_CONFIG_HOME", saved.c_str(), 1) : unsetenv("XDG_CONFIG_HOME");
  ASSERT_TRUE(prepared) << error;
  std::vector<std::string> notices;
  for (const std::string& n : CApplication::StartNotices()) notices.push_back(Utf8FromSjis(n));
  const std::string ini = CDataPaths::DataRoot() + "/orvalle.ini";
  EXPECT_EQ(notices, (std::vector<std::string>{ini + ":2: unknown key \"sclae\"",
                                               ini + ":3: scale takes a number from 1 to 8, not \"12\""}));
  long long scale = 0;
  EXPECT_TRUE(CRegistry::Instance().GetNumber("scale", scale));
  EXPECT_EQ(scale, 3) << "a bad line leaves the value before it";
  CRegistry::Instance().Clear();
  CDataPaths::SetDataRoot(".");
  CDataPaths::SetSaveRoot("sav");
}

}  // namespace
