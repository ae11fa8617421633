// The frame's script step on compiled scripts: hand-overs between the two interpreters, the end of
// the story, fast-forward, choices, replays and game commands.
#include <gtest/gtest.h>

#include <map>

#include "engine/CMode.h"
#include "platform/CTextCodec.h"
#include "tests/support/GameFixture.h"
#include "tools/scriptc/CScriptCompiler.h"

namespace {

// Remembers what the script handed to the text screens.
class RecordingGame : public CGame {
 public:
  using CGame::CGame;
  void MessageCommand(int, int value, const char* text) override {
    // A message is its speaker line and its text lines; these tests look at the text.
    std::string t = Utf8FromSjis(text);
    if (t.rfind("\r\n", 0) == 0) t.erase(0, 2);
    messages.push_back(t);
    values.push_back(value);
    // The message window gets it too, so the story waits there as it would for the player.
    CGame::MessageCommand(0, value, text);
  }
  void ChoicesCommand(int count, const char* const* texts, int number) override {
    choices.clear();
    for (int i = 0; i < count; ++i) choices.push_back(Utf8FromSjis(texts[i]));
    choiceNumber = number;
  }
  std::vector<std::string> messages, choices;
  std::vector<int> values;
  int choiceNumber = -1;
};

const char* kProject = R"(
script sys
script day01
script day02
var 0 rnd
var 1 week
var 2 holiday
var 100 date
var 101 残り日数
var 102 残り日数表示
var 103 オプションオフ
var 110 answer
var 200 イージーモードフラグ
var 201 days
command battle(enemy)
command breed()
command printdate()
command selectplace()
command unknown()
function adjustdate()
scenes {
  day01: first, second
}
)";

const char* kSys = R"(
days += 1
load day01
load day02
endgame
)";

const char* kDay01 = R"(
scene first
: "one"
: "two"
sceneflag first
endsegment
scene second
choice {
  "left" {
    answer = 1
    : "went left"
  }
  "right" {
    answer = 2
    : "went right"
  }
}
sceneflag second
endsegment
: "after"
yield
)";

const char* kDay02 = R"(
date = 132
adjustdate()
battle(3)
: "day two"
unknown()
: "never reached without a resume"
yield
)";

class GameScriptTest : public GameFixture {
 protected:
  void Compile(std::map<std::string, std::string> files) {
    CScriptCompiler compiler([&](const std::string& path, std::string& text) {
      auto slash = path.find_last_of('/');
      auto it = files.find(slash == std::string::npos ? path : path.substr(slash + 1));
      if (it == files.end()) return false;
      text = it->second;
      return true;
    });
    ASSERT_TRUE(compiler.Compile("orvalle.orp")) << compiler.ErrorText();
    std::string error;
    std::filesystem::create_directories(data / "spt");
    ASSERT_TRUE(compiler.Write(data / "spt", data / "kvrdir", error)) << error;
  }
  void CompileDemo() {
    Compile({{"orvalle.orp", kProject}, {"sys.ors", kSys}, {"day01.ors", kDay01}, {"day02.ors", kDay02}});
  }
  RecordingGame& Make() {
    game = std::make_unique<RecordingGame>(nullptr, nullptr, &systemFile, 800, 600, 32);
    return static_cast<RecordingGame&>(*game);
  }
  // Runs frames until the script pauses (or a limit), like the engine would between clicks.
  void Frame(RecordingGame& g) { g.StepFrame(50); }
};

TEST_F(GameScriptTest, StoryRunsMessageByMessageAndHandsBack) {
  CompileDemo();
  RecordingGame& g = Make();
  ASSERT_TRUE(platform.Boxes().empty()) << Utf8FromSjis(platform.Boxes()[0].text);
  g.StartNewGameAtBoot();
  EXPECT_EQ(g.GetVar(201), 1);  // the system script ran once and loaded day01
  Frame(g);
  ASSERT_EQ(g.messages, (std::vector<std::string>{"one"}));
  EXPECT_EQ(g.values[0], 1 * 65536 + 0);  // script 1, message 0
  EXPECT_EQ(g.CurrentMode(), CEngine::kModePrintMessage);
  EXPECT_FALSE(g.IsScriptRunning());
  Frame(g);
  EXPECT_EQ(g.messages.size(), 1u);  // paused until a screen resumes it
  g.SetScriptRunning(1);
  Frame(g);
  EXPECT_EQ(g.messages.back(), "two");
  // Outside a replay the segment marker is only a marker: the run goes on to the choice.
  g.SetScriptRunning(1);
  Frame(g);
  EXPECT_EQ(g.choices, (std::vector<std::string>{"left", "right"}));
  EXPECT_EQ(g.CurrentMode(), CEngine::kModeSelectMessage);
  EXPECT_EQ(g.SavedChoiceNumber(), g.choiceNumber);
  g.JumpToCase(2);
  g.SetScriptRunning(1);
  Frame(g);
  EXPECT_EQ(g.messages.back(), "went right");
  EXPECT_EQ(g.GetVar(110), 2);
  g.SetScriptRunning(1);
  Frame(g);
  EXPECT_EQ(g.messages.back(), "after");
  // day01 yields: the system script loads day02, whose date is normalised by the game function
  // and whose battle command opens no screen in this build, so the story goes on.
  g.SetScriptRunning(1);
  Frame(g);
  EXPECT_EQ(g.messages.back(), "day two");
  EXPECT_EQ(g.GetVar(100), 201);
  EXPECT_EQ(g.ScriptNumber(), 2);
  EXPECT_EQ(g.LastGameCommand(), g.BattleCommand());
  EXPECT_EQ(g.GameCommandArgument(0), 3);
  EXPECT_EQ(g.UnbuiltCommandCount(g.BattleCommand()), 1);
  EXPECT_GT(g.CommandCount(), 4);
  // A game command that is none of the game's four pauses the story.
  g.SetScriptRunning(1);
  Frame(g);
  EXPECT_FALSE(g.IsScriptRunning());
  EXPECT_EQ(g.messages.back(), "day two");
  // Resumed, day02 yields and the system script ends the game: back to the title, with the system
  // variables written into the system file and the file saved.
  g.SetScriptRunning(1);
  Frame(g);
  g.SetScriptRunning(1);
  Frame(g);
  EXPECT_EQ(g.CurrentMode(), CEngine::kModeTitle);
  EXPECT_EQ(systemFile.GetSystemVar(1), 1);
  EXPECT_TRUE(save.Exists("sysfile.sav"));
}

TEST_F(GameScriptTest, FastForwardPassesMessagesAndStopsAtTheChoice) {
  CompileDemo();
  RecordingGame& g = Make();
  g.StartNewGameAtBoot();
  g.SetKeepRunning(1);
  Frame(g);
  EXPECT_EQ(g.messages, (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(g.CurrentMode(), CEngine::kModeSelectMessage);  // the choice stops fast-forward
  EXPECT_FALSE(g.IsKeepRunning());
  EXPECT_FALSE(g.IsScriptRunning());
}

TEST_F(GameScriptTest, ReplayRunsTheSceneSegmentsAndReturnsToTheGallery) {
  CompileDemo();
  RecordingGame& g = Make();
  g.SetSceneGroup(0);
  g.SetSceneIndex(0);
  g.SetReplayMode(1);
  ASSERT_TRUE(g.StartReplay());
  EXPECT_EQ(g.ScriptNumber(), 1);
  Frame(g);
  EXPECT_EQ(g.messages.back(), "one");
  g.SetScriptRunning(1);
  Frame(g);
  g.SetScriptRunning(1);
  Frame(g);  // the first segment ends and the replay pauses at the second
  EXPECT_TRUE(g.choices.empty());
  g.SetScriptRunning(1);
  Frame(g);
  EXPECT_EQ(g.choices.size(), 2u);
  g.JumpToCase(1);
  g.SetScriptRunning(1);
  Frame(g);
  EXPECT_EQ(g.messages.back(), "went left");
  g.SetScriptRunning(1);
  Frame(g);  // the last segment ends: back to the scene gallery
  EXPECT_EQ(g.CurrentMode(), CEngine::kModeSelectScene);
  EXPECT_NE(g.messages.back(), "after");
  // Both segments set their seen flags, so the scene counts as seen.
  EXPECT_EQ(g.IsSceneSeen(0, 0), 1);
  EXPECT_EQ(g.SceneGroupCompletion(0), 100);
}

TEST_F(GameScriptTest, AStoryThatEndsDuringAReplayReturnsToTheGallery) {
  Compile({{"orvalle.orp", kProject},
           {"sys.ors", kSys},
           {"day01.ors", "scene first\n: \"only\"\nyield\nscene second\n"},
           {"day02.ors", "yield\n"}});
  RecordingGame& g = Make();
  g.SetReplayMode(1);
  ASSERT_TRUE(g.StartReplay());
  Frame(g);
  g.SetScriptRunning(1);
  Frame(g);  // yields without running the system script
  EXPECT_EQ(g.CurrentMode(), CEngine::kModeSelectScene);
  EXPECT_EQ(g.GetVar(201), 0);
}

TEST_F(GameScriptTest, ASystemScriptThatNeverHandsOverCannotHangTheFrame) {
  Compile({{"orvalle.orp", kProject},
           {"sys.ors", "load day01\nlabel again\ndays += 1\ncall again\n"},
           {"day01.ors", "scene first\nscene second\nyield\n"},
           {"day02.ors", "yield\n"}});
  RecordingGame& g = Make();
  g.StartNewGameAtBoot();
  Frame(g);  // must return
  EXPECT_FALSE(g.IsScriptRunning());
}

TEST_F(GameScriptTest, MissingSystemScriptLeavesTheGameIdle) {
  RecordingGame& g = Make();
  g.StartNewGameAtBoot();
  for (int i = 0; i < 3; ++i) Frame(g);
  EXPECT_TRUE(g.messages.empty());
  EXPECT_FALSE(g.IsScriptRunning());
}

}  // namespace
