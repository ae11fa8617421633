// The installation settings file: its syntax, the data root's file overridden by the user's, and
// the voice folder it chooses.
#include "config/CRegistry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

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
