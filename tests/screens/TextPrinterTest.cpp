/*
 * Drives CTextPrinter on the back buffer with a null platform and font files written into a
 * temporary data root, then inspects pixels and the dirty-rectangle list. SetUp installs the
 * platform and creates the buffer before the font and printer are built, and TearDown releases
 * them in reverse order. The tests check what the print calls return, that only the requested
 * cells or rows are drawn and marked dirty, how far apart lines are, and that hostile input stays
 * on the screen.
 */
#include <gtest/gtest.h>

#include <string>

#include "graphics/CFont.h"
#include "graphics/CPicture.h"
#include "platform/CTextCodec.h"
#include "platform/Geometry.h"
#include "screens/CTextPrinter.h"
#include "tests/support/TextTestSupport.h"

namespace {

class TextPrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallPlatform(&platform);
    // ASSERT here aborts SetUp, so the following tests never touch a buffer that failed to be
    // created.
    ASSERT_TRUE(CBackBuffer::Create(kScreenWidth, kScreenHeight));
    CDataPaths::SetDataRoot(data.path());
    text_test::WriteFontFiles(data);
    font = std::make_unique<CFont>(CFont::SSettings{});
    printer = std::make_unique<CTextPrinter>(font.get());
    CBackBuffer::ClearScreen(0, 0, 0);
    // The first frame is a full redraw; the second collects rectangles.
    CBackBuffer::BeginFrameDirty();
    CBackBuffer::BeginFrameDirty();
  }
  void TearDown() override {
    // The printer is released before the font it was given a pointer to.
    printer.reset();
    font.reset();
    CBackBuffer::Destroy();
    InstallPlatform(nullptr);
    CDataPaths::SetDataRoot(".");
  }
  // The box around every pixel that is no longer black; w 0 when none.
  SRect Changed() const {
    // The bounds start inverted so the first lit pixel sets them; x1 still below 0 means nothing
    // was drawn. The scan covers 800 by 600 pixels with a row stride of 800.
    int x0 = 800, y0 = 600, x1 = -1, y1 = -1;
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 800; ++x)
        if (CBackBuffer::Pixels()[y * 800 + x] != 0) x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    return x1 < 0 ? SRect{} : SRect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
  }
  bool Dirty(int x, int y, int w, int h) const {
    for (int i = 0; i < CBackBuffer::DirtyCount(); ++i) {
      int dx, dy, dw, dh;
      CBackBuffer::GetDirtyRect(i, dx, dy, dw, dh);
      // A rectangle counts only when a single dirty rectangle covers it whole.
      if (dx <= x && dy <= y && dx + dw >= x + w && dy + dh >= y + h) return true;
    }
    // A full redraw covers everything, so it also answers true.
    return CBackBuffer::IsFullRedraw();
  }
  int Range(int start, int count, const char* utf8) {
    // Draws at (100, 50) with size 24, white, spacing 1 and -1 for the line step, which gives size
    // + 4. The result is the last line's length minus start + count. For example, 0 + 3 on five
    // cells gives 2, 6 + 2 gives 5 - 8 = -3, and 0 + 1000 gives -995.
    return printer->PrintRange(start, count, 100, 50, SjisFromUtf8(utf8).c_str(), 24, 255, 255, 255, 1, -1, -1);
  }

  CNullPlatform platform;
  TempDir data;
  std::unique_ptr<CFont> font;
  std::unique_ptr<CTextPrinter> printer;
};

TEST_F(TextPrinterTest, RangesAnswerWhatIsLeftOfTheLine) {
  struct {
    int start, count, result;
  } const cases[] = {{0, 3, 2}, {3, 2, 0}, {3, 5, -3}, {6, 2, -3}, {0, 1000, -995}};
  for (const auto& c : cases) EXPECT_EQ(Range(c.start, c.count, "あいうえお"), c.result) << c.start << "+" << c.count;
  // The last line of a text with breaks decides.
  EXPECT_EQ(Range(0, 2, "あいうえお#改か"), -1);
  // Here the last line holds three cells, so 3 - (0 + 2) = 1. In the line above, one cell gives
  // -1.
  EXPECT_EQ(Range(0, 2, "あ#改かきく"), 1);
}

TEST_F(TextPrinterTest, OnlyTheRangeIsDrawnAndMarked) {
  ASSERT_EQ(CBackBuffer::IsFullRedraw(), false);
  // A cell is 24 + 1 = 25 pixels wide, so cells 1 and 2 span x 125 to 175.
  Range(1, 2, "■■■■■");
  const SRect r = Changed();
  EXPECT_GE(r.x, 125);
  EXPECT_LE(r.x + r.w, 175);
  EXPECT_GE(r.y, 50);
  EXPECT_LE(r.y + r.h, 74);
  EXPECT_GT(r.w, 40) << "two full cells";
  EXPECT_TRUE(Dirty(125, 50, 50, 24));
  // A range past the end draws nothing.
  CBackBuffer::ClearScreen(0, 0, 0);
  Range(5, 3, "■■■■■");
  EXPECT_EQ(Changed().w, 0);
}

TEST_F(TextPrinterTest, LinesOfATextGoLineStepApart) {
  printer->PrintLine(100, 50, SjisFromUtf8("■#改■").c_str(), 24, 255, 255, 255, 1, -1, -1);
  SRect r = Changed();
  EXPECT_GE(r.y, 50);
  // The second line starts at 50 + 28, so its glyph's lower half reaches past 50 + 28 + 12.
  EXPECT_GT(r.y + r.h, 50 + 28 + 12) << "the second line starts size + 4 lower";
  EXPECT_LE(r.y + r.h, 50 + 28 + 24);
  CBackBuffer::ClearScreen(0, 0, 0);
  // An explicit step of 40 replaces size + 4.
  printer->PrintLine(100, 50, SjisFromUtf8("■#改■").c_str(), 24, 255, 255, 255, 1, 40, -1);
  r = Changed();
  EXPECT_GT(r.y + r.h, 50 + 40 + 12);
}

TEST_F(TextPrinterTest, RowsLimitWhatIsCopied) {
  // Only a band of glyph rows starting at row 5 is copied, so the lit box lies between y 55 and
  // 65.
  printer->PrintRows(5, 10, 100, 50, SjisFromUtf8("■■").c_str(), 24, 255, 255, 255, 1, -1, -1);
  const SRect r = Changed();
  EXPECT_GE(r.y, 55);
  EXPECT_LE(r.y + r.h, 65);
  EXPECT_GT(r.w, 40);
}

TEST_F(TextPrinterTest, HostileTextsDrawWithinTheScreen) {
  // Every byte value, a code at the very end, a long line near the screen's corner.
  std::string all;
  for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
  // PrintLine answers like a range of 1000 cells from 0, so a line capped at 50 cells gives at
  // most 50 - 1000.
  EXPECT_LE(printer->PrintLine(790, 590, all.c_str(), 24, 255, 255, 255, 1, -1, 0), 50 - 1000);
  // A spacing that cancels the size still advances one pixel a cell.
  EXPECT_EQ(printer->PrintLine(-30, -10, (std::string(200, 'x') + "#").c_str(), 24, 255, 255, 255, -30, -1, 0), 50 - 1000);
  // Three cells with start -5 and count 3 give 3 - (-5 + 3) = 5.
  EXPECT_EQ(printer->PrintRange(-5, 3, 0, 0, "abc", 13, 1, 2, 3, 0, 0, 0), 5);
}

}  // namespace
