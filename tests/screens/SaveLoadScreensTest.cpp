// The save and load screens: page and slot arithmetic, saving at once into an empty slot and
// after a confirmation into a used one, loading back into the game, and slots that cannot be
// loaded (old, damaged, or refused by the game) shown and refused while the game goes on.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "graphics/CBackBuffer.h"
#include "save/CSaveData.h"
#include "screens/CSaveMode.h"
#include "screens/CSlotHolder.h"
#include "tests/screens/MenuFixture.h"
#include "tests/support/ScriptProject.h"
#include "tests/support/TextTestSupport.h"

namespace {

constexpr int kSave = kModeSave, kLoad = kModeLoad, kMessage = kModePrintMessage;

class SaveLoadTest : public MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    ASSERT_TRUE(CompileProject(data, {{"orvalle.orp", std::string("script sys\nscript day01\n") +
                                                          kBaseProjectDeclarations + "var 150 a\n"},
                                      {"sys.ors", "load day01\nyield\n"},
                                      {"day01.ors", "a = 7\n: \"one\"\n: \"two\"\n: \"three\"\nyield\n"}}));
  }
  // A game at its first message, as the player sees it.
  CEngine& Started() {
    CEngine& g = MakeGame();
    g.Story().StartNewGameAtBoot();
    g.StepFrame(50);
    return g;
  }
  CSlotHolder& Holder() { return *(&game->SlotHolder()); }
  static int SlotCentreX(int index) { return CSlotHolder::SlotX(index) + 66; }
  static int SlotCentreY(int index) { return CSlotHolder::SlotY(index) + 50; }
  // Turns the shared page with the wheel until it shows `page`.
  void TurnTo(int page) {
    for (int guard = 0; Holder().Page() != page && guard < 40; ++guard) {
      Wheel(Holder().Page() < page ? -1 : 1);
      Frames(2);
    }
    ASSERT_EQ(Holder().Page(), page);
  }
  // Clicks a slot; the frame after lets the button up again.
  void Choose(int index) {
    ClickAt(SlotCentreX(index), SlotCentreY(index));
    Frames(2);
  }
  std::string SlotFile(int slot) const { return "data" + std::to_string(slot) + ".sav"; }
};

TEST_F(SaveLoadTest, PagesOfTwelveSlotsInAFourByThreeGrid) {
  EXPECT_EQ(CSlotHolder::SlotNumber(2, 6), 30);
  EXPECT_EQ(CSlotHolder::SlotNumber(9, 11), 119);
  const struct {
    int index, x, y;
  } places[] = {{0, 85, 113}, {3, 583, 113}, {6, 417, 237}, {11, 583, 361}};
  for (const auto& p : places) {
    EXPECT_EQ(CSlotHolder::SlotX(p.index), p.x) << p.index;
    EXPECT_EQ(CSlotHolder::SlotY(p.index), p.y) << p.index;
  }
  // Page 3, the slot at column 2 of row 1, is saved as slot 30; the wheel stays within the pages.
  Started();
  Open(kSave, kMessage);
  Frames(1);
  Wheel(1);
  Frames(2);
  EXPECT_EQ(Holder().Page(), 0) << "no page before the first";
  TurnTo(2);
  Choose(6);
  EXPECT_TRUE(save.Exists("data30.sav"));
  TurnTo(9);
  Wheel(-1);
  Frames(2);
  EXPECT_EQ(Holder().Page(), 9) << "no page after the tenth";
  // Both screens open at the page last shown.
  RightClick();
  FramesUntilLeaves(kSave);
  Open(kLoad, kMessage);
  EXPECT_EQ(Holder().Page(), 9);
}

TEST_F(SaveLoadTest, AnEmptySlotSavesAtOnceAndWritesTheSystemFile) {
  Started();
  Open(kSave, kMessage);
  Frames(1);
  ASSERT_FALSE(save.Exists("sysfile.sav"));
  Choose(2);
  EXPECT_EQ(Screen<CSaveMode>(kSave).GetState(), CSaveMode::kSlots) << "no confirmation";
  EXPECT_EQ(save.Read(SlotFile(2)).size(), 84160u);
  EXPECT_TRUE(save.Exists("sysfile.sav"));
  EXPECT_TRUE(Holder().IsUsed(2));
  EXPECT_TRUE(Holder().IsLoadable(2));
  EXPECT_TRUE(platform.Boxes().empty());
}

TEST_F(SaveLoadTest, AUsedSlotIsOverwrittenOnlyAfterYes) {
  Started();
  Open(kSave, kMessage);
  Frames(1);
  Choose(0);
  std::filesystem::remove(save / "sysfile.sav");
  const std::string before = save.Read(SlotFile(0));
  game->Variables().Set(150, 99);

  // A right click on the confirmation is "no": the slot stays as it was.
  Choose(0);
  ASSERT_EQ(Screen<CSaveMode>(kSave).GetState(), CSaveMode::kConfirm);
  EXPECT_EQ(Screen<CSaveMode>(kSave).ChosenSlot(), 0);
  RightClick();
  Frames(9);
  EXPECT_EQ(Screen<CSaveMode>(kSave).GetState(), CSaveMode::kSlots);
  EXPECT_EQ(save.Read(SlotFile(0)), before);
  EXPECT_EQ(game->Modes().Current(), kSave) << "the right click was spent on the dialog";

  Choose(0);
  ClickAt(284 + 20, 255 + 10);  // "yes"
  Frames(9);
  EXPECT_EQ(Screen<CSaveMode>(kSave).GetState(), CSaveMode::kSlots);
  EXPECT_NE(save.Read(SlotFile(0)), before);
  EXPECT_TRUE(save.Exists("sysfile.sav")) << "every save keeps the settings and read marks on disk";
}

TEST_F(SaveLoadTest, ASlotThatCannotBeWrittenIsReportedAndTheGameGoesOn) {
  Started();
  // Slot 4 is empty, slot 5 holds a damaged file; neither can be written (a folder stands where
  // the new file is made).
  save.Write(SlotFile(5), "not a save");
  for (int slot : {4, 5}) std::filesystem::create_directories(save / (SlotFile(slot) + ".tmp"));
  Open(kSave, kMessage);
  Frames(1);
  EXPECT_TRUE(Holder().IsUnusable(5));
  EXPECT_TRUE(Holder().IsUsed(5));

  Choose(4);
  ASSERT_EQ(platform.Boxes().size(), 1u);
  EXPECT_NE(Utf8FromSjis(platform.Boxes()[0].text).find("sav\\data4.sav"), std::string::npos);
  EXPECT_FALSE(save.Exists(SlotFile(4)));
  EXPECT_FALSE(save.Exists("sysfile.sav")) << "nothing else is written after a failed save";

  Choose(5);
  ASSERT_EQ(Screen<CSaveMode>(kSave).GetState(), CSaveMode::kConfirm) << "a damaged file is still asked about";
  ClickAt(284 + 20, 255 + 10);
  Frames(9);
  ASSERT_EQ(platform.Boxes().size(), 2u);
  EXPECT_NE(Utf8FromSjis(platform.Boxes()[1].text).find("sav\\data5.sav"), std::string::npos);
  EXPECT_EQ(save.Read(SlotFile(5)), "not a save") << "the old file is kept";
  EXPECT_TRUE(Holder().IsUnusable(5));
  EXPECT_EQ(game->Modes().Current(), kSave);
  EXPECT_EQ(Screen<CSaveMode>(kSave).GetState(), CSaveMode::kSlots);
  Choose(6);
  EXPECT_TRUE(save.Exists(SlotFile(6))) << "the next save works";
}

TEST_F(SaveLoadTest, LoadingResumesTheGameAtTheSavedMessage) {
  CEngine& g = Started();
  g.Runner().SetRunning(1);
  g.StepFrame(50);  // the second message
  Open(kSave, kMessage);
  Frames(1);
  TurnTo(1);
  Choose(2);  // slot 14
  ASSERT_TRUE(save.Exists("data14.sav"));

  // Another game, from the title.
  game.reset();
  MakeGame();
  Open(kLoad, kModeTitle);
  Frames(1);
  TurnTo(1);
  ASSERT_TRUE(Holder().IsLoadable(14));
  Choose(2);
  EXPECT_EQ(game->Modes().Current(), kMessage);
  EXPECT_EQ(game->Variables().Get(150), 7);
  EXPECT_EQ(game->Story().State().messageNumber, 1);
  EXPECT_TRUE(platform.Boxes().empty());
}

// A slot shows the date the game was saved on; a month the story counted on past December is
// shown as the month of its round, as on the calendar.
TEST_F(SaveLoadTest, ASlotShowsADatePastDecemberInItsMonth) {
  // Glyph g of the slot's small digits is a 7 x 9 block of colour 0x600000 + g + 1.
  std::vector<std::uint32_t> sheet(7 * 12 * 9);
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 84; ++x)
      sheet[static_cast<std::size_t>(y) * 84 + x] = 0x600000u + static_cast<std::uint32_t>(x / 7) + 1;
  sheet[0] = 0xFF00FF;
  text_test::WriteDwq(data, "sys/ta_sl_font", sheet, 84, 9, false);
  CEngine& g = Started();
  g.Variables().SetDate(1302);
  CSaveData writer;
  ASSERT_EQ(writer.SaveSlot(0, g.SavedGame()), 0) << writer.LastError();
  Open(kLoad, kMessage);
  Frames(1);
  auto digit = [](int index, int dx) {
    const int x = CSlotHolder::SlotX(index) + dx + 3, y = CSlotHolder::SlotY(index) + 5 + 4;
    const std::uint32_t p = CBackBuffer::Pixels()[y * 800 + x];
    return static_cast<int>(p) - 0x600000 - 1;
  };
  EXPECT_EQ(digit(0, 5), 0) << "the month's tens";
  EXPECT_EQ(digit(0, 12), 1) << "the month's ones";
  EXPECT_EQ(digit(0, 26), 0) << "the day's tens";
  EXPECT_EQ(digit(0, 33), 2) << "the day's ones";
}

TEST_F(SaveLoadTest, SlotsThatCannotBeLoadedAreShownAndRefused) {
  CEngine& g = Started();
  CSaveData writer;
  for (int slot : {0, 1, 2, 3}) ASSERT_EQ(writer.SaveSlot(slot, game->SavedGame()), 0);
  // 1: marked old; 2: cut short; 3: its story script is not in this game.
  std::string old = save.Read(SlotFile(1));
  old[32 + 36] = 1;
  save.Write(SlotFile(1), old);
  save.Write(SlotFile(2), save.Read(SlotFile(2)).substr(0, 5000));
  std::string foreign = save.Read(SlotFile(3));
  foreign[96 + 96] = 40;
  save.Write(SlotFile(3), foreign);
  g.Variables().Set(150, 55);

  Open(kLoad, kMessage);
  Frames(1);
  EXPECT_TRUE(Holder().IsLoadable(0));
  EXPECT_FALSE(Holder().IsLoadable(1));
  EXPECT_FALSE(Holder().IsUnusable(1)) << "an old slot is shown as it is";
  EXPECT_FALSE(Holder().IsLoadable(2));
  EXPECT_TRUE(Holder().IsUnusable(2));
  EXPECT_TRUE(Holder().IsLoadable(3)) << "its header reads well";
  EXPECT_FALSE(Holder().IsLoadable(4)) << "empty";
  // Without its mark picture a damaged slot is greyed over the (here black) page.
  const auto pixel = [](int x, int y) { return CBackBuffer::Pixels()[y * CBackBuffer::Width() + x]; };
  EXPECT_NE(pixel(CSlotHolder::SlotX(2) + 3, CSlotHolder::SlotY(2) + 3), 0u);
  EXPECT_EQ(pixel(CSlotHolder::SlotX(4) + 3, CSlotHolder::SlotY(4) + 3), 0u);
  for (int index : {1, 2, 4}) {
    MoveTo(SlotCentreX(index), SlotCentreY(index));
    Frames(1);
    EXPECT_EQ(Holder().Hovered(), -1) << index;
    Choose(index);
    EXPECT_EQ(game->Variables().Get(150), 55);
    EXPECT_EQ(game->Modes().Current(), kLoad);
  }
  EXPECT_TRUE(platform.Boxes().empty());

  // The game refuses slot 3 when it is chosen: the player is told and nothing changes.
  Choose(3);
  ASSERT_EQ(platform.Boxes().size(), 1u);
  EXPECT_NE(Utf8FromSjis(platform.Boxes()[0].text).find("sav\\data3.sav"), std::string::npos);
  EXPECT_EQ(game->Variables().Get(150), 55);
  EXPECT_EQ(game->Modes().Current(), kLoad);
  EXPECT_TRUE(Holder().IsUnusable(3));
  EXPECT_FALSE(Holder().IsLoadable(3));
  // The back button still leaves for the caller.
  RightClick();
  EXPECT_EQ(FramesUntilLeaves(kLoad, 20), 9);
  EXPECT_EQ(game->Modes().Current(), kMessage);
}

}  // namespace
