// The story runner on compiled scripts: hand-overs between the two interpreters, the end of the
// story, fast-forward, choices, replays and game commands, with a target that records what the
// story asked of the game.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "config/CDataLists.h"
#include "config/ModeNumbers.h"
#include "engine/CGalleries.h"
#include "platform/CProblemList.h"
#include "platform/CTextCodec.h"
#include "save/CSettings.h"
#include "script/CSceneTable.h"
#include "script/CScriptRunner.h"
#include "script/CScriptTarget.h"
#include "script/CScriptVM.h"
#include "script/CVariableStore.h"
#include "script/ScriptCodes.h"
#include "tests/support/GameFixture.h"
#include "tools/scriptc/CScriptCompiler.h"

namespace {

// Remembers what the story handed to the game, and acts as the game would on what decides the
// story's course (the next screen, fast-forward, loading, the scenes watched).
class RecordingTarget : public CScriptTarget {
 public:
  void Text(const SCommandCall& call) override {
    // A message is its speaker line and its text lines; these tests look at the text.
    std::string t = Utf8FromSjis(call.text);
    if (t.rfind("\r\n", 0) == 0) t.erase(0, 2);
    messages.push_back(t);
    values.push_back(runner->ScriptNumber() * 65536 + (call.count & 0xFFFF));
    if (!call.fastForward) screen = kModePrintMessage;
  }
  void Choices(const SCommandCall& call) override {
    choices.clear();
    for (int i = 0; i < call.count; ++i) choices.push_back(Utf8FromSjis(call.vm->NameText(call.words[i])));
    choiceNumber = call.words[call.count];
    runner->SetFastForward(false);
    screen = kModeSelectMessage;
  }
  void SceneSeen(const SCommandCall& call) override {
    settings->MarkScenePartSeen(runner->ScriptNumber(), call.words[0] - 1);
  }
  void LoadScript(const SCommandCall& call) override { runner->LoadScenarioScript(call.text); }
  void Wait(const SCommandCall&) override {}
  void Overlap(const SCommandCall&) override {}
  void Music(const SCommandCall&) override {}
  void Voice(const SCommandCall&) override {}
  void SoundEffect(const SCommandCall&) override {}
  void Capture(const SCommandCall&) override {}
  void ResetLayers(const SCommandCall&) override {}
  void LayerEffect(const SCommandCall&) override {}
  void ResetLayer(const SCommandCall&) override {}
  void LoadPicture(const SCommandCall&) override {}
  void LayerRect(const SCommandCall&) override {}
  void HideWindow(const SCommandCall&) override {}
  void CgSeen(const SCommandCall&) override {}
  void MarkScene(const SCommandCall&) override {}
  void VoiceDone(const SCommandCall&) override {}
  // The game has none of its own screens here: the story goes on without them.
  bool OpenGameScreen(int command, int) override {
    opened.push_back(command);
    return true;
  }
  void EndGame() override { screen = kModeTitle; }
  void EndReplay() override { screen = kModeSelectScene; }
  void SystemScriptRestarted() override { ++restarts; }

  CScriptRunner* runner = nullptr;
  CSettings* settings = nullptr;
  std::vector<std::string> messages, choices;
  std::vector<int> values, opened;
  int choiceNumber = -1;
  int screen = -1;
  int restarts = 0;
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

class ScriptRunnerTest : public GameFixture {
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
  // The runner and the little it needs: the data lists, the variables and the scene table.
  CScriptRunner& Make(CScriptTarget* other = nullptr) {
    lists = std::make_unique<CDataLists>();
    lists->ReadVariableNames(problems);
    lists->ReadOthers(problems);
    variables = std::make_unique<CVariableStore>(&lists->VarNames());
    variables->FindSpecialNames();
    scenes = std::make_unique<CSceneTable>();
    scenes->Load(problems);
    runner = std::make_unique<CScriptRunner>(*variables, *lists, scenes.get(), other ? *other : target);
    settings = std::make_unique<CSettings>(&systemFile);
    galleries = std::make_unique<CGalleries>(*lists, scenes.get(), *settings);
    target.runner = runner.get();
    target.settings = settings.get();
    return *runner;
  }
  // A new game: both scripts from their start, the system script run once, the story running.
  void StartNewGame() {
    runner->Restart();
    runner->SetRunning(true);
  }
  // The frame's script step: the story runs while it is let run.
  void Frame() {
    if (runner->IsRunning()) runner->RunFrame();
  }
  // A screen lets the story go on.
  void Resume() {
    runner->SetRunning(true);
    Frame();
  }

  RecordingTarget target;
  // What the lists and the scene table met while they were read.
  CProblemList problems;
  std::unique_ptr<CDataLists> lists;
  std::unique_ptr<CVariableStore> variables;
  std::unique_ptr<CSceneTable> scenes;
  std::unique_ptr<CScriptRunner> runner;
  std::unique_ptr<CSettings> settings;
  std::unique_ptr<CGalleries> galleries;
};

TEST_F(ScriptRunnerTest, StoryRunsMessageByMessageAndHandsBack) {
  CompileDemo();
  CScriptRunner& r = Make();
  ASSERT_TRUE(problems.IsEmpty()) << Utf8FromSjis(problems[0].text);
  ASSERT_TRUE(platform.Boxes().empty()) << Utf8FromSjis(platform.Boxes()[0].text);
  StartNewGame();
  EXPECT_EQ(variables->Get(201), 1);  // the system script ran once and loaded day01
  Frame();
  ASSERT_EQ(target.messages, (std::vector<std::string>{"one"}));
  EXPECT_EQ(target.values[0], 1 * 65536 + 0);  // script 1, message 0
  EXPECT_EQ(target.screen, kModePrintMessage);
  EXPECT_FALSE(r.IsRunning());
  Frame();
  EXPECT_EQ(target.messages.size(), 1u);  // paused until a screen resumes it
  Resume();
  EXPECT_EQ(target.messages.back(), "two");
  // Outside a replay the segment marker is only a marker: the run goes on to the choice.
  Resume();
  EXPECT_EQ(target.choices, (std::vector<std::string>{"left", "right"}));
  EXPECT_EQ(target.screen, kModeSelectMessage);
  r.JumpToCase(2);
  Resume();
  EXPECT_EQ(target.messages.back(), "went right");
  EXPECT_EQ(variables->Get(110), 2);
  Resume();
  EXPECT_EQ(target.messages.back(), "after");
  // day01 yields: the system script loads day02, whose date is normalised by the game function
  // and whose battle command finds no screen, so the story goes on.
  Resume();
  EXPECT_EQ(target.messages.back(), "day two");
  EXPECT_EQ(variables->Get(100), 201);
  EXPECT_EQ(r.ScriptNumber(), 2);
  EXPECT_EQ(r.LastGameCommand(), r.GameCommandNumber("battle"));
  EXPECT_EQ(r.Argument(0), 3);
  EXPECT_EQ(target.opened, (std::vector<int>{r.GameCommandNumber("battle")}));
  EXPECT_GT(r.CommandCount(), 4);
  // A game command that is none of the game's four pauses the story.
  Resume();
  EXPECT_FALSE(r.IsRunning());
  EXPECT_EQ(target.messages.back(), "day two");
  EXPECT_EQ(target.opened.size(), 1u);
  // Resumed, day02 yields and the system script ends the game.
  Resume();
  Resume();
  EXPECT_EQ(target.screen, kModeTitle);
  EXPECT_FALSE(r.IsRunning());
}

TEST_F(ScriptRunnerTest, TheGameCommandsAreFoundByName) {
  CompileDemo();
  CScriptRunner& r = Make();
  // command.txt: battle, breed, printdate, selectplace, unknown.
  EXPECT_EQ(r.GameCommandScreen(r.GameCommandNumber("battle")), kModeBattle);
  EXPECT_EQ(r.GameCommandScreen(r.GameCommandNumber("breed")), kModeBreeding);
  EXPECT_EQ(r.GameCommandScreen(r.GameCommandNumber("printdate")), kModePrintCalendar);
  EXPECT_EQ(r.GameCommandScreen(r.GameCommandNumber("selectplace")), kModeSelectPlace);
  EXPECT_EQ(r.GameCommandScreen(r.GameCommandNumber("unknown")), -1);
}

TEST_F(ScriptRunnerTest, NamesTheListsLackMatchNoCommandOrFunction) {
  // Neither "battle" nor "adjustdate" is in these lists, so command 0 and function 0 are plain ones;
  // a name in the second cell of a pair is not a name either.
  data.Write("kvrdir/command.txt", "wander 0 battle2 battle");
  data.Write("kvrdir/function.txt", "calc 0 adjustdate2 adjustdate");
  CScriptRunner& r = Make();
  EXPECT_EQ(r.GameCommandNumber("battle"), -1);
  EXPECT_EQ(r.GameCommandNumber("battle2"), 1);
  for (int number : {0, 1}) EXPECT_EQ(r.GameCommandScreen(number), -1) << number;
  variables->Set(3, 132);
  std::int32_t none[1] = {0};
  r.GameFunction(0, 0, none);
  r.GameFunction(1, 0, none);
  EXPECT_EQ(variables->Get(3), 132) << "no function normalises the date";
}

TEST_F(ScriptRunnerTest, AdjustDateNormalisesTheDateVariable) {
  CScriptRunner& r = Make();  // the fixture's function.txt: "calc", then "adjustdate"
  variables->Set(3, 132);
  std::int32_t none[1] = {0};
  r.GameFunction(1, 0, none);
  EXPECT_EQ(variables->Get(3), 201);
  variables->Set(3, 230);  // February has 29 days
  r.GameFunction(1, 0, none);
  EXPECT_EQ(variables->Get(3), 301);
  r.GameFunction(0, 0, none);  // another function leaves the date alone
  EXPECT_EQ(variables->Get(3), 301);
  EXPECT_EQ(r.LastGameFunction(), 0);
}

TEST_F(ScriptRunnerTest, FastForwardPassesMessagesAndStopsAtTheChoice) {
  CompileDemo();
  CScriptRunner& r = Make();
  StartNewGame();
  r.SetFastForward(true);
  Frame();
  EXPECT_EQ(target.messages, (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(target.screen, kModeSelectMessage);  // the choice stops fast-forward
  EXPECT_FALSE(r.IsFastForward());
  EXPECT_FALSE(r.IsRunning());
}

TEST_F(ScriptRunnerTest, ReplayRunsTheSceneSegmentsAndReturnsToTheGallery) {
  CompileDemo();
  CScriptRunner& r = Make();
  r.SetReplaying(true);
  ASSERT_EQ(r.StartReplay(0, 0), CScriptRunner::EReplayStart::kStarted);
  EXPECT_EQ(r.ScriptNumber(), 1);
  EXPECT_TRUE(r.IsRunning());
  Frame();
  EXPECT_EQ(target.messages.back(), "one");
  Resume();
  Resume();  // the first segment ends and the replay pauses at the second
  EXPECT_TRUE(target.choices.empty());
  Resume();
  EXPECT_EQ(target.choices.size(), 2u);
  r.JumpToCase(1);
  Resume();
  EXPECT_EQ(target.messages.back(), "went left");
  Resume();  // the last segment ends: back to the scene gallery
  EXPECT_EQ(target.screen, kModeSelectScene);
  EXPECT_NE(target.messages.back(), "after");
  // Both segments set their seen flags, so the scene counts as seen.
  EXPECT_TRUE(galleries->IsSceneSeen(0, 0));
  EXPECT_EQ(galleries->SceneGroupCompletion(0), 100);
}

TEST_F(ScriptRunnerTest, AStoryThatEndsDuringAReplayReturnsToTheGallery) {
  Compile({{"orvalle.orp", kProject},
           {"sys.ors", kSys},
           {"day01.ors", "scene first\n: \"only\"\nyield\nscene second\n"},
           {"day02.ors", "yield\n"}});
  CScriptRunner& r = Make();
  r.SetReplaying(true);
  ASSERT_EQ(r.StartReplay(0, 0), CScriptRunner::EReplayStart::kStarted);
  Frame();
  Resume();  // yields without running the system script
  EXPECT_EQ(target.screen, kModeSelectScene);
  EXPECT_EQ(variables->Get(201), 0);
}

TEST_F(ScriptRunnerTest, AReplayOfASceneTheTableLacksIsRefused) {
  CompileDemo();
  CScriptRunner& r = Make();
  EXPECT_EQ(r.StartReplay(0, 5), CScriptRunner::EReplayStart::kBadScene);
  EXPECT_FALSE(r.IsRunning());
}

TEST_F(ScriptRunnerTest, AStoryScriptThatCannotBeLoadedIsSkippedNotReplacedByTheLastOne) {
  CompileDemo();
  std::filesystem::remove(std::filesystem::path(data.path()) / "spt" / "day01.spt");
  CScriptRunner& r = Make();
  StartNewGame();
  Frame();
  // day01 is missing: the system script goes on to day02, under day02's own number.
  EXPECT_EQ(target.messages, (std::vector<std::string>{"day two"}));
  EXPECT_EQ(r.ScriptNumber(), 2);
  EXPECT_EQ(variables->Get(100), 201);
  EXPECT_EQ(r.ScenarioInterpreter().Errors().Recent(0), std::string("Script File not found:spt\\day01.spt"));

  // A replay of a scene whose script is gone is refused and leaves the story where it was.
  r.SetReplaying(true);
  EXPECT_EQ(r.StartReplay(0, 0), CScriptRunner::EReplayStart::kScriptMissing);
  EXPECT_EQ(r.ScriptNumber(), 2);
  EXPECT_FALSE(r.IsRunning());
}

TEST_F(ScriptRunnerTest, ASystemScriptThatNeverHandsOverCannotHangTheFrame) {
  Compile({{"orvalle.orp", kProject},
           {"sys.ors", "load day01\nlabel again\ndays += 1\ncall again\n"},
           {"day01.ors", "scene first\nscene second\nyield\n"},
           {"day02.ors", "yield\n"}});
  CScriptRunner& r = Make();
  StartNewGame();
  Frame();  // must return
  EXPECT_FALSE(r.IsRunning());
}

TEST_F(ScriptRunnerTest, MissingSystemScriptLeavesTheStoryIdle) {
  CScriptRunner& r = Make();
  StartNewGame();
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_TRUE(target.messages.empty());
  EXPECT_FALSE(r.IsRunning());
}

TEST_F(ScriptRunnerTest, CommandsSkippedWhileFastForwardingNeverReachTheGame) {
  CompileDemo();
  struct Counting : RecordingTarget {
    void SoundEffect(const SCommandCall&) override { ++sounds; }
    void Music(const SCommandCall& call) override { musicAhead.push_back(call.fastForward); }
    void ResetLayers(const SCommandCall&) override { ++resets; }
    int sounds = 0, resets = 0;
    std::vector<bool> musicAhead;
  } counting;
  CScriptRunner& r = Make(&counting);
  const std::int32_t musicWords[3] = {0, 0, 1};
  const std::int32_t soundWords[1] = {0};
  for (bool fastForward : {true, false}) {
    r.SetFastForward(fastForward);
    r.SystemCommand(static_cast<int>(script::kSysMusic), 3, musicWords, nullptr);
    r.SystemCommand(static_cast<int>(script::kSysSound), 1, soundWords, nullptr);
    r.SystemCommand(static_cast<int>(script::kSysResetLayers), 0, nullptr, nullptr);
  }
  EXPECT_EQ(counting.sounds, 1) << "effect sounds are left out while fast-forwarding";
  EXPECT_EQ(counting.resets, 2) << "the layers are reset either way";
  // The music follows the script either way, told that the story runs ahead.
  EXPECT_EQ(counting.musicAhead, (std::vector<bool>{true, false}));
}

}  // namespace
