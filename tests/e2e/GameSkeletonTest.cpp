// A new author's first hour: orvalle-newgame writes a game, orvalle-build-game builds its data
// tree, and the real program plays it headless without a single complaint. Also the complete
// example of docs/script-language.md, which is that same game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/CPngFile.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Replay.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

struct SToolRun {
  int exitCode = -1;
  std::string out, err;
};

SToolRun RunTool(std::vector<std::string> args, const TempDir& scratch) {
  static int runs = 0;
  const std::string tag = scratch / ("run" + std::to_string(runs++));
  SToolRun run;
  if (const pid_t pid = child::Spawn(std::move(args), tag + ".out", tag + ".err"); pid > 0) {
    const child::SEnd end = child::Wait(pid, std::chrono::seconds(300));
    run.exitCode = !end.hung && WIFEXITED(end.status) ? WEXITSTATUS(end.status) : -1;
  }
  run.out = child::ReadAll(tag + ".out");
  run.err = child::ReadAll(tag + ".err");
  return run;
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// One skeleton, written once; the tests that damage it work on copies.
class GameSkeleton : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_scratch = std::make_unique<TempDir>();
    s_made = RunTool({ORVALLE_NEWGAME, *s_scratch / "game"}, *s_scratch);
  }
  static void TearDownTestSuite() { s_scratch.reset(); }
  void SetUp() override { ASSERT_EQ(s_made.exitCode, 0) << s_made.err; }
  static std::string Game() { return *s_scratch / "game"; }

  static inline std::unique_ptr<TempDir> s_scratch;
  static inline SToolRun s_made;
};

// Through the logo to the title, NEW GAME, two messages, the choice (answer 2), its reply, the
// last message, and back to the title when the story ends.
TEST_F(GameSkeleton, PlaysItsPictureMessagesAndChoiceWithoutAComplaint) {
  const SToolRun built = RunTool({ORVALLE_BUILD_GAME, Game(), *s_scratch / "data"}, *s_scratch);
  ASSERT_EQ(built.exitCode, 0) << built.err;
  // The encoder says which interface pictures it reduced to 256 colours; nothing else is said.
  std::istringstream lines(built.err);
  for (std::string line; std::getline(lines, line);)
    EXPECT_NE(line.find(" colours reduced to 256"), std::string::npos) << line;
  Replay replay;
  replay.Data(*s_scratch / "data").Quiet().Arg("--trace").Frames(260);
  replay.Input(
      "60 click 660 322\n"  // NEW GAME, the first of the title's buttons
      "100 click 400 300\n130 click 400 300\n"
      "150 move 400 498\n170 click 400 498\n"  // the second answer's bar
      "200 click 400 300\n230 click 400 300\n");
  replay.Shot(55, "title").Shot(160, "choice");
  const SReplayResult r = replay.Run();
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  // No dialog, no notice of missing parts, nothing at all for the player to wonder about.
  EXPECT_EQ(r.stderrText, "");
  const std::string& t = r.stdoutText;
  EXPECT_NE(FrameOf(t, "layer.load 0 \"bg_first\""), -1) << t;
  EXPECT_NE(FrameOf(t, "ここから物語が始まります。"), -1) << t;
  EXPECT_NE(FrameOf(t, "choices 2: \"右へ行く\" \"左へ行く\""), -1) << t;
  EXPECT_NE(FrameOf(t, "左へ行きましょう。"), -1) << "the second answer's branch\n" << t;
  EXPECT_EQ(FrameOf(t, "右へ行きましょう。"), -1) << t;
  EXPECT_NE(FrameOf(t, "sys -> end game"), -1) << "the system script ends the game\n" << t;
  // The title has its pictures (not a black screen); the choice shows over the story's picture.
  EXPECT_TRUE(replay.MatchesGolden("title", "skeleton_title"));
  EXPECT_TRUE(replay.MatchesGolden("choice", "skeleton_choice"));
}

// Pixels of a screenshot, 0x00RRGGBB.
struct SShot {
  std::vector<std::uint32_t> pixels;
  int width = 0, height = 0;
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x] & 0xFFFFFF; }
};

SShot ReadShot(const std::string& path) {
  SShot shot;
  std::vector<std::uint8_t> alpha;
  std::string error;
  EXPECT_TRUE(CPngFile::Read(path, shot.pixels, alpha, shot.width, shot.height, &error)) << path << ": " << error;
  return shot;
}

// The inside of the message window (inside its rounded rim, left of the wait cursor): the
// speaker line and the three text lines.
constexpr int kWindowLeft = 30, kWindowTop = 440, kWindowRight = 706, kWindowBottom = 586;

// Whether the window's inside is the same in two shots; where it first differs if not.
::testing::AssertionResult SameWindow(const SShot& a, const SShot& b) {
  if (a.width != 800 || b.width != 800 || a.height != 600 || b.height != 600)
    return ::testing::AssertionFailure() << "not a screenshot of 800x600";
  long long differing = 0;
  int firstX = -1, firstY = -1;
  for (int y = kWindowTop; y < kWindowBottom; ++y)
    for (int x = kWindowLeft; x < kWindowRight; ++x)
      if (a.At(x, y) != b.At(x, y) && differing++ == 0) firstX = x, firstY = y;
  if (differing == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << differing << " pixels of the window differ, the first at (" << firstX << ", "
                                       << firstY << ")";
}

// Every kind that repaints the scene each frame (particles, weather, distortions, and the kinds
// and moves that count on), with a message on screen: the window and its text are all there, on
// the layers below it whichever they are. The window's inside must equal that of the same
// message over the still picture. During a wait the empty window stays too.
TEST_F(GameSkeleton, MessagesShowWholeOverEveryAnimatedKind) {
  const struct {
    const char* what;
    const char* start;  // script lines that start the effect
    const char* stop;   // and those that end it after the message
  } cases[] = {
      {"rain (13) on layer 13", "layer 13 effect 13, 30, 100, 60, 80", "layer 13 reset"},
      {"rain (13) on layer 0 over the picture", "layer 0 effect 13, 30, 100, 60, 80", "layer 0 effect 0"},
      {"snow (14) on layer 1", "layer 1 effect 14, 0, 5", "layer 1 reset"},
      {"snow (14) on layer 13", "layer 13 effect 14, 0, 5", "layer 13 reset"},
      {"petals (12)", "layer 13 effect 12, 0, 2, 100", "layer 13 reset"},
      {"sparkles (42) on layer 13", "layer 13 effect 42, 20, 32, 32, 700, 500", "layer 13 reset"},
      {"sparkles (42) on layer 0", "layer 0 effect 42, 20, 32, 32, 700, 500", "layer 0 effect 0"},
      {"light bands (15)", "layer 14 effect 15, 9999", "layer 14 reset"},
      {"wave ghost (22)", "layer 14 effect 22, 9999", "layer 14 reset"},
      {"reflection (24)", "layer 14 effect 24, 0, 300", "layer 14 reset"},
      {"glowing sides (26)", "layer 14 effect 26", "layer 14 reset"},
      {"noise (29)", "layer 14 effect 29, 0, 0, 800, 600, 1, 0, 40", "layer 14 reset"},
      {"discs (51)", "layer 14 effect 51, 9999", "layer 14 reset"},
      {"magnifier (74)", "layer 14 effect 74, 9999, 300, 200, 120", "layer 14 reset"},
      {"fade (9)", "layer 0 effect 9, 9999, 40, 100", "layer 0 effect 0"},
      {"fade in from a colour (10)", "layer 14 effect 10, 9999, 0, 0, 64", "layer 14 reset"},
      {"fade out to a colour (11)", "layer 14 effect 11, 9999, 255", "layer 14 reset"},
      {"flash (17)", "layer 14 effect 17, 9999, 1, 2, 255", "layer 14 reset"},
      {"shake (18)", "layer 14 effect 18, 9999", "layer 14 reset"},
      {"colour cast (20)", "layer 14 effect 20, 9999, 64, 24, -32", "layer 14 reset"},
      {"wobble (23)", "layer 14 effect 23, 9999", "layer 14 reset"},
      {"colour iris (28)", "layer 14 effect 28, 9999", "layer 14 reset"},
      {"negative (31)", "layer 14 effect 31, 9999", "layer 14 reset"},
      {"smear (32)", "layer 14 effect 32, 9999", "layer 14 reset"},
      {"relief (33)", "layer 14 effect 33, 9999", "layer 14 reset"},
      {"zoom from a rectangle (36)", "layer 0 effect 36, 9999", "layer 0 effect 0"},
      {"timed plain picture (55)", "layer 0 effect 55", "layer 0 effect 0"},
      {"a layer in motion", "layer 0 rect 0, 0, 800, 600 to 40, 0, 800, 600", "layer 0 rect 0, 0, 800, 600"},
  };
  constexpr int kCaseCount = static_cast<int>(std::size(cases));
  const char* const kMessage = "ハル: \"雨の日も雪の日も、窓はここに。\" \"二行目も三行目も。\" \"ちゃんと見える。\"\n";
  // The same message over the still picture first, then once per kind, then two waits of 40
  // frames: still, and with rain.
  std::string story =
      "scene first\nlayers reset\nlayer 0 load \"bg_first\"\nlayer 0 rect 0, 0, 800, 600\n" + std::string(kMessage);
  for (const auto& c : cases) story += std::string(c.start) + "\n" + kMessage + c.stop + "\n";
  story += "wait 40\nlayer 13 effect 13, 30, 100, 60, 80\nwait 40\nlayer 13 reset\nendsegment\nyield\n";

  TempDir scratch;
  fs::copy(Game(), scratch / "game", fs::copy_options::recursive);
  std::ofstream(scratch / "game/story.ors", std::ios::binary) << story;
  const SToolRun built = RunTool({ORVALLE_BUILD_GAME, scratch / "game", scratch / "data"}, scratch);
  ASSERT_EQ(built.exitCode, 0) << built.err;
  // The sheets of the particle kinds come from the demo; without them those kinds draw nothing.
  for (const char* sheet : {"eff_saku", "eff_snow", "kirakira"})
    fs::copy_file(fs::path(ORVALLE_DEMO_DATA) / "dwq/sys" / (std::string(sheet) + ".dwq"),
                  fs::path(scratch / "data/dwq/sys") / (std::string(sheet) + ".dwq"));

  // NEW GAME is clicked at frame 60 and the first message shows at 67. The input's frame N is
  // the trace's N - 1: a click at 61 + 30 i shows message i at 60 + 30 i. Each message is shot
  // a few frames before the next one shows.
  constexpr int kEach = 30, kShotBefore = 3;
  auto shownAt = [](int i) { return i == 0 ? 67 : 60 + kEach * i; };
  const int waits = shownAt(kCaseCount + 1);
  Replay replay;
  replay.Data(scratch / "data").Quiet().Arg("--trace").Frames(waits + 82);
  std::string input = "60 click 660 322\n";
  for (int i = 0; i <= kCaseCount; ++i) {
    input += std::to_string(shownAt(i + 1) + 1) + " click 400 300\n";
    replay.Shot(shownAt(i + 1) - kShotBefore, "case" + std::to_string(i));
  }
  replay.Shot(waits + 30, "still wait").Shot(waits + 70, "rain wait").Shot(waits + 71, "rain wait 2");
  replay.Input(input);
  const SReplayResult r = replay.Run();
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.stderrText, "");
  const std::string& t = r.stdoutText;
  // The schedule holds: each message shows in its frame, and the waits start where expected.
  for (int i = 0; i <= kCaseCount; ++i)
    ASSERT_EQ(FrameOf(t, "message #" + std::to_string(i) + " "), shownAt(i)) << t;
  ASSERT_EQ(FrameOf(t, "wait 40"), waits) << t;
  ASSERT_EQ(FrameOf(t, "wait 40", waits), waits + 40) << t;

  const SShot still = ReadShot(replay.ShotPath("case0"));
  // The still message itself has its text: plenty of near-white pixels in the text lines.
  int bright = 0;
  for (int y = 487; y < 580; ++y)
    for (int x = 102; x < 500; ++x) bright += (still.At(x, y) & 0xF0F0F0) == 0xF0F0F0;
  EXPECT_GT(bright, 300) << "the still message shows its text";
  for (int i = 0; i < kCaseCount; ++i) {
    SCOPED_TRACE(cases[i].what);
    EXPECT_TRUE(SameWindow(still, ReadShot(replay.ShotPath("case" + std::to_string(i + 1)))));
  }
  const SShot emptyWindow = ReadShot(replay.ShotPath("still wait"));
  EXPECT_FALSE(SameWindow(still, emptyWindow)) << "a wait shows the window without the text";
  EXPECT_TRUE(SameWindow(emptyWindow, ReadShot(replay.ShotPath("rain wait"))));
  EXPECT_TRUE(SameWindow(emptyWindow, ReadShot(replay.ShotPath("rain wait 2"))));
}

TEST(NewGame, RefusesAFolderThatIsNotEmpty) {
  TempDir scratch;
  scratch.Write("mine/notes.txt", "keep me");
  const SToolRun run = RunTool({ORVALLE_NEWGAME, scratch / "mine"}, scratch);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("is not empty"), std::string::npos) << run.err;
  EXPECT_FALSE(scratch.Exists("mine/game.orp"));
  EXPECT_EQ(scratch.Read("mine/notes.txt"), "keep me");
}

// A damaged copy of the skeleton fails to build, and the message names where.
TEST_F(GameSkeleton, BuildFailuresNameTheFileAndLine) {
  const std::string story = ReadText(fs::path(Game()) / "story.ors");
  const int storyLines = static_cast<int>(std::count(story.begin(), story.end(), '\n'));
  const struct {
    const char* what;
    const char* file;    // changed in the copy
    std::string append;  // to that file (an empty text removes the file)
    bool atStart;
    std::string expected;  // in the build's error output
  } cases[] = {
      {"a script error", "story.ors", "答えない = 1\n", false, "story.ors:" + std::to_string(storyLines + 1) + ":"},
      {"a picture that is not there", "pictures/pictures.txt", "sys/nothing 3\n", true, "pictures.txt:1: "},
      {"a picture line without its kind", "pictures/pictures.txt", "sys/ta_meswin\n", true, "pictures.txt:1: "},
      {"no project file", "game.orp", "", false, "has no project file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir scratch;
    fs::copy(Game(), scratch / "game", fs::copy_options::recursive);
    const fs::path file = fs::path(scratch / "game") / c.file;
    if (c.append.empty()) {
      fs::remove(file);
    } else {
      const std::string old = ReadText(file);
      std::ofstream(file, std::ios::binary) << (c.atStart ? c.append + old : old + c.append);
    }
    const SToolRun run = RunTool({ORVALLE_BUILD_GAME, scratch / "game", scratch / "data"}, scratch);
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find(c.expected), std::string::npos) << run.err;
  }
}

// What builds but will not work as written is told by file and line, and the build goes on: a
// picture the story loads that the tree lacks (the compiler is given the data tree), a key no
// screen reads, a list row that puts the rows after it out of step.
TEST_F(GameSkeleton, BuildWarningsNameTheFileAndLine) {
  auto lines = [](const std::string& file) {
    const std::string text = ReadText(fs::path(Game()) / file);
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  };
  const struct {
    const char* what;
    const char* file;  // appended to
    std::string append;
    std::string expected;  // in the build's error output
  } cases[] = {
      {"a picture that is not there", "story.ors", "layer 1 load \"bg_none\"\n",
       "story.ors:" + std::to_string(lines("story.ors") + 1) +
           ":14: warning: picture 'bg_none' is not in the data tree (dwq/bg/bg_none.dwq)"},
      {"a misspelt key", "init/title.xtx", "menuPritnX 3\n",
       "init/title.xtx:" + std::to_string(lines("init/title.xtx") + 1) +
           ": warning: unknown key 'menuPritnX' (did you mean 'menuPrintX'?)"},
      {"a music row without its title", "kvrdir/bgmlist.txt", "rain\n",
       "kvrdir/bgmlist.txt:" + std::to_string(lines("kvrdir/bgmlist.txt") + 1) + ": warning: this line leaves a row unfinished (1 cell"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir scratch;
    fs::copy(Game(), scratch / "game", fs::copy_options::recursive);
    const fs::path file = fs::path(scratch / "game") / c.file;
    const std::string old = ReadText(file);
    std::ofstream(file, std::ios::binary) << old + c.append;
    const SToolRun run = RunTool({ORVALLE_BUILD_GAME, scratch / "game", scratch / "data"}, scratch);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The file named is the author's own, not its copy in the data tree.
    EXPECT_NE(run.err.find(scratch / "game/" + c.expected), std::string::npos) << run.err;
  }
}

// A picture the story names that went missing after the build: the dialog names the source file
// and line, which the build's line tables (spt/*.lin) give the program.
TEST_F(GameSkeleton, AMissingPictureNamesItsSourceLine) {
  TempDir scratch;
  fs::copy(Game(), scratch / "game", fs::copy_options::recursive);
  const fs::path file = fs::path(scratch / "game") / "story.ors";
  std::string story = ReadText(file);
  const std::size_t at = story.find("load \"bg_first\"");
  ASSERT_NE(at, std::string::npos) << story;
  const int line = 1 + static_cast<int>(std::count(story.begin(), story.begin() + static_cast<long>(at), '\n'));
  story.replace(at, 15, "load \"bg_gone\"");
  std::ofstream(file, std::ios::binary) << story;
  const SToolRun built = RunTool({ORVALLE_BUILD_GAME, scratch / "game", scratch / "data"}, scratch);
  ASSERT_EQ(built.exitCode, 0) << built.err;
  EXPECT_TRUE(fs::is_regular_file(scratch / "data/spt/story.lin"));
  Replay replay;
  replay.Data(scratch / "data").Quiet().Arg("--new-game").Frames(20);
  const SReplayResult r = replay.Run();
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_NE(r.stderrText.find("bg\\bg_gone (story.ors:" + std::to_string(line) + ")"), std::string::npos) << r.stderrText;
}

// The complete example of the script language's guide: each "`NAME`:" line followed by a fenced
// block is one file. It compiles, and it is the skeleton's own game, so the guide tells the truth
// about what orvalle-newgame writes.
TEST_F(GameSkeleton, TheGuidesCompleteExampleIsTheSkeletonAndCompiles) {
  const std::string guide = ReadText(fs::path(ORVALLE_SOURCE_DIR) / "docs" / "script-language.md");
  const std::size_t section = guide.find("## A complete example");
  ASSERT_NE(section, std::string::npos);
  const std::string text = guide.substr(section, guide.find("\n## ", section + 1) - section);
  static const std::regex kFile("`([A-Za-z0-9_.]+)`:\n\n```\n([^`]*)```");
  TempDir scratch;
  std::vector<std::string> names;
  for (std::sregex_iterator it(text.begin(), text.end(), kFile), end; it != end; ++it) {
    const std::string name = (*it)[1], body = (*it)[2];
    names.push_back(name);
    scratch.Write("example/" + name, body);
    EXPECT_EQ(body, ReadText(fs::path(Game()) / name)) << name << " differs from the skeleton's";
  }
  ASSERT_EQ(names, (std::vector<std::string>{"game.orp", "sys.ors", "story.ors"}));
  const SToolRun run = RunTool(
      {ORVALLE_SCRIPTC, "--spt", scratch / "out/spt", "--kvrdir", scratch / "out/kvrdir", scratch / "example/game.orp"},
      scratch);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(scratch.Exists("out/spt/story.spt"));
}

}  // namespace
