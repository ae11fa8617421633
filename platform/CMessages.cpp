/*
 * Holds every program message in one table indexed by its EMessage value, each with a Japanese and
 * an English text, and picks one by a process-wide language setting. LanguageFromEnvironment
 * derives that setting from the locale variables, MessageText returns the chosen text and the
 * Format functions fill its %s slots through Fill. Compile-time checks keep the table in step with
 * the enum, so a message added to one without the other stops the build.
 */
#include "platform/CMessages.h"

#include <array>
#include <atomic>
#include <cstdlib>

#include "platform/CTextCodec.h"

namespace {

struct SEntry {
  EMessage id;
  const char* japanese;  // UTF-8; the design's own wording where it has one
  const char* english;
};

constexpr SEntry kEntries[] = {
    {EMessage::kCaptionWarning, "警告", "Warning"},
    {EMessage::kCaptionError, "エラー", "Error"},
    {EMessage::kCaptionQuit, "終了の確認", "Quit?"},
    {EMessage::kCaptionScriptError, "スクリプトエラー", "Script error"},
    {EMessage::kNoMmx,
     "MMX機能が無いと判断されました\nこのマシンではプレイできないと思われます\nゲームを中止することをお勧めします",
     "This processor seems to lack MMX.\nThe game will probably not run on this machine.\nStopping is advised."},
    {EMessage::kColourDepth, "16bitカラー以上に設定してください", "Please set the display to 16-bit colour or more."},
    {EMessage::kScreenSize, "画面サイズを800x600以上に設定してください",
     "Please set the screen to 800x600 pixels or more."},
    {EMessage::kAlreadyRunning, "二重起動はできません", "The game is already running."},
    {EMessage::kNoDisplay, "DirectXがインストールされていない可能性があります\nこのまま続けますか",
     "The display could not be prepared.\nGo on anyway?"},
    {EMessage::kSystemFileMissing, "システムファイル : sav\\sysfile.sav がみつかりません",
     "System file: sav\\sysfile.sav was not found."},
    {EMessage::kSystemFileNotSaved, "システムファイル : sav\\sysfile.sav がセーブできませんでした",
     "System file: sav\\sysfile.sav could not be saved."},
    {EMessage::kSystemFileDamagedUsingOriginal,
     "システムファイル : sav\\sysfile.sav が壊れていたので sav\\sysfile.org を使います",
     "System file: sav\\sysfile.sav was damaged, so sav\\sysfile.org is used."},
    {EMessage::kSystemFileDamagedUsingDefaults, "システムファイル : sav\\sysfile.sav が壊れていたので初期設定で始めます",
     "System file: sav\\sysfile.sav was damaged, so the game starts with its default settings."},
    {EMessage::kNoDataFolder, "ゲームのフォルダ %s がありません", "the data folder %s does not exist"},
    {EMessage::kDataIsAFile, "%s はファイルです。ゲームのフォルダではありません", "%s is a file, not a game folder"},
    {EMessage::kNotAGameFolder,
     "%s はゲームのフォルダではありません: spt/sys.spt (コンパイルしたシステムスクリプト) がありません。"
     "ゲームのフォルダで orvalle を起動するか、--data でフォルダを指定してください。",
     "%s is not a game folder: it has no spt/sys.spt (the compiled system script). "
     "Start orvalle in the game's folder or give it with --data."},
    {EMessage::kCannotMakeSaveFolder, "セーブ用のフォルダ %s を作れません", "cannot create the save folder %s"},
    {EMessage::kOutOfMemory, "メモリー不足にゃ", "Out of memory."},
    {EMessage::kVariableLength, "変数の長さに問題がありますにゃ", "A variable name is too long."},
    {EMessage::kSceneTableMissing, "kvrdir\\scene.datがみつからにゃいよ", "kvrdir\\scene.dat was not found."},
    {EMessage::kMissingSummary, "見つからないものがありますが、既定の値で続けます: %s",
     "Some optional parts of the game are missing; it goes on with defaults: %s"},
    {EMessage::kMissingFiles, "ファイル %s", "files %s"},
    {EMessage::kMissingVariables, "変数 %s", "variables %s"},
    {EMessage::kLayoutNotes, "レイアウトファイルとリストに、読まれない書き方があります (既定の値で続けます):%s",
     "The layout files and lists hold what the game does not read; it goes on with defaults:%s"},
    {EMessage::kMoreLayoutNotes, "ほか %s 件 (--verbose ですべて表示されます)", "and %s more (--verbose lists them all)"},
    {EMessage::kBadScene, "シーン番号が変か、もしくは、コンパイルしたtalewrightが古いみたいですにゃ",
     "The scene number is wrong, or the scripts were compiled by an old compiler."},
    {EMessage::kScriptCannotRun, "%s を実行できません。ゲームのデータが壊れているか、足りないようです。\n%s",
     "%s cannot be run: the game's data seems damaged or incomplete.\n%s"},
    {EMessage::kQuitConfirm, "ゲームを終了しますか？\nセーブしていない進行は失われます。",
     "Quit the game?\nProgress that was not saved will be lost."},
    {EMessage::kSaveFailed, "セーブデータ : %s にセーブできませんでした", "Saved game: could not save into %s"},
    {EMessage::kLoadFailed, "セーブデータ : %s はロードできません", "Saved game: %s cannot be loaded"},
    {EMessage::kQuickSaved, "クイックセーブしました", "Quick saved"},
    {EMessage::kQuickSaveFailed, "クイックセーブできませんでした (%s)", "Quick save failed (%s)"},
    {EMessage::kQuickSaveNotNow, "いまはセーブできません", "Cannot save at this moment"},
    {EMessage::kQuickLoaded, "クイックロードしました", "Quick loaded"},
    {EMessage::kNoQuickSave, "クイックセーブがありません", "There is no quick save yet"},
    {EMessage::kQuickLoadFailed, "クイックロードできませんでした (%s)", "Quick load failed (%s)"},
    {EMessage::kQuickSlotCaption, "クイックセーブ", "Quick save"},
    {EMessage::kCopied, "コピーしました", "Copied"},
    {EMessage::kScreenshotSaved, "スクリーンショットを保存しました: %s", "Screenshot saved: %s"},
    {EMessage::kScreenshotFailed, "スクリーンショットを保存できませんでした: %s", "Screenshot failed: %s"},
    {EMessage::kSavesInUserFolder, "ゲームのフォルダに書き込めないので、セーブデータは %s に保存します",
     "the game's folder cannot be written to, so saves go to %s"},
    {EMessage::kSavesMoved, "以前のセーブデータを %s から %s に移しました", "moved the earlier saves from %s to %s"},
};
// With the order check below, this lets MessageText use the enum value directly as the row index.
static_assert(std::size(kEntries) == static_cast<std::size_t>(EMessage::kCount), "one entry per message");

// Checked at compile time: each row's id must equal its position.
constexpr bool InOrder() {
  for (std::size_t i = 0; i < std::size(kEntries); ++i)
    if (kEntries[i].id != static_cast<EMessage>(i)) return false;
  return true;
}
static_assert(InOrder(), "entries in the order of EMessage");

// Library users and tests that never choose get the game's own language.
std::atomic<ELanguage> g_language{ELanguage::kJapanese};

}  // namespace

// Stored atomically, so the language may be set from one thread while another reads messages.
void SetLanguage(ELanguage language) { g_language = language; }
ELanguage Language() { return g_language; }

bool ParseLanguage(std::string_view name, ELanguage& language) {
  // The first two letters are the code; a longer name must go on with _, ., @ or -: "ja_JP.UTF-8"
  // gives Japanese and "en" English, while "jam" or "english" are refused.
  if (name.size() < 2) return false;
  const std::string_view code = name.substr(0, 2);
  // "ja" alone or followed by a territory, encoding or modifier.
  if (name.size() > 2 && name[2] != '_' && name[2] != '.' && name[2] != '@' && name[2] != '-') return false;
  if (code == "ja") {
    language = ELanguage::kJapanese;
    return true;
  }
  if (code == "en") {
    language = ELanguage::kEnglish;
    return true;
  }
  // Any other two-letter code, such as "fr_FR", is refused.
  return false;
}

ELanguage LanguageFromEnvironment() {
  // Only the first variable that is set and non-empty is looked at: LC_ALL=C with LANG=ja_JP still
  // gives English, since C names no language here.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (!value || !*value) continue;
    ELanguage language;
    if (ParseLanguage(value, language)) return language;
    // Set to another language (or C): that one wins over the variables after it.
    return ELanguage::kEnglish;
  }
  return ELanguage::kEnglish;
}

const char* MessageText(EMessage message) {
  const auto index = static_cast<std::size_t>(message);
  // A value past the table, such as kCount, gives an empty text rather than reading beyond it.
  if (index >= std::size(kEntries)) return "";
  const SEntry& entry = kEntries[index];
  // The language is read on every call, so a SetLanguage takes effect for the next message; the
  // Japanese text goes through SJ, the English is returned as stored.
  return g_language == ELanguage::kJapanese ? SJ(entry.japanese) : entry.english;
}

namespace {
// Declared ahead so the Format functions can use it; it is defined after them in the same unnamed
// namespace.
std::string Fill(const std::string& pattern, const std::string& first, const std::string& second);
}

std::string FormatMessage(EMessage message, const std::string& first, const std::string& second) {
  return Fill(MessageText(message), first, second);
}

std::string FormatMessageUtf8(EMessage message, const std::string& first) {
  // The Shift-JIS text is turned back into UTF-8 before filling, so it matches the UTF-8 values
  // put into it.
  return Fill(Utf8FromSjis(MessageText(message)), first, {});
}

namespace {
std::string Fill(const std::string& pattern, const std::string& first, const std::string& second) {
  // Only %s is used; values go in, in order, and are never read as formats themselves.
  std::string out;
  const std::string* values[] = {&first, &second};
  int next = 0;
  // Example: "%s cannot be run...\n%s" with "spt\a.spt" and "no file" gets both values in order; a
  // third %s would become empty, and a lone % or a % at the end is copied as it is.
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's') {
      if (next < 2) out += *values[next++];
      // Skips the s so the slot's letter is not copied.
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}
}  // namespace
