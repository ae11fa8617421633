// Draws the demo's gallery pictures as PNG files (our own procedural drawings): the CG and scene
// group screens and thumbnail pages with their highlights, the lid over locked cells, the group
// banners, the percentage digits, the CG pictures themselves (one a panorama twice the screen's
// width) with their small pictures, and the scene pictures of the replay pages. The build turns
// the PNG files into DWQ files with orvalle-dwq.
//
//   orvalle_demo_gallery OUTDIR
#include <algorithm>
#include <cmath>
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

const SColour kNavy{22, 34, 70}, kDeepNavy{10, 16, 38}, kGold{226, 196, 120}, kCream{250, 244, 226};

// The eleven groups: a name and a colour each.
struct SGroup {
  const char32_t* name;
  SColour hue;
};
const SGroup kGroups[11] = {{U"春香", {236, 140, 170}}, {U"莉子", {120, 190, 120}}, {U"楓", {226, 120, 70}},
                            {U"アキ", {130, 160, 230}}, {U"御影晴", {170, 130, 220}}, {U"町の人々", {200, 180, 110}},
                            {U"港", {90, 170, 200}},    {U"川辺", {100, 200, 180}},   {U"市場", {230, 170, 90}},
                            {U"夏祭り", {240, 110, 110}}, {U"おまけ", {190, 190, 200}}};

// A sheet of 13 glyphs in 16x22 cells: the digits, ":" and "/" of the pixel font, then "%".
CDemoCanvas PercentDigits(SColour ink) {
  constexpr int kW = 16, kH = 22, kGw = 11, kGh = 16;
  CDemoCanvas im(kW * 13, kH);
  for (int g = 0; g < 13; ++g) {
    const int ox = g * kW + (kW - kGw) / 2, oy = (kH - kGh) / 2;
    const Shape glyph = g < 12 ? CPixelFont::Glyph("0123456789:/"[g], ox, oy, kGw, kGh)
                               : Union({Ring(ox + 2.5, oy + 3.5, 1.2, 2.8), Ring(ox + kGw - 2.5, oy + kGh - 3.5, 1.2, 2.8),
                                        Line(ox + kGw - 1, oy + 1, ox + 1, oy + kGh - 1, 1.1)});
    const Shape outline = Grown(glyph, 1.5);
    im.Paint(outline, Flat(kDeepNavy), 1, g * kW, 0, (g + 1) * kW, kH);
    im.Paint(glyph, Vertical(ink, Mix(ink, kGold, 0.6), oy, oy + kGh), 1, g * kW, 0, (g + 1) * kW, kH);
  }
  return im;
}

// A screen's backdrop: night blue with soft diagonal light in the accent colour, a title plate on
// the left and the completion plate on the right, where the total's digits go (x 688, y 25).
CDemoCanvas Backdrop(CLabelWriter& writer, const std::u32string& title, const std::u32string& subtitle, SColour accent) {
  CDemoCanvas im(800, 600, 0, 255);
  im.SetEach([&](int x, int y) {
    SColour c = Mix({34, 48, 92}, kDeepNavy, y / 599.0);
    c = Mix(c, accent, 0.07 + 0.05 * std::sin((x - y * 0.5) / 70.0));
    return RgbRound(c);
  });
  for (int i = 0; i < 30; ++i) {
    const double sx = std::fmod(i * 263.7, 800), sy = std::fmod(i * 97.3, 600);
    im.Paint(Circle(sx, sy, 0.8 + (i % 3) * 0.5), Flat(kCream), 0.25 + 0.02 * (i % 7));
  }
  im.Paint(RoundRect(-20, 72, 260, 74.5, 0), Flat(kGold));
  writer.Write(im, title, 24, 48, 26, kCream, kDeepNavy, CLabelWriter::kLeft);
  writer.Write(im, subtitle, 24 + CLabelWriter::Width(title, 26) + 12, 52, 13, kGold, kDeepNavy, CLabelWriter::kLeft);
  im.Paint(RoundRect(606, 16, 770, 56, 12), Vertical(Mix(accent, kNavy, 0.45), kDeepNavy, 16, 56), 0.92);
  im.Paint(Frame(606, 16, 770, 56, 12, 1.5), Flat(kGold));
  writer.Write(im, U"達成率", 646, 36, 14, kGold, kDeepNavy);
  return im;
}

// The group screen: eleven framed cells, each with its group's emblem and name over the line where
// its percentage is printed (y + 95).
CDemoCanvas GroupScreen(CLabelWriter& writer, bool scenes) {
  const SColour accent = scenes ? SColour{90, 170, 200} : SColour{236, 140, 170};
  CDemoCanvas im = Backdrop(writer, scenes ? U"シーン回想" : U"CGギャラリー", scenes ? U"SCENE" : U"GALLERY", accent);
  for (int g = 0; g < 11; ++g) {
    const int x = 130 * (g % 5 + (g > 4 ? 1 : 0)) + 18, y = 144 * (g / 5) + 89;
    const SColour hue = kGroups[g].hue;
    im.Paint(RoundRect(x - 4, y - 2, x + 131, y + 133, 10), Flat({2, 6, 16}), 0.45);
    im.Paint(RoundRect(x, y, x + 127, y + 127, 9), Vertical(Mix(hue, kNavy, 0.55), kDeepNavy, y, y + 127));
    im.Paint(Circle(x + 63.5, y + 44, 27), Vertical(Mix(hue, kCream, 0.35), hue, y + 17, y + 71));
    if (scenes) {
      im.Paint(Triangle(x + 55, y + 31, x + 55, y + 57, x + 77, y + 44), Flat(kDeepNavy), 0.8);
    } else {
      im.Paint(RoundRect(x + 48, y + 33, x + 79, y + 55, 3), Flat(kDeepNavy), 0.8);
      im.Paint(Circle(x + 63.5, y + 44, 6), Flat(Mix(hue, kCream, 0.5)));
    }
    writer.Write(im, kGroups[g].name, x + 63.5, y + 84, 15, kCream, kDeepNavy);
    im.Paint(RoundRect(x + 30, y + 93, x + 110, y + 119, 8), Flat(kDeepNavy), 0.75);
    im.Paint(Frame(x, y, x + 127, y + 127, 9, 1.5), Flat(Mix(kGold, hue, 0.3)));
  }
  const std::u32string help = scenes ? U"見たいシーンの人物を選んでください" : U"見たい絵の人物を選んでください";
  writer.Write(im, help, 40, 560, 14, kCream, kDeepNavy, CLabelWriter::kLeft);
  return im;
}

// The thumbnail page: twelve cell frames, the banner's plate at (217, 26) and the arrows' lane.
CDemoCanvas PageScreen(CLabelWriter& writer, bool scenes) {
  const SColour accent = scenes ? SColour{90, 170, 200} : SColour{236, 140, 170};
  CDemoCanvas im = Backdrop(writer, scenes ? U"シーン回想" : U"CGギャラリー", U"", accent);
  im.Paint(RoundRect(205, 20, 584, 54, 10), Vertical(Mix(accent, kNavy, 0.5), kDeepNavy, 20, 54), 0.9);
  im.Paint(Frame(205, 20, 584, 54, 10, 1.5), Flat(kGold));
  for (int k = 0; k < 12; ++k) {
    const int x = 85 + 166 * (k % 4), y = 113 + 124 * (k / 4);
    im.Paint(RoundRect(x - 7, y - 7, x + 140, y + 107, 8), Flat({2, 6, 16}), 0.5);
    im.Paint(RoundRect(x, y, x + 133, y + 100, 0), Vertical({28, 38, 70}, {14, 20, 44}, y, y + 100));
    im.Paint(Frame(x - 5, y - 5, x + 138, y + 105, 6, 2), Flat(Mix(kGold, accent, 0.3)));
  }
  const std::u32string help = scenes ? U"シーンをクリックすると回想が始まります" : U"絵をクリックすると大きく表示します";
  writer.Write(im, help, 40, 548, 14, kCream, kDeepNavy, CLabelWriter::kLeft);
  return im;
}

// Eleven banners of 355x22, one under the other: a ribbon in the group's colour with its name.
CDemoCanvas Banners(CLabelWriter& writer) {
  CDemoCanvas im(355, 22 * 11);
  for (int g = 0; g < 11; ++g) {
    const int y = 22 * g;
    const SColour hue = kGroups[g].hue;
    im.Paint(RoundRect(4, y + 2, 351, y + 20, 9), [=](double x, double) { return Mix(hue, kNavy, 0.2 + x / 355 * 0.6); },
             1, 0, y, 355, y + 22);
    im.Paint(Frame(4, y + 2, 351, y + 20, 9, 1.2), Flat(kGold), 1, 0, y, 355, y + 22);
    writer.Write(im, kGroups[g].name, 177.5, y + 11, 14, kCream, kDeepNavy);
  }
  return im;
}

// The lid over a locked cell: a dark panel with a padlock and a question mark.
CDemoCanvas Lid(CLabelWriter& writer) {
  CDemoCanvas im(133, 100);
  im.Paint(RoundRect(0, 0, 133, 100, 5), Vertical({52, 60, 92}, {22, 26, 48}, 0, 100));
  for (int i = 0; i < 6; ++i) im.Paint(Line(-20 + 30 * i, 100, 20 + 30 * i, 0, 5), Flat(kCream), 0.04);
  im.Paint(Ring(66.5, 38, 9, 12.5), Flat(kGold));
  im.Paint(RoundRect(52, 38, 81, 62, 4), Vertical(kGold, {170, 130, 60}, 38, 62));
  im.Paint(Circle(66.5, 48, 3), Flat(kDeepNavy));
  im.Paint(RoundRect(65.5, 49, 67.5, 56, 1), Flat(kDeepNavy));
  writer.Write(im, U"？？？", 66.5, 80, 14, Mix(kCream, kNavy, 0.3), kDeepNavy);
  im.Paint(Frame(0, 0, 133, 100, 5, 1.5), Flat(Mix(kGold, kNavy, 0.4)));
  return im;
}

// An additive highlight: black adds nothing, so the glow is a warm rim with a faint wash inside.
CDemoCanvas Highlight(int w, int h) {
  CDemoCanvas im(w, h, 0, 255);
  im.SetEach([=](int x, int y) {
    const double edge = std::min({x + 0.5, y + 0.5, w - x - 0.5, h - y - 0.5});
    const double glow = edge < 3 ? 1.0 : std::max(0.12, 1.0 - (edge - 3) / 14.0);
    return RgbRound(96 * glow, 80 * glow, 40 * glow);
  });
  return im;
}

// A picture of the demo's story: a sky by the time of day, hills, water or a town, the group's
// character as a silhouette and a caption. `variant` draws the same scene at night.
struct SScene {
  const char* name;
  int group;
  const char32_t* caption;
  int width;
  bool night;
  int layout;  // 0 hill, 1 shore, 2 town, 3 market
};

SColour Sky(const SScene& s, double t) {
  if (s.night) return Mix({20, 30, 80}, {70, 60, 120}, t);
  const SColour hue = kGroups[s.group].hue;
  return Mix(Mix({110, 170, 235}, hue, 0.2), Mix({255, 226, 190}, hue, 0.25), t);
}

CDemoCanvas Story(CLabelWriter& writer, const SScene& s, int height = 600) {
  const int w = s.width, h = height;
  const double k = h / 600.0;
  CDemoCanvas im(w, h, 0, 255);
  im.SetEach([&](int, int y) { return RgbRound(Sky(s, std::min(1.0, y / (0.62 * h)))); });
  // The sun, or the moon and stars.
  if (s.night) {
    for (int i = 0; i < w / 12; ++i)
      im.Paint(Circle(std::fmod(i * 137.1, w), std::fmod(i * 59.7, 0.55 * h), 0.9 * k + 0.4), Flat(kCream), 0.7);
    im.Paint(Minus(Circle(0.78 * w, 0.17 * h, 34 * k), Circle(0.78 * w + 14 * k, 0.17 * h - 8 * k, 30 * k)),
             Flat({250, 240, 200}));
  } else {
    im.Paint(Circle(0.22 * w, 0.2 * h, 60 * k), Flat({255, 250, 220}), 0.35);
    im.Paint(Circle(0.22 * w, 0.2 * h, 38 * k), Flat({255, 244, 200}));
  }
  const SColour land = s.night ? SColour{20, 40, 50} : SColour{80, 150, 90};
  // Hills across the whole width; a panorama has more of them.
  for (int i = 0; i < w / 220 + 2; ++i) {
    const double cx = i * 260.0 + (s.group * 37) % 120, r = (180 + (i * 53) % 90) * k;
    im.Paint(Circle(cx, 0.62 * h + r * 0.55, r), Vertical(Mix(land, kCream, 0.15), land, 0.62 * h - r * 0.45, h),
             1, 0, 0, w, h);
  }
  if (s.layout == 1) {
    im.Paint(RoundRect(-10, 0.7 * h, w + 10, h + 10, 0), Vertical(s.night ? SColour{20, 40, 90} : SColour{70, 150, 210},
                                                                   s.night ? SColour{8, 14, 40} : SColour{30, 80, 150},
                                                                   0.7 * h, h));
    for (int i = 0; i < w / 40; ++i)
      im.Paint(Line(i * 40.0 + 10, 0.74 * h + (i % 5) * 18 * k, i * 40.0 + 30, 0.74 * h + (i % 5) * 18 * k, 1.2 * k),
               Flat(kCream), 0.35);
  } else {
    im.Paint(RoundRect(-10, 0.78 * h, w + 10, h + 10, 0), Vertical(Mix(land, {200, 180, 120}, 0.5), land, 0.78 * h, h));
  }
  if (s.layout >= 2) {
    // Houses (a market has awnings in the group's colour).
    for (int i = 0; i < w / 130; ++i) {
      const double x = 30 + i * 130.0, top = 0.5 * h + (i % 3) * 20 * k, bottom = 0.8 * h;
      const SColour wall = Mix({230, 210, 180}, kGroups[s.group].hue, 0.15 + 0.05 * (i % 3));
      im.Paint(RoundRect(x, top, x + 90 * k, bottom, 2), Flat(s.night ? Mix(wall, kDeepNavy, 0.6) : wall));
      im.Paint(Triangle(x - 8 * k, top, x + 98 * k, top, x + 45 * k, top - 36 * k), Flat({150, 70, 60}));
      const SColour window = s.night ? SColour{255, 210, 120} : SColour{120, 160, 200};
      im.Paint(RoundRect(x + 20 * k, top + 22 * k, x + 40 * k, top + 44 * k, 2), Flat(window));
      if (s.layout == 3)
        im.Paint(Triangle(x - 6 * k, bottom - 50 * k, x + 96 * k, bottom - 50 * k, x + 45 * k, bottom - 70 * k),
                 Flat(kGroups[s.group].hue));
    }
  }
  // The character, standing in the middle of the first screen's width.
  const double cx = std::min(w, 800) * 0.62, base = 0.93 * h;
  const SColour body = s.night ? Mix(kGroups[s.group].hue, kDeepNavy, 0.55) : Mix(kGroups[s.group].hue, kNavy, 0.25);
  im.Paint(RoundRect(cx - 42 * k, base - 200 * k, cx + 42 * k, base, 30 * k), Vertical(body, Mix(body, kDeepNavy, 0.5),
                                                                                        base - 200 * k, base));
  im.Paint(Circle(cx, base - 240 * k, 40 * k), Flat(s.night ? SColour{150, 130, 130} : SColour{250, 222, 200}));
  im.Paint(Minus(Circle(cx, base - 250 * k, 46 * k), Circle(cx, base - 226 * k, 38 * k)),
           Flat(Mix(kGroups[s.group].hue, {60, 40, 40}, 0.6)));
  // The caption plate.
  if (s.caption) {
    const double size = std::max(11.0, 22 * k);
    const double cw = CLabelWriter::Width(s.caption, int(size)) + 40 * k;
    im.Paint(RoundRect(w - cw - 20 * k, h - 60 * k, w - 20 * k, h - 20 * k, 12 * k), Flat(kDeepNavy), 0.7);
    writer.Write(im, s.caption, w - 20 * k - cw / 2, h - 40 * k, int(size), kCream, kDeepNavy);
  }
  return im;
}

// A small picture: the picture's first screen shrunk by averaging, to 133x100.
CDemoCanvas Small(const CDemoCanvas& full) {
  CDemoCanvas im(133, 100, 0, 255);
  const int sw = std::min(full.Width(), 800), sh = full.Height();
  CDemoCanvas& src = const_cast<CDemoCanvas&>(full);
  im.SetEach([&](int x, int y) {
    const int x0 = x * sw / 133, x1 = std::max(x0 + 1, (x + 1) * sw / 133);
    const int y0 = y * sh / 100, y1 = std::max(y0 + 1, (y + 1) * sh / 100);
    double r = 0, g = 0, b = 0;
    for (int yy = y0; yy < y1; ++yy)
      for (int xx = x0; xx < x1; ++xx) {
        const SColour c = Unpack(src.At(xx, yy));
        r += c.r, g += c.g, b += c.b;
      }
    const double n = double(x1 - x0) * (y1 - y0);
    return RgbRound(r / n, g / n, b / n);
  });
  return im;
}

// The CG pictures of the demo's lists ("@" variants drawn as their own pictures).
const SScene kCgs[] = {
    {"cg_ha01", 0, U"春香　出会いの朝", 800, false, 0},   {"cg_ha02", 0, U"春香　雨上がりの港", 800, false, 1},
    {"cg_ha03", 0, U"春香　夜の港", 800, true, 1},        {"cg_ha04", 0, U"春香　丘からの町並み", 1600, false, 2},
    {"cg_ha05", 0, U"春香　市場の午後", 800, false, 3},   {"cg_ri01", 1, U"莉子　虫取り", 800, false, 0},
    {"cg_ri02", 1, U"莉子　川辺の夕暮れ", 800, false, 1}, {"cg_ri03", 1, U"莉子　星を数える", 800, true, 0},
    {"cg_ka01", 2, U"楓　夜の市場", 800, true, 3},        {"cg_ka02", 2, U"楓　朝の町", 800, false, 2},
    {"cg_ex04", 3, U"アキ", 800, false, 2},               {"cg_ex05", 4, U"御影晴", 800, false, 0},
    {"cg_ex06", 5, U"町の人々", 800, false, 2},           {"cg_ex07", 6, U"港", 800, true, 1},
    {"cg_ex08", 7, U"川辺", 800, false, 1},               {"cg_ex09", 8, U"市場", 800, false, 3},
    {"cg_ex10", 9, U"夏祭り", 800, true, 3},              {"cg_ex11", 10, U"おまけ", 800, false, 0},
};

// The scene pictures of the replay pages, named as the scene voice table names them.
const SScene kScenes[] = {{"出会いの朝", 0, U"出会いの朝", 800, false, 0},
                          {"雨宿り", 0, U"雨宿り", 800, false, 2},
                          {"虫取り", 1, U"虫取り", 800, false, 0},
                          {"夜の市場", 2, U"夜の市場", 800, true, 3}};

}  // namespace

int main(int argc, char** argv) {
  const CPictureFolder folder("orvalle_demo_gallery", argc, argv);
  CLabelWriter writer;
  bool ok = writer.Open(folder);
  ok = ok && folder.Save("cgm_bg", GroupScreen(writer, false), false) &&
       folder.Save("scenem_bg", GroupScreen(writer, true), false) &&
       folder.Save("cg_bg", PageScreen(writer, false), false) && folder.Save("scene_bg", PageScreen(writer, true), false);
  ok = ok && folder.Save("ta_cgm_cur", Highlight(127, 127), false) && folder.Save("ta_cg_cur", Highlight(135, 101), false);
  ok = ok && folder.Save("ta_futa1", Lid(writer), true) && folder.Save("banners", Banners(writer), true);
  ok = ok && folder.Save("ta_font_cgm1", PercentDigits(kCream), true) &&
       folder.Save("ta_font_cg1", PercentDigits({255, 236, 190}), true);
  for (const SScene& s : kCgs) {
    if (!ok) break;
    const CDemoCanvas full = Story(writer, s);
    ok = folder.Save(s.name, full, false) && folder.Save(std::string("sm") + s.name, Small(full), false);
  }
  for (int i = 0; ok && i < 4; ++i) {
    SScene s = kScenes[i];
    s.width = 133;
    s.caption = nullptr;
    CDemoCanvas small = Story(writer, s, 100);
    writer.Write(small, kScenes[i].caption, 66.5, 88, 12, kCream, kDeepNavy);
    ok = folder.Save(std::string("sc") + std::to_string(i), small, false);
  }
  return ok ? 0 : 1;
}
