// The CG gallery and the scene replay screens: thumbnails that gather a picture with its "@"
// variants, locked cells, the viewer's stepping and scrolling, scene pages and replays, and the
// lists the screens refuse to read past (names that cannot be paths, lists longer than the pages).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/CGalleries.h"
#include "graphics/CBackBuffer.h"
#include "screens/CCgThumbnails.h"
#include "screens/CPrintCgMode.h"
#include "screens/CSelectCgCharaMode.h"
#include "screens/CSelectCgMode.h"
#include "screens/CSelectSceneCharaMode.h"
#include "screens/CSelectSceneMode.h"
#include "script/CSceneTable.h"
#include "tests/screens/MenuFixture.h"
#include "tests/support/FakeServices.h"
#include "tests/support/ScriptProject.h"
#include "tests/support/TextTestSupport.h"

namespace {

constexpr std::uint32_t kLid = 0x505050, kPage = 0x000010, kGroupBackground = 0x001000;

class GalleryScreensTest : public MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    // The lid is drawn keyed: its top left pixel gives the key colour.
    std::vector<std::uint32_t> lid(133 * 100, kLid);
    lid[0] = 0xFF00FF;
    text_test::WriteDwq(data, "sys/ta_futa1", lid, 133, 100, false);
    Fill("sys/cg_bg", 800, 600, kPage);
    Fill("sys/scene_bg", 800, 600, kPage);
    Fill("sys/cgm_bg", 800, 600, kGroupBackground);
    Fill("sys/scenem_bg", 800, 600, kGroupBackground);
  }
  // The game with its gallery screens built on a sound the test watches.
  CEngine& Make() {
    CEngine& g = MakeGame();
    SScreenServices s = g.ScreenServices();
    s.sound = &sound;
    g.Modes().Install(kModeSelectCgChara, std::make_unique<CSelectCgCharaMode>(s));
    g.Modes().Install(kModeSelectCg, std::make_unique<CSelectCgMode>(s));
    g.Modes().Install(kModePrintCg, std::make_unique<CPrintCgMode>(s));
    g.Modes().Install(kModeSelectSceneChara, std::make_unique<CSelectSceneCharaMode>(s));
    g.Modes().Install(kModeSelectScene, std::make_unique<CSelectSceneMode>(s));
    return g;
  }
  void Fill(const std::string& name, int w, int h, std::uint32_t colour) {
    text_test::WriteDwq(data, name, std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h, colour), w, h, false);
  }
  static std::uint32_t Pixel(int x, int y) { return CBackBuffer::Pixels()[y * CBackBuffer::Width() + x] & 0xFFFFFF; }
  // The middle of a page cell.
  static int CellMidX(int cell) { return CThumbnailPageMode::CellX(cell) + 66; }
  static int CellMidY(int cell) { return CThumbnailPageMode::CellY(cell) + 50; }
  CGalleries& Galleries() { return game->Galleries(); }
  void Seen(int group, std::initializer_list<int> entries) {
    for (int e : entries) systemFile.SetCgBit(group, e);
  }
  // Opens the viewer on an entry of group 0.
  CPrintCgMode& View(int entry) {
    Galleries().SetCgGroup(0);
    Galleries().SetCgIndex(entry);
    Open(kModePrintCg, kModeSelectCg);
    return Screen<CPrintCgMode>(kModePrintCg);
  }
  int Sounds(int index) const { return static_cast<int>(std::count(sound.systemSounds.begin(), sound.systemSounds.end(), index)); }

  FakeSound sound;
};

TEST_F(GalleryScreensTest, PercentagesRoundDownButShowAnyProgressAndOnlyCompletionAsWhole) {
  const struct {
    int seen, total, percent;
  } cases[] = {{0, 300, 0}, {1, 300, 1}, {299, 300, 99}, {300, 300, 100}, {150, 300, 50}, {2, 3, 66}, {0, 0, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(CGalleryControl::CompletionPercent(c.seen, c.total), c.percent) << c.seen << " of " << c.total;
}

TEST_F(GalleryScreensTest, GroupScreenCellsFollowTheirPatternAndOpenTheChosenGroup) {
  const struct {
    int group, x, y;
  } cells[] = {{0, 18, 89}, {4, 538, 89}, {5, 148, 233}, {9, 668, 233}, {10, 148, 377}};
  for (const auto& c : cells) {
    EXPECT_EQ(CGroupListMode::CellX(c.group), c.x) << c.group;
    EXPECT_EQ(CGroupListMode::CellY(c.group), c.y) << c.group;
    EXPECT_EQ(CGroupListMode::CellAt(c.x + 126, c.y + 126), c.group);
  }
  EXPECT_EQ(CGroupListMode::CellAt(17, 89), -1);
  EXPECT_EQ(CGroupListMode::CellAt(18 + 127, 89), -1);

  // Both group screens: the chosen group blinks for eight frames, then its pages open at entry 0.
  Make();
  const struct {
    int mode, next;
  } screens[] = {{kModeSelectCgChara, kModeSelectCg}, {kModeSelectSceneChara, kModeSelectScene}};
  for (const auto& s : screens) {
    SCOPED_TRACE(s.mode);
    Galleries().SetCgIndex(2);
    Open(s.mode, kModeExtras);
    Frames(1);
    sound.systemSounds.clear();
    ClickAt(CGroupListMode::CellX(7) + 60, CGroupListMode::CellY(7) + 60);
    EXPECT_EQ(FramesUntilLeaves(s.mode), 9);
    EXPECT_EQ(game->Modes().Current(), s.next);
    EXPECT_EQ(sound.systemSounds, std::vector<int>{3});
    if (s.next == kModeSelectCg) {
      EXPECT_EQ(Galleries().CgGroup(), 7);
      EXPECT_EQ(Galleries().CgIndex(), 0);
    } else {
      EXPECT_EQ(Galleries().SceneGroup(), 7);
      EXPECT_EQ(Galleries().SceneIndex(), 0);
    }
    // A right click goes back to the extras menu after the same blinking.
    Open(s.mode, kModeExtras);
    Frames(1);
    RightClick();
    FramesUntilLeaves(s.mode);
    EXPECT_EQ(game->Modes().Current(), kModeExtras);
  }
}

TEST_F(GalleryScreensTest, GroupScreenPrintsEachGroupsPercentageInItsCell) {
  // Digit sheet: glyph g is a solid block of colour g + 1, so the glyph printed shows in a pixel.
  std::vector<std::uint32_t> sheet(16 * 13 * 22);
  for (int y = 0; y < 22; ++y)
    for (int x = 0; x < 16 * 13; ++x) sheet[y * 16 * 13 + x] = static_cast<std::uint32_t>(x / 16 + 1) * 0x010101u;
  sheet[0] = 0xFF00FF;  // the key colour
  text_test::WriteDwq(data, "sys/ta_font_cgm1", sheet, 16 * 13, 22, false);
  data.Write("kvrdir/cglist02.txt", "a b c d");
  Seen(1, {0, 1, 2});  // 75 %
  Make();
  Open(kModeSelectCgChara, kModeExtras);
  Frames(1);
  const int x = CGroupListMode::CellX(1), y = CGroupListMode::CellY(1);
  EXPECT_EQ(Pixel(x + 74 + 8, y + 95 + 10), 6 * 0x010101u) << "the ones digit, 5";
  EXPECT_EQ(Pixel(x + 58 + 8, y + 95 + 10), 8 * 0x010101u) << "the tens digit, 7";
  EXPECT_EQ(Pixel(x + 42 + 8, y + 95 + 10), kGroupBackground) << "no hundreds digit";
  EXPECT_EQ(Pixel(x + 90 + 8, y + 95 + 10), 13 * 0x010101u) << "the percent sign";
  EXPECT_EQ(Pixel(CGroupListMode::CellX(0) + 74 + 8, CGroupListMode::CellY(0) + 105), 1 * 0x010101u) << "0 %";
}

// Both screens show a group's completion by one rule: the group's cell on the list and the top of
// its page agree, also for a list longer than the pages hold. Each cell of a page counts its
// entries and the unlocked ones among them.
TEST_F(GalleryScreensTest, ThePageShowsTheGroupsPercentageAndEachCellItsCounts) {
  // Digit sheets whose glyph g is a block of colour base + g + 1; the top-left pixel is the key.
  auto digits = [&](const char* name, int w, int h, int glyphs, std::uint32_t base) {
    std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * glyphs * h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w * glyphs; ++x)
        px[static_cast<std::size_t>(y) * w * glyphs + x] = base + static_cast<std::uint32_t>(x / w) + 1;
    px[0] = 0xFF00FF;
    text_test::WriteDwq(data, name, px, w * glyphs, h, false);
  };
  constexpr std::uint32_t kListDigit = 0x100000, kPageDigit = 0x200000, kCount = 0x300000;
  digits("sys/ta_font_cgm1", 16, 22, 13, kListDigit);
  digits("sys/ta_font_cg1", 16, 22, 13, kPageDigit);
  digits("sys/ta_sl_font3", 21, 27, 12, kCount);
  std::string plain;
  for (int i = 0; i < 150; ++i) plain += "n" + std::to_string(i) + " ";
  data.Write("kvrdir/cglist01.txt", plain);  // more than the pages hold
  // Group 1: a picture with eleven variants, one alone, one with a variant.
  std::string gathered = "a00";
  for (int i = 1; i < 12; ++i) gathered += " @a" + std::to_string(i);
  data.Write("kvrdir/cglist02.txt", gathered + " b00 c00 @c1");
  Seen(0, {98, 99, 120});
  Seen(1, {1, 2, 5, 14});
  Make();
  auto glyph = [](std::uint32_t base, int g) { return base + static_cast<std::uint32_t>(g) + 1; };
  const struct {
    int group;
    int tens, ones;  // the percentage's digits, -1 for none
  } groups[] = {
      {0, -1, 2},  // 3 of 150
      {1, 2, 6},   // 4 of 15
  };
  for (const auto& c : groups) {
    SCOPED_TRACE(c.group);
    Open(kModeSelectCgChara, kModeExtras);
    Frames(1);
    const int x = CGroupListMode::CellX(c.group), y = CGroupListMode::CellY(c.group) + 95 + 10;
    EXPECT_EQ(Pixel(x + 74 + 8, y), glyph(kListDigit, c.ones)) << "the list's ones";
    EXPECT_EQ(Pixel(x + 58 + 8, y), c.tens < 0 ? kGroupBackground : glyph(kListDigit, c.tens)) << "the list's tens";
    Galleries().SetCgGroup(c.group);
    Galleries().SetCgIndex(0);
    Open(kModeSelectCg, kModeSelectCgChara);
    Frames(1);
    EXPECT_EQ(Pixel(720 + 8, 25 + 10), glyph(kPageDigit, c.ones)) << "the page's ones";
    EXPECT_EQ(Pixel(704 + 8, 25 + 10), c.tens < 0 ? kPage : glyph(kPageDigit, c.tens)) << "the page's tens";
    EXPECT_EQ(Pixel(688 + 8, 25 + 10), kPage) << "no hundreds";
    EXPECT_EQ(Pixel(736 + 8, 25 + 10), glyph(kPageDigit, 12)) << "the percent sign";
  }

  // Group 1's cells: "unlocked / entries". Two-digit entry counts move the unlocked count left.
  const struct {
    int cell;
    std::vector<std::pair<int, int>> glyphs;  // (x from the cell's left, glyph), -1: the lid
  } cells[] = {
      {0, {{17 + 10, -1}, {38 + 10, 3}, {59 + 10, 11}, {80 + 10, 1}, {101 + 10, 2}}},  // 3 / 12
      {1, {{38 + 10, -1}, {59 + 10, 0}, {80 + 10, 11}, {101 + 10, 1}}},                // 0 / 1
      {2, {{59 + 10, 1}, {80 + 10, 11}, {101 + 10, 2}}},                               // 1 / 2
  };
  for (const auto& c : cells) {
    SCOPED_TRACE(c.cell);
    for (const auto& [dx, g] : c.glyphs)
      EXPECT_EQ(Pixel(CThumbnailPageMode::CellX(c.cell) + dx, CThumbnailPageMode::CellY(c.cell) + 70 + 13),
                g < 0 ? kLid : glyph(kCount, g))
          << dx;
  }
}

TEST_F(GalleryScreensTest, ThumbnailsGatherAPictureWithItsVariants) {
  data.Write("kvrdir/cglist01.txt", "a01 @a01b a02 @a02b @a02c a03");
  const struct {
    std::set<int> seen;
    int thumbnail, unlocked, first;
  } cases[] = {
      {{}, 0, 0, -1},        {{1}, 0, 1, 1},         {{0, 1}, 0, 2, 0},   {{4}, 1, 1, 4},
      {{2, 3, 4}, 1, 3, 2}, {{5}, 2, 1, 5},         {{0, 1, 2}, 2, 0, -1},
  };
  Make();
  for (const auto& c : cases) {
    systemFile.MakeDefaults();
    for (int e : c.seen) systemFile.SetCgBit(0, e);
    CCgThumbnails list;
    EXPECT_FALSE(list.Read(Galleries(), 0));
    SCOPED_TRACE(c.thumbnail);
    EXPECT_EQ(list.ThumbnailCount(), 3);
    EXPECT_EQ(list.UnlockedCount(c.thumbnail), c.unlocked);
    EXPECT_EQ(list.FirstUnlocked(c.thumbnail), c.first);
  }
  CCgThumbnails list;
  list.Read(Galleries(), 0);
  EXPECT_EQ(list.EntriesIn(0), 2);
  EXPECT_EQ(list.EntriesIn(1), 3);
  EXPECT_EQ(list.EntriesIn(2), 1);
  EXPECT_EQ(list.ThumbnailOf(4), 1);
  EXPECT_EQ(list.Name(1), "a01b");
}

TEST_F(GalleryScreensTest, AThumbnailWithOnlyItsVariantUnlockedShowsAndOpensTheVariant) {
  data.Write("kvrdir/cglist01.txt", "a01 @a01b a02 @a02b");
  Fill("sys/sm/sma01", 133, 100, 0x0000FF);
  Fill("sys/sm/sma01b", 133, 100, 0xFF0000);
  Fill("sys/sm/sma02", 133, 100, 0x00FF00);
  Seen(0, {1});
  Make();
  Galleries().SetCgGroup(0);
  Galleries().SetCgIndex(0);
  Open(kModeSelectCg, kModeSelectCgChara);
  Frames(1);
  auto& page = Screen<CSelectCgMode>(kModeSelectCg);
  EXPECT_EQ(page.PageCount(), 1);
  EXPECT_EQ(Pixel(CellMidX(0), CellMidY(0)), 0xFF0000u) << "the variant's small picture";
  EXPECT_EQ(Pixel(CellMidX(1), CellMidY(1)), kLid) << "nothing of the second is unlocked";
  EXPECT_EQ(Pixel(CellMidX(2), CellMidY(2)), kPage) << "no third thumbnail";

  // The locked thumbnail neither lights nor takes a click.
  MoveTo(CellMidX(1), CellMidY(1));
  Frames(1);
  EXPECT_EQ(page.Hovered(), -1);
  ClickAt(CellMidX(1), CellMidY(1));
  Frames(12);
  EXPECT_EQ(game->Modes().Current(), kModeSelectCg);
  EXPECT_TRUE(sound.systemSounds.empty());

  MoveTo(CellMidX(0), CellMidY(0));
  Frames(1);
  EXPECT_EQ(page.Hovered(), 0);
  ClickAt(CellMidX(0), CellMidY(0));
  EXPECT_EQ(FramesUntilLeaves(kModeSelectCg), 9);
  EXPECT_EQ(game->Modes().Current(), kModePrintCg);
  EXPECT_EQ(Galleries().CgIndex(), 1);
  EXPECT_EQ(sound.systemSounds, std::vector<int>{3});
}

TEST_F(GalleryScreensTest, TheHoveredCellLightsAndAChosenOneBlinksUntilItOpens) {
  data.Write("kvrdir/cglist01.txt", "a01 a02");
  Fill("sys/sm/sma01", 133, 100, 0x200000);
  Fill("sys/ta_cgm_cur", 127, 127, 0x000030);
  Fill("sys/ta_cg_cur", 135, 101, 0x000030);
  Seen(0, {0});
  Make();
  Galleries().SetCgGroup(0);
  // The highlight is added over the cell; the group screen lights a chosen cell on even
  // countdown values, the thumbnail page on odd ones.
  const struct {
    int mode, caller, x, y;
    std::uint32_t plain;
    std::vector<bool> blink;
  } cases[] = {
      {kModeSelectCgChara, kModeExtras, CGroupListMode::CellX(0) + 20, CGroupListMode::CellY(0) + 20, kGroupBackground,
       {true, false, true, false, true, false, true, false}},
      {kModeSelectCg, kModeSelectCgChara, CellMidX(0), CellMidY(0), 0x200000,
       {false, true, false, true, false, true, false, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    Galleries().SetCgIndex(0);
    Open(c.mode, c.caller);
    MoveTo(790, 590);
    Frames(1);
    EXPECT_EQ(Pixel(c.x, c.y), c.plain);
    MoveTo(c.x, c.y);
    Frames(1);
    EXPECT_EQ(Pixel(c.x, c.y), c.plain + 0x30) << "hovered";
    MoveTo(790, 590);
    Frames(1);
    EXPECT_EQ(Pixel(c.x, c.y), c.plain) << "left again";
    ClickAt(c.x, c.y);
    for (std::size_t f = 0; f < c.blink.size(); ++f) {
      Frames(1);
      EXPECT_EQ(Pixel(c.x, c.y), c.blink[f] ? c.plain + 0x30 : c.plain) << "frame " << f + 1;
      EXPECT_EQ(game->Modes().Current(), c.mode);
    }
    Frames(1);
    EXPECT_NE(game->Modes().Current(), c.mode);
  }
}

TEST_F(GalleryScreensTest, PagesReopenOnThePageOfThePictureLastViewed) {
  std::string names;
  for (int i = 0; i < 30; ++i) names += "p" + std::to_string(i) + (i == 14 ? " @v14 " : " ");
  data.Write("kvrdir/cglist01.txt", names);
  Seen(0, {0, 15});
  Make();
  Galleries().SetCgGroup(0);
  const struct {
    int entry, page;
  } cases[] = {{0, 0}, {11, 0}, {15, 1}, {30, 2}, {31, 0}};  // 15 is the variant of p14
  for (const auto& c : cases) {
    Galleries().SetCgIndex(c.entry);
    Open(kModeSelectCg, kModeSelectCgChara);
    EXPECT_EQ(Screen<CSelectCgMode>(kModeSelectCg).Page(), c.page) << c.entry;
    EXPECT_EQ(Screen<CSelectCgMode>(kModeSelectCg).PageCount(), 3);
  }
}

TEST_F(GalleryScreensTest, TheViewerStepsCyclicallyThroughUnlockedPicturesOnly) {
  data.Write("kvrdir/cglist01.txt", "p0 p1 p2 p3 p4");
  for (const char* name : {"p0", "p1", "p2", "p3", "p4"}) Fill(std::string("p0/") + name, 800, 600, 0x202020);
  enum Input { kClick, kWheelUp, kWheelDown, kMiddle };
  const struct {
    std::set<int> seen;
    int from;
    Input input;
    int to;
  } cases[] = {
      {{1, 3}, 1, kClick, 3},     {{1, 3}, 3, kClick, 1},     {{1, 3}, 1, kWheelUp, 3}, {{1, 3}, 3, kWheelDown, 1},
      {{0, 2, 4}, 2, kWheelUp, 0}, {{0, 2, 4}, 0, kMiddle, 2}, {{2}, 2, kClick, 2},      {{2}, 2, kWheelUp, 2},
  };
  Make();
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.from << " input " << c.input);
    systemFile.MakeDefaults();
    for (int e : c.seen) systemFile.SetCgBit(0, e);
    View(c.from);
    Frames(1);
    sound.systemSounds.clear();
    switch (c.input) {
      case kClick: ClickAt(400, 300); break;
      case kWheelUp: Wheel(1); break;
      case kWheelDown: Wheel(-1); break;
      case kMiddle:
        Send(WM_MBUTTONDOWN, MK_MBUTTON, MakeLParam(400, 300));
        break;
    }
    Frames(1);
    if (c.input == kMiddle) Send(WM_MBUTTONUP, 0, MakeLParam(400, 300));
    EXPECT_EQ(Galleries().CgIndex(), c.to);
    EXPECT_EQ(Sounds(2), c.to == c.from ? 0 : 1) << "a step sounds only when the picture changes";
    EXPECT_EQ(game->Modes().Current(), kModePrintCg);
  }
  // A right click leaves for the screen the layout names (the group list by default).
  RightClick();
  Frames(1);
  EXPECT_EQ(game->Modes().Current(), kModeSelectCgChara);
}

TEST_F(GalleryScreensTest, AWidePictureShowsItsFarEndThenSlidesToItsNearEdge) {
  data.Write("kvrdir/cglist01.txt", "pano");
  // The picture is paletted: a column's x is spelt by its colour in the top half (x / 8) and in
  // the bottom half (x mod 8), so two pixels tell the view's offset.
  std::vector<std::uint32_t> px(1600 * 600);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 1600; ++x)
      px[y * 1600 + x] = y < 300 ? static_cast<std::uint32_t>(x / 8) : static_cast<std::uint32_t>(x % 8) << 8;
  text_test::WriteDwq(data, "pa/pano", px, 1600, 600, false);
  auto column = [](int screenX) {
    return static_cast<int>((Pixel(screenX, 100) & 0xFF) * 8 + ((Pixel(screenX, 400) >> 8) & 0xFF));
  };
  Seen(0, {0});
  const struct {
    const char* layout;
    std::vector<std::pair<int, int>> frameOffsets;  // after frame n, the view's left column
  } cases[] = {
      {"", {{1, 800}, {10, 800}, {11, 773}, {25, 400}, {39, 26}, {40, 0}, {45, 0}}},
      {"scrollDirectionX 1", {{1, 0}, {10, 0}, {25, 400}, {40, 800}}},
      {"scrollWaitX 0 scrollTimeX 4", {{1, 600}, {2, 400}, {4, 0}}},
      // A slide of no time counts as one frame: no division by zero, the view jumps at the end.
      {"scrollTimeX 0", {{1, 800}, {10, 800}, {11, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.layout);
    data.Write("init/PrintCG.xtx", c.layout);
    Make();
    CPrintCgMode& viewer = View(0);
    ASSERT_TRUE(viewer.HasPicture());
    EXPECT_FALSE(viewer.IsScrolling(1)) << "600 rows fit the screen";
    int frame = 0;
    for (const auto& [at, offset] : c.frameOffsets) {
      Frames(at - frame);
      frame = at;
      EXPECT_EQ(column(0), offset) << "frame " << at;
      EXPECT_EQ(column(799), offset + 799) << "frame " << at;
    }
    game.reset();
  }
}

// A picture smaller than the screen stands at the top left on black, not on what the screen
// showed before: the page the viewer was opened from, or a larger picture.
TEST_F(GalleryScreensTest, ASmallPictureStandsOnBlack) {
  data.Write("kvrdir/cglist01.txt", "big small");
  Fill("bi/big", 800, 600, 0x00FF00);
  Fill("sm/small", 400, 300, 0x0000FF);
  Seen(0, {0, 1});
  Make();
  for (int entry : {1, 0}) {
    SCOPED_TRACE(entry);
    Galleries().SetCgGroup(0);
    Galleries().SetCgIndex(0);
    Open(kModeSelectCg, kModeSelectCgChara);
    Frames(1);
    ASSERT_EQ(Pixel(600, 450), kPage);
    View(entry);
    Frames(1);
    if (entry == 0) {
      // From the large picture to the small one.
      EXPECT_EQ(Pixel(600, 450), 0x00FF00u);
      ClickAt(400, 300);
      Frames(2);
      ASSERT_EQ(Galleries().CgIndex(), 1);
    }
    EXPECT_EQ(Pixel(200, 150), 0x0000FFu);
    for (const auto& [x, y] : {std::pair{600, 450}, std::pair{600, 100}, std::pair{100, 450}, std::pair{400, 150}})
      EXPECT_EQ(Pixel(x, y), 0u) << x << "," << y;
  }
}

TEST_F(GalleryScreensTest, NamesThatCannotBePathsCountAsLocked) {
  data.Write("kvrdir/cglist01.txt", "x ../../up ok1 @..v ok2");
  Fill("ok/ok1", 800, 600, 0x00FF00);
  Fill("ok/ok2", 800, 600, 0x0000FF);
  Seen(0, {0, 1, 2, 3, 4});
  Make();
  CCgThumbnails list;
  list.Read(Galleries(), 0);
  const struct {
    int entry;
    bool unlocked;
  } entries[] = {{0, false}, {1, false}, {2, true}, {3, false}, {4, true}};
  for (const auto& e : entries) EXPECT_EQ(list.IsUnlocked(e.entry), e.unlocked) << e.entry;

  // The viewer opened on such an entry shows nothing and steps past the others.
  CPrintCgMode& viewer = View(1);
  Frames(1);
  EXPECT_FALSE(viewer.HasPicture());
  EXPECT_EQ(Pixel(400, 300), 0u);
  // A click is taken in the frame after it; the next lets the button up again.
  ClickAt(400, 300);
  Frames(2);
  EXPECT_EQ(Galleries().CgIndex(), 2);
  EXPECT_EQ(Pixel(400, 300), 0x00FF00u);
  ClickAt(400, 300);
  Frames(2);
  EXPECT_EQ(Galleries().CgIndex(), 4);
  ClickAt(400, 300);
  Frames(2);
  EXPECT_EQ(Galleries().CgIndex(), 2) << "wraps past the locked names";
}

TEST_F(GalleryScreensTest, ListsLongerThanThePagesAreCutToWhatFitsAndToldOnce) {
  std::string plain, variants = "a";
  for (int i = 0; i < 150; ++i) plain += "n" + std::to_string(i) + " ";
  for (int i = 0; i < 120; ++i) variants += " @v" + std::to_string(i);
  data.Write("kvrdir/cglist01.txt", plain);
  data.Write("kvrdir/cglist02.txt", variants);
  Seen(0, {98, 99, 120});
  Make();
  const struct {
    int group, entries, thumbnails;
  } cases[] = {{0, 99, 99}, {1, 100, 1}};
  for (const auto& c : cases) {
    CCgThumbnails list;
    EXPECT_TRUE(list.Read(Galleries(), c.group)) << c.group;
    EXPECT_EQ(list.EntryCount(), c.entries) << c.group;
    EXPECT_EQ(list.ThumbnailCount(), c.thumbnails) << c.group;
  }
  Galleries().SetCgGroup(0);
  Galleries().SetCgIndex(98);
  auto told = [&] {
    return std::count_if(platform.DebugLines().begin(), platform.DebugLines().end(),
                         [](const std::string& line) { return line.find("CG list 0") != std::string::npos; });
  };
  for (int visit = 0; visit < 2; ++visit) {
    Open(kModeSelectCg, kModeSelectCgChara);
    Frames(1);
  }
  auto& page = Screen<CSelectCgMode>(kModeSelectCg);
  EXPECT_EQ(page.PageCount(), 9);
  EXPECT_EQ(page.Page(), 8);
  EXPECT_EQ(told(), 1);
  // The viewer never steps past the cut: entry 99 and 120 are left out.
  CPrintCgMode& viewer = View(98);
  (void)viewer;
  Frames(1);
  ClickAt(400, 300);
  Frames(1);
  EXPECT_EQ(Galleries().CgIndex(), 98);
}

// A project whose one scene group holds `count` scenes, each a script of its own segment.
class SceneGalleryTest : public GalleryScreensTest {
 protected:
  void Compile(int count) {
    std::map<std::string, std::string> files;
    std::string project = "script sys\nscript story\n" + std::string(kBaseProjectDeclarations) + "scenes {\n";
    std::string story, voices = "[g0";
    for (int i = 0; i < count; ++i) {
      project += "  story: s" + std::to_string(i) + "\n";
      story += "scene s" + std::to_string(i) + "\n: \"scene " + std::to_string(i) + "\"\nsceneflag s" +
               std::to_string(i) + "\nendsegment\n";
      voices += " @pic" + std::to_string(i);
    }
    files["orvalle.orp"] = project + "}\n";
    files["sys.ors"] = "load story\nyield\n";
    files["story.ors"] = story + "yield\n";
    ASSERT_TRUE(CompileProject(data, files));
    data.Write("kvrdir/scenevoice.txt", voices);
  }
  // Marks scene `scene` of group 0 as watched.
  void Watched(int scene) {
    const CSceneTable& table = game->SceneTable();
    for (int k = 0; k < table.SegmentCount(0, scene); ++k)
      systemFile.SetFilmBit(table.ScriptOf(0, scene), table.SegmentFlag(0, scene, k));
  }
  void OpenScenes() {
    Galleries().SetSceneGroup(0);
    Open(kModeSelectScene, kModeSelectSceneChara);
    Frames(1);
  }
  CSelectSceneMode& Page() { return Screen<CSelectSceneMode>(kModeSelectScene); }
};

TEST_F(SceneGalleryTest, ThirteenScenesMakeTwoPagesAndTheSecondStartsAtScene12) {
  Compile(13);
  Fill("sys/sc/pic12", 133, 100, 0xC0C000);
  Fill("sys/sc/pic0", 133, 100, 0x00C0C0);
  Make();
  Watched(12);
  Watched(0);
  OpenScenes();
  EXPECT_EQ(Page().PageCount(), 2);
  EXPECT_EQ(sound.music, 0) << "entering restarts music 0";
  EXPECT_EQ(Pixel(CellMidX(0), CellMidY(0)), 0x00C0C0u) << "an unlocked scene's picture over the lid";
  EXPECT_EQ(Pixel(CellMidX(11), CellMidY(11)), kLid) << "a locked scene shows the lid";
  MoveTo(CellMidX(11), CellMidY(11));
  Frames(1);
  EXPECT_EQ(Page().Hovered(), -1);
  ClickAt(CellMidX(11), CellMidY(11));
  Frames(12);
  EXPECT_EQ(game->Modes().Current(), kModeSelectScene);
  EXPECT_EQ(Sounds(3), 0) << "a locked scene cannot be chosen";

  Wheel(-1);
  Frames(3);
  EXPECT_EQ(Page().Page(), 1);
  EXPECT_EQ(Sounds(2), 1);
  EXPECT_EQ(Page().ItemAt(0), 12);
  EXPECT_EQ(Pixel(CellMidX(0), CellMidY(0)), 0xC0C000u);
  EXPECT_EQ(Pixel(CellMidX(1), CellMidY(1)), kPage) << "no scene 13";

  // The page is kept across visits.
  RightClick();
  FramesUntilLeaves(kModeSelectScene);
  EXPECT_EQ(game->Modes().Current(), kModeSelectSceneChara);
  OpenScenes();
  EXPECT_EQ(Page().Page(), 1);
}

TEST_F(SceneGalleryTest, AChosenSceneIsReplayedAndItsEndComesBackToThePage) {
  Compile(2);
  Make();
  Watched(1);
  game->Story().SetReplayMode(true);  // as the extras menu leaves it
  OpenScenes();
  sound.music = -1;
  ClickAt(CellMidX(1), CellMidY(1));
  Frames(9);
  EXPECT_EQ(Galleries().SceneIndex(), 1);
  // The scene shows its message in the message window; once it is read, the segment ends and
  // the engine comes back to the page, where music 0 plays again.
  EXPECT_LT(FramesUntilLeaves(kModeSelectScene, 5), 5);
  EXPECT_EQ(game->Modes().Current(), kModePrintMessage);
  EXPECT_TRUE(game->Runner().IsReplaying());
  for (int i = 0; i < 20 && game->Modes().Current() != kModeSelectScene; ++i) {
    ClickAt(400, 300);
    Frames(3);
  }
  EXPECT_EQ(game->Modes().Current(), kModeSelectScene);
  EXPECT_FALSE(game->Runner().IsRunning());
  EXPECT_EQ(sound.music, 0);
}

TEST_F(SceneGalleryTest, KeysChooseASceneAndEscapeLeavesItsReplay) {
  Compile(2);
  Make();
  Watched(1);
  game->Story().SetReplayMode(true);
  OpenScenes();
  // Scene 1 is the only one open: the first key shows the focus on it, Enter chooses it.
  for (int vk : {VK_DOWN, VK_RETURN}) {
    Key(vk);
    Frames(1);
  }
  Frames(9);
  EXPECT_EQ(Galleries().SceneIndex(), 1);
  EXPECT_LT(FramesUntilLeaves(kModeSelectScene, 5), 5);
  ASSERT_EQ(game->Modes().Current(), kModePrintMessage);
  // Escape does not read the scene on; it leaves it as the scene-back button does.
  for (int i = 0; i < 20 && game->Modes().Current() == kModePrintMessage; ++i) {
    Key(VK_ESCAPE);
    Frames(2);
  }
  EXPECT_EQ(game->Modes().Current(), kModeSelectScene);
}

TEST_F(SceneGalleryTest, ASceneWhoseReplayCannotStartGoesBackToTheGroups) {
  Compile(2);
  std::filesystem::remove(std::filesystem::path(data.path()) / "spt" / "story.spt");
  Make();
  Watched(0);
  OpenScenes();
  ClickAt(CellMidX(0), CellMidY(0));
  EXPECT_EQ(FramesUntilLeaves(kModeSelectScene), 9);
  EXPECT_EQ(game->Modes().Current(), kModeSelectSceneChara);
}

TEST_F(SceneGalleryTest, GroupsOfMoreThan200ScenesShowTheFirst200) {
  Compile(205);
  Make();
  Watched(199);
  Watched(204);
  OpenScenes();
  EXPECT_EQ(Page().PageCount(), 17);
  for (int i = 0; i < 20; ++i) {
    Wheel(-1);
    Frames(3);
  }
  EXPECT_EQ(Page().Page(), 16);
  EXPECT_EQ(Page().ItemAt(7), 199);
  MoveTo(CellMidX(7), CellMidY(7));
  Frames(1);
  EXPECT_EQ(Page().Hovered(), 7);
  const auto told = std::count_if(platform.DebugLines().begin(), platform.DebugLines().end(),
                                  [](const std::string& l) { return l.find("scene group 0") != std::string::npos; });
  EXPECT_EQ(told, 1);
}

}  // namespace
