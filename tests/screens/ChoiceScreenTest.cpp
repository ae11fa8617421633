// The choice screen on a compiled story: where the answers lie, picking them with the mouse and
// the keys, hiding them, the case each answer leads to, what the backlog records, the way into the
// backlog and back, more answers than the screen has places for, the highlight bar, and a choice
// kept in a save slot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/CInputState.h"
#include "graphics/CBackBuffer.h"
#include "save/CSaveData.h"
#include "screens/CBackLogMode.h"
#include "screens/CPrintMessageMode.h"
#include "screens/CSelectMessageMode.h"
#include "script/ScriptCodes.h"
#include "tests/support/GameFixture.h"
#include "tests/support/ScriptProject.h"
#include "tools/dwq/CDwqWriter.h"

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF, kPicked = 0xC0E8FF, kGrey = 0x808080;

std::string ChoiceStory(const std::vector<std::string>& answers) {
  std::string s = ": \"はじめ\"\nchoice {\n";
  for (size_t i = 0; i < answers.size(); ++i)
    s += "  \"" + answers[i] + "\" {\n    a = " + std::to_string(i + 1) + "\n  }\n";
  return s + "}\n: \"あと\"\nyield\n";
}

class ChoiceScreenTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    systemFile.SetInt(CSystemFile::kCdMusic, 0);
  }
  void Compile(const std::vector<std::string>& answers) {
    ASSERT_TRUE(CompileProject(data, {{"orvalle.orp", std::string("script sys\nscript day01\n") + kBaseProjectDeclarations +
                                                          "var 150 a\n"},
                                      {"sys.ors", "load day01\nyield\n"},
                                      {"day01.ors", ChoiceStory(answers)}}));
  }
  // Starts the story and clicks through its first message to the choice.
  void ToChoice(const std::vector<std::string>& answers = {"一つ目", "二つ目", "三つ目"}, bool pointAway = true) {
    Compile(answers);
    g = &MakeGame();
    g->Story().StartNewGameAtBoot();
    g->StepFrame(50);
    g->Runner().SetRunning(1);
    g->StepFrame(50);
    ASSERT_EQ(g->Modes().Current(), kModeSelectMessage);
    screen = dynamic_cast<CSelectMessageMode*>(g->Modes().Get(kModeSelectMessage));
    backlog = dynamic_cast<CBackLogMode*>(g->Modes().Get(kModeBackLog));
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(backlog, nullptr);
    if (pointAway) Point(700, 100);  // away from the answers
  }
  void Point(int x, int y) {
    platform.SetCursor(x, y);
    g->StepFrame(50);
  }
  void Click(int x, int y, std::uint32_t down = WM_LBUTTONDOWN, std::uint32_t up = WM_LBUTTONUP) {
    platform.SetCursor(x, y);
    Send(down);
    g->StepFrame(50);
    Send(up);
    g->StepFrame(50);  // a hand lets go before it clicks again
  }
  void RightClick(int x, int y) { Click(x, y, WM_RBUTTONDOWN, WM_RBUTTONUP); }
  void Press(int vk) {
    Key(vk);
    g->StepFrame(50);
  }
  void Wheel(int delta) {
    Send(WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<std::uint16_t>(delta)) << 16);
    g->StepFrame(50);
  }
  // The centre of answer i's box.
  void ClickAnswer(int i) {
    const auto b = screen->ChoiceRect(i);
    Click(b.x + b.w / 2, b.y + b.h / 2);
  }
  // The backlog line `back` lines before the newest (1 = the newest).
  std::string LineText(int back) const { return backlog->Store().Text(backlog->Store().Next() - back); }
  std::uint32_t LineColour(int back) const { return backlog->Store().Colour(backlog->Store().Next() - back); }

  CEngine* g = nullptr;
  CSelectMessageMode* screen = nullptr;
  CBackLogMode* backlog = nullptr;
};

TEST_F(ChoiceScreenTest, TheDefaultLayoutPlacesThreeAnswersAndTheirHitBoxes) {
  ToChoice();
  EXPECT_EQ(screen->GetChoiceCount(), 3);
  EXPECT_EQ(screen->GetChoice(1), SjisFromUtf8("二つ目"));
  EXPECT_EQ(screen->TextX(), 66);
  EXPECT_EQ(screen->TextY(2), 443);
  // Boxes x 58..526; y 381..407, 411..437, 441..467; the gaps between them pick nothing.
  const struct {
    int x, y, hovered;
  } points[] = {{58, 381, 0},  {526, 407, 0}, {57, 390, -1}, {527, 390, -1}, {300, 408, -1}, {300, 410, -1},
                {300, 411, 1}, {300, 437, 1}, {58, 441, 2},  {526, 467, 2},  {300, 468, -1}, {300, 380, -1}};
  for (const auto& p : points) {
    Point(p.x, p.y);
    EXPECT_EQ(screen->Hovered(), p.hovered) << p.x << "," << p.y;
  }
  EXPECT_EQ(g->Modes().Current(), kModeSelectMessage) << "pointing picks nothing";
}

TEST_F(ChoiceScreenTest, OverlappingBoxesGoToTheLowerAnswer) {
  data.Write("init/SelectMessage.xtx", "messageNextY 20");
  ToChoice();
  Point(300, 403);  // in box 0 (381..407) and box 1 (401..427)
  EXPECT_EQ(screen->Hovered(), 0);
  Point(300, 410);
  EXPECT_EQ(screen->Hovered(), 1);
}

// Each answer leads the story into its own case; the backlog shows the pick in light blue,
// followed by three grey separators.
TEST_F(ChoiceScreenTest, EachAnswerJumpsToItsCaseAndIsMarkedInTheBacklog) {
  for (int pick = 0; pick < 3; ++pick) {
    SCOPED_TRACE(pick);
    ToChoice();
    EXPECT_EQ(LineText(4), SjisFromUtf8("#足選択肢"));
    EXPECT_EQ(LineColour(4), 0x40C0FFu);
    EXPECT_EQ(LineText(5), SjisFromUtf8("　"));
    ClickAnswer(pick);
    EXPECT_EQ(g->Variables().Get(150), pick + 1);
    EXPECT_EQ(g->Modes().Current(), kModePrintMessage) << "the case ran on to the next message";
    // Newest first: the message's two lines, three separators, then answers 3, 2, 1.
    EXPECT_EQ(LineText(1), SjisFromUtf8("あと"));
    for (int back = 3; back <= 5; ++back) {
      EXPECT_EQ(LineText(back), SjisFromUtf8("　　　　　　　　　　　　・"));
      EXPECT_EQ(LineColour(back), kGrey);
    }
    for (int answer = 0; answer < 3; ++answer)
      EXPECT_EQ(LineColour(8 - answer), answer == pick ? kPicked : kWhite) << "answer " << answer;
    game.reset();
  }
}

// Freshly shown answers have the first one chosen unless the pointer is on another, so Enter
// picks at once. Once the pointer has moved off, Enter chooses the first answer again, and the
// next Enter picks it.
TEST_F(ChoiceScreenTest, TheFirstAnswerIsChosenWhenTheAnswersShow) {
  ToChoice({"一つ目", "二つ目", "三つ目"}, false);
  g->StepFrame(50);
  EXPECT_EQ(screen->Hovered(), 0);
  Press(VK_RETURN);
  EXPECT_EQ(g->Variables().Get(150), 1);
  game.reset();

  ToChoice();
  EXPECT_EQ(screen->Hovered(), -1) << "the pointer moved: the mouse chooses";
  Press(VK_RETURN);
  EXPECT_EQ(screen->Hovered(), 0);
  EXPECT_EQ(g->Modes().Current(), kModeSelectMessage) << "Enter chose, it did not pick";
  Press(VK_RETURN);
  EXPECT_EQ(g->Variables().Get(150), 1);
}

TEST_F(ChoiceScreenTest, TheKeysChooseAndEnterPicks) {
  ToChoice();
  const struct {
    int vk, hovered;
  } steps[] = {{VK_DOWN, 0}, {VK_DOWN, 1}, {VK_RIGHT, 2}, {VK_DOWN, 0}, {VK_LEFT, 2}, {VK_LEFT, 1}};
  for (const auto& s : steps) {
    Press(s.vk);
    EXPECT_EQ(screen->Hovered(), s.hovered) << s.vk;
  }
  g->StepFrame(50);
  EXPECT_EQ(screen->Hovered(), 1) << "the keys' choice holds while the pointer rests";
  // Moving the pointer gives the choice back to it; the keys go on from there.
  const auto b = screen->ChoiceRect(2);
  Point(b.x + 5, b.y + 5);
  EXPECT_EQ(screen->Hovered(), 2);
  Press(VK_LEFT);
  EXPECT_EQ(screen->Hovered(), 1);
  Press(VK_RETURN);
  EXPECT_EQ(g->Variables().Get(150), 2);
  EXPECT_EQ(LineColour(7), kPicked);
}

// The wheel turned down walks the answers one a notch, as the Down key does; Enter picks.
TEST_F(ChoiceScreenTest, TheWheelDownWalksTheAnswers) {
  ToChoice();
  for (int want : {0, 1, 2, 0, 1}) {
    Wheel(-120);
    EXPECT_EQ(screen->Hovered(), want);
  }
  EXPECT_EQ(g->Modes().Current(), kModeSelectMessage);
  Press(VK_RETURN);
  EXPECT_EQ(g->Variables().Get(150), 2);
}

TEST_F(ChoiceScreenTest, HiddenAnswersComeBackOnAnyClickWithoutAPick) {
  ToChoice();
  const auto b = screen->ChoiceRect(0);
  RightClick(b.x + 5, b.y + 5);
  EXPECT_TRUE(screen->IsHidden());
  ClickAnswer(0);
  EXPECT_FALSE(screen->IsHidden());
  EXPECT_EQ(g->Variables().Get(150), 0) << "the click only showed the answers";
  Press(VK_SPACE);
  EXPECT_TRUE(screen->IsHidden());
  Wheel(120);
  EXPECT_EQ(g->Modes().Current(), kModeSelectMessage) << "no backlog while hidden";
  Press(VK_SPACE);
  EXPECT_FALSE(screen->IsHidden());
  // A click beside the answers and the menu keys do nothing here.
  Click(700, 100);
  for (int vk : {'L', 'S', 'C', 'M', 'O'}) Press(vk);
  EXPECT_EQ(g->Modes().Current(), kModeSelectMessage);
  EXPECT_EQ(g->Variables().Get(150), 0);
  ClickAnswer(1);
  EXPECT_EQ(g->Variables().Get(150), 2);
}

// The wheel (or the Up key) opens the backlog from the choice screen and from the message window;
// the backlog returns to the screen that opened it, and the answers are still there.
TEST_F(ChoiceScreenTest, TheBacklogOpensFromBothStoryScreensAndReturns) {
  ToChoice();
  Wheel(120);
  ASSERT_EQ(g->Modes().Current(), kModeBackLog);
  EXPECT_EQ(g->Modes().Get(kModeBackLog)->Param(), kModeSelectMessage);
  for (int i = 0; i < CBackLogMode::kInputGuard; ++i) Wheel(-120);
  EXPECT_EQ(g->Modes().Current(), kModeBackLog) << "the first frames ignore input";
  Wheel(-120);  // the whole log fits on a page: scrolling down leaves at once
  ASSERT_EQ(g->Modes().Current(), kModeSelectMessage);
  EXPECT_EQ(screen->GetChoiceCount(), 3);
  EXPECT_EQ(LineText(1), SjisFromUtf8("三つ目")) << "nothing was added on the way";

  ClickAnswer(0);
  ASSERT_EQ(g->Modes().Current(), kModePrintMessage);
  auto* message = dynamic_cast<CPrintMessageMode*>(g->Modes().Get(kModePrintMessage));
  for (int i = 0; i < 50 && message->IsPrinting(); ++i) g->StepFrame(50);
  Press(VK_UP);  // a wheel step up
  ASSERT_EQ(g->Modes().Current(), kModeBackLog);
  EXPECT_EQ(g->Modes().Get(kModeBackLog)->Param(), kModePrintMessage);
  for (int i = 0; i < CBackLogMode::kInputGuard; ++i) g->StepFrame(50);
  RightClick(400, 300);
  EXPECT_EQ(g->Modes().Current(), kModePrintMessage);
}

// Escape opens the system menu over the answers (the keyboard's way to it); its back returns to
// the same answers, which still pick.
TEST_F(ChoiceScreenTest, EscapeOpensTheSystemMenuAndItsBackReturnsToTheAnswers) {
  ToChoice();
  Press(VK_ESCAPE);
  ASSERT_EQ(g->Modes().Current(), kModeSystemMenu);
  EXPECT_EQ(g->Modes().Get(kModeSystemMenu)->Param(), kModeSelectMessage);
  EXPECT_EQ(g->Modes().Get(kModeSave)->Param(), kModeSelectMessage) << "a save from the menu comes back here";
  for (int i = 0; i < 40 && g->Modes().Current() == kModeSystemMenu; ++i) {
    if (i == 20) Key(VK_ESCAPE);
    g->StepFrame(50);
  }
  ASSERT_EQ(g->Modes().Current(), kModeSelectMessage);
  EXPECT_EQ(screen->GetChoiceCount(), 3);
  ClickAnswer(2);
  EXPECT_EQ(g->Variables().Get(150), 3);
}

// The corner's menu button opens the system menu as Escape does; in a replayed scene its
// scene-back button returns to the scene list, as it does over a message.
TEST_F(ChoiceScreenTest, TheCornerButtonWorksOverTheAnswers) {
  // Button sheets whose top-left pixel is their transparent colour.
  std::vector<std::uint32_t> button(108 * 54, 0x3366CC);
  button[0] = 0;
  CDwqWriter::Bytes bytes;
  ASSERT_TRUE(CDwqWriter::Write('0', button.data(), nullptr, 108, 54, bytes));
  for (const char* name : {"dwq/sys/ta_menubtn.dwq", "dwq/sys/ta_sceneback_btn.dwq"})
    data.Write(name, std::string(bytes.begin(), bytes.end()));
  ToChoice();
  Click(759, 38);
  ASSERT_EQ(g->Modes().Current(), kModeSystemMenu);
  EXPECT_EQ(g->Modes().Get(kModeSystemMenu)->Param(), kModeSelectMessage);
  EXPECT_EQ(g->Modes().Get(kModeLoad)->Param(), kModeSelectMessage);
  game.reset();

  ToChoice();
  g->Story().SetReplayMode(true);
  Click(759, 38);
  EXPECT_EQ(g->Modes().Current(), kModeSelectScene);
}

// The screen has four places: a fifth and sixth answer are left out, logged, and kept out of the
// backlog, so the pick still marks the right line.
TEST_F(ChoiceScreenTest, AnswersBeyondFourAreLeftOutAndLogged) {
  ToChoice({"い", "ろ", "は", "に", "ほ", "へ"});
  EXPECT_EQ(screen->GetChoiceCount(), 4);
  EXPECT_EQ(LineText(1), SjisFromUtf8("に"));
  EXPECT_EQ(LineText(5), SjisFromUtf8("#足選択肢"));
  int logged = 0;
  for (const std::string& line : platform.DebugLines())
    if (line.find("left out") != std::string::npos) ++logged;
  EXPECT_EQ(logged, 2);
  ClickAnswer(3);
  EXPECT_EQ(g->Variables().Get(150), 4);
  EXPECT_EQ(LineColour(6), kPicked);
  EXPECT_EQ(LineText(6), SjisFromUtf8("に"));
  // Answers are cut at 254 bytes.
  screen->SetChoiceText(0, std::string(300, 'x').c_str());
  EXPECT_EQ(std::string(screen->GetChoice(0)).size(), 254u);
}

TEST_F(ChoiceScreenTest, AChoiceWithoutAnswersLetsTheStoryGoOn) {
  ToChoice();
  const std::int32_t words[] = {9};  // no answers, then the choice number
  g->Runner().SystemCommand(static_cast<int>(script::kOpChoices), 0, words, nullptr);
  g->SwitchMode();
  ASSERT_EQ(screen->GetChoiceCount(), 0);
  g->StepFrame(50);
  EXPECT_TRUE(screen->IsPicked());
  EXPECT_EQ(g->Modes().Current(), kModePrintMessage) << "the story ran on past the cases to its next message";
}

// A game saved on the choice screen keeps the answers; loading it offers them again, the backlog
// gets them again, and each still leads to its case.
TEST_F(ChoiceScreenTest, ASavedChoiceComesBackFromItsSlot) {
  ToChoice();
  g->Story().SetResumeMode(kModeSelectMessage);
  CSaveData slot;
  ASSERT_EQ(slot.SaveSlot(4, game->SavedGame()), 0);
  const std::string file = save.Read("data4.sav");
  constexpr size_t kStateAt = 96, kMessageAt = 80032;
  EXPECT_EQ(file[kStateAt + 104], 3) << "the choice count";
  EXPECT_EQ(file[kStateAt + 64], 9) << "the resume mode";
  EXPECT_EQ(std::string(file.data() + kMessageAt + 32 + 128 * 2), SjisFromUtf8("三つ目"));
  EXPECT_EQ(file[kMessageAt + 32 + 128 * 3], 0);

  ClickAnswer(0);
  ASSERT_EQ(g->Variables().Get(150), 1);
  ASSERT_EQ(slot.LoadSlot(4, game->SavedGame()), kModeSelectMessage);
  g->Story().ReturnToGame();  // as the load screen does within a frame
  g->StepFrame(50);
  ASSERT_EQ(g->Modes().Current(), kModeSelectMessage);
  EXPECT_EQ(screen->GetChoiceCount(), 3);
  EXPECT_EQ(screen->GetChoice(0), SjisFromUtf8("一つ目"));
  EXPECT_EQ(LineText(1), SjisFromUtf8("三つ目"));
  EXPECT_EQ(LineText(4), SjisFromUtf8("#足選択肢"));
  ClickAnswer(2);
  EXPECT_EQ(g->Variables().Get(150), 3);
  EXPECT_EQ(LineColour(6), kPicked);
  EXPECT_EQ(LineText(6), SjisFromUtf8("三つ目"));
}

// The bar: every row of the current frame, its caps keyed by the frame's first pixel, its fill
// column stretched and always written; one frame further on every frame.
TEST_F(ChoiceScreenTest, TheHighlightBarStretchesAndAnimates) {
  constexpr int kH = 4, kW = 20, kX = 100, kY = 100;
  data.Write("init/SelectMessage.xtx",
             "messagePrintX 100 messagePrintY 100 messageNextY 10 cursorSizeX 20 cursorSizeY 4 cursorDeltaX 0 "
             "cursorDeltaY 0");
  // Frame f's key is its first pixel; its other pixels are distinct, except that the fill column's
  // first row and the right cap's second row repeat the key.
  std::vector<std::uint32_t> sheet(7 * 8 * kH);
  auto pixel = [](int f, int r, int c) { return static_cast<std::uint32_t>(0x100000 * (f + 1) + 0x100 * (r + 1) + c + 1); };
  for (int f = 0; f < 8; ++f)
    for (int r = 0; r < kH; ++r)
      for (int c = 0; c < 7; ++c) sheet[(f * kH + r) * 7 + c] = pixel(f, r, c);
  for (int f = 0; f < 8; ++f) {
    const std::uint32_t key = pixel(f, 0, 0);
    sheet[(f * kH + 0) * 7 + 3] = key;
    sheet[(f * kH + 1) * 7 + 4] = key;
  }
  CDwqWriter::Bytes bytes;
  ASSERT_TRUE(CDwqWriter::Write('0', sheet.data(), nullptr, 7, 8 * kH, bytes));
  data.Write("dwq/sys/ta_select01.dwq", std::string(bytes.begin(), bytes.end()));

  ToChoice({"a", "b"});
  for (int i = 0; i < 2; ++i) screen->SetChoiceText(i, "");  // no text over the bar
  Point(kX + 1, kY + 1);
  for (int step = 0; step < 2; ++step) {
    const int f = screen->BarFrame();
    SCOPED_TRACE(f);
    CBackBuffer::ClearScreen(1, 2, 3);
    screen->Draw();
    const std::uint32_t* px = CBackBuffer::Pixels();
    // The whole scene is drawn under the answers; with no layer shown it is black.
    const std::uint32_t key = pixel(f, 0, 0), background = 0;
    for (int r = 0; r < kH; ++r) {
      const std::uint32_t* row = px + (kY + r) * CBackBuffer::Width();
      EXPECT_EQ(row[kX - 1], background);
      for (int c = 0; c < 3; ++c) {
        const std::uint32_t want = sheet[(f * kH + r) * 7 + c];
        EXPECT_EQ(row[kX + c], want == key ? background : want) << "left cap " << r << "," << c;
        const std::uint32_t right = sheet[(f * kH + r) * 7 + 4 + c];
        EXPECT_EQ(row[kX + kW - 3 + c], right == key ? background : right) << "right cap " << r << "," << c;
      }
      for (int x = kX + 3; x < kX + kW - 3; ++x) EXPECT_EQ(row[x], sheet[(f * kH + r) * 7 + 3]) << "fill " << r;
      EXPECT_EQ(row[kX + kW], background);
    }
    // The other answer has no bar.
    EXPECT_EQ(px[(kY + 10) * CBackBuffer::Width() + kX + 5], background);
    g->StepFrame(50);
    EXPECT_EQ(screen->BarFrame(), (f + 1) % 8);
  }
}

TEST_F(ChoiceScreenTest, HostileLayoutValuesStayOnTheScreen) {
  data.Write("init/SelectMessage.xtx",
             "messagePrintX -100 messagePrintY 590 messageNextY 100000 cursorSizeX 99999 cursorSizeY 0 "
             "cursorDeltaX 0 cursorDeltaY 0 fontSize -3");
  std::vector<std::uint32_t> sheet(7 * 16, 0x123456);
  CDwqWriter::Bytes bytes;
  ASSERT_TRUE(CDwqWriter::Write('0', sheet.data(), nullptr, 7, 16, bytes));
  data.Write("dwq/sys/ta_select01.dwq", std::string(bytes.begin(), bytes.end()));
  ToChoice();
  EXPECT_EQ(screen->ChoiceRect(0).w, 800);
  EXPECT_EQ(screen->ChoiceRect(0).h, 1);
  Point(0, 590);
  EXPECT_EQ(screen->Hovered(), 0);
  screen->Draw();  // the bar is clipped to the screen
  EXPECT_EQ(CBackBuffer::Pixels()[590 * 800 + 0], 0x123456u);
}

}  // namespace
