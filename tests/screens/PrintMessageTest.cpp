#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/CEffectManager.h"
#include "effects/EffectLayer.h"
#include "platform/CInputState.h"
#include "screens/CPrintMessageMode.h"
#include "tests/support/FakeServices.h"
#include "tests/support/GameFixture.h"
#include "tests/support/TextTestSupport.h"

namespace {

class PrintMessageTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    text_test::WriteFontFiles(data);
    data.Write("kvrdir/namecol.txt", SjisFromUtf8("アキ 255 170 200\n春香 1 2 3\n"));
    data.Write("init/PrintMessage.xtx", settings);
    systemFile.SetInt(CSystemFile::kMessageSpeed, 2);
  }
  // The game, with a message window whose voice and backlog the test controls.
  CEngine& Make() {
    g = &MakeGame();
    story = std::make_unique<RecordingStory>(g->Story());
    SScreenServices services = g->ScreenServices();
    services.sound = &sound;
    services.story = story.get();
    g->Modes().Install(kModePrintMessage, std::make_unique<CPrintMessageMode>(services));
    screen = static_cast<CPrintMessageMode*>(g->Modes().Get(kModePrintMessage));
    screen->Enter();
    return *g;
  }
  // One frame of the screen as the engine steps it, without the script step.
  int Frame(int elapsed = 50) {
    g->Pacer().TimeAdvance(elapsed);
    g->InputHandler().ReadMouse();
    CBackBuffer::BeginFrameDirty();
    const int next = screen->Compute();
    screen->Draw();
    g->Input().EndInputFrame();
    g->Input().ClearKeys();
    g->Pacer().CountCatchUp();
    return next;
  }
  // Frames until the text is complete; how many it took.
  int FramesToPrint(int limit = 200) {
    for (int n = 1; n <= limit; ++n) {
      Frame();
      if (!screen->IsPrinting()) return n;
    }
    return -1;
  }
  int Click(int x = 400, int y = 300) {
    platform.SetCursor(x, y);
    Send(WM_LBUTTONDOWN);
    const int next = Frame();
    Send(WM_LBUTTONUP);
    return next;
  }
  int Press(int vk) {
    Send(WM_KEYDOWN, static_cast<WPARAM>(vk), 1);
    const int next = Frame();
    Send(WM_KEYUP, static_cast<WPARAM>(vk), static_cast<LPARAM>(0xC0000001u));
    return next;
  }
  void SetText(const char* utf8, int message = 7) { screen->SetText(1 << 16 | message, SjisFromUtf8(utf8).c_str()); }
  bool Running() const { return g->Runner().IsRunning() != 0; }

  std::string settings = "noVoiceWait 20\nnameColorChangeFlag 1\n";
  CEngine* g = nullptr;
  FakeSound sound;
  std::unique_ptr<RecordingStory> story;
  CPrintMessageMode* screen = nullptr;
};

TEST_F(PrintMessageTest, MessagesSplitIntoTheSpeakerAndTextLines) {
  Make();
  SetText("アキ\r\nおはよう\r\n\r\n三行目\r\n四行目は見えない");
  EXPECT_EQ(screen->GetLineCount(), 4);
  EXPECT_EQ(screen->GetLine(0), SjisFromUtf8("アキ"));
  EXPECT_EQ(screen->GetLine(2), std::string());
  ASSERT_EQ(story->backlog.size(), 5u) << "the fifth line reaches the backlog";
  EXPECT_EQ(story->backlog[0].colour, 0xFFAAC8) << "the speaker's colour";
  EXPECT_EQ(story->backlog[1].colour, 0xFFFFFF);
  EXPECT_EQ(story->backlog[4].text, SjisFromUtf8("四行目は見えない"));

  // An unknown speaker is white; an empty speaker line still reaches the backlog.
  story->backlog.clear();
  SetText("誰か\r\nこんにちは");
  SetText("\r\n地の文");
  ASSERT_EQ(story->backlog.size(), 4u);
  EXPECT_EQ(story->backlog[0].colour, 0xFFFFFF);
  EXPECT_EQ(story->backlog[2].text, "");

  // At most 13 lines are kept, each cut to 126 bytes with two zero bytes after it.
  story->backlog.clear();
  std::string many;
  for (int i = 0; i < 20; ++i) many += "x\r\n";
  screen->SetText(0x1FFFF, many.c_str());
  EXPECT_EQ(story->backlog.size(), 13u);
  EXPECT_EQ(screen->GetMessageId(), -1) << "message number 0xFFFF is none";
  screen->SetText(5, (std::string(300, 'y') + "\r\n" + std::string(300, 'z')).c_str());
  EXPECT_EQ(std::string(screen->GetLine(1)), std::string(126, 'z'));
  EXPECT_EQ(screen->GetLine(1)[127], '\0');
  // A CR at the very end counts as CR LF; nothing after the text is read.
  screen->SetText(5, "a\r");
  EXPECT_EQ(screen->GetLineCount(), 2);
  EXPECT_EQ(std::string(screen->GetLine(1)), "");
}

// The window's lines hold 25 characters: 24-pixel characters a pixel apart fill 625 of the 640
// pixels a line is drawn in. A longer line is cut there, and the author is told where, once.
TEST_F(PrintMessageTest, AnOverLongLineIsReportedWhereTheWindowCutsIt) {
  data.Write("kvrdir/project.txt", "sys day01");
  Make();
  const std::string full = "あいうえおかきくけこさしすせそたちつてとなにぬねの";  // 25 characters
  const struct {
    std::string line;  // the message's second line (its first text line)
    const char* report;  // what the author is told; empty: nothing
  } cases[] = {
      {full, ""},
      {"#赤" + full, ""},  // codes take no room
      {full + "はみ", "day01 message 9, text line 1: 27 characters; the window shows 25 (625 pixels) and cuts from character 26 at byte 50: \"はみ\""},
      {"あいうえおかきくけこさしすせそたちつてと" + std::string("ABCDEFG"), "cuts from character 26 at byte 45: \"FG\""},
      {"#姓" + full, "cuts from character 26 at byte 49: \"ねの\""},  // the player's surname takes two
  };
  g->Settings().SetNames(SjisFromUtf8("山田").c_str(), SjisFromUtf8("太郎").c_str());
  int message = 7;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const std::size_t before = platform.DebugLines().size();
    SetText(("アキ\r\n" + c.line).c_str(), message++);
    const auto& lines = platform.DebugLines();
    if (*c.report == '\0') {
      EXPECT_EQ(lines.size(), before);
      continue;
    }
    ASSERT_EQ(lines.size(), before + 1);
    EXPECT_NE(lines.back().find(SjisFromUtf8(c.report)), std::string::npos) << Utf8FromSjis(lines.back());
    EXPECT_EQ(screen->GetLine(1), SjisFromUtf8(c.line)) << "the line itself is kept whole";
  }

  // Once per message and line: shown again, it is not told again; the speaker line and the
  // lines past the window's four count too, and a line longer than its 126 bytes says so.
  const std::size_t before = platform.DebugLines().size();
  SetText(("アキ\r\n" + full + "はみ").c_str(), 9);
  EXPECT_EQ(platform.DebugLines().size(), before);
  SetText((full + "の人\r\n一\r\n二\r\n三\r\n" + std::string(128, 'x')).c_str(), 20);
  ASSERT_EQ(platform.DebugLines().size(), before + 2);
  EXPECT_NE(Utf8FromSjis(platform.DebugLines()[before]).find("message 20, the speaker line: 27 characters"), std::string::npos)
      << Utf8FromSjis(platform.DebugLines()[before]);
  EXPECT_NE(platform.DebugLines()[before + 1].find("message 20, text line 4 (backlog only): 128 bytes, kept to 126"), std::string::npos)
      << platform.DebugLines()[before + 1];
}

// The name colour list colours the speaker line in the window as it does in the backlog, as
// long as nameColorChangeFlag is on; with it off both are white.
TEST_F(PrintMessageTest, TheSpeakerLineHasTheSameColourInTheWindowAndTheBacklog) {
  const struct {
    const char* settings;
    const char* speaker;
    int colour;
  } cases[] = {
      {"nameColorChangeFlag 1", "アキ", 0xFFAAC8},
      {"", "アキ", 0xFFAAC8},  // on by default
      {"nameColorChangeFlag 1", "誰か", 0xFFFFFF},
      {"nameColorChangeFlag 0", "アキ", 0xFFFFFF},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.settings) + " " + c.speaker);
    data.Write("init/PrintMessage.xtx", c.settings);
    game.reset();  // one engine at a time: they share the back buffer
    Make();
    SetText((std::string(c.speaker) + "\r\nおはよう").c_str());
    Frame();
    ASSERT_FALSE(story->backlog.empty());
    EXPECT_EQ(story->backlog[0].colour, c.colour);
    // The glyphs' inner pixels are the text's colour itself.
    int own = 0, other = 0;
    const std::uint32_t* px = CBackBuffer::Pixels();
    for (int y = CPrintMessageMode::kTextY; y < CPrintMessageMode::kTextY + CPrintMessageMode::kTextSize; ++y)
      for (int x = CPrintMessageMode::kTextX; x < CPrintMessageMode::kTextX + 60; ++x) {
        const std::uint32_t p = px[y * CBackBuffer::Width() + x] & 0xFFFFFF;
        own += p == static_cast<std::uint32_t>(c.colour);
        other += p == (c.colour == 0xFFFFFF ? 0xFFAAC8u : 0xFFFFFFu);
      }
    EXPECT_GT(own, 20);
    EXPECT_EQ(other, 0);
  }
}

// The window's speaker mark (ta_meswin_name, drawn with the frame at its corner) shows only while
// someone speaks: not under an empty speaker line, nor during a wait.
TEST_F(PrintMessageTest, TheSpeakerMarkShowsOnlyWhenSomeoneSpeaks) {
  constexpr std::uint32_t kFrame = 0x203040, kMark = 0xC08040;
  // Pictures whose top-left pixel is their transparent colour.
  std::vector<std::uint32_t> frame(768 * 174, kFrame), mark(100 * 60, kMark);
  frame[0] = mark[0] = 0;
  text_test::WriteDwq(data, "sys/ta_meswin", frame, 768, 174, false);
  text_test::WriteDwq(data, "sys/ta_meswin_name", mark, 100, 60, false);
  Make();
  auto markPixels = [] {
    int n = 0;
    for (int y = 426; y < 486; ++y)
      for (int x = 16; x < 116; ++x) n += (CBackBuffer::Pixels()[y * CBackBuffer::Width() + x] & 0xFFFFFF) == kMark;
    return n;
  };
  const struct {
    const char* text;  // empty: a wait
    bool marked;
  } steps[] = {{"アキ\r\nおはよう", true}, {"\r\n地の文", false}, {"アキ\r\nまたね", true}, {nullptr, false}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.text ? step.text : "a wait");
    if (step.text)
      SetText(step.text);
    else
      screen->SetWait(10);
    CBackBuffer::RequestFullRedraw();  // as entering the screen does
    Frame();
    EXPECT_EQ(markPixels() > 1000, step.marked) << markPixels();
    Frame();
    EXPECT_EQ(markPixels() > 1000, step.marked) << "it stays";
  }
}

TEST_F(PrintMessageTest, RevealSpeedFollowsTheSetting) {
  struct {
    int setting;
    int perFrame;
  } const cases[] = {{-1, 1}, {0, 1}, {1, 2}, {2, 3}, {3, 6}, {4, 24}, {7, 24}};
  Make();
  for (const auto& c : cases) {
    systemFile.SetInt(CSystemFile::kMessageSpeed, c.setting);
    screen->Enter();
    SetText("アキ\r\nあいうえおかきくけこさしすせそたちつてとなにぬね");
    Frame();
    EXPECT_EQ(screen->Revealed(1), c.perFrame) << "setting " << c.setting;
  }
  // The budget flows on into the next line.
  systemFile.SetInt(CSystemFile::kMessageSpeed, 2);
  screen->Enter();
  SetText("\r\nあい\r\nかきくけこ");
  Frame();
  EXPECT_EQ(screen->Revealed(1), 2);
  EXPECT_EQ(screen->LineLength(1), 2);
  EXPECT_EQ(screen->Revealed(2), 1);
  EXPECT_EQ(screen->LineLength(2), 5);
  EXPECT_EQ(FramesToPrint(), 2);
}

TEST_F(PrintMessageTest, CustomSpeedsComeFromTheSettingsFile) {
  settings = "customMessageSpeed 1 messageSpeed1 4 messageSpeed2 5 messageSpeed3 7 messageSpeed4 8 messageSpeed5 9";
  data.Write("init/PrintMessage.xtx", settings);
  Make();
  EXPECT_EQ(screen->Speed(0), 4);
  EXPECT_EQ(screen->Speed(2), 7);
  EXPECT_EQ(screen->Speed(4), 9);
}

TEST_F(PrintMessageTest, AClickCompletesTheTextAndTheNextOneAdvances) {
  Make();
  SetText("\r\nあいうえおかきくけこ");
  Frame();
  EXPECT_TRUE(screen->IsPrinting());
  EXPECT_EQ(Click(), -1);
  EXPECT_FALSE(screen->IsPrinting());
  EXPECT_EQ(screen->Revealed(1), 10);
  EXPECT_FALSE(Running());
  EXPECT_FALSE(g->Settings().IsMessageRead(7, 1));
  Frame();
  EXPECT_EQ(Click(), -1);
  EXPECT_TRUE(Running());
  EXPECT_TRUE(g->Settings().IsMessageRead(7, 1));
  EXPECT_EQ(sound.voiceStops, 1);
}

TEST_F(PrintMessageTest, AMessageOfOnlyASpeakerWaitsForOneClick) {
  Make();
  screen->SetText(1 << 16 | 3, SjisFromUtf8("アキ").c_str());
  Frame();
  EXPECT_FALSE(screen->IsPrinting());
  Click();
  EXPECT_TRUE(Running());
}

TEST_F(PrintMessageTest, SkipPassesReadMessagesAndStopsAtUnreadOnes) {
  Make();
  g->Settings().MarkMessageRead(7, 1);
  Frame();  // skip mode has been on for a frame already
  g->Input().SetSkipping(1);
  Frame();
  SetText("\r\n既読の文はとばされる", 7);
  Frame();
  EXPECT_FALSE(screen->IsPrinting()) << "a read message is completed at once";
  Frame();
  EXPECT_TRUE(Running()) << "and passed";

  g->Runner().SetRunning(0);
  SetText("\r\n未読の文", 8);
  EXPECT_EQ(FramesToPrint(), 2) << "an unread message appears at its speed";
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_FALSE(Running()) << "and waits";
  EXPECT_TRUE(g->Input().IsSkipping());

  // With the setting to skip all text, unread messages pass too.
  systemFile.SetInt(CSystemFile::kSkipUnread, 1);
  SetText("\r\n未読でもとばす", 9);
  Frame();
  EXPECT_FALSE(screen->IsPrinting());
  Frame();
  EXPECT_TRUE(Running());
  EXPECT_TRUE(g->Settings().IsMessageRead(9, 1));
}

TEST_F(PrintMessageTest, TheFirstFrameOfSkipPassesOneUnreadMessage) {
  Make();
  SetText("\r\n未読", 8);
  FramesToPrint();
  g->Input().SetSkipping(1);
  Frame();
  EXPECT_TRUE(Running());
  // A click ends skipping.
  g->Runner().SetRunning(0);
  SetText("\r\n次", 9);
  Click();
  EXPECT_FALSE(g->Input().IsSkipping());
}

TEST_F(PrintMessageTest, AutomaticModeWaitsForTheVoiceOrAfterTheText) {
  systemFile.SetInt(CSystemFile::kAutoMessage, 1);
  systemFile.SetInt(CSystemFile::kMessageSpeed, 0);  // one character a frame: the text outlasts the voice
  Make();
  // With a 3000 ms voice: 3000 / 50 + 10 frames after the message was set, text or no text.
  sound.voicePlaying = true;
  sound.voiceLength = 3000;
  SetText(("\r\n" + std::string(40, 'a') + "\r\n" + std::string(40, 'b')).c_str());
  int frames = 0;
  while (!Running() && frames < 200) Frame(), ++frames;
  EXPECT_EQ(frames, 70);

  // Without a voice: noVoiceWait frames after the last character appeared.
  g->Runner().SetRunning(0);
  sound.voicePlaying = false;
  SetText("\r\nあいう");
  const int printed = FramesToPrint();
  EXPECT_EQ(printed, 3);
  frames = 0;
  while (!Running() && frames < 200) Frame(), ++frames;
  EXPECT_EQ(frames, 20);
  EXPECT_EQ(g->Settings().GetNumbered(6), 1) << "the timer leaves automatic mode on";

  // A click turns automatic mode off.
  g->Runner().SetRunning(0);
  SetText("\r\nあ");
  Click();
  EXPECT_EQ(g->Settings().GetNumbered(6), 0);
}

// The configuration's pace scales the wait after the text and the tail after a voice.
TEST_F(PrintMessageTest, TheAutomaticPaceStretchesOrShortensTheWaits) {
  systemFile.SetInt(CSystemFile::kAutoMessage, 1);
  systemFile.SetInt(CSystemFile::kMessageSpeed, 0);
  Make();
  const struct {
    int speed, voiced, plain;
  } cases[] = {{0, 60 + 30, 60}, {4, 60 + 2, 5}};
  for (const auto& c : cases) {
    g->Settings().SetAutoSpeed(c.speed);
    g->Runner().SetRunning(0);
    sound.voicePlaying = true;
    sound.voiceLength = 3000;
    SetText(("\r\n" + std::string(40, 'a') + "\r\n" + std::string(40, 'b')).c_str());
    int frames = 0;
    while (!Running() && frames < 300) Frame(), ++frames;
    EXPECT_EQ(frames, c.voiced) << c.speed;

    g->Runner().SetRunning(0);
    sound.voicePlaying = false;
    SetText("\r\nあいう");
    FramesToPrint();
    frames = 0;
    while (!Running() && frames < 300) Frame(), ++frames;
    EXPECT_EQ(frames, c.plain) << c.speed;
  }
}

TEST_F(PrintMessageTest, TheWaitCommandCountsStepsAndCatchesUpWithLateFrames) {
  Make();
  screen->SetWait(3);
  Frame();
  Frame();
  EXPECT_FALSE(Running());
  Frame();
  EXPECT_TRUE(Running());

  // A frame 150 ms late brings two late steps: both are used while the wait needs them, the
  // one it no longer needs is given back to the engine.
  g->Runner().SetRunning(0);
  screen->SetWait(2);
  g->Pacer().TimeAdvance(200);  // a lag of 100 ms: two late steps
  g->InputHandler().ReadMouse();
  CBackBuffer::BeginFrameDirty();
  screen->Compute();
  EXPECT_EQ(screen->DroppedSteps(), 1);
  EXPECT_TRUE(Running());
  g->Pacer().CountCatchUp();
  EXPECT_EQ(screen->DroppedSteps(), 0);

  // A click or Enter ends a wait early.
  g->Runner().SetRunning(0);
  screen->SetWait(50);
  Press(VK_RETURN);
  EXPECT_TRUE(Running());
}

// F5 is the author's fast-forward: with the author's marker file, from the message window only,
// outside a replay, it clears the scene's layers and lets the story run on without stopping.
TEST_F(PrintMessageTest, F5FastForwardsFromTheMessageWindowOnly) {
  data.Write("debug666.txt", "");
  for (const bool inMessage : {true, false}) {
    SCOPED_TRACE(inMessage);
    Make();
    g->Modes().SetNext(inMessage ? kModePrintMessage : kModeTitle);
    g->SwitchMode();
    g->Stage().Effects().AttachPicture(4, 4);
    ASSERT_TRUE(g->Stage().Effects().Layer(4)->Active());
    Send(WM_KEYDOWN, VK_F5, 1);
    EXPECT_EQ(g->Runner().IsFastForward() != 0, inMessage);
    EXPECT_EQ(Running(), inMessage);
    EXPECT_EQ(g->Stage().Effects().Layer(4)->Active(), !inMessage);
  }
}

// Without the marker (or --author) F5 is nobody's key: players know it as a quick save elsewhere.
TEST_F(PrintMessageTest, F5DoesNothingForPlayers) {
  Make();
  g->Modes().SetNext(kModePrintMessage);
  g->SwitchMode();
  g->Stage().Effects().AttachPicture(4, 4);
  Send(WM_KEYDOWN, VK_F5, 1);
  EXPECT_FALSE(g->Runner().IsFastForward());
  EXPECT_TRUE(g->Stage().Effects().Layer(4)->Active());
}

TEST_F(PrintMessageTest, ThePlayerHidesAndShowsTheWindow) {
  Make();
  SetText("\r\nあ");
  FramesToPrint();
  Send(WM_RBUTTONDOWN);
  Frame();
  Send(WM_RBUTTONUP);
  EXPECT_TRUE(screen->IsWindowHidden());
  EXPECT_EQ(Click(), -1);
  EXPECT_FALSE(screen->IsWindowHidden());
  EXPECT_FALSE(Running()) << "the click that shows the window does not advance";
  Press(VK_SPACE);
  EXPECT_TRUE(screen->IsWindowHidden());
  Press(VK_SPACE);
  EXPECT_FALSE(screen->IsWindowHidden());
}

TEST_F(PrintMessageTest, TheWheelOpensTheBacklogOnlyOnceTheTextIsComplete) {
  Make();
  SetText("\r\nあいうえおかきくけこ");
  Send(WM_MOUSEWHEEL, static_cast<WPARAM>(120) << 16);
  EXPECT_EQ(Frame(), -1);
  FramesToPrint();
  Send(WM_MOUSEWHEEL, static_cast<WPARAM>(120) << 16);
  EXPECT_EQ(Frame(), 7);
  EXPECT_EQ(g->Modes().Get(7)->Param(), 10);
}

TEST_F(PrintMessageTest, TheMenuButtonAndShortcutsOpenTheSystemScreens) {
  // A button sheet whose top-left pixel is its transparent colour.
  std::vector<std::uint32_t> button(108 * 54, 0x3366CC);
  button[0] = 0;
  text_test::WriteDwq(data, "sys/ta_menubtn", button, 108, 54, false);
  Make();
  SetText("\r\nあ");
  FramesToPrint();
  EXPECT_EQ(Click(750, 30), 13);
  for (int mode : {5, 6, 12, 13}) EXPECT_EQ(g->Modes().Get(mode)->Param(), 10) << mode;
  EXPECT_FALSE(Running());

  struct {
    int key, mode;
  } const keys[] = {{'L', 5}, {'S', 6}, {'C', 12}, {'M', 13}, {'O', 13}, {VK_ESCAPE, 13}};
  for (const auto& k : keys) {
    screen->Enter();
    EXPECT_EQ(Press(k.key), k.mode) << k.key;
  }
  // Key A turns automatic mode on.
  screen->Enter();
  Press('A');
  EXPECT_EQ(g->Settings().GetNumbered(6), 1);
}

TEST_F(PrintMessageTest, ASavedMessageIsShownAgain) {
  Make();
  SetText("アキ\r\n一行目\r\n二行目");
  FramesToPrint();
  std::vector<std::string> lines;
  for (int i = 0; i < screen->GetLineCount(); ++i) lines.push_back(screen->GetLine(i));

  SetText("\r\nべつの文");
  story->backlog.clear();
  screen->SetLineCount(static_cast<int>(lines.size()));
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) screen->SetLine(i, lines[i].c_str());
  screen->RestoreMessage();
  ASSERT_EQ(story->backlog.size(), 3u);
  EXPECT_EQ(story->backlog[0].colour, 0xFFAAC8);
  EXPECT_EQ(screen->Revealed(1), 0);
  Frame();
  EXPECT_EQ(screen->Revealed(1), 3) << "drawn again from the first character at the player's speed";
  EXPECT_EQ(screen->Revealed(2), 0);
  EXPECT_FALSE(screen->IsPrinting()) << "while a click already advances";
  Click();
  EXPECT_TRUE(Running());
  // A damaged count is held to what the window shows.
  screen->SetLineCount(99);
  EXPECT_EQ(screen->GetLineCount(), 4);
}

}  // namespace
