// The installed program: `cmake --install` of this build into a scratch prefix (moved afterwards,
// so nothing may point back into the build or the prefix it was installed for), its layout, its
// desktop files, and the installed player on the installed demo.
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/CPngFile.h"
#include "tests/support/ChildProcess.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kAppId = "org.orvalle.Orvalle";

struct SRun {
  int exitCode = -1;
  std::string out, err;
};

// Runs args in `cwd` with extra environment variables (an empty value unsets one); as the user
// nobody when the test runs as root, so that the installed tree is read-only as for a player.
SRun RunChild(const std::vector<std::string>& args, const std::string& cwd, const std::string& logs,
         const std::vector<std::pair<std::string, std::string>>& env = {}, bool asPlayer = false) {
  const std::string outPath = logs + "/out.txt", errPath = logs + "/err.txt";
  const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out, 1);
    ::dup2(err, 2);
    if (::chdir(cwd.c_str()) != 0) ::_exit(126);
    for (const auto& [name, value] : env) value.empty() ? ::unsetenv(name.c_str()) : ::setenv(name.c_str(), value.c_str(), 1);
    if (asPlayer && ::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
      ::_exit(125);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(out);
  ::close(err);
  SRun r;
  const child::SEnd end = child::Wait(pid, std::chrono::seconds(120));
  if (!end.hung && WIFEXITED(end.status)) r.exitCode = WEXITSTATUS(end.status);
  r.out = child::ReadAll(outPath);
  r.err = child::ReadAll(errPath);
  return r;
}

class InstallTest : public ::testing::Test {
 protected:
  // One install for all the cases: it copies the whole demo.
  static void SetUpTestSuite() {
    std::string tmpl = (fs::temp_directory_path() / "orvalle-install-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    s_scratch = tmpl;
    ::chmod(s_scratch.c_str(), 0755);
    fs::create_directories(s_scratch + "/logs");
    const SRun install =
        RunChild({ORVALLE_CMAKE, "--install", ORVALLE_BINARY_DIR, "--prefix", s_scratch + "/staged/usr"}, s_scratch,
            s_scratch + "/logs");
    ASSERT_EQ(install.exitCode, 0) << install.out << install.err;
    fs::rename(s_scratch + "/staged", s_scratch + "/moved");
    s_prefix = s_scratch + "/moved/usr";
    // Read-only, as a system's /usr is to a player (root, who could write anyway, plays as nobody).
    SetDemoWritable(false);
  }
  static void TearDownTestSuite() {
    std::error_code ec;
    SetDemoWritable(true);
    if (!s_scratch.empty()) fs::remove_all(s_scratch, ec);
  }

  // A player's home and an empty working folder, both theirs.
  void SetUp() override {
    ASSERT_FALSE(s_prefix.empty());
    for (const char* dir : {"home", "cwd", "out"}) {
      fs::remove_all(s_scratch + "/" + dir);
      fs::create_directories(s_scratch + "/" + dir);
      ::chmod((s_scratch + "/" + dir).c_str(), 0777);
    }
  }
  SRun Play(std::vector<std::string> args) {
    args.insert(args.begin(), s_prefix + "/bin/orvalle");
    return RunChild(args, s_scratch + "/cwd", s_scratch + "/out",
               {{"HOME", s_scratch + "/home"}, {"XDG_DATA_HOME", ""}, {"XDG_CONFIG_HOME", ""},
                {"LC_ALL", "C"}, {"LANG", "C"}},
               true);
  }

  static void SetDemoWritable(bool writable) {
    std::error_code ec;
    const std::string demo = s_prefix + "/share/orvalle/demo";
    fs::permissions(demo, fs::perms::owner_write, writable ? fs::perm_options::add : fs::perm_options::remove, ec);
    for (const auto& entry : fs::recursive_directory_iterator(demo, ec))
      if (entry.is_directory())
        fs::permissions(entry.path(), fs::perms::owner_write,
                        writable ? fs::perm_options::add : fs::perm_options::remove, ec);
  }

  static std::string s_scratch, s_prefix;
};
std::string InstallTest::s_scratch, InstallTest::s_prefix;

TEST_F(InstallTest, TheTreeFollowsTheFreedesktopLayout) {
  std::vector<std::string> expected = {
      "bin/orvalle", "bin/orvalle-scriptc", "bin/orvalle-dwq", "bin/orvalle-vaw", "bin/orvalle-vpk",
      "bin/orvalle-sjis", "bin/orvalle-sysfile", "bin/orvalle-newgame", "bin/orvalle-build-game",
      std::string("share/applications/") + kAppId + ".desktop",
      std::string("share/metainfo/") + kAppId + ".metainfo.xml",
      "share/doc/orvalle/README.md", "share/doc/orvalle/files.md",
      "share/orvalle/demo/spt/sys.spt", "share/orvalle/demo/spt/sys.lin", "share/orvalle/demo/sav/sysfile.org", "share/orvalle/demo/orvalle.ini"};
  for (const std::string& file : expected) EXPECT_TRUE(fs::is_regular_file(s_prefix + "/" + file)) << file;
  // Every manual page of the source tree, compressed where gzip is found.
  for (const auto& page : fs::directory_iterator(std::string(ORVALLE_SOURCE_DIR) + "/docs/man")) {
    const std::string installed = s_prefix + "/share/man/man1/" + page.path().filename().string();
    EXPECT_TRUE(fs::is_regular_file(installed + ".gz") || fs::is_regular_file(installed)) << installed;
  }
  for (const char* tool : {"bin/orvalle", "bin/orvalle-scriptc"})
    EXPECT_TRUE(fs::status(s_prefix + "/" + tool).permissions() != fs::perms::none &&
                (fs::status(s_prefix + "/" + tool).permissions() & fs::perms::others_exec) != fs::perms::none)
        << tool;

  // The icon at each size, drawn at that size.
  for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
    const std::string path = s_prefix + "/share/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) +
                             "/apps/" + kAppId + ".png";
    std::vector<std::uint32_t> pixels;
    std::vector<std::uint8_t> alpha;
    int w = 0, h = 0;
    ASSERT_TRUE(CPngFile::Read(path, pixels, alpha, w, h)) << path;
    EXPECT_EQ(w, size);
    EXPECT_EQ(h, size);
    ASSERT_EQ(alpha.size(), pixels.size()) << "an icon has transparent corners";
    EXPECT_EQ(alpha[0], 0) << size;
    EXPECT_EQ(alpha[(size / 2) * size + size / 2], 255) << size;
  }

  // Nothing installed names the build tree (binaries aside, whose debug information does).
  for (const auto& entry : fs::recursive_directory_iterator(s_prefix)) {
    const std::string path = entry.path().string();
    if (!entry.is_regular_file() || path.find("/bin/") != std::string::npos || path.find("/orvalle/demo/") != std::string::npos)
      continue;
    EXPECT_EQ(child::ReadAll(path).find(ORVALLE_BINARY_DIR), std::string::npos) << path;
  }
}

// An author with only the installed tools: a new game's sources, built into a tree the installed
// program plays. The installed builder finds its tools beside itself, not in this build.
TEST_F(InstallTest, TheInstalledAuthoringToolsMakeAGameThatPlays) {
  EXPECT_EQ(child::ReadAll(s_prefix + "/bin/orvalle-build-game").find(ORVALLE_BINARY_DIR), std::string::npos);
  const std::string game = s_scratch + "/author/game", data = s_scratch + "/author/data";
  fs::create_directories(s_scratch + "/author");
  const std::vector<std::pair<std::string, std::string>> env = {{"PATH", "/usr/bin:/bin"}};
  SRun r = RunChild({s_prefix + "/bin/orvalle-newgame", game}, s_scratch + "/author", s_scratch + "/out", env);
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  r = RunChild({s_prefix + "/bin/orvalle-build-game", game, data}, s_scratch + "/author", s_scratch + "/out", env);
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_TRUE(fs::is_regular_file(data + "/spt/sys.spt"));
  EXPECT_TRUE(fs::is_regular_file(data + "/spt/story.lin")) << "the line tables go with the scripts";
  r = RunChild({s_prefix + "/bin/orvalle", "--data", data, "--headless", "--frames", "40", "--save-dir",
                s_scratch + "/author/sav"},
               s_scratch + "/author", s_scratch + "/out", env);
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_EQ(r.err, "") << "a new game starts without a complaint";
}

TEST_F(InstallTest, TheDesktopEntryAndTheMetainfoValidate) {
  const std::string desktop = s_prefix + "/share/applications/" + kAppId + ".desktop";
  const std::string metainfo = s_prefix + "/share/metainfo/" + kAppId + ".metainfo.xml";
  const std::string text = child::ReadAll(desktop);
  EXPECT_NE(text.find("\nExec=orvalle --demo\n"), std::string::npos) << "the menu entry plays the installed demo";
  EXPECT_NE(text.find(std::string("\nIcon=") + kAppId + "\n"), std::string::npos);
  EXPECT_NE(child::ReadAll(metainfo).find(std::string("<launchable type=\"desktop-id\">") + kAppId + ".desktop<"),
            std::string::npos);

  const std::string desktopValidate = ORVALLE_DESKTOP_FILE_VALIDATE, appstream = ORVALLE_APPSTREAMCLI;
  if (!desktopValidate.empty()) {
    const SRun r = RunChild({desktopValidate, desktop}, s_scratch, s_scratch + "/out");
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(r.out + r.err, "") << "no hints either";
  }
  if (!appstream.empty()) {
    const SRun r = RunChild({appstream, "validate", "--no-net", "--no-color", metainfo}, s_scratch, s_scratch + "/out");
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  }
  if (desktopValidate.empty() || appstream.empty())
    GTEST_SKIP() << "desktop-file-validate or appstreamcli is not installed; only the contents were checked";
}

// Started from a folder that is no game, the installed program plays the installed demo, which
// it cannot write to: its saves go to the player's data folder, named after the demo, and it says
// so. --demo (the menu entry's way) finds the same demo and the same saves from anywhere.
TEST_F(InstallTest, TheInstalledProgramPlaysTheInstalledDemo) {
  const std::string shot = s_scratch + "/out/shot.png";
  const SRun first = Play({"--headless", "--frames", "80", "--screenshot", "80:" + shot});
  ASSERT_EQ(first.exitCode, 0) << first.err;
  std::vector<std::uint32_t> pixels;
  std::vector<std::uint8_t> alpha;
  int w = 0, h = 0;
  ASSERT_TRUE(CPngFile::Read(shot, pixels, alpha, w, h));
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
  EXPECT_GT(std::set<std::uint32_t>(pixels.begin(), pixels.end()).size(), 16u) << "the demo's picture, not a blank";

  const std::string saves = s_scratch + "/home/.local/share/orvalle/orvalle-demo";
  EXPECT_NE(first.err.find("saves go to " + saves), std::string::npos) << first.err;
  bool found = false;
  for (const auto& entry : fs::directory_iterator(s_scratch + "/home/.local/share/orvalle"))
    found = found || fs::exists(entry.path() / "sysfile.sav");
  EXPECT_TRUE(found) << "the system file is written into the player's save folder";
  EXPECT_FALSE(fs::exists(s_prefix + "/share/orvalle/demo/sav/sysfile.sav")) << "nothing written into the install";

  const SRun second = Play({"--demo", "--headless", "--frames", "5"});
  EXPECT_EQ(second.exitCode, 0) << second.err;
  EXPECT_NE(second.err.find("saves go to " + saves), std::string::npos) << second.err;
}

}  // namespace
