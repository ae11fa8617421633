// SPDX-License-Identifier: GPL-3.0-or-later
// The script compiler's measure of a message line, against the message window's own printer: the
// window prints a line in cells of 24 + 1 pixels, and the font draws at most 640 pixels of it,
// so 25 cells show and the rest is cut. The compiler warns about a line exactly when that happens.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "graphics/CBackBuffer.h"
#include "graphics/CFont.h"
#include "platform/CTextCodec.h"
#include "platform/Geometry.h"
#include "save/CSettings.h"
#include "save/CSystemFile.h"
#include "screens/CTextPrinter.h"
#include "tests/support/TextTestSupport.h"
#include "tools/scriptc/CScriptParser.h"

namespace {

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

class MessageWidthTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallPlatform(&platform);
    ASSERT_TRUE(CBackBuffer::Create(kScreenWidth, kScreenHeight));
    CDataPaths::SetDataRoot(data.path());
    text_test::WriteFontFiles(data);
    font = std::make_unique<CFont>(CFont::SSettings{});
    printer = std::make_unique<CTextPrinter>(font.get());
    // The names a new player has, as the compiler counts them.
    systemFile.MakeDefaults();
    settings = std::make_unique<CSettings>(&systemFile);
    printer->SetNameSource(settings.get());
  }
  void TearDown() override {
    printer.reset();
    settings.reset();
    font.reset();
    CBackBuffer::Destroy();
    InstallPlatform(nullptr);
    CDataPaths::SetDataRoot(".");
  }
  // Whether any pixel of the text row between the two columns is lit.
  static bool Ink(int fromX, int toX) {
    for (int y = kTextY; y < kTextY + 24; ++y)
      for (int x = fromX; x < toX; ++x)
        if (CBackBuffer::Pixels()[y * kScreenWidth + x] != 0) return true;
    return false;
  }

  static constexpr int kTextX = 102, kTextY = 457, kAdvance = 25;
  CNullPlatform platform;
  TempDir data;
  CSystemFile systemFile;
  std::unique_ptr<CSettings> settings;
  std::unique_ptr<CFont> font;
  std::unique_ptr<CTextPrinter> printer;
};

TEST_F(MessageWidthTest, TheCompilersLimitIsWhereTheWindowCutsTheLine) {
  ASSERT_EQ(CScriptParser::kWindowCells, 25);
  const std::string cases[] = {
      Repeat("■", 24),
      Repeat("■", 25),
      Repeat("■", 26),
      Repeat("■", 40),
      Repeat("M", 25),  // half-width letters take full cells
      Repeat("M", 26),
      "#姓#名" + Repeat("■", 22),  // the names of a new system file: three cells
      "#姓#名" + Repeat("■", 23),
      "#花" + Repeat("■", 21),  // "花の名前": four cells
      "#花" + Repeat("■", 22),
      "#３" + Repeat("■", 20),  // "置き換え３": five cells
      "#３" + Repeat("■", 21),
      "#赤" + Repeat("■", 25) + "#白",  // colour codes take none
      "#赤" + Repeat("■", 26),
      "――――" + Repeat("■", 21),  // a run of dashes: a cell each
      "……" + Repeat("■", 24),
      "#心" + Repeat("■", 25),
  };
  for (const std::string& utf8 : cases) {
    SCOPED_TRACE(utf8);
    const std::string sjis = SjisFromUtf8(utf8);
    const int cells = CScriptParser::LineCells(sjis);
    CBackBuffer::ClearScreen(0, 0, 0);
    // As the message window prints a line: size 24, spacing 1. The answer is the line's cells
    // less the end of the range (1000).
    const int shown = printer->PrintLine(kTextX, kTextY, sjis.c_str(), 24, 255, 255, 255, 1, 30, 0) + 1000;
    EXPECT_EQ(shown, std::min(cells, CScriptParser::kWindowCells));
    EXPECT_FALSE(Ink(kTextX + CScriptParser::kWindowCells * kAdvance, kScreenWidth)) << "nothing past the 25th cell";
    if (cells >= CScriptParser::kWindowCells) {
      EXPECT_TRUE(Ink(kTextX + (CScriptParser::kWindowCells - 1) * kAdvance, kTextX + CScriptParser::kWindowCells * kAdvance))
          << "the 25th cell is drawn";
    }
  }
}

}  // namespace
