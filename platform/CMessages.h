#pragma once
// The texts a player may be shown by the program itself (dialogs, notes, start-up errors), in
// Japanese and English. The game's own story text is not here: it comes from its scripts.
// Texts are returned in Shift-JIS, the encoding every dialog and log line takes.
#include <string>
#include <string_view>

enum class ELanguage { kJapanese, kEnglish };

enum class EMessage {
  // Dialog captions.
  kCaptionWarning,
  kCaptionError,
  kCaptionQuit,
  kCaptionScriptError,
  // Start-up.
  kNoMmx,
  kColourDepth,
  kScreenSize,
  kAlreadyRunning,
  kNoDisplay,
  kSystemFileMissing,
  kSystemFileNotSaved,
  kSystemFileDamagedUsingOriginal,
  kSystemFileDamagedUsingDefaults,
  kNoDataFolder,       // %s: the folder
  kDataIsAFile,        // %s: the path
  kNotAGameFolder,     // %s: the folder
  kCannotMakeSaveFolder,  // %s: the folder
  // Data problems.
  kOutOfMemory,
  kVariableLength,
  kSceneTableMissing,
  kMissingSummary,     // %s: what is missing
  kMissingFiles,       // %s: the file names
  kMissingVariables,   // %s: the variable names
  kLayoutNotes,        // %s: the notes, each on a line of its own
  kMoreLayoutNotes,    // %s: how many more
  kBadScene,
  kScriptCannotRun,    // %s: the script, %s: the reason
  // The story and the saves.
  kQuitConfirm,
  kSaveFailed,         // %s: the file
  kLoadFailed,         // %s: the file
  kQuickSaved,
  kQuickSaveFailed,    // %s: the reason
  kQuickSaveNotNow,
  kQuickLoaded,
  kNoQuickSave,
  kQuickLoadFailed,    // %s: the reason
  kQuickSlotCaption,
  kCopied,
  kScreenshotSaved,    // %s: the file
  kScreenshotFailed,   // %s: the reason
  kSavesInUserFolder,  // %s: the folder
  kSavesMoved,         // %s: the old folder, %s: the new one
  kCount
};

void SetLanguage(ELanguage language);
[[nodiscard]] ELanguage Language();
// "ja" or "en", or a locale name such as "ja_JP.UTF-8" or "en_GB"; false for anything else.
[[nodiscard]] bool ParseLanguage(std::string_view name, ELanguage& language);
// The language of the user's locale: the first of LC_ALL, LC_MESSAGES and LANG that is set and
// names a language; Japanese for a Japanese locale, English for any other, including none.
[[nodiscard]] ELanguage LanguageFromEnvironment();

// The message in the current language, Shift-JIS. Messages with %s take their values in the order
// their comment gives, through FormatMessage.
[[nodiscard]] const char* MessageText(EMessage message);
[[nodiscard]] std::string FormatMessage(EMessage message, const std::string& first, const std::string& second = {});
// The same in UTF-8, with UTF-8 values (paths, reasons), for the on-screen notes.
[[nodiscard]] std::string FormatMessageUtf8(EMessage message, const std::string& first = {});
