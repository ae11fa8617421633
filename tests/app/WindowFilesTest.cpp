// The files of the window and the screenshot key on the host: the kept window size, the scale
// that fits the desktop, the user's pictures folder and the screenshots' names.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "app/CWindowSizeFile.h"
#include "engine/CScreenshots.h"
#include "graphics/CBackBuffer.h"
#include "platform/CPlatform.h"
#include "platform/CPngFile.h"
#include "platform/CUserFolders.h"
#include "platform/WindowFit.h"
#include "tests/support/TempDir.h"

namespace {

// Each good row is a well-formed size with or without its newline. Each bad row breaks the form in
// one way: a space for the separator, a sign, a third number, an extra line, an overlong number, a
// missing side, or a leading space.
TEST(WindowSizeFile, ParsesOnlyItsOwnFormat) {
  struct Case {
    const char* text;
    bool ok;
    int w, h;
  } cases[] = {{"1200x900\n", true, 1200, 900}, {"800x600", true, 800, 600},  {"", false, 0, 0},
               {"1200 900\n", false, 0, 0},     {"-800x600\n", false, 0, 0},  {"800x+600\n", false, 0, 0},
               {"800x600x2\n", false, 0, 0},    {"800x600\n\n", false, 0, 0}, {"99999999x600\n", false, 0, 0},
               {"x600\n", false, 0, 0},         {"800x\n", false, 0, 0},      {" 800x600\n", false, 0, 0}};
  for (const Case& c : cases) {
    // Starting at -1 means a success that never writes w or h fails the check below.
    int w = -1, h = -1;
    EXPECT_EQ(CWindowSizeFile::Parse(c.text, w, h), c.ok) << c.text;
    if (c.ok) {
      // Both sides are packed into one number so that a single comparison covers them. For
      // example, 1200x900 gives 12000900, which stays unambiguous while h is under 10000.
      EXPECT_EQ(w * 10000 + h, c.w * 10000 + c.h) << c.text;
    }
  }
}

TEST(WindowSizeFile, WrittenAtomicallyAndIgnoredWhenDamagedOrTooLarge) {
  TempDir dir;
  // The folders on this path do not exist yet, so Write has to create them.
  const CWindowSizeFile file(dir / "config/orvalle/window");
  int w = 0, h = 0;
  EXPECT_FALSE(file.Read(800, 600, 1920, 1080, w, h)) << "no file yet";
  ASSERT_TRUE(file.Write(1000, 750));  // makes its folder
  EXPECT_EQ(dir.Read("config/orvalle/window"), "1000x750\n");
  // No temporary file is left beside the written one.
  EXPECT_FALSE(dir.Exists("config/orvalle/window.tmp"));
  ASSERT_TRUE(file.Read(800, 600, 1920, 1080, w, h));
  EXPECT_EQ(w, 1000);
  EXPECT_EQ(h, 750);
  // A smaller desktop than the one it was written on, a size below the window's minimum, damage.
  EXPECT_FALSE(file.Read(800, 600, 1024, 700, w, h));
  for (const char* bad : {"399x600\n", "800x299\n", "garbage", "\x00\x01\x02"}) {
    dir.Write("config/orvalle/window", bad);
    EXPECT_FALSE(file.Read(800, 600, 1920, 1080, w, h)) << bad;
  }
  // An unwritable place says so.
  EXPECT_FALSE(CWindowSizeFile("/proc/orvalle-no/window").Write(800, 600));
}

TEST(WindowFit, TheLargestWholeScaleThatFitsTheUsableArea) {
  struct Case {
    int wanted, usableW, usableH, want;
  } cases[] = {{3, 2560, 1400, 2}, {2, 1920, 1040, 1}, {2, 1920, 1300, 2}, {4, 3840, 2100, 3},
               {1, 800, 600, 1},   {5, 640, 480, 1},   {8, 100000, 100000, 8}};
  // For example, wanted 3 in 2560x1400 gives 2, since 3×600 = 1800 is too tall but 2×600 = 1200
  // fits. Wanted 2 at 1040 high drops to 1, but at 1300 high it stays 2. Wanted 5 in 640x480 still
  // answers 1, so the scale never goes below 1.
  for (const Case& c : cases)
    EXPECT_EQ(FitWindowScale(c.wanted, 800, 600, c.usableW, c.usableH, 16, 48), c.want)
        << c.wanted << " in " << c.usableW << "x" << c.usableH;
}

TEST(UserFolders, PicturesFolderFromUserDirs) {
  // Any absolute folder stands for the home; a scratch one keeps machine paths out of the test.
  TempDir homeDir;
  const std::string home = homeDir.path();
  struct Case {
    const char* text;
    std::string want;
  } cases[] = {
      {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n", home + "/Bilder"},
      {"XDG_PICTURES_DIR=\"/srv/pics/\"\n", "/srv/pics"},
      {"  XDG_PICTURES_DIR=\"$HOME/Images\"  \r\n", home + "/Images"},
      {"XDG_PICTURES_DIR=\"$HOME/\"\n", ""},  // the desktop's way of saying "none"
      {"XDG_PICTURES_DIR=\"relative/pics\"\n", ""},
      {"#XDG_PICTURES_DIR=\"$HOME/Old\"\n", ""},
      {"", ""},
  };
  // The rows show that $HOME is replaced, a trailing slash and surrounding whitespace or CR are
  // dropped, and the empty answer covers the bare home, a relative path, a commented-out line and
  // empty text.
  for (const Case& c : cases) EXPECT_EQ(CUserFolders::PicturesFromUserDirs(c.text, home), c.want) << c.text;
}

TEST(UserFolders, PicturesFolderFromTheEnvironmentThenTheConfigThenHome) {
  TempDir home;
  // The variables are saved so the test can put them back after changing them.
  const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  const char* oldPictures = std::getenv("XDG_PICTURES_DIR");
  const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
  const std::string savedPictures = oldPictures ? oldPictures : "", savedConfig = oldConfig ? oldConfig : "";
  setenv("HOME", home.path().c_str(), 1);
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("XDG_PICTURES_DIR");
  // With no variable and no user-dirs file, the answer falls back to Pictures under the home.
  EXPECT_EQ(CUserFolders::Pictures(), home / "Pictures");
  home.Write(".config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n");
  // XDG_CONFIG_HOME is unset, so the file is looked for under the home's .config.
  EXPECT_EQ(CUserFolders::Pictures(), home / "Fotos");
  EXPECT_EQ(CUserFolders::Config(), home / ".config/orvalle");
  setenv("XDG_PICTURES_DIR", "/elsewhere", 1);
  // The environment variable takes precedence over the file.
  EXPECT_EQ(CUserFolders::Pictures(), "/elsewhere");
  setenv("HOME", oldHome.c_str(), 1);
  if (oldPictures) setenv("XDG_PICTURES_DIR", savedPictures.c_str(), 1); else unsetenv("XDG_PICTURES_DIR");
  if (oldConfig) setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
}

TEST(Screenshots, NamedAfterTheGameAndTheTimeWithANumberWhenTaken) {
  SLocalTime t;
  t.year = 2026, t.month = 12, t.day = 7, t.hour = 6, t.minute = 5, t.second = 9;
  // Every field is zero-padded, so 06:05:09 becomes 060509.
  EXPECT_EQ(CScreenshots::BaseName("demo", t), "demo-20261207-060509");

  TempDir dir;
  ASSERT_TRUE(CBackBuffer::Create(800, 600));
  // There are 480000 pixels, fewer than 2^24, so each one gets its own 24-bit value. The read-back
  // comparison can then catch any pixel that lands in the wrong place.
  for (int i = 0; i < 800 * 600; ++i) CBackBuffer::Pixels()[i] = static_cast<std::uint32_t>(i) & 0xFFFFFF;
  CScreenshots shots(dir / "pictures/orvalle", "demo");
  std::string first, second, error;
  ASSERT_TRUE(shots.Take(first, error)) << error;  // the folder is made
  ASSERT_TRUE(shots.Take(second, error)) << error;
  // A second shot in the same second gets "-2" before ".png". Cutting those 6 characters off and
  // adding ".png" gives the first name.
  EXPECT_EQ(second.substr(0, second.size() - 6) + ".png", first) << "the same second: " << second;
  EXPECT_EQ(second.substr(second.size() - 6), "-2.png");
  std::vector<std::uint32_t> pixels;
  std::vector<std::uint8_t> alpha;
  int w = 0, h = 0;
  ASSERT_TRUE(CPngFile::Read(first, pixels, alpha, w, h));
  ASSERT_EQ(w * h, 800 * 600);
  EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), CBackBuffer::Pixels()));

  // A folder that cannot be made: the error names it.
  dir.Write("file", "x");
  // A plain file stands where the folder would go, so the folder cannot be created.
  CScreenshots blocked(dir / "file/orvalle", "demo");
  std::string path;
  EXPECT_FALSE(blocked.Take(path, error));
  EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
  // The back buffer is created through a static call, so it is released here.
  CBackBuffer::Destroy();
}

}  // namespace
