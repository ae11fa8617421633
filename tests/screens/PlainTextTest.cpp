// Story lines as plain UTF-8 for copying, the text stream and speech: the same layout as the
// printer's, with its glyph cells turned back into text.
#include <gtest/gtest.h>

#include <string>

#include "platform/CTextCodec.h"
#include "save/CSettings.h"
#include "screens/CPlainText.h"

namespace {

// S turns the UTF-8 literals into the Shift-JIS bytes that FromLine reads, so each input reads as
// text while each expected result stays UTF-8.
std::string S(const char* utf8) { return SjisFromUtf8(utf8); }

TEST(PlainText, CodesGoAndNamesGlyphsAndCharactersBecomeText) {
  // These settings serve only as the name source: FromLine reads #姓 and #名 from them, so the
  // surname and given name set here come back as 山田 and 花子.
  CSettings names(nullptr);
  names.SetNames(S("山田").c_str(), S("花子").c_str());
  const struct {
    const char* what;
    std::string sjis;
    const char* plain;
  } cases[] = {
      {"the player's names", S("#姓#名さん"), "山田花子さん"},
      {"colour codes leave their text", S("#赤アキ#白は#空空色#白"), "アキは空色"},
      {"a line break inside the text joins", S("前#改後"), "前後"},
      {"an annotation's hidden text goes", S("漢字#〔１かんじ〕です"), "漢字です"},
      {"the third name and a replacement", S("#花#０"), "花の名前置き換え０"},
      {"ellipses and a dash run", S("……――"), "……――"},
      {"symbols", S("#心#汗#怒#足#猫#息#薔"), "♥💧💢➡🐱💨🌹"},
      {"half-width as the window shows it", "ab \xB1", "ａｂ　ア"},
      {"unknown codes and control bytes", S("#？あ") + "\x01" + S("い"), "あい"},
      {"a lead byte cut off at the end", S("あ") + "\x82", "あ"},
      {"nothing", "", ""},
  };
  for (const auto& c : cases) {
    // SCOPED_TRACE attaches the case's description to any failure, since every case shares one
    // EXPECT_EQ.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CPlainText::FromLine(c.sjis.c_str(), &names), c.plain);
  }
  // kDrop is the speech setting: the heart symbol vanishes, while the ellipsis stays because it is
  // text and not a symbol.
  EXPECT_EQ(CPlainText::FromLine(S("ね#心…").c_str(), &names, CPlainText::ESymbols::kDrop), "ね…")
      << "speech leaves the symbols out, not the ellipsis";
  EXPECT_EQ(CPlainText::FromLine(S("#名").c_str(), nullptr), "《◆名》") << "no name source: the placeholder";
  // A null line gives an empty string, as the empty input in the table does.
  EXPECT_EQ(CPlainText::FromLine(nullptr, &names), "");
}

}  // namespace
