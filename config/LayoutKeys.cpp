// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/LayoutKeys.h"

#include <string>

namespace {

// Folds only ASCII capitals; every other byte, including the bytes of multibyte characters, must
// match exactly.
char Fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Names match only with equal length and the same letters up to ASCII case, so "config" finds
// "Config" but "Config.xtx" finds nothing.
bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Fold(a[i]) != Fold(b[i])) return false;
  return true;
}

// The value for a key's `number` field when its value is a text.
constexpr bool kText = false;

// Every name becomes a number-valued key with empty ranges, so this suits only names without a %d.
std::vector<SLayoutKey> Numbers(std::initializer_list<const char*> names) {
  std::vector<SLayoutKey> keys;
  for (const char* n : names) keys.push_back({n});
  return keys;
}

// Builds the whole table once for LayoutFiles; the order of files, and of keys within a file, is
// the order the lookups scan.
std::vector<SLayoutFile> MakeFiles() {
  // The title and the extras menu are one screen with two files.
  const std::vector<SLayoutKey> menu = {{"menuNumberX"}, {"menuNumberY"}, {"menuPrintX"},
                                        {"menuPrintY"},  {"menuSizeX"},   {"menuSizeY"},
                                        {"menuNextX"},   {"menuNextY"},   {"filenameBG", kText},
                                        {"filenameButton", kText}};
  // Numbered keys count from 1 up to these counts; the breeding descriptions count from 0 instead.
  constexpr int kLogos = 64, kRadios = 8, kVoiceBoxes = 128, kPlaces = 10, kSpeeds = 5;
  constexpr int kBreedingSlots = 12, kDescriptionLines = 3;

  std::vector<SLayoutKey> logo = Numbers({"logoNumber", "nextMode", "defaultUseBGColor", "defaultFadeInTime",
                                          "defaultFadeOutTime", "defaultKeepTime", "defaultFadeInColorR",
                                          "defaultFadeInColorG", "defaultFadeInColorB", "defaultFadeOutColorR",
                                          "defaultFadeOutColorG", "defaultFadeOutColorB", "useCustomBGColorFlag",
                                          "useCustomFileFlag", "useCustomSkipFlag", "useCustomTimeFlag",
                                          "useCustomColorFlag"});
  // Logo file names are texts numbered 1 to 64; the per-logo settings that follow are numbers with
  // the same range.
  logo.push_back({"filename%d", kText, 1, kLogos});
  for (const char* perLogo : {"fadeInBGColorFlag%d", "fadeOutBGColorFlag%d", "skipOK%d", "fadeInTime%d",
                              "fadeOutTime%d", "keepTime%d", "fadeInColorR%d", "fadeInColorG%d", "fadeInColorB%d",
                              "fadeOutColorR%d", "fadeOutColorG%d", "fadeOutColorB%d"})
    logo.push_back({perLogo, true, 1, kLogos});

  std::vector<SLayoutKey> config = {{"filenameBG", kText}, {"filenameBar", kText}, {"filenameCheckBox", kText},
                                    {"filenameRadioButton", kText}};
  for (const SLayoutKey& k :
       Numbers({"volumeSizeX", "volumeSizeY", "musicVolumePrintX", "musicVolumePrintY", "seVolumePrintX",
                "seVolumePrintY", "voiceVolumePrintX", "voiceVolumePrintY", "messageSpeedPrintX", "messageSpeedPrintY",
                "autoSpeedPrintX", "autoSpeedPrintY", "radioButtonSizeX", "radioButtonSizeY", "radioButtonPrintX",
                "radioButtonPrintY", "radioButtonNextX", "radioButtonNextY", "radioButtonCustomFlag",
                "voiceCutButtonFlag", "voiceCutButtonNumber", "voiceCheckBoxSizeX", "voiceCheckBoxSizeY",
                "voiceCheckBoxStartX", "voiceCheckBoxStartY", "voiceCheckBoxNextX", "voiceCheckBoxNextY",
                "voiceCheckBoxNumberX", "voiceCheckBoxNumberY", "voiceCheckBoxHorizenFlag", "voiceCheckBoxCustomFlag"}))
    config.push_back(k);
  // Radio positions run 1 to 8 and check box positions 1 to 128, so "voiceCheckBoxPrintX129" still
  // matches its key but out of range.
  config.push_back({"radioButtonPrintX%d", true, 1, kRadios});
  config.push_back({"radioButtonPrintY%d", true, 1, kRadios});
  config.push_back({"voiceCheckBoxPrintX%d", true, 1, kVoiceBoxes});
  config.push_back({"voiceCheckBoxPrintY%d", true, 1, kVoiceBoxes});

  std::vector<SLayoutKey> message = Numbers({"noVoiceWait", "nameColorChangeFlag", "customMessageSpeed"});
  message.push_back({"nameColorFileName", kText});
  message.push_back({"messageSpeed%d", true, 1, kSpeeds});

  std::vector<SLayoutKey> choice = Numbers({"messagePrintX", "messagePrintY", "messageNextY", "cursorSizeX",
                                            "cursorSizeY", "cursorDeltaX", "cursorDeltaY", "fontSize"});
  choice.push_back({"cursorFileName", kText});

  // "title" and "omake" each get a copy of the same menu keys; the breeding descriptions run from
  // desc0_0 to desc11_2, twelve slots of three lines.
  return {
      {"nothing", Numbers({"fillColorR", "fillColorG", "fillColorB", "nextMode"})},
      {"logo", logo},
      {"title", menu},
      {"omake", menu},
      {"PrintMessage", message},
      {"SelectMessage", choice},
      {"BackLog", Numbers({"fontSize", "printLines", "printX", "printY", "nextY"})},
      {"Overrap", Numbers({"optionButtonPrintFlag", "sceneButtonPrintFlag"})},
      {"Config", config},
      {"PrintCG", Numbers({"scrollDirectionX", "scrollDirectionY", "scrollTimeX", "scrollTimeY", "scrollWaitX",
                           "scrollWaitY", "backMode"})},
      {"SelectPlace", {{"filenameBG", kText}, {"placeName%d", kText, 1, kPlaces}}},
      {"PrintCalendar", {{"filenameBG", kText}}},
      {"Breeding", {{"desc%d_%d", kText, 0, kBreedingSlots - 1, 0, kDescriptionLines - 1}}},
      // Screens whose layout files take no key: an empty file, or none, is what they want.
      {"Load", {}},
      {"Save", {}},
      {"CDError", {}},
      {"SystemMenu", {}},
      {"ListenBGM", {}},
      {"selectcgchara", {}},
      {"SelectCG", {}},
      {"SelectScene", {}},
      {"SelectSceneChara", {}},
  };
}

// The digits at the start of s as the screens write numbers ("%d": no sign, no leading zero);
// answers how many were taken, 0 when none.
std::size_t Number(std::string_view s, int& value) {
  // n counts the digits taken and stops at nine, so v stays below 10^9 and fits an int; a tenth
  // digit stays in s, where it fails the rest of the pattern.
  std::size_t n = 0;
  long long v = 0;
  while (n < s.size() && s[n] >= '0' && s[n] <= '9' && n < 9) v = v * 10 + (s[n++] - '0');
  // A lone "0" is a number but "07" is not, so a key written with a leading zero matches nothing.
  if (n == 0 || (n > 1 && s[0] == '0')) return 0;
  value = static_cast<int>(v);
  return n;
}

}  // namespace

// Built on the first call and kept for the program's life, so pointers from FindLayoutFile and
// FindLayoutKey stay valid.
const std::vector<SLayoutFile>& LayoutFiles() {
  static const std::vector<SLayoutFile> files = MakeFiles();
  return files;
}

// Linear scan in table order; the first file whose screen name matches is returned.
const SLayoutFile* FindLayoutFile(std::string_view screen) {
  for (const SLayoutFile& f : LayoutFiles())
    if (EqualNoCase(f.screen, screen)) return &f;
  return nullptr;
}

bool MatchesLayoutKey(const SLayoutKey& key, std::string_view text, bool& inRange) {
  // Starts true so that a key without %d, or one whose numbers all fit, reports in range.
  inRange = true;
  std::string_view pattern = key.name;
  int numbers = 0;
  while (!pattern.empty()) {
    if (pattern.substr(0, 2) == "%d") {
      int value = 0;
      const std::size_t taken = Number(text, value);
      if (taken == 0) return false;
      // The first %d is checked against first..last, every later one against first2..last2; for
      // "desc11_2", 11 lies in 0..11 and 2 in 0..2.
      const int first = numbers == 0 ? key.first : key.first2, last = numbers == 0 ? key.last : key.last2;
      // An out-of-range number still lets the key match and only clears inRange, so "placeName11"
      // matches "placeName%d" outside its 1 to 10.
      if (value < first || value > last) inRange = false;
      ++numbers;
      pattern.remove_prefix(2);
      text.remove_prefix(taken);
      continue;
    }
    if (text.empty() || Fold(pattern[0]) != Fold(text[0])) return false;
    pattern.remove_prefix(1);
    text.remove_prefix(1);
  }
  // The text must end where the pattern does, so "nextModeX" does not match "nextMode".
  return text.empty();
}

// The first matching key decides, and inRange is what that match reported.
const SLayoutKey* FindLayoutKey(const SLayoutFile& file, std::string_view text, bool& inRange) {
  for (const SLayoutKey& k : file.keys)
    if (MatchesLayoutKey(k, text, inRange)) return &k;
  // Cleared here because a failed match can leave it true.
  inRange = false;
  return nullptr;
}
