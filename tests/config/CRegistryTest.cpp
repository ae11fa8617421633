// The installation settings file: its syntax, the data root's file overridden by the user's, and
// the voice folder it chooses.
#include "config/CRegistry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/CDataPaths.h"
#include "tests/support/TempDir.h"

namespace {

TEST(RegistryTest, LinesAreKeyEqualsValueWithCommentsAndAnyKeyCase) {
  CRegistry r;
  r.LoadText("# a comment line\n"
             "  InstallMode = 0   # trailing comment\r\n"
             "no equals sign here\n"
             "wavedirectory=/srv/voices \n"
             "scriptmask = 0x5A\n"
             "broken = 12abc\n"
             " = 3\n");
  long long n = -1;
  EXPECT_TRUE(r.GetNumber("installmode", n));
  EXPECT_EQ(n, 0);
  EXPECT_TRUE(r.GetNumber("SCRIPTMASK", n));
  EXPECT_EQ(n, 0x5A);
  n = 7;
  EXPECT_FALSE(r.GetNumber("broken", n)) << "a number with trailing letters is no number";
  EXPECT_EQ(n, 7);
  std::string s;
  EXPECT_TRUE(r.GetString("WaveDirectory", s));
  EXPECT_EQ(s, "/srv/voices");
  EXPECT_FALSE(r.GetString("no equals sign here", s));
  EXPECT_FALSE(r.GetString("", s));
}

TEST(RegistryTest, TheVoiceFolderIsCdvawUnlessInstalledWithAFolder) {
  const struct {
    const char* text;
    const char* folder;
  } cases[] = {
      {"", "cdvaw"},
      {"wavedirectory = /srv/voices", "cdvaw"},  // not installed to disk
      {"installmode = 1\nwavedirectory = /srv/voices", "cdvaw"},
      {"installmode = 0\nwavedirectory = ", "cdvaw"},
      {"installmode = 0\nwavedirectory = /srv/voices", "/srv/voices"},
      {"installmode = 0\nwavedirectory = voices\\kvr", "voices\\kvr"},
  };
  for (const auto& c : cases) {
    CRegistry r;
    r.LoadText(c.text);
    EXPECT_EQ(r.VoiceDirectory(), c.folder) << c.text;
  }
  CRegistry r;
  r.LoadText("installmode = 0\nwavedirectory = " + std::string(300, 'x'));
  EXPECT_EQ(r.VoiceDirectory(), "cdvaw") << "an overlong folder name is ignored";
}

// The data root's orvalle.ini is read first; the user's file under $XDG_CONFIG_HOME wins.
TEST(RegistryTest, TheUsersFileOverridesTheDataRootsFile) {
  TempDir data, config;
  data.Write("orvalle.ini", "installmode = 0\nwavedirectory = from-data\nscriptmask = 17\n");
  config.Write("orvalle/orvalle.ini", "wavedirectory = from-user\n");
  const char* old = std::getenv("XDG_CONFIG_HOME");
  const std::string saved = old ? old : "";
  setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
  CDataPaths::SetDataRoot(data.path());
  CRegistry r;
  r.LoadDefaultFiles();
  CDataPaths::SetDataRoot(".");
  if (old)
    setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  else
    unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(r.VoiceDirectory(), "from-user");
  long long mask = 0;
  EXPECT_TRUE(r.GetNumber("scriptmask", mask));
  EXPECT_EQ(mask, 17);
}

}  // namespace

namespace {

// Each line that is not "key = value", names no known key or gives a value its key cannot take is
// named once, with its file and line; a refused value leaves what was there before. The line under
// test comes third, after "scale = 2" and a blank line.
TEST(RegistryTest, BadLinesAreNamedWithTheirLineAndRefusedValuesKeepTheOldOne) {
  const struct {
    const char* line;
    const char* key;
    const char* value;    // what the key holds afterwards; nullptr: nothing
    const char* problem;  // "" for none
  } cases[] = {
      {"scale = 4", "scale", "4", ""},
      {"Scale=8", "scale", "8", ""},
      {"scale = 0", "scale", "2", "scale takes a number from 1 to 8, not \"0\""},
      {"scale = 9", "scale", "2", "scale takes a number from 1 to 8, not \"9\""},
      {"scale = two", "scale", "2", "scale takes a number from 1 to 8, not \"two\""},
      {"scale =", "scale", "", ""},  // empty: back to the default
      {"fullscreen = 1", "fullscreen", "1", ""},
      {"fullscreen = yes", "fullscreen", nullptr, "fullscreen takes a number from 0 to 1, not \"yes\""},
      {"mute = 2", "mute", nullptr, "mute takes a number from 0 to 1, not \"2\""},
      {"scriptmask = 0x100000000", "scriptmask", nullptr,
       "scriptmask takes a number from 0 to 4294967295, not \"0x100000000\""},
      {"installmode = -1", "installmode", "-1", ""},
      {"language = EN", "language", "en", ""},
      {"language = fr", "language", nullptr, "language takes ja or en, not \"fr\""},
      {"font = /usr/share/fonts/a.ttf", "font", "/usr/share/fonts/a.ttf", ""},
      {"soundfont = sounds/gm.sf2", "soundfont", "/games/x/sounds/gm.sf2", ""},  // beside the settings file
      // Kept all the same, for a newer program's keys.
      {"fonts = /a.ttf", "fonts", "/a.ttf", "unknown key \"fonts\""},
      {"just words", "just words", nullptr, "not a \"key = value\" line: just words"},
      {"= 3", "", nullptr, "not a \"key = value\" line: = 3"},
      {"# scale = 5", "scale", "2", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    CRegistry r;
    r.LoadText(std::string("scale = 2\n  \t\n") + c.line + "\n", "/games/x/orvalle.ini", "/games/x");
    if (*c.problem)
      EXPECT_EQ(r.Problems(), std::vector<std::string>{"/games/x/orvalle.ini:3: " + std::string(c.problem)});
    else
      EXPECT_TRUE(r.Problems().empty()) << r.Problems()[0];
    std::string value;
    EXPECT_EQ(r.GetString(c.key, value), c.value != nullptr);
    if (c.value) {
      EXPECT_EQ(value, c.value);
    }
  }
}

TEST(RegistryTest, PathsAreTakenFromHomeOrBesideTheFile) {
  const char* home = std::getenv("HOME");
  CRegistry r;
  r.LoadText("\xEF\xBB\xBF" "font = ~/fonts/a.ttf\nscreenshotdir = /abs/pics\nwavedirectory = voices\n", "f.ini",
             "/games/x");
  EXPECT_TRUE(r.Problems().empty()) << "a UTF-8 mark at the start is no key";
  std::string value;
  ASSERT_TRUE(r.GetString("font", value));
  if (home && *home) {
    EXPECT_EQ(value, std::string(home) + "/fonts/a.ttf");
  }
  ASSERT_TRUE(r.GetString("screenshotdir", value));
  EXPECT_EQ(value, "/abs/pics");
  ASSERT_TRUE(r.GetString("wavedirectory", value));
  EXPECT_EQ(value, "voices") << "the voice folder keeps its own meaning (a folder of the game)";
}

}  // namespace
