// The battle screen in a running game, with a drawing that records what it is asked to show: the
// intro and the turns, clicks on usable and unusable buttons, the wheel combo, the opponent's
// turn, the three endings handing back to the script, the menus with the battle as the screen to
// return to, a battle rebuilt from its variables, and the field's bars, buttons and name box.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config/ModeNumbers.h"
#include "engine/COnScreenNotes.h"
#include "game/CBattleDrawing.h"
#include "game/CBattleMode.h"
#include "graphics/CBackBuffer.h"
#include "graphics/CPicture.h"
#include "platform/CDataPaths.h"
#include "platform/CRandom.h"
#include "save/CSaveData.h"
#include "tests/support/FakeServices.h"
#include "tests/support/GameFixture.h"
#include "tools/dwq/CDwqWriter.h"

namespace {

// The battle's named variables, in the order of the test's var.txt.
constexpr int kPatternVar = 8, kOpponentVar = 9, kHDegreeVar = 10, kPlaceVar = 11, kResultVar = 12, kInsectVar = 13;
constexpr int kPhaseVar = 191;
constexpr int kPlayerHpVar = 137, kPlayerAccuracyVar = 131, kOpponentHpVar = 167, kOpponentAccuracyVar = 161;

constexpr std::uint32_t kBackground = 0x203040, kOpponentColour = 0xC02020, kHurtColour = 0x2020C0;
constexpr std::uint32_t kButtonColour = 0x4080C0, kButtonHoverColour = 0x102030;
constexpr std::uint32_t kBarColour = 0x00FF00, kBarBaseColour = 0x404040;

class RecordingDrawing : public CBattleDrawing {
 public:
  struct SCall {
    std::string what;
    int a = 0, b = 0;
    bool captured = false;
    bool operator==(const SCall&) const = default;
  };
  void SetPictures(const SPictures& p) override { pictures = p; }
  void DrawIntro(int kind, int remaining) override { calls.push_back({"intro", kind, remaining}); }
  void MakeBolts() override { calls.push_back({"bolts"}); }
  void DrawMove(int move, int countdown, bool captured) override { calls.push_back({"move", move, countdown, captured}); }
  void DrawCombo(int combo) override { calls.push_back({"combo", combo}); }
  void DrawEnd(int phase, int countdown) override { calls.push_back({"end", phase, countdown}); }

  std::vector<SCall> Of(const std::string& what) const {
    std::vector<SCall> out;
    for (const SCall& c : calls)
      if (c.what == what) out.push_back(c);
    return out;
  }
  SPictures pictures;
  std::vector<SCall> calls;
};

// The story as the battle hands back to it: the calls are kept, not passed on.
class BattleStory : public RecordingStory {
 public:
  using RecordingStory::RecordingStory;
  void SetScriptRunning(bool running) override { asked.push_back(running); }
  std::vector<bool> asked;
};

class BattleScreenTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    systemFile.SetInt(CSystemFile::kCdMusic, 0);
    data.Write("kvrdir/var.txt", SjisFromUtf8("rnd week holiday date イージーモードフラグ 残り日数 残り日数表示 オプションオフ "
                                              "戦闘パターン 戦闘相手番号 対戦相手Ｈ度 戦闘場所 戦闘結果 Ｈ蟲種類"));
    auto square = [](int x, int y) { return x >= 300 && x < 500 && y >= 100 && y < 300; };
    for (const char* bg : {"bg/bg060104", "bg/bg080304", "bg/bgtest"}) Write(bg, 800, 600, kBackground);
    for (const char* o : {"sys/ta_btlchr02", "sys/ta_btlchr10", "sys/ta_btlchr05"}) Write(o, 800, 600, kOpponentColour, square);
    for (const char* o : {"sys/ta_btlchr02d", "sys/ta_btlchr10d", "sys/ta_btlchr05d"}) Write(o, 800, 600, kHurtColour, square);
    Write("sys/ta_btl_bt", 240, 616, kButtonColour, [](int, int) { return true; }, [](int x, int) {
      return x < 120 ? kButtonColour : kButtonHoverColour;
    });
    const auto all = [](int, int) { return true; };
    Write("sys/ta_btl_hpbar", 394, 13, kBarColour, all);
    Write("sys/ta_btl_hpbase", 403, 18, kBarBaseColour, all);
    Write("sys/ta_dmg_miss", 48, 22, 0xFFFFFF, all);
    // Name plates: row r in colour r + 1.
    Write("sys/ta_btlname_en", 132, 572, 0, all, [](int, int y) { return static_cast<std::uint32_t>(y / 52 + 1); });
  }

  // A picture of one colour (or coloured by `colour`), opaque where `opaque` says (everywhere
  // without it).
  void Write(const std::string& name, int w, int h, std::uint32_t fill, std::function<bool(int, int)> opaque = nullptr,
             std::function<std::uint32_t(int, int)> colour = nullptr) {
    std::vector<std::uint32_t> px(static_cast<size_t>(w) * h);
    std::vector<std::uint8_t> alpha(px.size());
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        px[static_cast<size_t>(y) * w + x] = colour ? colour(x, y) : fill;
        alpha[static_cast<size_t>(y) * w + x] = !opaque || opaque(x, y) ? 255 : 0;
      }
    CDwqWriter::Bytes bytes;
    ASSERT_TRUE(CDwqWriter::Write(opaque ? '3' : '0', px.data(), opaque ? alpha.data() : nullptr, w, h, bytes));
    data.Write("dwq/" + name + ".dwq", std::string(bytes.begin(), bytes.end()));
  }

  struct SButton {
    int index, stock, readiness;
  };
  // Builds the game with the battle screen, sets the battle's variables and buttons, prepares the
  // battle as the "battle" command does and enters it.
  void Start(int pattern, int opponent, int hDegree, int place, const std::vector<SButton>& buttons) {
    game.reset();
    g = &MakeGame();
    CRandom::Seed(7);
    SScreenServices services = g->ScreenServices();
    story = std::make_unique<BattleStory>(*services.story);
    services.sound = &sound;
    services.story = story.get();
    auto mode = std::make_unique<CBattleMode>(services, g->Variables(), drawing);
    battle = mode.get();
    g->Modes().Install(kModeBattle, std::move(mode));
    CVariableStore& v = g->Variables();
    v.Set(kPatternVar, pattern);
    v.Set(kOpponentVar, opponent);
    v.Set(kHDegreeVar, hDegree);
    v.Set(kPlaceVar, place);
    for (const SButton& b : buttons) {
      v.Set(101 + b.index, b.stock);
      v.Set(113 + b.index, b.readiness);
    }
    battle->PrepareBattle();
    Enter();
  }
  void Enter() {
    g->Modes().SetNext(kModeBattle);
    g->SwitchMode();
  }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) g->StepFrame(50);
    clicked = false;
  }
  void Point(int x, int y) {
    platform.SetCursor(x, y);
    Send(WM_MOUSEMOVE, 0, MakeLParam(x, y));
  }
  void Click(int x, int y) {
    if (clicked) Frame();  // a hand lets go before it clicks again
    Point(x, y);
    Send(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(x, y));
    Send(WM_LBUTTONUP, 0, MakeLParam(x, y));
    Frame();
    clicked = true;
  }
  void Wheel(int delta) { Send(WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<std::uint16_t>(delta)) << 16); }
  static int ButtonCentreX(int i) { return 53 + 200 * (i % 4) + 60; }
  static int ButtonCentreY(int i) { return 396 + 59 * (i / 4) + 28; }
  void ClickButton(int i) { Click(ButtonCentreX(i), ButtonCentreY(i)); }
  // Clicks through the intro into the fight.
  void SkipIntro() {
    Frame();  // the button is not held on the frame the screen is entered
    Click(700, 300);
    ASSERT_EQ(battle->Phase(), CBattleMode::kFight);
    Point(700, 300);
  }
  // Steps frames until the condition holds; false after the limit.
  bool RunUntil(const std::function<bool()>& done, int limit = 400) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
  static std::uint32_t Pixel(int x, int y) { return CBackBuffer::Pixels()[y * CBackBuffer::Width() + x]; }
  int Var(int n) const { return g->Variables().Get(n); }

  CEngine* g = nullptr;
  CBattleMode* battle = nullptr;
  RecordingDrawing drawing;
  FakeSound sound;
  std::unique_ptr<BattleStory> story;
  bool clicked = false;
};

TEST_F(BattleScreenTest, TheIntroCountsDownIntoTheFight) {
  Start(1, 2, 0, 1, {{0, 3, 100}});
  EXPECT_EQ(Var(kPhaseVar), 0);
  EXPECT_EQ(drawing.pictures.background->Name(), std::string("bg\\bg060104"));
  ASSERT_NE(drawing.pictures.intro, nullptr);
  ASSERT_TRUE(drawing.pictures.intro->IsLoaded());
  // The intro's picture is the place with the opponent over it.
  EXPECT_EQ(drawing.pictures.intro->Pixels()[10], kBackground);
  EXPECT_EQ(drawing.pictures.intro->Pixels()[150 * 800 + 400], kOpponentColour);
  EXPECT_TRUE(drawing.pictures.hurt->IsLoaded());

  Frame(16);
  std::vector<RecordingDrawing::SCall> expected;
  for (int n = 15; n >= 1; --n) expected.push_back({"intro", 2, n});
  EXPECT_EQ(drawing.Of("intro"), expected);
  EXPECT_EQ(battle->Phase(), CBattleMode::kFight);
  EXPECT_EQ(Var(kPhaseVar), 1);
  EXPECT_TRUE(battle->IsPlayerTurn());
  // The field: the place, the opponent, the bars at full length.
  EXPECT_EQ(Pixel(10, 300), kBackground);
  EXPECT_EQ(Pixel(400, 200), kOpponentColour);
  EXPECT_EQ(Pixel(205 + 393, 30), kBarColour);
  EXPECT_EQ(Pixel(205 + 393, 30 + 552), kBarColour);

  // The intro's kind and length follow the opponent.
  struct SCase {
    int opponent, kind, length;
  } cases[] = {{8, 2, 15}, {9, 1, 15}, {10, 1, 15}, {11, 3, 25}, {13, 0, 15}};
  for (const SCase& c : cases) {
    g->Variables().Set(kOpponentVar, c.opponent);
    drawing.calls.clear();
    battle->PrepareBattle();
    Enter();
    Frame();
    EXPECT_EQ(battle->IntroKind(), c.kind) << c.opponent;
    ASSERT_FALSE(drawing.calls.empty());
    EXPECT_EQ(drawing.calls.front(), (RecordingDrawing::SCall{"intro", c.kind, c.length})) << c.opponent;
  }
}

TEST_F(BattleScreenTest, AUsableButtonStartsItsMoveAndAnUnusableOneDoesNothing) {
  Start(1, 2, 0, 1, {{0, 3, 100}, {1, 2, 100}, {2, 5, 99}, {5, 1, 100}});
  SkipIntro();
  g->Variables().Set(kPlayerAccuracyVar, 1000);
  drawing.calls.clear();
  ClickButton(2);  // not ready
  EXPECT_EQ(battle->Step(), 0);
  EXPECT_EQ(Var(103), 5);
  EXPECT_TRUE(drawing.Of("move").empty());

  ClickButton(1);
  EXPECT_EQ(battle->Step(), 1);
  EXPECT_EQ(battle->PlayerMove(), 102);
  EXPECT_EQ(Var(102), 1);
  EXPECT_EQ(sound.sysFiles.back(), "kougeki2");
  Frame(2);
  std::vector<RecordingDrawing::SCall> moves = drawing.Of("move");
  ASSERT_EQ(moves.size(), 3u);
  EXPECT_EQ(moves[0], (RecordingDrawing::SCall{"move", 102, 24, false}));
  EXPECT_EQ(moves[2], (RecordingDrawing::SCall{"move", 102, 22, false}));
  // A click cuts the animation short; the blow lands and the opponent is shown hurt.
  Click(700, 300);
  EXPECT_EQ(battle->Step(), 2);
  EXPECT_EQ(drawing.Of("move").size(), 3u);
  ASSERT_LT(Var(kOpponentHpVar), 600);
  EXPECT_EQ(Pixel(400, 200), kHurtColour);
  EXPECT_EQ(sound.battleSounds.back(), 6);
  int digits = 0;
  for (int i = 0; i < CBattleMode::kMaxPopups; ++i)
    if (battle->Popup(i).active && battle->Popup(i).kind == CBattleMode::kPopupDigit) ++digits;
  EXPECT_EQ(digits, static_cast<int>(std::to_string(600 - Var(kOpponentHpVar)).size()));

  // Move 106 makes its bolts before its first frame.
  ASSERT_TRUE(RunUntil([&] { return battle->IsPlayerTurn() && battle->Step() == 0; }));
  drawing.calls.clear();
  ClickButton(5);
  ASSERT_GE(drawing.calls.size(), 2u);
  EXPECT_EQ(drawing.calls[0].what, "bolts");
  EXPECT_EQ(drawing.calls[1], (RecordingDrawing::SCall{"move", 106, 16, false}));
}

TEST_F(BattleScreenTest, WheelTurnsDuringAnAttackAddToTheBonusAndShowTheCombo) {
  Start(1, 2, 0, 1, {{3, 3, 100}});
  SkipIntro();
  ClickButton(3);  // move 104, 24 frames
  drawing.calls.clear();
  for (int delta : {120, -120, 120}) {
    Wheel(delta);
    Frame();
  }
  Frame();  // a frame without a turn ends the combo
  Wheel(120);
  Frame();
  EXPECT_EQ(battle->Wheel().bonus, 1 + 2 + 3 + 1);
  std::vector<RecordingDrawing::SCall> combos = drawing.Of("combo");
  ASSERT_EQ(combos.size(), 4u);
  EXPECT_EQ(combos[0].a, 1);
  EXPECT_EQ(combos[2].a, 3);
  EXPECT_EQ(combos[3].a, 1);
}

TEST_F(BattleScreenTest, TheOpponentAnswersWithAMoveAndTheTurnComesBack) {
  // The stag beetle (5) has moves 16..19 in its slots 1..4: its sound is named by the slot.
  Start(1, 5, 0, 1, {{0, 9, 100}});
  SkipIntro();
  ClickButton(0);
  ASSERT_TRUE(RunUntil([&] { return !battle->IsPlayerTurn(); }));
  EXPECT_GE(battle->EnemyMove(), 16);
  EXPECT_LE(battle->EnemyMove(), 19);
  EXPECT_EQ(battle->Step(), 0);
  // The name box while the opponent gets ready, and a white flash on its odd frames below 10.
  EXPECT_EQ(Pixel(55, 111), 0x7F7F7Fu);
  EXPECT_EQ(Pixel(60, 150), 0x102060u);
  ASSERT_TRUE(RunUntil([&] { return battle->Countdown() == 9; }));
  const int kind = CBattleRules::MoveRow(battle->EnemyMove()).kind;
  const std::uint32_t flash[5] = {0, 0xFFFFFF, 0xFFFFFF, 0x00FF80, 0xFF8000};
  EXPECT_EQ(Pixel(400, 200), flash[kind]);
  EXPECT_EQ(sound.sysFiles.back(), "ene_btl_5_" + std::to_string(battle->EnemyMove() - 15));
  ASSERT_TRUE(RunUntil([&] { return battle->IsPlayerTurn(); }));
  EXPECT_EQ(battle->Step(), 0);
  EXPECT_EQ(battle->Phase(), CBattleMode::kFight);
  EXPECT_EQ(battle->Wheel().bonus, 0);
}

TEST_F(BattleScreenTest, EachEndingHandsBackToTheScript) {
  // Victory: the opponent has 1 HP left and the player cannot miss.
  Start(1, 2, 0, 1, {{0, 3, 100}});
  SkipIntro();
  g->Variables().Set(kOpponentHpVar, 1);
  g->Variables().Set(kPlayerAccuracyVar, 1000);
  ClickButton(0);
  ASSERT_TRUE(RunUntil([&] { return battle->Phase() == CBattleMode::kVictory; }));
  EXPECT_EQ(Var(kResultVar), 1);
  EXPECT_EQ(Var(kPhaseVar), 2);
  EXPECT_EQ(sound.sysFiles.back(), "ene_death_2");
  EXPECT_TRUE(story->asked.empty());
  Frame(39);
  EXPECT_TRUE(story->asked.empty());
  Frame();
  EXPECT_EQ(story->asked, std::vector<bool>{true});
  Frame(5);
  EXPECT_EQ(story->asked.size(), 1u);  // once
  EXPECT_EQ(drawing.Of("end").front(), (RecordingDrawing::SCall{"end", 2, 40}));
}

TEST_F(BattleScreenTest, ADefeatHandsBackWithTheResultZero) {
  // The player has 1 HP and the opponent cannot miss; the player attacks until it strikes.
  Start(1, 2, 0, 1, {{0, 30, 100}});
  g->Variables().Set(kResultVar, 7);
  SkipIntro();
  g->Variables().Set(kPlayerHpVar, 1);
  g->Variables().Set(kOpponentAccuracyVar, 1000);
  ASSERT_TRUE(RunUntil([&] {
    if (battle->Phase() == CBattleMode::kFight && battle->IsPlayerTurn() && battle->Step() == 0) ClickButton(0);
    return battle->Phase() != CBattleMode::kFight;
  }));
  EXPECT_EQ(battle->Phase(), CBattleMode::kDefeat);
  EXPECT_EQ(Var(kPlayerHpVar), 0);
  EXPECT_EQ(sound.sysFiles.back(), "playerdeath");
  EXPECT_EQ(Var(kResultVar), 7);
  ASSERT_TRUE(RunUntil([&] { return !story->asked.empty(); }, 70));
  EXPECT_EQ(Var(kResultVar), 0);
  EXPECT_EQ(Var(kPhaseVar), 3);
}

TEST_F(BattleScreenTest, AnOpponentWithoutMovesLetsItsTurnPass) {
  // Opponent 10's row has no moves ("no move", 0): it neither strikes nor names a move, and its
  // sound does not play.
  Start(1, 10, 0, 1, {{0, 3, 100}, {6, 3, 100}});
  SkipIntro();
  g->Variables().Set(kOpponentAccuracyVar, 1000);
  ClickButton(6);  // raises the player's own stats
  bool boxShown = false;
  ASSERT_TRUE(RunUntil([&] {
    boxShown = boxShown || Pixel(55, 111) == 0x7F7F7Fu;
    return battle->IsPlayerTurn() && battle->Step() == 0;
  }));
  EXPECT_FALSE(boxShown);
  EXPECT_EQ(battle->EnemyMove(), 0);
  EXPECT_EQ(Var(kPlayerHpVar), 300);
  for (const std::string& name : sound.sysFiles) EXPECT_EQ(name.rfind("ene_btl", 0), std::string::npos) << name;
  // Only the player's own raise shows: no damage digits and no miss.
  for (int i = 0; i < CBattleMode::kMaxPopups; ++i) {
    if (battle->Popup(i).active) {
      EXPECT_EQ(battle->Popup(i).kind, CBattleMode::kPopupStatus) << "pop-up " << i;
    }
  }
  EXPECT_EQ(battle->Phase(), CBattleMode::kFight);
  ClickButton(0);
  EXPECT_EQ(battle->PlayerMove(), 101);
}

TEST_F(BattleScreenTest, CapturesSucceedOnlyAtTheHDegree) {
  // H-degree 100 against full HP: the first capture button succeeds.
  Start(1, 2, 100, 1, {{0, 1, 100}, {9, 1, 100}});
  SkipIntro();
  ClickButton(9);
  EXPECT_TRUE(battle->Captured());
  EXPECT_EQ(Var(kResultVar), 2);
  EXPECT_EQ(Var(kInsectVar), 2);
  EXPECT_EQ(sound.sysFiles.back(), "kougeki9");
  EXPECT_EQ(drawing.Of("move").back(), (RecordingDrawing::SCall{"move", 110, 40, true}));
  Frame(30);
  EXPECT_EQ(sound.sysFiles.back(), "kougeki11");
  ASSERT_TRUE(RunUntil([&] { return battle->Phase() == CBattleMode::kVictory; }, 60));

  // H-degree 99: the capture fails with five misses and the opponent's turn follows.
  Start(1, 2, 99, 1, {{0, 1, 100}, {8, 1, 100}});
  SkipIntro();
  ClickButton(8);
  EXPECT_FALSE(battle->Captured());
  EXPECT_EQ(sound.sysFiles.back(), "kougeki10");
  ASSERT_TRUE(RunUntil([&] { return battle->Step() == 2; }));
  EXPECT_EQ(sound.battleSounds.back(), 5);
  int misses = 0;
  for (int i = 0; i < CBattleMode::kMaxPopups; ++i)
    if (battle->Popup(i).active && battle->Popup(i).kind == CBattleMode::kPopupMiss) ++misses;
  EXPECT_EQ(misses, 5);
  // The middle miss shows a frame later and rises over the opponent.
  EXPECT_EQ(Pixel(324, 270), kOpponentColour);
  Frame();
  EXPECT_NE(Pixel(324, 270), kOpponentColour);
  Frame();
  EXPECT_EQ(Pixel(324, 270), kOpponentColour);
  EXPECT_NE(Pixel(324, 245), kOpponentColour);
  EXPECT_NE(Var(kResultVar), 2);
  ASSERT_TRUE(RunUntil([&] { return !battle->IsPlayerTurn(); }));
  EXPECT_EQ(battle->Phase(), CBattleMode::kFight);
}

TEST_F(BattleScreenTest, WithoutAttackingInsectsTheBattleEndsAfterTheIntro) {
  struct SCase {
    const char* what;
    int pattern;
    std::vector<SButton> buttons;
    bool noInsects;
  } cases[] = {
      {"captures only, pattern 2", 2, {{8, 1, 100}, {9, 1, 100}, {10, 1, 100}}, true},
      {"stat buttons only", 1, {{4, 1, 100}, {7, 4, 100}}, true},
      {"captures only, pattern 0 (not drawn)", 0, {{10, 1, 100}}, true},
      {"captures only, pattern 1", 1, {{10, 1, 100}}, false},
  };
  for (const SCase& c : cases) {
    Start(c.pattern, 2, 0, 1, c.buttons);
    g->Variables().Set(kResultVar, 9);
    Frame(16);
    EXPECT_EQ(battle->Phase(), c.noInsects ? CBattleMode::kNoInsects : CBattleMode::kFight) << c.what;
    if (!c.noInsects) continue;
    EXPECT_EQ(Var(kPhaseVar), 4);
    Frame(60);
    EXPECT_EQ(story->asked, std::vector<bool>{true}) << c.what;
    EXPECT_EQ(Var(kResultVar), 0) << c.what;
    // The last frame stays on the ending's final picture.
    EXPECT_EQ(drawing.Of("end").back(), (RecordingDrawing::SCall{"end", 4, 0}));
  }
}

TEST_F(BattleScreenTest, MenuKeysOpenTheMenusWithTheBattleToReturnTo) {
  Start(1, 2, 0, 1, {{0, 3, 100}});
  SkipIntro();
  Key('S');
  Frame();
  EXPECT_EQ(g->Modes().Current(), kModeSave);
  EXPECT_EQ(g->Modes().Get(kModeSave)->Param(), kModeBattle);
  EXPECT_EQ(g->Story().State().resumeMode, kModeBattle);
  // Back in the battle it goes on from where it was.
  Enter();
  Frame();
  EXPECT_EQ(battle->Phase(), CBattleMode::kFight);
  EXPECT_TRUE(battle->IsPlayerTurn());
  ClickButton(0);
  EXPECT_EQ(battle->PlayerMove(), 101);
  // Keys do nothing while a move plays.
  Key('L');
  Frame();
  EXPECT_EQ(g->Modes().Current(), kModeBattle);
}

TEST_F(BattleScreenTest, ABattleIsRebuiltFromItsVariables) {
  // A game whose variables hold a battle in its fight, as a loaded save leaves them: the screen
  // is entered without the "battle" command.
  g = &MakeGame();
  SScreenServices services = g->ScreenServices();
  story = std::make_unique<BattleStory>(*services.story);
  services.sound = &sound;
  services.story = story.get();
  auto mode = std::make_unique<CBattleMode>(services, g->Variables(), drawing);
  battle = mode.get();
  g->Modes().Install(kModeBattle, std::move(mode));
  CVariableStore& v = g->Variables();
  CBattleRules(v).SetUpSides(5);
  v.Set(kPhaseVar, 1);
  v.Set(kPatternVar, 1);
  v.Set(kOpponentVar, 5);
  v.Set(kPlaceVar, 3);
  v.Set(kOpponentHpVar, 150);  // of 400
  v.Set(kPlayerHpVar, 120);    // of 300
  v.Set(101, 2);
  v.Set(113, 100);
  Enter();
  Frame();
  EXPECT_EQ(battle->Phase(), CBattleMode::kFight);
  EXPECT_TRUE(battle->IsPlayerTurn());
  EXPECT_EQ(battle->Step(), 0);
  EXPECT_EQ(battle->Opponent(), 5);
  EXPECT_TRUE(drawing.Of("intro").empty());
  ASSERT_NE(drawing.pictures.background, nullptr);
  EXPECT_EQ(drawing.pictures.background->Name(), std::string("bg\\bg080304"));
  EXPECT_TRUE(drawing.pictures.hurt->IsLoaded());
  // The bars from the variables: 150 x 394 / 400 = 147 and 120 x 394 / 300 = 157 pixels.
  EXPECT_EQ(Pixel(205 + 146, 30), kBarColour);
  EXPECT_NE(Pixel(205 + 147, 30), kBarColour);
  EXPECT_EQ(Pixel(205 + 156, 582), kBarColour);
  EXPECT_NE(Pixel(205 + 157, 582), kBarColour);
  ClickButton(0);
  EXPECT_EQ(drawing.Of("move").back(), (RecordingDrawing::SCall{"move", 101, 4, false}));
  EXPECT_EQ(v.Get(101), 1);
}

TEST_F(BattleScreenTest, ButtonsShowWhetherTheyCanBeUsed) {
  Start(1, 2, 0, 1, {{0, 3, 100}, {1, 3, 0}});
  SkipIntro();
  Point(ButtonCentreX(0), ButtonCentreY(0));
  Frame();
  EXPECT_EQ(battle->Hover(), 0);
  // Under the pointer: the second frame, brightened alike in every channel by 20..120.
  const std::uint32_t hovered = Pixel(ButtonCentreX(0), ButtonCentreY(0));
  const int raise = static_cast<int>(hovered & 0xFF) - static_cast<int>(kButtonHoverColour & 0xFF);
  EXPECT_GE(raise, 20);
  EXPECT_LE(raise, 120);
  EXPECT_EQ(hovered, kButtonHoverColour + 0x010101u * static_cast<std::uint32_t>(raise));
  // Not ready: red only. Buttons 8..10 are not drawn with pattern 2 but are with pattern 1.
  EXPECT_EQ(Pixel(ButtonCentreX(1), ButtonCentreY(1)), kButtonColour & 0xFF0000u);
  EXPECT_EQ(Pixel(ButtonCentreX(9), ButtonCentreY(9)), kButtonColour & 0xFF0000u);
  Point(ButtonCentreX(1), ButtonCentreY(1));
  Frame();
  EXPECT_EQ(battle->Hover(), -1);
  EXPECT_EQ(Pixel(ButtonCentreX(0), ButtonCentreY(0)), kButtonColour);

  struct SCase {
    int x, y, button;
  } cases[] = {{53, 396, 0},   {172, 451, 0},  {173, 420, -1}, {100, 452, -1}, {253, 455, 5}, {653, 455, 7},
               {463, 514, 10}, {653, 514, -1}, {853, 514, -1}, {52, 420, -1},  {100, 573, -1}};
  for (const SCase& c : cases) EXPECT_EQ(CBattleMode::ButtonAt(c.x, c.y), c.button) << c.x << "," << c.y;
}

TEST_F(BattleScreenTest, EachOpponentShowsItsNamePlate) {
  struct SCase {
    int opponent, row;
  } cases[] = {{2, 0}, {9, 7}, {10, 8}, {11, 8}, {13, 9}, {15, 10}};
  for (const SCase& c : cases) {
    Start(1, c.opponent, 0, 1, {{0, 1, 100}});
    SkipIntro();
    EXPECT_EQ(Pixel(69 + 66, 1 + 26), static_cast<std::uint32_t>(c.row + 1)) << c.opponent;
  }
}

TEST_F(BattleScreenTest, OutOfRangeOpponentsAndPlacesStayInsideTheTables) {
  Start(1, 45, 0, 12, {{0, 3, 100}});
  EXPECT_EQ(battle->Opponent(), 29);
  EXPECT_EQ(battle->Place(), 8);
  EXPECT_EQ(drawing.pictures.background->IsLoaded(), false);  // no "bg\bg080105" in this tree
  bool logged = false;
  for (const std::string& line : platform.DebugLines()) logged = logged || line.find("opponent 45") != std::string::npos;
  EXPECT_TRUE(logged);
  // The placeholder row fights plainly and the battle still ends.
  SkipIntro();
  g->Variables().Set(kOpponentHpVar, 1);
  g->Variables().Set(kPlayerAccuracyVar, 1000);
  ClickButton(0);
  ASSERT_TRUE(RunUntil([&] { return !story->asked.empty(); }));
  EXPECT_EQ(Var(kResultVar), 1);
  EXPECT_STREQ(CBattleMode::PlaceBackground(0), "bg\\bg060104");
  EXPECT_STREQ(CBattleMode::PlaceBackground(-5), "bg\\bg060104");
  EXPECT_STREQ(CBattleMode::PlaceBackground(9), "bg\\bg080105");
}

TEST_F(BattleScreenTest, AfterABattleASaveKeepsTheScenesOwnPictures) {
  g = &MakeGame();
  g->Stage().LoadPicture(0, "bgtest");
  std::vector<std::uint8_t> records(CEffectManager::kRecordBytes), before(CEffectManager::kNameBytes),
      after(CEffectManager::kNameBytes);
  g->Stage().Effects().Save(records.data(), before.data());
  ASSERT_EQ(std::string(reinterpret_cast<const char*>(before.data())).find("bgtest") != std::string::npos, true);
  game.reset();
  // The same scene, then a whole battle (no insects: it ends on its own).
  Start(2, 2, 0, 1, {});
  g->Stage().LoadPicture(0, "bgtest");
  Frame(16 + 60);
  ASSERT_FALSE(story->asked.empty());
  g->Stage().Effects().Save(records.data(), after.data());
  EXPECT_EQ(before, after);
}

TEST_F(BattleScreenTest, WhenTheLastAttackIsSpentTheOpponentsTurnEndsTheBattle) {
  // One attack left; with pattern 0 a stocked capture button is hidden, so it neither answers a
  // click nor keeps the battle going.
  struct SCase {
    const char* what;
    int pattern;
    std::vector<SButton> buttons;
  } cases[] = {
      {"one attack", 1, {{0, 1, 100}}},
      {"one attack and a hidden capture", 0, {{0, 1, 100}, {8, 1, 100}}},
  };
  for (const SCase& c : cases) {
    Start(c.pattern, 2, 100, 1, c.buttons);
    g->Variables().Set(kResultVar, 9);
    SkipIntro();
    if (c.pattern == 0) {
      ClickButton(8);  // where the capture button would be
      EXPECT_EQ(battle->Step(), 0) << c.what;
      EXPECT_FALSE(battle->Captured()) << c.what;
      EXPECT_EQ(Var(109), 1) << c.what;
      EXPECT_EQ(Var(kResultVar), 9) << c.what;
    }
    ClickButton(0);
    ASSERT_TRUE(RunUntil([&] { return battle->Phase() != CBattleMode::kFight; })) << c.what;
    EXPECT_EQ(battle->Phase(), CBattleMode::kNoInsects) << c.what;
    EXPECT_NE(battle->EnemyMove(), 0) << c.what << ": the opponent had its turn";
    EXPECT_GT(Var(kPlayerHpVar), 0) << c.what;
    EXPECT_GT(Var(kOpponentHpVar), 0) << c.what;
    EXPECT_EQ(Var(kPhaseVar), 4) << c.what;
    EXPECT_EQ(sound.sysFiles.back(), "playerdeath") << c.what;
    Frame(60);
    EXPECT_EQ(story->asked, std::vector<bool>{true}) << c.what;
    EXPECT_EQ(Var(kResultVar), 0) << c.what;
  }
}

TEST_F(BattleScreenTest, TheBattleIsSavedOnlyWhileThePlayerChooses) {
  // At any other moment the variables do not hold what the screen is doing (a stock spent, a
  // capture made, the opponent's turn to come, an ending under way), so F6 answers with a note
  // and writes nothing; the S, M and O keys and the corner button answer only at the choice.
  const std::string quickSlot = CSaveData::SlotPath(CSaveData::kQuickSlot);
  auto trySaving = [&](const char* moment) {
    EXPECT_FALSE(battle->MaySaveNow()) << moment;
    Key(VK_F6);
    EXPECT_FALSE(CDataPaths::Exists(quickSlot.c_str())) << moment;
    EXPECT_EQ(g->Notes().Text(), "いまはセーブできません") << moment;
    for (int key : {'S', 'M', 'O'}) {
      Key(key);
      Frame();
      EXPECT_EQ(g->Modes().Current(), kModeBattle) << moment << " key " << static_cast<char>(key);
    }
  };
  Start(1, 2, 100, 1, {{0, 3, 100}, {9, 1, 100}});
  Frame();
  trySaving("the intro");
  Click(700, 300);
  ASSERT_EQ(battle->Phase(), CBattleMode::kFight);
  g->Variables().Set(kPlayerAccuracyVar, 1000);
  ClickButton(0);
  trySaving("the player's move");
  ASSERT_TRUE(RunUntil([&] { return battle->Step() == 2; }));
  trySaving("the player's blow");
  ASSERT_TRUE(RunUntil([&] { return !battle->IsPlayerTurn(); }));
  trySaving("the opponent's turn");
  ASSERT_TRUE(RunUntil([&] { return battle->IsPlayerTurn(); }));

  // The choice: F6 saves.
  EXPECT_TRUE(battle->MaySaveNow());
  Key(VK_F6);
  EXPECT_TRUE(CDataPaths::Exists(quickSlot.c_str()));
  EXPECT_EQ(g->Notes().Text(), "クイックセーブしました");
  std::filesystem::remove(std::filesystem::path(save.path()) / "data120.sav");
  ASSERT_FALSE(CDataPaths::Exists(quickSlot.c_str()));

  // A successful capture, then the victory.
  ClickButton(9);
  ASSERT_TRUE(battle->Captured());
  trySaving("a capture");
  ASSERT_TRUE(RunUntil([&] { return battle->Phase() == CBattleMode::kVictory; }));
  trySaving("the victory");
}

TEST_F(BattleScreenTest, EnteringABattleThatCannotGoOnEndsIt) {
  // A battle at the player's choice, as a save or a return from the menus leaves it, whose
  // variables say it is over: the ending that the turn's end would have chosen follows at once.
  struct SCase {
    const char* what;
    int opponentHp, playerHp, stock;
    int phase, result;
  } cases[] = {
      {"the opponent at 0 HP", 0, 120, 2, CBattleMode::kVictory, 1},
      {"the opponent below 0 HP", -5, 120, 2, CBattleMode::kVictory, 1},
      {"the player at 0 HP", 150, 0, 2, CBattleMode::kDefeat, 0},
      {"no attack left", 150, 120, 0, CBattleMode::kNoInsects, 0},
      {"a fight to go on with", 150, 120, 2, CBattleMode::kFight, 9},
  };
  for (const SCase& c : cases) {
    game.reset();
    g = &MakeGame();
    SScreenServices services = g->ScreenServices();
    story = std::make_unique<BattleStory>(*services.story);
    services.sound = &sound;
    services.story = story.get();
    auto mode = std::make_unique<CBattleMode>(services, g->Variables(), drawing);
    battle = mode.get();
    g->Modes().Install(kModeBattle, std::move(mode));
    CVariableStore& v = g->Variables();
    CBattleRules(v).SetUpSides(5);
    v.Set(kPhaseVar, 1);
    v.Set(kPatternVar, 1);
    v.Set(kOpponentVar, 5);
    v.Set(kPlaceVar, 3);
    v.Set(kResultVar, 9);
    v.Set(kOpponentHpVar, c.opponentHp);
    v.Set(kPlayerHpVar, c.playerHp);
    v.Set(101, c.stock);
    v.Set(113, 100);
    Enter();
    EXPECT_EQ(battle->Phase(), c.phase) << c.what;
    EXPECT_EQ(Var(kPhaseVar), c.phase) << c.what;
    if (c.phase == CBattleMode::kFight) {
      Frame();
      EXPECT_EQ(battle->Step(), 0) << c.what;
      EXPECT_TRUE(story->asked.empty()) << c.what;
      continue;
    }
    // The ending plays whole (its first frame with its whole length) and hands back once.
    const int length = c.phase == CBattleMode::kVictory ? 40 : 60;
    drawing.calls.clear();
    Frame();
    ASSERT_FALSE(drawing.Of("end").empty()) << c.what;
    EXPECT_EQ(drawing.Of("end").front(), (RecordingDrawing::SCall{"end", c.phase, length})) << c.what;
    ASSERT_TRUE(RunUntil([&] { return !story->asked.empty(); }, length + 5)) << c.what;
    EXPECT_EQ(Var(kResultVar), c.result) << c.what;
    EXPECT_EQ(battle->Phase(), c.phase) << c.what;
  }
}

TEST_F(BattleScreenTest, AnEndingEnteredAgainShowsItsOwnBattlesField) {
  // First a battle at the first place, then one at the third (a picture of its own colour) whose
  // save is loaded in its defeat or no-insects ending: those endings draw the intro picture, which
  // must be this battle's place and opponent, not the last battle's (nor nothing, in a fresh run).
  constexpr std::uint32_t kThirdPlace = 0x506070;
  Write("bg/bg080304", 800, 600, kThirdPlace);
  for (bool fresh : {false, true}) {
    for (int phase : {CBattleMode::kDefeat, CBattleMode::kNoInsects}) {
      if (fresh) {
        game.reset();
        g = &MakeGame();
        SScreenServices services = g->ScreenServices();
        story = std::make_unique<BattleStory>(*services.story);
        services.story = story.get();
        services.sound = &sound;
        auto mode = std::make_unique<CBattleMode>(services, g->Variables(), drawing);
        battle = mode.get();
        g->Modes().Install(kModeBattle, std::move(mode));
      } else {
        Start(1, 2, 0, 1, {{0, 3, 100}});
        ASSERT_EQ(drawing.pictures.intro->Pixels()[10], kBackground);
      }
      CVariableStore& v = g->Variables();
      CBattleRules(v).SetUpSides(5);
      v.Set(kOpponentVar, 5);
      v.Set(kPlaceVar, 3);
      v.Set(kPhaseVar, phase);
      Enter();
      const char* what = fresh ? "fresh run" : "after another battle";
      ASSERT_NE(drawing.pictures.intro, nullptr) << what;
      ASSERT_TRUE(drawing.pictures.intro->IsLoaded()) << what;
      EXPECT_EQ(drawing.pictures.intro->Pixels()[10], kThirdPlace) << what << ", phase " << phase;
      EXPECT_EQ(drawing.pictures.intro->Pixels()[150 * 800 + 400], kOpponentColour) << what << ", phase " << phase;
    }
  }
}

TEST_F(BattleScreenTest, TheOpponentShakesAndBouncesAndThePlayersHpShakes) {
  // The hurt opponent's square has its left edge at x 300 and its top at y 100.
  auto leftEdgeAt = [](int x) { return Pixel(x, 150) == kHurtColour && Pixel(x - 1, 150) == kBackground; };
  auto topEdgeAt = [](int y) { return Pixel(400, y) == kHurtColour && (y == 0 || Pixel(400, y - 1) == kBackground); };
  Start(1, 2, 0, 1, {{0, 60, 100}, {4, 9, 100}});
  SkipIntro();
  CVariableStore& v = g->Variables();
  v.Set(kPlayerAccuracyVar, 1000);
  v.Set(135, 0);  // the player's critical: no criticals
  v.Set(kOpponentHpVar, 5000);

  // Attack 0 against defence 35: damage 1, a shake of max(2, 1 / 10) = 2 pixels, to the left on
  // the first frame of the blow (countdown 30) and to the right on the next.
  v.Set(133, 0);
  ClickButton(0);
  ASSERT_TRUE(RunUntil([&] { return battle->Step() == 2; }));
  EXPECT_EQ(v.Get(kOpponentHpVar), 4999);
  EXPECT_TRUE(leftEdgeAt(298));
  Frame();
  EXPECT_TRUE(leftEdgeAt(302));
  Frame();
  EXPECT_TRUE(leftEdgeAt(298));
  ASSERT_TRUE(RunUntil([&] { return battle->IsPlayerTurn() && battle->Step() == 0; }));

  // Attack 1000: damage 965..974, a shake of damage / 10.
  v.Set(133, 1000);
  const int hpBefore = v.Get(kOpponentHpVar);
  ClickButton(0);
  ASSERT_TRUE(RunUntil([&] { return battle->Step() == 2; }));
  const int shake = (hpBefore - v.Get(kOpponentHpVar)) / 10;
  ASSERT_GE(shake, 96);
  ASSERT_LE(shake, 97);
  EXPECT_TRUE(leftEdgeAt(300 - shake));
  Frame();
  EXPECT_TRUE(leftEdgeAt(300 + shake));
  ASSERT_TRUE(RunUntil([&] { return battle->IsPlayerTurn() && battle->Step() == 0; }));

  // A lowering that lands (move 105) bounces the opponent down by 3 x (t <= 4 ? t : 10 - t) over
  // the first ten frames of its result, without a sideways shake.
  v.Set(kOpponentHpVar, 5000);
  ClickButton(4);
  ASSERT_TRUE(RunUntil([&] { return battle->Step() == 2; }));
  const int bounce[11] = {0, 3, 6, 9, 12, 15, 12, 9, 6, 3, 0};
  for (int t = 0; t <= 10; ++t) {
    EXPECT_TRUE(topEdgeAt(100 + bounce[t])) << "frame " << t;
    EXPECT_TRUE(leftEdgeAt(300)) << "frame " << t;
    Frame();
  }

  // The player's HP (frame at x 201, bar at x 205, y 574) shakes while the opponent's move lands:
  // kind 1 sideways by 5, kind 4 up and down by 3, starting at -5 (or -3) on the countdown of 12.
  v.Set(kPlayerHpVar, 100000);
  v.Set(136, 100000);
  v.Set(kOpponentAccuracyVar, 1000);
  auto barAt = [](int dx, int dy) {
    return Pixel(205 + dx, 580 + dy) == kBarColour && Pixel(204 + dx, 580 + dy) == kBarBaseColour &&
           Pixel(205 + dx, 575 + dy) == kBarBaseColour;
  };
  bool seen[5] = {};
  for (int turn = 0; turn < 40 && !(seen[1] && seen[4]); ++turn) {
    ASSERT_TRUE(RunUntil([&] { return battle->IsPlayerTurn() && battle->Step() == 0; }));
    ClickButton(0);
    ASSERT_TRUE(RunUntil([&] { return !battle->IsPlayerTurn() && battle->Step() == 1; }));
    const int kind = CBattleRules::MoveRow(battle->EnemyMove()).kind;
    seen[kind] = true;
    for (int frame = 0; frame < 12; ++frame) {
      const int sign = frame % 2 ? 1 : -1;
      const int dx = kind == 1 ? 5 * sign : 0, dy = kind == 4 ? 3 * sign : 0;
      EXPECT_TRUE(barAt(dx, dy)) << "kind " << kind << " frame " << frame;
      Frame();
    }
    EXPECT_TRUE(barAt(0, 0)) << "kind " << kind << " after its blow";
    v.Set(kOpponentHpVar, 5000);
  }
  EXPECT_TRUE(seen[1] && seen[4]);
}

TEST_F(BattleScreenTest, StatusPopUpsAndPlatesShowWhichStatChanged) {
  // ta_chr_sts: cell (c, r) of 60 x 48 in colour 0x300000 + 16 r + c + 1.
  Write("sys/ta_chr_sts", 300, 96, 0, [](int, int) { return true; },
        [](int x, int y) { return 0x300000u + 16u * static_cast<std::uint32_t>(y / 48) + static_cast<std::uint32_t>(x / 60) + 1; });
  auto cell = [](int c, int r) { return 0x300000u + 16u * static_cast<std::uint32_t>(r) + static_cast<std::uint32_t>(c) + 1; };
  Start(1, 2, 0, 1, {{0, 9, 100}, {4, 9, 100}, {6, 9, 100}});
  SkipIntro();
  CVariableStore& v = g->Variables();
  v.Set(kPlayerAccuracyVar, 1000);
  struct SPop {
    int glyph, x, y, delay;
    bool operator==(const SPop&) const = default;
  };
  auto statusPopups = [&] {
    std::vector<SPop> out;
    for (int i = 0; i < CBattleMode::kMaxPopups; ++i) {
      const CBattleMode::SPopup& p = battle->Popup(i);
      if (p.active && p.kind == CBattleMode::kPopupStatus) out.push_back({p.glyph, p.x, p.y, p.delay});
    }
    return out;
  };
  // Move 105 lowers the opponent's accuracy and evasion: glyphs 5 and 6, 60 apart from (300, 253),
  // after 1 and 8 frames.
  ClickButton(4);
  ASSERT_TRUE(RunUntil([&] { return battle->Step() == 2; }));
  EXPECT_EQ(statusPopups(), (std::vector<SPop>{{5, 300, 253, 1}, {6, 360, 253, 8}}));
  ASSERT_TRUE(RunUntil([&] { return battle->IsPlayerTurn() && battle->Step() == 0; }));
  // Move 107 raises the player's own accuracy and evasion: glyphs 0 and 1 from (613, 529), 10
  // right and 2 up each, after 1 and 16 frames.
  v.Set(kOpponentAccuracyVar, 0);
  v.Set(132, 1000);  // the player's evasion: the opponent's moves do not land on it
  ClickButton(6);
  ASSERT_TRUE(RunUntil([&] { return battle->Step() == 2; }));
  EXPECT_EQ(statusPopups(), (std::vector<SPop>{{0, 613, 529, 1}, {1, 623, 527, 16}}));
  ASSERT_TRUE(RunUntil([&] { return battle->IsPlayerTurn() && battle->Step() == 0; }));

  // The plates: the opponent's raised evasion (2) at (360, 280), its lowered critical (5) at
  // (540, 330); nothing for its unchanged accuracy. The player's raised accuracy (glyph 0) and
  // lowered defence (glyph 8) take turns at (613, 516), ten frames each.
  for (int k = 1; k <= 5; ++k) {
    for (int side : {0, 1}) {
      v.Set(140 + 30 * side + k, 0);
      v.Set(150 + 30 * side + k, 0);
    }
  }
  v.Set(140 + 30 + 2, 10);
  v.Set(150 + 30 + 5, -10);
  v.Set(140 + 1, 5);
  v.Set(150 + 4, -5);
  Point(700, 300);
  Frame();
  EXPECT_EQ(Pixel(360 + 30, 280 + 24), cell(1, 0));
  EXPECT_EQ(Pixel(540 + 30, 330 + 24), cell(4, 1));
  EXPECT_EQ(Pixel(300 + 30, 290), kOpponentColour);
  EXPECT_EQ(Pixel(300 + 30, 330 + 24), kBackground);
  std::vector<std::uint32_t> shown;
  for (int i = 0; i < 30; ++i) {
    shown.push_back(Pixel(613 + 30, 516 + 24));
    Frame();
  }
  int firstChange = 1;
  while (firstChange < 30 && shown[firstChange] == shown[0]) ++firstChange;
  ASSERT_LE(firstChange, 10);
  for (int i = 0; i < 30; ++i) {
    const bool second = i >= firstChange && (i - firstChange) / 10 % 2 == 0;
    const std::uint32_t other = shown[0] == cell(0, 0) ? cell(3, 1) : cell(0, 0);
    EXPECT_EQ(shown[i], second ? other : shown[0]) << "frame " << i;
  }
  EXPECT_TRUE(shown[0] == cell(0, 0) || shown[0] == cell(3, 1));
}

}  // namespace
