// Draws the demo's menu pictures as PNG files (our own procedural drawings): the system menu's
// base and label sheet, the confirmation and CD dialogs with their buttons, the save and load
// pages with the slot digit fonts, the shared back button and scroll arrows, and the
// configuration screen with its bar and check mark. Labels use the host's Japanese font through
// the engine's font layer. The build turns the PNG files into DWQ files with orvalle-dwq.
#include "demo/menus/MenuPictures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "demo/common/CDemoCanvas.h"
#include "demo/common/CLabelWriter.h"
#include "demo/common/CPictureFolder.h"
#include "demo/common/CPixelFont.h"
#include "demo/common/DemoColour.h"
#include "demo/common/DemoShapes.h"

namespace {

using namespace DemoColour;
using namespace DemoShapes;

const SColour kNavy{22, 34, 70}, kDeepNavy{10, 16, 38}, kGold{226, 196, 120}, kCream{250, 244, 226}, kSky{120, 170, 230},
    kTeal{60, 150, 150}, kRose{200, 90, 110};

// A sheet of glyphs in cells of cellW x cellH: the 5x7 patterns stretched to gw x gh in the
// middle of the cell, with a dark edge `spread` pixels wide so the digits read over any picture.
CDemoCanvas DigitSheet(int cellW, int cellH, int glyphs, int gw, int gh, double spread, SColour ink, SColour edge) {
  CDemoCanvas im(cellW * glyphs, cellH);
  for (int g = 0; g < glyphs; ++g) {
    const int ox = g * cellW + (cellW - gw) / 2, oy = (cellH - gh) / 2;
    const Shape glyph = CPixelFont::Glyph("0123456789:/"[g], ox, oy, gw, gh);
    const Shape outline = Grown(glyph, spread);
    im.Paint(outline, Flat(edge), 1, g * cellW, 0, (g + 1) * cellW, cellH);
    im.Paint(glyph, Vertical(ink, Mix(ink, kGold, 0.5), oy, oy + gh), 1, g * cellW, 0, (g + 1) * cellW, cellH);
  }
  return im;
}

// A screen's backdrop: a night-blue gradient with faint diagonal light and a title plate.
CDemoCanvas Backdrop(CLabelWriter& writer, const std::u32string& title, const std::u32string& subtitle, SColour accent) {
  CDemoCanvas im(800, 600, 0, 255);
  im.SetEach([&](int x, int y) {
    SColour c = Mix({34, 48, 92}, kDeepNavy, y / 599.0);
    const double band = std::sin((x + y * 0.6) / 90.0);
    c = Mix(c, accent, 0.06 + 0.04 * band);
    return RgbRound(c);
  });
  im.Paint(RoundRect(-20, 18, 300, 62, 20), Vertical(Mix(accent, kNavy, 0.2), Mix(accent, kDeepNavy, 0.6), 18, 62), 0.9);
  im.Paint(RoundRect(-20, 60, 300, 62.5, 0), Flat(kGold));
  writer.Write(im, title, 32, 40, 28, kCream, kDeepNavy, CLabelWriter::kLeft);
  writer.Write(im, subtitle, 32 + CLabelWriter::Width(title, 28) + 14, 44, 14, kGold, kDeepNavy, CLabelWriter::kLeft);
  return im;
}

// The save or load page: twelve framed slots, the page plate and the help line.
CDemoCanvas SlotPage(CLabelWriter& writer, bool save) {
  const SColour accent = save ? kRose : kTeal;
  CDemoCanvas im = Backdrop(writer, save ? U"セーブ" : U"ロード", save ? U"SAVE" : U"LOAD", accent);
  for (int i = 0; i < 12; ++i) {
    const int x = 85 + 166 * (i % 4), y = 113 + 124 * (i / 4);
    im.Paint(RoundRect(x - 6, y - 6, x + 138, y + 106, 7), Flat({4, 8, 20}), 0.5);
    im.Paint(RoundRect(x, y, x + 132, y + 100, 0), Vertical({28, 38, 70}, {14, 20, 44}, y, y + 100));
    im.Paint(Frame(x - 4, y - 4, x + 136, y + 104, 5, 2), Flat(Mix(kGold, accent, 0.3)));
    writer.Write(im, U"NO DATA", x + 66, y + 50, 14, Mix(kCream, kNavy, 0.45), kDeepNavy);
  }
  // The page plate: the page number at x 361, the page count at x 418, both 27 high at y 526.
  im.Paint(RoundRect(300, 518, 470, 560, 10), Vertical(Mix(accent, kNavy, 0.5), kDeepNavy, 518, 560), 0.9);
  im.Paint(Frame(300, 518, 470, 560, 10, 1.5), Flat(kGold));
  writer.Write(im, U"PAGE", 332, 540, 12, kGold, kDeepNavy);
  im.Paint(Line(416, 529, 406, 551, 1.6), Flat(kCream));
  const std::u32string help = save ? U"空いている枠をクリックするとセーブします" : U"ロードする枠をクリックしてください";
  writer.Write(im, help, 440, 40, 14, kCream, kDeepNavy, CLabelWriter::kLeft);
  return im;
}

// The mark over a slot whose file is damaged: a dark veil, a red cross and its word.
CDemoCanvas BrokenSlot(CLabelWriter& writer) {
  CDemoCanvas im(132, 100);
  im.Paint(RoundRect(0, 0, 132, 100, 0), Flat({30, 8, 12}), 0.7);
  im.Paint(Union({Line(40, 22, 92, 66, 4), Line(92, 22, 40, 66, 4)}), Flat({220, 60, 60}), 0.9);
  writer.Write(im, U"破損", 66, 82, 16, kCream, {60, 10, 10});
  return im;
}

// The system menu's base, 264x321: a panel at the top right with a gold rim.
CDemoCanvas MenuBase() {
  CDemoCanvas im(264, 321);
  // A whole panel, its rim in sight on every side: the first item lies 10 pixels below the top.
  const Shape panel = RoundRect(8, 2, 261, 315, 20);
  im.Paint(RoundRect(4, 0, 264, 320, 22), Flat({0, 0, 0}), 0.35);
  im.Paint(panel, Vertical(Mix(kNavy, kSky, 0.15), kDeepNavy, 0, 321), 0.94);
  im.Paint(Frame(8, 2, 261, 315, 20, 2.5), Flat(kGold));
  im.Paint(Frame(14, 7, 255, 309, 15, 1), Flat(Mix(kGold, kNavy, 0.5)));
  for (int i = 0; i < 8; ++i)
    im.Paint(RoundRect(60, 40 + 30 * i, 240, 40.8 + 30 * i, 0), Flat(Mix(kGold, kNavy, 0.7)), 0.7);
  return im;
}

// The label sheet: ten rows of 205x30, the normal frame at x 0 and the frame under the pointer at
// x 205. Row 9 is the skip label used while only read text may be skipped.
CDemoCanvas MenuLabels(CLabelWriter& writer) {
  const std::u32string labels[10] = {U"セーブ",     U"ロード",     U"コンフィグ", U"ウィンドウを消す", U"スキップ",
                                     U"バックログ", U"オートモード", U"戻る",       U"タイトルへ",       U"既読スキップ"};
  const std::u32string keys[10] = {U"S", U"L", U"C", U"Space", U"Shift", U"↑", U"A", U"", U"", U"Shift"};
  CDemoCanvas im(410, 300);
  for (int row = 0; row < 10; ++row)
    for (int f = 0; f < 2; ++f) {
      const int ox = 205 * f, oy = 30 * row;
      if (f == 1) {
        im.Paint(RoundRect(ox + 2, oy + 3, ox + 203, oy + 27, 12), [=](double x, double) {
          return Mix(Mix(kSky, kNavy, 0.2), kNavy, (x - ox) / 205);
        }, 0.85, ox, oy, ox + 205, oy + 30);
        im.Paint(Frame(ox + 2, oy + 3, ox + 203, oy + 27, 12, 1.2), Flat(kGold), 1, ox, oy, ox + 205, oy + 30);
      }
      im.Paint(Triangle(ox + 12, oy + 15, ox + 17, oy + 10, ox + 17, oy + 20), Flat(kGold), 1, ox, oy, ox + 205, oy + 30);
      im.Paint(Triangle(ox + 22, oy + 15, ox + 17, oy + 10, ox + 17, oy + 20), Flat(kGold), 1, ox, oy, ox + 205, oy + 30);
      writer.Write(im, labels[row], ox + 30, oy + 15, 17, f ? SColour{255, 250, 235} : kCream, kDeepNavy,
                   CLabelWriter::kLeft);
      if (!keys[row].empty())
        writer.Write(im, keys[row], ox + 196, oy + 16, 11, Mix(kGold, kCream, f ? 0.6 : 0.0), kDeepNavy,
                     CLabelWriter::kRight, 0.6);
    }
  return im;
}

// A dialog of 340x145 with one or two lines of text above its buttons (which lie at y 95..116
// or 100..121, x 48..197 of the dialog).
CDemoCanvas Dialog(CLabelWriter& writer, const std::u32string& line1, const std::u32string& line2, SColour accent) {
  CDemoCanvas im(340, 145);
  im.Paint(RoundRect(4, 6, 340, 145, 14), Flat({0, 0, 0}), 0.4);
  im.Paint(RoundRect(0, 0, 334, 139, 14), Vertical(Mix(accent, kNavy, 0.55), kDeepNavy, 0, 139), 0.97);
  im.Paint(Frame(0, 0, 334, 139, 14, 2.5), Flat(kGold));
  im.Paint(RoundRect(20, 80, 314, 81, 0), Flat(Mix(kGold, kNavy, 0.5)));
  writer.Write(im, line1, 167, line2.empty() ? 44 : 34, 18, kCream, kDeepNavy);
  if (!line2.empty()) writer.Write(im, line2, 167, 60, 13, Mix(kCream, kSky, 0.3), kDeepNavy);
  return im;
}

// Two buttons side by side, 42x21 and 61x21, each with its normal frame above its frame under
// the pointer.
CDemoCanvas DialogButtons(CLabelWriter& writer, const std::u32string& first, const std::u32string& second) {
  CDemoCanvas im(103, 42);
  const struct {
    int x, w;
    const std::u32string& label;
  } buttons[2] = {{0, 42, first}, {42, 61, second}};
  for (const auto& b : buttons)
    for (int f = 0; f < 2; ++f) {
      const int oy = 21 * f;
      const SColour top = f ? SColour{255, 226, 150} : Mix(kSky, kNavy, 0.3), bottom = f ? SColour{220, 150, 70} : kNavy;
      im.Paint(RoundRect(b.x + 0.5, oy + 0.5, b.x + b.w - 0.5, oy + 20.5, 6), Vertical(top, bottom, oy, oy + 21), 1, b.x, oy,
            b.x + b.w, oy + 21);
      im.Paint(Frame(b.x + 0.5, oy + 0.5, b.x + b.w - 0.5, oy + 20.5, 6, 1.2), Flat(f ? kCream : kGold), 1, b.x, oy,
            b.x + b.w, oy + 21);
      const int size = b.label.size() > 2 && b.w < 50 ? 11 : 13;  // three characters in a narrow button
      writer.Write(im, b.label, b.x + b.w / 2.0, oy + 10.5, size, f ? SColour{70, 30, 10} : kCream,
                   f ? SColour{255, 240, 200} : kDeepNavy);
    }
  return im;
}

// The back button: 55x38, its normal frame and its frame under the pointer side by side.
CDemoCanvas BackButton(CLabelWriter& writer) {
  CDemoCanvas im(110, 38);
  for (int f = 0; f < 2; ++f) {
    const int ox = 55 * f;
    const SColour top = f ? SColour{255, 226, 150} : Mix(kSky, kNavy, 0.25), bottom = f ? SColour{215, 140, 60} : kDeepNavy;
    im.Paint(RoundRect(ox + 1, 1, ox + 54, 37, 12), Vertical(top, bottom, 0, 38), 1, ox, 0, ox + 55, 38);
    im.Paint(Frame(ox + 1, 1, ox + 54, 37, 12, 1.5), Flat(kGold), 1, ox, 0, ox + 55, 38);
    im.Paint(Union({Triangle(ox + 8, 19, ox + 17, 11, ox + 17, 27), RoundRect(ox + 15, 16.5, ox + 22, 21.5, 1)}),
          Flat(f ? SColour{90, 40, 10} : kCream), 1, ox, 0, ox + 55, 38);
    writer.Write(im, U"戻る", ox + 36, 19.5, 13, f ? SColour{90, 40, 10} : kCream, f ? SColour{255, 240, 200} : kDeepNavy);
  }
  return im;
}

// A scroll arrow in five 41x20 frames: a chevron whose shine runs along it.
CDemoCanvas ScrollArrow(bool up) {
  CDemoCanvas im(205, 20);
  for (int f = 0; f < 5; ++f) {
    const double ox = 41.0 * f;
    auto flip = [up](double y) { return up ? y : 20 - y; };
    const Shape chevron = Triangle(ox + 6, flip(17), ox + 35, flip(17), ox + 20.5, flip(3));
    const double shine = ox + 6 + f * 7.0;
    im.Paint(Triangle(ox + 4, flip(18.5), ox + 37, flip(18.5), ox + 20.5, flip(1.5)), Flat(kDeepNavy), 0.7, int(ox), 0,
          int(ox) + 41, 20);
    im.Paint(chevron, [=](double x, double) {
      const double d = std::abs(x - shine - 3.5);
      return Mix(kCream, kGold, std::clamp(d / 10, 0.0, 1.0));
    }, 1, int(ox), 0, int(ox) + 41, 20);
  }
  return im;
}

// The configuration screen's background: labels, the tracks of the four bars, the empty boxes of
// the radios and voice switches with their names. The places follow demo/data/init/Config.xtx.
CDemoCanvas ConfigPage(CLabelWriter& writer) {
  CDemoCanvas im = Backdrop(writer, U"コンフィグ", U"CONFIG", kSky);
  const SColour label = kCream, edge = kDeepNavy;
  auto panel = [&](double x0, double y0, double x1, double y1) {
    im.Paint(RoundRect(x0, y0, x1, y1, 12), Flat({6, 10, 26}), 0.55);
    im.Paint(Frame(x0, y0, x1, y1, 12, 1.2), Flat(Mix(kGold, kNavy, 0.4)));
  };
  panel(36, 84, 424, 392);
  panel(440, 84, 770, 392);
  panel(36, 404, 424, 500);
  // The bars: x 60, 338x19, at y 120, 180, 240, 340 and 440 (the automatic mode's pace).
  const struct {
    const char32_t* name;
    int y;
  } bars[5] = {{U"音楽の音量", 120}, {U"効果音の音量", 180}, {U"音声の音量", 240}, {U"文字の速さ", 340},
               {U"オートモードの速さ", 440}};
  for (const auto& b : bars) {
    writer.Write(im, b.name, 60, b.y - 12, 14, label, edge, CLabelWriter::kLeft);
    im.Paint(RoundRect(58, b.y - 2, 400, b.y + 21, 6), Flat({4, 6, 16}), 0.9);
    im.Paint(Frame(58, b.y - 2, 400, b.y + 21, 6, 1), Flat(Mix(kGold, kNavy, 0.3)));
  }
  // The two stepped bars get five ticks and their ends named.
  for (const int y : {340, 440}) {
    for (int step = 0; step <= 4; ++step) {
      const double x = 60 + 338.0 * step / 4;
      im.Paint(RoundRect(x - 0.8, y + 22, x + 0.8, y + 27, 0), Flat(kGold));
    }
    writer.Write(im, U"遅い", 60, y + 37, 11, Mix(label, kNavy, 0.2), edge, CLabelWriter::kLeft);
    writer.Write(im, U"速い", 398, y + 37, 11, Mix(label, kNavy, 0.2), edge, CLabelWriter::kRight);
  }
  // Voice switches: boxes of 18x18 from (120, 280), 70 apart, after their label; the demo's
  // voiced characters in the order of kvrdir/charaname.txt.
  const char32_t* names[4] = {U"アキ", U"春香", U"莉子", U"楓"};
  auto box = [&](double x, double y) {
    im.Paint(RoundRect(x, y, x + 18, y + 18, 3), Flat({4, 6, 16}), 0.95);
    im.Paint(Frame(x, y, x + 18, y + 18, 3, 1.2), Flat(kGold));
  };
  writer.Write(im, U"ボイス", 60, 289, 13, Mix(label, kSky, 0.3), edge, CLabelWriter::kLeft);
  for (int i = 0; i < 4; ++i) {
    const double x = 120 + 70 * i, y = 280;
    box(x, y);
    writer.Write(im, names[i], x + 22, y + 9, 13, label, edge, CLabelWriter::kLeft);
  }
  // The radios: two columns 150 apart from x 470, rows 70 apart from y 130.
  const struct {
    const char32_t *title, *off, *on;
  } pairs[4] = {{U"画面", U"ウィンドウ", U"フルスクリーン"},
                {U"スキップ", U"既読のみ", U"すべて"},
                {U"オートモード", U"オフ", U"オン"},
                {U"音楽", U"MIDI", U"CD"}};
  for (int p = 0; p < 4; ++p) {
    const double y = 130 + 70 * p;
    writer.Write(im, pairs[p].title, 460, y - 16, 14, label, edge, CLabelWriter::kLeft);
    for (int c = 0; c < 2; ++c) {
      const double x = 470 + 150 * c;
      im.Paint(Circle(x + 9, y + 9, 9), Flat({4, 6, 16}), 0.95);
      im.Paint([=](double px, double py) {
        const double d = std::hypot(px - x - 9, py - y - 9);
        return d <= 9 && d >= 7.6;
      }, Flat(kGold));
      writer.Write(im, c ? pairs[p].on : pairs[p].off, x + 24, y + 9, 13, label, edge, CLabelWriter::kLeft);
    }
  }
  writer.Write(im, U"変更はすぐに反映され、保存されます", 60, 545, 13, Mix(label, kSky, 0.3), edge, CLabelWriter::kLeft);
  return im;
}

// The filled part of a bar, 338x19.
CDemoCanvas ConfigBar() {
  CDemoCanvas im(338, 19);
  im.Paint(RoundRect(0, 0, 338, 19, 5), [](double x, double y) {
    const SColour c = Mix({90, 150, 230}, {250, 200, 110}, x / 338);
    return Mix(c, kCream, std::max(0.0, 0.35 - y / 19));
  });
  return im;
}

// The mark of a chosen radio or a voice switch that is on, 18x18.
CDemoCanvas ConfigMark() {
  CDemoCanvas im(18, 18);
  im.Paint(Circle(9, 9, 5.8), [](double, double y) { return Mix({255, 240, 190}, {230, 160, 60}, y / 18); });
  return im;
}

// The CD dialog's background: a disc under a soft light.
CDemoCanvas CdBackground(CLabelWriter& writer) {
  CDemoCanvas im(800, 600, 0, 255);
  im.SetEach([&](int x, int y) {
    const double d = std::hypot(x - 400.0, y - 300.0);
    return RgbRound(Mix({40, 46, 80}, {6, 8, 18}, std::min(1.0, d / 520)));
  });
  const Shape disc = [](double x, double y) {
    const double d = std::hypot(x - 400, y - 300);
    return d <= 250 && d >= 40;
  };
  im.Paint(disc, [](double x, double y) {
    const double t = std::atan2(y - 300, x - 400);
    return Mix({70, 80, 120}, {150, 170, 220}, 0.5 + 0.5 * std::sin(3 * t));
  }, 0.35);
  writer.Write(im, U"CD-ROM", 400, 560, 16, Mix(kCream, kNavy, 0.4), kDeepNavy);
  return im;
}

}  // namespace

bool DrawMenuPictures(const CPictureFolder& folder) {
  CLabelWriter writer;
  // Without the font no picture is written.
  bool ok = writer.Open(folder) && folder.Save("ta_menulistbase", MenuBase(), true) &&
            folder.Save("ta_menulist", MenuLabels(writer), true);
  ok = ok && folder.Save("ta_dialog3", Dialog(writer, U"タイトルに戻りますか？", U"セーブしていない進行は失われます", kRose), true);
  ok = ok && folder.Save("ta_dialog4", Dialog(writer, U"上書きしますか？", U"この枠のセーブデータは消えます", kSky), true);
  ok = ok && folder.Save("ta_dialog5", Dialog(writer, U"音楽CDが見つかりません", U"入れ直して再試行するか MIDI で続けます", kTeal), true);
  ok = ok && folder.Save("ta_dialog_bt1", DialogButtons(writer, U"はい", U"いいえ"), true) &&
       folder.Save("ta_dialog_bt2", DialogButtons(writer, U"再試行", U"MIDI"), true);
  ok = ok && folder.Save("cderror", CdBackground(writer), false);
  ok = ok && folder.Save("save_bg", SlotPage(writer, true), false) && folder.Save("load_bg", SlotPage(writer, false), false);
  ok = ok && folder.Save("ta_sl_font", DigitSheet(7, 9, 12, 5, 7, 1, kCream, {8, 10, 20}), true) &&
       folder.Save("ta_sl_font2", DigitSheet(7, 11, 12, 5, 9, 1, {255, 236, 190}, {8, 10, 20}), true) &&
       folder.Save("ta_sl_font3", DigitSheet(21, 27, 12, 15, 21, 2, kCream, kDeepNavy), true);
  ok = ok && folder.Save("ta_sl_broken", BrokenSlot(writer), true);
  ok = ok && folder.Save("ta_back_bt", BackButton(writer), true) && folder.Save("ta_scr_cur1", ScrollArrow(true), true) &&
       folder.Save("ta_scr_cur2", ScrollArrow(false), true);
  ok = ok && folder.Save("opt_bg", ConfigPage(writer), false) && folder.Save("ta_opt_bar", ConfigBar(), true) &&
       folder.Save("ta_opt_chk", ConfigMark(), true);
  return ok;
}
