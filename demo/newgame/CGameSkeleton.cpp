/*
 * Writes a new game's sources into a folder: text files from a fixed table, PNG pictures drawn by
 * the demo's own drawing code, and last the list that tells the build how to encode each picture.
 * Write first writes every kFiles entry through WriteText, which makes missing parent folders. It
 * then makes pictures/sys and pictures/bg, draws the interface pictures into sys, removes those
 * named in kNotUsed, draws the story background into bg and writes pictures.txt. CanWriteInto is
 * static and separate; main calls it before Write. The first failure stops Write with `error` set,
 * and files already written stay in place.
 */
#include "demo/newgame/CGameSkeleton.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "demo/boot/BootPictures.h"
#include "demo/choices/ChoicePictures.h"
#include "demo/common/CDemoCanvas.h"
#include "demo/common/CPictureFolder.h"
#include "demo/common/CPixelFont.h"
#include "demo/common/DemoColour.h"
#include "demo/interface/InterfacePictures.h"
#include "demo/menus/MenuPictures.h"
#include "demo/musicroom/MusicRoomPictures.h"

namespace fs = std::filesystem;

namespace {

// One text source: `path` is relative to the game's folder and may name subfolders such as init/
// or kvrdir/. `text` is written byte for byte, and an empty string gives an empty file.
struct SSourceFile {
  const char* path;
  const char* text;
};

// The text sources. Lists and layout files are whitespace-separated cells without comments, so
// what they mean is told in docs/authoring.md rather than in the files themselves.
const SSourceFile kFiles[] = {
    {"game.orp", R"(// The game's project: its scripts, variables and the scene groups of the replay gallery.
// Scripts are numbered in the order of their lines; the first is the system script.
script sys
script story

// Computed by the engine: the number of a die, the weekday and whether the day is a holiday.
// They must stay below 100.
var 0 rnd
var 1 week
var 2 holiday

// The story's own variables: 100..199 and 300..999 start again at 0 with every new game.
var 100 date
var 300 残り日数          // the days left the calendar shows ...
var 301 残り日数表示      // ... when this is not 0
var 302 オプションオフ    // not 0: the menu button is hidden on the message and choice screens
var 310 答え

// 200..299 are kept in the system file across games.
var 200 イージーモードフラグ  // the breeding screen's easy mode, kept through a new game

// Game commands and functions are found by their names: battle, breed, printdate, selectplace
// and adjustdate (see docs/authoring.md). This game uses none of them yet.

// Named numbers, usable in every script: the layer the background is drawn on.
const 背景 = 0

scenes {
  story: first
}
)"},
    {"sys.ors", R"(// The system script: it runs for the whole game and decides what comes next. Every time a
// story script yields, the engine runs this script on from where it stopped.
if date == 0 {
  date = 401
}
load story
endgame
)"},
    {"story.ors", R"(// The story: a picture, a message, a choice and what follows each answer.
scene first
layers reset
layer 背景 load "bg_first"          // dwq/bg/bg_first.dwq, from pictures/bg/bg_first.png
layer 背景 rect 0, 0, 800, 600

: "ここから物語が始まります。"
ハル: "はじめまして。" "どちらにしますか？"

choice {
  "右へ行く" {
    答え = 1
  }
  "左へ行く" {
    答え = 2
  }
}

if 答え == 1 {
  ハル: "右へ行きましょう。"
} else {
  ハル: "左へ行きましょう。"
}
: "おしまい。"
sceneflag first
endsegment
yield
)"},
    // The screens' layout files, in the order the program reads them.
    {"init/nothing.xtx", "fillColorR 16\nfillColorG 24\nfillColorB 48\nnextMode 2\n"},
    {"init/logo.xtx", "logoNumber 1\nnextMode 4\ndefaultFadeInTime 10\ndefaultKeepTime 20\ndefaultFadeOutTime 10\n"
                      "defaultFadeInColorR 16\ndefaultFadeInColorG 24\ndefaultFadeInColorB 48\n"
                      "defaultFadeOutColorR 16\ndefaultFadeOutColorG 24\ndefaultFadeOutColorB 48\n"},
    {"init/title.xtx", "menuPrintX 560\nmenuPrintY 300\nmenuSizeX 200\nmenuSizeY 44\nmenuNumberX 1\nmenuNumberY 5\n"
                       "menuNextX 0\nfilenameBG sys\\title_bg\nfilenameButton sys\\ta_title_bt1\n"},
    {"init/omake.xtx", "menuPrintX 560\nmenuPrintY 320\nmenuSizeX 200\nmenuSizeY 44\nmenuNumberX 1\nmenuNumberY 4\n"
                       "menuNextX 0\nfilenameBG sys\\title_bg2\nfilenameButton sys\\ta_title_bt2\n"},
    {"init/PrintMessage.xtx", "noVoiceWait 20\nnameColorChangeFlag 1\nnameColorFileName kvrdir\\namecol.txt\n"
                              "customMessageSpeed 0\nmessageSpeed1 1\nmessageSpeed2 2\nmessageSpeed3 3\n"
                              "messageSpeed4 6\nmessageSpeed5 500\n"},
    {"init/Load.xtx", ""},
    {"init/Save.xtx", ""},
    {"init/CDError.xtx", ""},
    {"init/BackLog.xtx", "fontSize 24\nprintLines 15\nprintX 110\nprintY 32\nnextY 24\n"},
    {"init/Overrap.xtx", "optionButtonPrintFlag 1\nsceneButtonPrintFlag 1\n"},
    {"init/SelectMessage.xtx", "messagePrintX 110\nmessagePrintY 454\nmessageNextY 32\ncursorSizeX 600\n"
                               "cursorSizeY 28\ncursorDeltaX -14\ncursorDeltaY -2\nfontSize 24\n"
                               "cursorFileName ta_select01\n"},
    {"init/Config.xtx",
     "filenameBG opt_bg\nfilenameBar ta_opt_bar\nfilenameCheckBox ta_opt_chk\nfilenameRadioButton ta_opt_chk\n"
     "volumeSizeX 338\nvolumeSizeY 19\nmusicVolumePrintX 60\nmusicVolumePrintY 120\nseVolumePrintX 60\n"
     "seVolumePrintY 180\nvoiceVolumePrintX 60\nvoiceVolumePrintY 240\nmessageSpeedPrintX 60\n"
     "messageSpeedPrintY 340\nautoSpeedPrintX 60\nautoSpeedPrintY 440\nradioButtonSizeX 18\nradioButtonSizeY 18\nradioButtonPrintX 470\n"
     "radioButtonPrintY 130\nradioButtonNextX 150\nradioButtonNextY 70\nradioButtonCustomFlag 0\n"
     "voiceCutButtonFlag 1\nvoiceCutButtonNumber 4\nvoiceCheckBoxSizeX 60\nvoiceCheckBoxSizeY 18\n"
     "voiceCheckBoxStartX 120\nvoiceCheckBoxStartY 280\nvoiceCheckBoxNextX 70\nvoiceCheckBoxNextY 24\n"
     "voiceCheckBoxNumberX 4\nvoiceCheckBoxNumberY 1\nvoiceCheckBoxHorizenFlag 1\nvoiceCheckBoxCustomFlag 0\n"},
    {"init/SystemMenu.xtx", ""},
    {"init/ListenBGM.xtx", ""},
    {"init/selectcgchara.xtx", ""},
    {"init/SelectCG.xtx", ""},
    {"init/PrintCG.xtx", "backMode 16\nscrollDirectionX 0\nscrollDirectionY 0\nscrollWaitX 10\nscrollWaitY 10\n"
                         "scrollTimeX 30\nscrollTimeY 30\n"},
    {"init/SelectSceneChara.xtx", ""},
    {"init/SelectScene.xtx", ""},
    {"init/PrintCalendar.xtx", "filenameBG sys\\days_bg\n"},
    {"init/SelectPlace.xtx", "filenameBG sys\\idou_bg\n"},
    // The lists. Music, sounds, characters, scene voices and the CG groups start empty.
    {"kvrdir/bgmlist.txt", ""},
    {"kvrdir/systemse.txt", ""},
    {"kvrdir/selist.txt", ""},
    {"kvrdir/charaname.txt", ""},
    {"kvrdir/scenevoice.txt", ""},
    {"kvrdir/namecol.txt", "ハル 200 220 255\n"},
    {"kvrdir/cglist01.txt", ""},
    {"kvrdir/cglist02.txt", ""},
    {"kvrdir/cglist03.txt", ""},
    {"kvrdir/cglist04.txt", ""},
    {"kvrdir/cglist05.txt", ""},
    {"kvrdir/cglist06.txt", ""},
    {"kvrdir/cglist07.txt", ""},
    {"kvrdir/cglist08.txt", ""},
    {"kvrdir/cglist09.txt", ""},
    {"kvrdir/cglist10.txt", ""},
    {"kvrdir/cglist11.txt", ""},
};

// How each picture becomes a DWQ file: its path under pictures/ and dwq/ without the extension,
// the DWQ kind and any further orvalle-dwq options.
const char kPictureListHead[] =
    "# Each line: a PNG file under pictures/ (without .png), the DWQ kind it is encoded as and any\n"
    "# further orvalle-dwq options. It becomes dwq/<the same path>.dwq. Kinds: 0 a plain bitmap\n"
    "# (a keyed one takes its top-left colour as transparent), 3 a paletted picture with its mask,\n"
    "# 5 JPEG, 7 JPEG with a mask.\n";

// One picture for pictures.txt. Write joins the two fields into a line, so {"w640x32", "0
// --mask-file"} becomes "sys/w640x32 0 --mask-file".
struct SPicture {
  const char* name;  // under pictures/sys/
  const char* kind;  // kind and options
};

// The interface pictures, drawn by the demo's own code.
const SPicture kInterface[] = {
    // The logo, the title and the extras menu.
    {"logo1", "5"}, {"title_bg", "5"}, {"title_bg2", "5"}, {"ta_title_bt1", "0"}, {"ta_title_bt2", "0"},
    // The message window, pointer, menu corner, calendar plate and the font's canvas and glyphs.
    {"ta_meswin", "3"}, {"ta_meswin_name", "3"}, {"ta_mes_cur", "3"}, {"ta_mes_cur2", "3"}, {"ta_mouse", "3"},
    {"ta_menubase1", "3"}, {"ta_menubase2", "3"}, {"ta_menubase3", "3"}, {"ta_menubtn", "3"}, {"ta_sceneback_btn", "3"},
    {"ta_cld_month", "3"}, {"ta_cld_day", "3"}, {"ta_cld_week", "3"}, {"error", "3"},
    {"w640x32", "0 --mask-file"}, {"spfont24", "0"},
    // The choice bar.
    {"ta_select01", "0"},
    // The system menu, dialogs, save and load pages and the configuration screen.
    {"ta_menulistbase", "3"}, {"ta_menulist", "3"}, {"ta_dialog3", "3"}, {"ta_dialog4", "3"}, {"ta_dialog5", "3"},
    {"ta_dialog_bt1", "3"}, {"ta_dialog_bt2", "3"}, {"cderror", "5"}, {"save_bg", "5"}, {"load_bg", "5"},
    {"ta_sl_font", "3"}, {"ta_sl_font2", "3"}, {"ta_sl_font3", "3"}, {"ta_sl_broken", "3"}, {"ta_back_bt", "3"},
    {"ta_scr_cur1", "3"}, {"ta_scr_cur2", "3"}, {"opt_bg", "5"}, {"ta_opt_bar", "3"}, {"ta_opt_chk", "3"},
    // The music room.
    {"bgm_bg", "5"}, {"ta_bgm_bt", "3"}, {"ta_bgm_selc", "3"}, {"ta_bgm_num1", "3"}, {"ta_bgm_cur1", "3"},
    {"ta_bgm_cur2", "3"},
};

// What the demo's drawing makes but a new game does not use: the demo's own maker logo.
const char* const kNotUsed[] = {"logo2"};

// The story's placeholder background: a quiet gradient with its own name on it, so that the author
// sees at once which file to replace.
CDemoCanvas StoryBackground() {
  using DemoColour::MixFloor;
  using DemoColour::RgbFloor;
  // The same 800x600 size that the story's `layer 背景 rect 0, 0, 800, 600` uses.
  CDemoCanvas im(800, 600);
  // The fraction y / 599.0 runs from 0 on the top row to exactly 1 on row 599, so the top and
  // bottom rows get the two end colours.
  im.SetEach([](int, int y) { return MixFloor(RgbFloor(70, 110, 160), RgbFloor(200, 220, 200), y / 599.0); });
  const char* label = "BG FIRST";
  const char* line = "PICTURES/BG - REPLACE ME";
  // Centres the title on x 400: the left edge is 400 minus half the width that CPixelFont::Width
  // reports at scale 8.
  CPixelFont::Draw(im, 400 - CPixelFont::Width(label, 8) / 2, 140, label, 8, RgbFloor(255, 255, 250),
                   RgbFloor(30, 40, 70));
  // The second line is centred the same way at scale 3, lower down at y 230.
  CPixelFont::Draw(im, 400 - CPixelFont::Width(line, 3) / 2, 230, line, 3, RgbFloor(240, 244, 255),
                   RgbFloor(30, 40, 70));
  return im;
}

// Makes the parent folders and writes `text` in binary mode, which keeps the "\n" line ends as
// they are on every platform. An existing file is truncated. `error` is set only when false is
// returned.
bool WriteText(const fs::path& path, const std::string& text, std::string& error) {
  std::error_code ec;
  // The error code is dropped here. If the folder cannot be made, the stream below fails to open
  // and the check after close reports it.
  fs::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary);
  out << text;
  out.close();
  // This is tested only after close(), so a failure to open, write or flush makes the result
  // false.
  if (out) return true;
  error = "cannot write " + path.string();
  return false;
}

}  // namespace

// Refuses only an existing path that is a file or a non-empty folder.
bool CGameSkeleton::CanWriteInto(const std::string& folder, std::string& error) {
  std::error_code ec;
  const fs::path root(folder);
  // A folder that does not exist yet is accepted, because Write makes it through
  // create_directories.
  if (!fs::exists(root, ec)) return true;
  if (!fs::is_directory(root, ec)) {
    error = folder + " is not a folder";
    return false;
  }
  // An entry of any kind, a hidden one included, makes the folder count as not empty.
  if (!fs::is_empty(root, ec)) {
    error = folder + " is not empty; a new game is written only into a new or empty folder";
    return false;
  }
  return true;
}

// The order of the steps matters: pictures.txt comes last, after every picture it lists has been
// saved.
bool CGameSkeleton::Write(const std::string& folder, std::string& error) const {
  const fs::path root(folder);
  std::error_code ec;
  for (const SSourceFile& file : kFiles)
    if (!WriteText(root / file.path, file.text, error)) return false;

  // The pictures go under sys for the interface and bg for story backgrounds. These match the
  // "sys/" and "bg/" prefixes of the lines in pictures.txt below.
  const fs::path sys = root / "pictures" / "sys";
  const fs::path bg = root / "pictures" / "bg";
  fs::create_directories(sys, ec);
  fs::create_directories(bg, ec);
  if (ec) {
    error = "cannot make " + sys.string() + ": " + ec.message();
    return false;
  }
  // All five drawing functions save into the same sys folder, and || stops at the first one that
  // returns false. The names they save must match kInterface. For example, DrawMusicRoomPictures
  // saves bgm_bg and ta_bgm_bt, which appear there as {"bgm_bg", "5"} and {"ta_bgm_bt", "3"}.
  const CPictureFolder interface("orvalle-newgame", sys.string());
  if (!DrawBootPictures(interface) || !DrawInterfacePictures(interface) || !DrawChoicePictures(interface) ||
      !DrawMenuPictures(interface) || !DrawMusicRoomPictures(interface)) {
    error = "the interface pictures could not be drawn";
    return false;
  }
  // Removes the PNG files named in kNotUsed after the drawing has made them. The error code
  // swallows any error, so a file that is already absent does not fail Write.
  for (const char* name : kNotUsed) fs::remove(sys / (std::string(name) + ".png"), ec);
  // The name bg_first must match both the story's `layer 背景 load "bg_first"` and the "bg/bg_first
  // 5" line written below.
  if (!CPictureFolder("orvalle-newgame", bg.string()).Save("bg_first", StoryBackground(), false)) {
    error = "the story's background could not be drawn";
    return false;
  }

  // The list is the header, then the story background, then one line per kInterface entry in table
  // order. For example, {"ta_bgm_selc", "3"} gives "sys/ta_bgm_selc 3". The kind codes must be
  // ones the header explains.
  std::string list = kPictureListHead;
  list += "bg/bg_first 5\n";
  for (const SPicture& p : kInterface) list += std::string("sys/") + p.name + " " + p.kind + "\n";
  // Uses the same WriteText, so pictures/ gets its list beside the sys and bg folders.
  return WriteText(root / kPictureList, list, error);
}
