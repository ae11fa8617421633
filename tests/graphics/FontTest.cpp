/*
 * Tests how CFont renders lines of Shift-JIS cells onto its canvas picture: the pixels hold colour
 * and the mask holds opacity. SetUp installs a CNullPlatform, creates the back buffer and points
 * the data root at a temporary folder holding the font files; TearDown undoes each step. A test
 * selects a size, calls RenderLine and then reads the canvas through MaskAt and PixelAt, or counts
 * the platform's debug lines with Logged. RenderLine returns the drawn width in the low 16 bits
 * and the height above them, and EndText ends the selected size before the next text.
 */
#include <gtest/gtest.h>

#include <string>

#include "graphics/CFont.h"
#include "graphics/CPicture.h"
#include "platform/CTextCodec.h"
#include "platform/Geometry.h"
#include "tests/support/TextTestSupport.h"

namespace {

class FontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallPlatform(&platform);
    ASSERT_TRUE(CBackBuffer::Create(kScreenWidth, kScreenHeight));
    CDataPaths::SetDataRoot(data.path());
    text_test::WriteFontFiles(data);
  }
  void TearDown() override {
    CBackBuffer::Destroy();
    InstallPlatform(nullptr);
    CDataPaths::SetDataRoot(".");
  }
  // Both helpers index the canvas row by row with its width as the stride, so x and y must lie
  // inside the canvas.
  std::uint8_t MaskAt(CFont& font, int x, int y) { return font.GetCanvas()->Mask()[y * font.GetCanvas()->Width() + x]; }
  std::uint32_t PixelAt(CFont& font, int x, int y) { return font.GetCanvas()->Pixels()[y * font.GetCanvas()->Width() + x]; }
  // Counts matching lines, not matches: a line holding the text twice still counts once.
  int Logged(const std::string& text) const {
    int n = 0;
    for (const auto& line : platform.DebugLines()) n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
  }
  // The cells of a Shift-JIS text of two-byte characters.
  static std::vector<std::uint16_t> Cells(const char* utf8) {
    const std::string s = SjisFromUtf8(utf8);
    std::vector<std::uint16_t> cells;
    for (std::size_t i = 0; i + 1 < s.size(); i += 2)
      cells.push_back(static_cast<std::uint16_t>(static_cast<unsigned char>(s[i]) << 8 | static_cast<unsigned char>(s[i + 1])));
    return cells;
  }

  CNullPlatform platform;
  TempDir data;
};

TEST_F(FontTest, SizesRoundUpAndHoldUntilTheEndOfTheText) {
  CFont font({});
  struct {
    int asked, selected;
  } const cases[] = {{1, 12}, {12, 12}, {13, 14}, {19, 20}, {24, 24}, {30, 24}};
  for (const auto& c : cases) {
    font.SelectSize(c.asked);
    EXPECT_EQ(font.CurrentSize(), c.selected) << c.asked;
    font.EndText();
  }
  // Until EndText the first size holds, so asking for 16 after 13 leaves 14.
  font.SelectSize(13);
  font.SelectSize(16);
  EXPECT_EQ(font.CurrentSize(), 14);
  font.EndText();
  const std::uint16_t cell = 0x8001;
  // After EndText no size is selected, so nothing is drawn and the result is 0.
  EXPECT_EQ(font.RenderLine(&cell, 1, 255, 255, 255, 1, -1), 0) << "no size selected";
}

TEST_F(FontTest, CoveredSamplesGiveTheOpacitySteps) {
  CFont font({});
  font.SelectSize(24);
  // Glyphs 1..4: four, two, one and three covered samples in every 2x2 block.
  const std::uint16_t cells[] = {0x8001, 0x8002, 0x8003, 0x8004};
  // The sixth argument adds a column after each glyph: four cells of 24 + 1 give a width of 100,
  // with the height 24 shifted into the upper half.
  EXPECT_EQ(font.RenderLine(cells, 4, 255, 0, 0, 1, -1), 100 | 24 << 16);
  // Opacity grows by 64 for each covered sample of four, with four samples giving the full 255.
  const std::uint8_t expected[] = {255, 128, 64, 192};
  for (int k = 0; k < 4; ++k)
    for (int y : {0, 11, 23})
      for (int x : {25 * k + 1, 25 * k + 24}) {
        EXPECT_EQ(MaskAt(font, x, y), expected[k]) << "cell " << k << " at " << x << "," << y;
        EXPECT_EQ(PixelAt(font, x, y), 0xFF0000u);
      }
  EXPECT_EQ(PixelAt(font, 0, 0), CFont::kCanvasFill) << "the corner pixel keeps the canvas colour";
  EXPECT_EQ(MaskAt(font, 0, 0), 255);
  EXPECT_EQ(MaskAt(font, 0, 24), 255) << "rows below the size stay as the file had them";
}

TEST_F(FontTest, ABlockOfTwoColoursGetsTheirAverage) {
  CFont font({});
  font.SelectSize(24);
  // Without spacing glyph 5 (even rows, red) ends in the block where glyph 6 (blue) begins.
  const std::uint16_t cells[] = {0x8005, 0x8006};
  // The colours array holds red in the low byte, while canvas pixels hold red in the high byte.
  const std::uint32_t colours[] = {0x0000FF, 0xFF0000};  // red and blue, red in the low byte
  font.RenderLine(cells, 2, 255, 255, 255, 0, -1, colours);
  EXPECT_EQ(MaskAt(font, 24, 0), 128);
  // Both glyphs share column 24, so red and blue are each averaged to 255 / 2 = 127, or 0x7F.
  EXPECT_EQ(PixelAt(font, 24, 0), 0x7F007Fu);
  EXPECT_EQ(MaskAt(font, 10, 0), 128);
  EXPECT_EQ(PixelAt(font, 10, 0), 0xFF0000u);
  EXPECT_EQ(MaskAt(font, 30, 5), 0) << "glyph 6 covers nothing else";
}

TEST_F(FontTest, TheShadowLiesOnePixelRightAndDown) {
  CFont font({});
  font.SelectSize(24);
  const std::uint16_t cell = 0x8007;  // a square over canvas pixels 5..9
  // All components at -1 give white, and the last argument 0 gives a black shadow.
  font.RenderLine(&cell, 1, -1, -1, -1, 1, 0);
  for (int i = 5; i <= 9; ++i) {
    EXPECT_EQ(PixelAt(font, i, 5), 0xFFFFFFu);
    EXPECT_EQ(MaskAt(font, i, 5), 255);
  }
  for (int i = 6; i <= 10; ++i) {
    EXPECT_EQ(MaskAt(font, 10, i), 255) << "right edge " << i;
    EXPECT_EQ(PixelAt(font, 10, i), 0u);
    EXPECT_EQ(MaskAt(font, i, 10), 255) << "bottom edge " << i;
    EXPECT_EQ(PixelAt(font, i, 10), 0u);
  }
  // The shadow is the square shifted to 6..10 both ways, so the corners (10, 5) and (5, 10) lie
  // outside both shapes.
  EXPECT_EQ(MaskAt(font, 10, 5), 0);
  EXPECT_EQ(MaskAt(font, 5, 10), 0);
  EXPECT_EQ(MaskAt(font, 4, 4), 0);
}

TEST_F(FontTest, SpecialGlyphsScaleWithTheSize) {
  CFont font({});
  font.SelectSize(12);
  // At size 12 a glyph is 26 double columns wide and 24 rows high; glyph 12 does not exist.
  const std::uint16_t cells[] = {0x8001, 0x800C};
  // With no spacing two cells give a width of 24, so each cell is 12 pixels wide at this size, and
  // the missing glyph 12 still takes its cell.
  EXPECT_EQ(font.RenderLine(cells, 2, 255, 255, 255, 0, -1) & 0xFFFF, 24);
  for (int x = 0; x <= 12; ++x) EXPECT_EQ(MaskAt(font, x, 11), 255) << x;
  for (int x = 13; x < 24; ++x) EXPECT_EQ(MaskAt(font, x, 5), 0) << x;
  EXPECT_EQ(MaskAt(font, 5, 11), 255);
}

TEST_F(FontTest, LinesAreCutAt640Pixels) {
  CFont font({});
  font.SelectSize(24);
  // Thirty cells of 25 pixels would make 750 pixels; the result stops at 640 and column 639 is
  // still drawn.
  const std::vector<std::uint16_t> cells(30, 0x8001);
  EXPECT_EQ(font.RenderLine(cells.data(), 30, 255, 255, 255, 1, -1), 640 | 24 << 16);
  EXPECT_EQ(MaskAt(font, 639, 10), 255);
}

TEST_F(FontTest, ColourComponentsOfMinusOne) {
  CFont font({});
  font.SelectSize(24);
  const std::uint16_t cell = 0x8001;
  struct {
    int r, g, b;
    std::uint32_t pixel;
  } const cases[] = {{-1, -1, -1, 0xFFFFFF}, {10, -1, -1, 0x0A0A0A}, {10, 20, -1, 0x0A1414}, {300, -5, 7, 0xFF0007}};
  for (const auto& c : cases) {
    font.RenderLine(&cell, 1, c.r, c.g, c.b, 1, -1);
    EXPECT_EQ(PixelAt(font, 3, 3), c.pixel) << c.r << " " << c.g << " " << c.b;
  }
}

TEST_F(FontTest, NothingOfTheLastLineIsLeftForTheNext) {
  CFont font({});
  // A shadow at size 12 reaches two rows below the text; the next, larger line must not see it.
  font.SelectSize(12);
  const std::uint16_t square = 0x8001;
  font.RenderLine(&square, 1, 255, 255, 255, 1, 0);
  font.EndText();
  font.SelectSize(24);
  // Glyph 0x800B covers nothing, so any mask left on the canvas would have to come from the line
  // before.
  const std::uint16_t empty = 0x800B;
  font.RenderLine(&empty, 1, 255, 255, 255, 1, -1);
  for (int y = 0; y < 24; ++y)
    for (int x = 1; x < 25; ++x) ASSERT_EQ(MaskAt(font, x, y), 0) << x << "," << y;
}

TEST_F(FontTest, AMissingCanvasFileGivesABlankCanvas) {
  // Without the canvas file the font logs the name once and still builds a 640-pixel-wide canvas
  // to draw on.
  std::filesystem::remove(data / "dwq/sys/w640x32.dwq");
  CFont font({});
  EXPECT_EQ(Logged("w640x32"), 1);
  ASSERT_EQ(font.GetCanvas()->Width(), 640);
  font.SelectSize(24);
  const std::uint16_t cell = 0x8001;
  EXPECT_EQ(font.RenderLine(&cell, 1, 255, 255, 255, 1, -1), 25 | 24 << 16);
  EXPECT_EQ(MaskAt(font, 10, 10), 255);
}

TEST_F(FontTest, FacesFollowTheSettings) {
  struct {
    CFont::SSettings settings;
    const char* face;
    const char* log;
  } const cases[] = {
      {{}, "IPAGothic", nullptr},
      {{1, false, "", ""}, "IPAMincho", nullptr},
      {{0, true, "IPAMincho", ""}, "IPAMincho", nullptr},
      {{1, true, SjisFromUtf8("ＭＳ ゴシック"), ""}, "IPAMincho", "is not installed"},
      {{0, false, "", "/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf"}, "ipam.ttf", nullptr},
      {{0, false, "", "/nonexistent/font.ttf"}, "IPAGothic", "cannot be opened"},
  };
  for (const auto& c : cases) {
    // Clearing the records first makes Logged count only the messages of the font built in this
    // case.
    platform.ClearRecords();
    CFont font(c.settings);
    EXPECT_TRUE(font.HasFace());
    EXPECT_NE(font.FaceDescription().find(c.face), std::string::npos) << font.FaceDescription();
    if (c.log) {
      EXPECT_EQ(Logged(c.log), 1) << c.face;
    }
  }
}

TEST_F(FontTest, ACharacterTheFontLacksIsLoggedOnce) {
  CFont font({});
  font.SelectSize(24);
  // Each lacking cell is logged once over both renders, and the character the font has is never
  // logged.
  const std::uint16_t cells[] = {0xF040, 0x8100, 0x82A0};  // user-defined area, no character, あ
  font.RenderLine(cells, 3, 255, 255, 255, 1, -1);
  font.RenderLine(cells, 3, 255, 255, 255, 1, -1);
  EXPECT_EQ(Logged("F040"), 1);
  EXPECT_EQ(Logged("8100"), 1);
  EXPECT_EQ(Logged("82A0"), 0);
}

// Glyph shapes come from the pinned Debian fonts.
TEST_F(FontTest, RenderedLinesMatchTheirGoldenPictures) {
  struct {
    int choice;
    const char* golden;
  } const faces[] = {{0, "text_line_gothic"}, {1, "text_line_mincho"}};
  for (const auto& f : faces) {
    CFont font({f.choice, false, "", ""});
    font.SelectSize(24);
    const auto cells = Cells("春の朝、アキは庭へ。ＡＢＣ１２３");
    std::vector<std::uint32_t> colours(cells.size(), 0xFFFFFF);
    // Cells 4 and 5 are アキ; 0x0000FF is red in this low-byte-red order.
    colours[4] = colours[5] = 0x0000FF;  // アキ in red
    const int result = font.RenderLine(cells.data(), static_cast<int>(cells.size()), 255, 255, 255, 1, 0, colours.data());
    const int width = result & 0xFFFF;
    // Every cell is 24 pixels wide plus one column of spacing.
    EXPECT_EQ(width, static_cast<int>(cells.size()) * 25);
    CPicture* canvas = font.GetCanvas();
    EXPECT_TRUE(text_test::MatchesGolden(f.golden, canvas->Pixels(), canvas->Mask(), width, 24, canvas->Width()));
  }
}

}  // namespace
